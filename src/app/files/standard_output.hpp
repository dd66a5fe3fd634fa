// Writing to standard output with every write checked: output that does not
// arrive is an error, never a silent loss.
#pragma once

#include <string_view>

namespace zorka::app {

// Writes all of `bytes` to standard output; throws FileError
// ("standard output: ...") when it cannot.
void write_stdout(std::string_view bytes);

}  // namespace zorka::app
