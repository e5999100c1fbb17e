#!/usr/bin/python3
"""Checks the goals fitted on the players' recorded plays (level_goals.world_goals), the rules they
are judged by on other seeds (level_goals.judge) and the level bots' sweep, win-rate check and
replay (bot_levels.py) on made-up plays and a stand-in player program.

Usage: test_level_goals.py
- Goals keep their rates on the fit seeds, rise from level 1 to 10 in both modes, each expert
  score lies above its goal, and a casual goal is held from between 0.35 and 0.75 of the day; a
  single bad play moves no goal but a world's first level's. A level whose plays fall far below
  the level before it is named a content fault, the goals before it left where their plays put
  them; so is a level whose guests all pay in the day's first fifth, an expert level where one
  player falls short of the level before it, and one whose fast bot's worst plays lie below the
  person-like player's, and a tutorial level whose lesson earns so much while it holds the
  clock that no goal is held mid-day both with it followed and with it skipped.
- The rules name a casual level held too early or too late, a level won less often than its rate
  and a world whose expert plays the person-like player wins too often.
- The check judges the built goals on the check seeds, its plays standing in for their recorded
  checks, and names a play that went otherwise than its record; the sweep writes the plays into
  the table and nothing else, and the table builds; a player program that plays nothing is named
  once.
- The replay table records every play; a replay of the same plays passes, and one whose play went
  otherwise names that row's changed columns, in the replay as in the check.
- Tune names a draw that breaks a design rule with one line and plays the row's own draw instead.
- The lesson wants every reader to win; its rate wants each player at each pace to win nine
  seeds in ten and prints the wins per level; a play cut before its day was over is named so, is
  no win, and counts as no score in the recorded plays.
"""
import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot_levels  # noqa: E402
import content_file  # noqa: E402  (on bot_levels' path: the game's rules for opening a file)
import level_gen  # noqa: E402
import level_goals  # noqa: E402

SEEDS = 24
PARTS = level_goals.HELD_PARTS
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels")


def steady(score, done_by=1.0):
    """The held score of a play whose score rises evenly to its last by that share of the day."""
    return [min(score, int(score * k / (PARTS * done_by))) for k in range(PARTS + 1)]


def made_up_world(fast_base, person_base, seeds=SEEDS):
    """A table of ten rows whose plays spread each player's scores around a base per level, the
    person-like player's casual score rising evenly through the day."""
    draw = level_gen.Draw(11)
    rows = []
    for fast, person in zip(fast_base, person_base):
        spread = lambda base: [int(base * draw.between(0.8, 1.2)) for _ in range(seeds)]  # noqa: E731
        bands = {mode: {"fast": spread(fast), "person": spread(person)} for mode in level_goals.MODES}
        bands["casual"]["person_held"] = [steady(score) for score in bands["casual"]["person"]]
        rows.append({"bands": bands})
    return {"band_seeds": [1, seeds], "levels": rows}


def wins(scores, goal):
    return sum(score >= goal for score in scores)


RISING = ([400 + 60 * n for n in range(10)], [300 + 45 * n for n in range(10)])


