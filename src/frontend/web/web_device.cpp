/*
 * Turns page events into input events and screens into canvas pixels, and keeps a clock that a
 * replay's viewer can speed up, pause, step or skip. wait() drives it: it checks for a stop, moves
 * the page's queue into pending_ and suspends the game only if nothing is pending; poll() then
 * hands pending_ over. show() sends the text at once but leaves the pixels to paint_drawn(), which
 * runs just before the game yields. Changes of speed or pause re-anchor the clock at its current
 * reading, so it does not leap.
 */
#include "frontend/web/web_device.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "frontend/shared/buzzer_sound.hpp"
#include "frontend/shared/scan_codes.hpp"
#include "frontend/web/page_bridge.hpp"
#include "machine/interval_timer.hpp"

namespace zorka::web {
namespace {

// The bell's pitch: the timer clock over the counter's default divisor.
const double kBellPitch = shared::buzzer_pitch_hz(machine::kTimerClockFast, machine::Buzzer{}.divisor);

live::Clock::time_point real_now() { return live::Clock::now(); }

double milliseconds(live::Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

WebDevice::WebDevice()
    : rgba_(static_cast<std::size_t>(shared::kScreenWidth) * shared::kScreenHeight * 4, 255),
      anchor_real_(real_now()),
      anchor_time_(anchor_real_) {}

// Viewer's time is the anchor plus the real time since then times the speed: 3 real seconds at
// speed 2 add 6.
live::Clock::time_point WebDevice::now() const {
  if (paused_) return anchor_time_;  // the viewer's clock stands still
  const auto real = std::chrono::duration<double>(real_now() - anchor_real_) * speed_;
  return anchor_time_ + std::chrono::duration_cast<live::Clock::duration>(real);
}

void WebDevice::set_speed(double speed) {
  // Written as a negation so that NaN is turned away too; wait() divides by speed_.
  if (!(speed > 0)) return;
  // Read before the other two fields change, so the time already run is counted at the old speed.
  anchor_time_ = now();
  anchor_real_ = real_now();
  speed_ = speed;
}

void WebDevice::follow_replay(std::function<std::size_t()> keys_fed) {
  keys_fed_ = std::move(keys_fed);
  reported_keys_ = 0;
  if (keys_fed_) return;
  // Without a replay to follow, nothing is paused, stepped or skipped.
  if (paused_) {
    // anchor_time_ has held the moment of the pause; restarting the real anchor keeps the paused
    // stretch from being counted.
    anchor_real_ = real_now();
    paused_ = false;
  }
  skipping_ = false;
  stepping_ = false;
}

// Not a pure query: it also ends a step once the replay has taken enough keys.
bool WebDevice::hurrying() {
  if (stepping_ && (!keys_fed_ || keys_fed_() >= step_to_)) stepping_ = false;
  return skipping_ || stepping_;
}

void WebDevice::report_progress() {
  if (!keys_fed_) return;
  const std::size_t keys = keys_fed_();
  if (keys == reported_keys_) return;
  reported_keys_ = keys;
  page_replay_progress(keys);
}

void WebDevice::breathe() {
  constexpr auto kBreathEvery = std::chrono::milliseconds(50);
  const auto real = real_now();
  // Measured in real time, as the viewer's clock jumps while hurrying.
  if (real - last_breath_ < kBreathEvery) return;
  last_breath_ = real;
  paint_drawn();
  wait_for_page(0, false);
  if (page_wants_stop()) throw machine::InputEnded{kStoppedStatus};
  take_page_events();
}

// Real time again, so blinking keeps its pace when the replay is paused or sped up.
shared::BlinkPhase WebDevice::blink_phase() const {
  const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(real_now().time_since_epoch());
  return shared::blink_phase_at(since_epoch.count());
}

bool WebDevice::shows_blinking(const machine::TextScreen& screen) const {
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      if (screen.at(column, row).attr.mode == machine::Mode::blink) return true;
    }
  }
  return false;
}

void WebDevice::draw(const machine::TextScreen& screen) {
  drawn_ = screen;
  drawn_phase_ = shown_phase_;
  drawn_unpainted_ = true;
  show_text_on_page(screen.text());
}

void WebDevice::paint_drawn() {
  if (!drawn_unpainted_) return;
  drawn_unpainted_ = false;
  shared::render_screen(drawn_, drawn_phase_, pixels_);
  const std::vector<std::uint8_t>& indices = pixels_.pixels();
  // Only the colour bytes are written; alpha keeps the 255 the constructor filled in.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const shared::Rgb& color = shared::kPalette[indices[i] & 7];
    rgba_[i * 4] = color.r;
    rgba_[i * 4 + 1] = color.g;
    rgba_[i * 4 + 2] = color.b;
  }
  show_picture_on_page(rgba_);
}

