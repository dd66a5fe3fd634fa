#!/usr/bin/env python3
"""Steps per second of the Python module: one Env, and VectorEnv(15) against it.

    PYTHONPATH=BUILD/python python3 bench/python_bench.py [SECONDS] [--json FILE]

With --json, the figures are also written to FILE as a JSON object of named
figures, for bench/goals.py.

A random player plays maze after maze: SPACE, RETURN, the four steps, Y, and
1 (attack in a fight); the digits among them also make the title's abilities.
Every step is the real game. Goals: one Env at least 300,000 steps/s; VectorEnv(15) at least 10
times one Env.
"""

import json
import os
import random
import statistics
import sys
import time

import numpy as np

import zorka


# The random player's keys, as actions.
# SPACE and RETURN a quarter of the time each, so that prompts go on quickly.
KEYS = [zorka.action(k) for k in (" ", " ", "\r", "\r", "8", "2", "4", "6", "Y", "1")]


def one_env(seconds):
    env = zorka.Env(seed=0)
    env.reset()
    rng = random.Random(1)
    actions = [rng.choice(KEYS) for _ in range(1 << 16)]
    step = env.step
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for action in actions[:20000]:
            if step(action)[2]:
                env.reset()
        steps += 20000
        actions = actions[20000:] + actions[:20000]
    return steps / (time.perf_counter() - start)


def vector_env(n, seconds, threads=None):
    env = zorka.VectorEnv(n, seed=0, threads=threads)
    env.reset()
    actions = list(np.random.default_rng(1).choice(KEYS, size=(4096, n)))
    step = env.step
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for row in actions:
            step(row)
        steps += len(actions) * n
    return steps / (time.perf_counter() - start)


def in_turns(rounds, *measures):
    """Each measure run once a round, in turns, so that a change of the
    machine's load falls on all alike; the median of each, and of the ratio
    of each to the first within its round."""
    runs = [[m() for m in measures] for _ in range(rounds)]
    medians = [statistics.median(r[i] for r in runs) for i in range(len(measures))]
    ratios = [statistics.median(r[i] / r[0] for r in runs) for i in range(len(measures))]
    return medians, ratios


def main():
    args = sys.argv[1:]
    out = None
    if "--json" in args:
        at = args.index("--json")
        out = args[at + 1]
        del args[at:at + 2]
    seconds = float(args[0]) if args else 2.0
    cores = os.cpu_count() or 1
    slice_seconds = seconds / 4
    thread_counts = (1, 3, 14)
    (single, vector, *fewer), (_, ratio, *fewer_ratios) = in_turns(
        7, lambda: one_env(slice_seconds), lambda: vector_env(15, slice_seconds),
        *[lambda t=t: vector_env(15, slice_seconds, t) for t in thread_counts])
    load = os.getloadavg()[0]
    default_threads = zorka.VectorEnv(15).threads
    print(f"python Env:            {single:12,.0f} steps/s   (goal >= 300,000; medians of 7, measured in turns)")
    print(f"python VectorEnv(15):  {vector:12,.0f} steps/s   {ratio:.1f} x one Env with {default_threads} threads "
          f"(goal >= 10 x on 15 cores; this machine has {cores}, load average {load:.1f})")
    # On a machine that other work keeps busy, fewer threads than games do better.
    best, best_ratio, best_threads = vector, ratio, default_threads
    for threads, rate, rate_ratio in zip(thread_counts, fewer, fewer_ratios):
        print(f"  VectorEnv(15, threads={threads}): {rate:12,.0f} steps/s   {rate_ratio:.1f} x one Env")
        if rate_ratio > best_ratio:
            best, best_ratio, best_threads = rate, rate_ratio, threads
    if out:
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"env_steps_per_s": single, "vector_env_15_steps_per_s": vector, "vector_env_15_ratio": ratio,
                       "vector_env_15_best_steps_per_s": best, "vector_env_15_best_ratio": best_ratio,
                       "vector_env_15_best_threads": best_threads, "load_average": load, "cores": cores}, f)


if __name__ == "__main__":
    main()
