// Physical keys of a modern keyboard to the keys of the PC-98 keyboard.
//
// A key is named by its position, as USB HID usages (which SDL scancodes
// equal) and the browser's KeyboardEvent.code name it, so a device that
// reports key-down and key-up drives the key matrix exactly, whatever the
// host's layout. The PC-98 keyboard is laid out like a JIS keyboard, and
// each key goes to the PC-98 key in the same place; keys the PC-98 lacks go
// to the nearest PC-98 key with the same job (PageDown to ROLL UP, which
// shows the next page; Alt to GRPH; F11..F15 to vf1..vf5). docs/KEYS.md
// lists the whole table.
//
// Scan code s is bit s % 8 of key group s / 8: SPACE (34h) is group 6,
// bit 4 and RETURN (1Ch) group 3, bit 4, the two keys the prompts watch.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorka::shared {

struct KeyPosition {
  std::uint8_t usage;     // USB HID keyboard usage = SDL_Scancode
  std::string_view code;  // KeyboardEvent.code
  std::uint8_t scan;      // PC-98 scan code
  std::string_view key;   // the PC-98 key's legend
};

// clang-format off
inline constexpr KeyPosition kKeyPositions[] = {
    // Group 0: ESC, 1..7
    {0x29, "Escape", 0x00, "ESC"},
    {0x1E, "Digit1", 0x01, "1"}, {0x1F, "Digit2", 0x02, "2"}, {0x20, "Digit3", 0x03, "3"},
    {0x21, "Digit4", 0x04, "4"}, {0x22, "Digit5", 0x05, "5"}, {0x23, "Digit6", 0x06, "6"},
    {0x24, "Digit7", 0x07, "7"},
    // Group 1: 8, 9, 0, - ^ YEN, BS, TAB
    {0x25, "Digit8", 0x08, "8"}, {0x26, "Digit9", 0x09, "9"}, {0x27, "Digit0", 0x0A, "0"},
    {0x2D, "Minus", 0x0B, "-"}, {0x2E, "Equal", 0x0C, "^"}, {0x89, "IntlYen", 0x0D, "YEN"},
    {0x2A, "Backspace", 0x0E, "BS"}, {0x2B, "Tab", 0x0F, "TAB"},
    // Group 2: Q..I
    {0x14, "KeyQ", 0x10, "Q"}, {0x1A, "KeyW", 0x11, "W"}, {0x08, "KeyE", 0x12, "E"},
    {0x15, "KeyR", 0x13, "R"}, {0x17, "KeyT", 0x14, "T"}, {0x1C, "KeyY", 0x15, "Y"},
    {0x18, "KeyU", 0x16, "U"}, {0x0C, "KeyI", 0x17, "I"},
    // Group 3: O P @ [ RETURN A S D
    {0x12, "KeyO", 0x18, "O"}, {0x13, "KeyP", 0x19, "P"}, {0x2F, "BracketLeft", 0x1A, "@"},
    {0x30, "BracketRight", 0x1B, "["}, {0x28, "Enter", 0x1C, "RETURN"}, {0x58, "NumpadEnter", 0x1C, "RETURN"},
    {0x04, "KeyA", 0x1D, "A"}, {0x16, "KeyS", 0x1E, "S"}, {0x07, "KeyD", 0x1F, "D"},
    // Group 4: F..L ; :
    {0x09, "KeyF", 0x20, "F"}, {0x0A, "KeyG", 0x21, "G"}, {0x0B, "KeyH", 0x22, "H"},
    {0x0D, "KeyJ", 0x23, "J"}, {0x0E, "KeyK", 0x24, "K"}, {0x0F, "KeyL", 0x25, "L"},
    {0x33, "Semicolon", 0x26, ";"}, {0x34, "Quote", 0x27, ":"},
    // Group 5: ] Z..M. The key right of Quote is "]" on a JIS keyboard;
    // usage 32h is the same place on ISO keyboards (browsers call it Backslash).
    {0x31, "Backslash", 0x28, "]"}, {0x32, "Backslash", 0x28, "]"},
    {0x1D, "KeyZ", 0x29, "Z"}, {0x1B, "KeyX", 0x2A, "X"}, {0x06, "KeyC", 0x2B, "C"},
    {0x19, "KeyV", 0x2C, "V"}, {0x05, "KeyB", 0x2D, "B"}, {0x11, "KeyN", 0x2E, "N"},
    {0x10, "KeyM", 0x2F, "M"},
    // Group 6: , . / _ SPACE XFER ROLLUP ROLLDOWN
    {0x36, "Comma", 0x30, ","}, {0x37, "Period", 0x31, "."}, {0x38, "Slash", 0x32, "/"},
    {0x87, "IntlRo", 0x33, "_"}, {0x2C, "Space", 0x34, "SPACE"}, {0x8A, "Convert", 0x35, "XFER"},
    {0x4E, "PageDown", 0x36, "ROLL UP"}, {0x4B, "PageUp", 0x37, "ROLL DOWN"},
    // Group 7: INS DEL, the arrows, HOME CLR, HELP
    {0x49, "Insert", 0x38, "INS"}, {0x4C, "Delete", 0x39, "DEL"}, {0x52, "ArrowUp", 0x3A, "UP"},
    {0x50, "ArrowLeft", 0x3B, "LEFT"}, {0x4F, "ArrowRight", 0x3C, "RIGHT"}, {0x51, "ArrowDown", 0x3D, "DOWN"},
    {0x4A, "Home", 0x3E, "HOME CLR"}, {0x4D, "End", 0x3F, "HELP"},
    // Groups 8 to 10: the numeric keypad
    {0x56, "NumpadSubtract", 0x40, "- (pad)"}, {0x54, "NumpadDivide", 0x41, "/ (pad)"},
    {0x5F, "Numpad7", 0x42, "7 (pad)"}, {0x60, "Numpad8", 0x43, "8 (pad)"}, {0x61, "Numpad9", 0x44, "9 (pad)"},
    {0x55, "NumpadMultiply", 0x45, "* (pad)"},
    {0x5C, "Numpad4", 0x46, "4 (pad)"}, {0x5D, "Numpad5", 0x47, "5 (pad)"}, {0x5E, "Numpad6", 0x48, "6 (pad)"},
    {0x57, "NumpadAdd", 0x49, "+ (pad)"},
    {0x59, "Numpad1", 0x4A, "1 (pad)"}, {0x5A, "Numpad2", 0x4B, "2 (pad)"}, {0x5B, "Numpad3", 0x4C, "3 (pad)"},
    {0x67, "NumpadEqual", 0x4D, "= (pad)"}, {0x62, "Numpad0", 0x4E, "0 (pad)"},
    {0x85, "NumpadComma", 0x4F, ", (pad)"}, {0x63, "NumpadDecimal", 0x50, ". (pad)"},
    // Group 10: NFER, vf1..vf5
    {0x8B, "NonConvert", 0x51, "NFER"},
    {0x44, "F11", 0x52, "vf1"}, {0x45, "F12", 0x53, "vf2"}, {0x68, "F13", 0x54, "vf3"},
    {0x69, "F14", 0x55, "vf4"}, {0x6A, "F15", 0x56, "vf5"},
    // Groups 12 and 13: STOP, COPY, f1..f10
    {0x48, "Pause", 0x60, "STOP"}, {0x46, "PrintScreen", 0x61, "COPY"},
    {0x3A, "F1", 0x62, "f1"}, {0x3B, "F2", 0x63, "f2"}, {0x3C, "F3", 0x64, "f3"}, {0x3D, "F4", 0x65, "f4"},
    {0x3E, "F5", 0x66, "f5"}, {0x3F, "F6", 0x67, "f6"}, {0x40, "F7", 0x68, "f7"}, {0x41, "F8", 0x69, "f8"},
    {0x42, "F9", 0x6A, "f9"}, {0x43, "F10", 0x6B, "f10"},
    // Group 14: the modifiers; both keys of a pair are the one PC-98 key.
    {0xE1, "ShiftLeft", 0x70, "SHIFT"}, {0xE5, "ShiftRight", 0x70, "SHIFT"},
    {0x39, "CapsLock", 0x71, "CAPS"}, {0x88, "KanaMode", 0x72, "KANA"},
    {0xE2, "AltLeft", 0x73, "GRPH"}, {0xE6, "AltRight", 0x73, "GRPH"},
    {0xE0, "ControlLeft", 0x74, "CTRL"}, {0xE4, "ControlRight", 0x74, "CTRL"},
};
// clang-format on

