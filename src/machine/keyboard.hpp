// The keyboard: a type-ahead buffer of typed characters and the key matrix
// of 16 groups of 8 keys (bit k of group g is the key with scan code 8g + k).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace zorka::machine {

inline constexpr int kKeyGroups = 16;
inline constexpr int kScanSpace = 0x34;
inline constexpr int kScanReturn = 0x1C;

// Scan code of the key that types a character, or -1 when no single key does.
int scan_code_for(std::uint8_t ch);

class Keyboard {
 public:
  // A character arrives in the type-ahead buffer.
  void type(std::uint8_t ch) { buffer_.push_back(ch); }
  [[nodiscard]] bool has_char() const { return !buffer_.empty(); }
  // The oldest waiting character; call only when has_char().
  std::uint8_t take_char();
  void flush() { buffer_.clear(); }
  [[nodiscard]] std::size_t waiting() const { return buffer_.size(); }

  // Key matrix. A pressed key stays down until released. A tapped key went
  // down and up again since the last sense: the next sense (of any group)
  // sees it down, and then it is up. So a tap is never left over for a
  // later poll of another group.
  void press(int scan);
  void release(int scan);
  void tap(int scan);
  void release_all();
  // State byte of a group (0..15), 0 for any other group; ends all taps.
  std::uint8_t sense(int group);
  // The state byte without ending taps, for display and tests.
  [[nodiscard]] std::uint8_t peek(int group) const;

  // A key prompt saw its key alone in its group and ended: that press has
  // done its work. The frontend takes the note (once) to decide how long
  // the key still counts as held.
  void prompt_took(int scan) { prompt_took_ = scan; }
  std::optional<int> take_prompt_key() { return std::exchange(prompt_took_, std::nullopt); }

 private:
  std::deque<std::uint8_t> buffer_;
  std::array<std::uint8_t, kKeyGroups> held_{};
  std::array<std::uint8_t, kKeyGroups> tapped_{};
  std::optional<int> prompt_took_;
};

}  // namespace zorka::machine
