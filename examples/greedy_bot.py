#!/usr/bin/env python3
"""A small greedy bot: it reads the game's state (env.summary()), never the
screen, and always does what looks best right now.

- Title: abilities 5, 4, 4 (intellect, stamina, fortune).
- Prompts: SPACE, then RETURN if the game is still waiting (a prompt takes
  only its own key).
- Maze: drinks a potion below a third of its hit points; takes everything it
  is offered (Y); steps to the neighbouring square it has visited least,
  preferring south and east, where the exit lies.
- Battle: below a third of its hit points it drinks a potion (4), or runs
  (5) when it has none; else it attacks (1).

    PYTHONPATH=build/python python3 examples/greedy_bot.py [GAMES] [STEPS]
"""

import collections
import sys

import zorka

MOVES = {"8": (0, -1), "2": (0, 1), "4": (-1, 0), "6": (1, 0)}
PREFERENCE = ["6", "2", "4", "8"]


class GreedyBot:
    def __init__(self):
        self.visits = collections.Counter()
        self.tried_space = False
        self.digits = iter("544")
        self.last_square = None
        self.last_key = None

    def act(self, info, s):
        key = self.choose(info, s)
        self.last_key = key
        return key.encode()

    def choose(self, info, s):
        if info["wait"] == "prompt":
            self.tried_space = not self.tried_space
            return " " if self.tried_space else "\r"
        self.tried_space = False
        if info["phase"] == "title":
            return next(self.digits, "5")
        low = s["hp"] * 3 < s["hp_max"]
        if info["phase"] == "battle":
            if low:
                return "4" if s["potions"] > 0 else "5"  # a potion, else run
            return "1"
        here = (s["x"], s["y"])
        stayed = here == self.last_square
        self.last_square = here
        if stayed and self.last_key in MOVES:
            # The step did not move: a wall, or the game asks a question
            # (take the item?). Yes to the question; the wall counts as
            # visited, so the next choice turns away from it.
            dx, dy = MOVES[self.last_key]
            self.visits[(here[0] + dx, here[1] + dy)] += 3
            return "Y"
        if low and s["potions"] > 0 and self.last_key != "P":
            return "P"
        self.visits[here] += 1
        return min(PREFERENCE, key=lambda k: self.visits[(here[0] + MOVES[k][0], here[1] + MOVES[k][1])])


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    env = zorka.Env(lang="en", max_steps=limit)
    outcomes = collections.Counter()
    for game in range(games):
        obs, info = env.reset(seed=game)
        bot = GreedyBot()
        terminated = truncated = False
        while not (terminated or truncated):
            obs, reward, terminated, truncated, info = env.step(bot.act(info, env.summary()))
        s = env.summary()
        outcomes[info["outcome"] if terminated else "cut off"] += 1
        print(f"maze {game:3}: {info['outcome']:7}  level {s['level']:3}  hp {s['hp']:4}/{s['hp_max']:<4} "
              f"charm {s['charm']!s:5}  armour {s['armor_name'].strip()}  after {s['steps']} steps")
    print(dict(outcomes))


if __name__ == "__main__":
    main()
