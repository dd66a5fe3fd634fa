// The key-script driver: keys come from a script, one byte per key press,
// each handed to whatever read or prompt waits next, so a script means the
// same keys whatever the timing. The time is the driver's own: it passes as
// the pace says (headless: nothing but the game's pauses) and runs the
// machine's clocks, and on a device the steps take that time at the pace's
// speed, with the screen shown and the bells rung there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/script_pace.hpp"
#include "frontend/live/device.hpp"
#include "frontend/live/sound_relay.hpp"
#include "frontend/live/virtual_device.hpp"
#include "machine/machine.hpp"

namespace zorka::headless {

class ScriptDriver : public machine::Driver {
 public:
  // A headless run: a virtual device of its own, no time but the pauses.
  explicit ScriptDriver(std::string script);
  // On `device`, which must outlive the driver, at `pace`.
  ScriptDriver(machine::Machine& machine, live::Device& device, std::string script, const ScriptPace& pace);

  void sync(machine::Machine& machine) override;
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& machine, std::int32_t iterations) override;

  // Adds keys at the end of the script.
  void append(std::string_view keys) { script_.append(keys); }

  // Number of script bytes taken so far.
  [[nodiscard]] std::size_t taken() const { return next_; }

 protected:
  // Something the device's user did: a viewer's, not the game's, so by
  // default nothing.
  virtual void viewer_event(const live::Event& /*event*/) {}

 private:
  std::uint8_t next_byte();
  // Shows the screen and lets `game_seconds` of the game's time pass.
  void pass(machine::Machine& machine, double game_seconds);

  std::string script_;
  std::size_t next_ = 0;
  live::VirtualDevice own_device_;
  live::Device& device_;
  ScriptPace pace_;
  std::optional<live::SoundRelay> sound_;
  std::vector<live::Event> events_;
  live::Clock::duration game_time_{};
};

}  // namespace zorka::headless
