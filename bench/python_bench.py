#!/usr/bin/env python3
"""Steps per second of the Python module: one Env, and VectorEnv(15) against it.

    PYTHONPATH=BUILD/python python3 bench/python_bench.py [SECONDS] [--json FILE]

With --json, the figures are also written to FILE as a JSON object of named
figures, for bench/goals.py.

A random player plays maze after maze: SPACE, RETURN, the four steps, Y, and
1 (attack in a fight); the digits among them also make the title's abilities.
Every step is the real game, and a step is one key. Each figure is measured
twice: with one key a call (step(action), step(actions)), and with K keys a
call (an array of K actions for one Env, (15, K) for the vector), where the
cost of the call and of handing the batch to the threads is shared by K
steps. Goals: one Env at least 300,000 steps/s; VectorEnv(15) at least 10
times one Env.
"""

import json
import os
import statistics
import sys
import time

import numpy as np

import zorka

# The random player's keys, as actions.
# SPACE and RETURN a quarter of the time each, so that prompts go on quickly.
KEYS = [zorka.action(k) for k in (" ", " ", "\r", "\r", "8", "2", "4", "6", "Y", "1")]
# Keys a call in the measures of many keys.
K = 32
GAMES = 15


def one_env(seconds, k=1):
    env = zorka.Env(seed=0)
    env.reset()
    rng = np.random.default_rng(1)
    # Plain ints for one key a call (what a policy hands over), rows of an
    # array for many.
    actions = rng.choice(KEYS, size=4096).tolist() if k == 1 else list(rng.choice(KEYS, size=(4096, k)))
    step = env.step
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for action in actions:
            _, _, terminated, _, info = step(action)
            steps += 1 if k == 1 else info["keys"]
            if terminated:
                env.reset()
    return steps / (time.perf_counter() - start)


def call_times(seconds, k=1):
    """How long each call of one Env takes, a reset (which a vector makes as
    one game's part of a batch) included: in seconds, as an array."""
    env = zorka.Env(seed=0)
    env.reset()
    rng = np.random.default_rng(2)
    actions = rng.choice(KEYS, size=4096).tolist() if k == 1 else list(rng.choice(KEYS, size=(4096, k)))
    step, clock = env.step, time.perf_counter
    times = []
    start = clock()
    while clock() - start < seconds:
        for action in actions:
            before = clock()
            terminated = step(action)[2]
            times.append(clock() - before)
            if terminated:
                before = clock()
                env.reset()
                times.append(clock() - before)
    return np.array(times)


def synchronous_ceiling(times, games=GAMES, draws=20000):
    """The most a vector of `games` games can make, as a multiple of one Env,
    when every game's part of a batch costs what one Env's call costs (drawn
    at random from `times`) and the batch lasts as long as its slowest part:
    the vector's Python call and its hand-over to the threads taken as free,
    and no core slower for the others' work. A vector step waits for all its
    games, so no pool of threads beats this."""
    rng = np.random.default_rng(3)
    slowest = rng.choice(times, size=(draws, games)).max(axis=1).mean()
    return games * times.mean() / slowest


def vector_actions(n, k):
    rng = np.random.default_rng(1)
    return list(rng.choice(KEYS, size=(1024, n) if k == 1 else (1024, n, k)))


def vector_env(n, seconds, threads=None, k=1):
    env = zorka.VectorEnv(n, seed=0, threads=threads)
    env.reset()
    actions = vector_actions(n, k)
    step = env.step
    # The keys the games used (a game that ended uses none of its next
    # call's keys, which restarts it), counted by the vector: summing
    # info["keys"] here after each call would cost more than a one-key step
    # of the 15 games, and charge the loop's bookkeeping to the vector.
    used = env.keys_used
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for row in actions:
            step(row)
    return (env.keys_used - used) / (time.perf_counter() - start)


def policy(cells):
    """Stands for a caller's own work between steps: the observation it was
    given (a copy, as a policy keeps it) taken apart into its fields, and
    counted."""
    chars, colors, modes = zorka.chars(cells), zorka.colors(cells), zorka.modes(cells)
    return int(np.count_nonzero((chars == ord("@")) | (colors == 2) | (modes != 0)))


def vector_with_policy(n, seconds, asynchronous, k=K):
    """Steps per second when the caller also runs `policy` for every batch:
    after the step (step), or while the games step (step_async / step_wait,
    the policy on the observation of the batch before)."""
    env = zorka.VectorEnv(n, seed=0)
    obs, _ = env.reset()
    actions = vector_actions(n, k)
    seen = obs["cells"].copy()
    used = env.keys_used
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for row in actions:
            if asynchronous:
                env.step_async(row)
                policy(seen)
                obs = env.step_wait()[0]
            else:
                obs = env.step(row)[0]
                policy(seen)
            seen = obs["cells"].copy()
    return (env.keys_used - used) / (time.perf_counter() - start)


def in_turns(rounds, *measures):
    """Each measure run once a round, in turns, so that a change of the
    machine's load falls on all alike; the median of each, and of the ratio
    of each to the first within its round."""
    runs = [[m() for m in measures] for _ in range(rounds)]
    medians = [statistics.median(r[i] for r in runs) for i in range(len(measures))]
    ratios = [statistics.median(r[i] / r[0] for r in runs) for i in range(len(measures))]
    return medians, ratios


