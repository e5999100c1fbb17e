#!/usr/bin/python3
"""Checks the goals set from the players' score bands (level_gen.world_goals) and the level bots'
sweep and win-rate check (bot_levels.py) on made-up bands and a stand-in player program.

Usage: test_level_goals.py
- Goals keep every rate on the band seeds and on the check's seeds, rise from level 1 to 10 in
  both modes (lowering earlier goals where the bands dip), and each expert score lies above its
  goal; a world's first casual level is won on every seed. One level far below its neighbours
  lowers every casual goal before it; in the expert story it is named a content fault rather than
  dragging every earlier goal down.
- A row whose bands allow no goal is named, keeping the goal the fast bot still wins.
- The check fails a level below its rate with the seeds lost and their margins; the sweep writes
  the bands into the table and nothing else, and the table builds; a player program that plays
  nothing is named once.
- The replay table records every play; a replay of the same plays passes, and one whose play went
  otherwise names that row's changed columns, in the replay as in the check.
- Tune names a draw that breaks a design rule with one line and plays the row's own draw instead.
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
import level_gen  # noqa: E402

SEEDS = 20
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "levels")


def made_up_world(fast_base, person_base):
    """A table of ten rows whose bands spread each player's scores around a base per level."""
    draw = level_gen.Draw(11)
    rows = []
    for fast, person in zip(fast_base, person_base):
        spread = lambda base: [int(base * draw.between(0.8, 1.2)) for _ in range(SEEDS)]  # noqa: E731
        rows.append({"bands": {mode: {"fast": spread(fast), "person": spread(person)} for mode in ("casual", "expert")}})
    return {"band_seeds": [1, SEEDS], "levels": rows}


def wins(scores, goal):
    return sum(score >= goal for score in scores)


