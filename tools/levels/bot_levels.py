#!/usr/bin/python3
"""Plays the story levels of the six worlds with the level bots against their design tables.

Usage:
  bot_levels.py sweep BOT ROOT TABLE... [--seeds 1-20] [--workers N] [--modes casual,expert]
      play every level of each table in the modes over the seeds with both players and write
      each row's score bands into its table
  bot_levels.py check BOT ROOT TABLE... [--seeds 1-5] [--workers N] [--replay FILE]
      play every built level in both modes over the seeds with the person-like player and check
      each level's win rate; with --replay also compare the plays, and the fast bot's on the
      first seed, with the replay table FILE
  bot_levels.py replay BOT ROOT TABLE... --replay FILE [--players fast,person] [--seeds 1-5]
                [--workers N] [--write]
      play every built level in both modes over the seeds with the players and compare each play
      with its row in the replay table FILE, or with --write record the plays into it
  bot_levels.py tune BOT ROOT TABLE... [--draws 0-5] [--seeds 1-5] [--workers N]
      play other draws of every level with the person-like player and write into the tables the
      draws whose scores rise best through each world

BOT is the fryhaven_bot program, ROOT the folder holding the built resources/. A run of BOT plays
the ten levels of one world in one mode with one player ("--player fast|person") on one seed; the
runs go side by side, WORKERS of them (all the cores for a sweep, two for the check, which runs
beside other tests). The headless level replays a seed exactly, so a play on a seed is the
level's score on it.

sweep plays packs it makes from the tables themselves (with any goals: only the guests are
played), so it needs only the build's other resources. Per row it records, per mode and player,
the list of scores by seed ("bands", see level_gen.py) and the table's "band_seeds", changing
nothing else in the file; the next build sets the goals from them. A sweep of one mode (after a
change only the expert story sees) keeps the other mode's bands, so it must play the seeds they
were played on. It names with one "ERROR: " line each level a player could not play and each row
whose bands allow no goal that keeps its win rates (level_gen.world_goals), and closes with the
CPU minutes the plays took.

check plays the built packs and fails a level whose person-like player wins less than its rate on
the seeds (casual: nine in ten, a world's first level every seed; expert: a third), naming the
seeds lost with the score, goal and margin of each. A level no goal could keep at its rate when
the goals were set (its recorded bands lose those seeds too) is a content fault on record: it is
named on every run, and fails only when it now wins fewer seeds than recorded. The default seeds are those the goals were
set to keep (level_gen.CHECK_SEEDS). It prints one line a level and mode and closes with
"N passed, N failed". With --replay it then plays the fast bot on the first seed too and
compares both players' plays as replay does.

replay keeps the levels' behaviour from changing unseen: the replay table (tests/fixtures/replay/
replay_table.tsv) holds one row per level, mode, player and seed with what the play came to: the
score, the guests seated, the clicks, the guests and cars lost and the game time it took. A
change of the game's code that is meant to keep its rules plays every row the same; replay names
each row that differs, recorded against now, and fails. A change of the content or the rules
records the table again with --write (only the rows played are replaced). The default seeds are
the check's, the players both; "make replay-check" and "make replay-table" run it over every
world.

tune plays every level in the draws of its design (the row's "variant", see level_gen.py) that
--draws names, and in the draw the row records, with the person-like player over the seeds, and
keeps for each world and mode the draws whose median scores rise best through the world's ten
levels: closest to a straight rise from the first level's median to the last's, a fall costing
far more than a miss. It writes the chosen "variant" of each row, changing nothing else in the
file; a sweep then records the bands the goals come from. A draw that breaks a design rule is
left out, and a level the player scores nothing on in every draw keeps its draw and is named.
"""
import collections
import concurrent.futures
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_gen  # noqa: E402

SWEEP_SEEDS = range(1, 21)
CHECK_WORKERS = 2
TUNE_DRAWS = range(6)
# A median below this leaves no room for a goal: the draw is not used.
LEAST_SCORE = 50
# What a fall from one level to the next costs against a miss of the straight rise, per point.
FALL_WEIGHT = 10
PLAYERS = ("fast", "person")
MODES = (("casual", False), ("expert", True))
RESULT = re.compile(r"level (\d+) \w+ seed \d+: score (\d+) goal (\d+) expert (\d+) margin [+-]?\d+ \((won|lost)"
                    r"(?:; (\d+) guests seated, (\d+) clicks, (\d+) lost, (\d+) cars lost, ([\d.]+) s)?")
