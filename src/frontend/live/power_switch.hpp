// The power switch (CTRL+Q), outside the game in every live frontend: it
// asks first, over the screen's bottom line, and only `y` switches off
// (status kExitPowerOff); any other key goes back to the game.
#pragma once

#include <string_view>

namespace zorka::live {

// Asked where a recording keeps the game (or there is no game to lose: a
// replay), and where switching off loses it; the short one where the line
// has no room for either.
inline constexpr std::string_view kPowerOffQuestionRecorded =
    "Switch zorka off? The recording keeps the game to continue. (y/n)";
inline constexpr std::string_view kPowerOffQuestionUnrecorded = "Switch zorka off? The game will be lost. (y/n)";
inline constexpr std::string_view kPowerOffQuestionShort = "Switch off? (y/n)";

constexpr std::string_view power_off_question(bool recorded) {
  return recorded ? kPowerOffQuestionRecorded : kPowerOffQuestionUnrecorded;
}

// The answer to the question: only y or Y switches off.
constexpr bool switches_off(unsigned char ch) { return ch == 'y' || ch == 'Y'; }

}  // namespace zorka::live
