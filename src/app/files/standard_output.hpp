// Writing to standard output with every write checked: output that does not
// arrive is an error, never a silent loss; and the one shape of an error line.
#pragma once

#include <string_view>

namespace zorka::app {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file the run opens later takes the place of standard input, output or
// error (where a message or the screen would then be written into it).
// Call it first, before anything is opened; returns false when a closed
// descriptor could not be filled, and the run must not go on.
bool fill_standard_descriptors();

// True when standard output was closed when the run started: what is meant
// for it cannot arrive, and writing it is an error, not a success.
bool standard_output_closed();

// Writes all of `bytes` to standard output; throws FileError
// ("standard output: ...") when it cannot.
void write_stdout(std::string_view bytes);

// Writes the one line "zorka: MESSAGE" to standard error, control
// characters in it shown as '?'.
void write_error(std::string_view message);

}  // namespace zorka::app
