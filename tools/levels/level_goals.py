"""The goals of the story levels from the players' recorded plays, and the rules they keep.

Each row of a design table (assets/levels/world<N>.json) holds its level's recorded plays, which
tools/levels/bot_levels.py sweep writes: "bands" on the fit seeds (the table's "band_seeds"), the
only plays the goals come from, and "checks" on the check seeds ("check_seeds"), which the goals
never see: the level report and CI's check judge the goals on them. Both hold per mode each
player's score by seed ({"fast": [...], "person": [...]}) and, in the casual story,
"person_held": per seed the score the person-like player held from each twentieth of the day on
(HELD_PARTS + 1 numbers, the last its final score; see tools/levels/score_timeline.h). A play of
a level with a tutorial counts the poorer way's score and the earlier way's hold; such a level's
casual plays also hold each way's own, "person_held_played" (its lesson followed) and
"person_held_skipped".

The rules, on the check seeds (judge):
- casual: the person-like player wins nine plays in ten of each level and first holds the goal
  (reaches it and stays at or above it to the end) between 0.3 and 0.8 of the day, the median of
  its plays, and so with a tutorial level's lesson followed and with it skipped, each; a world's
  first level is won by both players on every seed;
- expert: the fast bot wins nine plays in ten of each level; the person-like player wins a third
  to two thirds of the world's plays and a fifth of each level's at least.

The goals (world_goals) are fitted tighter than the rules, so that seeds they were not fitted on
keep them, and from a quantile of many plays, never one bad play: the casual goal is the one the
person-like player holds from 0.55 of the day (median), kept between 0.35 and 0.75 of it (a
tutorial level's both with its lesson followed and with it skipped, aimed between the two ways; a
level whose two ways lie further apart than that is named) and below what it reaches on 19 seeds
in 20 (a first level: below what both players reach on every seed);
the expert goal is the person-like player's median, kept below what the fast bot reaches on 19
seeds in 20 and the person-like player on 3 in 10, and no lower than what the person-like player
reaches on 9 in 10 (a goal below that would hand it far more than two thirds of the world's plays).
The goals rise from level 1 to 10; a level whose own plays put its goal below the goals before it
is named a content fault (its guests, its day or its orders must change; in the expert story its
extra guests, its gap scale or its draw), and the goals before it stay where their own plays put
them.
"""
import math
from fractions import Fraction

LEVELS_PER_WORLD = 10
GOAL_STEP = 5
# The seeds the goals are fitted on, and the check seeds apart from them; CI's check plays the
# first of the check seeds and takes the others as the sweep recorded them.
FIT_SEEDS = range(1, 25)
CHECK_SEEDS = range(101, 125)
CI_SEEDS = range(101, 106)
HELD_PARTS = 20
# A tutorial level's held scores with its lesson followed and skipped, by the way's name.
HELD_WAYS = {"played": "person_held_played", "skipped": "person_held_skipped"}
PLAYER_NAMES = {"fast": "the fast bot", "person": "the person-like player"}
MODES = ("casual", "expert")

# The rules, on the check seeds.
RULE_WINS = {"casual": {"person": Fraction(9, 10)}, "expert": {"fast": Fraction(9, 10), "person": Fraction(1, 5)}}
RULE_FIRST_LEVEL_WINS = {"fast": Fraction(1), "person": Fraction(1)}
RULE_SHARE = (0.3, 0.8)
RULE_EXPERT_PERSON = (Fraction(1, 3), Fraction(2, 3))

