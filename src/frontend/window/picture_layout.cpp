/*
 * Computes the picture's size and place in whole pixels, and maps output points back to dots
 * through the rectangle that place_picture() gives.
 */
#include "frontend/window/picture_layout.hpp"

#include <algorithm>

namespace zorka::window {

Rect window_size(int scale, bool crt_aspect) {
  const int unit_h = crt_aspect ? kCrtPictureHeight : kPictureHeight;
  return {0, 0, kPictureWidth * scale, unit_h * scale};
}

Rect place_picture(int output_w, int output_h, bool crt_aspect) {
  const int unit_h = crt_aspect ? kCrtPictureHeight : kPictureHeight;
  int w = 0;
  int h = 0;
  // For 1920 x 1080 without the CRT shape this is min(3, 2) = 2: 1280 x 800 at (320, 140).
  const int scale = std::min(output_w / kPictureWidth, output_h / unit_h);
  if (scale >= 1) {
    w = kPictureWidth * scale;
    h = unit_h * scale;
  } else if (output_w * unit_h <= output_h * kPictureWidth) {  // the width is what limits
    // Held to at least 1, so an empty output still gives a rectangle with a size.
    w = std::max(output_w, 1);
    h = std::max(w * unit_h / kPictureWidth, 1);
  } else {
    h = std::max(output_h, 1);
    w = std::max(h * kPictureWidth / unit_h, 1);
  }
  return {(output_w - w) / 2, (output_h - h) / 2, w, h};
}

Dot dot_at(const Rect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return {};
  const long dx = static_cast<long>(x - picture.x) * kPictureWidth / picture.w;
  const long dy = static_cast<long>(y - picture.y) * kPictureHeight / picture.h;
  return {static_cast<int>(std::clamp<long>(dx, 0, kPictureWidth - 1)),
          static_cast<int>(std::clamp<long>(dy, 0, kPictureHeight - 1))};
}

}  // namespace zorka::window
