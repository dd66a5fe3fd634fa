#include "frontend/window/window_device.hpp"

#include <poll.h>

#include <algorithm>
#include <array>
#include <exception>

#include "frontend/live/power_switch.hpp"
#include "frontend/shared/scan_codes.hpp"
#include "frontend/window/sdl_library.hpp"
#include "frontend/window/typed_character.hpp"
#include "frontend/window/x_connection.hpp"
#include "machine/interval_timer.hpp"
#include "machine/machine.hpp"

namespace zorka::window {
namespace {

// The bell's pitch: the timer clock over the counter's default divisor,
// about 2 kHz.
const double kBellPitch = shared::buzzer_pitch_hz(machine::kTimerClockFast, 1229);

// How long a note (a screenshot's name) stays in the title bar.
constexpr auto kTitleNote = std::chrono::seconds(4);

bool is_return(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2; }

// The question in white over the bottom line of the picture, the rest of
// the line black.
void draw_question(shared::PixelScreen& pixels, std::string_view question) {
  constexpr int kTop = (machine::kRows - 1) * shared::kCellHeight;
  for (int y = kTop; y < shared::kScreenHeight; ++y) {
    for (int x = 0; x < shared::kScreenWidth; ++x) pixels.set(x, y, 0);
  }
  int column = 0;
  for (const char ch : question) {
    if (column >= machine::kColumns) break;
    machine::Cell cell;
    cell.first = static_cast<std::uint8_t>(ch);
    const auto glyph = shared::cell_glyph(cell);
    for (int row = 0; row < shared::kCellHeight; ++row) {
      for (int dot = 0; dot < shared::kCellWidth; ++dot) {
        if (((glyph[static_cast<std::size_t>(row)] >> (7 - dot)) & 1U) != 0) {
          pixels.set(column * shared::kCellWidth + dot, kTop + row, 7);
        }
      }
    }
    ++column;
  }
  // The cursor after the question, where the answer goes.
  for (int row = shared::kCursorTop; row < shared::kCellHeight; ++row) {
    for (int dot = 0; dot < shared::kCellWidth && column + 1 < machine::kColumns; ++dot) {
      pixels.set((column + 1) * shared::kCellWidth + dot, kTop + row, 7);
    }
  }
}

}  // namespace

WindowDevice::WindowDevice(const WindowOptions& options)
    : wake_event_(SDL_USEREVENT),
      signals_(wake_event_),
      view_(options.title, options.scale, options.crt_aspect, options.full_screen),
      audio_(options.muted, options.volume),
      screenshot_(options.screenshot),
      title_(options.title),
      recorded_(options.recorded),
      start_(live::Clock::now()) {
  // Characters come from the keys themselves, as on the PC-98; no input
  // method window is wanted over the picture.
  sdl().StopTextInput();
}

void WindowDevice::set_title(const std::string& title) {
  title_ = title;
  show_title();
}

void WindowDevice::show_title() { view_.set_title(title_note_until_ ? title_ + " (" + title_note_ + ")" : title_); }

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

void WindowDevice::present(bool force) {
  if (screen_ == nullptr) return;
  const shared::BlinkPhase phase = blink_phase();
  const bool changed = force || screen_ != shown_screen_ || screen_->generation() != shown_generation_ ||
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
  if (code == SDLK_F12) {
    if (down && key.repeat == 0) screenshot_wanted_ = true;
    return;
  }
  if (down && code == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
    if (key.repeat == 0) power_switch_ = true;  // asked at the next look, outside the game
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
  if (const auto ch = typed_character(key.keysym.scancode, code, key.keysym.mod)) {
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
    default: break;  // the signal watch's wake-up among them: check_ending() reads it
  }
}

bool WindowDevice::wait_event(SDL_Event& event, std::optional<live::Clock::time_point> until) {
  if (sdl().PollEvent(&event) != 0) return true;
  if (x_connection_lost() || signals_.termination() != 0) return false;
  // Rounded up, so that the wait never ends before the deadline and leaves
  // the caller to try again at once.
  int timeout = -1;
  if (until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now()).count();
    if (left <= 0) return false;
    timeout = static_cast<int>(std::min<long long>(left, 1 << 30));
  }
  const int connection = x_connection_fd();
  if (connection < 0) {
    return (timeout < 0 ? sdl().WaitEvent(&event) : sdl().WaitEventTimeout(&event, timeout)) != 0;
  }
  // On X the wait is on the connection itself (SDL's queue was just found
  // empty, which leaves nothing unread in Xlib's) and on the signal watch.
  std::array<pollfd, 2> fds{{{connection, POLLIN, 0}, {signals_.wake_fd(), POLLIN, 0}}};
  ::poll(fds.data(), signals_.wake_fd() >= 0 ? 2 : 1, timeout);
  return sdl().PollEvent(&event) != 0;
}

void WindowDevice::save_screenshot() {
  screenshot_wanted_ = false;
  if (!screenshot_ || screen_ == nullptr) return;
  try {
    title_note_ = "saved " + screenshot_(*screen_);
  } catch (const std::exception& error) {
    title_note_ = std::string("no screenshot: ") + error.what();
  }
  title_note_until_ = now() + kTitleNote;
  show_title();
}

bool WindowDevice::ask_power_off() {
  power_switch_ = false;
  if (screen_ != nullptr) {
    shared::render_screen(*screen_, blink_phase(), pixels_);
    draw_question(pixels_, live::power_off_question(recorded_));
    view_.show(pixels_.pixels());
  }
  // The keys held now are let go: their releases come during the question,
  // which keeps every key to itself.
  release_all_keys();
  std::vector<live::Event> kept = std::move(pending_);
  pending_.clear();
  std::optional<bool> answer;
  SDL_Event event;
  while (!answer && !closed_ && signals_.termination() == 0 && !x_connection_lost()) {
    if (!wait_event(event, std::nullopt)) continue;
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keycode code = event.key.keysym.sym;
      const bool modifier_only = code == SDLK_LCTRL || code == SDLK_RCTRL || code == SDLK_LSHIFT ||
                                 code == SDLK_RSHIFT || code == SDLK_LALT || code == SDLK_RALT || code == SDLK_CAPSLOCK;
      // The switch's own repeats, and a modifier on the way to a key, say nothing.
      if (modifier_only || event.key.repeat != 0 || (code == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0)) {
        continue;
      }
      const auto ch = typed_character(event.key.keysym.scancode, code, event.key.keysym.mod);
      answer = ch && live::switches_off(*ch);
      continue;
    }
    take(event);  // closing the window, exposure, focus
    pending_.clear();
  }
  pending_ = std::move(kept);
  if (answer.value_or(false)) return true;
  shown_screen_ = nullptr;
  present(true);  // the picture comes back whole
  return false;
}

