"""The example bots of docs/BOTS.md, run briefly as a reader would run them:
each must finish, say how its games ended, and (the C++ walker) leave a
recording that the game replays."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = os.environ.get("ZORKA_BINARY")
ENDS = r"(victory|death|none)"


def run_example(*args):
    run = subprocess.run([sys.executable, str(ROOT / "examples" / args[0]), *map(str, args[1:])], capture_output=True,
                         text=True, timeout=120, env=os.environ)
    assert run.returncode == 0, run.stderr
    return run.stdout.splitlines()


@pytest.mark.parametrize("example", ["random_bot.py", "greedy_bot.py"])
def test_a_single_game_bot_reports_every_game(example):
    lines = run_example(example, 3, 2000)
    games = [line for line in lines if line.startswith("maze")]
    assert len(games) == 3, lines
    for n, line in enumerate(games):
        assert re.match(rf"maze +{n}: {ENDS} ", line), line
        steps = int(re.search(r"after (\d+) steps", line).group(1))
        assert 0 < steps <= 2000, line


def test_the_vector_bot_counts_its_steps_and_ends():
    lines = run_example("vector_bot.py", 4, 32, 0.3)
    ended = re.match(r"4 games, 32 keys a call, \d+ threads: games ended (\{.*\})", lines[0])
    assert ended, lines
    steps = re.match(r"([\d,]+) steps in ", lines[1])
    assert steps and int(steps.group(1).replace(",", "")) > 0, lines


@pytest.mark.skipif(not BINARY, reason="ZORKA_BINARY is not set")
def test_the_cpp_walker_records_a_game_that_replays(tmp_path):
    walker = pathlib.Path(BINARY).with_name("zorka_walk")
    if not walker.exists():
        pytest.skip("zorka_walk was not built here (it needs Boost.Context)")
    recording = tmp_path / "walk.zrec"
    run = subprocess.run([str(walker), "3", str(recording)], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert re.match(rf"maze 3: {ENDS} after \d+ steps, level \d+, ", run.stdout), run.stdout
    replay = subprocess.run([BINARY, "--headless", "--replay", str(recording)], capture_output=True, timeout=120)
    assert replay.returncode == 0, replay.stderr
