/*
 * Checks the tables that turn a browser's key code names and HID usages into PC-98 scan codes. A
 * scan code splits into a key group and a bit within it, and the tests follow it from the lookup
 * through key_group and key_bit to what the keyboard model senses. The position table is also
 * compared with the machine's own character table, with the fixed characters of the arrows and
 * keypad, and with the rows of docs/KEYS.md, so these have to change together.
 */
#include "frontend/shared/scan_codes.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "machine/keyboard.hpp"

namespace zorka::shared {
namespace {

TEST(ScanCodes, SpaceAndReturnAreTheKeysThePromptsWatch) {
  EXPECT_EQ(scan_code_of("Space"), machine::kScanSpace);
  // Eight codes make a group: 34h is 52 = 6 * 8 + 4, hence group 6 and bit 1 << 4 = 10h.
  EXPECT_EQ(key_group(scan_code_of("Space")), 6);
  EXPECT_EQ(key_bit(scan_code_of("Space")), 0x10);
  EXPECT_EQ(scan_code_of("Enter"), machine::kScanReturn);
  EXPECT_EQ(scan_code_of("NumpadEnter"), machine::kScanReturn);
  EXPECT_EQ(key_group(scan_code_of("Enter")), 3);
  EXPECT_EQ(key_bit(scan_code_of("Enter")), 0x10);
  // SDL scancodes are the HID usages: SPACE 44, RETURN 40, KP_ENTER 88.
  EXPECT_EQ(scan_code_of_usage(44), 0x34);
  EXPECT_EQ(scan_code_of_usage(40), 0x1C);
  EXPECT_EQ(scan_code_of_usage(88), 0x1C);
}

TEST(ScanCodes, GroupsThreeAndSixHoldTheirPc98Keys) {
  struct Case {
    const char* code;
    int scan;
  };
  const Case group3[] = {{"KeyO", 0x18},  {"KeyP", 0x19}, {"BracketLeft", 0x1A}, {"BracketRight", 0x1B},
                         {"Enter", 0x1C}, {"KeyA", 0x1D}, {"KeyS", 0x1E},        {"KeyD", 0x1F}};
  const Case group6[] = {{"Comma", 0x30}, {"Period", 0x31},  {"Slash", 0x32},    {"IntlRo", 0x33},
                         {"Space", 0x34}, {"Convert", 0x35}, {"PageDown", 0x36}, {"PageUp", 0x37}};
  for (const Case& c : group3) {
    EXPECT_EQ(scan_code_of(c.code), c.scan) << c.code;
    EXPECT_EQ(key_group(c.scan), 3) << c.code;
  }
  for (const Case& c : group6) {
    EXPECT_EQ(scan_code_of(c.code), c.scan) << c.code;
    EXPECT_EQ(key_group(c.scan), 6) << c.code;
  }
}

TEST(ScanCodes, KeysThatTypeACharacterAgreeWithTheKeyboardModel) {
  // The position table and the machine's character table must name the
  // same PC-98 key for every key that types a character.
  struct Case {
    const char* code;
    char ch;
  };
  // Code names follow key positions on a US keyboard, the characters the Japanese legends, so the
  // key called Equal types '^' and BracketLeft types '@'.
  const Case cases[] = {
      {"Escape", 0x1B},   {"Backspace", 0x08}, {"Tab", '\t'},      {"Enter", '\r'},      {"Space", ' '},
      {"Minus", '-'},     {"Equal", '^'},      {"IntlYen", '\\'},  {"BracketLeft", '@'}, {"BracketRight", '['},
      {"Semicolon", ';'}, {"Quote", ':'},      {"Backslash", ']'}, {"Comma", ','},       {"Period", '.'},
      {"Slash", '/'},     {"IntlRo", '_'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan_code_of(c.code), machine::scan_code_for(static_cast<std::uint8_t>(c.ch))) << c.code;
  }
  for (char d = '0'; d <= '9'; ++d) {
    const std::string code = std::string("Digit") + d;
    EXPECT_EQ(scan_code_of(code), machine::scan_code_for(static_cast<std::uint8_t>(d))) << code;
  }
  for (char l = 'A'; l <= 'Z'; ++l) {
    const std::string code = std::string("Key") + l;
    EXPECT_EQ(scan_code_of(code), machine::scan_code_for(static_cast<std::uint8_t>(l - 'A' + 'a'))) << code;
  }
}

TEST(ScanCodes, TheUsageTableAndTheCodeNamesDescribeTheSameKeys) {
  std::set<int> usages;
  for (const KeyPosition& key : kKeyPositions) {
    // insert reports false in second when the usage is already in the set; a lookup by usage could
    // then find only one of the two keys.
    EXPECT_TRUE(usages.insert(key.usage).second) << "usage listed twice: " << int{key.usage};
    EXPECT_LT(key.scan, machine::kKeyGroups * 8) << key.code;
    EXPECT_EQ(scan_code_of_usage(key.usage), key.scan) << key.code;
    EXPECT_EQ(scan_code_of(key.code), key.scan) << key.code;
  }
  EXPECT_EQ(scan_code_of(""), kNoScanCode);
  EXPECT_EQ(scan_code_of("space"), kNoScanCode);  // the names are case-sensitive, as browsers send them
  EXPECT_EQ(scan_code_of("MetaLeft"), kNoScanCode);
  EXPECT_EQ(scan_code_of_usage(0), kNoScanCode);
  // Numbers outside a byte must be refused, not cut down: -1 would become 255, and 256 would
  // become 0.
  EXPECT_EQ(scan_code_of_usage(-1), kNoScanCode);
  EXPECT_EQ(scan_code_of_usage(256), kNoScanCode);
}

TEST(ScanCodes, AKeyHeldWhileAnotherOfItsGroupGoesDownAndUp) {
  // The prompts end only while their key is the one key of its group down.
  struct Case {
    const char* held;
    const char* other;
    int group;
  };
  const Case cases[] = {{"Space", "Comma", 6}, {"Space", "PageUp", 6}, {"Enter", "KeyP", 3}, {"Enter", "KeyD", 3}};
  for (const Case& c : cases) {
    machine::Keyboard keyboard;
    const int held = scan_code_of(c.held);
    const int other = scan_code_of(c.other);
    keyboard.press(held);
    EXPECT_EQ(keyboard.sense(c.group), 0x10) << c.held;
    keyboard.press(other);
    // sense returns the bits of all keys down in the group: Space with PageUp (37h, bit 7) gives
    // 10h | 80h = 90h, and releasing PageUp must leave 10h.
    EXPECT_EQ(keyboard.sense(c.group), 0x10 | key_bit(other)) << c.held << " with " << c.other;
    keyboard.release(other);
    EXPECT_EQ(keyboard.sense(c.group), 0x10) << c.held << " after " << c.other;
    keyboard.release(held);
    EXPECT_EQ(keyboard.sense(c.group), 0) << c.held;
  }
}

TEST(ScanCodes, ArrowsAndTheKeypadTypeTheirCharactersWhateverTheLayout) {
  // Every key of the fixed table is a key of the position table, and a
  // keypad key types the legend printed on it.
  for (const FixedCharacter& fixed : kFixedCharacters) {
    bool found = false;
    for (const KeyPosition& key : kKeyPositions) {
      // No break after a match, since several positions may share a scan code and each keypad key
      // among them has to agree.
      if (key.scan != fixed.scan) continue;
      found = true;
      if (key.code.starts_with("Numpad")) {
        EXPECT_EQ(key.key.front(), fixed.ch) << key.code;
      }
    }
    EXPECT_TRUE(found) << int{fixed.scan};
  }
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("ArrowUp")), '8');
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("ArrowDown")), '2');
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("ArrowLeft")), '4');
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("ArrowRight")), '6');
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("Numpad5")), '5');
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("Digit8")), kNoCharacter);  // the layout decides
  EXPECT_EQ(fixed_character_of_scan(scan_code_of("Home")), kNoCharacter);
  // An unknown key name passes through both lookups as "none", so the calls can be chained without
  // a check between them.
  EXPECT_EQ(fixed_character_of_scan(kNoScanCode), kNoCharacter);
  // The keys page says the same of the arrows.
  std::ifstream page(std::string(ZORKA_SOURCE_DIR) + "/docs/KEYS.md");
  ASSERT_TRUE(page) << "docs/KEYS.md";
  // | UP (`ArrowUp`) | 8 |
  int arrows = 0;
  for (std::string line; std::getline(page, line);) {
    const auto code = line.find("(`Arrow");
    const auto code_end = line.find("`)", code);
    // The length check keeps line.size() - 4 from wrapping below zero. With the sample row above,
    // code is 5 and code_end 14, so name is the 7 characters from index 7, ArrowUp.
    if (code == std::string::npos || code_end == std::string::npos || line.size() < 4) continue;
    ++arrows;
    const std::string name = line.substr(code + 2, code_end - code - 2);
    EXPECT_EQ(line.substr(line.size() - 4),
              std::string(" ") + static_cast<char>(fixed_character_of_scan(scan_code_of(name))) + " |")
        << line;
  }
  // If the page changed its wording, the loop would match nothing and still pass; the count
  // prevents that.
  EXPECT_EQ(arrows, 4);
}

