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


def main():
    args = sys.argv[1:]
    out = None
    if "--json" in args:
        at = args.index("--json")
        out = args[at + 1]
        del args[at:at + 2]
    seconds = float(args[0]) if args else 2.0
    cores = os.cpu_count() or 1
    single = max(one_env(seconds) for _ in range(3))
    vector = max(vector_env(15, seconds) for _ in range(3))
    load = os.getloadavg()[0]
    print(f"python Env:            {single:12,.0f} steps/s   (goal >= 300,000)")
    print(f"python VectorEnv(15):  {vector:12,.0f} steps/s   {vector / single:.1f} x one Env "
          f"(goal >= 10 x on 15 cores; this machine has {cores}, load average {load:.1f})")
    # On a machine that other work keeps busy, fewer threads than games do better.
    best, best_threads = vector, zorka.VectorEnv(15).threads
    for threads in (1, 3, 7):
        rate = max(vector_env(15, seconds / 2, threads) for _ in range(2))
        print(f"  VectorEnv(15, threads={threads}): {rate:12,.0f} steps/s   {rate / single:.1f} x one Env")
        if rate > best:
            best, best_threads = rate, threads
    if out:
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"env_steps_per_s": single, "vector_env_15_steps_per_s": vector,
                       "vector_env_15_best_steps_per_s": best, "vector_env_15_best_threads": best_threads,
                       "load_average": load, "cores": cores}, f)


if __name__ == "__main__":
    main()
