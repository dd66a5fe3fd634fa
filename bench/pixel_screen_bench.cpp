// The pixel renderer: whole 640 x 400 frames drawn per second, from the
// screen the long game ends on (what a window or a page redraws on a change).
#include <benchmark/benchmark.h>

#include "frontend/shared/pixel_screen.hpp"
#include "long_game.hpp"

namespace {

void BM_RenderScreen(benchmark::State& state) {
  zorka::machine::TextScreen screen;
  screen.write(zorka::bench::long_game().stream);
  zorka::shared::PixelScreen image;
  int phase = 0;
  for (auto _ : state) {
    zorka::shared::render_screen(
        screen, (++phase & 1) != 0 ? zorka::shared::BlinkPhase::shown : zorka::shared::BlinkPhase::hidden, image);
    benchmark::DoNotOptimize(image.pixels().data());
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
