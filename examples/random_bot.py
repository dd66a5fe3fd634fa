#!/usr/bin/env python3
"""A random bot: any key of the game's key set, at every step.

    PYTHONPATH=build/python python3 examples/random_bot.py [GAMES] [STEPS]

Plays GAMES games (default 20) of at most STEPS steps each (default 20000)
and prints how each ended.
"""

import random
import sys
import time

import zorka


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    env = zorka.Env(seed=0, lang="en", max_steps=limit)
    rng = random.Random(0)
    actions = len(zorka.KEYS)
    steps = 0
    start = time.perf_counter()
    for game in range(games):
        obs, info = env.reset(seed=game)
        terminated = truncated = False
        total = 0.0
        while not (terminated or truncated):
            obs, reward, terminated, truncated, info = env.step(rng.randrange(actions))
            total += reward
            steps += 1
        s = env.summary()
        print(f"maze {game:3}: {info['outcome']:7} reward {total:+.0f}  level {s['level']:3}  "
              f"{s['phase']:8} after {s['steps']} steps")
    seconds = time.perf_counter() - start
    print(f"{steps} steps in {seconds:.2f} s: {steps / seconds:,.0f} steps/s")


if __name__ == "__main__":
    main()
