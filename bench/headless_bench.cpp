// Headless games per second: the long game (a won game, start to farewell)
// replayed from its key script, as tests, replays and the soak run do.
#include <benchmark/benchmark.h>

#include "core/run_game.hpp"
#include "in_turns.hpp"
#include "long_game.hpp"

namespace {

void BM_HeadlessGame(benchmark::State& state) {
  const zorka::bench::LongGame& game = zorka::bench::long_game();
  for (auto _ : state) {
    const int status = zorka::bench::play(game.seed, game.keys);
    if (status != game.status) state.SkipWithError("the game did not end as it did when recorded");
    benchmark::DoNotOptimize(status);
  }
  const auto games = static_cast<double>(state.iterations());
  state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["keys_per_s"] =
      benchmark::Counter(games * static_cast<double>(game.keys.size()), benchmark::Counter::kIsRate);
  state.counters["keys_per_game"] = static_cast<double>(game.keys.size());
  state.counters["stream_bytes_per_game"] = static_cast<double>(game.stream.size());
  state.SetLabel("maze " + std::to_string(game.seed) + ", won");
}
// Timings on a shared machine vary from run to run: report the median of several.
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The same game with nothing written to the console: what the game logic
// alone costs, the floor that the game with its screen is measured against.
// The two run in turns, so that their ratio holds on a shared machine.
void BM_HeadlessGameLogicOnly(benchmark::State& state) {
  const zorka::bench::LongGame& game = zorka::bench::long_game();
  bool failed = false;
  zorka::bench::in_turns(
      state, "game", [&] { failed |= zorka::bench::play(game.seed, game.keys) != game.status; }, "logic",
      [&] { failed |= zorka::bench::play(game.seed, game.keys, nullptr, true) != game.status; });
  if (failed) state.SkipWithError("the game did not end as it did when recorded");
  state.SetLabel("beside the game with its screen, medians");
}
BENCHMARK(BM_HeadlessGameLogicOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The same game with the screen looked at whenever the game waits, as a bot
// that reads the screen before each key does: the screen is then kept exact
// throughout.
class LookingDriver : public zorka::headless::ScriptDriver {
 public:
  using ScriptDriver::ScriptDriver;
  std::uint64_t seen = 0;
  void wait(zorka::machine::Machine& machine, zorka::machine::WaitFor what) override {
    seen += machine.screen.at(0, 0).first + machine.screen.cursor_column();
    ScriptDriver::wait(machine, what);
  }
};

void BM_HeadlessGameLookingAtEveryWait(benchmark::State& state) {
  const zorka::bench::LongGame& game = zorka::bench::long_game();
  for (auto _ : state) {
    zorka::machine::Machine machine;
    machine.clock.seconds = game.seed;
    LookingDriver driver(game.keys);
    const int status = zorka::run_game(machine, driver);
    if (status != game.status) state.SkipWithError("the game did not end as it did when recorded");
    benchmark::DoNotOptimize(driver.seen);
  }
  const auto games = static_cast<double>(state.iterations());
  state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["keys_per_s"] =
      benchmark::Counter(games * static_cast<double>(game.keys.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGameLookingAtEveryWait)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
