#include "frontend/window/window_device.hpp"

#include <algorithm>

#include "frontend/shared/scan_codes.hpp"
#include "frontend/window/sdl_library.hpp"
#include "frontend/window/typed_character.hpp"
#include "machine/interval_timer.hpp"
#include "machine/machine.hpp"

namespace zorka::window {
namespace {

// The bell's pitch: the timer clock over the counter's default divisor,
// about 2 kHz.
const double kBellPitch = shared::buzzer_pitch_hz(machine::kTimerClockFast, 1229);

bool is_return(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2; }

}  // namespace

WindowDevice::WindowDevice(const WindowOptions& options)
    : view_(options.title, options.scale, options.crt_aspect), audio_(options.muted), start_(live::Clock::now()) {
  // Characters come from the keys themselves, as on the PC-98; no input
  // method window is wanted over the picture.
  sdl().StopTextInput();
}

void WindowDevice::set_title(const std::string& title) { view_.set_title(title); }

shared::BlinkPhase WindowDevice::blink_phase() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now() - start_).count();
  return shared::blink_phase_at(elapsed);
}

bool WindowDevice::screen_blinks() const {
  if (screen_ == nullptr) return false;
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      if (screen_->at(column, row).attr.mode == machine::Mode::blink) return true;
    }
  }
  return false;
}

std::optional<live::Clock::time_point> WindowDevice::next_blink() const {
  if (!screen_blinks()) return std::nullopt;
  const auto half = std::chrono::milliseconds(shared::kBlinkPeriodMs / 2);
  const auto elapsed = now() - start_;
  return start_ + (elapsed / half + 1) * half;
}

void WindowDevice::present() {
  if (screen_ == nullptr) return;
  const shared::BlinkPhase phase = blink_phase();
  const bool changed = screen_ != shown_screen_ || screen_->generation() != shown_generation_ ||
                       (phase != shown_phase_ && screen_blinks());
  if (!changed) return;
  shared::render_screen(*screen_, phase, pixels_);
  view_.show(pixels_.pixels());
  shown_screen_ = screen_;
  shown_generation_ = screen_->generation();
  shown_phase_ = phase;
}

void WindowDevice::show(const machine::TextScreen& screen) {
  screen_ = &screen;
  present();
}

void WindowDevice::bell(const machine::TextScreen& screen) {
  show(screen);
  audio_.bell(kBellPitch);
}

void WindowDevice::tone(double hz) {
  if (hz > 0) {
    audio_.tone_on(hz);
  } else {
    audio_.tone_off();
  }
}

void WindowDevice::release_all_keys() {
  for (std::size_t scan = 0; scan < held_.size(); ++scan) {
    if (held_[scan]) pending_.push_back(live::Event::key_up(static_cast<int>(scan)));
    held_[scan] = false;
  }
}

void WindowDevice::take_key(const SDL_KeyboardEvent& key, bool down) {
  const SDL_Keycode code = key.keysym.sym;
  if (down && (code == SDLK_F11 || (is_return(code) && (key.keysym.mod & KMOD_ALT) != 0))) {
    if (key.repeat == 0) view_.toggle_full_screen();
    return;  // the window's own keys never reach the game
  }
  if (down && code == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
    closed_ = true;  // the power switch: as the window's close button
    return;
  }
  const int scan = shared::scan_code_of_usage(key.keysym.scancode);
  if (scan >= 0 && static_cast<std::size_t>(scan) < held_.size()) {
    if (down) {
      pending_.push_back(live::Event::key_down(scan));
      held_[static_cast<std::size_t>(scan)] = true;
    } else if (held_[static_cast<std::size_t>(scan)]) {
      pending_.push_back(live::Event::key_up(scan));
      held_[static_cast<std::size_t>(scan)] = false;
    }
  }
  if (!down) return;
  // A held key repeats as a keyboard's does: the key stays down and types
  // its character again.
  if (const auto ch = typed_character(code, key.keysym.mod)) {
    pending_.push_back(live::Event::character(*ch));
    if (key.repeat == 0) dismissed_ = true;  // a key still held from the game closes nothing
  }
}

void WindowDevice::take_mouse(int x, int y) {
  if (!tracking_mouse_) return;
  const Dot dot = view_.dot_at(x, y);
  pending_.push_back(live::Event::mouse(dot.x, dot.y, mouse_left_, mouse_right_));
}

void WindowDevice::take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: take_key(event.key, event.type == SDL_KEYDOWN); break;
    case SDL_MOUSEMOTION: take_mouse(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down) dismissed_ = true;
      if (event.button.button == SDL_BUTTON_LEFT) mouse_left_ = down;
      if (event.button.button == SDL_BUTTON_RIGHT) mouse_right_ = down;
      take_mouse(event.button.x, event.button.y);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        // Keys let go of while another window had the keyboard are never
        // reported: none stays held.
        case SDL_WINDOWEVENT_FOCUS_LOST: release_all_keys(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: view_.redraw(); break;
        default: break;
      }
      break;
    default: break;
  }
}

void WindowDevice::poll(std::vector<live::Event>& events) {
  SDL_Event event;
  while (sdl().PollEvent(&event) != 0) take(event);
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  if (closed_) throw machine::InputEnded{kExitHangUp};
}

void WindowDevice::wait(std::optional<live::Clock::time_point> deadline) {
  if (closed_) throw machine::InputEnded{kExitHangUp};
  present();
  SDL_Event event;
  // Window events that bring nothing for the game (an exposure, a move of
  // the pointer while it is not tracked) are dealt with here and the wait
  // goes on; so does the wait past a blink.
  while (pending_.empty()) {
    std::optional<live::Clock::time_point> until = deadline;
    if (const auto blink = next_blink(); blink && (!until || *blink < *until)) until = blink;
    int got = 0;
    if (!until) {
      got = sdl().WaitEvent(&event);
    } else {
      // Rounded up, so that the wait never ends before the deadline and
      // leaves the caller to try again at once.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now()).count();
      if (left > 0) got = sdl().WaitEventTimeout(&event, static_cast<int>(std::min<long long>(left, 1 << 30)));
    }
    if (got != 0) take(event);
    while (sdl().PollEvent(&event) != 0) take(event);
    present();  // a blink may be due
    if (closed_) throw machine::InputEnded{kExitHangUp};
    if (deadline && now() >= *deadline) break;
  }
}

void WindowDevice::keep_open_until_dismissed(const machine::TextScreen& screen) {
  show(screen);
  // Keys typed for the game are not taken as the answer to the farewell.
  sdl().PumpEvents();
  sdl().FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  sdl().FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN);
  pending_.clear();
  dismissed_ = false;
  SDL_Event event;
  while (!dismissed_ && !closed_) {
    std::optional<live::Clock::time_point> deadline = next_blink();
    const int got = deadline
                        ? sdl().WaitEventTimeout(
                              &event, static_cast<int>(std::max<long long>(
                                          1, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now()).count())))
                        : sdl().WaitEvent(&event);
    if (got != 0) take(event);
    present();
  }
  pending_.clear();
}

}  // namespace zorka::window
