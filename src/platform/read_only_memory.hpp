// Whether bytes lie in memory that cannot change while the program runs: the
// read-only part of the program's own image (its literals and constant
// tables), which the system maps without write access. The memo of print
// calls trusts such bytes to stay as they were instead of comparing them
// again on every call.
#pragma once

#include <cstddef>

namespace zorka::platform {

// True when all of [bytes, bytes + size) lies in a read-only segment of the
// image this library is linked into (the program, or the Python module). On
// a system where that cannot be told, always false, which only costs the
// comparison.
bool in_read_only_image(const void* bytes, std::size_t size);

}  // namespace zorka::platform
