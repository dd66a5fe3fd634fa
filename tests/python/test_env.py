"""The Python module against the game: screens as the headless game shows
them, determinism, the vector of games against single games, recordings that
replay, and the actions and rewards."""

import concurrent.futures
import os
import pathlib
import random
import subprocess
import sys

import numpy as np
import pytest

import zorka

BINARY = os.environ.get("ZORKA_BINARY")
DATA = pathlib.Path(os.environ.get("ZORKA_TEST_DATA", pathlib.Path(__file__).resolve().parents[1] / "data"))


def recording(name):
    """The seed and the key bytes of a recording in tests/data."""
    seed, keys = None, bytearray()
    for line in (DATA / name).read_text().splitlines():
        if line.startswith("seed "):
            seed = int(line.split()[1])
        elif line.startswith("key "):
            keys.append(int(line.split()[1], 16))
    return seed, bytes(keys)


def headless_screen(seed, keys, tmp):
    """What `zorka --headless --screen` prints after these keys."""
    script = tmp / f"keys-{len(keys)}"
    script.write_bytes(keys)
    run = subprocess.run([BINARY, "--headless", "--seed", str(seed), "--keys", str(script), "--screen"],
                         capture_output=True, check=False)
    assert run.returncode in (0, 3), run.stderr
    return run.stdout.decode("utf-8")


@pytest.mark.skipif(not BINARY, reason="ZORKA_BINARY is not set")
def test_the_won_game_shows_the_headless_screen_at_every_wait_and_ends_in_victory(tmp_path):
    seed, keys = recording("won_game.zrec")
    env = zorka.Env(seed=seed)
    obs, info = env.reset()
    screens = [env.render()]
    rewards = []
    for key in keys:
        obs, reward, terminated, truncated, info = env.step(bytes([key]))
        screens.append(env.render())
        rewards.append(reward)
    assert terminated and not truncated
    assert info == {"phase": "ended", "outcome": "victory", "wait": "end"}
    assert rewards[:-1].count(1.0) == 1 and sum(rewards) == 1.0
    assert env.summary()["level"] == 100
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        expected = list(pool.map(lambda n: headless_screen(seed, keys[:n], tmp_path), range(len(keys) + 1)))
    for n, (got, want) in enumerate(zip(screens, expected)):
        assert got == want, f"after {n} keys"


def play(env, seed, actions):
    """Every observation, reward and info of a game, copied."""
    obs, info = env.reset(seed=seed)
    seen = [(obs["cells"].copy(), obs["cursor"].copy(), int(obs["bells"]), info)]
    for action in actions:
        obs, reward, terminated, truncated, info = env.step(action)
        seen.append((obs["cells"].copy(), obs["cursor"].copy(), int(obs["bells"]), reward, terminated, info))
        if terminated:
            break
    return seen


def compare(a, b):
    assert len(a) == len(b)
    for x, y in zip(a, b):
        assert np.array_equal(x[0], y[0]) and np.array_equal(x[1], y[1]) and x[2:] == y[2:]


def random_actions(count, rng):
    # The title's digits first (4, 4, 5 sum to 13), then anything of the key set.
    return [zorka.action(k) for k in "445 \r\r"] + [rng.randrange(len(zorka.KEYS)) for _ in range(count)]


def test_the_same_seed_and_actions_give_the_same_observations():
    actions = random_actions(3000, random.Random(5))
    first = play(zorka.Env(), 17, actions)
    again = play(zorka.Env(lang="ja"), 17, actions)
    compare(first, again)
    other_maze = play(zorka.Env(), 18, actions)
    assert not all(np.array_equal(x[0], y[0]) for x, y in zip(first, other_maze))


