# Shared by the shell tests (sourced, not run): a count of the checks that
# failed, each reported on a line of its own.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# finish: ends the test, failed when any check failed.
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
# poll_until SECONDS COMMAND...: runs COMMAND every 0.05 s until it succeeds;
# fails when SECONDS have passed first.
poll_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}
# skip REASON: ends the test as skipped (77), saying why on its last line;
# `make test` lists the reason with the skipped suites.
skip() {
  echo "skipped: $*"
  exit 77
}
# run_scenarios [NAME]: runs the script's scenario NAME (its function
# scenario_NAME), or every scenario of its "# Test scenarios:" line in turn
# when NAME is empty; ctest gives each its own entry. Then finishes.
run_scenarios() {
  local scenario scenarios
  read -r -a scenarios <<<"$(sed -n 's/^# Test scenarios: *//p' "$0")"
  if [[ -n ${1:-} ]]; then
    [[ " ${scenarios[*]} " == *" $1 "* ]] || {
      echo "no scenario $1 (there are: ${scenarios[*]})"
      exit 2
    }
    scenarios=("$1")
  fi
  for scenario in "${scenarios[@]}"; do
    echo "--- $scenario"
    "scenario_$scenario"
  done
  finish
}
