// Turns the bytes a terminal sends for key presses into the characters the
// game's keyboard types.
//
// Plain bytes are characters. Escape sequences of the cursor keys, the
// editing block and the numeric keypad in any of its modes become the digits
// printed on the keypad (arrows give 8, 2, 4 and 6, the game's directions);
// other sequences are dropped whole. A lone ESC is only known as such when
// nothing follows it for a moment, so the caller asks `expire` once the
// moment has passed. Text beyond ASCII (UTF-8) is dropped: the game reads
// single-byte keys only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorka::terminal {

struct KeyEvent {
  enum class Kind : std::uint8_t { press, release };
  std::uint8_t ch = 0;  // the character the key types
  Kind kind = Kind::press;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class KeyDecoder {
 public:
  // Decodes what the terminal sent; an unfinished sequence waits for more.
  void feed(std::string_view bytes, std::vector<KeyEvent>& out);
  // True while the start of an escape sequence waits for the rest.
  [[nodiscard]] bool pending() const { return !pending_.empty(); }
  // Nothing more came: a lone ESC becomes the ESC key, an unfinished
  // sequence is dropped.
  void expire(std::vector<KeyEvent>& out);
  // Forgets an unfinished sequence.
  void reset() {
    pending_.clear();
    utf8_left_ = 0;
  }

 private:
  void feed_byte(std::uint8_t byte, std::vector<KeyEvent>& out);
  // Decodes a complete sequence held in pending_.
  void finish_sequence(std::vector<KeyEvent>& out);

  std::string pending_;  // ESC and what followed it so far
  int utf8_left_ = 0;    // continuation bytes still to skip
};

}  // namespace zorka::terminal
