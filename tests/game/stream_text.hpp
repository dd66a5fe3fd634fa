// Looking into a console stream: counting bells and pieces, and the stream
// with the key prompts' polling collapsed, for comparing two streams.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace zorka::testing {

inline int count_bells(std::string_view stream) {
  return static_cast<int>(std::count(stream.begin(), stream.end(), '\a'));
}

inline bool contains(std::string_view stream, std::string_view part) {
  return stream.find(part) != std::string_view::npos;
}

// How often `part` occurs in `stream`.
inline int occurrences(std::string_view stream, std::string_view part) {
  int n = 0;
  for (std::size_t at = stream.find(part); at != std::string_view::npos; at = stream.find(part, at + part.size())) ++n;
  return n;
}

// The stream with each run of the key prompts' repeated colour reset
// collapsed to one, as the stream comparisons do: how many polls a prompt
// makes depends on the keyboard, not on the game.
inline std::string collapse_polls(std::string_view stream) {
  constexpr std::string_view kPoll = "\x1b[m\x1b[37m";
  std::string out;
  std::size_t i = 0;
  while (i < stream.size()) {
    if (stream.substr(i, kPoll.size()) == kPoll) {
      out.append(kPoll);
      while (stream.substr(i, kPoll.size()) == kPoll) i += kPoll.size();
    } else {
      out.push_back(stream[i++]);
    }
  }
  return out;
}

}  // namespace zorka::testing
