// The power switch (CTRL+Q), outside the game in every live frontend: it
// asks first, over the screen's bottom line, and only `y` switches off
// (status kExitPowerOff); any other key goes back to the game.
#pragma once

#include <string_view>

namespace zorka::live {

inline constexpr std::string_view kPowerOffQuestion = "Switch zorka off? This game ends here. (y/n)";

// The answer to the question: only y or Y switches off.
constexpr bool switches_off(unsigned char ch) { return ch == 'y' || ch == 'Y'; }

}  // namespace zorka::live
