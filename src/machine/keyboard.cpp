/*
 * Maps characters to scan codes and keeps the state of the keys as bits, eight scan codes to a
 * group. Held keys and taps have separate bits, which a reading combines: a held key stays until
 * its release, a tap until the next sense().
 */
#include "machine/keyboard.hpp"

namespace zorka::machine {
namespace {
bool valid_scan(int scan) { return scan >= 0 && scan < kKeyGroups * 8; }
// Scan 0x1E is bit 6 of group 3, so its mask is 0x40.
std::uint8_t bit_of(int scan) { return static_cast<std::uint8_t>(1U << (scan % 8)); }

// Scan codes of the main block of the PC-98 keyboard, by the unshifted and
// shifted characters they type.
struct KeyRow {
  int first_scan;
  const char* plain;
  const char* shifted;
};
// A character's index in its string is added to first_scan: 's' and 'S' both give 0x1E. A space
// among the shifted characters marks a key without one.
constexpr KeyRow kRows[] = {
    {0x01, "1234567890-^\\", "!\"#$%&'() =`|"},
    {0x10, "qwertyuiop@[", "QWERTYUIOP~{"},
    {0x1D, "asdfghjkl;:]", "ASDFGHJKL+*}"},
    {0x29, "zxcvbnm,./", "ZXCVBNM<>?"},
};
}  // namespace

int scan_code_for(std::uint8_t ch) {
  switch (ch) {
    case 0x1B: return 0x00;  // ESC
    case 0x08: return 0x0E;  // BS
    case 0x09: return 0x0F;  // TAB
    case 0x0D:
    case 0x0A: return kScanReturn;
    case 0x20: return kScanSpace;
    case '_': return 0x33;
    default: break;
  }
  for (const KeyRow& row : kRows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (static_cast<std::uint8_t>(row.plain[i]) == ch) return row.first_scan + i;
      if (row.shifted[i] != ' ' && static_cast<std::uint8_t>(row.shifted[i]) == ch) return row.first_scan + i;
    }
  }
  // CTRL+C (3) becomes 'c', scan 0x2B. Codes 8, 9, 10 and 13 never get here, as the switch has
  // taken them.
  if (ch >= 1 && ch <= 26) return scan_code_for(static_cast<std::uint8_t>('a' + ch - 1));  // CTRL+letter
  return -1;
}

// The buffer must not be empty when this is called.
std::uint8_t Keyboard::take_char() {
  const std::uint8_t ch = buffer_.front();
  buffer_.pop_front();
  return ch;
}

void Keyboard::press(int scan) {
  if (valid_scan(scan)) held_[scan / 8] |= bit_of(scan);
}

void Keyboard::release(int scan) {
  if (valid_scan(scan)) held_[scan / 8] &= static_cast<std::uint8_t>(~bit_of(scan));
}

void Keyboard::tap(int scan) {
  if (valid_scan(scan)) tapped_[scan / 8] |= bit_of(scan);
}

void Keyboard::release_all() {
  held_.fill(0);
  tapped_.fill(0);
}

// Asking for one group uses up the taps of every group; peek() leaves them.
std::uint8_t Keyboard::sense(int group) {
  const std::uint8_t state = peek(group);
  tapped_.fill(0);
  return state;
}

std::uint8_t Keyboard::peek(int group) const {
  if (group < 0 || group >= kKeyGroups) return 0;
  return static_cast<std::uint8_t>(held_[group] | tapped_[group]);
}

}  // namespace zorka::machine