void WindowDevice::check_ending() {
  if (x_connection_lost()) throw machine::InputEnded{kExitHangUp};
  if (const int signal = signals_.termination(); signal != 0) throw machine::InputEnded{exit_after_signal(signal)};
  if (closed_) throw machine::InputEnded{kExitHangUp};
  if (screenshot_wanted_) save_screenshot();
  if (power_switch_) {
    if (ask_power_off()) throw machine::InputEnded{kExitPowerOff};
    check_ending();  // the question may have ended in a close or a signal
  }
}

void WindowDevice::poll(std::vector<live::Event>& events) {
  SDL_Event event;
  // Keys after the power switch are the answer to its question.
  while (!power_switch_ && sdl().PollEvent(&event) != 0) take(event);
  check_ending();
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

std::optional<live::Clock::time_point> WindowDevice::wake_time(std::optional<live::Clock::time_point> deadline) {
  std::optional<live::Clock::time_point> until = deadline;
  const auto earlier = [&until](std::optional<live::Clock::time_point> t) {
    if (t && (!until || *t < *until)) until = t;
  };
  earlier(next_blink());
  earlier(title_note_until_);
  earlier(audio_.settle());
  return until;
}

void WindowDevice::wait(std::optional<live::Clock::time_point> deadline) {
  check_ending();
  present();
  SDL_Event event;
  // Window events that bring nothing for the game (an exposure, a move of
  // the pointer while it is not tracked) are dealt with here and the wait
  // goes on; so does the wait past a blink, a note in the title or the
  // audio device's closing.
  while (pending_.empty()) {
    if (wait_event(event, wake_time(deadline))) take(event);
    while (!power_switch_ && sdl().PollEvent(&event) != 0) take(event);
    if (title_note_until_ && now() >= *title_note_until_) {
      title_note_until_.reset();
      show_title();
    }
    present();  // a blink may be due
    check_ending();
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
  while (!dismissed_ && !closed_ && signals_.termination() == 0 && !x_connection_lost()) {
    if (wait_event(event, wake_time(std::nullopt))) take(event);
    if (screenshot_wanted_) save_screenshot();
    if (title_note_until_ && now() >= *title_note_until_) {
      title_note_until_.reset();
      show_title();
    }
    // The power switch at the farewell: the game is over, so it only closes.
    if (power_switch_) break;
    present();
  }
  pending_.clear();
}

}  // namespace zorka::window
