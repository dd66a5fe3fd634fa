// Writing to standard output with every write checked: output that does not
// arrive is an error, never a silent loss; and the one shape of an error line.
#pragma once

#include <string_view>

namespace zorka::app {

// Writes all of `bytes` to standard output; throws FileError
// ("standard output: ...") when it cannot.
void write_stdout(std::string_view bytes);

// Writes the one line "zorka: MESSAGE" to standard error, control
// characters in it shown as '?'.
void write_error(std::string_view message);

}  // namespace zorka::app
