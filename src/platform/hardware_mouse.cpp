// The mouse services over the machine's mouse model, which the frontend
// keeps up to date from the terminal's mouse reports.
#include <algorithm>

#include "machine/mouse_report.hpp"
#include "platform/hardware_services.hpp"

namespace zorka::platform {
namespace {
constexpr int kScreenWidthDots = 640;
constexpr int kScreenHeightDots = 400;

// A range as the driver keeps it: ends in order and on the screen.
void set_axis_range(int a, int b, int limit, int& lo, int& hi) {
  lo = std::clamp(std::min(a, b), 0, limit - 1);
  hi = std::clamp(std::max(a, b), 0, limit - 1);
}
}  // namespace

std::int16_t HardwareServices::mouse_reset() {
  machine::Mouse& mouse = machine_.mouse;
  if (!mouse.present) {
    return -1;
  }
  machine::mouse_reset_driver(mouse);
  mouse.reporting_wanted = true;
  return 1;
}

std::int16_t HardwareServices::mouse_show(std::int16_t flag) {
  if (flag < 0 || flag > 1) {
    return -1;
  }
  machine_.mouse.pointer_shown = (flag == 1);
  return 1;
}

std::int16_t HardwareServices::mouse_set_range(std::int16_t x_min, std::int16_t y_min, std::int16_t x_max,
                                               std::int16_t y_max) {
  if (x_min < 0 || y_min < 0 || x_max > kScreenWidthDots - 1 || y_max > kScreenHeightDots - 1) {
    return -1;
  }
  machine::Mouse& mouse = machine_.mouse;
  set_axis_range(x_min, x_max, kScreenWidthDots, mouse.x_min, mouse.x_max);
  set_axis_range(y_min, y_max, kScreenHeightDots, mouse.y_min, mouse.y_max);
  machine::mouse_place(mouse, mouse.x, mouse.y);  // the pointer moves into the new range
  return 1;
}

std::int16_t HardwareServices::mouse_set_ratio(std::int16_t h, std::int16_t v) {
  if (h < 1 || v < 1) {
    return -1;  // 1 to 32767: every positive 16-bit value
  }
  machine_.mouse.ratio_h = h;
  machine_.mouse.ratio_v = v;
  return 1;
}

std::int16_t HardwareServices::mouse_status(std::int16_t what) {
  if (what < 1 || what > 4) {
    return -1;
  }
  lib_.driver().sync(machine_);  // take in the mouse reports that have arrived
  const machine::Mouse& mouse = machine_.mouse;
  switch (what) {
    case 1: return static_cast<std::int16_t>(mouse.x);
    case 2: return static_cast<std::int16_t>(mouse.y);
    case 3: return mouse.left ? 1 : 0;
    case 4: return mouse.right ? 1 : 0;
    default: return -1;
  }
}

std::int16_t HardwareServices::mouse_call_12h(std::int16_t value) {
  if (value < 0 || value > 2) {
    return -1;
  }
  machine_.mouse.function_12h = value;
  return 1;
}

std::int16_t HardwareServices::mouse_move(std::int16_t x, std::int16_t y) {
  if (x < 0 || x > kScreenWidthDots - 1 || y < 0 || y > kScreenHeightDots - 1) {
    return -1;
  }
  machine::mouse_place(machine_.mouse, x, y);
  return 1;
}

}  // namespace zorka::platform
