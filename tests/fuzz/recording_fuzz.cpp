// The recording reader takes any bytes. A text it accepts is written back
// by the writer's format into a text that reads as the same recording, and
// replaying it headless, under the replay checker, ends as a replay may: at
// the farewell (0), with its keys run out (3) or at a disagreement (4).
// Exported as an asciicast, it gives a header and then events
// [time, "o", "text"], each a valid JSON line, in time order. Continued, it
// goes on exactly when its replay would run out of keys, the note written
// first, and writes nothing when its replay disagrees.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/asciicast/asciicast_export.hpp"
#include "app/asciicast/asciicast_writer.hpp"
#include "app/recording/recording.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "app/run/game_plan.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "fuzz_check.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"

using namespace zorka;

namespace {

bool same_recording(const app::Recording& a, const app::Recording& b) {
  if (a.seed != b.seed || a.ended != b.ended || a.keys.size() != b.keys.size()) return false;
  if (a.ended && !(a.end_checkpoint == b.end_checkpoint)) return false;
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    if (a.keys[i].key != b.keys[i].key || !(a.keys[i].checkpoint == b.keys[i].checkpoint)) return false;
  }
  return true;
}

int replay(const app::Recording& recording) {
  machine::Machine machine;
  machine.clock.seconds = recording.seed;
  headless::ScriptDriver driver(app::recorded_keys(recording));
  GameRun run(machine, driver, text_set(recording.language));
  app::ReplayChecker checker(recording, run.game, [&driver] { return driver.taken(); });
  const int status = run.run();
  return checker.finish(run.ended(), status);
}

// What a continuation writes, one word a call.
class CallSink : public app::RecordingSink {
 public:
  void begin(std::uint8_t /*seed*/, Language /*language*/) override { calls.emplace_back("begin"); }
  void continued(std::string_view /*note*/) override { calls.emplace_back("note"); }
  void key(std::uint8_t /*key*/, const app::Checkpoint& /*checkpoint*/) override { calls.emplace_back("key"); }
  void end(const app::Checkpoint& /*checkpoint*/) override { calls.emplace_back("end"); }
  void interrupted() override { calls.emplace_back("interrupted"); }
  std::vector<std::string> calls;
};

void check_continuation(const app::Recording& recording, int replay_status) {
  if (app::why_not_continued(recording)) return;
  CallSink sink;
  machine::Machine machine;
  app::GamePlan plan;
  plan.recording = &recording;
  plan.use = app::RecordingUse::continue_;
  plan.texts = &text_set(recording.language);
  plan.sink = &sink;
  plan.continuation_note = "# on\n";
  plan.driver = [](machine::Machine& /*machine*/) { return std::make_unique<headless::ScriptDriver>("2 \r"); };
  const app::GameOutcome outcome = app::run_plan(machine, plan);
  if (replay_status == zorka::kExitReplayMismatch) {
    FUZZ_CHECK(!outcome.continued && sink.calls.empty() && outcome.status == zorka::kExitReplayMismatch);
  } else if (replay_status == zorka::kExitKeysRanOut) {
    FUZZ_CHECK(outcome.continued);
  }
  FUZZ_CHECK(outcome.continued == (!sink.calls.empty() && sink.calls.front() == "note"));
  if (outcome.continued) {
    FUZZ_CHECK(outcome.recorded_keys_taken == recording.keys.size());
    FUZZ_CHECK(sink.calls.back() == "end" || sink.calls.back() == "interrupted");
  }
}

void check_asciicast(const std::string& cast) {
  std::size_t at = cast.find('\n');
  FUZZ_CHECK(at != std::string::npos);
  FUZZ_CHECK(nlohmann::json::parse(cast.substr(0, at), nullptr, /*allow_exceptions=*/false).is_object());
  double previous = 0;
  ++at;
  while (at < cast.size()) {
    const std::size_t end = cast.find('\n', at);
    FUZZ_CHECK(end != std::string::npos);
    const std::string_view line(cast.data() + at, end - at);
    const auto event = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    FUZZ_CHECK(event.is_array() && event.size() == 3);
    FUZZ_CHECK(event[0].is_number() && event[1] == "o" && event[2].is_string());
    const double time = event[0].get<double>();
    FUZZ_CHECK(time >= previous);
    previous = time;
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The writer's JSON strings stay valid whatever bytes they are given.
  const std::string quoted = app::json_string(text);
  const auto string = nlohmann::json::parse(quoted, nullptr, /*allow_exceptions=*/false);
  FUZZ_CHECK(string.is_string());

  const auto parsed = app::parse_recording(text);
  // Read in pieces, as from a file, the text gives the same answer.
  app::RecordingReader pieces;
  for (std::size_t at = 0; at < text.size(); at += 1 + at % 7) pieces.feed(text.substr(at, 1 + at % 7));
  const auto in_pieces = pieces.finish();
  FUZZ_CHECK(in_pieces.index() == parsed.index());
  if (const auto* error = std::get_if<app::RecordingError>(&parsed)) {
    FUZZ_CHECK(std::get<app::RecordingError>(in_pieces).line == error->line);
    FUZZ_CHECK(error->line >= 1);
    FUZZ_CHECK(!error->message.empty());
    FUZZ_CHECK(error->message.find('\n') == std::string::npos);  // one line on stderr
    return 0;
  }
  const auto& recording = std::get<app::Recording>(parsed);
  FUZZ_CHECK(same_recording(recording, std::get<app::Recording>(in_pieces)));
  // A cut-off last line is left out; a recording without one has no cut.
  FUZZ_CHECK(recording.cut.has_value() == (!text.empty() && text.back() != '\n'));
  const std::string written = app::format_recording(recording);
  const auto reread = app::parse_recording(written);
  FUZZ_CHECK(std::holds_alternative<app::Recording>(reread));
  FUZZ_CHECK(same_recording(recording, std::get<app::Recording>(reread)));

  const int status = replay(recording);
  FUZZ_CHECK(status == zorka::kExitSuccess || status == zorka::kExitKeysRanOut || status == zorka::kExitReplayMismatch);

  const app::AsciicastResult cast = app::recording_to_asciicast(recording, app::ReplayPace{});
  FUZZ_CHECK(cast.status == status);
  check_asciicast(cast.cast);
  check_continuation(recording, status);
  return 0;
}