class GoalsFromBands(unittest.TestCase):
    def assert_rates_kept(self, table, goals):
        check = [seed - 1 for seed in level_gen.CHECK_SEEDS]
        for n, row in enumerate(table["levels"], 1):
            casual, expert = row["bands"]["casual"], row["bands"]["expert"]
            goal = goals["casual"][n - 1][0]
            self.assertGreaterEqual(wins(casual["person"], goal), SEEDS if n == 1 else 18, f"level {n} casual")
            self.assertEqual(wins([casual["person"][s] for s in check], goal), len(check), f"level {n} casual check")
            goal = goals["expert"][n - 1][0]
            self.assertGreaterEqual(wins(expert["fast"], goal), 19, f"level {n} expert fast")
            self.assertGreaterEqual(wins([expert["person"][s] for s in check], goal), 2, f"level {n} expert check")
        for mode in ("casual", "expert"):
            chosen = [goal for goal, _ in goals[mode]]
            self.assertEqual(chosen, sorted(set(chosen)), f"{mode} goals rise")
            for (goal, top), row in zip(goals[mode], table["levels"]):
                self.assertTrue(goal % level_gen.GOAL_STEP == 0 and 0 < goal < top, (mode, goal, top))
                self.assertLessEqual(top, max(level_gen.median(row["bands"][mode]["fast"]), goal + level_gen.GOAL_STEP))

    def test_rates_and_rise(self):
        cases = [
            ("steady rise", [400 + 60 * n for n in range(10)], [300 + 45 * n for n in range(10)]),
            ("a dip at level 6", [400, 460, 520, 580, 900, 500, 760, 820, 880, 940],
             [300, 345, 390, 435, 700, 380, 570, 615, 660, 705]),
            ("flat then falling", [800] * 5 + [700, 650, 600, 550, 500], [600] * 5 + [520, 480, 450, 410, 380]),
        ]
        for name, fast, person in cases:
            with self.subTest(name):
                table = made_up_world(fast, person)
                goals, problems = level_gen.world_goals(table)
                self.assert_rates_kept(table, goals)
                if name == "steady rise":
                    self.assertEqual(problems, [])
                    for n, row in enumerate(table["levels"], 1):
                        person_wins = wins(row["bands"]["expert"]["person"], goals["expert"][n - 1][0])
                        self.assertTrue(7 <= person_wins <= 13, f"level {n}: the person-like player wins {person_wins}")

    def test_first_level_and_check_seeds_bound_the_goal(self):
        # One poor play: a first level and a check seed keep it won; elsewhere one loss in ten is fine.
        for level, seed, kept in ((1, 15, True), (2, 15, False), (2, 3, True)):
            with self.subTest(level=level, seed=seed):
                table = made_up_world([400 + 60 * n for n in range(10)], [300 + 45 * n for n in range(10)])
                table["levels"][level - 1]["bands"]["casual"]["person"][seed - 1] = 100
                goal = level_gen.world_goals(table)[0]["casual"][level - 1][0]
                self.assertEqual(goal <= 100, kept, goal)

    def test_one_poor_level_drags_the_casual_goals_before_it_but_not_the_expert_ones(self):
        # Level 7's players score a tenth of their neighbours. In the casual story the person-like
        # player's rate comes first: every goal up to level 7 falls below what it reaches, and
        # nothing is named. In the expert story its goal rises past what it reaches and it is
        # named; the goals before it stay near their levels' bands.
        for mode in ("casual", "expert"):
            with self.subTest(mode=mode):
                table = made_up_world([400 + 60 * n for n in range(10)], [300 + 45 * n for n in range(10)])
                poor = table["levels"][6]["bands"][mode]
                poor["person"] = [40 + seed for seed in range(SEEDS)]
                if mode == "expert":
                    poor["fast"] = [50 + seed for seed in range(SEEDS)]
                goals, problems = level_gen.world_goals(table)
                chosen = [goal for goal, _ in goals[mode]]
                self.assertEqual(chosen, sorted(set(chosen)))
                named = [n for n, named_mode, _ in problems if named_mode == mode]
                if mode == "casual":
                    self.assert_rates_kept(table, goals)
                    self.assertEqual(named, [])
                    self.assertLessEqual(chosen[6], 40)
                else:
                    self.assertEqual(named, [7])
                    for n in (1, 6, 8):
                        self.assertGreater(chosen[n - 1], 200, f"level {n}")

    def test_impossible_rows_are_named(self):
        table = made_up_world([400 + 60 * n for n in range(10)], [300 + 45 * n for n in range(10)])
        same = table["levels"][3]["bands"]["expert"]
        same["person"] = list(same["fast"])  # nobody can win 19 in 20 while the other wins two thirds
        table["levels"][6]["bands"]["casual"]["person"] = [0] * SEEDS
        goals, problems = level_gen.world_goals(table)
        self.assertEqual([(n, mode) for n, mode, _ in problems], [(7, "casual"), (4, "expert")])
        self.assertIn("no goal above 0", problems[0][2])
        self.assertIn("no goal lets the fast bot win 95% of the seeds", problems[1][2])
        self.assertGreaterEqual(wins(same["fast"], goals["expert"][3][0]), 19)


FAKE_BOT = textwrap.dedent("""\
    import os, sys
    args = sys.argv[1:]
    value = lambda name: args[args.index(name) + 1]
    first, last = (int(v) for v in value("--level").split("-"))
    seed, expert, player = int(value("--seed")), "--expert" in args, value("--player")
    for level in range(first, last + 1):
        n = (level - 1) % 10 + 1
        score = 100 + n + (50 if player == "fast" else 0)
        if player == "person" and not expert and n == 3 and seed in (2, 4):
            score = 90
        if player == "person" and expert and (n, seed) in ((1, 3), (1, 4), (1, 5), (2, 1), (2, 2), (2, 3), (2, 4)):
            score = 95
        # FAKE_SLIP "<level>:<seed>" plays that level one click more on that seed.
        clicks = 20 + n + (f"{level}:{seed}" == os.environ.get("FAKE_SLIP"))
        print(f"level {level} {'expert' if expert else 'casual'} seed {seed}: score {score} goal 100 "
              f"expert 200 margin {score - 100:+} ({'won' if score >= 100 else 'lost'}; 1 guests seated, "
              f"{clicks} clicks, {n % 3} lost, 0 cars lost, 120.5 s)")
""")