inline constexpr int kNoScanCode = -1;

// PC-98 scan code by USB HID usage (= SDL_Scancode), kNoScanCode where no
// PC-98 key is there: index it with the usage, 0..255.
inline constexpr std::array<std::int8_t, 256> kScanCodeOfUsage = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(kNoScanCode);
  for (const KeyPosition& key : kKeyPositions) table[key.usage] = static_cast<std::int8_t>(key.scan);
  return table;
}();

// PC-98 scan code of a KeyboardEvent.code name, or kNoScanCode.
int scan_code_of(std::string_view code);

// PC-98 scan code of a USB HID usage / SDL scancode, or kNoScanCode.
constexpr int scan_code_of_usage(int usage) {
  return usage >= 0 && usage < 256 ? kScanCodeOfUsage[static_cast<std::size_t>(usage)] : kNoScanCode;
}

// The characters keys type whatever the host's layout and Num Lock say, the
// same in every frontend: the keypad types what is printed on it, and the
// arrows type the digits of the keypad keys that carry the same arrows
// (8 up, 2 down, 4 left, 6 right), which are the maze's moves. A terminal
// that sends only sequences for these keys types the same characters.
struct FixedCharacter {
  std::uint8_t scan;  // PC-98 scan code
  char ch;
};
// clang-format off
inline constexpr FixedCharacter kFixedCharacters[] = {
    {0x3A, '8'}, {0x3D, '2'}, {0x3B, '4'}, {0x3C, '6'},  // UP DOWN LEFT RIGHT
    {0x40, '-'}, {0x41, '/'}, {0x42, '7'}, {0x43, '8'}, {0x44, '9'}, {0x45, '*'}, {0x46, '4'}, {0x47, '5'},
    {0x48, '6'}, {0x49, '+'}, {0x4A, '1'}, {0x4B, '2'}, {0x4C, '3'}, {0x4D, '='}, {0x4E, '0'}, {0x4F, ','},
    {0x50, '.'},
};
// clang-format on
inline constexpr int kScanUp = 0x3A;
inline constexpr int kScanLeft = 0x3B;
inline constexpr int kScanRight = 0x3C;
inline constexpr int kScanDown = 0x3D;

// The character a PC-98 key types whatever the layout (see above), or
// kNoCharacter for the keys whose character the host's layout decides.
inline constexpr int kNoCharacter = -1;
constexpr int fixed_character_of_scan(int scan) {
  for (const FixedCharacter& key : kFixedCharacters) {
    if (key.scan == scan) return static_cast<unsigned char>(key.ch);
  }
  return kNoCharacter;
}

// The key group of a scan code and its bit in the group's state byte.
constexpr int key_group(int scan) { return scan / 8; }
constexpr std::uint8_t key_bit(int scan) { return static_cast<std::uint8_t>(1U << (scan % 8)); }

}  // namespace zorka::shared
