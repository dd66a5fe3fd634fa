# Shared by the shell tests (sourced, not run): a count of the checks that
# failed, each reported on a line of its own.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
