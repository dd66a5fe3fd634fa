// Terminal capabilities as bytes to write directly: terminfo strings may
// carry padding ("$<5>", a delay that only tputs understands), which must
// never reach the terminal as text.
#pragma once

#include <string>
#include <string_view>

namespace zorka::terminal {

// The capability without its padding marks.
std::string without_padding(std::string_view capability);

}  // namespace zorka::terminal