class GoalsFromPlays(unittest.TestCase):
    def assert_fitted(self, table, goals, levels=range(1, 11)):
        for n in levels:
            casual, expert = table["levels"][n - 1]["bands"]["casual"], table["levels"][n - 1]["bands"]["expert"]
            goal = goals["casual"][n - 1][0]
            self.assertGreaterEqual(wins(casual["person"], goal), SEEDS if n == 1 else SEEDS - 1, f"level {n} casual")
            share = level_goals.median_share(casual["person_held"], goal)
            self.assertTrue(0.35 <= share <= 0.75, f"level {n}: held from {share}")
            goal = goals["expert"][n - 1][0]
            self.assertGreaterEqual(wins(expert["fast"], goal), SEEDS - 1, f"level {n} expert fast")
            self.assertGreaterEqual(wins(expert["person"], goal), 8, f"level {n} expert person")
        for mode in level_goals.MODES:
            chosen = [goal for goal, _ in goals[mode]]
            self.assertEqual(chosen, sorted(set(chosen)), f"{mode} goals rise")
            for (goal, top), row in zip(goals[mode], table["levels"]):
                self.assertTrue(goal % level_goals.GOAL_STEP == 0 and 0 < goal < top, (mode, goal, top))
                self.assertLessEqual(top, max(level_goals.median(row["bands"][mode]["fast"]),
                                              goal + level_goals.GOAL_STEP))

    def test_goals_keep_their_rates_rise_and_are_held_mid_day(self):
        cases = [
            ("steady rise", *RISING),
            ("a dip at level 6 the levels around it allow", [400, 460, 520, 580, 640, 600, 760, 820, 880, 940],
             [300, 345, 390, 435, 480, 450, 570, 615, 660, 705]),
        ]
        for name, fast, person in cases:
            with self.subTest(name):
                table = made_up_world(fast, person)
                goals, problems = level_goals.world_goals(table)
                self.assertEqual(problems, [])
                self.assert_fitted(table, goals)

    def test_one_bad_play_moves_only_a_first_levels_goal(self):
        for level in (1, 2):
            with self.subTest(level=level):
                table = made_up_world(*RISING)
                before = level_goals.world_goals(table)[0]["casual"][level - 1][0]
                played = table["levels"][level - 1]["bands"]["casual"]
                played["person"][14] = 60
                played["person_held"][14] = steady(60)
                after = level_goals.world_goals(table)[0]["casual"][level - 1][0]
                self.assertEqual(after <= 60, level == 1, (before, after))
                if level == 2:  # the median moves by a seed at most
                    self.assertAlmostEqual(after, before, delta=before * 0.05)

    def test_a_level_far_below_the_one_before_is_named_not_followed(self):
        # Level 7's players score a tenth of their neighbours': it is named in both modes, and
        # the goals before it stay where their own plays put them.
        table = made_up_world(*RISING)
        plain = level_goals.world_goals(table)[0]
        poor = table["levels"][6]["bands"]
        for mode in level_goals.MODES:
            poor[mode]["person"] = [40 + seed for seed in range(SEEDS)]
            poor[mode]["fast"] = [50 + seed for seed in range(SEEDS)]
        poor["casual"]["person_held"] = [steady(score) for score in poor["casual"]["person"]]
        goals, problems = level_goals.world_goals(table)
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(7, "casual"), (7, "expert")])
        self.assertIn("a content fault", problems[0][2])
        for mode in level_goals.MODES:
            chosen = [goal for goal, _ in goals[mode]]
            self.assertEqual(chosen, sorted(set(chosen)))
            self.assertEqual(goals[mode][:6], plain[mode][:6], mode)
        self.assert_fitted(table, goals, levels=[1, 2, 3, 4, 5, 6, 8, 9, 10])

    def test_an_expert_level_one_player_falls_short_on_is_named_not_followed(self):
        # One player of expert level 7 scores a share of what it scores on level 6: the level is
        # named, and the expert goals before it stay near the person-like player's median rather
        # than fall to what level 7 allows, which would let it win nearly every play of them.
        for player, share in (("fast", 0.75), ("person", 0.6)):
            with self.subTest(player=player):
                table = made_up_world(*RISING)
                plain = level_goals.world_goals(table)[0]
                played = table["levels"][6]["bands"]["expert"]
                played[player] = [int(score * share * 0.8) for score in table["levels"][5]["bands"]["expert"][player]]
                goals, problems = level_goals.world_goals(table)
                self.assertEqual([(n, mode) for n, mode, _ in problems], [(7, "expert")])
                self.assertIn(": change the level (", problems[0][2])
                self.assertEqual(goals["expert"][:6], plain["expert"][:6])
                for n in range(1, 7):
                    person = table["levels"][n - 1]["bands"]["expert"]["person"]
                    self.assertLessEqual(wins(person, goals["expert"][n - 1][0]), SEEDS * 0.9, f"level {n}")
                self.assert_fitted(table, goals, levels=[1, 2, 3, 4, 5, 6, 8, 9, 10])

    def test_an_expert_level_whose_fast_bot_falls_below_the_person_like_player_is_named(self):
        # The fast bot's worst plays of level 4 lie below nine in ten of the person-like player's:
        # no goal both holds the fast bot's rate and keeps the person-like player from winning it
        # nearly always.
        table = made_up_world(*RISING)
        played = table["levels"][3]["bands"]["expert"]
        played["fast"][:3] = [int(min(played["person"]) * 0.9)] * 3
        problems = level_goals.world_goals(table)[1]
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(4, "expert")])
        self.assertIn("no goal lets the fast bot win 95% of the seeds", problems[0][2])

    def test_levels_below_a_first_level_are_named_not_it_pulled_down(self):
        # The first level pays twice what the levels after it do: its goal stays in its own
        # window (held from 0.35 of the day at least) and the level after it is named.
        fast, person = RISING
        table = made_up_world([900] + fast[1:], [800] + person[1:])
        table["levels"][0]["bands"]["expert"] = made_up_world(*RISING)["levels"][0]["bands"]["expert"]
        goals, problems = level_goals.world_goals(table)
        first = table["levels"][0]["bands"]["casual"]
        self.assertGreaterEqual(level_goals.median_share(first["person_held"], goals["casual"][0][0]), 0.35)
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(2, "casual")])
        self.assertIn("the goals before it rise to", problems[0][2])
        self.assert_fitted(table, goals, levels=[1] + list(range(3, 11)))

    def test_a_level_paid_in_the_first_fifth_of_the_day_is_named(self):
        table = made_up_world(*RISING)
        early = table["levels"][3]["bands"]["casual"]
        early["person_held"] = [steady(score, done_by=0.2) for score in early["person"]]
        problems = level_goals.world_goals(table)[1]
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(4, "casual")])
        self.assertIn("and is held from 0.35 of the day", problems[0][2])

    def test_a_tutorial_level_is_fitted_on_both_ways(self):
        # Level 2's lesson earns a share of its score while it holds the clock: followed, the score
        # stands at that share from the day's start; skipped, it rises from nothing. The goal is
        # held within the window both ways, or, where the lesson earns so much that the two ways
        # lie further apart than the window, the level is named (the earlier way alone would fit).
        for head, named in ((0.3, False), (0.7, True)):
            with self.subTest(head=head):
                table = made_up_world(*RISING)
                casual = table["levels"][1]["bands"]["casual"]
                played = [[min(score, int(score * (head + (1 - head) * k / PARTS))) for k in range(PARTS + 1)]
                          for score in casual["person"]]
                casual.update(person_held=played, person_held_played=played,
                              person_held_skipped=[steady(score) for score in casual["person"]])
                goals, problems = level_goals.world_goals(table)
                if named:
                    self.assertEqual([(n, mode) for n, mode, _ in problems], [(2, "casual")])
                    self.assertIn("its lesson followed and skipped, each", problems[0][2])
                    self.assertIn("no goal lets", problems[0][2])
                    continue
                self.assertEqual(problems, [])
                self.assert_fitted(table, goals)
                for way in level_goals.HELD_WAYS.values():
                    share = level_goals.median_share(casual[way], goals["casual"][1][0])
                    self.assertTrue(0.35 <= share <= 0.75, f"{way}: held from {share}")

    def test_a_level_nobody_scores_on_is_named(self):
        table = made_up_world(*RISING)
        nothing = table["levels"][6]["bands"]["casual"]
        nothing["person"] = [0] * SEEDS
        nothing["person_held"] = [steady(0)] * SEEDS
        problems = level_goals.world_goals(table)[1]
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(7, "casual")])
        self.assertIn("no goal above 0", problems[0][2])


