#include "platform/read_only_memory.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace zorka {
namespace {

// A table of the program, as the game's texts are: constant, in its image.
const char kConstantTable[] = "a constant of the program's image";
// A table the program may change.
char changeable_table[] = "a table the program may change";

TEST(ReadOnlyMemory, OnlyTheProgramsConstantsCountAsUnchangeable) {
  const std::array<char, 8> on_stack{'s', 't', 'a', 'c', 'k'};
  const auto on_heap = std::make_unique<std::string>("a text on the heap, longer than a short one");
  struct Case {
    const char* name;
    const void* bytes;
    std::size_t size;
    bool read_only;
  };
  const Case cases[] = {
      {"a literal", "a literal", 9, true},
      {"a constant table", kConstantTable, sizeof kConstantTable, true},
      {"no bytes at all", nullptr, 0, false},
      {"a table that may change", changeable_table, sizeof changeable_table, false},
      {"the stack", on_stack.data(), on_stack.size(), false},
      {"the heap", on_heap->data(), on_heap->size(), false},
      // Starts among the constants, runs past all of the image.
      {"a span running out of the image", kConstantTable, std::size_t{1} << 40, false},
  };
  for (const Case& c : cases) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    EXPECT_EQ(platform::in_read_only_image(c.bytes, c.size), c.read_only) << c.name;
#else
    // Where the image cannot be read, nothing counts as unchangeable.
    EXPECT_FALSE(platform::in_read_only_image(c.bytes, c.size)) << c.name;
#endif
  }
}

}  // namespace
}  // namespace zorka
