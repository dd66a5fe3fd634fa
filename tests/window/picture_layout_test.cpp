#include "frontend/window/picture_layout.hpp"

#include <gtest/gtest.h>

using zorka::window::dot_at;
using zorka::window::place_picture;
using zorka::window::Rect;
using zorka::window::window_size;

TEST(PictureLayout, TheWindowIsTheScaledPicture) {
  EXPECT_EQ(window_size(1, false), (Rect{0, 0, 640, 400}));
  EXPECT_EQ(window_size(2, false), (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(window_size(2, true), (Rect{0, 0, 1280, 960}));
}

TEST(PictureLayout, ThePictureTakesTheLargestWholeScaleCentred) {
  struct Case {
    int w, h;
    bool crt;
    Rect expected;
  };
  const Case cases[] = {
      {640, 400, false, {0, 0, 640, 400}},         // exactly one unit
      {1280, 800, false, {0, 0, 1280, 800}},       // exactly two
      {1279, 800, false, {319, 200, 640, 400}},    // one dot short of two: back to one, centred
      {1920, 1080, false, {320, 140, 1280, 800}},  // full HD: twice, with borders all round
      {1920, 1080, true, {320, 60, 1280, 960}},    // 4:3 units of 640 x 480
      {3000, 500, false, {1180, 50, 640, 400}},    // a wide window: borders left and right
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_picture(c.w, c.h, c.crt), c.expected) << c.w << "x" << c.h << (c.crt ? " 4:3" : "");
  }
}

TEST(PictureLayout, AWindowSmallerThanThePictureShrinksItInShape) {
  EXPECT_EQ(place_picture(320, 400, false), (Rect{0, 100, 320, 200}));
  EXPECT_EQ(place_picture(640, 200, false), (Rect{160, 0, 320, 200}));
  EXPECT_EQ(place_picture(320, 480, true), (Rect{0, 120, 320, 240}));
  const Rect tiny = place_picture(0, 0, false);
  EXPECT_GE(tiny.w, 1);
  EXPECT_GE(tiny.h, 1);
}

TEST(PictureLayout, PointsMapToTheDotsUnderThem) {
  const Rect picture{320, 60, 1280, 960};  // 4:3 at scale 2: a dot is 2 x 2.4 points
  EXPECT_EQ(dot_at(picture, 320, 60).x, 0);
  EXPECT_EQ(dot_at(picture, 321, 62).y, 0);
  EXPECT_EQ(dot_at(picture, 322, 63).x, 1);
  EXPECT_EQ(dot_at(picture, 322, 63).y, 1);
  EXPECT_EQ(dot_at(picture, 1599, 1019).x, 639);
  EXPECT_EQ(dot_at(picture, 1599, 1019).y, 399);
  // On the borders: held to the edge.
  EXPECT_EQ(dot_at(picture, 0, 0).x, 0);
  EXPECT_EQ(dot_at(picture, 0, 0).y, 0);
  EXPECT_EQ(dot_at(picture, 1900, 1070).x, 639);
  EXPECT_EQ(dot_at(picture, 1900, 1070).y, 399);
}
