// The screen as a PNG picture: the pixel renderer's 640 x 400 image in the
// eight colours, written as a palette PNG through libpng.
#pragma once

#include <string>

#include "frontend/shared/pixel_screen.hpp"

namespace zorka::app {

// The PNG file's bytes; throws std::runtime_error if libpng fails.
std::string encode_png(const shared::PixelScreen& image);

}  // namespace zorka::app