# One play as the bot reports it; `replayed` holds what the replay table keeps of it (or None when
# the bot does not say).
Play = collections.namedtuple("Play", "score goal expert won replayed")
REPLAY_COLUMNS = ("level", "mode", "player", "seed", "score", "seated", "clicks", "lost", "cars_lost", "seconds")
# A row's bands, whichever players and modes they hold, or the score entry they replace.
ROW_BANDS = re.compile(r'"(?:bands|bot)": \{(?:[^{}]|\{(?:[^{}]|\{[^{}]*\})*\})*\}')
TABLE_SEEDS = re.compile(r'"band_seeds": \[[^\]]*\],\n\s*')
ROW_VARIANT = re.compile(r'"variant": \{[^}]*\}')
GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_gen.py")


class BotFailed(Exception):
    pass


def play_world(bot, root, world, levels, expert, seed, player=None):
    """{level in the world: Play} of the levels (a range) the player played, all in one run of the
    program; a level it could not play is left out."""
    first, last = (world - 1) * 10 + min(levels), (world - 1) * 10 + max(levels)
    command = [bot, "--root", root, "--level", f"{first}-{last}", "--seed", str(seed)]
    command += (["--expert"] if expert else []) + (["--player", player] if player else [])
    with tempfile.TemporaryDirectory() as home:
        # Each run keeps its player data to itself, so runs side by side never meet.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home)
        done = subprocess.run(command, capture_output=True, text=True, env=env, check=False)
    played = {}
    for found in RESULT.finditer(done.stdout):
        story, score, goal, top, outcome = found.groups()[:5]
        replayed = (score,) + found.groups()[5:] if found.group(6) else None
        played[int(story) - (world - 1) * 10] = Play(int(score), int(goal), int(top), outcome == "won", replayed)
    if not played and done.returncode:
        raise BotFailed(f"{' '.join(command)} played nothing: {done.stderr.strip()}")
    return played


def play_all(bot, root, tables, players, seeds, workers, modes=MODES):
    """{(world, mode, player, seed): {level: Play}}, one run each."""
    jobs = [(table["world"], mode, expert, player, seed) for _, table in tables for mode, expert in modes
            for player in players for seed in seeds]

    def run(job):
        world, _, expert, player, seed = job
        return play_world(bot, root, world, range(1, level_gen.LEVELS_PER_WORLD + 1), expert, seed, player)

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return {(w, m, p, s): played for (w, m, _, p, s), played in zip(jobs, pool.map(run, jobs))}


