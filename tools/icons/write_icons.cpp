// Writes the desktop's icon files from the game's icon (its own font's ゾ):
// a PNG at each usual size and an SVG for any other, laid out as the
// hicolor icon theme wants them under the folder given.
//   write_icons FOLDER    writes FOLDER/hicolor/NxN/apps/zorka.png and
//                         FOLDER/hicolor/scalable/apps/zorka.svg
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/shared/game_icon.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace {

// The rows of RGB pixels through libpng, which reports its errors by a
// long jump back here.
bool encode(std::FILE* file, png_structp png, png_infop info, const std::vector<std::vector<png_byte>>& rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;  // NOLINT(cert-err52-cpp)
  const auto size = static_cast<png_uint_32>(rows.size());
  png_init_io(png, file);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  return true;
}

bool write_png(const std::filesystem::path& path, int size) {
  const std::vector<std::uint8_t> icon = zorka::shared::game_icon(size);
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    auto& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < size; ++x) {
      const auto& c = zorka::shared::kPalette
          [icon[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] & 7U];
      row.insert(row.end(), {c.r, c.g, c.b});
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool ok = png != nullptr && info != nullptr && encode(file, png, info, rows);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

// The 16-dot glyph as squares on black, in a 16 x 16 view box.
bool write_svg(const std::filesystem::path& path) {
  constexpr int kDots = 16;
  const std::vector<std::uint8_t> icon = zorka::shared::game_icon(kDots);
  const auto& ink = zorka::shared::kPalette[zorka::shared::kIconInk];
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", ink.r, ink.g, ink.b);
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\" shape-rendering=\"crispEdges\">\n"
      << "<rect width=\"16\" height=\"16\" fill=\"#000000\"/>\n<g fill=\"" << colour << "\">\n";
  for (int y = 0; y < kDots; ++y) {
    for (int x = 0; x < kDots; ++x) {
      if (icon[static_cast<std::size_t>(y) * kDots + static_cast<std::size_t>(x)] != 0) {
        out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\"/>\n";
      }
    }
  }
  out << "</g>\n</svg>\n";
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icons FOLDER\n");
    return 2;
  }
  const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
  std::error_code error;
  for (const int size : zorka::shared::kIconSizes) {
    const auto folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(folder, error);
    if (error || !write_png(folder / "zorka.png", size)) {
      std::fprintf(stderr, "write_icons: cannot write %s\n", (folder / "zorka.png").c_str());
      return 1;
    }
  }
  const auto scalable = theme / "scalable" / "apps";
  std::filesystem::create_directories(scalable, error);
  if (error || !write_svg(scalable / "zorka.svg")) {
    std::fprintf(stderr, "write_icons: cannot write %s\n", (scalable / "zorka.svg").c_str());
    return 1;
  }
  return 0;
}
