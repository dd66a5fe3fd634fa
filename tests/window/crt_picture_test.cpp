#include "frontend/window/crt_picture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/window/picture_layout.hpp"

namespace zorka::window {
namespace {

constexpr std::array<std::uint32_t, 8> kPalette = {0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFFFF00FF,
                                                   0xFF00FF00, 0xFF00FFFF, 0xFFFFFF00, 0xFFFFFFFF};

TEST(CrtPicture, EachRowSamplesTheTwoNearestLines) {
  struct Case {
    int row, height;
    LineBlend want;
  };
  const Case cases[] = {
      {0, 480, {0, 0, 0}},                                // above the first line's centre: the first line
      {1, 480, {0, 1, 192}},                              // 1.5 * 400/480 - 0.5 = 0.75 lines
      {479, 480, {399, 399, 0}},                          // below the last line's centre: the last line
      {240, 480, {199, 200, 234}},                        // 240.5 * 5/6 - 0.5 = 199.9167
      {0, 400, {0, 0, 0}},                                // one row per line: each line itself
      {123, 400, {123, 124, 0}},   {1, 960, {0, 1, 32}},  // 1.5 * 400/960 - 0.5 = 0.125
  };
  for (const Case& c : cases) {
    const LineBlend got = line_blend(c.row, c.height);
    EXPECT_EQ(got.upper, c.want.upper) << c.row << " of " << c.height;
    EXPECT_EQ(got.lower, c.want.lower) << c.row << " of " << c.height;
    EXPECT_NEAR(got.weight, c.want.weight, 1) << c.row << " of " << c.height;
  }
}

TEST(CrtPicture, DotsStayWholeAcrossAndOnlyLinesBlend) {
  // A one-dot white stroke down column 100 and a red line across row 200.
  std::vector<std::uint8_t> colors(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  for (int y = 0; y < kPictureHeight; ++y) colors[static_cast<std::size_t>(y) * kPictureWidth + 100] = 7;
  for (int x = 0; x < kPictureWidth; ++x) colors[std::size_t{200} * kPictureWidth + static_cast<std::size_t>(x)] = 2;
  for (const int across : {1, 2}) {
    const int width = kPictureWidth * across;
    const int height = kCrtPictureHeight * across;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
    draw_crt_picture(colors, kPalette, width, height, out);
    for (int row = 0; row < height; ++row) {
      const auto* line = out.data() + static_cast<std::size_t>(row) * width;
      // The stroke is exactly `across` pixels wide, pure white, with pure
      // black beside it, on every row away from the red line.
      const LineBlend blend = line_blend(row, height);
      if (blend.upper != 200 && blend.lower != 200) {
        for (int x = 0; x < width; ++x) {
          const bool stroke = x / across == 100;
          ASSERT_EQ(line[x], stroke ? 0xFFFFFFFFU : 0xFF000000U) << "row " << row << " x " << x << " at " << across;
        }
      } else {
        // Rows over the red line are one blend across, apart from the stroke.
        for (int x = 0; x < width; ++x) {
          if (x / across != 100) {
            ASSERT_EQ(line[x], line[0]) << "row " << row << " x " << x;
          }
        }
        EXPECT_EQ(line[0] & 0x0000FFFFU, 0U) << "red blended with black has no green or blue";
      }
    }
  }
}

}  // namespace
}  // namespace zorka::window
