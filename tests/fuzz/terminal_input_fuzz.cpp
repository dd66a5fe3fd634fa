// A whole game driven by the terminal frontend's input path, with a scripted
// terminal on a virtual clock: the fuzz input is what the terminal sends, in
// bursts with pauses between them (typing, held keys, pastes, escape
// sequences cut by a pause, UTF-8, bytes of any value). The decoder, the held
// keys, the keyboard, the library and the game must take all of it: no
// crash, no spin, and the game state and the screen sound after every key.
//
// Input: byte 0 picks the maze; then bursts, each a control byte (high
// nibble: the pause before the burst; low nibble + 1: its length) and the
// burst's bytes.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "frontend/terminal/presenter.hpp"
#include "frontend/terminal/terminal_driver.hpp"
#include "fuzz_check.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "screen_invariants.hpp"
#include "state_invariants.hpp"

namespace {

using namespace std::chrono_literals;
using zorka::terminal::Presenter;

// A terminal that delivers the bursts at their times; time passes only when
// the frontend waits.
class ScriptedTerminal : public Presenter {
 public:
  struct Burst {
    Clock::time_point at;
    std::string bytes;
  };
  explicit ScriptedTerminal(std::vector<Burst> bursts, Clock::time_point start)
      : bursts_(std::move(bursts)), now_(start) {}

  void show(const zorka::machine::TextScreen& screen) override {
    const std::string fault = zorka::checks::screen_fault(screen);
    if (!fault.empty()) std::fprintf(stderr, "screen: %s\n", fault.c_str());
    FUZZ_CHECK(fault.empty());
  }
  void bell(const zorka::machine::TextScreen& screen) override { show(screen); }
  Wake wait(std::optional<Clock::time_point> deadline) override {
    FUZZ_CHECK(++waits_ < 2'000'000);  // far more than any input can need: a spin
    if (!arrived_.empty()) return Wake::input;
    if (next_ < bursts_.size() && (!deadline || bursts_[next_].at <= *deadline)) {
      now_ = std::max(now_, bursts_[next_].at);
      arrived_ += bursts_[next_++].bytes;
      return Wake::input;
    }
    if (deadline) {
      now_ = std::max(now_, *deadline);
      return Wake::deadline;
    }
    throw zorka::machine::InputEnded{3};  // the terminal has nothing more to send
  }
  std::string read_input() override { return std::exchange(arrived_, {}); }
  [[nodiscard]] Clock::time_point now() const override { return now_; }

 private:
  std::vector<Burst> bursts_;
  std::size_t next_ = 0;
  std::string arrived_;
  Clock::time_point now_;
  long waits_ = 0;
};

constexpr std::array<std::chrono::milliseconds, 16> kPauses = {
    0ms, 1ms, 5ms, 20ms, 30ms, 100ms, 140ms, 160ms, 300ms, 1000ms, 1500ms, 2000ms, 3000ms, 5000ms, 20000ms, 60000ms};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Presenter::Clock::time_point start{std::chrono::hours(1)};
  std::vector<ScriptedTerminal::Burst> bursts;
  Presenter::Clock::time_point at = start;
  for (std::size_t i = 1; i < size;) {
    const std::uint8_t control = data[i++];
    at += kPauses[control >> 4];
    const std::size_t length = std::min<std::size_t>((control & 0x0F) + 1U, size - i);
    bursts.push_back({at, std::string(reinterpret_cast<const char*>(data + i), length)});
    i += length;
  }

  zorka::machine::Machine machine;
  ScriptedTerminal terminal(std::move(bursts), start);
  zorka::terminal::TerminalDriver driver(machine, terminal, data[0]);
  zorka::platform::Library lib(machine, driver);
  zorka::Game game(lib);
  zorka::checks::StateChecker checker;
  std::string taken;
  lib.on_key_taken = [&](std::uint8_t key) {
    taken.push_back(static_cast<char>(key));
    const std::string fault = checker.fault(game);
    if (!fault.empty()) std::fprintf(stderr, "state: %s\n", fault.c_str());
    FUZZ_CHECK(fault.empty());
  };
  try {
    FUZZ_CHECK(game.run() == 0);
    const std::string fault = checker.fault(game, true);
    if (!fault.empty()) std::fprintf(stderr, "state at the farewell: %s\n", fault.c_str());
    FUZZ_CHECK(fault.empty());
  } catch (const zorka::machine::InputEnded&) {
    // The terminal ran out of input while the game waited: the normal end here.
  }
  // For looking after the seed corpus: how far an input got.
  if (std::getenv("ZORKA_FUZZ_VERBOSE") != nullptr) {
    std::fprintf(stderr, "maze %d: %zu keys taken, level %d at (%d,%d)\n", data[0], taken.size(), game.player.level,
                 game.player.pos_x, game.player.pos_y);
  }
  return 0;
}
