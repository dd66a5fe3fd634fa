// Turns the bytes a terminal sends for key presses into the characters the
// game's keyboard types.
//
// Plain bytes are characters. Escape sequences of the cursor keys and the
// numeric keypad in any of its modes become the digits printed on the
// keypad (arrows give 8, 2, 4 and 6, the game's directions); other
// sequences are dropped whole. Most terminals send the same bytes for Home,
// End, Page Up, Page Down, Insert and Delete as for the keypad with NumLock
// off, so those keep the keypad's meaning; once the terminal speaks the
// progressive keyboard protocol it tells the two apart, and then the
// editing keys type nothing. A lone ESC is only known as such when
// nothing follows it for a moment, so the caller asks `expire` once the
// moment has passed. Text beyond ASCII (UTF-8) is dropped: the game reads
// single-byte keys only.
//
// A control sequence (CSI) is taken whole up to its final byte, however
// long it is and however late its bytes come: only its first bytes are
// kept, the rest is skipped, and one too long to be a key types nothing.
// Answers to the terminal's questions (cursor reports, device attributes,
// keyboard-protocol flags) are never keys, whenever they arrive; one whose
// ESC was already taken for the ESC key after a pause is still recognised
// by the '[' that follows.
//
// Mouse reports in the SGR form (CSI < Cb ; Cx ; Cy M or m) come out apart
// from the keys, as they were sent; legacy X10 reports (CSI M and three
// bytes) are dropped whole. Neither ever types a character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorka::terminal {

struct KeyEvent {
  enum class Kind : std::uint8_t { press, release, repeat };
  std::uint8_t ch = 0;  // the character the key types
  Kind kind = Kind::press;
  // The terminal will report this key's release (the keyboard protocol).
  bool release_reported = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A mouse report as the terminal sent it.
struct MouseEvent {
  // Cb: bits 0-1 the button (0 left, 1 middle, 2 right, 3 none), 4/8/16
  // the modifier keys, 32 motion, 64 and up the wheel and extra buttons.
  int buttons = 0;
  int column = 1;        // 1-based, of the whole terminal
  int line = 1;          // 1-based, of the whole terminal
  bool release = false;  // the SGR final 'm'
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class KeyDecoder {
 public:
  // Decodes what the terminal sent into keys and mouse reports; an
  // unfinished sequence waits for more.
  void feed(std::string_view bytes, std::vector<KeyEvent>& keys, std::vector<MouseEvent>& mice);
  // The terminal has been switched to the progressive keyboard protocol
  // (every key an escape sequence, with repeats and releases).
  void set_keyboard_protocol(bool on) { protocol_ = on; }
  // True while an escape sequence waits for the rest.
  [[nodiscard]] bool pending() const { return !pending_.empty() || x10_left_ > 0; }
  // True while what waits is a lone ESC (or ESC O) that only a pause can
  // tell from the start of a sequence: the caller calls `expire` after one.
  [[nodiscard]] bool waiting_for_pause() const {
    return x10_left_ > 0 || (!pending_.empty() && (pending_.size() == 1 || pending_[1] == 'O'));
  }
  // Nothing more came for a while: a lone ESC becomes the ESC key, an
  // unfinished SS3 sequence or X10 report is dropped. A control sequence
  // goes on waiting for its final byte.
  void expire(std::vector<KeyEvent>& out);
  // An ESC was just taken for the ESC key after a pause: a '[' now still
  // counts as the rest of its sequence. The caller ends that once a while
  // has passed, so that a '[' typed later is a key again.
  [[nodiscard]] bool escape_just_typed() const { return escape_typed_; }
  void forget_typed_escape() { escape_typed_ = false; }
  // Forgets an unfinished sequence.
  void reset() {
    pending_.clear();
    skipped_ = false;
    utf8_left_ = 0;
    x10_left_ = 0;
    escape_typed_ = false;
  }

 private:
  void feed_byte(std::uint8_t byte, std::vector<KeyEvent>& out, std::vector<MouseEvent>& mice);
  // Decodes a complete sequence held in pending_.
  void finish_sequence(std::vector<KeyEvent>& out, std::vector<MouseEvent>& mice);

  std::string pending_;   // ESC and what followed it so far (its first bytes)
  bool skipped_ = false;  // bytes of the sequence in pending_ went unkept
  int utf8_left_ = 0;     // continuation bytes still to skip
  int x10_left_ = 0;      // bytes of an X10 mouse report still to skip
  bool protocol_ = false;
  // The last thing was an ESC typed as the ESC key after a pause: a '['
  // now is the rest of a sequence that came late, not a key.
  bool escape_typed_ = false;
};

}  // namespace zorka::terminal
