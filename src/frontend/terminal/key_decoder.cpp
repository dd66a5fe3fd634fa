#include "frontend/terminal/key_decoder.hpp"

#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "frontend/shared/scan_codes.hpp"

namespace zorka::terminal {
namespace {
constexpr std::uint8_t ESC = 0x1B;
// What is kept of a sequence: more than any key or mouse report needs. The
// rest of a longer one is skipped up to its final byte.
constexpr std::size_t kMaxSequence = 64;
constexpr std::uint8_t kCancel = 0x18;      // CAN: ends a sequence unfinished
constexpr std::uint8_t kSubstitute = 0x1A;  // SUB: likewise

// Keys of the keyboard protocol's private range: the keypad from KP_0 on
// (digits, operators, enter, equal, separator, then the NumLock-off keys
// left, right, up, down, page up, page down, home, end, insert, delete and
// begin), each as the key printed on it.
constexpr int kProtocolKeypadZero = 57399;
constexpr char kProtocolKeypad[] = {'0',  '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '/', '*', '-', '+',
                                    '\r', '=', ',', '4', '6', '8', '2', '9', '3', '7', '1', '0', '.', '5'};

// A cursor or keypad key named by the final byte of its sequence (CSI or
// SS3), as the digit printed on that keypad key; 0 for no such key.
char key_of_final(char final_byte) {
  switch (final_byte) {
    // The arrows type what they type in every frontend.
    case 'A': return static_cast<char>(shared::fixed_character_of_scan(shared::kScanUp));
    case 'B': return static_cast<char>(shared::fixed_character_of_scan(shared::kScanDown));
    case 'C': return static_cast<char>(shared::fixed_character_of_scan(shared::kScanRight));
    case 'D': return static_cast<char>(shared::fixed_character_of_scan(shared::kScanLeft));
    case 'E':  // keypad 5 with NumLock off
    case 'G': return '5';
    case 'H': return '7';  // home
    case 'F': return '1';  // end
    default: return 0;
  }
}

// The application keypad (SS3 p..y and friends).
char keypad_of_ss3(char final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') return static_cast<char>('0' + (final_byte - 'p'));
  switch (final_byte) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'M': return '\r';
    case 'X': return '=';
    default: return key_of_final(final_byte);
  }
}

// CSI n ~: the editing block, which is the keypad with NumLock off.
char key_of_tilde(int number) {
  switch (number) {
    case 1:
    case 7: return '7';  // home
    case 2: return '0';  // insert
    case 3: return '.';  // delete
    case 4:
    case 8: return '1';  // end
    case 5: return '9';  // page up
    case 6: return '3';  // page down
    default: return 0;
  }
}

// Parameters of a CSI sequence: numbers separated by ';', each perhaps with
// ':'-separated sub-numbers (the kitty protocol puts the event kind there).
struct CsiParams {
  int first = -1;         // the first number, -1 when absent
  int shifted = -1;       // its sub-number: the key as shifted (the protocol's alternate key)
  int modifiers = 1;      // the second number (1 = none)
  int event = 1;          // its sub-number: 1 press, 2 repeat, 3 release
  bool private_ = false;  // a leading '<', '=', '>' or '?'
};

// CSI < Cb ; Cx ; Cy, the body of an SGR mouse report without its final
// byte; nothing unless all three numbers are there and sound.
std::optional<MouseEvent> parse_sgr_mouse(std::string_view body, bool release) {
  if (body.empty() || body[0] != '<') return std::nullopt;
  body.remove_prefix(1);
  int numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? body.find(';') : body.size();
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    const std::string_view digits = body.substr(0, end);
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), numbers[i]);
    if (error != std::errc{} || rest != digits.data() + digits.size()) return std::nullopt;
    body.remove_prefix(i < 2 ? end + 1 : end);
  }
  if (numbers[0] < 0 || numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
  return MouseEvent{numbers[0], numbers[1], numbers[2], release};
}

CsiParams parse_csi(std::string_view body);

// CSI code ; modifiers u (the keyboard protocol, and fixterms before it):
// the character the key types, 0 for none.
char key_of_code(const CsiParams& p) {
  const int code = p.first;
  constexpr auto keypad_size = static_cast<int>(sizeof kProtocolKeypad);
  if (code >= kProtocolKeypadZero && code < kProtocolKeypadZero + keypad_size) {
    return kProtocolKeypad[code - kProtocolKeypadZero];
  }
  if (code <= 0 || code >= 0x80) return 0;  // modifier keys, function keys, text beyond ASCII
  const int modifiers = p.modifiers - 1;
  const bool shift = (modifiers & 1) != 0;
  const bool ctrl = (modifiers & 4) != 0;
  char key = static_cast<char>(code);
  if (shift && p.shifted > 0 && p.shifted < 0x80) {
    key = static_cast<char>(p.shifted);
  } else if (shift && key >= 'a' && key <= 'z') {
    key = static_cast<char>(key - 'a' + 'A');
  }
  if (ctrl && key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 1);
  if (ctrl && key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 1);
  if (ctrl && key == '\\') key = 0x1C;
  if (code == 0x7F) key = 0x08;
  return key;
}