# The goals' fit, on the fit seeds: the shares of the seeds each player must reach the goal on,
# and the median share of the day it is first held from.
FIT_WINS = {"casual": {"person": Fraction(19, 20)}, "expert": {"fast": Fraction(19, 20), "person": Fraction(3, 10)}}
# The share of the seeds the person-like player reaches the lowest expert goal on: a goal below it
# would let it win far more than the world's two thirds at most.
FIT_EXPERT_PERSON_MOST = Fraction(9, 10)
FIT_FIRST_LEVEL_WINS = RULE_FIRST_LEVEL_WINS
FIT_SHARE = (0.35, 0.75)
SHARE_TARGET = 0.55
# What a goal outside the window its level's plays allow costs, against moving goals off their
# targets (a goal off by a factor f costs |ln f|): a level is named rather than every goal before
# it moved far. A goal above its window names its own level; one pulled below its window (held
# too early) by lower levels after it costs more, so that those levels are named instead.
FAULT_COST = 3.0
PULLED_DOWN_COST = 3 * FAULT_COST
# A play that never holds the goal counts, in the median share, as holding it after the day.
NEVER_HELD = 2.0
# What a content fault of each mode changes in its level.
CONTENT_CHANGES = {"casual": "guests, day, orders", "expert": "its expert_mode's extra guests or gap scale, or its expert variant"}


