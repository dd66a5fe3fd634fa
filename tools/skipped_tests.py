#!/usr/bin/env python3
"""Lists the tests a ctest run skipped, each with the reason it gave.

Reads the JUnit report of `ctest --output-junit FILE`. A test's reason is its
last line that starts with "skipped: " (the shell tests' and the stand-ins'
convention), else the message of a GoogleTest GTEST_SKIP() (the line after
"...: Skipped"), else its last line of output. Tests that share a reason are
listed together. Prints nothing when nothing was skipped.

Usage: skipped_tests.py REPORT.xml
"""

import sys
import xml.etree.ElementTree as ElementTree


def reason_of(output: str) -> str:
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for line in reversed(lines):
        if line.startswith("skipped: "):
            return line[len("skipped: "):]
    for index, line in enumerate(lines[:-1]):
        if line.endswith(": Skipped"):
            return lines[index + 1]
    return lines[-1] if lines else "no reason given"


def skipped_tests(report: str) -> dict[str, list[str]]:
    """The skipped tests' names by reason, in the order they were met."""
    by_reason: dict[str, list[str]] = {}
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") != "notrun":
            continue
        output = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        message = skipped.get("message", "") if skipped is not None else ""
        # A test ctest could not start at all says so only in the message.
        if not output.strip() and message:
            output = message
        by_reason.setdefault(reason_of(output), []).append(case.get("name", "?"))
    return by_reason


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        by_reason = skipped_tests(sys.argv[1])
    except (OSError, ElementTree.ParseError) as error:
        print(f"zorka: cannot read the test report {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    if not by_reason:
        return 0
    count = sum(len(names) for names in by_reason.values())
    print(f"\nSkipped: {count} test(s), and why:")
    for reason, names in by_reason.items():
        print(f"  {', '.join(names)}\n      {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
