// Every text the game shows comes from its text set: with a set whose texts
// have had all their letters blotted out, whole games never show a letter,
// so no text of either language is printed past the set.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <random>
#include <string>

#include "core/run_game.hpp"
#include "core/texts.hpp"
#include "frontend/headless/script_driver.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"

namespace {

using zorka::kTextCount;
using zorka::TextId;

// The English texts with every letter turned into '#', the printf
// conversions and line breaks kept.
struct BlottedTexts {
  std::array<std::string, kTextCount> storage;
  std::array<std::string_view, kTextCount> views{};

  BlottedTexts() {
    for (std::size_t i = 0; i < kTextCount; ++i) {
      const std::string_view text = zorka::english_texts[static_cast<TextId>(i)];
      std::string& out = storage.at(i);
      for (std::size_t j = 0; j < text.size(); ++j) {
        if (text[j] == '%') {  // copy the conversion whole
          const std::size_t end = text.find_first_not_of("0123456789", j + 1);
          out.append(text.substr(j, end - j + 1));
          j = end;
        } else {
          out.push_back(std::isalpha(static_cast<unsigned char>(text[j])) != 0 ? '#' : text[j]);
        }
      }
      views.at(i) = storage.at(i);
    }
  }
};

// A cell where the game echoes a typed key (the ability digits and the
// pick-up answer), which may hold a letter the player typed.
bool is_echo(int column, int row) { return (column == 22 && row >= 10 && row <= 12) || (column == 23 && row == 19); }

std::string letter_on(const zorka::machine::TextScreen& screen) {
  for (int row = 0; row < zorka::machine::kRows; ++row) {
    for (int column = 0; column < zorka::machine::kColumns; ++column) {
      const auto& cell = screen.at(column, row);
      if (is_echo(column, row)) continue;
      if (cell.part != zorka::machine::Cell::Part::single || std::isalpha(cell.first) != 0) {
        return "(" + std::to_string(column) + "," + std::to_string(row) + "): " + screen.row_text(row);
      }
    }
  }
  return "";
}

TEST(TextSetUse, NoTextIsPrintedPastTheSet) {
  const BlottedTexts blotted;
  const zorka::TextSet set(zorka::Language::en, "xx", blotted.views);
  int farewells = 0;
  for (int seed = 0; seed < 24; ++seed) {
    // Abilities, the prologue, then every command, answer and prompt key at
    // random, with the potion and the scouter now and then.
    std::string keys = "139 \r\r";
    std::mt19937 random(static_cast<unsigned>(seed));
    constexpr std::string_view kChoice = "2468666222 1111234565\r\r  ynUP";
    for (int i = 0; i < 6000; ++i) keys += kChoice[random() % kChoice.size()];

    zorka::machine::Machine machine;
    machine.clock.seconds = seed;
    zorka::headless::ScriptDriver driver(keys);
    zorka::GameRun run(machine, driver, set);
    std::string fault;
    run.lib.on_key_taken = [&](std::uint8_t) {
      if (fault.empty()) fault = letter_on(machine.screen);
    };
    run.run();
    farewells += run.ended() ? 1 : 0;
    if (fault.empty()) fault = letter_on(machine.screen);
    EXPECT_EQ(fault, "") << "maze " << seed;
  }
  EXPECT_GT(farewells, 0);  // some games reached the ending screens too
}

}  // namespace
