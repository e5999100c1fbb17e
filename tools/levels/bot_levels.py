#!/usr/bin/python3
"""Plays the story levels of worlds 2 to 6 with the level bot against their design tables.

Usage:
  bot_levels.py check BOT ROOT TABLE...  play every level of each table in both modes and check it
  bot_levels.py tune BOT ROOT TABLE...   play them and write the bot's scores into the tables

BOT is the fryhaven_bot program, ROOT the folder holding the built resources/ (whose packs were
made from these tables). Every level is played once with the same seed: the headless level
replays a seed exactly, so one play is the level's score.

check fails a level the bot loses, and a level it wins by more than the
design allows: a score more than ALLOWED_GAIN above the score the table recorded for it, the
one its goals were set from (the goals would then be too easy for what the level has become).
It prints one line a level and closes with "N passed, N failed".

tune records the bot's scores as each row's "bot" entry, changing nothing else in the file, so
the next build sets the goals from them; a level the bot scores nothing on keeps its entry and
is named, since no goal can be set from it.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

SEED = 7
# Plays side by side: few while checking, beside the other tests; more while tuning.
CHECK_WORKERS = 2
TUNE_WORKERS = 6
ALLOWED_GAIN = 3.0
RESULT = re.compile(r"score (\d+) goal (\d+) expert (\d+)")
BOT_ENTRY = re.compile(r'"bot": \{[^}]*\}')


def play(bot, root, world, level, expert):
    """The bot's (score, goal, expert goal) on one level, or None when it could not play it."""
    story = (world - 1) * 10 + level
    command = [bot, "--root", root, "--level", str(story), "--seed", str(SEED)] + (["--expert"] if expert else [])
    with tempfile.TemporaryDirectory() as home:
        # Each run keeps its player data to itself, so runs side by side never meet.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home)
        done = subprocess.run(command, capture_output=True, text=True, env=env, check=False)
    found = RESULT.search(done.stdout)
    return tuple(int(value) for value in found.groups()) if found else None


def plays(bot, root, tables, workers):
    """Every (table, level, mode) with its result, played side by side."""
    jobs = [(path, table, level, expert) for path, table in tables
            for level in range(1, len(table["levels"]) + 1) for expert in (False, True)]

    def run(job):
        return play(bot, root, job[1]["world"], job[2], job[3])

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return list(zip(jobs, pool.map(run, jobs)))


def check(bot, root, tables):
    passed = failed = 0
    for (_, table, level, expert), result in plays(bot, root, tables, CHECK_WORKERS):
        mode = "expert" if expert else "casual"
        name = f"world {table['world']} level {level} {mode}"
        measured = table["levels"][level - 1]["bot"][mode]
        if result is None:
            problem = "the bot could not play it"
        else:
            score, goal, top = result
            line = f"{name}: score {score}, goal {goal}, expert {top}, recorded {measured}"
            if goal == 0:
                problem = "the level has no goal: its pack is missing or broken"
            elif score < goal:
                problem = f"lost: score {score}, goal {goal}"
            elif score > measured * (1 + ALLOWED_GAIN):
                problem = (f"won by more than the design allows: score {score}, goal {goal}, "
                           f"recorded score {measured} (tools/levels/bot_levels.py tune records the new one)")
            else:
                problem = None
                print(line)
        if problem:
            print(f"ERROR: {name}: {problem}")
            failed += 1
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def tune(bot, root, tables):
    scores = {}
    for (path, table, level, expert), result in plays(bot, root, tables, TUNE_WORKERS):
        mode = "expert" if expert else "casual"
        score = result[0] if result else 0
        if score == 0:
            print(f"ERROR: {path}: level {level} {mode}: the bot scores nothing; its entry stays", file=sys.stderr)
            score = table["levels"][level - 1]["bot"][mode]
        scores.setdefault(path, {}).setdefault(level, {})[mode] = score
    for path, levels in scores.items():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        entries = iter(sorted(levels))
        text = BOT_ENTRY.sub(lambda _: '"bot": ' + json.dumps(levels[next(entries)]), text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{path}: " + ", ".join(f"{n}: {s['casual']}/{s['expert']}" for n, s in sorted(levels.items())))
    return 0


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("check", "tune"):
        print(__doc__, file=sys.stderr)
        return 2
    action, bot, root, paths = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    tables = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            tables.append((path, json.load(f)))
    return (check if action == "check" else tune)(bot, root, tables)


if __name__ == "__main__":
    sys.exit(main())
