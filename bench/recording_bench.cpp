// What checking costs: the long game played while it is recorded (every key's
// checkpoint computed and its line made, in memory) and replayed against its
// recording, beside the same game played alone (BM_HeadlessGame). Version 1
// recordings are still replayed with their byte-wise checksums: that figure
// is here too.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <variant>

#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_sink.hpp"
#include "app/recording/recording.hpp"
#include "app/recording/recording_checkpoint.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "in_turns.hpp"
#include "long_game.hpp"

namespace {

using namespace zorka;

// The recording's lines, kept in memory as the file would get them.
class TextSink : public app::RecordingSink {
 public:
  explicit TextSink(int version) : version_(version) {}
  std::string text;
  void begin(std::uint8_t seed, Language language) override {
    text += app::recording_header_lines(seed, language, version_, zorka::text_edition(language));
  }
  void key(std::uint8_t key, const app::Checkpoint& checkpoint) override {
    text += app::recording_key_line(key, checkpoint);
  }
  void end(const app::Checkpoint& checkpoint) override { text += app::recording_end_line(checkpoint); }
  void continued(std::string_view note) override { text += note; }
  void interrupted() override { text += app::kRecordingInterruptedLine; }

 private:
  int version_;
};

// Plays the long game while recording it; the recording's text.
std::string record(const bench::LongGame& game) {
  machine::Machine machine;
  machine.clock.seconds = game.seed;
  headless::ScriptDriver driver(game.keys);
  GameRun run(machine, driver);
  TextSink sink(app::kRecordingVersion);
  app::RecordingSession session(run.game, sink, static_cast<std::uint8_t>(game.seed));
  run.run();
  if (run.ended()) session.game_ended();
  return sink.text;
}

// The same recording with the checksums of another version.
app::Recording recording_in(const bench::LongGame& game, int version) {
  app::Recording recording = std::get<app::Recording>(app::parse_recording(record(game)));
  if (version == recording.version) return recording;
  // Play it once more to take that version's checkpoints.
  machine::Machine machine;
  machine.clock.seconds = game.seed;
  headless::ScriptDriver driver(game.keys);
  GameRun run(machine, driver);
  std::size_t taken = 0;
  run.game.lib.on_key_taken = [&](std::uint8_t) {
    recording.keys.at(taken++).checkpoint = app::game_checkpoint(run.game, version);
  };
  run.run();
  run.game.lib.on_key_taken = nullptr;
  recording.end_checkpoint = app::game_checkpoint(run.game, version);
  recording.version = version;
  return recording;
}

// Each beside the game played alone, in turns.
void BM_RecordedGame(benchmark::State& state) {
  const bench::LongGame& game = bench::long_game();
  std::size_t bytes = 0;
  bench::in_turns(
      state, "recorded",
      [&] {
        const std::string text = record(game);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
      },
      "playing", [&] { benchmark::DoNotOptimize(bench::play(game.seed, game.keys)); });
  state.counters["recording_bytes"] = static_cast<double>(bytes);
  state.SetLabel("in memory, beside playing, medians");
}
BENCHMARK(BM_RecordedGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void replay_bench(benchmark::State& state, int version) {
  const bench::LongGame& game = bench::long_game();
  const app::Recording recording = recording_in(game, version);
  bool failed = false;
  bench::in_turns(
      state, "replayed",
      [&] {
        machine::Machine machine;
        machine.clock.seconds = recording.seed;
        headless::ScriptDriver driver(app::recorded_keys(recording));
        GameRun run(machine, driver);
        app::ReplayChecker checker(recording, run.game, [&driver] { return driver.taken(); });
        const int played = run.run();
        failed |= checker.finish(run.ended(), played) != game.status;
      },
      "playing", [&] { benchmark::DoNotOptimize(bench::play(game.seed, game.keys)); });
  if (failed) state.SkipWithError("the replay disagreed with its recording");
  state.SetLabel("version " + std::to_string(version) + ", beside playing, medians");
}
void BM_ReplayedGame(benchmark::State& state) { replay_bench(state, app::kRecordingVersion); }
void BM_ReplayedGameVersion1(benchmark::State& state) { replay_bench(state, 1); }
BENCHMARK(BM_ReplayedGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ReplayedGameVersion1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
