// Reading UTF-8 strictly: one character at a time, refusing what is not
// well-formed (stray continuation bytes, cut-off sequences, overlong forms,
// surrogates, anything beyond U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorka::utf8 {

struct Decoded {
  std::size_t length = 0;  // bytes of the character; 0 when there is no valid one
  std::uint32_t code_point = 0;
};

// The character whose bytes begin at `at`.
Decoded decode_at(std::string_view text, std::size_t at);

}  // namespace zorka::utf8
