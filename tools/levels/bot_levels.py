#!/usr/bin/python3
"""Plays the story levels of the six worlds with the level bots against their design tables.

Usage:
  bot_levels.py sweep BOT ROOT TABLE... [--seeds 1-24] [--check-seeds 101-124] [--workers N]
                [--modes casual,expert]
      play every level of each table in the modes over the fit seeds and the check seeds with both
      players and write each row's plays into its table
  bot_levels.py check BOT ROOT TABLE... [--seeds 101-105] [--workers N] [--replay FILE]
      play every built level in both modes over the seeds with the person-like player and judge
      each world's goals by the rules on its check seeds; with --replay also compare the plays,
      and the fast bot's on the first seed, with the replay table FILE
  bot_levels.py replay BOT ROOT TABLE... --replay FILE [--players fast,person] [--seeds 101-105]
                [--workers N] [--write]
      play every built level in both modes over the seeds with the players and compare each play
      with its row in the replay table FILE, or with --write record the plays into it
  bot_levels.py tune BOT ROOT TABLE... [--draws 0-5] [--seeds 1-5] [--workers N]
      play other draws of every level with the person-like player and write into the tables the
      draws whose scores rise best through each world
  bot_levels.py lesson BOT ROOT TABLE... [--reads 2,10,20] [--seeds 201-205] [--workers N]
      play every level of the tables with a lesson, followed by the person-like player who reads
      each new hint for each of the reads' seconds before the next press: each world's first level
      and each level whose margin is thin on each seed, the others on the first, and fail on a
      level that wins fewer than nine of its plays in ten (every one, where it plays fewer than ten)
  bot_levels.py lesson-rate BOT ROOT TABLE... [--reads 2,10,20] [--seeds 601-610] [--players fast,person]
                [--workers N]
      play every level of the tables with a lesson, followed by each player at each reader's pace
      on every seed, print the wins per level and fail on each level a player at a pace wins on
      fewer than nine seeds in ten

BOT is the fryhaven_bot program, ROOT the folder holding the built resources/. A run of BOT plays
the ten levels of one world in one mode with one player ("--player fast|person") on one seed; the
runs go side by side, WORKERS of them (all the cores for a sweep, two for the check, which runs
beside other tests). The headless level replays a seed exactly, so a play on a seed is the
level's score on it, and when the score first held the goal (see level_goals.py).

sweep plays packs it makes from the tables themselves (with any goals: only the guests are
played), so it needs only the build's other resources. Per row it records, per mode and player,
the scores by seed and, in the casual story, the person-like player's score held from each
twentieth of the day: on the fit seeds as "bands", which the goals come from, and on the check
seeds as "checks", which they never see; and the table's "band_seeds" and "check_seeds",
changing nothing else in the file; the next build sets the goals from the bands. A sweep of one
mode (after a change only the expert story sees) keeps the other mode's plays, so it must play
the seeds they were played on. It names with one "ERROR: " line each level a player could not
play, each row whose plays allow no goal in the rise (level_goals.world_goals) and each rule the
goals break on the check seeds (level_goals.judge), and closes with the CPU minutes the plays
took.

check plays the built packs on the first check seeds and judges each world's goals by the rules
(level_goals.judge) on all its check seeds: its own plays in place of their recorded checks, the
other seeds' plays as the sweep recorded them. It names each rule broken (a level's wins below
its rate, a casual goal held too early or too late, the world's expert wins outside a third to
two thirds) and each play that went otherwise than its recorded check (the game changed since the
sweep: sweep again). It prints one line a level and mode and closes with "N passed, N failed".
With --replay it then plays the fast bot on the first seed too and compares both players' plays
as replay does.

replay keeps the levels' behaviour from changing unseen: the replay table (tests/fixtures/replay/
replay_table.tsv) holds one row per level, mode, player and seed with what the play came to: the
score, the guests seated, the clicks, the guests and cars lost, the game time it took and the
share of the day from which it held the goal. A change of the game's code that is meant to keep
its rules plays every row the same; replay names each row that differs, recorded against now,
and fails. A change of the content, the goals or the rules records the table again with --write
(only the rows played are replaced). The default seeds are the check's, the players both; "make
replay-check" and "make replay-table" run it over every world.

lesson holds every level with a lesson to a newcomer: whoever reads each hint, slowly or quickly,
and then does what it says wins it. The levels with a lesson are those whose recorded checks hold
each way's plays (the sweep records them for every level the tutorial teaches on). Its seeds are
neither the fit nor the check seeds. A level whose margin is thin plays on every seed as a world's
first does: one whose recorded checks with the lesson followed end below its goal, or hold it from
later than 0.8 of the day (the latest the rules allow the median of a level's plays), on any seed.
lesson-rate judges the same levels by the rate the goals keep:
each player at each reader's pace wins nine plays in ten, on seeds neither fit nor check the goals;
it prints the wins per level, player and pace, under each level the plays not won (lost, cut before
its day was over by the bot's limit, or not played), and each level that falls short in an
"ERROR: " line.

tune plays every level in the draws of its design (the row's "variant", see level_gen.py) that
--draws names, and in the draw the row records, with the person-like player over the seeds, and
keeps for each world and mode the draws whose median scores rise best through the world's ten
levels: closest to a straight rise from the first level's median to the last's, a fall costing
far more than a miss. It writes the chosen "variant" of each row, changing nothing else in the
file; a sweep then records the plays the goals come from. A draw that breaks a design rule is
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
import level_goals  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import number_ranges  # noqa: E402  (the game's reading of a whole number)

CHECK_WORKERS = 2
# The lesson's reading times (seconds a hint) and seeds, none of them a fit or check seed.
LESSON_READS = (2, 10, 20)
LESSON_SEEDS = range(201, 206)
# A world's later levels with a lesson play the first so many of the lesson's seeds.
LESSON_LATER_SEEDS = 1
# The lesson's rate: every level with a lesson won by each player at each pace on nine seeds in ten
# of these, none of them a fit or check seed.
LESSON_RATE = level_goals.RULE_WINS["casual"]["person"]
LESSON_RATE_SEEDS = range(601, 611)
TUNE_DRAWS = range(6)
# Tune plays the first so many fit seeds.
TUNE_SEEDS = 5
# A median below this leaves no room for a goal: the draw is not used.
LEAST_SCORE = 50
# What a fall from one level to the next costs against a miss of the straight rise, per point.
FALL_WEIGHT = 10
PLAYERS = ("fast", "person")
MODES = (("casual", False), ("expert", True))
RESULT = re.compile(r"level ([0-9]+) \w+ seed [0-9]+: score ([0-9]+) goal ([0-9]+) expert ([0-9]+) margin [+-]?[0-9]+ \((won|lost|cut)"
                    r"(?:; ([0-9]+) guests seated, ([0-9]+) clicks, ([0-9]+) lost, ([0-9]+) cars lost, ([0-9.]+) s"
                    r"(?:, goal (?:held from ([0-9.]+) of the day|not held))?)?[^)\n]*\)"
                    r"(?: held by twentieths of the day:((?: [0-9]+)+)"
                    r"(?:; lesson played:((?: [0-9]+)+); skipped:((?: [0-9]+)+))?)?")


class Play(collections.namedtuple("Play", "score goal expert outcome replayed held ways")):
    """One play as the bot reports it: `outcome` is "won", "lost" (its day over below the goal) or
    "cut" (stopped at the bot's limit before its day was over); `replayed` holds what the replay
    table keeps of it (or None when the bot does not say), `held` the score held from each twentieth
    of the day on (or None), and `ways`, of a level played with its lesson and without, each way's
    own (played, skipped) held scores (or None)."""

    @property
    def won(self):
        return self.outcome == "won"

    @property
    def cut(self):
        return self.outcome == "cut"


HELD_WAYS = tuple(level_goals.HELD_WAYS.values())
REPLAY_COLUMNS = ("level", "mode", "player", "seed", "score", "seated", "clicks", "lost", "cars_lost", "seconds",
                  "held")
# A row's recorded plays (its bands, and its checks after them), whichever players and modes they
# hold, or the score entry they replace.
BRACED = r'\{(?:[^{}]|\{(?:[^{}]|\{[^{}]*\})*\})*\}'
ROW_PLAYS = re.compile(r'"(?:bands|bot)": ' + BRACED + r'(?:,\s*"checks": ' + BRACED + ')?')
TABLE_SEEDS = re.compile(r'"(?:band|check)_seeds": \[[^\]]*\],\n\s*')
ROW_VARIANT = re.compile(r'"variant": \{[^}]*\}')
GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_gen.py")


class BotFailed(Exception):
    pass


def play_world(bot, root, world, levels, expert, seed, player=None, extra=()):
    """{level in the world: Play} of the levels (a range) the player played, all in one run of the
    program with the extra arguments; a level it could not play is left out."""
    first, last = (world - 1) * 10 + min(levels), (world - 1) * 10 + max(levels)
    command = [bot, "--root", root, "--level", f"{first}-{last}", "--seed", str(seed)]
    command += (["--expert"] if expert else []) + (["--player", player] if player else []) + list(extra)
    with tempfile.TemporaryDirectory() as home:
        # Each run keeps its player data to itself, so runs side by side never meet.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home)
        done = subprocess.run(command, capture_output=True, text=True, env=env, check=False)
    played = {}
    for found in RESULT.finditer(done.stdout):
        story, score, goal, top, outcome = found.groups()[:5]
        replayed = (score,) + found.groups()[5:10] + (found.group(11) or "-",) if found.group(6) else None
        held = tuple(int(v) for v in found.group(12).split()) if found.group(12) else None
        ways = tuple(tuple(int(v) for v in found.group(g).split()) for g in (13, 14)) if found.group(13) else None
        played[int(story) - (world - 1) * 10] = Play(int(score), int(goal), int(top), outcome, replayed, held, ways)
    if not played and done.returncode:
        raise BotFailed(f"{' '.join(command)} played nothing: {done.stderr.strip()}")
    return played


def play_all(bot, root, tables, players, seeds, workers, modes=MODES):
    """{(world, mode, player, seed): {level: Play}}, one run each."""
    jobs = [(table["world"], mode, expert, player, seed) for _, table in tables for mode, expert in modes
            for player in players for seed in seeds]

    def run(job):
        world, _, expert, player, seed = job
        return play_world(bot, root, world, range(1, level_goals.LEVELS_PER_WORLD + 1), expert, seed, player)

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return {(w, m, p, s): played for (w, m, _, p, s), played in zip(jobs, pool.map(run, jobs))}


def cpu_minutes():
    """The CPU time the finished child processes took so far."""
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (used.ru_utime + used.ru_stime) / 60


def recorded_plays(plays, mode):
    """A row's record of one level's plays in a mode, from {player: [Play or None by seed]}: each
    player's score by seed and, in the casual story, the person-like player's held score (of a
    tutorial level also each way's). A play that could not be played, or was cut before its day was
    over, counts as no score."""
    recorded = {}
    nothing = [0] * (level_goals.HELD_PARTS + 1)
    for player, results in plays.items():
        scores, held, ways = [], [], ([], [])
        for result in results:
            kept = result and not result.cut
            scores.append(result.score if kept else 0)
            held.append(list(result.held) if kept and result.held else nothing)
            for way, curves in enumerate(ways):
                curves.append(list(result.ways[way]) if kept and result.ways else nothing)
        recorded[player] = scores
        if mode == "casual" and player == "person":
            recorded["person_held"] = held
            if any(result and result.ways for result in results):
                recorded.update(zip(HELD_WAYS, ways))
    return recorded


def check(bot, root, tables, seeds, workers, replay_path=None):
    recorded = read_replay(replay_path) if replay_path else {}  # a broken table stops it before any play
    started = cpu_minutes()
    played = play_all(bot, root, tables, ["person"], seeds, workers)
    # The replay compares the person-like player's plays the check makes anyway and, for a fifth
    # more plays, the fast bot's on the first seed (make replay-check compares them all).
    fast = play_all(bot, root, tables, ["fast"], seeds[:1], workers) if replay_path else {}
    passed = failed = 0
    for path, table in tables:
        problems = judged_world(path, table, {**played, **fast}, seeds)
        failed += len(problems)
        faulty = {(level, mode) for level, mode, _ in problems}
        passed += sum((level, mode) not in faulty for level in range(1, level_goals.LEVELS_PER_WORLD + 1)
                      for mode, _ in MODES)
        for level, mode, problem in problems:
            where = f"level {level} {mode}" if level else mode
            print(f"ERROR: world {table['world']} {where}: {problem}")
    print(f"{passed} passed, {failed} failed ({cpu_minutes() - started:.1f} CPU minutes)")
    differing = compare_replay(replay_path, recorded, {**played, **fast}) if replay_path else 0
    return 1 if failed or differing else 0


def lesson_seeds_apart(tables, seeds):
    """Whether the seeds lie outside every table's fit and check seeds; names the first that does not."""
    for path, table in tables:
        used = [range(first, last + 1) for first, last in (table.get("band_seeds", [1, 0]), table.get("check_seeds", [1, 0]))]
        if any(seed in fitted for seed in seeds for fitted in used):
            print(f"ERROR: {path}: seeds {seeds[0]}-{seeds[-1]} meet the fit or check seeds; the lesson plays others")
            return False
    return True


def play_lessons(bot, root, jobs, workers):
    """The Play (or None when not played) of each (world, level, player, read, seed) job: the
    level's lesson followed by the player, who reads each new hint for so many seconds."""
    def run(job):
        world, level, player, read, seed = job
        return play_world(bot, root, world, range(level, level + 1), False, seed, player,
                          ["--tutorial", "played", "--read", f"{read:g}"]).get(level)

    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return list(pool.map(run, jobs))


def lesson(bot, root, tables, reads, seeds, workers):
    if not lesson_seeds_apart(tables, seeds):
        return 1
    jobs = [(table["world"], level, "person", read, seed) for _, table in tables for thin in (thin_lessons(table),)
            for level in lesson_levels(table) for read in reads
            for seed in (seeds if level == 1 or level in thin else seeds[:LESSON_LATER_SEEDS])]
    started = cpu_minutes()
    played = play_lessons(bot, root, jobs, workers)
    outcomes = collections.Counter(result.outcome if result else "not played" for result in played)
    for (world, level, _, read, seed), result in zip(jobs, played):
        outcome = "not played" if result is None else f"score {result.score} of goal {result.goal}, {result.outcome}"
        print(f"{'' if result and result.won else 'ERROR: '}world {world} level {level}, each hint read {read:g} s, "
              f"seed {seed}: {outcome}")
    # A level is held to the rate the goals keep over its plays: a level played a few times must win
    # each, one played on every seed at every pace may lose one play in ten.
    by_level = collections.defaultdict(list)
    for (world, level, *_), result in zip(jobs, played):
        by_level[(world, level)].append(bool(result and result.won))
    short = [(world, level, sum(wins), len(wins)) for (world, level), wins in by_level.items()
             if sum(wins) < level_goals.wins_needed(LESSON_RATE, len(wins))]
    for world, level, won, plays in short:
        print(f"ERROR: world {world} level {level}: won {won} of {plays} plays, needs "
              f"{level_goals.wins_needed(LESSON_RATE, plays)}")
    print(f"({cpu_minutes() - started:.1f} CPU minutes)")
    print(", ".join(f"{outcomes[outcome]} {outcome}" for outcome in ("won", "lost", "cut", "not played")
                    if outcome in ("won", "lost") or outcomes[outcome]))
    return 1 if short else 0


def lesson_rate(bot, root, tables, reads, seeds, players, workers):
    if not lesson_seeds_apart(tables, seeds):
        return 1
    levels = [(table["world"], level) for _, table in tables for level in lesson_levels(table)]
    jobs = [(world, level, player, read, seed) for world, level in levels for player in players for read in reads
            for seed in seeds]
    started = cpu_minutes()
    played = dict(zip(jobs, play_lessons(bot, root, jobs, workers)))
    needed = level_goals.wins_needed(LESSON_RATE, len(seeds))
    print(f"Lesson levels won of {len(seeds)} seeds ({seeds[0]}-{seeds[-1]}) at "
          f"{' / '.join(f'{read:g}' for read in reads)} s a hint; a level passes with {needed} for each player and pace")
    width = max(3 * len(reads) - 1, *map(len, players)) + 2
    print("level " + "".join(f"{player:>{width}}" for player in players))
    short = []
    for world, level in levels:
        cells, missed = "", []
        for player in players:
            wins = []
            for read in reads:
                results = [played[(world, level, player, read, seed)] for seed in seeds]
                wins.append(sum(bool(result and result.won) for result in results))
                missed += [(player, read, seed, result) for seed, result in zip(seeds, results)
                           if not (result and result.won)]
                if wins[-1] < needed:
                    short.append((world, level, f"{level_goals.PLAYER_NAMES[player]} won {wins[-1]} of {len(seeds)} "
                                                f"at {read:g} s a hint, needs {needed}"))
            cells += f"{'/'.join(f'{won:>2}' for won in wins):>{width}}"
        print(f"{f'{world}-{level}':<6}{cells}")
        for player, read, seed, result in missed:
            outcome = "not played" if result is None else f"score {result.score} of goal {result.goal}, " + \
                ("cut before its day was over" if result.cut else result.outcome)
            print(f"  {level_goals.PLAYER_NAMES[player]} at {read:g} s a hint, seed {seed}: {outcome}")
    for world, level, problem in short:
        print(f"ERROR: world {world} level {level}: {problem}")
    failed = len({(world, level) for world, level, _ in short})
    print(f"{len(levels) - failed} levels passed, {failed} fell short ({len(jobs)} plays, "
          f"{cpu_minutes() - started:.1f} CPU minutes)")
    return 1 if short else 0


def lesson_levels(table):
    """The levels of a table (1 to 10) with a lesson: the first, and each whose recorded checks hold
    the plays with the lesson followed."""
    return [number for number, row in enumerate(table["levels"], 1)
            if number == 1 or HELD_WAYS[0] in row.get("checks", {}).get("casual", {})]


def thin_lessons(table):
    """The levels of a table with a lesson whose margin is thin: on one of the recorded check seeds
    at least, the person-like player who follows the lesson ends below the casual goal (fitted from
    the bands, as the build sets it) or first holds it later than the rules allow the median of a
    level's plays."""
    goals = level_goals.world_goals(table)[0]["casual"]
    latest = level_goals.RULE_SHARE[1]
    thin = set()
    for level in lesson_levels(table):
        goal = goals[level - 1][0]
        for held in table["levels"][level - 1].get("checks", {}).get("casual", {}).get(HELD_WAYS[0], []):
            share = level_goals.held_share(held, goal)
            if share is None or share > latest:
                thin.add(level)
    return thin


def judged_world(path, table, played, seeds):
    """Judges a world's goals (the built packs', as played) by the rules on its check seeds: the
    plays made now stand in for their recorded checks, the other check seeds' plays are taken as
    the sweep recorded them. Prints a line per level and mode; returns the problems [(level or
    None, mode, problem)], each play made now that went otherwise than its record among them."""
    world, problems = table["world"], []
    first, last = table.get("check_seeds", [1, 0])
    try:
        level_goals.check_plays(table, "checks")
        if not first <= seeds[0] <= seeds[-1] <= last:
            raise ValueError(f"no checks recorded on seeds {seeds[0]} to {seeds[-1]}")
    except ValueError as error:
        return [(None, "casual", f"{path}: {error}")]
    checks = json.loads(json.dumps([row["checks"] for row in table["levels"]]))
    goals = {}
    for mode, _ in MODES:
        goals[mode] = []
        for level in range(1, level_goals.LEVELS_PER_WORLD + 1):
            plays = {player: {seed: played[(world, mode, player, seed)].get(level) for seed in seeds
                              if (world, mode, player, seed) in played} for player in PLAYERS}
            unplayed = [str(seed) for seed, result in plays["person"].items() if result is None]
            if unplayed:
                problems.append((level, mode, f"the person-like player could not play it on seeds {', '.join(unplayed)}"))
            goal = next((result.goal for result in plays["person"].values() if result), 0)
            if not unplayed and not goal:
                problems.append((level, mode, "the level has no goal: its pack is missing or broken"))
            goals[mode].append(goal)
            recorded = checks[level - 1][mode]
            for player, results in plays.items():
                now = recorded_plays({player: list(results.values())}, mode)
                # Checks recorded before each way of a lesson was are compared without it.
                now = {name: values for name, values in now.items() if name in recorded}
                for index, seed in enumerate(results):
                    was = {name: recorded[name][seed - first] for name in now}
                    if was != {name: values[index] for name, values in now.items()}:
                        said = f"score {was[player]}, now {now[player][index]}" if was[player] != now[player][index] \
                            else "its score held through the day differs"
                        problems.append((level, mode, f"{level_goals.PLAYER_NAMES[player]} played seed {seed} "
                                                      f"otherwise than its recorded check ({said}): sweep again"))
                    for name, values in now.items():
                        recorded[name][seed - first] = values[index]
    if not all(goals["casual"] + goals["expert"]):
        return problems
    figures, broken = level_goals.judge(goals, checks)
    for mode, _ in MODES:
        for level, figure in enumerate(figures[mode], 1):
            wins = ", ".join(f"{level_goals.PLAYER_NAMES[player]} won {won} of {count}"
                             for player, (won, count) in figure["wins"].items())
            share = "" if figure["share"] is None else \
                f"; it holds the goal from {figure['share']:.2f} of the day (median)"
            share += "".join(f", with its lesson {way} from {held:.2f}" for way, held in figure["ways"].items())
            print(f"world {world} level {level} {mode}: goal {goals[mode][level - 1]}; on check seeds {first}-{last} "
                  f"{wins}{share}")
    return problems + broken


def made_root(build_root, tables, folder, variant=None):
    """Makes in folder a root holding the build's resources with packs made from the tables (with
    their present goals, which no play depends on; a table without recorded plays gets any), every
    row on draw `variant` when one is given.
    Returns the (path, level) whose draw breaks a design rule, each named with one "ERROR: " line;
    those are written on the draw their row records."""
    content_file.copy_tree(os.path.join(build_root, "resources"), os.path.join(folder, "resources"),
                           ignore=shutil.ignore_patterns("pack*.xml"))
    levels = os.path.join(folder, "resources", "assets", "config", "levels")
    broken = set()
    for path, table in tables:
        drawn = json.loads(json.dumps(table))
        try:
            level_goals.check_plays(drawn)
        except ValueError:
            drawn["band_seeds"] = [1, 1]
            for row in drawn["levels"]:
                row["bands"] = {mode: {player: [1000] for player in PLAYERS} for mode, _ in MODES}
                row["bands"]["casual"]["person_held"] = [[1000] * (level_goals.HELD_PARTS + 1)]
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
            faulty = re.search(r": level ([0-9]+): (.*)", done.stderr)
            level = int(faulty.group(1)) if faulty else 0
            if variant is None or not faulty or drawn["levels"][level - 1]["variant"] == table["levels"][level - 1]["variant"]:
                raise RuntimeError(done.stderr.strip())
            print(f"ERROR: {path}: level {level}: draw {variant} breaks a design rule ({faulty.group(2)}); "
                  "it is left out")
            broken.add((path, level))
            drawn["levels"][level - 1]["variant"] = table["levels"][level - 1]["variant"]
    return broken


def sweep(bot, root, tables, seeds, check_seeds, workers, modes=MODES):
    if set(seeds) & set(check_seeds):
        print(f"ERROR: the fit seeds {seeds[0]}-{seeds[-1]} and the check seeds {check_seeds[0]}-{check_seeds[-1]} "
              "must be apart")
        return 1
    if len(modes) < len(MODES):
        for path, table in tables:
            if [table.get("band_seeds"), table.get("check_seeds")] != [[seeds[0], seeds[-1]],
                                                                        [check_seeds[0], check_seeds[-1]]]:
                print(f"ERROR: {path}: its plays were recorded on seeds {table.get('band_seeds')} and "
                      f"{table.get('check_seeds')}; a sweep of {', '.join(mode for mode, _ in modes)} alone plays those")
                return 1
    started, clock = cpu_minutes(), time.monotonic()
    with tempfile.TemporaryDirectory(prefix="bot_levels_") as scratch:
        made_root(root, tables, scratch)
        played = play_all(bot, scratch, tables, PLAYERS, list(seeds) + list(check_seeds), workers, modes)
    spent, wall = cpu_minutes() - started, (time.monotonic() - clock) / 60
    faults = 0
    for path, table in tables:
        world = table["world"]
        table["band_seeds"], table["check_seeds"] = [seeds[0], seeds[-1]], [check_seeds[0], check_seeds[-1]]
        for level, row in enumerate(table["levels"], 1):
            for key, keyed_seeds in (("bands", seeds), ("checks", check_seeds)):
                # The modes not played keep their plays.
                row[key] = {mode: row.get(key, {}).get(mode, {}) for mode, _ in MODES}
                for mode, _ in modes:
                    plays = {player: [played[(world, mode, player, seed)].get(level) for seed in keyed_seeds]
                             for player in PLAYERS}
                    for player, results in plays.items():
                        for seed, result in zip(keyed_seeds, results):
                            if result is None:
                                print(f"ERROR: {path}: level {level} {mode}: {level_goals.PLAYER_NAMES[player]} "
                                      f"could not play seed {seed}; it counts as 0")
                                faults += 1
                    row[key][mode] = recorded_plays(plays, mode)
        write_plays(path, table)
        goals, problems = level_goals.world_goals(table)
        for level, mode, problem in problems:
            print(f"ERROR: {path}: level {level} {mode}: {problem}")
        print(f"{path}: goals " + ", ".join(f"{n}: {c[0]}/{e[0]}" for n, (c, e) in
                                            enumerate(zip(goals["casual"], goals["expert"]), 1)))
        # The goals as the rules judge them, on the check seeds.
        broken = level_goals.judge({mode: [goal for goal, _ in goals[mode]] for mode, _ in MODES},
                                   [row["checks"] for row in table["levels"]])[1]
        for level, mode, problem in broken:
            print(f"ERROR: {path}: {f'level {level} ' if level else ''}{mode} on the check seeds: {problem}")
        faults += len(problems) + len(broken)
    plays = len(tables) * len(modes) * len(PLAYERS) * (len(seeds) + len(check_seeds)) * level_goals.LEVELS_PER_WORLD
    print(f"sweep: {plays} level plays on seeds {seeds[0]}-{seeds[-1]} and {check_seeds[0]}-{check_seeds[-1]} in "
          f"{spent:.1f} CPU minutes ({wall:.1f} minutes with {workers} side by side)")
    return 1 if faults else 0


def replay_rows(played):
    """{(story level, mode, player, seed): the row's other columns} of the plays; a level that was
    not played, or whose play the bot did not describe, is a row of dashes."""
    rows = {}
    for (world, mode, player, seed), levels in played.items():
        for level in range(1, level_goals.LEVELS_PER_WORLD + 1):
            result = levels.get(level)
            columns = result.replayed if result and result.replayed else ("-",) * (len(REPLAY_COLUMNS) - 4)
            rows[((world - 1) * level_goals.LEVELS_PER_WORLD + level, mode, player, seed)] = tuple(columns)
    return rows


def read_replay(path):
    """The replay table's rows as replay_rows gives them; a missing file holds none. A table
    without its columns' names first, or with a row of other columns, is a Fault."""
    rows = {}
    if not os.path.lexists(path):
        return rows
    lines = [line for line in content_file.read_text(path).splitlines() if not line.startswith("#")]
    if not lines or lines[0].split("\t") != list(REPLAY_COLUMNS):
        raise content_file.Fault(path, "is no replay table: its first row does not name the columns")
    for line in lines[1:]:
        fields = line.split("\t")
        level, seed = (number_ranges.whole_int(fields[n]) if len(fields) > n else None for n in (0, 3))
        if len(fields) != len(REPLAY_COLUMNS) or level is None or seed is None:
            raise content_file.Fault(path, f"the row \"{line[:60]}\" is not {len(REPLAY_COLUMNS)} columns with a "
                                           "whole level and seed")
        rows[(level, fields[1], fields[2], seed)] = tuple(fields[4:])
    return rows


def write_replay(path, rows, played):
    """Writes the plays' rows into the replay table, in place of the same rows (rows, its rows), the
    others kept."""
    rows = dict(rows)
    rows.update(replay_rows(played))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("# What each play of the story levels came to (tools/levels/bot_levels.py replay --write).\n")
        f.write("\t".join(REPLAY_COLUMNS) + "\n")
        for key in sorted(rows, key=lambda k: (k[0], [m for m, _ in MODES].index(k[1]), k[2], k[3])):
            f.write("\t".join(str(v) for v in key + rows[key]) + "\n")
    print(f"{path}: {len(played) * level_goals.LEVELS_PER_WORLD} plays recorded, {len(rows)} rows")


def compare_replay(path, recorded, played):
    """Names each play that differs from its row in the replay table (recorded, its rows); returns
    how many did."""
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
    print(f"replay: {len(played) * level_goals.LEVELS_PER_WORLD - differing} plays as recorded, {differing} differ "
          f"({path})")
    return differing


def replay(bot, root, tables, players, seeds, workers, path, write):
    recorded = read_replay(path)
    played = play_all(bot, root, tables, players, seeds, workers)
    if write:
        write_replay(path, recorded, played)
        return 0
    return 1 if compare_replay(path, recorded, played) else 0


def write_plays(path, table):
    """Writes the table's seeds and each row's recorded plays into its file, the rest as it was."""
    text = content_file.read_text(path)
    rows = iter(table["levels"])

    def plays(_):
        row = next(rows)
        return ",\n      ".join(f'"{key}": {{\n' + ",\n".join(
            f'        "{mode}": {mode_plays(players)}' for mode, players in row[key].items()) + "\n      }"
                                 for key in ("bands", "checks"))
    text = ROW_PLAYS.sub(plays, text)
    seeds = "".join(f'  "{key}": {json.dumps(table[key])},\n' for key in ("band_seeds", "check_seeds"))
    text = TABLE_SEEDS.sub("", text).replace('  "levels": [', seeds + '  "levels": [', 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def mode_plays(players):
    """One mode's plays as the tables write them: the scores on a line each, a held score a line
    each seed."""
    curves = ("person_held",) + HELD_WAYS
    lines = [f'"{player}": {json.dumps(values)}' for player, values in players.items() if player not in curves]
    for name in curves:
        if name in players:
            lines.append(f'"{name}": [\n' + ",\n".join(f"          {json.dumps(curve)}"
                                                       for curve in players[name]) + "\n        ]")
    return "{" + ", ".join(lines) + "}"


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
                            candidates.setdefault((path, mode, level), []).append((level_goals.median(scores), draw))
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
        text = content_file.read_text(path)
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
        seeds, check_seeds, draws = (number_range(option(args, name, None))
                                     for name in ("--seeds", "--check-seeds", "--draws"))
        reads = [float(v) for v in option(args, "--reads", ",".join(map(str, LESSON_READS))).split(",")]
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
    if len(args) < 4 or args[0] not in ("sweep", "check", "tune", "replay", "lesson", "lesson-rate") or workers == 0 \
            or any(given is not None and not given for given in (seeds, check_seeds, draws)) \
            or (check_seeds and args[0] != "sweep") \
            or (args[0] == "replay" and not replay_path) or set(players) - set(PLAYERS) \
            or len(modes) != len(set(named)) or (len(modes) < len(MODES) and args[0] != "sweep") \
            or (replay_path and args[0] not in ("replay", "check")) or (write and args[0] != "replay"):
        print(__doc__, file=sys.stderr)
        return 2
    action, bot, root, paths = args[0], args[1], args[2], args[3:]
    tables = [(path, content_file.json_data(path)) for path in paths]
    try:
        if action == "sweep":
            return sweep(bot, root, tables, seeds or level_goals.FIT_SEEDS, check_seeds or level_goals.CHECK_SEEDS,
                         workers or os.cpu_count(), modes)
        if action == "tune":
            return tune(bot, root, tables, draws or TUNE_DRAWS, seeds or level_goals.FIT_SEEDS[:TUNE_SEEDS],
                        workers or os.cpu_count())
        if action == "lesson":
            return lesson(bot, root, tables, reads, seeds or LESSON_SEEDS, workers or CHECK_WORKERS)
        if action == "lesson-rate":
            return lesson_rate(bot, root, tables, reads, seeds or LESSON_RATE_SEEDS, players, workers or CHECK_WORKERS)
        seeds, workers = seeds or level_goals.CI_SEEDS, workers or CHECK_WORKERS
        if action == "replay":
            return replay(bot, root, tables, players, seeds, workers, replay_path, write)
        return check(bot, root, tables, seeds, workers, replay_path)
    except BotFailed as error:
        print(f"ERROR: {error}")
        return 1


if __name__ == "__main__":
    sys.exit(content_file.run(main))
