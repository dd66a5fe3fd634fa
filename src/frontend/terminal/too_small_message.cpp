#include "frontend/terminal/too_small_message.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "frontend/terminal/view_layout.hpp"

namespace zorka::terminal {
namespace {
// Wraps words into lines of at most `width` columns; nothing when a word is
// longer than a line or the lines are more than `height`.
std::optional<std::vector<std::string>> wrap_whole(std::string_view text, std::size_t width, std::size_t height) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (word.size() > width) return std::nullopt;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (lines.size() > height) return std::nullopt;
  return lines;
}
}  // namespace

std::vector<std::string> too_small_message(int columns, int lines, int room_columns, int room_lines) {
  const std::string have = std::to_string(columns) + "x" + std::to_string(lines);
  const std::string need = std::to_string(kMinColumns) + "x" + std::to_string(kMinLines);
  // Longest first; each size is one word, so it is never split.
  const std::string wordings[] = {
      "Terminal too small: " + have + ". zorka needs " + need + "; please make it larger.",
      "Terminal too small: " + have + ". zorka needs " + need + ".",
      "Too small: " + have + ". Needs " + need + ".",
      "Needs " + need + ".",
      need,
  };
  const auto width = static_cast<std::size_t>(std::max(room_columns, 1));
  const auto height = static_cast<std::size_t>(std::max(room_lines, 1));
  for (const std::string& wording : wordings) {
    if (auto wrapped = wrap_whole(wording, width, height)) return *wrapped;
  }
  return {need.substr(0, width)};
}

}  // namespace zorka::terminal
