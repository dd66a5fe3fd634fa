#!/usr/bin/env bash
# The manual page renders without a warning, and it documents exactly the
# options that `zorka --help` lists (and that the binary accepts), under the
# version that `zorka --version` reports.
# Usage: bash manpage_test.sh path/to/zorka
set -uo pipefail

zorka=$1
page=$(cd "$(dirname "$0")/../.." && pwd)/man/zorka.6
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

if ! command -v groff >/dev/null; then
  echo "groff is not installed (apt-get install groff-base); skipping"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- --help and --version: stdout, exit 0, nothing on stderr ---------------
for flag in --help --version; do
  "$zorka" "$flag" >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
  [[ $status -eq 0 ]] || fail "zorka $flag exited $status"
  [[ -s $tmp/out ]] || fail "zorka $flag printed nothing on stdout"
  [[ ! -s $tmp/err ]] || fail "zorka $flag wrote to stderr: $(cat "$tmp/err")"
done
"$zorka" --help >"$tmp/help"
version=$("$zorka" --version)

# --- rendering -------------------------------------------------------------
for device in ps utf8; do
  if ! groff -man -ww -z -T"$device" "$page" 2>"$tmp/warnings" || [[ -s $tmp/warnings ]]; then
    fail "groff -T$device reports:"
    cat "$tmp/warnings"
  fi
done
if command -v man >/dev/null; then
  MANWIDTH=80 man --warnings -l "$page" >"$tmp/rendered" 2>"$tmp/warnings" </dev/null
  [[ ! -s $tmp/warnings ]] || { fail "man -l reports:"; cat "$tmp/warnings"; }
  grep -q 'EXIT STATUS' "$tmp/rendered" || fail "man -l rendered no EXIT STATUS section"
fi

# --- the page's sections and version ----------------------------------------
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "the page has no $section section"
done
th_version=$(sed -n 's/^\.TH [^ ]* 6 [^ ]* "\([^"]*\)".*/\1/p' "$page")
[[ $th_version == "$version" ]] || fail ".TH says '$th_version', zorka --version says '$version'"

# --- options: --help against the page ---------------------------------------
# --help: one line per option, the option first on its line.
grep -oE '^ +-[-a-z]+' "$tmp/help" | tr -d ' ' | sort >"$tmp/help_lines"
sort -u "$tmp/help_lines" >"$tmp/help_options"
dupes=$(uniq -d "$tmp/help_lines")
[[ -z $dupes ]] || fail "--help lists these options on more than one line: $dupes"
# After the header, every line is one option: no continuation lines, and
# none so long that an 80-column terminal wraps it. The frontends' table
# closes the help, one frontend a line.
awk '/^$/ { if (!table) listing = 1; next }
     /^frontends:$/ { listing = 0; table = 1; next }
     table && !/^  [a-z]+ +[^ ]/ { print "  line " NR " is not a frontend: " $0 }
     listing && !/^  -/ { print "  line " NR " is not an option: " $0 }
     length($0) > 79 { print "  line " NR " is longer than 79 characters" }' "$tmp/help" >"$tmp/layout"
grep -q '^  terminal  ' "$tmp/help" || fail "--help lists no terminal frontend"
[[ ! -s $tmp/layout ]] || { fail "--help is not one line per option:"; cat "$tmp/layout"; }
# Every option named anywhere in --help has its own line.
grep -oE '(^|[^-a-z])--[a-z][-a-z]*' "$tmp/help" | grep -oE -- '--[-a-z]+' | sort -u >"$tmp/help_named"
missing=$(comm -23 "$tmp/help_named" "$tmp/help_options")
[[ -z $missing ]] || fail "--help names options without a line of their own: $missing"

# The page: the tag line after each .TP of the OPTIONS section.
section() { # the lines of one .SH section of the page
  awk -v want="$1" '/^\.SH/ { on = ($0 ~ want) ; next } on' "$page"
}
section '^\.SH OPTIONS' | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
  grep -oE '\\-\\-[a-z][-a-z]*' | sed 's/\\//g' | sort -u >"$tmp/page_options"
section '^\.SH SYNOPSIS' | grep -oE '\\-\\-[a-z][-a-z]*' | sed 's/\\//g' | sort -u >"$tmp/synopsis_options"

if ! diff -u --label "zorka --help" --label "man page OPTIONS" "$tmp/help_options" "$tmp/page_options" >"$tmp/diff"; then
  fail "--help and the man page list different options:"
  cat "$tmp/diff"
fi
if ! diff -u --label "man page OPTIONS" --label "man page SYNOPSIS" "$tmp/page_options" "$tmp/synopsis_options" >"$tmp/diff"; then
  fail "the man page's OPTIONS and SYNOPSIS name different options:"
  cat "$tmp/diff"
fi
[[ $(wc -l <"$tmp/help_options") -ge 2 ]] || fail "found almost no options in --help"

# --- every documented option is one the binary knows ------------------------
# An unknown option draws a message that names it; a known one draws another
# message (a missing value, a missing companion option, no terminal, ...).
unknown_message() { timeout 10 "$zorka" "$1" </dev/null 2>&1 >/dev/null | sed "s/$1/OPTION/g"; }
reference=$(unknown_message --no-such-option)
[[ -n $reference ]] || fail "zorka --no-such-option printed no error"
while read -r option; do
  case $option in --help | --version) continue ;; esac
  [[ $(unknown_message "$option") != "$reference" ]] || fail "zorka does not know $option"
done <"$tmp/help_options"

# --- the map legend of --maze is the one the page explains ------------------
legend=$("$zorka" --maze 0 </dev/null | tail -n 1)
pairs=$(grep -oE '(^| )[^ ] [a-z]+' <<<"$legend" | sed 's/^ //')
[[ $(wc -l <<<"$pairs") -ge 5 ]] || fail "no map legend in zorka --maze 0: '$legend'"
while read -r symbol word; do
  grep -qF "$symbol \" $word" "$page" || fail "the page's --maze legend lacks '$symbol $word'"
done <<<"$pairs"

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "man page: renders cleanly; options agree with --help: $(tr '\n' ' ' <"$tmp/help_options")"
