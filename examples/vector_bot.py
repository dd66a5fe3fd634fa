#!/usr/bin/env python3
"""Random players on a VectorEnv, many keys a call, the next keys chosen
while the games step.

    PYTHONPATH=build/python python3 examples/vector_bot.py [GAMES] [KEYS] [SECONDS]

GAMES games (default 15) play side by side; every call gives each game KEYS
keys (default 32); a game that ends is started again on another maze. While
the pool's threads step one batch, the caller draws the keys of the next and
counts what the last observation shows. Prints the games that ended, how,
and the steps per second.
"""

import sys
import time

import numpy as np

import zorka


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    k = int(sys.argv[2]) if len(sys.argv) > 2 else 32
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
    if k < 6:
        sys.exit("vector_bot: KEYS must be at least 6 (a game's opening is 6 keys)")
    vector = zorka.VectorEnv(games, seed=0, lang="en", max_steps=20000)
    obs, info = vector.reset()
    seen = obs["cells"].copy()
    rng = np.random.default_rng(0)
    # Every game first makes its abilities (4, 4, 5) and passes the prologue.
    actions = np.array([[zorka.action(c) for c in "445 \r\r"]] * games)
    ends = {name: 0 for name in ("victory", "death", "cut off")}
    steps = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        vector.step_async(actions)
        # The caller's own work, while the games step: the next keys (the
        # four steps, yes to every find, attack, and the prompts' keys)...
        actions = rng.choice([zorka.action(c) for c in "8246Y1 \r"], size=(games, k))
        # ...and a look at the last batch's screens (the arrays are being
        # written now, so a policy reads the copy it kept).
        _ = np.count_nonzero(zorka.chars(seen) == ord("@"))
        obs, _, terminated, truncated, info = vector.step_wait()
        seen = obs["cells"].copy()
        steps += int(info["keys"].sum())
        for i in np.flatnonzero(terminated | truncated):
            ends["cut off" if truncated[i] else zorka.OUTCOMES[info["outcome"][i]]] += 1
        # A game that ended was started again by this call, using none of
        # its keys: it is on the title, so its next keys begin with the
        # abilities.
        actions[info["keys"] == 0, :6] = [zorka.action(c) for c in "445 \r\r"]
    seconds = time.perf_counter() - start
    print(f"{games} games, {k} keys a call, {vector.threads} threads: games ended {ends}")
    print(f"{steps:,} steps in {seconds:.2f} s: {steps / seconds:,.0f} steps/s")


if __name__ == "__main__":
    main()