def test_a_vector_of_four_games_equals_four_single_games():
    rng = random.Random(9)
    steps = [random_actions(400, rng) for _ in range(4)]
    steps = [[s[i] for s in steps] for i in range(len(steps[0]))]  # per step, one action per game
    vector = zorka.VectorEnv(4, seed=40, lang="en")
    singles = [zorka.Env(lang="en") for _ in range(4)]
    obs, infos = vector.reset()  # mazes 40..43, from the VectorEnv's seed
    alive = [True] * 4
    single_obs = [env.reset(seed=40 + i)[0] for i, env in enumerate(singles)]
    assert [vector.summary(i)["seed"] for i in range(4)] == [40, 41, 42, 43]
    for i in range(4):
        assert np.array_equal(obs["cells"][i], single_obs[i]["cells"])
    for n, actions in enumerate(steps):
        # Lists of indices and integer arrays are both actions.
        obs, rewards, terminated, truncated, infos = vector.step(actions if n % 2 else np.array(actions))
        for i, env in enumerate(singles):
            if not alive[i]:
                continue
            o, r, t, tr, info = env.step(actions[i])
            assert np.array_equal(obs["cells"][i], o["cells"])
            assert np.array_equal(obs["cursor"][i], o["cursor"]) and obs["bells"][i] == o["bells"]
            assert (rewards[i], terminated[i], truncated[i]) == (r, t, tr)
            assert (zorka.PHASES[infos["phase"][i]], zorka.OUTCOMES[infos["outcome"][i]],
                    zorka.WAITS[infos["wait"][i]]) == (info["phase"], info["outcome"], info["wait"])
            assert vector.render(i) == env.render()
            alive[i] = not t
    assert obs["cells"].shape == (4, zorka.ROWS, zorka.COLUMNS) and obs["cells"].dtype == np.uint32


@pytest.mark.skipif(not BINARY, reason="ZORKA_BINARY is not set")
def test_a_recorded_session_replays(tmp_path):
    seed, keys = recording("death_game.zrec")
    path = tmp_path / "bot.zrec"
    env = zorka.Env()
    env.reset(seed=seed, options={"record": str(path)})
    for key in keys:
        env.step(bytes([key]))
    assert env.ended and env.summary()["outcome"] == "death"
    env.reset(seed=1)  # the recorded game is closed
    assert env.keys_taken() == b""
    replay = subprocess.run([BINARY, "--headless", "--replay", str(path)], capture_output=True, check=False)
    assert replay.returncode == 0, replay.stderr
    with pytest.raises(Exception):  # a recording never replaces a file
        env.reset(seed=2, options={"record": str(path)})


def test_actions_rewards_and_misuse():
    env = zorka.Env(seed=3, max_steps=5)
    with pytest.raises(RuntimeError):
        env.step(0)  # before reset
    obs, info = env.reset()
    assert info == {"phase": "title", "outcome": "none", "wait": "read"}
    assert not obs["cells"].flags.writeable
    for bad in (len(zorka.KEYS), -1, b"ab", "north-east"):
        with pytest.raises(ValueError):
            env.step(bad if not isinstance(bad, str) else zorka.action(bad))
    with pytest.raises(TypeError):
        env.step(1.0)  # not silently cut to an index
    # An index, a raw byte and a character are the same key.
    for key in (zorka.action("4"), b"4", "5"):
        obs, reward, terminated, truncated, info = env.step(key)
    assert zorka.chars(obs["cells"])[12, 22] == ord("5")  # the third digit, echoed
    assert env.keys_taken() == b"445"
    env.step(b" ")
    obs, reward, terminated, truncated, info = env.step(b"\r")
    assert info["phase"] == "prologue"
    assert (terminated, truncated) == (False, True)  # five steps: cut off, not ended
    with pytest.raises(ValueError):
        zorka.Env(lang="fr")
    with pytest.raises(ValueError):
        zorka.Env().reset(seed=256)


def test_a_reward_of_ones_own():
    calls = []

    def reward(env, info):
        calls.append(info["phase"])
        return float(env.summary()["exp"])

    env = zorka.Env(seed=139, reward=reward)
    env.reset()
    _, keys = recording("won_game.zrec")
    total = sum(env.step(bytes([k]))[1] for k in keys)
    assert len(calls) == len(keys) and total > 0


def test_the_gymnasium_adapter():
    # Where gymnasium is missing, the adapter is at least valid Python, and
    # register() says it did nothing.
    source = pathlib.Path(zorka.__file__).with_name("gym_env.py")
    compile(source.read_text(), str(source), "exec")
    try:
        import gymnasium  # noqa: F401
    except ImportError:
        assert zorka.register() is False
    gymnasium = pytest.importorskip("gymnasium")
    assert zorka.register()
    env = gymnasium.make("zorka/Zorka-v0", seed=0)
    obs, info = env.reset(seed=300)
    assert env.observation_space.contains(obs) and info["phase"] == "title"


