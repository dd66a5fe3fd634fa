/*
 * Holds console bytes unread in a buffer and turns them into cells only when the screen is looked
 * at or the buffer runs out of room. Bytes up to the last known clear go through the model's
 * cheaper skip, the rest through its parser, always in the order written. Copies and moves carry
 * the unread bytes along with the cells, and the text functions settle them before reading.
 */
#include "machine/text_screen.hpp"

#include <utility>

#include "text/sjis.hpp"

namespace zorka::machine {
namespace {
// The pending buffer, left uninitialised as it is written before it is read
// (std::make_unique_for_overwrite, which the browser build's standard
// library does not have yet).
std::unique_ptr<char[]> new_pending_buffer(std::size_t size) {
  return std::unique_ptr<char[]>(new char[size]);  // NOLINT(modernize-make-unique): no zeroing wanted
}
}  // namespace

TextScreen::TextScreen() = default;

TextScreen::TextScreen(const TextScreen& other)
    : model_(other.model_), pending_size_(other.pending_size_), clear_end_(other.clear_end_) {
  // The buffer gets its full size even for a few bytes, because write() checks only against
  // kPendingLimit. With nothing waiting it stays null, and the next write allocates it.
  if (pending_size_ > 0) {
    pending_ = new_pending_buffer(kPendingLimit);
    std::memcpy(pending_.get(), other.pending_.get(), pending_size_);
  }
}

TextScreen& TextScreen::operator=(const TextScreen& other) {
  if (this != &other) *this = TextScreen(other);
  return *this;
}

TextScreen::TextScreen(TextScreen&& other) noexcept
    : model_(other.model_),
      pending_(std::move(other.pending_)),
      pending_size_(std::exchange(other.pending_size_, 0)),
      clear_end_(std::exchange(other.clear_end_, 0)) {}

TextScreen& TextScreen::operator=(TextScreen&& other) noexcept {
  model_ = other.model_;
  pending_ = std::move(other.pending_);
  pending_size_ = std::exchange(other.pending_size_, 0);
  clear_end_ = std::exchange(other.clear_end_, 0);
  return *this;
}

void TextScreen::write_long(std::string_view bytes) {
  if (pending_ == nullptr) pending_ = new_pending_buffer(kPendingLimit);
  if (bytes.size() > kPendingLimit - pending_size_) make_room();
  if (bytes.size() > kPendingLimit - pending_size_) {
    // Too much at once to keep: read it now.
    settle();
    model_.parse(bytes);
    return;
  }
  // Cannot come back here: the buffer now exists and the run fits.
  write(bytes);
}

void TextScreen::make_room() {
  if (clear_end_ > 0) {
    model_.skip_to_clear(std::string_view(pending_.get(), clear_end_));
    pending_size_ -= clear_end_;
    std::memmove(pending_.get(), pending_.get() + clear_end_, pending_size_);
    clear_end_ = 0;
  }
  // Up to half the limit may stay waiting, so a large run can still not fit: with 30000 bytes
  // kept, 35536 are free, and a run of 40000 makes write_long() settle and parse it directly.
  if (pending_size_ > kPendingLimit / 2) settle();
}

void TextScreen::settle() const {
  std::string_view bytes(pending_.get(), pending_size_);
  if (clear_end_ > 0) {
    model_.skip_to_clear(bytes.substr(0, clear_end_));
    bytes.remove_prefix(clear_end_);
  }
  model_.parse(bytes);
  pending_size_ = 0;
  clear_end_ = 0;
}

std::string TextScreen::row_text(int row) const {
  const ScreenModel& screen = model();
  std::string out;
  for (int c = 0; c < kColumns; ++c) {
    const Cell cell = screen.at(c, row);
    // The left half already gave the character.
    if (cell.part == Cell::Part::right) continue;
    std::uint32_t cp = cell.code_point();
    if (cp < 0x20) cp = ' ';
    sjis::append_utf8(out, cp);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TextScreen::text() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += row_text(r);
    out += '\n';
  }
  return out;
}

}  // namespace zorka::machine
