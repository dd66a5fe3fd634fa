// The text screen as the PC-98 showed it: 640 x 400 pixels, 8 x 16 per cell,
// a full-width character 16 x 16 over its two cells, in the eight digital
// colours at full intensity. A pure function of the screen and the blink
// phase, shared by every graphical frontend and the PNG export.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/text_screen.hpp"

namespace zorka::shared {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kScreenWidth = machine::kColumns * kCellWidth;  // 640
inline constexpr int kScreenHeight = machine::kRows * kCellHeight;   // 400

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of each colour number: bit 0 blue, bit 1 red, bit 2 green.
inline constexpr std::array<Rgb, 8> kPalette = {{
    {0, 0, 0},        // 0 black
    {0, 0, 255},      // 1 blue
    {255, 0, 0},      // 2 red
    {255, 0, 255},    // 3 magenta
    {0, 255, 0},      // 4 green
    {0, 255, 255},    // 5 cyan
    {255, 255, 0},    // 6 yellow
    {255, 255, 255},  // 7 white
}};

// Blinking characters show for the first half of every period and are gone
// for the second, about once a second as on the CRT.
inline constexpr int kBlinkPeriodMs = 1000;
enum class BlinkPhase : std::uint8_t { shown, hidden };
constexpr BlinkPhase blink_phase_at(std::int64_t milliseconds) {
  const std::int64_t t = ((milliseconds % kBlinkPeriodMs) + kBlinkPeriodMs) % kBlinkPeriodMs;
  return t < kBlinkPeriodMs / 2 ? BlinkPhase::shown : BlinkPhase::hidden;
}

// The cursor is a bar over the bottom rows of its cell, drawn in the
// complement of what lies beneath, so it shows on any colour.
inline constexpr int kCursorTop = 14;

// One colour number per pixel, row by row from the top left.
class PixelScreen {
 public:
  PixelScreen() : pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0) {}
  [[nodiscard]] std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, std::uint8_t color) { pixels_[index(x, y)] = color; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  friend bool operator==(const PixelScreen&, const PixelScreen&) = default;

 private:
  std::vector<std::uint8_t> pixels_;
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * kScreenWidth + x; }
};

// Draws the whole screen into out.
void render_screen(const machine::TextScreen& screen, BlinkPhase phase, PixelScreen& out);
PixelScreen render_screen(const machine::TextScreen& screen, BlinkPhase phase);

// The glyph a cell shows, as 8 columns of 16 rows (bit 7 leftmost): its half
// of a full-width character, or the replacement mark where the font has none.
std::array<std::uint8_t, kCellHeight> cell_glyph(const machine::Cell& cell);

// The picture as RGB bytes (3 per pixel) or RGBA bytes (4, alpha 255).
std::vector<std::uint8_t> to_rgb(const PixelScreen& image);
std::vector<std::uint8_t> to_rgba(const PixelScreen& image);

}  // namespace zorka::shared
