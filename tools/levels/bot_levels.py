#!/usr/bin/python3
"""Plays the story levels of the six worlds with the level bot against their design tables.

Usage:
  bot_levels.py check BOT ROOT TABLE...  play every level of each table in both modes and check it
  bot_levels.py tune BOT ROOT TABLE... [--draws FIRST-LAST]
                                        play them and write the bot's scores into the tables

BOT is the fryhaven_bot program, ROOT the folder holding the built resources/ (whose packs were
made from these tables). Every level is played once with the same seed: the headless level
replays a seed exactly, so one play is the level's score.

check fails a level the bot loses, and a level it wins by more than the
design allows: a score more than ALLOWED_GAIN above the score the table recorded for it, the
one its goals were set from (the goals would then be too easy for what the level has become).
It prints one line a level and closes with "N passed, N failed".

tune plays every level in VARIANTS draws of its design (the row's "variant", see level_gen.py;
--draws names others, as 6-11), written apart from the build, and keeps, among those and the
draw the row already records, for each world and mode the draws whose bot scores rise
best through the world's ten levels: closest to a straight rise from the first level's score to
the last's, a fall costing far more than a miss. It records the chosen "variant" and the bot's
score on it ("bot") in each row, changing nothing else in the file, so the next build sets the
goals from them. A level the bot scores nothing on in every draw keeps its entries and is named,
since no goal can be set from it.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SEED = 7
# Plays side by side: few while checking, beside the other tests; more while tuning.
CHECK_WORKERS = 2
TUNE_WORKERS = 6
ALLOWED_GAIN = 3.0
VARIANTS = 6
# A score below this leaves no room between a goal and an expert goal: the draw is not used.
LEAST_SCORE = 50
# What a fall from one level to the next costs against a miss of the straight rise, per point.
FALL_WEIGHT = 10
RESULT = re.compile(r"level (\d+) \w+ seed \d+: score (\d+) goal (\d+) expert (\d+) margin [+-]?\d+ \((won|lost)")
ROW_ENTRIES = re.compile(r'("variant": \{[^}]*\},\s*)?"bot": \{[^}]*\}')
GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_gen.py")


def play_world(bot, root, world, levels, expert, seed=SEED):
    """{level in the world: (score, goal, expert goal, won)} of the levels (a range) the bot
    played, all in one run of the program; a level it could not play is left out."""
    first, last = (world - 1) * 10 + min(levels), (world - 1) * 10 + max(levels)
    command = [bot, "--root", root, "--level", f"{first}-{last}", "--seed", str(seed)] + (["--expert"] if expert else [])
    with tempfile.TemporaryDirectory() as home:
        # Each run keeps its player data to itself, so runs side by side never meet.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home)
        done = subprocess.run(command, capture_output=True, text=True, env=env, check=False)
    played = {}
    for found in RESULT.finditer(done.stdout):
        story, score, goal, top, outcome = found.groups()
        played[int(story) - (world - 1) * 10] = (int(score), int(goal), int(top), outcome == "won")
    return played


def plays(bot, roots, tables, workers):
    """For each root, every (table, level, mode) with its (score, goal, expert goal) or None.
    Each world and mode of a root is played in one run of the program, the runs side by side."""
    runs = [(root, table, expert) for root in roots for _, table in tables for expert in (False, True)]

    def run(job):
        root, table, expert = job
        return play_world(bot, root, table["world"], range(1, len(table["levels"]) + 1), expert)

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        played = dict(zip(((root, table["world"], expert) for root, table, expert in runs), pool.map(run, runs)))
    results = {}
    for root in roots:
        for path, table in tables:
            for level in range(1, len(table["levels"]) + 1):
                for expert in (False, True):
                    result = played[(root, table["world"], expert)].get(level)
                    results.setdefault(root, []).append(((path, table, level, expert), result[:3] if result else None))
    return results


def check(bot, root, tables):
    passed = failed = 0
    for (_, table, level, expert), result in plays(bot, [root], tables, CHECK_WORKERS)[root]:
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


def mirror_root(build_root, folder):
    """A root holding a copy of the build's resources, its level packs left out (the game finds
    its files by walking real folders); returns its levels folder."""
    skip_packs = shutil.ignore_patterns("pack*.xml")
    shutil.copytree(os.path.join(build_root, "resources"), os.path.join(folder, "resources"), ignore=skip_packs)
    return os.path.join(folder, "resources", "assets", "config", "levels")


def draw_roots(build_root, tables, scratch, draws):
    """One root per draw, its packs made from the tables with every row on that draw, and the
    (table, level, draw) whose draw breaks a rule (its row is written on draw 0 there)."""
    roots, broken = [], set()
    for variant in draws:
        folder = os.path.join(scratch, f"draw{variant}")
        levels = mirror_root(build_root, folder)
        for path, table in tables:
            drawn = json.loads(json.dumps(table))
            for row in drawn["levels"]:
                row["variant"] = {"casual": variant, "expert": variant}
                row["bot"] = {"casual": 1000, "expert": 1000}  # any goals: only the guests are played
            while True:
                copy = os.path.join(folder, os.path.basename(path))
                with open(copy, "w", encoding="utf-8") as f:
                    json.dump(drawn, f)
                done = subprocess.run([sys.executable, GENERATOR, levels, copy], capture_output=True, text=True,
                                      check=False)
                faulty = re.search(r": level (\d+): ", done.stderr)
                if not done.returncode:
                    break
                if not faulty or drawn["levels"][int(faulty.group(1)) - 1]["variant"]["casual"] == 0:
                    raise RuntimeError(done.stderr.strip())
                broken.add((path, int(faulty.group(1)), variant))
                drawn["levels"][int(faulty.group(1)) - 1]["variant"] = {"casual": 0, "expert": 0}
        roots.append((variant, folder))
    return roots, broken


def rising_choice(scores):
    """The draw of each level (scores[level][draw]) whose scores come closest to a straight rise."""
    scores = [[s if s >= LEAST_SCORE else 0 for s in level] for level in scores]
    playable = [[s for s in level if s > 0] or [0] for level in scores]
    first, last = sorted(playable[0])[len(playable[0]) // 2], max(playable[-1])
    last = max(last, first)
    target = [first + (last - first) * n / max(len(scores) - 1, 1) for n in range(len(scores))]
    # best[d]: (cost, choices) of the levels so far ending on draw d
    best = {d: (abs(score - target[0]) + (10 ** 9 if score == 0 else 0), [d]) for d, score in enumerate(scores[0])}
    for n in range(1, len(scores)):
        step = {}
        for d, score in enumerate(scores[n]):
            miss = abs(score - target[n]) + (10 ** 9 if score == 0 else 0)
            step[d] = min((cost + miss + FALL_WEIGHT * max(0, scores[n - 1][p] - score), chosen + [d])
                          for p, (cost, chosen) in best.items())
        best = step
    return min(best.values())[1]


def tune(bot, root, tables, draws=range(VARIANTS)):
    scratch = tempfile.mkdtemp(prefix="bot_levels_")
    try:
        roots, broken = draw_roots(root, tables, scratch, draws)
        results = {}
        played = plays(bot, [draw_root for _, draw_root in roots], tables, TUNE_WORKERS)
        for variant, draw_root in roots:
            for (path, table, level, expert), result in played[draw_root]:
                mode = "expert" if expert else "casual"
                usable = result and (path, level, variant) not in broken
                results.setdefault((path, mode), {}).setdefault(level, {})[variant] = result[0] if usable else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for path, table in tables:
        rows = table["levels"]
        for mode in ("casual", "expert"):
            # Each level's candidates: (score, draw), the draw the row records first.
            candidates = []
            for n, row in enumerate(rows, 1):
                recorded = row.get("variant", {}).get(mode, 0)
                played = results[(path, mode)][n]
                known = [(row["bot"][mode], recorded)] if recorded not in played else []
                candidates.append(known + [(played[v], v) for v in sorted(played)])
            choices = rising_choice([[score for score, _ in level] for level in candidates])
            for n, (row, level, choice) in enumerate(zip(rows, candidates, choices), 1):
                score, draw = level[choice]
                if score < LEAST_SCORE:
                    print(f"ERROR: {path}: level {n} {mode}: the bot scores nothing on any draw; its entries stay",
                          file=sys.stderr)
                    continue
                row.setdefault("variant", {"casual": 0, "expert": 0})[mode] = draw
                row["bot"][mode] = score
        with open(path, encoding="utf-8") as f:
            text = f.read()
        entries = iter(rows)

        def entry(_):
            row = next(entries)
            variant = row.get("variant", {"casual": 0, "expert": 0})
            return f'"variant": {json.dumps(variant)},\n      "bot": {json.dumps(row["bot"])}'
        text = ROW_ENTRIES.sub(entry, text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{path}: " + ", ".join(f"{n}: {r['bot']['casual']}/{r['bot']['expert']}" for n, r in enumerate(rows, 1)))
    return 0


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("check", "tune"):
        print(__doc__, file=sys.stderr)
        return 2
    action, bot, root, paths = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    draws = range(VARIANTS)
    if "--draws" in paths:
        at = paths.index("--draws")
        first, last = (int(v) for v in paths[at + 1].split("-"))
        draws, paths = range(first, last + 1), paths[:at] + paths[at + 2:]
    tables = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            tables.append((path, json.load(f)))
    return check(bot, root, tables) if action == "check" else tune(bot, root, tables, draws)


if __name__ == "__main__":
    sys.exit(main())