def cpu_minutes():
    """The CPU time the finished child processes took so far."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (used.ru_utime + used.ru_stime) / 60


def recorded_wins(table, level, mode, plays):
    """How many of the plays' seeds the person-like player won in the table's recorded bands
    against the goals now built, or None when the bands do not hold those seeds."""
    first, last = table.get("band_seeds", [0, 0])
    scores = table["levels"][level - 1].get("bands", {}).get(mode, {}).get("person", [])
    wins = 0
    for seed, result in plays:
        if result is None or not first <= seed <= last or seed - first >= len(scores):
            return None
        wins += scores[seed - first] >= result.goal > 0
    return wins


def check(bot, root, tables, seeds, workers, replay_path=None):
    started = cpu_minutes()
    played = play_all(bot, root, tables, ["person"], seeds, workers)
    # The replay compares the person-like player's plays the check makes anyway and, for a fifth
    # more plays, the fast bot's on the first seed (make replay-check compares them all).
    fast = play_all(bot, root, tables, ["fast"], seeds[:1], workers) if replay_path else {}
    passed = failed = known = 0
    for _, table in tables:
        world = table["world"]
        for mode, _ in MODES:
            for level in range(1, level_gen.LEVELS_PER_WORLD + 1):
                least = level_gen.level_rates(level, mode)["person"][0]
                needed = level_gen.wins_needed(least, len(seeds))
                plays = [(seed, played[(world, mode, "person", seed)].get(level)) for seed in seeds]
                problem = rate_problem(plays, needed)
                name = f"world {world} level {level} {mode}"
                wins = sum(bool(result and result.won) for _, result in plays)
                recorded = recorded_wins(table, level, mode, plays)
                if problem and recorded is not None and recorded < needed and wins >= recorded:
                    # No goal kept the rate when the goals were set (the sweep named the level): a
                    # content fault on record, named on every run; playing worse than that fails.
                    print(f"ERROR: {name}: {problem} (a content fault on record: {recorded} won when the "
                          f"goals were set)")
                    known += 1
                elif problem:
                    print(f"ERROR: {name}: {problem}")
                    failed += 1
                else:
                    wins = sum(result.won for _, result in plays)
                    margins = [result.score - result.goal for _, result in plays]
                    print(f"{name}: won {wins} of {len(plays)} seeds, needs {needed}; margins "
                          f"{min(margins):+} to {max(margins):+}")
                    passed += 1
    print(f"{passed} passed, {known} content faults on record, {failed} failed "
          f"({cpu_minutes() - started:.1f} CPU minutes)")
    differing = compare_replay(replay_path, {**played, **fast}) if replay_path else 0
    return 1 if failed or differing else 0


def rate_problem(plays, needed):
    """What fails a level whose plays [(seed, Play or None)] the person-like player must win
    `needed` of, or None."""
    if any(result is None for _, result in plays):
        unplayed = [str(seed) for seed, result in plays if result is None]
        return f"the person-like player could not play it on seeds {', '.join(unplayed)}"
    if any(result.goal == 0 for _, result in plays):
        return "the level has no goal: its pack is missing or broken"
    lost = [(seed, result.score, result.goal) for seed, result in plays if not result.won]
    if len(plays) - len(lost) >= needed:
        return None
    seeds = ", ".join(f"{seed} (score {score}, goal {goal}, margin {score - goal:+})" for seed, score, goal in lost)
    return f"the person-like player won {len(plays) - len(lost)} of {len(plays)} seeds, needs {needed}; lost seeds {seeds}"


def made_root(build_root, tables, folder, variant=None):
    """Makes in folder a root holding the build's resources with packs made from the tables (with
    their present goals, which the thrifty shop's cash follows; a row without bands gets any), every
    row on draw `variant` when one is given.
    Returns the (path, level) whose draw breaks a design rule, each named with one "ERROR: " line;
    those are written on the draw their row records."""
    shutil.copytree(os.path.join(build_root, "resources"), os.path.join(folder, "resources"),
                    ignore=shutil.ignore_patterns("pack*.xml"))
    levels = os.path.join(folder, "resources", "assets", "config", "levels")
    broken = set()
    for path, table in tables:
        drawn = json.loads(json.dumps(table))
        # The goals the table holds now stay (the thrifty shop spends what reaching them pays); a
        # table without bands gets any.
        if not all("bands" in row for row in drawn["levels"]):
            drawn["band_seeds"] = [0, 0]
            for row in drawn["levels"]:
                row["bands"] = {mode: {player: [1000] for player in PLAYERS} for mode, _ in MODES}
        for row in drawn["levels"]:
            if variant is not None:
                row["variant"] = {"casual": variant, "expert": variant}
        copy = os.path.join(folder, os.path.basename(path))
        while True:
            with open(copy, "w", encoding="utf-8") as f:
                json.dump(drawn, f)
            done = subprocess.run([sys.executable, GENERATOR, levels, copy], capture_output=True, text=True,
                                  check=False)
            if not done.returncode:
                break
            faulty = re.search(r": level (\d+): (.*)", done.stderr)
            level = int(faulty.group(1)) if faulty else 0
            if variant is None or not faulty or drawn["levels"][level - 1]["variant"] == table["levels"][level - 1]["variant"]:
                raise RuntimeError(done.stderr.strip())
            print(f"ERROR: {path}: level {level}: draw {variant} breaks a design rule ({faulty.group(2)}); "
                  "it is left out")
            broken.add((path, level))
            drawn["levels"][level - 1]["variant"] = table["levels"][level - 1]["variant"]
    return broken


def sweep(bot, root, tables, seeds, workers, modes=MODES):
    if len(modes) < len(MODES):
        for path, table in tables:
            if table.get("band_seeds") != [seeds[0], seeds[-1]]:
                print(f"ERROR: {path}: its bands were played on seeds {table.get('band_seeds')}; a sweep of "
                      f"{', '.join(mode for mode, _ in modes)} alone plays those")
                return 1
    started, clock = cpu_minutes(), time.monotonic()
    with tempfile.TemporaryDirectory(prefix="bot_levels_") as scratch:
        made_root(root, tables, scratch)
        played = play_all(bot, scratch, tables, PLAYERS, seeds, workers, modes)
    spent, wall = cpu_minutes() - started, (time.monotonic() - clock) / 60
    faults = 0
    for path, table in tables:
        world = table["world"]
        table["band_seeds"] = [seeds[0], seeds[-1]]
        for level, row in enumerate(table["levels"], 1):
            # The modes not played keep their bands.
            row["bands"] = {mode: row.get("bands", {}).get(mode, {}) for mode, _ in MODES}
            for mode, _ in modes:
                row["bands"][mode] = {}
                for player in PLAYERS:
                    scores = []
                    for seed in seeds:
                        result = played[(world, mode, player, seed)].get(level)
                        if result is None:
                            print(f"ERROR: {path}: level {level} {mode}: the {player} player could not play "
                                  f"seed {seed}; it counts as 0")
                            faults += 1
                        # A level that never ended (score over its goal, yet lost) stalled: no score.
                        stalled = result and not result.won and result.goal > 0 and result.score >= result.goal
                        scores.append(result.score if result and not stalled else 0)
                    row["bands"][mode][player] = scores
        write_bands(path, table)
        goals, problems = level_gen.world_goals(table)
        for level, mode, problem in problems:
            print(f"ERROR: {path}: level {level} {mode}: {problem}")
        faults += len(problems)
        print(f"{path}: goals " + ", ".join(f"{n}: {c[0]}/{e[0]}" for n, (c, e) in
                                            enumerate(zip(goals["casual"], goals["expert"]), 1)))
    plays = len(tables) * len(modes) * len(PLAYERS) * len(seeds) * level_gen.LEVELS_PER_WORLD
    print(f"sweep: {plays} level plays on seeds {seeds[0]}-{seeds[-1]} in {spent:.1f} CPU minutes "
          f"({wall:.1f} minutes with {workers} side by side)")
    return 1 if faults else 0


def replay_rows(played):
    """{(story level, mode, player, seed): the row's other columns} of the plays; a level that was
    not played, or whose play the bot did not describe, is a row of dashes."""
    rows = {}
    for (world, mode, player, seed), levels in played.items():
        for level in range(1, level_gen.LEVELS_PER_WORLD + 1):
            result = levels.get(level)
            columns = result.replayed if result and result.replayed else ("-",) * (len(REPLAY_COLUMNS) - 4)
            rows[((world - 1) * level_gen.LEVELS_PER_WORLD + level, mode, player, seed)] = tuple(columns)
    return rows


def read_replay(path):
    """The replay table's rows as replay_rows gives them; a missing file holds none."""
    rows = {}
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#") or fields[0] == REPLAY_COLUMNS[0] or len(fields) != len(REPLAY_COLUMNS):
                continue
            rows[(int(fields[0]), fields[1], fields[2], int(fields[3]))] = tuple(fields[4:])
    return rows


def write_replay(path, played):
    """Writes the plays' rows into the replay table, in place of the same rows, the others kept."""
    rows = read_replay(path)
    rows.update(replay_rows(played))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("# What each play of the story levels came to (tools/levels/bot_levels.py replay --write).\n")
        f.write("\t".join(REPLAY_COLUMNS) + "\n")
        for key in sorted(rows, key=lambda k: (k[0], [m for m, _ in MODES].index(k[1]), k[2], k[3])):
            f.write("\t".join(str(v) for v in key + rows[key]) + "\n")
    print(f"{path}: {len(played) * level_gen.LEVELS_PER_WORLD} plays recorded, {len(rows)} rows")


def compare_replay(path, played):
    """Names each play that differs from its row in the replay table; returns how many did."""
    recorded = read_replay(path)
    differing = 0
    names = REPLAY_COLUMNS[4:]
    for key, now in sorted(replay_rows(played).items()):
        was = recorded.get(key)
        if was == now:
            continue
        differing += 1
        level, mode, player, seed = key
        said = ", ".join(f"{name} {old}->{new}" for name, old, new in zip(names, was, now) if old != new) if was \
            else "not in the table"
        print(f"ERROR: replay: level {level} {mode} {player} seed {seed}: {said}")
    print(f"replay: {len(played) * level_gen.LEVELS_PER_WORLD - differing} plays as recorded, {differing} differ "
          f"({path})")
    return differing


def replay(bot, root, tables, players, seeds, workers, path, write):
    played = play_all(bot, root, tables, players, seeds, workers)
    if write:
        write_replay(path, played)
        return 0
    return 1 if compare_replay(path, played) else 0


def write_bands(path, table):
    """Writes the table's band seeds and each row's bands into its file, the rest as it was."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rows = iter(table["levels"])

    def bands(_):
        modes = (f'        "{mode}": {json.dumps(players)}' for mode, players in next(rows)["bands"].items())
        return '"bands": {\n' + ",\n".join(modes) + "\n      }"
    text = ROW_BANDS.sub(bands, text)
    text = TABLE_SEEDS.sub("", text).replace('  "levels": [', f'  "band_seeds": {json.dumps(table["band_seeds"])},\n'
                                                              '  "levels": [', 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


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


def tune(bot, root, tables, draws, seeds, workers):
    # Each level's candidates per mode: [(median, draw)], the draw the row records first.
    candidates = {}
    with tempfile.TemporaryDirectory(prefix="bot_levels_") as scratch:
        for variant in [None] + list(draws):
            folder = os.path.join(scratch, f"draw{variant}")
            broken = made_root(root, tables, folder, variant)
            played = play_all(bot, folder, tables, ["person"], seeds, workers)
            for path, table in tables:
                for mode, _ in MODES:
                    for level, row in enumerate(table["levels"], 1):
                        draw = row["variant"][mode] if variant is None else variant
                        scores = [getattr(played[(table["world"], mode, "person", seed)].get(level), "score", 0)
                                  for seed in seeds]
                        if (path, level) not in broken:
                            candidates.setdefault((path, mode, level), []).append((level_gen.median(scores), draw))
    for path, table in tables:
        rows = table["levels"]
        for mode, _ in MODES:
            levels = [candidates[(path, mode, n)] for n in range(1, len(rows) + 1)]
            choices = rising_choice([[median for median, _ in level] for level in levels])
            for n, (row, level, choice) in enumerate(zip(rows, levels, choices), 1):
                median, draw = level[choice]
                if median < LEAST_SCORE:
                    print(f"ERROR: {path}: level {n} {mode}: the person-like player scores nothing on any draw; "
                          "its draw stays")
                    continue
                row["variant"][mode] = draw
        with open(path, encoding="utf-8") as f:
            text = f.read()
        variants = iter(rows)
        text = ROW_VARIANT.sub(lambda _: f'"variant": {json.dumps(next(variants)["variant"])}', text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{path}: draws " + ", ".join(f"{n}: {r['variant']['casual']}/{r['variant']['expert']}"
                                            for n, r in enumerate(rows, 1)))
    return 0


def option(args, name, default):
    """The value of --name in args (removing both), or the default."""
    if name not in args:
        return default
    at = args.index(name)
    value = args[at + 1]
    del args[at:at + 2]
    return value


def number_range(text):
    """"3-7" as range(3, 8); None stays None."""
    if text is None:
        return None
    first, last = (int(v) for v in text.split("-"))
    return range(first, last + 1)


def main():
    args = sys.argv[1:]
    try:
        seeds, draws = (number_range(option(args, name, None)) for name in ("--seeds", "--draws"))
        workers = option(args, "--workers", None)
        workers = int(workers) if workers is not None else None
        replay_path = option(args, "--replay", None)
        players = option(args, "--players", ",".join(PLAYERS)).split(",")
        named = option(args, "--modes", ",".join(mode for mode, _ in MODES)).split(",")
        modes = [(mode, expert) for mode, expert in MODES if mode in named]
        write = "--write" in args
        if write:
            args.remove("--write")
    except (IndexError, ValueError):
        args = []
    if len(args) < 4 or args[0] not in ("sweep", "check", "tune", "replay") or workers == 0 \
            or any(given is not None and not given for given in (seeds, draws)) \
            or (args[0] == "replay" and not replay_path) or set(players) - set(PLAYERS) \
            or len(modes) != len(set(named)) or (len(modes) < len(MODES) and args[0] != "sweep") \
            or (replay_path and args[0] not in ("replay", "check")) or (write and args[0] != "replay"):
        print(__doc__, file=sys.stderr)
        return 2
    action, bot, root, paths = args[0], args[1], args[2], args[3:]
    tables = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            tables.append((path, json.load(f)))
    try:
        if action == "sweep":
            return sweep(bot, root, tables, seeds or SWEEP_SEEDS, workers or os.cpu_count(), modes)
        if action == "tune":
            return tune(bot, root, tables, draws or TUNE_DRAWS, seeds or level_gen.CHECK_SEEDS,
                        workers or os.cpu_count())
        seeds, workers = seeds or level_gen.CHECK_SEEDS, workers or CHECK_WORKERS
        if action == "replay":
            return replay(bot, root, tables, players, seeds, workers, replay_path, write)
        return check(bot, root, tables, seeds, workers, replay_path)
    except BotFailed as error:
        print(f"ERROR: {error}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