class ThinLessons(unittest.TestCase):
    def test_a_lesson_level_lost_or_held_late_on_a_check_seed_is_thin(self):
        # Levels 2 to 4 have a lesson; on one check seed with it followed, level 3 reaches its goal
        # only as the day ends and level 4 ends below it. Level 2 holds it from half the day.
        table = made_up_world(*RISING)
        goals = level_goals.world_goals(table)[0]["casual"]
        last_seed = {2: steady(goals[1][0] * 2), 3: steady(goals[2][0]),
                     4: steady(goals[3][0] - level_goals.GOAL_STEP)}
        for level, held in last_seed.items():
            early = [steady(goals[level - 1][0] * 2)] * 4
            table["levels"][level - 1]["checks"] = {"casual": {level_goals.HELD_WAYS["played"]: early + [held]}}
        self.assertEqual(bot_levels.thin_lessons(table), {3, 4})


class Rules(unittest.TestCase):
    @staticmethod
    def checks():
        """Twelve check plays of ten levels, and goals they keep: the casual ones held mid-day, the
        expert ones the person-like player's median."""
        checks = [row["bands"] for row in made_up_world(*RISING, seeds=12)["levels"]]
        goals = {"casual": [150 + 20 * n for n in range(10)],
                 "expert": [level_goals.median(row["expert"]["person"]) for row in checks]}
        return checks, goals

    def test_judged_figures(self):
        checks, goals = self.checks()
        figures, problems = level_goals.judge(goals, checks)
        self.assertEqual(problems, [])
        first = figures["casual"][0]
        self.assertEqual(first["wins"], {"fast": (12, 12), "person": (12, 12)})
        self.assertAlmostEqual(first["share"], 150 / level_goals.median(checks[0]["casual"]["person"]), delta=0.06)
        self.assertIsNone(figures["expert"][0]["share"])

    def test_each_rule_broken_is_named(self):
        # (what, the goal set or the scores changed: (level, mode, player, scores from the first seed), expected)
        cases = [
            ("a goal held in the first tenth", (1, "casual", 30), [(1, "casual", "holds the goal from 0.09 of the day")]),
            ("a goal held after the day", (10, "casual", 2000),
             [(10, "casual", "won 0 of 12 seeds, needs 11"), (10, "casual", "not held by the day's end")]),
            ("a first level lost once by the fast bot", (1, "casual", "fast", [100]),
             [(1, "casual", "the fast bot won 11 of 12 seeds, needs 12")]),
            ("two plays lost", (5, "casual", "person", [10, 10]),
             [(5, "casual", "the person-like player won 10 of 12 seeds, needs 11")]),
            ("an expert level the person-like player wins once", (3, "expert", "person", [1000] + [10] * 11),
             [(3, "expert", "the person-like player won 1 of 12 seeds, needs 3")]),
            ("an expert story the person-like player wins throughout", (None, "expert", 5),
             [(None, "expert", "the person-like player won 120 of the world's 120 plays")]),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                checks, goals = self.checks()
                if len(change) == 3:
                    level, mode, goal = change
                    for n in ([level] if level else range(1, 11)):
                        goals[mode][n - 1] = goal
                else:
                    level, mode, player, scores = change
                    checks[level - 1][mode][player][:len(scores)] = scores
                problems = level_goals.judge(goals, checks)[1]
                self.assertEqual([(n, mode) for n, mode, _ in problems], [(n, mode) for n, mode, _ in expected])
                for (_, _, problem), (_, _, words) in zip(problems, expected):
                    self.assertIn(words, problem)

    def test_a_tutorial_level_is_judged_each_way(self):
        """A level whose plays hold the goal mid-day once both ways are merged, but late with the
        lesson skipped (or never with it followed), is named for that way alone."""
        checks, goals = self.checks()
        casual = checks[1]["casual"]
        late = [[0] * 18 + curve[-3:] for curve in casual["person_held"]]
        never = [[0] * 21 for _ in casual["person_held"]]
        for played, skipped, expected in ((casual["person_held"], late, ["with its lesson skipped", "from 0.8"]),
                                          (never, casual["person_held"], ["with its lesson played", "not by the day's end"]),
                                          (casual["person_held"], casual["person_held"], [])):
            with self.subTest(expected):
                casual.update(person_held_played=played, person_held_skipped=skipped)
                figures, problems = level_goals.judge(goals, checks)
                self.assertEqual(set(figures["casual"][1]["ways"]), {"played", "skipped"})
                self.assertEqual(figures["casual"][0]["ways"], {}, "a level without a lesson")
                self.assertEqual(len(problems), bool(expected))
                for words in expected:
                    self.assertIn(words, problems[0][2])


FAKE_BOT = textwrap.dedent("""\
    import os, sys
    args = sys.argv[1:]
    value = lambda name: args[args.index(name) + 1]
    first, last = (int(v) for v in value("--level").split("-"))
    seed, expert, player = int(value("--seed")), "--expert" in args, value("--player")
    read = float(value("--read")) if "--read" in args else 0
    for level in range(first, last + 1):
        n = (level - 1) % 10 + 1
        score = 200 + n + (50 if player == "fast" else 0)
        # The first level has a lesson: a slow reader loses it on seed 202.
        if n == 1 and read >= 20 and seed == 202:
            score = 90
        if player == "person" and not expert and n == 3 and seed in (102, 104):
            score = 90
        if player == "person" and expert and ((n + seed) % 2 == 0 or n == 2 and seed != 101):
            score = 95
        # FAKE_SLIP "<level>:<seed>" plays that level one click more on that seed, FAKE_POINT one point more;
        # FAKE_CUT stops it at the bot's limit before its day is over.
        clicks = 20 + n + (f"{level}:{seed}" == os.environ.get("FAKE_SLIP"))
        score += f"{level}:{seed}" == os.environ.get("FAKE_POINT")
        outcome = "cut" if f"{level}:{seed}" == os.environ.get("FAKE_CUT") else "won" if score >= 100 else "lost"
        held = f"goal held from {100 / score:.3f} of the day" if score >= 100 else "goal not held"
        parts = " ".join(str(score * k // 20) for k in range(21))
        if n == 1 and "--tutorial" not in args:
            parts += f"; lesson played: {parts}; skipped: {parts}"
        print(f"level {level} {'expert' if expert else 'casual'} seed {seed}: score {score} goal 100 "
              f"expert 200 margin {score - 100:+} ({outcome}; 1 guests seated, "
              f"{clicks} clicks, {n % 3} lost, 0 cars lost, 120.5 s, {held}) held by twentieths of the day: {parts}")
""")


class PlayerRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # World 2's table with the stand-in's plays recorded on fit seeds 1-4 and check seeds
        # 101-106, swept once for all the tests.
        cls.swept = tempfile.TemporaryDirectory()
        cls.swept_path = os.path.join(cls.swept.name, "world2.json")
        content_file.copy_file(os.path.join(TABLES, "world2.json"), cls.swept_path)
        bot = cls.stand_in(cls.swept.name)
        cls.sweep_output = cls.run_tool("sweep", bot, cls.swept.name, cls.swept_path, "--seeds", "1-4",
                                        "--check-seeds", "101-106", "--workers", "2").stdout

    @classmethod
    def tearDownClass(cls):
        cls.swept.cleanup()

    @staticmethod
    def stand_in(folder):
        """The stand-in player program in the folder, beside an empty resources folder."""
        bot = os.path.join(folder, "bot")
        with open(bot, "w", encoding="utf-8") as f:
            f.write(f"#!{sys.executable}\n{FAKE_BOT}")
        os.chmod(bot, 0o755)
        os.makedirs(os.path.join(folder, "resources"), exist_ok=True)
        return bot

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.bot = self.stand_in(self.scratch.name)

    def tearDown(self):
        self.scratch.cleanup()

    @staticmethod
    def run_tool(*args, env=None):
        return subprocess.run([sys.executable, bot_levels.__file__, *args], capture_output=True, text=True,
                              check=False, env=dict(os.environ, **(env or {})))

    def swept_table(self):
        """A copy of the swept table in the test's scratch folder."""
        self.assertIn("sweep: 400 level plays on seeds 1-4 and 101-106 in", self.sweep_output)
        path = os.path.join(self.scratch.name, "world2.json")
        content_file.copy_file(self.swept_path, path)
        return path

    def errors(self, done):
        return [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]

    def test_check_judges_the_goals_on_every_check_seed(self):
        # Level 3 is lost on seed 102, which the check plays, and on 104, which it takes as recorded.
        done = self.run_tool("check", self.bot, self.scratch.name, self.swept_table(), "--seeds", "101-103")
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(self.errors(done), [
            "ERROR: world 2 level 3 casual: the person-like player won 4 of 6 seeds, needs 6",
            "ERROR: world 2 level 2 expert: the person-like player won 1 of 6 seeds, needs 2"])
        self.assertIn("world 2 level 4 casual: goal 100; on check seeds 101-106 the fast bot won 6 of 6, the "
                      "person-like player won 6 of 6; it holds the goal from 0.49 of the day (median)", done.stdout)
        self.assertIn("18 passed, 2 failed", done.stdout)

    def test_check_names_a_play_other_than_its_record(self):
        table = self.swept_table()
        done = self.run_tool("check", self.bot, self.scratch.name, table, "--seeds", "101-103",
                             env={"FAKE_POINT": "17:102"})
        self.assertIn("ERROR: world 2 level 7 casual: the person-like player played seed 102 otherwise than its "
                      "recorded check (score 207, now 208): sweep again", self.errors(done))
        self.assertEqual(self.run_tool("check", self.bot, self.scratch.name, table, "--seeds", "101-107").returncode, 1)

    def test_a_bot_that_plays_nothing_is_named_once(self):
        with open(self.bot, "w", encoding="utf-8") as f:
            f.write(f"#!{sys.executable}\nimport sys\nprint('usage: bot', file=sys.stderr)\nsys.exit(2)\n")
        for action in ("check", "sweep"):
            done = self.run_tool(action, self.bot, self.scratch.name, os.path.join(TABLES, "world2.json"),
                                 "--seeds", "1-2")
            self.assertEqual(done.returncode, 1)
            self.assertEqual(len(self.errors(done)), 1, done.stdout)
            self.assertIn("played nothing: usage: bot", self.errors(done)[0])

    def test_replay_names_each_play_that_went_otherwise(self):
        replay = os.path.join(self.scratch.name, "replay", "table.tsv")
        table = self.swept_table()
        common = (self.bot, self.scratch.name, table, "--replay", replay, "--seeds", "101-102")
        recorded = self.run_tool("replay", *common, "--write")
        self.assertEqual(recorded.returncode, 0, recorded.stdout + recorded.stderr)
        rows = [line.split("\t") for line in content_file.read_text(replay).splitlines()[2:]]
        self.assertEqual(len(rows), 80)
        self.assertEqual(rows[0], ["11", "casual", "fast", "101", "251", "1", "21", "1", "0", "120.5", "0.398"])
        self.assertEqual(self.run_tool("replay", *common).returncode, 0)
        # The replay names every changed play; the check compares the person-like player's plays
        # and the fast bot's on the first seed.
        def slipped(seed, players):
            return [f"ERROR: replay: level 14 {mode} {player} seed {seed}: clicks 24->25"
                    for mode in ("casual", "expert") for player in players]
        for action, seed, expected in (("replay", 102, slipped(102, ("fast", "person"))),
                                       ("check", 102, slipped(102, ("person",))),
                                       ("check", 101, slipped(101, ("fast", "person")))):
            done = self.run_tool(action, *common, env={"FAKE_SLIP": f"14:{seed}"})
            self.assertEqual(done.returncode, 1, done.stdout)
            self.assertEqual([line for line in self.errors(done) if line.startswith("ERROR: replay")], expected, action)

    def test_sweep_writes_only_the_plays(self):
        table = self.swept_table()
        before, after = content_file.json_data(os.path.join(TABLES, "world2.json")), content_file.json_data(table)
        self.assertEqual((after["band_seeds"], after["check_seeds"]), ([1, 4], [101, 106]))
        self.assertEqual(after["levels"][2]["checks"]["casual"]["person"], [203, 90, 203, 90, 203, 203])
        self.assertEqual(after["levels"][2]["bands"]["casual"]["person_held"][0], [203 * k // 20 for k in range(21)])
        self.assertEqual(after["levels"][2]["bands"]["expert"], {"fast": [253] * 4, "person": [95, 203, 95, 203]})
        # The lesson's level records each way's held score too, the others only the poorer way's.
        first = after["levels"][0]["checks"]["casual"]
        self.assertEqual(first["person_held_skipped"][0], [201 * k // 20 for k in range(21)])
        self.assertEqual(len(first["person_held_played"]), 6)
        self.assertNotIn("person_held_played", after["levels"][2]["checks"]["casual"])
        for table_json in (before, after):
            for key in ("band_seeds", "check_seeds"):
                table_json.pop(key, None)
            for row in table_json["levels"]:
                row.pop("bands", None)
                row.pop("checks", None)
        self.assertEqual(before, after)
        built = subprocess.run([sys.executable, level_gen.__file__, os.path.join(self.scratch.name, "out"), table],
                               capture_output=True, text=True, check=False)
        self.assertEqual(built.returncode, 0, built.stderr)

    def test_a_sweep_of_one_mode_keeps_the_other_modes_plays(self):
        table = self.swept_table()
        casual = [row["checks"]["casual"] for row in content_file.json_data(table)["levels"]]
        refused = self.run_tool("sweep", self.bot, self.scratch.name, table, "--seeds", "1-3", "--check-seeds",
                                "101-106", "--modes", "expert")
        self.assertEqual(refused.returncode, 1)
        self.assertIn("its plays were recorded on seeds [1, 4] and [101, 106]", refused.stdout)
        done = self.run_tool("sweep", self.bot, self.scratch.name, table, "--seeds", "1-4", "--check-seeds", "101-106",
                             "--modes", "expert", "--workers", "2", env={"FAKE_POINT": "13:101"})
        self.assertIn("sweep: 200 level plays on seeds 1-4 and 101-106 in", done.stdout)
        rows = content_file.json_data(table)["levels"]
        self.assertEqual([row["checks"]["casual"] for row in rows], casual)
        self.assertEqual(rows[2]["checks"]["expert"]["person"], [96, 203, 95, 203, 95, 203])
        self.assertEqual(self.run_tool("check", self.bot, self.scratch.name, table, "--modes", "expert").returncode, 2)

    def test_lesson_wants_each_level_won_in_nine_plays_of_ten(self):
        table = self.swept_table()
        # On the lesson's five seeds the first level is played 15 times: the one play lost (seed 202
        # at 20 s a hint) is named, and the level keeps the rate.
        done = self.run_tool("lesson", self.bot, self.scratch.name, table)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(self.errors(done), ["ERROR: world 2 level 1, each hint read 20 s, seed 202: score 90 of goal "
                                             "100, lost"])
        self.assertIn("world 2 level 1, each hint read 2 s, seed 201: score 201 of goal 100, won", done.stdout)
        self.assertIn("14 won, 1 lost", done.stdout)
        # Played fewer than ten times, a level wins every play.
        few = self.run_tool("lesson", self.bot, self.scratch.name, table, "--seeds", "201-203")
        self.assertEqual(few.returncode, 1, few.stdout + few.stderr)
        self.assertIn("ERROR: world 2 level 1: won 8 of 9 plays, needs 9", few.stdout)
        self.assertEqual(self.run_tool("lesson", self.bot, self.scratch.name, table, "--seeds", "201-203",
                                       "--reads", "2,10").returncode, 0)
        refused = self.run_tool("lesson", self.bot, self.scratch.name, table, "--seeds", "104-108")
        self.assertEqual(refused.returncode, 1)
        self.assertIn("meet the fit or check seeds", refused.stdout)

    def test_lesson_rate_wants_nine_wins_in_ten_of_each_player_at_each_pace(self):
        table = self.swept_table()
        done = self.run_tool("lesson-rate", self.bot, self.scratch.name, table, "--seeds", "201-210")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        # Seed 202 is lost at 20 s a hint by both players: nine of ten pass.
        self.assertIn("2-1     10/10/ 9  10/10/ 9\n  the fast bot at 20 s a hint, seed 202: score 90 of goal 100, lost\n",
                      done.stdout)
        self.assertIn("1 levels passed, 0 fell short (60 plays", done.stdout)
        cut = self.run_tool("lesson-rate", self.bot, self.scratch.name, table, "--seeds", "201-210",
                            "--players", "person", "--reads", "20", env={"FAKE_CUT": "11:205"})
        self.assertEqual(cut.returncode, 1, cut.stdout + cut.stderr)
        self.assertIn("  the person-like player at 20 s a hint, seed 205: score 201 of goal 100, cut before its day was "
                      "over", cut.stdout)
        self.assertEqual(self.errors(cut), ["ERROR: world 2 level 1: the person-like player won 8 of 10 at 20 s a hint, "
                                            "needs 9"])
        self.assertIn("meet the fit or check seeds",
                      self.run_tool("lesson-rate", self.bot, self.scratch.name, table, "--seeds", "101-110").stdout)

    def test_a_cut_play_is_named_so_and_records_no_score(self):
        done = self.run_tool("lesson", self.bot, self.scratch.name, self.swept_table(), "--reads", "2",
                             env={"FAKE_CUT": "11:201"})
        self.assertEqual(self.errors(done), ["ERROR: world 2 level 1, each hint read 2 s, seed 201: score 201 of goal "
                                             "100, cut", "ERROR: world 2 level 1: won 4 of 5 plays, needs 5"])
        self.assertIn("4 won, 0 lost, 1 cut", done.stdout)
        self.assertEqual(done.returncode, 1)
        plays = [bot_levels.Play(150, 100, 200, outcome, None, (150,) * (PARTS + 1), None)
                 for outcome in ("won", "cut", "lost")]
        recorded = bot_levels.recorded_plays({"person": plays}, "casual")
        self.assertEqual(recorded["person"], [150, 0, 150])
        self.assertEqual(recorded["person_held"][1], [0] * (PARTS + 1))

    def test_tune_leaves_out_a_draw_that_breaks_a_design_rule(self):
        # World 6's level 7 with an expert day as loose as its casual one brings on draw 0 its last
        # group too late; tune names it and plays on.
        table = os.path.join(self.scratch.name, "world6.json")
        world = content_file.json_data(os.path.join(TABLES, "world6.json"))
        world["levels"][6]["expert_mode"] = {"gap_scale": 1.0, "extra_guests": 0}
        with open(table, "w", encoding="utf-8") as out:
            json.dump(world, out)
        done = self.run_tool("tune", self.bot, self.scratch.name, table, "--draws", "0-0", "--seeds", "1-1",
                             "--workers", "2")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]
        self.assertEqual(len(errors), 1, done.stdout)
        self.assertIn(": level 7: draw 0 breaks a design rule (", errors[0])
        self.assertNotEqual(content_file.json_data(table)["levels"][6]["variant"], {"casual": 0, "expert": 0})


if __name__ == "__main__":
    unittest.main()
