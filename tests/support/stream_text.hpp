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

// The stream with every run of repeated copies of `pair` shortened to one.
inline std::string collapse_repeats(std::string_view stream, std::string_view pair) {
  std::string out;
  std::size_t i = 0;
  while (i < stream.size()) {
    if (!pair.empty() && stream.substr(i, pair.size()) == pair) {
      out.append(pair);
      while (stream.substr(i, pair.size()) == pair) i += pair.size();
    } else {
      out.push_back(stream[i++]);
    }
  }
  return out;
}

// The colour reset that the key prompts write at every poll.
inline constexpr std::string_view kPromptPoll = "\x1b[m\x1b[37m";

// The stream with each run of the key prompts' repeated colour reset
// collapsed to one, as the stream comparisons do: how many polls a prompt
// makes depends on the keyboard, not on the game.
inline std::string collapse_polls(std::string_view stream) { return collapse_repeats(stream, kPromptPoll); }

}  // namespace zorka::testing