def test_a_vector_game_cut_off_starts_again_at_the_next_step():
    vector = zorka.VectorEnv(3, seed=5, max_steps=2, threads=2)
    obs, info = vector.reset(seed=5)
    title = obs["cells"].copy()
    for _ in range(2):
        obs, reward, terminated, truncated, info = vector.step([zorka.action("4")] * 3)
    assert truncated.all() and not terminated.any()
    obs, reward, terminated, truncated, info = vector.step(np.zeros(3, dtype=np.int64))
    assert not truncated.any() and list(info["phase"]) == [zorka.PHASES.index("title")] * 3
    assert [vector.keys_taken(i) for i in range(3)] == [b""] * 3
    # Each screen is a title screen again (the mazes differ, the title does not).
    assert all(np.array_equal(obs["cells"][i], title[0]) for i in range(3))
    with pytest.raises(ValueError):
        vector.step([0, 0])
    with pytest.raises(ValueError):
        vector.step(np.zeros(3, dtype=np.float32))


def test_import_without_numpy_says_what_is_missing():
    # A Python without NumPy must fail at the import with a message naming
    # it, not at the first reset with a bare ModuleNotFoundError.
    code = "import sys; sys.modules['numpy'] = None; import zorka"
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=False,
                         env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})
    assert run.returncode != 0
    assert "zorka needs NumPy" in run.stderr, run.stderr


def test_a_step_of_many_keys_is_those_keys_one_by_one():
    # The won game in chunks of every size (an array, a list of indices and
    # raw bytes, a tuple): the observation after each chunk is the one-key
    # game's after the same keys, rewards and bells summed; the chunk that
    # reaches the end stops there.
    seed, keys = recording("won_game.zrec")
    one, many = zorka.Env(seed=seed), zorka.Env(seed=seed)
    one.reset()
    many.reset()
    sizes = [1, 2, 5, 64, 3, 17]
    at, n, ended = 0, 0, False
    while not ended:
        chunk = list(keys[at:at + sizes[n % len(sizes)]]) + [zorka.action(" ")] * 9  # past the end: unused
        form = n % 3
        if form != 1 and not all(bytes([k]) in zorka.KEYS for k in chunk):
            form = 1  # a key outside the set goes as a raw byte
        actions = (np.array([zorka.KEYS.index(bytes([k])) for k in chunk], dtype=np.uint8) if form == 0 else
                   [bytes([k]) for k in chunk] if form == 1 else tuple(zorka.KEYS.index(bytes([k])) for k in chunk))
        if at + len(chunk) - 9 < len(keys):
            chunk, actions = chunk[:-9], actions[:-9]
        want_reward, want_bells, used = 0.0, 0, 0
        for k in chunk:
            o, r, t, tr, info = one.step(bytes([k]))
            want_reward += r
            want_bells += int(o["bells"])
            used += 1
            if t:
                break
        obs, reward, terminated, truncated, many_info = many.step(actions)
        assert np.array_equal(obs["cells"], o["cells"]) and np.array_equal(obs["cursor"], o["cursor"])
        assert (reward, int(obs["bells"]), terminated, truncated) == (want_reward, want_bells, t, tr), f"chunk {n}"
        assert many_info == {**info, "keys": used}
        at, n, ended = at + used, n + 1, t
    assert many_info["outcome"] == "victory" and reward == 1.0 and many.keys_taken() == one.keys_taken()
    # Cut off inside a chunk: the chunk stops at the limit.
    env = zorka.Env(seed=seed, max_steps=4)
    env.reset()
    _, _, _, _, info = env.step(np.array(zorka.action("4")))  # no dimension: one key, as a plain index
    assert "keys" not in info and env.keys_taken() == b"4"
    _, _, terminated, truncated, info = env.step([zorka.action("4")] * 10)
    assert (terminated, truncated, info["keys"]) == (False, True, 3)
    with pytest.raises(ValueError):
        env.step([])
    with pytest.raises(ValueError):
        env.step(np.zeros((2, 2), dtype=np.int64))
    with pytest.raises(TypeError):
        env.step([[0]])


def single_reference(singles, vector, games, chunk, restarting):
    """What each single env gives for its game's chunk of keys, stepped one
    by one, as a VectorEnv's step of many keys must give it."""
    want = []
    for i in range(games):
        env = singles[i]
        if restarting[i]:
            # The vector started the game again: the same maze, from its start.
            obs, info = env.reset(seed=vector.summary(i)["seed"])
            want.append((obs["cells"].copy(), obs["cursor"].copy(), int(obs["bells"]), 0.0, False, False, info, 0))
            continue
        reward, bells, used = 0.0, 0, 0
        for action in chunk[i]:
            obs, r, t, tr, info = env.step(int(action))
            reward, bells, used = reward + r, bells + int(obs["bells"]), used + 1
            if t or tr:
                break
        want.append((obs["cells"].copy(), obs["cursor"].copy(), bells, reward, t, tr, info, used))
    return want


