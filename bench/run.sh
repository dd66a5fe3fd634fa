#!/usr/bin/env bash
# Prints the figures of the README: the Google Benchmark runs, then what the
# real binary costs in a terminal and in a window (wait CPU, startup time,
# memory).
#   bench/run.sh BUILD_DIR        (ZORKA_BENCH_QUICK=1: the benchmarks once, briefly)
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# ZORKA_BENCH_QUICK=1 (CI): only check that everything runs.
if [ -n "${ZORKA_BENCH_QUICK:-}" ]; then
  "$build/bench/zorka_bench" --benchmark_min_time=0.01 --benchmark_counters_tabular=true \
    --benchmark_out="$results" --benchmark_out_format=json
  python3 "$root/bench/goals.py" "$results"
  exit 0
fi
"$build/bench/zorka_bench" --benchmark_min_time=0.5 --benchmark_counters_tabular=true \
  --benchmark_out="$results" --benchmark_out_format=json
# The Python module's steps per second, when it was built.
python_results=$(mktemp)
trap 'rm -f "$results" "$python_results"' EXIT
if [ -d "$build/python/zorka" ]; then
  echo
  PYTHONPATH="$build/python" "${ZORKA_PYTHON:-/usr/bin/python3}" "$root/bench/python_bench.py" 2 \
    --json "$python_results" || echo "python_bench: could not measure (status $?)"
fi
# Each goal of the speed work beside its figure from the run above (other
# benchmarks may add files of figures: bench/goals.py says how).
goal_files=("$results")
[ -s "$python_results" ] && goal_files+=("$python_results")
python3 "$root/bench/goals.py" "${goal_files[@]}"

for tool in measure_wait_cpu measure_window_cpu measure_window_start measure_startup measure_memory measure_web_load; do
  script="$root/tools/$tool.sh"
  [ -f "$script" ] || continue
  echo
  bash "$script" "$build/zorka" || echo "$tool: could not measure (status $?)"
done
