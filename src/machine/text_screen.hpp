// The 80 x 25 text screen, driven by the console byte stream (the cells and
// the reading of the stream: machine/screen_model.hpp), or changed directly
// through cells() by the library's console operations.
//
// Bytes written as a stream are worked out only when something looks at the
// screen (or changes its cells directly): they wait until then, and are
// read in one go. While nothing looks, what a clear screen wipes out is never drawn, so
// a run that only keeps the stream pays little for the screen; whoever asks
// always gets the exact screen the bytes so far make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "machine/screen_model.hpp"

namespace zorka::machine {

class TextScreen {
 public:
  TextScreen();
  TextScreen(const TextScreen& other);
  TextScreen& operator=(const TextScreen& other);
  TextScreen(TextScreen&& other) noexcept;
  TextScreen& operator=(TextScreen&& other) noexcept;
  ~TextScreen() = default;

  // Feeds bytes of the console stream. A sequence or pair cut off at the end
  // is kept and completed by the next call.
  void write(std::string_view bytes) {
    const std::size_t size = bytes.size();
    if (pending_ == nullptr || size > kPendingLimit - pending_size_) {
      write_long(bytes);
      return;
    }
    std::memcpy(pending_.get() + pending_size_, bytes.data(), size);
    pending_size_ += size;
    // A run that ends in ESC "*" leaves a blank screen whatever came
    // before it: an ESC always begins a sequence, whatever it interrupts.
    if (size >= 2 && bytes[size - 2] == '\x1b' && bytes[size - 1] == '*') clear_end_ = pending_size_;
  }

  // The cells themselves, for a writer that changes them directly (the
  // library's console operations): whatever bytes were written before are
  // read first, so the two ways of writing keep their order.
  ScreenModel& cells() {
    if (pending_size_ != 0) settle();
    return model_;
  }
  [[nodiscard]] const ScreenModel& cells() const { return model(); }

  [[nodiscard]] Cell at(int column, int row) const { return model().at(column, row); }
  [[nodiscard]] int cursor_column() const { return model().cursor_column(); }
  [[nodiscard]] int cursor_row() const { return model().cursor_row(); }
  [[nodiscard]] bool cursor_visible() const { return model().cursor_visible(); }
  [[nodiscard]] bool function_row_visible() const { return model().function_row_visible(); }
  [[nodiscard]] Attribute attribute() const { return model().attribute(); }
  // Number of BEL bytes received.
  [[nodiscard]] std::uint64_t bells() const { return model().bells(); }
  // Grows whenever anything visible changes, so a frontend can skip redraws.
  [[nodiscard]] std::uint64_t generation() const { return model().generation(); }

  // One row as UTF-8, each double-width character once, trailing blanks removed.
  [[nodiscard]] std::string row_text(int row) const;
  // The 25 rows, each ended by a newline.
  [[nodiscard]] std::string text() const;

 private:
  // Bytes kept unread at most; past this, what the last clear wiped out is
  // dropped and, if that is not enough, the rest is read.
  static constexpr std::size_t kPendingLimit = std::size_t{64} << 10;

  [[nodiscard]] const ScreenModel& model() const {
    if (pending_size_ != 0) settle();
    return model_;
  }
  void write_long(std::string_view bytes);
  void settle() const;
  void make_room();

  // Looking at the screen reads the waiting bytes: that changes only when
  // the work is done, never what the screen shows.
  mutable ScreenModel model_;
  std::unique_ptr<char[]> pending_;  // kPendingLimit bytes, from the first write on
  mutable std::size_t pending_size_ = 0;
  // The pending bytes up to here end in a clear screen (0: none known).
  mutable std::size_t clear_end_ = 0;
};

}  // namespace zorka::machine
