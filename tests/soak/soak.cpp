// Soak run: many headless games over all 256 mazes, each driven by a random
// key script that mixes the game's keys with junk (ESC, Shift-JIS lead bytes,
// control characters, any byte). Every game must end by the farewell or by
// running out of keys; after every key the game takes, and at the end, the
// game state and the screen must be sound. A game that stops taking keys
// while it keeps working (a spin) or takes too long (a hang) fails too.
//
//   zorka_soak [--games N] [--keys MAX] [--seconds T] [--first K] [--failures DIR]
//
// Game k plays maze k % 256 with a script drawn from a generator seeded with
// k, so a failure is reproduced by its number alone; its script is also
// written to DIR (default: soak-failures) for `zorka --headless`.
//
// Every other block of four games is played in English, whose screens are
// checked after every key as well (plain ASCII, nothing at the right edge,
// panels as a fresh drawing would leave them). Every game the bot plays is
// played again with the same keys in the other language, which must take the
// same keys in the same game state, to the same end.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <algorithm>
#include "core/run_game.hpp"
#include "frontend/headless/script_driver.hpp"
#include "language_checks.hpp"
#include "machine/machine.hpp"
#include "platform/library.hpp"
#include "support/screen_invariants.hpp"
#include "support/soak_bot.hpp"
#include "support/soak_keys.hpp"
#include "support/state_invariants.hpp"

namespace {

using namespace zorka;

// Work the game may do between two keys before it counts as a spin: driver
// calls (every flush, pause and clock tick is one) and console bytes.
constexpr std::uint64_t kMaxCallsWithoutKey = 200'000;
constexpr std::uint64_t kMaxBytesWithoutKey = 4U << 20;

struct GameFault {
  std::string what;
};

// The script driver, counting the work done since the last key was taken.
class WatchedDriver : public soak::GuidedDriver {
 public:
  using GuidedDriver::GuidedDriver;
  std::uint64_t calls_since_key = 0;
  std::uint64_t bytes_since_key = 0;

  void sync(machine::Machine& machine) override {
    count();
    GuidedDriver::sync(machine);
  }
  void wait(machine::Machine& machine, machine::WaitFor what) override {
    count();
    GuidedDriver::wait(machine, what);
  }
  void delay(machine::Machine& machine, std::int32_t iterations) override {
    count();
    ScriptDriver::delay(machine, iterations);
  }

 private:
  void count() {
    if (++calls_since_key > kMaxCallsWithoutKey) {
      throw GameFault{"spin: " + std::to_string(calls_since_key) + " driver calls without taking a key"};
    }
  }
};

struct Outcome {
  enum class End { farewell, keys_ran_out, fault } end = End::fault;
  std::string fault;
  std::int16_t level = 0;
  std::int16_t hp = 0;
  std::size_t keys_taken = 0;
  std::string keys;  // the script the game was given, for a failure's report
};

// Plays maze `seed` with `script`, or, given a bot seed, with the bot's
// keys up to `max_keys`.
struct BotPlan {
  std::uint64_t seed;
  bool grind;
};

// `trail`, when given, gets the state's fingerprint at every key taken.
Outcome play(int seed, const std::string& script, std::optional<BotPlan> bot_plan, std::size_t max_keys,
             Language language, std::vector<std::uint64_t>* trail = nullptr) {
  machine::Machine machine;
  machine.clock.seconds = seed;  // the start-up seeds from the clock's low 8 bits
  WatchedDriver driver(script);
  GameRun run(machine, driver, text_set(language));
  Game& game = run.game;
  std::optional<soak::Bot> bot;
  if (bot_plan) {
    bot.emplace(game, machine.screen, bot_plan->seed, bot_plan->grind);
    driver.attach(&*bot, max_keys);
  }
  machine.add_listener([&driver](std::string_view bytes) {
    driver.bytes_since_key += bytes.size();
    if (driver.bytes_since_key > kMaxBytesWithoutKey) {
      throw GameFault{"spin: " + std::to_string(driver.bytes_since_key) + " console bytes without taking a key"};
    }
  });

  Outcome outcome;
  checks::StateChecker checker;
  std::size_t keys = 0;
  run.lib.on_key_taken = [&](std::uint8_t) {
    ++keys;
    driver.calls_since_key = 0;
    driver.bytes_since_key = 0;
    if (trail != nullptr) trail->push_back(checks::state_fingerprint(game));
    std::string fault = checker.fault(game);
    if (fault.empty()) fault = checks::screen_fault(machine.screen);
    if (fault.empty() && language != Language::ja) fault = checks::translated_screen_fault(game, machine.screen);
    if (!fault.empty()) throw GameFault{"after key " + std::to_string(keys) + ": " + fault};
  };

  try {
    const int status = run.run();
    if (run.ended() && status == kExitSuccess) {
      outcome.end = Outcome::End::farewell;
      outcome.fault = checker.fault(game, true);
    } else if (run.ended()) {
      outcome.fault = "the game ended with status " + std::to_string(status);
    } else if (status == kExitKeysRanOut) {
      outcome.end = Outcome::End::keys_ran_out;
      outcome.fault = checker.fault(game);
    } else {
      outcome.fault = "input ended with status " + std::to_string(status);
    }
  } catch (const GameFault& fault) {
    outcome.fault = fault.what;
  } catch (const std::exception& e) {
    outcome.fault = std::string("exception: ") + e.what();
  }
  if (outcome.fault.empty()) outcome.fault = checks::screen_fault(machine.screen);
  if (!outcome.fault.empty()) outcome.end = Outcome::End::fault;
  if (trail != nullptr && outcome.end == Outcome::End::farewell) trail->push_back(checks::state_fingerprint(game));
  outcome.level = game.player.level;
  outcome.hp = game.player.hp;
  outcome.keys_taken = keys;
  outcome.keys = bot ? driver.produced() : script;
  return outcome;
}

struct Options {
  long games = 512;
  std::size_t max_keys = 4000;
  double seconds = 0;  // 0: no time bound
  long first = 0;
  std::string failures = "soak-failures";
};

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: zorka_soak [--games N] [--keys MAX] [--seconds T] [--first K] [--failures DIR]\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (arg == "--games") {
      o.games = std::atol(value);
    } else if (arg == "--keys") {
      o.max_keys = static_cast<std::size_t>(std::atol(value));
    } else if (arg == "--seconds") {
      o.seconds = std::atof(value);
    } else if (arg == "--first") {
      o.first = std::atol(value);
    } else if (arg == "--failures") {
      o.failures = value;
    } else {
      usage();
    }
  }
  if (o.games < 1 || o.max_keys < 1) usage();
  return o;
}

