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
    ratio = f.figure("BM_HeadlessGameLogicOnly", "times_logic")
    game, logic = f.figure("BM_HeadlessGameLogicOnly", "game_ms"), f.figure("BM_HeadlessGameLogicOnly", "logic_ms")
    return at_most(ratio, 3.0, f"{ratio:.2f}x ({game:.3f} ms against {logic:.3f} ms, in turns)")


def stream_process(f: Figures):
    ms = f.figure("BM_ProcessHeadlessGameWithStream", "game_ms")
    return (f"{ms:.2f} ms a game; no Python model in this repository, so the ratio cannot be measured here", None)


def checking(name: str, what: str, limit: Optional[float] = 3.0):
    def measure(f: Figures):
        ratio = f.figure(name, "times_playing")
        checked, played = f.figure(name, what + "_ms"), f.figure(name, "playing_ms")
        text = f"{ratio:.2f}x ({checked:.3f} ms against {played:.3f} ms, in turns)"
        return (text, None) if limit is None else at_most(ratio, limit, text)

    return measure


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


def session_walk(f: Figures):
    # The step with its observation looked at, as a bot does; the step alone beside it.
    looking = f.figure("BM_SessionLongWalkLooking", "steps_per_s")
    alone = f.figure("BM_SessionLongWalk", "steps_per_s")
    return at_least(looking, 2e6, f"{looking:,.0f} steps/s with the screen read each step, {alone:,.0f} without")


def ceiling_text(f: Figures, name: str) -> str:
    # What a vector that waits for all its games could reach at best: older
    # figure files have no ceiling, and the line does without it.
    try:
        return f"; at most {f.figure(name):.1f}x were the call and hand-over free"
    except Missing:
        return ""


def vector_vs_env(f: Figures):
    # One key a game a call, against one Env at one key a call; both measured
    # in turns: the ratio is the median of the rounds' ratios.
    ratio, best = f.figure("vector_env_15_ratio"), f.figure("vector_env_15_best_ratio")
    vector, single = f.figure("vector_env_15_steps_per_s"), f.figure("env_steps_per_s")
    threads, best_threads = f.figure("vector_env_15_threads"), f.figure("vector_env_15_best_threads")
    cores, load = f.figure("cores"), f.figure("load_average")
    return at_least(ratio, 10.0,
                    f"{ratio:.1f}x with {threads:.0f} threads ({vector:,.0f} against {single:,.0f} steps/s; best "
                    f"{best:.1f}x with {best_threads:.0f}; {cores:.0f} cores, load average {load:.1f}"
                    f"{ceiling_text(f, 'vector_env_15_ceiling')})")


def vector_vs_env_many_keys(f: Figures):
    # K keys a game a call, against one Env at K keys a call (like for like).
    k = f.figure("keys_per_call")
    ratio, best = f.figure("vector_env_15_k_ratio"), f.figure("vector_env_15_k_best_ratio")
    vector, single = f.figure("vector_env_15_k_steps_per_s"), f.figure("env_k_steps_per_s")
    to_one_key = f.figure("vector_env_15_k_to_one_key_env")
    best_threads, cores = f.figure("vector_env_15_k_best_threads"), f.figure("cores")
    return at_least(ratio, 10.0,
                    f"{ratio:.1f}x at {k:.0f} keys a call ({vector:,.0f} against {single:,.0f} steps/s; best "
                    f"{best:.1f}x with {best_threads:.0f} threads; {to_one_key:.1f}x one Env at 1 key; "
                    f"{cores:.0f} cores{ceiling_text(f, 'vector_env_15_k_ceiling')})")


def vector_many_keys_vs_env(f: Figures):
    # K keys a game a call, against one Env stepped as Gymnasium steps it,
    # one key a call.
    k, to_one_key = f.figure("keys_per_call"), f.figure("vector_env_15_k_to_one_key_env")
    vector, single = f.figure("vector_env_15_k_steps_per_s"), f.figure("env_steps_per_s")
    return at_least(to_one_key, 10.0,
                    f"{to_one_key:.1f}x ({vector:,.0f} steps/s at {k:.0f} keys a game a call against "
                    f"{single:,.0f} at 1 key a call)")


GOALS = [
    Goal("The long won game in process, against its logic alone", "at most 3x", game_vs_logic),
    Goal("The whole process with --stream, against the Python model", "at least 50x", stream_process),
    Goal("Recording the game, against playing it", "at most 3x", checking("BM_RecordedGame", "recorded")),
    Goal("Replaying its recording, against playing it", "at most 3x", checking("BM_ReplayedGame", "replayed")),
    Goal("Replaying a version 1 recording, against playing", "(no goal)",
         checking("BM_ReplayedGameVersion1", "replayed", None)),
    Goal("zorka --version, against nethack --version", "at most 1.3x", startup),
    Goal("Session steps per second on a long walk, one core", "at least 2,000,000", session_walk),
    Goal("One Env from Python, steps per second", "at least 300,000",
         named_at_least("env_steps_per_s", 3e5, "steps/s")),
    Goal("VectorEnv(15) against one Env, 1 key a call", "at least 10x", vector_vs_env),
    Goal("VectorEnv(15) against one Env, K keys a call", "at least 10x", vector_vs_env_many_keys),
    Goal("VectorEnv(15) at K keys a call, against one Env at 1", "at least 10x", vector_many_keys_vs_env),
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
