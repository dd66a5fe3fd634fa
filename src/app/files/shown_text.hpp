// Arguments and file names as error messages show them: one clean line on
// whatever terminal reads it.
#pragma once

#include <string>
#include <string_view>

namespace zorka::app {

// Longest argument a message shows whole; a longer one is cut and ends in "...".
inline constexpr std::size_t kShownArgumentBytes = 160;

// `text` with control characters (C0, DEL, C1) and bytes that are not UTF-8
// written as \xNN (\n, \t, \r and \e by name), cut to kShownArgumentBytes.
// Printable UTF-8, Japanese file names included, stays as it is.
std::string shown(std::string_view text);

}  // namespace zorka::app
