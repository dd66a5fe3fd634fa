// The headless frontend's driver: keys come from a key script, one byte per
// key press, and the clock is virtual, so pauses take no real time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.hpp"

namespace zorka::headless {

// Exit status of a run whose key script ran out while the game needed a key.
inline constexpr int kScriptExhausted = 3;

class ScriptDriver : public machine::Driver {
 public:
  explicit ScriptDriver(std::string script) : script_(std::move(script)) {}

  void sync(machine::Machine& machine) override;
  void wait(machine::Machine& machine, machine::WaitFor what) override;
  void delay(machine::Machine& machine, std::int32_t iterations) override;

  // Adds keys at the end of the script.
  void append(std::string_view keys) { script_.append(keys); }

  // Number of script bytes taken so far.
  [[nodiscard]] std::size_t taken() const { return next_; }

 private:
  std::uint8_t next_byte();

  std::string script_;
  std::size_t next_ = 0;
};

}  // namespace zorka::headless
