"""A gymnasium.Env over zorka.Env, with its spaces declared, for libraries that
check them. Needs gymnasium; untested where gymnasium cannot be installed."""

import gymnasium
import numpy as np
from gymnasium import spaces

from ._zorka import COLUMNS, KEYS, ROWS, Env


class ZorkaEnv(gymnasium.Env):
    metadata = {"render_modes": ["ansi"]}

    def __init__(self, seed=None, lang="ja", max_steps=None, reward=None, render_mode=None):
        self._env = Env(seed=seed, lang=lang, max_steps=max_steps, reward=reward)
        self.render_mode = render_mode
        self.action_space = spaces.Discrete(len(KEYS))
        self.observation_space = spaces.Dict({
            "cells": spaces.Box(0, np.iinfo(np.uint32).max, (ROWS, COLUMNS), np.uint32),
            "cursor": spaces.Box(np.array([0, 0, 0]), np.array([COLUMNS - 1, ROWS - 1, 1]), (3,), np.int16),
            "bells": spaces.Box(0, np.iinfo(np.uint32).max, (), np.uint32),
        })

    def reset(self, *, seed=None, options=None):
        super().reset(seed=seed)
        if seed is not None:
            seed %= 256  # the game's seed picks one of its 256 mazes
        return self._env.reset(seed=seed, options=options)

    def step(self, action):
        return self._env.step(int(action))

    def render(self):
        return self._env.render()

    def summary(self):
        return self._env.summary()


def register():
    if "zorka/Zorka-v0" not in gymnasium.envs.registry:
        gymnasium.register(id="zorka/Zorka-v0", entry_point="zorka.gym_env:ZorkaEnv")
    return True