// Aborts the whole run when one game takes far too long: a loop that calls
// nothing the driver sees would otherwise hang the test.
class Watchdog {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Watchdog(Clock::duration limit) : limit_(limit), thread_([this] { watch(); }) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  void start_game(long number) {
    game_ = number;
    started_ = Clock::now().time_since_epoch().count();
  }

 private:
  void watch() const {
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const Clock::time_point started{Clock::duration(started_.load())};
      if (started_.load() != 0 && Clock::now() - started > limit_) {
        const long game = game_.load();
        std::fprintf(stderr, "soak: FAIL game %ld (maze %ld) hangs: no end after %llds\n", game, game % 256,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit_).count()));
        std::abort();
      }
    }
  }
  Clock::duration limit_;
  std::atomic<bool> done_{false};
  std::atomic<long> game_{0};
  std::atomic<Clock::rep> started_{0};
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const auto start = std::chrono::steady_clock::now();
  Watchdog watchdog(std::chrono::seconds(60));  // far beyond any sound game, even under sanitizers

  long played = 0;
  long translated = 0;  // played in English
  long replayed = 0;    // bot games played again in the other language
  long failed = 0;
  long farewells = 0;
  long victories = 0;
  long deaths = 0;
  int best_level = 0;
  std::size_t keys_taken = 0;
  for (long number = options.first; number < options.first + options.games; ++number) {
    if (options.seconds > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > options.seconds) {
      break;
    }
    const int seed = static_cast<int>(number % 256);
    // Every fourth game is played by the bot, the others by a random script.
    // A quarter of those fight on without end, with five times the keys.
    const bool guided = number % 4 == 3;
    const bool grind = number % 16 == 15;
    const std::string script =
        guided ? std::string() : soak::random_script(static_cast<std::uint64_t>(number), options.max_keys);
    watchdog.start_game(number);
    const Language language = (number / 4) % 2 == 1 ? Language::en : Language::ja;
    std::vector<std::uint64_t> trail;
    Outcome outcome =
        play(seed, script, guided ? std::optional<BotPlan>({static_cast<std::uint64_t>(number), grind}) : std::nullopt,
             grind ? options.max_keys * 5 : options.max_keys, language, guided ? &trail : nullptr);
    if (guided && outcome.end != Outcome::End::fault) {
      // The bot's keys again, in the other language: the same game, key by key.
      const Language other = language == Language::ja ? Language::en : Language::ja;
      std::vector<std::uint64_t> other_trail;
      const Outcome again = play(seed, outcome.keys, std::nullopt, outcome.keys.size(), other, &other_trail);
      ++replayed;
      const auto [mine, theirs] = std::mismatch(trail.begin(), trail.end(), other_trail.begin(), other_trail.end());
      if (again.end == Outcome::End::fault) {
        outcome.fault = "in " + std::string(language_code(other)) + ": " + again.fault;
      } else if (mine != trail.end() || theirs != other_trail.end() || again.end != outcome.end) {
        outcome.fault = "the same keys in " + std::string(language_code(other)) + " part at key " +
                        std::to_string(mine - trail.begin() + 1) + " of " + std::to_string(trail.size());
      }
      if (!outcome.fault.empty()) outcome.end = Outcome::End::fault;
    }
    if (language != Language::ja) ++translated;
    ++played;
    keys_taken += outcome.keys_taken;
    if (outcome.level != 100) best_level = std::max<int>(best_level, outcome.level);
    if (outcome.end == Outcome::End::farewell) {
      ++farewells;
      if (outcome.level == 100) ++victories;
      if (outcome.hp == 0) ++deaths;
    }
    if (outcome.end != Outcome::End::fault) continue;
    ++failed;
    std::filesystem::create_directories(options.failures);
    const std::string file = options.failures + "/game" + std::to_string(number) + ".keys";
    std::ofstream(file, std::ios::binary) << outcome.keys;
    std::printf("soak: FAIL game %ld (maze %d): %s\n  reproduce: zorka --headless --seed %d --keys %s\n", number, seed,
                outcome.fault.c_str(), seed, file.c_str());
    if (failed >= 10) break;
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %ld games in %.1fs (%.0f games/s), %zu keys taken; %ld reached the farewell (%ld deaths, %ld "
      "victories), highest level short of victory %d\n",
      played, elapsed, played / (elapsed > 0 ? elapsed : 1), keys_taken, farewells, deaths, victories, best_level);
  std::printf("soak: %ld games in English; %ld bot games played again in the other language, the same game\n",
              translated, replayed);
  std::printf("%ld passed, %ld failed\n", played - failed, failed);
  return failed == 0 && played > 0 ? 0 : 1;
}
