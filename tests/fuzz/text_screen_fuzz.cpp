// The text screen takes any byte stream: whatever arrives, the cells stay
// well formed (every left half followed by its right half, a right half only
// after its left half), the cursor stays on the screen, and a stream cut into
// pieces at arbitrary places leaves the same screen as the stream in one piece,
// and that screen is the one the byte-at-a-time reading of the stream gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "machine/text_screen.hpp"
#include "support/reference_screen.hpp"
#include "support/screen_invariants.hpp"

using zorka::machine::kColumns;
using zorka::machine::kRows;
using zorka::machine::TextScreen;

namespace {

void check_cells(const TextScreen& screen) {
  const std::string fault = zorka::checks::screen_fault(screen);
  if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
  FUZZ_CHECK(fault.empty());
}

template <class Screen>
bool same_screen(const TextScreen& a, const Screen& b) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!(a.at(column, row) == b.at(column, row))) return false;
    }
  }
  return a.cursor_column() == b.cursor_column() && a.cursor_row() == b.cursor_row() &&
         a.cursor_visible() == b.cursor_visible() && a.function_row_visible() == b.function_row_visible() &&
         a.attribute() == b.attribute() && a.bells() == b.bells();
}

// Cells and visibility only: what a frontend redraws when the generation grows.
bool same_picture(const TextScreen& a, const TextScreen& b) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!(a.at(column, row) == b.at(column, row))) return false;
    }
  }
  return a.cursor_visible() == b.cursor_visible() && a.function_row_visible() == b.function_row_visible() &&
         a.bells() == b.bells();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);

  TextScreen whole;
  whole.write(stream);
  check_cells(whole);
  zorka::checks::ReferenceScreen reference;
  reference.write(stream);
  FUZZ_CHECK(same_screen(whole, reference));
  for (int row = 0; row < kRows; ++row) (void)whole.row_text(row);

  // The same stream in pieces of 1 to 32 bytes, the lengths taken from the
  // stream itself so the fuzzer steers where the cuts fall.
  TextScreen pieces;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = 1 + (std::size_t{data[at]} * 7 + at) % 32;
    const std::size_t take = length < size - at ? length : size - at;
    const TextScreen before = pieces;
    pieces.write(stream.substr(at, take));
    check_cells(pieces);
    FUZZ_CHECK(pieces.generation() >= before.generation());
    if (!same_picture(before, pieces)) FUZZ_CHECK(pieces.generation() > before.generation());
    at += take;
  }
  FUZZ_CHECK(same_screen(whole, pieces));
  return 0;
}
