/*
 * Checks the notice for a terminal smaller than 80x24 in two ways: a sweep over many sizes tests
 * properties that hold whatever the wording, and a table pins the exact wrapped lines for six
 * sizes. The sweep joins the wrapped lines back into one text before searching it.
 */
#include "frontend/terminal/too_small_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorka::terminal::too_small_message;

namespace {
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  // The space goes in only between lines, so a phrase broken by wrapping can be found whole again.
  for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
  return out;
}
}  // namespace

TEST(TooSmallMessage, FitsWholeAtEveryWidthAndHeight) {
  for (int columns = 1; columns < 80; ++columns) {
    for (const int lines : {1, 2, 3, 5, 23, 24, 60}) {
      const std::vector<std::string> shown = too_small_message(columns, lines);
      const std::string where = std::to_string(columns) + "x" + std::to_string(lines);
      ASSERT_FALSE(shown.empty()) << where;
      EXPECT_LE(shown.size(), static_cast<std::size_t>(lines)) << where;
      for (const std::string& line : shown) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << where << ": " << line;
        // The emptiness test comes first, so front and back are never called on an empty string.
        EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << where << ": '" << line << "'";
      }
      const std::string text = joined(shown);
      // Every wording ends with the size needed, or at least begins it.
      if (columns >= 5) {
        EXPECT_NE(text.find("80x24"), std::string::npos) << where << ": " << text;
        EXPECT_TRUE(text.ends_with("80x24") || text.ends_with("80x24.") || text.ends_with("larger."))
            << where << ": the message lost its end: " << text;
      } else {
        // The size has five characters, so 3 columns can hold just 80x.
        EXPECT_EQ(text, std::string("80x24").substr(0, static_cast<std::size_t>(columns))) << where;
      }
    }
  }
}

TEST(TooSmallMessage, SaysAllWhereThereIsRoom) {
  struct Case {
    int columns;
    int lines;
    std::vector<std::string> shown;
  };
  // 12x1 is an exact fit: "Needs 80x24." has 12 characters, while the wording used at 40x1 would
  // take 29.
  const Case cases[] = {
      // One line exactly full: the next word goes on the next line.
      {60, 20, {"Terminal too small: 60x20. zorka needs 80x24; please make it", "larger."}},
      {79, 24, {"Terminal too small: 79x24. zorka needs 80x24; please make it larger."}},
      {20, 5, {"Terminal too small:", "20x5. zorka needs", "80x24; please make", "it larger."}},
      {40, 1, {"Too small: 40x1. Needs 80x24."}},
      {12, 1, {"Needs 80x24."}},
      {3, 1, {"80x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(too_small_message(c.columns, c.lines), c.shown) << c.columns << "x" << c.lines;
}
