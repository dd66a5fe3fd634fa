// The terminal as a live device. The screen goes through a presenter (the
// real terminal, or a stand-in in tests); what the terminal sends goes
// through the key decoder: each key typed is a character and a key-down of
// the key that types it, a release of the keyboard protocol is a key-up,
// and a mouse report is the pointer over the cell it names. A terminal
// reports releases once it has been switched to the keyboard protocol (or
// has sent one). The break keys type their character only: no key goes
// down for them. CTRL+Q is the power switch, outside the game: it asks,
// and ends the game as SIGTERM does.
#pragma once

#include <chrono>
#include <vector>

#include "frontend/live/device.hpp"
#include "frontend/terminal/key_decoder.hpp"
#include "frontend/terminal/presenter.hpp"

namespace zorka::terminal {

class TerminalDevice : public live::Device {
 public:
  // The power switch, a key the game never reads: CTRL+Q.
  static constexpr std::uint8_t kPowerSwitch = 0x11;
  // How long a lone ESC may wait for the rest of an escape sequence: long
  // enough for the next byte over a slow line, too short to notice.
  static constexpr live::Clock::duration kEscapeWait = std::chrono::milliseconds(60);
  // How long after an ESC taken for the ESC key a '[' is still the rest of
  // its sequence (an answer from a slow line) rather than a key.
  static constexpr live::Clock::duration kLateSequence = std::chrono::milliseconds(500);

  // The presenter must outlive the device.
  explicit TerminalDevice(Presenter& presenter);
  ~TerminalDevice() override { presenter_.on_hidden_input(nullptr); }
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  TerminalDevice(TerminalDevice&&) = delete;
  TerminalDevice& operator=(TerminalDevice&&) = delete;

  void show(const machine::TextScreen& screen) override { presenter_.show(screen); }
  void bell(const machine::TextScreen& screen) override { presenter_.bell(screen); }
  void wait(std::optional<live::Clock::time_point> deadline) override;
  void poll(std::vector<live::Event>& events) override;
  [[nodiscard]] live::Clock::time_point now() const override { return presenter_.now(); }

  [[nodiscard]] bool reports_releases() const override { return presenter_.keyboard_protocol() || releases_seen_; }
  [[nodiscard]] bool has_mouse() const override { return presenter_.mouse_available(); }
  void track_mouse(bool on) override { presenter_.set_mouse_tracking(on); }
  // The bytes typed meanwhile, each as the character it is.
  void on_hidden_events(std::function<void(const live::Event&)> hook) override;

 private:
  void take_key(const KeyEvent& key, std::vector<live::Event>& events);
  void take_mouse(const MouseEvent& mouse, std::vector<live::Event>& events);
  // What the terminal sent while the screen was hidden (too small): the
  // power switch works there too; the rest goes to the hook, if any.
  void take_hidden(std::string_view bytes);

  Presenter& presenter_;
  KeyDecoder decoder_;
  KeyDecoder hidden_decoder_;
  std::function<void(const live::Event&)> hidden_hook_;
  std::vector<KeyEvent> keys_;
  std::vector<MouseEvent> mice_;
  live::Clock::time_point escape_deadline_{};
  live::Clock::time_point late_sequence_until_{};
  bool releases_seen_ = false;
  // The buttons as the reports so far left them.
  bool left_ = false;
  bool right_ = false;
};

}  // namespace zorka::terminal