CsiParams parse_csi(std::string_view body) {
  CsiParams p;
  if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
    p.private_ = true;
    return p;
  }
  int field = 0;
  std::size_t i = 0;
  while (i <= body.size()) {
    std::size_t j = i;
    while (j < body.size() && body[j] != ';') ++j;
    const std::string_view part = body.substr(i, j - i);
    const std::size_t colon = part.find(':');
    const std::string_view head = part.substr(0, colon);
    int value = -1;
    if (!head.empty()) std::from_chars(head.data(), head.data() + head.size(), value);
    if (field == 0) {
      p.first = value;
      if (colon != std::string_view::npos) {
        const std::string_view sub = part.substr(colon + 1, part.find(':', colon + 1) - colon - 1);
        std::from_chars(sub.data(), sub.data() + sub.size(), p.shifted);
      }
    } else if (field == 1) {
      if (value > 0) p.modifiers = value;
      if (colon != std::string_view::npos) {
        const std::string_view sub = part.substr(colon + 1);
        std::from_chars(sub.data(), sub.data() + sub.size(), p.event);
      }
    }
    ++field;
    i = j + 1;
  }
  return p;
}
}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyEvent>& keys, std::vector<MouseEvent>& mice) {
  for (const char c : bytes) feed_byte(static_cast<std::uint8_t>(c), keys, mice);
}

void KeyDecoder::expire(std::vector<KeyEvent>& out) {
  x10_left_ = 0;
  if (pending_.size() == 1) {
    out.push_back({ESC, KeyEvent::Kind::press});
    pending_.clear();
    escape_typed_ = true;
  } else if (pending_.size() > 1 && pending_[1] == 'O') {
    pending_.clear();
  }
}

void KeyDecoder::feed_byte(std::uint8_t byte, std::vector<KeyEvent>& out, std::vector<MouseEvent>& mice) {
  if (x10_left_ > 0) {  // button, column and line, each a byte of any value
    --x10_left_;
    return;
  }
  if (utf8_left_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      --utf8_left_;
      return;
    }
    utf8_left_ = 0;  // a broken sequence: take the byte afresh
  }
  const bool after_typed_escape = std::exchange(escape_typed_, false);
  if (after_typed_escape && byte == '[') {
    pending_ = "\x1b[";
    return;
  }
  if (!pending_.empty()) {
    if (pending_.size() == 1) {
      if (byte == '[' || byte == 'O') {
        pending_.push_back(static_cast<char>(byte));
        return;
      }
      // ESC and then something that starts no sequence: the ESC key, then
      // the byte as itself (an Alt+key chord arrives like this).
      out.push_back({ESC, KeyEvent::Kind::press});
      pending_.clear();
      feed_byte(byte, out, mice);
      return;
    }
    if (byte == ESC) {  // a new sequence cuts off the unfinished one
      pending_.assign(1, static_cast<char>(ESC));
      skipped_ = false;
      return;
    }
    if (byte == kCancel || byte == kSubstitute || byte >= 0x80) {
      // No sequence holds these: it ends here, and the byte counts afresh.
      pending_.clear();
      skipped_ = false;
      if (byte >= 0x80) feed_byte(byte, out, mice);
      return;
    }
    if (byte < 0x20) {
      // Control characters inside a sequence act at once (as on a
      // terminal) and leave it going.
      out.push_back({byte, KeyEvent::Kind::press});
      return;
    }
    const bool ss3 = pending_[1] == 'O';
    // SS3 may carry modifier digits before its final byte; CSI ends at 40h..7Eh.
    const bool final_byte = ss3 ? !(byte >= '0' && byte <= '9') && byte != ';' : (byte >= 0x40 && byte <= 0x7E);
    if (pending_.size() < kMaxSequence || final_byte) {
      pending_.push_back(static_cast<char>(byte));
    } else {
      skipped_ = true;
    }
    if (final_byte) {
      // One too long to be a key or a report is an answer or noise: nothing.
      if (!skipped_) {
        if (pending_ == "\x1b[M") x10_left_ = 3;  // an X10 mouse report: its three bytes follow
        finish_sequence(out, mice);
      }
      pending_.clear();
      skipped_ = false;
    }
    return;
  }
  if (byte == ESC) {
    pending_.assign(1, static_cast<char>(ESC));
  } else if (byte == 0x7F) {
    out.push_back({0x08, KeyEvent::Kind::press});  // the backspace key types BS
  } else if (byte < 0x80) {
    out.push_back({byte, KeyEvent::Kind::press});
  } else if (byte >= 0xC0 && byte < 0xF8) {
    utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
  }
  // Other bytes above 7Fh are stray continuation bytes: nothing.
}

void KeyDecoder::finish_sequence(std::vector<KeyEvent>& out, std::vector<MouseEvent>& mice) {
  const char final_byte = pending_.back();
  if (pending_[1] == 'O') {
    if (const char key = keypad_of_ss3(final_byte)) {
      out.push_back({static_cast<std::uint8_t>(key), KeyEvent::Kind::press});
    }
    return;
  }
  const std::string_view body = std::string_view(pending_).substr(2, pending_.size() - 3);
  if (final_byte == 'M' || final_byte == 'm') {
    if (const auto mouse = parse_sgr_mouse(body, final_byte == 'm')) mice.push_back(*mouse);
    if (!body.empty() && body[0] == '<') return;
  }
  const CsiParams p = parse_csi(body);
  if (p.private_) return;
  const KeyEvent::Kind kind = p.event == 3   ? KeyEvent::Kind::release
                              : p.event == 2 ? KeyEvent::Kind::repeat
                                             : KeyEvent::Kind::press;
  char key = 0;
  if (final_byte == '~') {
    // With the protocol, these are the editing block; the keypad has codes of its own.
    if (!protocol_) key = key_of_tilde(p.first);
  } else if (final_byte == 'u') {
    key = key_of_code(p);
  } else if (!protocol_ || (final_byte != 'H' && final_byte != 'F')) {
    key = key_of_final(final_byte);
  }
  if (key == 0) return;
  out.push_back({static_cast<std::uint8_t>(key), kind, protocol_});
}

}  // namespace zorka::terminal
