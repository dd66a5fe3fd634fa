"""zorka: the dungeon game as an environment for bots, in Gymnasium's shape.

    import zorka
    env = zorka.Env(seed=42, lang="en")
    obs, info = env.reset()
    obs, reward, terminated, truncated, info = env.step(zorka.action(b"6"))

Every step is the real game: it takes one key and runs the game until it next
waits for a key. See docs/BOTS.md for the observation, the actions and the
rewards.
"""

import sys

# The observations are NumPy arrays made by the extension on the first reset;
# without NumPy that reset would fail long after `import zorka` seemed fine.
try:
    import numpy as _numpy  # noqa: F401
except ImportError as error:
    raise ImportError(f"zorka needs NumPy, which {sys.executable} cannot import ({error}); install it "
                      "(Debian: python3-numpy) or use the interpreter the module was built for") from error

from ._zorka import COLUMNS, KEYS, OUTCOMES, PHASES, ROWS, WAITS, Env, VectorEnv

__all__ = ["Env", "VectorEnv", "KEYS", "ROWS", "COLUMNS", "PHASES", "OUTCOMES", "WAITS", "ACTIONS", "action", "chars", "colors", "modes",
           "parts", "register"]

# The discrete actions: the index of each key in KEYS.
ACTIONS = {
    "space": 0, "return": 1,
    **{str(d): 2 + d for d in range(10)},
    "north": KEYS.index(b"8"), "south": KEYS.index(b"2"), "west": KEYS.index(b"4"), "east": KEYS.index(b"6"),
    "potion": KEYS.index(b"P"), "scouter": KEYS.index(b"U"), "yes": KEYS.index(b"Y"), "no": KEYS.index(b"N"),
}


def action(key):
    """The discrete action of a key of the set (b"6", " ", "north"), for step()."""
    if isinstance(key, str) and key in ACTIONS:
        return ACTIONS[key]
    if isinstance(key, str):
        key = key.encode("ascii")
    index = KEYS.find(key)
    if len(key) != 1 or index < 0:
        raise ValueError(f"{key!r} is not one of the keys {KEYS!r}; step() also takes a raw key as bytes")
    return index


# The fields of the packed cells of obs["cells"], as NumPy arrays of the same shape.
def chars(cells):
    """The character bytes: the first byte, | the second << 8 for a Shift-JIS pair."""
    return cells & 0xFFFF


def parts(cells):
    """0 a single-width character, 1 the left half of a double-width one, 2 its right half."""
    return (cells >> 16) & 0xFF


def colors(cells):
    """Colour 0..7 (bit 0 blue, bit 1 red, bit 2 green)."""
    return (cells >> 24) & 0x0F


def modes(cells):
    """0 plain, 1 reverse, 2 blink."""
    return cells >> 28


def register():
    """Registers "zorka/Zorka-v0" with gymnasium when it imports; returns whether it did."""
    try:
        from . import gym_env
    except ImportError:
        return False
    return gym_env.register()
