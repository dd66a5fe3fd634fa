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
