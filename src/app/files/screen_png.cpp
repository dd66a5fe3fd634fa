#include "app/files/screen_png.hpp"

#include <png.h>

#include <array>
#include <stdexcept>

namespace zorka::app {

std::string encode_png(const shared::PixelScreen& image) {
  std::array<png_byte, 3 * shared::kPalette.size()> colormap{};
  for (std::size_t i = 0; i < shared::kPalette.size(); ++i) {
    colormap[3 * i] = shared::kPalette[i].r;
    colormap[3 * i + 1] = shared::kPalette[i].g;
    colormap[3 * i + 2] = shared::kPalette[i].b;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = shared::kScreenWidth;
  png.height = shared::kScreenHeight;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(shared::kPalette.size());
  const void* pixels = image.pixels().data();
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, colormap.data()) == 0) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  }
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, colormap.data()) == 0) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + png.message);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace zorka::app