def core_list(cores):
    """2-14, or 2,4,6: the cores this process may run on."""
    cores, spans = sorted(cores), []
    for c in cores:
        if spans and c == spans[-1][1] + 1:
            spans[-1][1] = c
        else:
            spans.append([c, c])
    return ",".join(f"{a}-{b}" if b > a else f"{a}" for a, b in spans)


def main():
    args = sys.argv[1:]
    out = None
    if "--json" in args:
        at = args.index("--json")
        out = args[at + 1]
        del args[at:at + 2]
    seconds = float(args[0]) if args else 2.0
    affinity = os.sched_getaffinity(0)
    cores = len(affinity)
    where = f"cores {core_list(affinity)}"
    t = seconds / 4
    thread_counts = (1, 3, 12)
    default_threads = zorka.VectorEnv(GAMES).threads
    measures = {
        "env": lambda: one_env(t),
        "vector": lambda: vector_env(GAMES, t),
        **{f"vector_t{n}": (lambda n=n: vector_env(GAMES, t, n)) for n in thread_counts},
        "env_k": lambda: one_env(t, K),
        "vector_k": lambda: vector_env(GAMES, t, k=K),
        **{f"vector_k_t{n}": (lambda n=n: vector_env(GAMES, t, n, K)) for n in thread_counts},
        "policy_sync": lambda: vector_with_policy(GAMES, t, False),
        "policy_async": lambda: vector_with_policy(GAMES, t, True),
    }
    names = list(measures)
    medians, ratios = in_turns(7, *measures.values())
    ceiling = synchronous_ceiling(call_times(seconds / 2))
    ceiling_k = synchronous_ceiling(call_times(seconds / 2, K))
    rate = dict(zip(names, medians))
    to_env = dict(zip(names, ratios))  # each against one Env stepped a key a call, round by round
    # Against one Env stepped K keys a call, like for like: the ratio of the
    # medians (both measured in the same rounds).
    to_env_k = {name: rate[name] / rate["env_k"] for name in names}
    load = os.getloadavg()[0]

    print(f"Measured on {where} ({cores} cores), load average {load:.1f}; medians of 7 rounds, in turns.")
    print(f"python Env, 1 key a call:         {rate['env']:12,.0f} steps/s   (goal >= 300,000)")
    print(f"python Env, {K} keys a call:        {rate['env_k']:12,.0f} steps/s")
    print(f"python VectorEnv({GAMES}), 1 key a game a call, {default_threads} threads:")
    print(f"                                  {rate['vector']:12,.0f} steps/s   {to_env['vector']:.1f} x one Env at 1 key "
          f"(goal >= 10 x on 15 cores)")
    print(f"  at most {ceiling:.1f} x, were the call and the hand-over free: the slowest of {GAMES} Env calls "
          f"drawn at random, against their mean")
    best = max(["vector"] + [f"vector_t{n}" for n in thread_counts], key=lambda m: to_env[m])
    for n in thread_counts:
        m = f"vector_t{n}"
        print(f"  threads={n:<2}                      {rate[m]:12,.0f} steps/s   {to_env[m]:.1f} x")
    print(f"python VectorEnv({GAMES}), {K} keys a game a call, {default_threads} threads:")
    print(f"                                  {rate['vector_k']:12,.0f} steps/s   {to_env_k['vector_k']:.1f} x one Env at "
          f"{K} keys (like for like), {to_env['vector_k']:.1f} x one Env at 1 key")
    print(f"  at most {ceiling_k:.1f} x one Env at {K} keys, were the call and the hand-over free")
    best_k = max(["vector_k"] + [f"vector_k_t{n}" for n in thread_counts], key=lambda m: to_env_k[m])
    for n in thread_counts:
        m = f"vector_k_t{n}"
        print(f"  threads={n:<2}                      {rate[m]:12,.0f} steps/s   {to_env_k[m]:.1f} x at {K} keys, "
              f"{to_env[m]:.1f} x at 1 key")
    print(f"python VectorEnv({GAMES}), {K} keys, with a policy's pass over the cells each call:")
    print(f"  step, then the policy:          {rate['policy_sync']:12,.0f} steps/s")
    print(f"  step_async, policy, step_wait:  {rate['policy_async']:12,.0f} steps/s   "
          f"{rate['policy_async'] / rate['policy_sync']:.2f} x")

    def threads_of(m):
        return default_threads if m in ("vector", "vector_k") else int(m.rsplit("_t", 1)[1])

    if out:
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"env_steps_per_s": rate["env"], "env_k_steps_per_s": rate["env_k"], "keys_per_call": K,
                       "vector_env_15_steps_per_s": rate["vector"], "vector_env_15_ratio": to_env["vector"],
                       "vector_env_15_threads": default_threads,
                       "vector_env_15_best_steps_per_s": rate[best], "vector_env_15_best_ratio": to_env[best],
                       "vector_env_15_best_threads": threads_of(best),
                       "vector_env_15_k_steps_per_s": rate["vector_k"], "vector_env_15_k_ratio": to_env_k["vector_k"],
                       "vector_env_15_k_to_one_key_env": to_env["vector_k"],
                       "vector_env_15_k_best_ratio": to_env_k[best_k],
                       "vector_env_15_k_best_threads": threads_of(best_k),
                       "vector_env_15_ceiling": ceiling, "vector_env_15_k_ceiling": ceiling_k,
                       "vector_env_15_policy_sync_steps_per_s": rate["policy_sync"],
                       "vector_env_15_policy_async_steps_per_s": rate["policy_async"],
                       "load_average": load, "cores": cores, "core_list": core_list(affinity)}, f)


if __name__ == "__main__":
    main()