void WebDevice::show(const machine::TextScreen& screen) {
  const bool same_screen = &screen == shown_screen_ && screen.generation() == shown_generation_;
  if (!same_screen) {
    shown_screen_ = &screen;
    shown_generation_ = screen.generation();
    shown_blinking_ = shows_blinking(screen);
  }
  // A screen without blinking cells is held in one phase, so a flip does not redraw it.
  const shared::BlinkPhase phase = shown_blinking_ ? blink_phase() : shared::BlinkPhase::shown;
  if (same_screen && phase == shown_phase_) return;
  shown_phase_ = phase;
  draw(screen);
}

void WebDevice::bell(const machine::TextScreen& screen) {
  show(screen);
  page_bell(kBellPitch);
}

void WebDevice::tone(double hz) { page_tone(hz); }

void WebDevice::take_page_events() {
  for (;;) {
    const PageEvent event = next_page_event();
    // Each event read clears the flag, so only a character that directly follows its key_down is
    // dropped.
    const bool typed_by_table = std::exchange(typed_by_table_, false);
    switch (event.kind) {
      case PageEvent::Kind::none: return;
      case PageEvent::Kind::key_down: {
        const int scan = shared::scan_code_of(event.code);
        pending_.push_back(live::Event::key_down(scan));
        // The keypad and the arrows type the same in every frontend.
        if (const int fixed = shared::fixed_character_of_scan(scan); fixed != shared::kNoCharacter) {
          pending_.push_back(live::Event::character(static_cast<std::uint8_t>(fixed)));
          typed_by_table_ = true;
        }
        break;
      }
      case PageEvent::Kind::key_up: pending_.push_back(live::Event::key_up(shared::scan_code_of(event.code))); break;
      case PageEvent::Kind::character:
        if (!typed_by_table) pending_.push_back(live::Event::character(event.ch));
        break;
      case PageEvent::Kind::speed: set_speed(event.speed); break;
      case PageEvent::Kind::pause:
        if (!keys_fed_ || paused_ == (event.ch != 0)) break;
        // Serves both directions: on pausing, now() freezes the running time; on release it
        // returns the frozen time, and only the real anchor moves on.
        anchor_time_ = now();
        anchor_real_ = real_now();
        paused_ = event.ch != 0;
        break;
      case PageEvent::Kind::step:
        if (!keys_fed_ || skipping_) break;
        // Stepping a running replay pauses it first, so it stands still once the step is done.
        if (!paused_) {
          anchor_time_ = now();
          anchor_real_ = real_now();
          paused_ = true;
        }
        // With 41 keys taken, step_to_ is 42, and hurrying() holds until the 42nd is taken.
        step_to_ = keys_fed_() + 1;
        stepping_ = true;
        break;
      case PageEvent::Kind::skip:
        if (!keys_fed_) break;
        anchor_time_ = now();
        anchor_real_ = real_now();
        paused_ = false;
        skipping_ = true;
        break;
    }
  }
}

void WebDevice::wait(std::optional<live::Clock::time_point> deadline) {
  if (page_wants_stop()) throw machine::InputEnded{kStoppedStatus};
  take_page_events();
  report_progress();
  if (!pending_.empty()) return;
  if (deadline && hurrying()) {
    // The clock jumps to the deadline: nothing is waited for.
    anchor_time_ = std::max(now(), *deadline);
    // The jump works while paused too, since now() then returns anchor_time_ itself; the maximum
    // keeps a past deadline from turning the clock back.
    anchor_real_ = real_now();
    breathe();
    return;
  }
  double wait_ms = -1;  // until the page has something
  // A paused clock never reaches a deadline, so the wait stays without a limit.
  if (deadline && !paused_) {
    // Viewer's time turned into real time: 500 ms at speed 2 is a wait of 250 ms.
    wait_ms = std::max(0.0, milliseconds(*deadline - now()) / speed_);
    if (wait_ms == 0) return;
  }
  if (shown_blinking_) {
    // Wake for the next change of the blink phase, to draw it.
    const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(real_now().time_since_epoch());
    const auto half = shared::kBlinkPeriodMs / 2;
    // Were half 500, a count of 1200 would leave 200 and so 300 ms to the flip. The result is at
    // least 1, so this never makes the wait zero.
    const double to_flip = static_cast<double>(half - since_epoch.count() % half);
    wait_ms = wait_ms < 0 ? to_flip : std::min(wait_ms, to_flip);
  }
  paint_drawn();
  wait_for_page(wait_ms, !deadline);
  // The stop may have been asked for during the suspension, so it is tested again before events
  // are taken.
  if (page_wants_stop()) throw machine::InputEnded{kStoppedStatus};
  take_page_events();
  // show() kept only the screen's address, so that screen must still exist here.
  if (shown_screen_ != nullptr && shown_blinking_) show(*shown_screen_);
}

void WebDevice::linger(const machine::TextScreen& screen) {
  show(screen);
  try {
    for (;;) {
      wait(std::nullopt);
      // Left in place, a pending key would make wait() return at once each time, without
      // suspending.
      pending_.clear();
    }
  } catch (const machine::InputEnded&) {
    // The page has asked for the next game or replay.
  }
}

void WebDevice::poll(std::vector<live::Event>& events) {
  take_page_events();
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace zorka::web
