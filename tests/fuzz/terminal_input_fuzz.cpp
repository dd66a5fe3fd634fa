// A whole game driven by the terminal frontend's input path, with a scripted
// terminal on a virtual clock: the fuzz input is what the terminal sends, in
// bursts with pauses between them (typing, held keys, pastes, escape
// sequences cut by a pause, UTF-8, bytes of any value). The decoder, the held
// keys, the keyboard, the library and the game must take all of it: no
// crash, no spin, and the game state and the screen sound after every key.
// The game is recorded as `--record` does, and the recording replayed
// headless must reach the same state and the same screen, with every
// checkpoint agreeing on the way.
//
// Input: byte 0 picks the maze; byte 1 is 0 to begin with a typed opening
// (abilities 4, 4, 5, SPACE, RETURN through the prologue), so that most runs
// start in the maze, and anything else to fuzz the title too; then bursts,
// each a control byte (high nibble: the pause before the burst; low nibble
// + 1: its length) and the burst's bytes.
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <vector>

#include "app/recorder/recording_session.hpp"
#include "app/recorder/recording_writer.hpp"
#include "app/recording/recording_file.hpp"
#include "app/replay/replay_check.hpp"
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "frontend/live/live_driver.hpp"
#include "frontend/terminal/presenter.hpp"
#include "frontend/terminal/terminal_device.hpp"
#include "fuzz_check.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/screen_invariants.hpp"
#include "support/state_invariants.hpp"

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

// Where the game ended up: what a replay of its recording must reach too.
struct Final {
  zorka::PlayerState player;
  zorka::MonsterState monster;
  zorka::Dungeon dungeon;
  std::uint32_t random_state;
  std::string screen;
};

Final final_of(const zorka::Game& game, const zorka::machine::Machine& machine) {
  return {game.player, game.monster, game.dungeon, game.lib.random_state(), machine.screen.text()};
}

bool same_final(const Final& a, const Final& b) {
  const auto same_player = [](const zorka::PlayerState& p, const zorka::PlayerState& q) {
    return p.hp == q.hp && p.hp_max == q.hp_max && p.attack == q.attack && p.defend == q.defend && p.iq == q.iq &&
           p.potion == q.potion && p.weapon == q.weapon && p.armor == q.armor && p.level == q.level && p.exp == q.exp &&
           p.has_item == q.has_item && p.intellect == q.intellect && p.stamina == q.stamina && p.fortune == q.fortune &&
           p.pos_x == q.pos_x && p.pos_y == q.pos_y && p.moved == q.moved;
  };
  return same_player(a.player, b.player) && a.monster.kind == b.monster.kind && a.monster.hp == b.monster.hp &&
         a.dungeon == b.dungeon && a.random_state == b.random_state && a.screen == b.screen;
}

// Replays the recording headless, as `--headless --replay` does.
Final replay(const zorka::app::Recording& recording, int& status) {
  zorka::machine::Machine machine;
  machine.clock.seconds = recording.seed;
  zorka::headless::ScriptDriver driver(zorka::app::recorded_keys(recording));
  zorka::GameRun run(machine, driver);
  const zorka::Game& game = run.game;
  zorka::app::ReplayChecker checker(recording, run.game, [&driver] { return driver.taken(); });
  status = run.run();
  status = checker.finish(run.ended(), status);
  if (checker.desync()) {
    std::fprintf(stderr, "replay: line %llu: %s\n", static_cast<unsigned long long>(checker.desync()->line),
                 checker.desync()->message.c_str());
  }
  return final_of(game, machine);
}

const std::string& recording_path() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("zorka-fuzz-" + std::to_string(::getpid()) + ".rec")).string();
  return path;
}

constexpr std::array<std::chrono::milliseconds, 16> kPauses = {
    0ms, 1ms, 5ms, 20ms, 30ms, 100ms, 140ms, 160ms, 300ms, 1000ms, 1500ms, 2000ms, 3000ms, 5000ms, 20000ms, 60000ms};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const Presenter::Clock::time_point start{std::chrono::hours(1)};
  std::vector<ScriptedTerminal::Burst> bursts;
  Presenter::Clock::time_point at = start;
  if (data[1] == 0) {
    // Each key long after the last, so no pause of the title or the prologue swallows it.
    for (const char* key : {"4", "4", "5", " ", "\r", "\r", "\r"}) {
      at += std::chrono::seconds(30);
      bursts.push_back({at, key});
    }
  }
  for (std::size_t i = 2; i < size;) {
    const std::uint8_t control = data[i++];
    at += kPauses[control >> 4];
    const std::size_t length = std::min<std::size_t>((control & 0x0F) + 1U, size - i);
    bursts.push_back({at, std::string(reinterpret_cast<const char*>(data + i), length)});
    i += length;
  }

  zorka::machine::Machine machine;
  ScriptedTerminal terminal(std::move(bursts), start);
  zorka::terminal::TerminalDevice device(terminal);
  zorka::live::LiveDriver driver(machine, device, data[0], zorka::live::StartTime{});
  zorka::GameRun run(machine, driver);
  zorka::Game& game = run.game;
  zorka::platform::Library& lib = run.lib;
  std::error_code ignored;
  std::filesystem::remove(recording_path(), ignored);
  std::optional<zorka::app::RecordingWriter> writer(std::in_place, recording_path());
  std::optional<zorka::app::RecordingSession> session(std::in_place, game, *writer, data[0]);
  const auto record_key = lib.on_key_taken;
  zorka::checks::StateChecker checker;
  std::string taken;
  lib.on_key_taken = [&](std::uint8_t key) {
    record_key(key);
    taken.push_back(static_cast<char>(key));
    const std::string fault = checker.fault(game);
    if (!fault.empty()) std::fprintf(stderr, "state: %s\n", fault.c_str());
    FUZZ_CHECK(fault.empty());
  };
  const int status_played = run.run();
  // Else the terminal ran out of input while the game waited: the normal end here.
  const bool ended = run.ended();
  if (ended) {
    FUZZ_CHECK(status_played == 0);
    session->game_ended();
    const std::string fault = checker.fault(game, true);
    if (!fault.empty()) std::fprintf(stderr, "state at the farewell: %s\n", fault.c_str());
    FUZZ_CHECK(fault.empty());
  }
  lib.on_key_taken = nullptr;
  session.reset();
  FUZZ_CHECK(writer->failure().empty());
  writer.reset();

  const zorka::app::Recording recording = zorka::app::load_recording(recording_path());
  std::filesystem::remove(recording_path(), ignored);
  FUZZ_CHECK(recording.ended == ended);
  FUZZ_CHECK(zorka::app::recorded_keys(recording) == taken);
  int status = 0;
  const Final replayed = replay(recording, status);
  FUZZ_CHECK(status == (ended ? 0 : 3));
  FUZZ_CHECK(same_final(final_of(game, machine), replayed));
  // For looking after the seed corpus: how far an input got.
  if (std::getenv("ZORKA_FUZZ_VERBOSE") != nullptr) {
    std::fprintf(stderr, "maze %d: %zu keys taken, level %d at (%d,%d)\n", data[0], taken.size(), game.player.level,
                 game.player.pos_x, game.player.pos_y);
  }
  return 0;
}
