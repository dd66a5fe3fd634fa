// The screen as a PNG picture: the pixel renderer's 640 x 400 image in the
// eight colours, written as a palette PNG through libpng. libpng (and zlib
// with it) is loaded only when a picture is made, so that every other run
// of the program starts without them.
#pragma once

#include <string>

#include "frontend/shared/pixel_screen.hpp"

namespace zorka::app {

// Loads libpng if it is not loaded yet; throws std::runtime_error, naming
// the library, when it cannot be had. A run that will write a picture calls
// it first, so that it stops before the game rather than after.
void require_png_encoder();

// The PNG file's bytes; throws std::runtime_error if libpng cannot be loaded
// or fails.
std::string encode_png(const shared::PixelScreen& image);

}  // namespace zorka::app
