// Where the 640 x 400 picture goes in the window: scaled by a whole number,
// as large as fits, centred, with black borders around it. The CRT showed
// the 400 lines on a 4:3 tube, so its dots were taller than wide; in that
// picture shape every unit of scale is 640 x 480.
#pragma once

namespace zorka::window {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;
inline constexpr int kCrtPictureHeight = 480;  // 400 lines shown at 4:3

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The window's size for a scale, before the player resizes it.
Rect window_size(int scale, bool crt_aspect);

// The picture's place in an output of the given size. An output smaller
// than one unit of scale gets the picture shrunk to fit, in its shape.
Rect place_picture(int output_w, int output_h, bool crt_aspect);

// The dot (0..639, 0..399) under an output point, for the mouse: points
// on the borders are held to the picture's edge.
struct Dot {
  int x = 0;
  int y = 0;
};
Dot dot_at(const Rect& picture, int x, int y);

}  // namespace zorka::window
