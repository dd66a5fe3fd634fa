// The browser page as a live device: the pixel renderer's picture on the
// page's canvas with the text of the screen beside it for screen readers,
// physical keys by their KeyboardEvent.code through the scan-code table,
// characters from KeyboardEvent.key, the buzzer through Web Audio. Waiting
// suspends the game (ASYNCIFY) until the page has an event or the deadline
// passes, so a waiting game costs the browser nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/live/device.hpp"
#include "frontend/shared/pixel_screen.hpp"

namespace zorka::web {

class WebDevice : public live::Device {
 public:
  WebDevice();

  void show(const machine::TextScreen& screen) override;
  void bell(const machine::TextScreen& screen) override;
  void tone(double hz) override;
  // Throws machine::InputEnded when the page wants the game to stop (the
  // player opened a recording or started another game).
  void wait(std::optional<live::Clock::time_point> deadline) override;
  void poll(std::vector<live::Event>& events) override;
  // The viewer's clock: real time, run faster or slower by the speed.
  [[nodiscard]] live::Clock::time_point now() const override;
  [[nodiscard]] bool reports_releases() const override { return true; }

  // Keeps `screen` on the page, blinking as it should, until the page wants
  // something else; keys meanwhile are not the game's and are dropped.
  void linger(const machine::TextScreen& screen);

  // A replay's speed (1 for play); the page may change it as it goes.
  void set_speed(double speed);

  // Exit status of a game that the page stopped.
  static constexpr int kStoppedStatus = kExitHangUp;

 private:
  void take_page_events();
  void draw(const machine::TextScreen& screen);
  [[nodiscard]] shared::BlinkPhase blink_phase() const;
  [[nodiscard]] bool shows_blinking(const machine::TextScreen& screen) const;

  std::vector<live::Event> pending_;
  // A key of the shared table typed its character already: the page's own
  // character for the same key press is not typed again.
  bool typed_by_table_ = false;
  // The picture last sent to the page, to send only what changed.
  const machine::TextScreen* shown_screen_ = nullptr;
  std::uint64_t shown_generation_ = 0;
  shared::BlinkPhase shown_phase_ = shared::BlinkPhase::shown;
  bool shown_blinking_ = false;
  shared::PixelScreen pixels_;
  std::vector<std::uint8_t> rgba_;
  // The viewer's clock runs from `anchor_real_` at the speed.
  live::Clock::time_point anchor_real_;
  live::Clock::time_point anchor_time_;
  double speed_ = 1.0;
};

}  // namespace zorka::web