def vector_results(obs, rewards, terminated, truncated, infos, i):
    info = {name: codes[infos[name][i]] for name, codes in
            (("phase", zorka.PHASES), ("outcome", zorka.OUTCOMES), ("wait", zorka.WAITS))}
    return (obs["cells"][i].copy(), obs["cursor"][i].copy(), int(obs["bells"][i]), float(rewards[i]),
            bool(terminated[i]), bool(truncated[i]), info, int(infos["keys"][i]))


@pytest.mark.parametrize("asynchronous", [False, True])
def test_a_vector_step_of_many_keys_equals_single_games_stepped_key_by_key(asynchronous):
    # Random players until they die or are cut off (after 900 keys), in
    # chunks of changing size, through the games' restarts; stepped at once
    # or in two halves, with the caller busy in between.
    games, rng = 4, np.random.default_rng(11)
    vector = zorka.VectorEnv(games, seed=60, max_steps=900, threads=2)
    singles = [zorka.Env(max_steps=900) for _ in range(games)]
    obs, _ = vector.reset()
    for i, env in enumerate(singles):
        assert np.array_equal(env.reset(seed=60 + i)[0]["cells"], obs["cells"][i])
    restarting, ends = [False] * games, {"terminated": 0, "truncated": 0}
    used = 0  # keys the games used, as the vector also counts them
    opening = np.array([[zorka.action(k) for k in "445 \r\r"]] * games)
    for n, k in enumerate([6] + [1, 7, 64, 3, 200, 33] * 12):
        chunk = opening if n == 0 else rng.integers(0, len(zorka.KEYS), size=(games, k))
        actions = chunk if n % 4 else [list(row) for row in chunk]  # lists of rows are actions too
        if asynchronous:
            vector.step_async(actions)
            assert vector.pending
            sum(range(2000))  # the caller's own work, while the games step
            results = vector.step_wait()
        else:
            results = vector.step(actions)
        used += int(results[4]["keys"].sum())
        assert vector.keys_used == used, f"call {n}"
        want = single_reference(singles, vector, games, chunk, restarting)
        for i in range(games):
            got = vector_results(*results, i)
            for x, y, what in zip(got, want[i], ("cells", "cursor", "bells", "reward", "terminated", "truncated",
                                                 "info", "keys")):
                assert np.array_equal(x, y) if what in ("cells", "cursor") else x == y, f"call {n} game {i}: {what}"
            if (got[4] or got[5]) and got[7] < k:
                ends["terminated" if got[4] else "truncated"] += 1
            restarting[i] = got[4] or got[5]
    assert ends["terminated"] and ends["truncated"], ends  # both ends came inside a chunk


def test_vector_misuse_is_refused():
    vector = zorka.VectorEnv(3, seed=1, threads=1)
    with pytest.raises(RuntimeError):
        vector.step_async(np.zeros(3, dtype=np.int64))  # before reset
    vector.reset()
    with pytest.raises(RuntimeError):
        vector.step_wait()  # nothing started
    for bad in (np.zeros((3, 0), dtype=np.int64), np.zeros((3, 2, 2), dtype=np.int64), [[0, 1], [0], [1, 1]],
                [[0], 1, 2], np.full((3, 2), len(zorka.KEYS))):
        with pytest.raises(ValueError):
            vector.step(bad)
    vector.step_async(np.zeros((3, 5), dtype=np.int64))
    # While the games step, nothing else may touch them.
    for call in (lambda: vector.step(np.zeros(3, dtype=np.int64)), lambda: vector.step_async([0, 0, 0]),
                 lambda: vector.reset(), lambda: vector.summary(0), lambda: vector.render(1)):
        with pytest.raises(RuntimeError):
            call()
    _, _, _, _, info = vector.step_wait()
    assert list(info["keys"]) == [5, 5, 5] and not vector.pending
    # A VectorEnv dropped with a step under way waits for it.
    other = zorka.VectorEnv(8, seed=2, threads=3)
    other.reset()
    other.step_async(np.zeros((8, 300), dtype=np.int64))
    del other