TEST(ScanCodes, TheKeysPageListsTheWholeTable) {
  std::ifstream page(std::string(ZORKA_SOURCE_DIR) + "/docs/KEYS.md");
  ASSERT_TRUE(page) << "docs/KEYS.md";
  // | key | 34h | 6, 4 | `Space` | 2Ch (44) |
  const std::regex row(R"(^\| .+ \| ([0-9A-F]{2})h \| (\d+), (\d) \| `(\w+)` \| ([0-9A-F]{2})h \((\d+)\) \|$)");
  std::set<std::tuple<int, std::string, int>> listed;
  for (std::string line; std::getline(page, line);) {
    std::smatch m;
    // Headings and prose are skipped, and so is a badly written row, which then shows up as
    // missing in the comparison of the sets.
    if (!std::regex_match(line, m, row)) continue;
    const int scan = std::stoi(m[1], nullptr, 16);
    const int usage = std::stoi(m[5], nullptr, 16);
    EXPECT_EQ(std::stoi(m[2]), key_group(scan)) << line;
    EXPECT_EQ(1 << std::stoi(m[3]), key_bit(scan)) << line;
    EXPECT_EQ(std::stoi(m[6]), usage) << line;
    listed.emplace(usage, m[4], scan);
  }
  std::set<std::tuple<int, std::string, int>> table;
  for (const KeyPosition& key : kKeyPositions) table.emplace(key.usage, std::string(key.code), key.scan);
  // Equality works both ways: a key missing from the page fails, and so does a row the table
  // lacks.
  EXPECT_EQ(listed, table);
}

}  // namespace
}  // namespace zorka::shared
