#!/usr/bin/env python3
"""Prints each speed goal beside the figure measured for it, from one run.

    bench/goals.py RESULTS.json [MORE.json ...]

Each file is either Google Benchmark's JSON (--benchmark_out_format=json) or
a plain object of named figures ({"env_steps_per_s": 412000.0, ...}), as a
benchmark written in another language can leave it. A goal whose figures are
not in the files is listed as not measured in this run.

To add a goal, add a Goal to GOALS: a name, the target as people read it,
and a function from the figures to (the measured text, met or not); figure()
and ratio() below read the figures.
"""

import json
import sys
from dataclasses import dataclass
from typing import Callable, Dict, Optional, Tuple


class Missing(Exception):
    pass


class Figures:
    def __init__(self) -> None:
        self.benchmarks: Dict[str, dict] = {}
        self.named: Dict[str, float] = {}

    def load(self, path: str) -> None:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if isinstance(data, dict) and "benchmarks" in data:
            for run in data["benchmarks"]:
                base = run.get("run_name", run["name"]).split("/")[0]
                # The median of repeated runs stands for the benchmark; a
                # benchmark run once stands for itself.
                if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                    continue
                if base in self.benchmarks and run.get("run_type") != "aggregate":
                    continue
                self.benchmarks[base] = run
        elif isinstance(data, dict):
            self.named.update({k: float(v) for k, v in data.items() if isinstance(v, (int, float))})

    def figure(self, name: str, field: str = "real_time") -> float:
        """A benchmark's field (its time in its own unit by default), or a named figure."""
        if name in self.named:
            return self.named[name]
        run = self.benchmarks.get(name)
        if run is None or field not in run or run.get("error_occurred"):
            raise Missing(name)
        return float(run[field])

    def ms(self, name: str) -> float:
        run = self.benchmarks.get(name)
        if run is None:
            raise Missing(name)
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
        return self.figure(name) * scale


@dataclass
class Goal:
    name: str
    target: str
    measure: Callable[[Figures], Tuple[str, Optional[bool]]]  # None: no target can be checked here


def at_most(value: float, limit: float, text: str) -> Tuple[str, Optional[bool]]:
    return text, value <= limit


def at_least(value: float, limit: float, text: str) -> Tuple[str, Optional[bool]]:
    return text, value >= limit


def game_vs_logic(f: Figures):
    game, logic = f.ms("BM_HeadlessGame"), f.ms("BM_HeadlessGameLogicOnly")
    return at_most(game / logic, 3.0, f"{game / logic:.2f}x ({game:.3f} ms against {logic:.3f} ms)")


def stream_process(f: Figures):
    ms = f.figure("BM_ProcessHeadlessGameWithStream", "game_ms")
    return (f"{ms:.2f} ms a game; no Python model in this repository, so the ratio cannot be measured here", None)


def checking(name: str):
    def measure(f: Figures):
        checked, played = f.ms(name), f.ms("BM_HeadlessGame")
        return at_most(checked / played, 3.0, f"{checked / played:.2f}x ({checked:.3f} ms against {played:.3f} ms)")

    return measure


def old_replays(f: Figures):
    checked, played = f.ms("BM_ReplayedGameVersion1"), f.ms("BM_HeadlessGame")
    return f"{checked / played:.1f}x ({checked:.2f} ms; version 1 recordings keep their byte-wise checksums)", None


def startup(f: Figures):
    ratio = f.figure("BM_ProcessVersion", "times_yardstick")
    ours, theirs = f.figure("BM_ProcessVersion", "version_ms"), f.figure("BM_ProcessVersion", "yardstick_ms")
    label = f.benchmarks.get("BM_ProcessVersion", {}).get("label", "")
    against = "nethack" if "nethack --version" in label else "/bin/true (nethack is not installed)"
    return at_most(ratio, 1.3, f"{ratio:.2f}x ({ours:.2f} ms against {theirs:.2f} ms for {against})")


def named_at_least(name: str, limit: float, unit: str):
    def measure(f: Figures):
        value = f.figure(name)
        return at_least(value, limit, f"{value:,.0f} {unit}")

    return measure


GOALS = [
    Goal("The long won game in process, against its logic alone", "at most 3x", game_vs_logic),
    Goal("The whole process with --stream, against the Python model", "at least 50x", stream_process),
    Goal("Recording the game, against playing it", "at most 3x", checking("BM_RecordedGame")),
    Goal("Replaying its recording, against playing it", "at most 3x", checking("BM_ReplayedGame")),
    Goal("Replaying a version 1 recording, against playing", "(no goal)", old_replays),
    Goal("zorka --version, against nethack --version", "at most 1.3x", startup),
    # The stepping session and the Python module add their goals here, from
    # their own benchmarks or a JSON object of named figures, e.g.:
    #   Goal("Session steps per second on a long walk", "at least 2,000,000",
    #        named_at_least("session_steps_per_s", 2e6, "steps/s")),
]


def main(paths) -> int:
    figures = Figures()
    for path in paths:
        figures.load(path)
    print()
    print("Goals of the speed work, measured in this run:")
    width = max(len(g.name) for g in GOALS)
    for goal in GOALS:
        try:
            text, met = goal.measure(figures)
        except Missing as missing:
            text, met = f"not measured in this run ({missing} is missing)", None
        verdict = "-" if met is None else ("met" if met else "NOT MET")
        print(f"  {goal.name:<{width}}  {goal.target:<12}  {verdict:<7}  {text}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
