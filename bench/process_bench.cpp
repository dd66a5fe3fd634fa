// The whole headless process: the real binary playing the long game from its
// key script, beside the same binary printing --version (the cost of
// starting a process at all), run in turns so that both see the same load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "long_game.hpp"

extern char** environ;

namespace {

// Runs the binary with `args`, its output to /dev/null; seconds taken.
double run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void process_bench(benchmark::State& state, bool with_stream) {
  const zorka::bench::LongGame& game = zorka::bench::long_game();
  const std::string keys = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zorka-bench-keys-" +
                           std::to_string(getpid());
  std::ofstream(keys, std::ios::binary) << game.keys;
  const std::vector<std::string> version = {ZORKA_BINARY, "--version"};
  std::vector<std::string> play = {ZORKA_BINARY, "--headless", "--seed", std::to_string(game.seed), "--keys", keys};
  if (with_stream) play.insert(play.end(), {"--stream", "/dev/null"});
  std::vector<double> version_times;
  std::vector<double> game_times;
  for (auto _ : state) {
    const double v = run(version);
    const double g = run(play);
    if (v < 0 || g < 0) {
      state.SkipWithError("the binary failed");
      break;
    }
    version_times.push_back(v);
    game_times.push_back(g);
    state.SetIterationTime(g);
  }
  std::remove(keys.c_str());
  const double version_ms = median(version_times) * 1e3;
  const double game_ms = median(game_times) * 1e3;
  state.counters["version_ms"] = version_ms;
  state.counters["game_ms"] = game_ms;
  state.counters["more_than_version_ms"] = game_ms - version_ms;
  state.SetLabel(with_stream ? "--stream to /dev/null, medians" : "medians");
}

// The program that starts: zorka --version beside nethack --version (the
// console build from Debian), run in turns. Where nethack is not installed,
// beside a trivial C program (/bin/true), and the label says so.
void BM_ProcessVersion(benchmark::State& state) {
  const char* const nethack = "/usr/lib/games/nethack/nethack-console";
  const bool have_nethack = ::access(nethack, X_OK) == 0;
  const std::vector<std::string> yardstick =
      have_nethack ? std::vector<std::string>{nethack, "--version"} : std::vector<std::string>{"/bin/true"};
  const std::vector<std::string> version = {ZORKA_BINARY, "--version"};
  std::vector<double> ours;
  std::vector<double> theirs;
  for (auto _ : state) {
    const double a = run(version);
    const double b = run(yardstick);
    if (a < 0 || b < 0) {
      state.SkipWithError("a binary failed");
      break;
    }
    ours.push_back(a);
    theirs.push_back(b);
    state.SetIterationTime(a);
  }
  const double ours_ms = median(ours) * 1e3;
  const double theirs_ms = median(theirs) * 1e3;
  state.counters["version_ms"] = ours_ms;
  state.counters["yardstick_ms"] = theirs_ms;
  state.counters["times_yardstick"] = theirs_ms > 0 ? ours_ms / theirs_ms : 0;
  state.SetLabel(have_nethack ? "beside nethack --version, medians" : "beside /bin/true (no nethack), medians");
}
BENCHMARK(BM_ProcessVersion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ProcessHeadlessGame(benchmark::State& state) { process_bench(state, false); }
void BM_ProcessHeadlessGameWithStream(benchmark::State& state) { process_bench(state, true); }
BENCHMARK(BM_ProcessHeadlessGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ProcessHeadlessGameWithStream)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
