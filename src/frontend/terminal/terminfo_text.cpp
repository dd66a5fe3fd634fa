/*
 * Copies a capability byte by byte, jumping over each well-formed padding mark and keeping
 * everything else as it stands.
 */
#include "frontend/terminal/terminfo_text.hpp"

namespace zorka::terminal {

std::string without_padding(std::string_view capability) {
  std::string out;
  std::size_t i = 0;
  while (i < capability.size()) {
    if (capability.substr(i, 2) == "$<") {
      // $< digits [. digit] [*] [/] >
      std::size_t j = i + 2;
      while (j < capability.size() && capability[j] != '>' &&
             ((capability[j] >= '0' && capability[j] <= '9') || capability[j] == '.' || capability[j] == '*' ||
              capability[j] == '/')) {
        ++j;
      }
      // A mark must be closed and non-empty to be dropped: "a$<5>b" becomes "ab", but "$<>" is
      // copied.
      if (j < capability.size() && capability[j] == '>' && j > i + 2) {
        i = j + 1;
        continue;
      }
    }
    out += capability[i++];
  }
  return out;
}

}  // namespace zorka::terminal
