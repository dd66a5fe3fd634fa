#!/usr/bin/env bash
# Runs every libFuzzer binary of a ZORKA_FUZZ build for a bounded time.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET]
# Each target starts from its seed corpus in tests/fuzz/corpus/<name>/; what
# it finds on the way goes to BUILD_DIR/fuzz-work/<name>/, so the seeds kept
# in the repository stay small. A crash, a leak, a timeout or a broken check
# stops with the input saved in BUILD_DIR/fuzz-artifacts/ and a non-zero exit.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

status=0
ran=0
for binary in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=${binary##*/fuzz_}
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  echo "fuzz: $name for ${seconds}s"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1024 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "$work" "$here/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/fuzz-$name.log" | sed "s/^/  /"
    echo "fuzz: $name passed"
  else
    tail -n 40 "$build/fuzz-$name.log"
    echo "fuzz: $name FAILED (log: $build/fuzz-$name.log)"
    status=1
  fi
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "fuzz: no fuzz targets in $build/tests/fuzz" >&2
  exit 1
fi
echo "fuzz: $ran targets, $([ $status -eq 0 ] && echo all passed || echo failures)"
exit $status
