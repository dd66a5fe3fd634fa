#include "app/files/screenshot.hpp"

#include <unistd.h>

#include <array>

#include "app/files/file_io.hpp"
#include "app/files/output_file.hpp"
#include "app/files/screen_png.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace zorka::app {

std::string screenshot_name(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  std::array<char, 64> name{};
  if (std::strftime(name.data(), name.size(), "zorka-%Y%m%d-%H%M%S", &local) == 0) return "zorka-screenshot";
  return name.data();
}

std::string save_screenshot(const machine::TextScreen& screen) {
  const std::string stem = screenshot_name(std::time(nullptr));
  std::string path = stem + ".png";
  // Several in one second: the next free number. A name taken meanwhile is
  // still refused by the output itself.
  for (int n = 2; ::access(path.c_str(), F_OK) == 0 && n < 100; ++n) path = stem + "-" + std::to_string(n) + ".png";
  OutputFile file(path, OutputKind::new_name);
  // The blink's shown phase, as --png draws it.
  file.write(encode_png(shared::render_screen(screen, shared::BlinkPhase::shown)));
  if (!file.commit()) throw FileError(file.failure());
  return path;
}

}  // namespace zorka::app