class PlayerRuns(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.bot = os.path.join(self.scratch.name, "bot")
        with open(self.bot, "w", encoding="utf-8") as f:
            f.write(f"#!{sys.executable}\n{FAKE_BOT}")
        os.chmod(self.bot, 0o755)
        os.makedirs(os.path.join(self.scratch.name, "resources"))

    def tearDown(self):
        self.scratch.cleanup()

    def run_tool(self, *args, env=None):
        return subprocess.run([sys.executable, bot_levels.__file__, *args], capture_output=True, text=True,
                              check=False, env=dict(os.environ, **(env or {})))

    def table_copy(self, person_bands=None):
        """World 2's table in the scratch folder, its bands those given (person-like casual scores
        by level over seeds 1-5) or none."""
        with open(os.path.join(TABLES, "world2.json"), encoding="utf-8") as f:
            table = json.load(f)
        table.pop("band_seeds", None)
        for row in table["levels"]:
            row.pop("bands", None)
        if person_bands:
            table["band_seeds"] = [1, 5]
            for n, row in enumerate(table["levels"], 1):
                scores = person_bands.get(n, [150] * 5)
                row["bands"] = {mode: {"fast": [200] * 5, "person": scores} for mode in ("casual", "expert")}
        path = os.path.join(self.scratch.name, "world2.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f)
        return path

    def test_check_names_levels_below_their_rate(self):
        done = self.run_tool("check", self.bot, self.scratch.name, self.table_copy())
        errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(errors, [
            "ERROR: world 2 level 3 casual: the person-like player won 3 of 5 seeds, needs 5; lost seeds "
            "2 (score 90, goal 100, margin -10), 4 (score 90, goal 100, margin -10)",
            "ERROR: world 2 level 2 expert: the person-like player won 1 of 5 seeds, needs 2; lost seeds "
            "1 (score 95, goal 100, margin -5), 2 (score 95, goal 100, margin -5), 3 (score 95, goal 100, margin -5), "
            "4 (score 95, goal 100, margin -5)"])
        self.assertIn("world 2 level 1 expert: won 2 of 5 seeds, needs 2; margins -5 to +1", done.stdout)
        self.assertIn("18 passed, 0 content faults on record, 2 failed", done.stdout)

    def test_check_names_a_recorded_content_fault_and_fails_only_below_its_record(self):
        # Level 3's recorded casual plays lost seeds 2 and 4 as now: on record, named, not failed.
        # Level 2's record won every seed the expert plays now lose: that fails.
        recorded = {3: [150, 90, 150, 90, 150]}
        done = self.run_tool("check", self.bot, self.scratch.name, self.table_copy(recorded))
        errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]
        self.assertEqual(len(errors), 2, done.stdout)
        self.assertTrue(errors[0].startswith("ERROR: world 2 level 3 casual: the person-like player won 3 of 5"))
        self.assertTrue(errors[0].endswith("(a content fault on record: 3 won when the goals were set)"))
        self.assertTrue(errors[1].startswith("ERROR: world 2 level 2 expert:"))
        self.assertIn("18 passed, 1 content faults on record, 1 failed", done.stdout)
        self.assertEqual(done.returncode, 1)

    def test_a_bot_that_plays_nothing_is_named_once(self):
        with open(self.bot, "w", encoding="utf-8") as f:
            f.write(f"#!{sys.executable}\nimport sys\nprint('usage: bot', file=sys.stderr)\nsys.exit(2)\n")
        for action in ("check", "sweep"):
            done = self.run_tool(action, self.bot, self.scratch.name, os.path.join(TABLES, "world2.json"),
                                 "--seeds", "1-2")
            errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]
            self.assertEqual(done.returncode, 1)
            self.assertEqual(len(errors), 1, done.stdout)
            self.assertIn("played nothing: usage: bot", errors[0])

    def test_replay_names_each_play_that_went_otherwise(self):
        replay = os.path.join(self.scratch.name, "replay", "table.tsv")
        world = os.path.join(TABLES, "world2.json")
        common = (self.bot, self.scratch.name, world, "--replay", replay, "--seeds", "1-2")
        recorded = self.run_tool("replay", *common, "--write")
        self.assertEqual(recorded.returncode, 0, recorded.stdout + recorded.stderr)
        with open(replay, encoding="utf-8") as f:
            rows = [line.split("\t") for line in f.read().splitlines()[2:]]
        self.assertEqual(len(rows), 80)
        self.assertEqual(rows[0], ["11", "casual", "fast", "1", "151", "1", "21", "1", "0", "120.5"])
        self.assertEqual(self.run_tool("replay", *common).returncode, 0)
        # The replay names every changed play; the check compares the person-like player's plays
        # and the fast bot's on the first seed.
        def slipped(seed, players):
            return [f"ERROR: replay: level 14 {mode} {player} seed {seed}: clicks 24->25"
                    for mode in ("casual", "expert") for player in players]
        for action, seed, expected in (("replay", 2, slipped(2, ("fast", "person"))),
                                       ("check", 2, slipped(2, ("person",))),
                                       ("check", 1, slipped(1, ("fast", "person")))):
            done = self.run_tool(action, *common, env={"FAKE_SLIP": f"14:{seed}"})
            errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: replay")]
            self.assertEqual(done.returncode, 1, done.stdout)
            self.assertEqual(errors, expected, action)

    def test_sweep_writes_only_the_bands(self):
        source = os.path.join(TABLES, "world2.json")
        table = os.path.join(self.scratch.name, "world2.json")
        with open(source, encoding="utf-8") as f, open(table, "w", encoding="utf-8") as out:
            out.write(f.read())
        for _ in range(2):  # the second sweep replaces the first one's bands
            done = self.run_tool("sweep", self.bot, self.scratch.name, table, "--seeds", "1-5", "--workers", "2")
            self.assertIn("sweep: 200 level plays on seeds 1-5 in", done.stdout)
        with open(source, encoding="utf-8") as f, open(table, encoding="utf-8") as g:
            before, after = json.load(f), json.load(g)
        self.assertEqual(after["band_seeds"], [1, 5])
        self.assertEqual(after["levels"][2]["bands"]["casual"], {"fast": [153] * 5, "person": [103, 90, 103, 90, 103]})
        for table_json in (before, after):
            table_json.pop("band_seeds", None)
            for row in table_json["levels"]:
                row.pop("bands", None)
                row.pop("bot", None)
        self.assertEqual(before, after)
        built = subprocess.run([sys.executable, level_gen.__file__, os.path.join(self.scratch.name, "out"), table],
                               capture_output=True, text=True, check=False)
        self.assertEqual(built.returncode, 0, built.stderr)

    def test_a_sweep_of_one_mode_keeps_the_other_modes_bands(self):
        table = self.table_copy({n: [150 + n] * 5 for n in range(1, 11)})
        refused = self.run_tool("sweep", self.bot, self.scratch.name, table, "--seeds", "1-4", "--modes", "expert")
        self.assertEqual(refused.returncode, 1)
        self.assertIn("its bands were played on seeds [1, 5]", refused.stdout)
        done = self.run_tool("sweep", self.bot, self.scratch.name, table, "--seeds", "1-5", "--modes", "expert",
                             "--workers", "2")
        self.assertIn("sweep: 100 level plays on seeds 1-5 in", done.stdout)
        with open(table, encoding="utf-8") as f:
            rows = json.load(f)["levels"]
        self.assertEqual(list(rows[2]["bands"]), ["casual", "expert"])
        self.assertEqual(rows[2]["bands"]["casual"], {"fast": [200] * 5, "person": [153] * 5})
        self.assertEqual(rows[2]["bands"]["expert"], {"fast": [153] * 5, "person": [103] * 5})
        self.assertEqual(self.run_tool("check", self.bot, self.scratch.name, table, "--modes", "expert").returncode, 2)

    def test_tune_leaves_out_a_draw_that_breaks_a_design_rule(self):
        # World 6's level 7 on draw 0 brings its last group too late; tune names it and plays on.
        table = os.path.join(self.scratch.name, "world6.json")
        with open(os.path.join(TABLES, "world6.json"), encoding="utf-8") as f, open(table, "w", encoding="utf-8") as out:
            out.write(f.read())
        done = self.run_tool("tune", self.bot, self.scratch.name, table, "--draws", "0-0", "--seeds", "1-1",
                             "--workers", "2")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        errors = [line for line in done.stdout.splitlines() if line.startswith("ERROR: ")]
        self.assertEqual(len(errors), 1, done.stdout)
        self.assertIn(": level 7: draw 0 breaks a design rule (", errors[0])
        with open(table, encoding="utf-8") as f:
            self.assertNotEqual(json.load(f)["levels"][6]["variant"], {"casual": 0, "expert": 0})


if __name__ == "__main__":
    unittest.main()
