// The browser page as a live device: the pixel renderer's picture on the
// page's canvas with the text of the screen beside it for screen readers,
// physical keys by their KeyboardEvent.code through the scan-code table,
// characters from KeyboardEvent.key, the buzzer through Web Audio. Waiting
// suspends the game (ASYNCIFY) until the page has an event or the deadline
// passes, so a waiting game costs the browser nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  // For a replay: how many recorded keys the game has taken so far. With it
  // the page shows the replay's progress and may pause it, step it one key
  // at a time or run it to its end at once.
  void follow_replay(std::function<std::size_t()> keys_fed);

  // Exit status of a game that the page stopped.
  static constexpr int kStoppedStatus = kExitHangUp;

 private:
  void take_page_events();
  // True while the viewer's clock jumps from deadline to deadline: the
  // replay runs to its end, or to the key the viewer stepped to.
  [[nodiscard]] bool hurrying();
  void report_progress();
  // Lets the page draw and take events now and then while hurrying.
  void breathe();
  void draw(const machine::TextScreen& screen);
  // Paints the picture last drawn, if not yet painted: called before the
  // game gives the browser its turn, the only time a canvas shows.
  void paint_drawn();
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
  // The screen last drawn, painted on the canvas when the game yields.
  // Screens drawn in between would never reach the eye, so only the last
  // is rendered; the text goes to the page at once, for the message log.
  machine::TextScreen drawn_;
  shared::BlinkPhase drawn_phase_ = shared::BlinkPhase::shown;
  bool drawn_unpainted_ = false;
  shared::PixelScreen pixels_;
  std::vector<std::uint8_t> rgba_;
  // The viewer's clock runs from `anchor_real_` at the speed.
  live::Clock::time_point anchor_real_;
  live::Clock::time_point anchor_time_;
  double speed_ = 1.0;
  // A replay followed by follow_replay, and what the viewer asked of it.
  std::function<std::size_t()> keys_fed_;
  std::size_t reported_keys_ = 0;
  bool paused_ = false;
  bool skipping_ = false;
  std::size_t step_to_ = 0;  // while stepping: the count of keys to reach
  bool stepping_ = false;
  live::Clock::time_point last_breath_;
};

}  // namespace zorka::web