def wins_needed(share, plays):
    return int(-(-share * plays // 1))  # the share rounded up


def highest_goal(scores, wins):
    """The highest goal (a multiple of GOAL_STEP) that at least `wins` of the scores reach."""
    if wins > len(scores):
        return 0
    if wins <= 0:
        return float("inf")
    return sorted(scores, reverse=True)[wins - 1] // GOAL_STEP * GOAL_STEP


def median(values):
    """The middle value (of an even count, the upper of the two)."""
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def held_share(held, goal):
    """The share of the day from which a play that held held[k] from each HELD_PARTS-th of the day
    on holds the goal, between the two parts around it as if the score rose evenly; None when the
    play ends below it."""
    if held[-1] < goal:
        return None
    part = next(k for k, score in enumerate(held) if score >= goal)
    if part == 0:
        return 0.0
    before = held[part - 1]
    return (part - 1 + (goal - before) / (held[part] - before)) / HELD_PARTS


def median_share(curves, goal):
    """The median share of the day from which the plays hold the goal (NEVER_HELD for a play that
    does not)."""
    return median([NEVER_HELD if share is None else share for share in (held_share(c, goal) for c in curves)])


def level_rates(number, mode, rates, first_level_rates):
    """{player: least share of the seeds won} of a level in a mode."""
    return first_level_rates if number == 1 and mode == "casual" else rates[mode]


def casual_window(number, plays):
    """(lowest, highest, target, what sets the highest, what sets the lowest) goal of a casual
    level's fit plays. A tutorial level's goal is held within the window both with its lesson
    followed and with it skipped (and so by the earlier of the two), its target between the two
    ways: where they lie further apart than the window, no goal fits and the level is named."""
    highest, reason = float("inf"), ""
    for player, least in level_rates(number, "casual", FIT_WINS, FIT_FIRST_LEVEL_WINS).items():
        cap = highest_goal(plays[player], wins_needed(least, len(plays[player])))
        if cap < highest:
            highest, reason = cap, f"{PLAYER_NAMES[player]} win {float(least):.0%} of the seeds"
    ways = [plays[name] for name in HELD_WAYS.values() if name in plays]
    held = [plays["person_held"]] + ways
    who = f"{PLAYER_NAMES['person']}{' (its lesson followed and skipped, each)' if ways else ''}"
    # Each median share only grows with the goal.
    shares = [(goal, [median_share(curves, goal) for curves in held])
              for goal in range(GOAL_STEP, max(curve[-1] for curve in plays["person_held"]) + GOAL_STEP, GOAL_STEP)]
    lowest = next((goal for goal, each in shares if min(each) >= FIT_SHARE[0]), float("inf"))
    latest = max((goal for goal, each in shares if max(each) <= FIT_SHARE[1]), default=0)
    if latest < highest:
        highest, reason = latest, f"{who} hold it from {FIT_SHARE[1]} of the day"
    # The target: the first goal held from SHARE_TARGET of the day, by the two ways' mean.
    middle = slice(1, None) if ways else slice(None)
    target = next((goal for goal, each in shares if sum(each[middle]) / len(each[middle]) >= SHARE_TARGET), highest)
    return lowest, highest, target, reason, f"is held from {FIT_SHARE[0]} of the day by {who}"


def expert_window(plays):
    """(lowest, highest, target, what sets the highest, what sets the lowest) goal of an expert
    level's fit plays."""
    highest, reason = float("inf"), ""
    for player, least in FIT_WINS["expert"].items():
        cap = highest_goal(plays[player], wins_needed(least, len(plays[player])))
        if cap < highest:
            highest, reason = cap, f"{PLAYER_NAMES[player]} win {float(least):.0%} of the seeds"
    lowest = highest_goal(plays["person"], wins_needed(FIT_EXPERT_PERSON_MOST, len(plays["person"])))
    return (lowest, highest, median(plays["person"]) // GOAL_STEP * GOAL_STEP, reason,
            f"is no lower than what {PLAYER_NAMES['person']} reaches on {float(FIT_EXPERT_PERSON_MOST):.0%} of the seeds")


def check_plays(table, key="bands"):
    """Stops on a table whose rows lack their recorded plays on its seeds ("bands" on "band_seeds",
    "checks" on "check_seeds")."""
    seeds_key = {"bands": "band_seeds", "checks": "check_seeds"}[key]
    first, last = table.get(seeds_key, [1, 0])
    for number, row in enumerate(table["levels"], 1):
        for mode in MODES:
            recorded = row.get(key, {}).get(mode, {})
            for player in ["fast", "person"] + (["person_held"] if mode == "casual" else []):
                plays = recorded.get(player)
                if not isinstance(plays, list) or len(plays) != last - first + 1 or last < first:
                    raise ValueError(f"level {number}: {key}: no {mode} {player.replace('_', ' ')} plays on "
                                     f"{seeds_key} {first} to {last} (tools/levels/bot_levels.py sweep records them)")
                if player == "person_held" and any(len(curve) != HELD_PARTS + 1 for curve in plays):
                    raise ValueError(f"level {number}: {key}: a {mode} held score of other than {HELD_PARTS + 1} parts")


def rising_goals(windows, targets):
    """The goals, rising by GOAL_STEP at least from level to level, that keep closest to each level's
    target: a goal off its target by a factor f costs |ln f|, and one above the (lowest, highest)
    window its level's plays allow FAULT_COST more, one below it PULLED_DOWN_COST more. So a level
    whose plays fall short of the levels before it is passed over (and named) rather than any goal
    before it lowered out of its window, and its goal stays as near its target as the rise lets it."""
    top = max([GOAL_STEP * (len(targets) + 1)] + [t + GOAL_STEP * len(targets) for t in targets])
    values = range(GOAL_STEP, top + 1, GOAL_STEP)

    def cost(window, target, goal):
        if window[1] < GOAL_STEP:
            return 0  # no goal keeps its rates: it is named, and it only has to rise with the others
        off = abs(math.log(goal / max(target, GOAL_STEP)))
        return off + (FAULT_COST if goal > window[1] else PULLED_DOWN_COST if goal < window[0] else 0)

    # best[i]: the least cost of the levels so far with this one's goal values[i], and the goals.
    best = [(cost(windows[0], targets[0], v), [v]) for v in values]
    for window, target in zip(windows[1:], targets[1:]):
        step, below = [], (float("inf"), [])
        for i, value in enumerate(values):
            if i > 0 and best[i - 1][0] < below[0]:
                below = best[i - 1]
            step.append((below[0] + cost(window, target, value), below[1] + [value]))
        best = step
    return min(best, key=lambda found: found[0])[1]


def world_goals(table):
    """Per mode, each row's (goal, expert score) from its fit plays ("bands"), and the problems of
    the rows whose plays allow no goal in the rise: [(level, mode, problem)]."""
    goals, problems = {}, []
    rows = table["levels"]
    for mode in MODES:
        windows = [casual_window(n, row["bands"][mode]) if mode == "casual" else expert_window(row["bands"][mode])
                   for n, row in enumerate(rows, 1)]
        targets = [min(max(target, lowest), highest) for lowest, highest, target, _, _ in windows]
        # A level whose plays allow no goal is named below; its goal keeps the win rates first, and
        # the levels after it may pull it lower at no more than the usual cost.
        chosen = rising_goals([(0 if lowest > highest else lowest, highest) for lowest, highest, _, _, _ in windows],
                              targets)
        change = CONTENT_CHANGES[mode]
        goals[mode] = []
        for n, (row, (lowest, highest, _, reason, floor), goal) in enumerate(zip(rows, windows, chosen), 1):
            if highest < GOAL_STEP:
                problems.append((n, mode, f"no goal above 0 lets {reason}"))
            elif lowest > highest:
                problems.append((n, mode, f"no goal lets {reason} (at most {highest}) and {floor} (at least "
                                          f"{lowest}): change the level ({change})"))
            elif goal > highest:
                problems.append((n, mode, f"a content fault: the goals before it rise to {goal}, above the {highest} "
                                          f"that lets {reason}: change the level ({change})"))
            elif goal < lowest:
                problems.append((n, mode, f"a content fault: the goals after it keep it at {goal}; a goal that "
                                          f"{floor} is at least {lowest}: change the levels after it"))
            top = max(median(row["bands"][mode]["fast"]) // GOAL_STEP * GOAL_STEP, goal + GOAL_STEP)
            goals[mode].append((goal, top))
    return goals, problems


def judge(goals, checks):
    """The rules judged on one world's check plays against its goals: per mode a list of each
    level's figures {"wins": {player: (won, played)}, "share": median share (casual) or None,
    "ways": {"played": share, "skipped": share} of a casual tutorial level's plays each way, else
    {}}, and the problems [(level or None for the whole world, mode, problem)].
    goals: {mode: [goal of each level]}; checks: each level's {mode: {"fast": [...], "person": [...],
    "person_held": [...]}}, as a row's "checks" holds them."""
    figures, problems = {}, []
    for mode in MODES:
        figures[mode] = []
        for n, (goal, plays) in enumerate(zip(goals[mode], checks), 1):
            plays = plays[mode]
            level = {"wins": {}, "share": None, "ways": {}}
            rates = level_rates(n, mode, RULE_WINS, RULE_FIRST_LEVEL_WINS)
            for player in PLAYER_NAMES:
                scores = plays[player]
                won = sum(score >= goal for score in scores)
                level["wins"][player] = (won, len(scores))
                if player in rates and won < wins_needed(rates[player], len(scores)):
                    problems.append((n, mode, f"{PLAYER_NAMES[player]} won {won} of {len(scores)} seeds, needs "
                                              f"{wins_needed(rates[player], len(scores))}"))
            if mode == "casual":
                level["share"] = median_share(plays["person_held"], goal)
                if level["share"] == NEVER_HELD:
                    problems.append((n, mode, "the person-like player's goal is not held by the day's end in half "
                                              "its plays"))
                elif not RULE_SHARE[0] <= level["share"] <= RULE_SHARE[1]:
                    problems.append((n, mode, f"the person-like player holds the goal from {level['share']:.2f} of "
                                              f"the day (median), outside {RULE_SHARE[0]} to {RULE_SHARE[1]}"))
                for way, name in HELD_WAYS.items():
                    if name not in plays:
                        continue
                    share = level["ways"][way] = median_share(plays[name], goal)
                    if not RULE_SHARE[0] <= share <= RULE_SHARE[1]:
                        when = "not by the day's end in half its plays" if share == NEVER_HELD else \
                            f"from {share:.2f} of the day (median), outside {RULE_SHARE[0]} to {RULE_SHARE[1]}"
                        problems.append((n, mode, f"with its lesson {way} the person-like player holds the goal {when}"))
            figures[mode].append(level)
    won = sum(level["wins"]["person"][0] for level in figures["expert"])
    played = sum(level["wins"]["person"][1] for level in figures["expert"])
    least, most = RULE_EXPERT_PERSON
    if played and not least <= Fraction(won, played) <= most:
        problems.append((None, "expert", f"the person-like player won {won} of the world's {played} plays, "
                                         f"outside {least} to {most}"))
    return figures, problems
