#!/usr/bin/python3
"""The story levels of the six worlds from their design tables (assets/levels/world<N>.json).

Usage: level_gen.py OUTPUT_FOLDER TABLE...
Writes "pack<N>.xml" (the casual story) and "pack_expert<N>.xml" (the expert story) for every
table. The same table always gives the same bytes: the guests are drawn from a generator seeded
by the world, the level and the mode, never from the clock.

A table holds, for its world: the serving cell and colour of each of the six seats, the menu
(every order code the world's kitchen can make, with the equipment grants it needs), which file
types are celebrities, how the expert story tightens the casual one ("expert_mode": extra guests
and a scale of the arrival gaps, which a row's own "expert_mode" may change for its level), the
seeds the score bands were played on ("band_seeds": [first, last]) and ten level rows. A row gives the level's time,
seats, new grants (they add up over the world's levels, as the player's restaurant does),
dishes, guest kinds, guest count, share of pairs, arrival gaps, dessert wishes, cars, the dish of
the day ("day_dish", the order code of the dish the mini-game before the level hands over, which
a "day_dish_share" of the guests switch to when the counter holds it) and the score bands
("bands": {"casual": {"fast": [...], "person": [...]}, "expert": {...}}, each player's score on
each band seed in turn, which tools/levels/bot_levels.py sweep writes after playing the levels).
A row may open with fixed groups ("opening") that a tutorial needs, each member [colour, order]
or [colour, order, dish of the day]; with "fixed" those are the whole schedule, "opening_cars"
are its first cars. A row's "variant" ({"casual": n, "expert": n}) picks which draw of its
design each mode uses: the same design (guests, dishes, gaps) drawn again.
The pirate ship (world 1) reads the same rows; its orders are the ship's order numbers, and its
drive-through window opens at level 6, so no car comes before.

The goals come from the bands (world_goals): the casual goal is the highest the person-like
player reaches on nine seeds in ten (on every seed in a world's first level), the expert story's
goal one the fast bot reaches on 19 seeds in 20 and the person-like player on a third to two
thirds of them, nearest the person-like player's median; both also hold on the seeds the CI check
plays (CHECK_SEEDS). The goals rise from level 1 to 10: where the bands dip, earlier goals are set
lower; in the expert story a single level that would drag them all down is named a content fault
with a goal above what its players reach instead (see rising_goals). Each pack's expert score is the fast bot's median, above the goal. A row whose
bands allow no such goal keeps the goal that still lets the players win (see world_goals); the
sweep names it.
A row that breaks a rule (an order no grant lets the kitchen make, arrivals after the level's
end, a colour outside 1 to 5, a pair with no table, a car with more than three orders, no score
bands) stops the build with one "ERROR: " line.
"""
import json
import math
import os
import sys
from fractions import Fraction

LEVELS_PER_WORLD = 10
NO_APPRENTICE = 999999
# The level's equipment attributes and the highest value each takes.
GRANT_CAPS = {
    "is_coffee": 2, "is_snack_bottom": 1, "is_snack_top1": 1, "is_snack_top2": 1, "is_dessert": 1,
    "is_main_left_st1": 2, "is_main_left_st2": 2, "is_main_right_st1": 2, "is_main_right_st2": 2,
    "is_mc_item_place": 1, "is_fruit1": 1, "is_fruit2": 1, "is_mc_prod1": 1, "is_mc_prod2": 1,
    "is_ml_prod1": 1, "is_ml_prod2": 1, "is_ml_prod3": 1, "is_mr_prod1": 1, "is_mr_prod2": 1,
    "is_mr_prod3": 1, "is_souse1": 1, "is_souse2": 1, "is_chili": 2, "is_jukebox": 2, "is_heater": 2,
    "is_mc_freshbox": 1, "is_ml_bakeware": 1, "is_mr_bakeware": 1,
}
# The last guest arrives this long before the level closes, so there is time to serve them.
CLOSING_TIME = 20
MAX_CAR_ORDERS = 3
GOAL_STEP = 5
# What setting a level's goal above what its players reach at their rate costs, against moving
# goals off their targets: a goal off by a factor f costs |ln f| (see rising_goals). In the casual
# story the person-like player's rate comes first: rather than leave one level above what a
# person wins, every goal before it is lowered, however far.
FAULT_COST = {"casual": 1000.0, "expert": 3.0}
# A row's "variant" picks another draw of the same design (0 is the first).
VARIANT_SEED_STEP = 100000
# Far from every level's seed and its variants' steps.
DAY_DISH_SEED = 7919 * VARIANT_SEED_STEP
PIRATE_WORLD = 1
PIRATE_CARS_FROM = 6
# The seeds the CI check plays (bot_levels.py check), all among the band seeds: the goals keep
# their rates on these too, so the check fails only when the levels or the players change.
CHECK_SEEDS = range(1, 6)
# Per mode, the share of the seeds each player wins: (at least, at most).
WIN_RATES = {
    "casual": {"person": (Fraction(9, 10), Fraction(1))},
    "expert": {"fast": (Fraction(19, 20), Fraction(1)), "person": (Fraction(1, 3), Fraction(2, 3))},
}
# A world's first level is won by the person-like player on every seed.
FIRST_LEVEL_RATES = {"person": (Fraction(1), Fraction(1))}
PLAYER_NAMES = {"fast": "the fast bot", "person": "the person-like player"}


class DesignError(Exception):
    pass


class Draw:
    """A small deterministic random source (splitmix64), the same on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def unit(self):
        return (self.next() >> 11) / float(1 << 53)

    def pick(self, items):
        return items[int(self.unit() * len(items))]

    def between(self, lo, hi):
        return lo + (hi - lo) * self.unit()


def accumulated_grants(table):
    """The grants in force at each level: each row's new ones on top of the earlier rows'."""
    grants, result = {}, []
    for number, row in enumerate(table["levels"], 1):
        for name, value in row.get("grants", {}).items():
            if name not in GRANT_CAPS:
                raise DesignError(f"level {number}: grants: unknown equipment {name}")
            if not 1 <= value <= GRANT_CAPS[name]:
                raise DesignError(f"level {number}: grants: {name}={value} is outside 1 to {GRANT_CAPS[name]}")
            grants[name] = max(grants.get(name, 0), value)
        result.append(dict(grants))
    return result


def check_orders(number, codes, menu, grants, where):
    for code in codes:
        needs = menu.get(str(code))
        if needs is None:
            raise DesignError(f"level {number}: {where}: order {code} is not on the world's menu")
        missing = [name for name in needs if name not in grants]
        if missing:
            raise DesignError(f"level {number}: {where}: order {code} needs {', '.join(missing)}")


class Schedule:
    """The entries of one line ("line1" walkers, "line7" cars) in the order they come."""

    def __init__(self):
        self.entries = []

    def add(self, kind, colour, count, time, orders, bonus=0, dessert=0, day_dish=0):
        self.entries.append({"type": kind, "color": colour, "count": count, "time": time,
                             "abs_time": len(self.entries) + 1, "orders": orders, "bonus": bonus,
                             "dessert": dessert, "day_dish": day_dish})

    def xml(self, line):
        if not self.entries:
            return []
        out = [f"    <line{line}>"]
        for index, entry in enumerate(self.entries, 1):
            orders = (list(entry["orders"]) + [0, 0, 0])[:3]
            out.append(
                f'      <customer{index} type="{entry["type"]}" color="{entry["color"]}" count="{entry["count"]}" '
                f'time="{entry["time"]}" abs_time="{entry["abs_time"]}" order_1="{orders[0]}" order_2="{orders[1]}" '
                f'order_3="{orders[2]}" order_4="{entry["day_dish"]}" order_5="{entry["dessert"]}" bonus="{entry["bonus"]}"/>')
        out.append(f"    </line{line}>")
        return out


def opening_groups(number, row, expert, walkers):
    """The fixed groups a tutorial chain needs, first in the line; returns the seconds they take."""
    groups = row.get("opening_expert" if expert and "opening_expert" in row else "opening", [])
    total = 0
    for group in groups:
        members = group["members"]
        if len(members) not in (1, 2):
            raise DesignError(f"level {number}: opening: a group of {len(members)}; groups are 1 or 2")
        for index, member in enumerate(members):
            colour, code, day_dish = (list(member) + [0])[:3]
            walkers.add(group["type"], colour, len(members) if index == 0 else 1,
                        group.get("time", 0) if index == 0 else 0, [code], group.get("bonus", 0) if index == 0 else 0,
                        group.get("dessert", 0), day_dish)
        total += group.get("time", 0)
    return total


def expert_tightening(table, number, row):
    """How the expert story tightens a level: the table's "expert_mode", with what the row's own
    "expert_mode" changes of it (a level whose guests both players serve alike needs more of them)."""
    tightening = dict(table["expert_mode"], **row.get("expert_mode", {}))
    if set(tightening) != {"extra_guests", "gap_scale"}:
        raise DesignError(f"level {number}: expert_mode: {sorted(tightening)}; it takes extra_guests and gap_scale")
    if tightening["extra_guests"] < 0 or not 0 < tightening["gap_scale"] <= 1:
        raise DesignError(f"level {number}: expert_mode: {tightening['extra_guests']} extra guests and gaps scaled "
                          f"by {tightening['gap_scale']}; the expert story adds guests and shortens gaps")
    return tightening


def level_schedule(table, number, row, grants, expert):
    """The walkers and the cars of one level in one mode."""
    world = table["world"]
    mode = "expert" if expert else "casual"
    variant = row.get("variant", {}).get(mode, 0)
    seed = world * 1000 + number * 10 + (1 if expert else 0) + variant * VARIANT_SEED_STEP
    draw = Draw(seed)
    # The guests who switch to the dish of the day come from a stream of their own, so a row's
    # dish of the day can change without drawing its guests again.
    day_dish_draw = Draw(seed + DAY_DISH_SEED)
    walkers, cars = Schedule(), Schedule()
    elapsed = opening_groups(number, row, expert, walkers)
    colours = [seat_type - 1 for seat_type in table["seat_types"][: row["seats"]]]
    tightening = expert_tightening(table, number, row)
    guests = 0 if row.get("fixed") else row["guests"] + (tightening["extra_guests"] if expert else 0)
    gap_scale = tightening["gap_scale"] if expert else 1.0
    dessert_share = row.get("dessert", 0) if "is_dessert" in grants else 0
    day_dish = row.get("day_dish", 0)
    day_dish_share = row.get("day_dish_share", table.get("day_dish_share", 0)) if day_dish else 0
    while guests > 0:
        size = 2 if guests > 1 and row["seats"] > 1 and draw.unit() < row.get("pairs", 0) else 1
        kind = draw.pick(row["kinds"])
        gap = int(round(draw.between(*row["gap"]) * gap_scale)) if walkers.entries else 2
        bonus = draw.pick([1, 2]) if kind in table.get("celebrities", []) else 0
        group_colour = draw.pick(colours)
        for member in range(size):
            colour = group_colour if member == 0 or draw.unit() < 0.7 else draw.pick(colours)
            dessert = 1 if draw.unit() < dessert_share else 0
            switches = day_dish if day_dish and day_dish_draw.unit() < day_dish_share else 0
            walkers.add(kind, colour, size if member == 0 else 1, gap if member == 0 else 0,
                        [draw.pick(row["dishes"])], bonus if member == 0 else 0, dessert, switches)
        elapsed += gap
        guests -= size
    if elapsed > row["level_time"] - CLOSING_TIME:
        raise DesignError(f"level {number}: line1: the last group arrives at {elapsed} s, less than "
                          f"{CLOSING_TIME} s before the level's end at {row['level_time']} s")
    for car in row.get("opening_cars", []):
        cars.add(car["type"], car["color"], 1, car["time"], car["orders"])
    car_count = row.get("cars", 0)
    if (car_count or cars.entries) and world == PIRATE_WORLD and number < PIRATE_CARS_FROM:
        raise DesignError(f"level {number}: line7: the ship's window opens at level {PIRATE_CARS_FROM}; no car before")
    if car_count:
        if not 1 <= row.get("car_orders", 1) <= MAX_CAR_ORDERS:
            raise DesignError(f"level {number}: line7: a car takes 1 to {MAX_CAR_ORDERS} orders")
        spacing = (row["level_time"] - CLOSING_TIME - 20) / car_count
        for car in range(car_count):
            time = int(round((20 if car == 0 and not cars.entries else spacing) * gap_scale))
            orders = [draw.pick(row["dishes"]) for _ in range(1 + int(draw.unit() * row.get("car_orders", 1)))]
            cars.add(draw.pick(row["kinds"]), draw.pick(colours), 1, time, orders)
    for schedule, line in ((walkers, "line1"), (cars, "line7")):
        for entry in schedule.entries:
            if not 1 <= entry["color"] <= 5:
                raise DesignError(f"level {number}: {line}: colour {entry['color']} is outside 1 to 5")
            check_orders(number, entry["orders"], table["menu"], grants, line)
            if entry["day_dish"] and str(entry["day_dish"]) not in table["menu"]:
                raise DesignError(f"level {number}: {line}: dish of the day {entry['day_dish']} is not on the world's menu")
    return walkers, cars


def level_rates(number, mode):
    """{player: (least, most share of the seeds won)} of a level in a mode."""
    return dict(WIN_RATES[mode], **(FIRST_LEVEL_RATES if number == 1 and mode == "casual" else {}))


def wins_needed(share, plays):
    return -(-share * plays // 1)  # the share rounded up


def highest_goal(scores, wins):
    """The highest goal (a multiple of GOAL_STEP) that at least `wins` of the scores reach."""
    if wins > len(scores):
        return 0
    if wins <= 0:
        return float("inf")
    return sorted(scores, reverse=True)[wins - 1] // GOAL_STEP * GOAL_STEP


def lowest_goal(scores, wins):
    """The lowest goal (a multiple of GOAL_STEP) that at most `wins` of the scores reach."""
    if wins >= len(scores):
        return 0
    return (sorted(scores, reverse=True)[wins] // GOAL_STEP + 1) * GOAL_STEP


def median(scores):
    ordered = sorted(scores)
    return ordered[len(ordered) // 2]


def check_scores(table, scores):
    """The scores played on the CI check's seeds."""
    first, last = table["band_seeds"]
    return [scores[seed - first] for seed in CHECK_SEEDS if first <= seed <= last]


def goal_window(table, number, row, mode):
    """(lowest, highest) goal the row's bands allow in a mode, and what sets the highest."""
    bands = row["bands"][mode]
    lowest, highest, reason = 0, float("inf"), ""
    for player, (least, most) in level_rates(number, mode).items():
        scores = bands[player]
        for played, seeds in ((scores, "seeds"), (check_scores(table, scores), "check seeds")):
            if not played:
                continue
            cap = highest_goal(played, wins_needed(least, len(played)))
            if cap < highest:
                highest, reason = cap, f"{PLAYER_NAMES[player]} win {float(least):.0%} of the {seeds}"
        lowest = max(lowest, lowest_goal(scores, int(most * len(scores))))
    return lowest, highest, reason


def check_bands(table):
    first, last = table["band_seeds"]
    for number, row in enumerate(table["levels"], 1):
        for mode in ("casual", "expert"):
            for player in PLAYER_NAMES:
                scores = row.get("bands", {}).get(mode, {}).get(player)
                if not isinstance(scores, list) or len(scores) != last - first + 1:
                    raise DesignError(f"level {number}: bands: no {mode} scores of {PLAYER_NAMES[player]} on seeds "
                                      f"{first} to {last} (tools/levels/bot_levels.py sweep records them)")


def rising_goals(windows, targets, fault_cost):
    """The goals, rising by GOAL_STEP at least from level to level, that keep closest to each level's
    target: a goal off its target by a factor f costs |ln f|, and a goal above the highest its level
    allows costs fault_cost, whatever the distance. With the expert story's cost one level whose
    players fall far short (a content fault, named) is passed over rather than dragging every goal
    before it down to a trifle, while a world whose later levels score somewhat lower lowers the
    earlier goals; the casual story's cost lowers them always."""
    top = max([GOAL_STEP * (len(targets) + 1)] + [t + GOAL_STEP * len(targets) for t in targets])
    values = range(GOAL_STEP, top + 1, GOAL_STEP)

    def cost(window, target, goal):
        if window[1] < GOAL_STEP:
            return 0  # no goal keeps its rates: it is named, and it only has to rise with the others
        if goal > window[1]:
            return fault_cost
        return abs(math.log(goal / max(target, GOAL_STEP)))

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
    """Per mode, each row's (goal, expert score), and the problems of rows whose bands allow no
    goal that keeps every rate: [(level, mode, problem)].
    The goals rise from level to level as close to each level's target as they can (rising_goals):
    the highest goal a level's bands allow keeps its players' win rates, and a goal set above it so
    that the goals rise names the level as a content fault; the lowest (the person-like player wins
    at most two thirds in expert) yields to the rise, and a goal below it is named too."""
    goals, problems = {}, []
    rows = table["levels"]
    for mode in ("casual", "expert"):
        windows = [goal_window(table, n, row, mode) for n, row in enumerate(rows, 1)]
        targets = [min(max(median(row["bands"][mode]["person"]) // GOAL_STEP * GOAL_STEP, lowest), highest)
                   for row, (lowest, highest, _) in zip(rows, windows)]
        chosen = []
        for n, (row, (lowest, highest, reason), goal) in enumerate(zip(rows, windows, rising_goals(windows, targets, FAULT_COST[mode])), 1):
            if highest < GOAL_STEP:
                problems.append((n, mode, f"no goal above 0 lets {reason}"))
            elif lowest > highest:
                problems.append((n, mode, f"no goal lets {reason} (at most {highest}) and the person-like player "
                                          f"win at most two thirds (at least {lowest}); the goal is {goal}"))
            elif goal > highest:
                problems.append((n, mode, f"a content fault: the goals rise past it to {goal}, above the {highest} "
                                          f"that lets {reason}"))
            elif goal < lowest:
                problems.append((n, mode, f"the goal falls to {goal} so that the goals rise, below the {lowest} "
                                          f"that keeps the person-like player's wins at two thirds"))
            top = max(median(row["bands"][mode]["fast"]) // GOAL_STEP * GOAL_STEP, goal + GOAL_STEP)
            chosen.append((goal, top))
        goals[mode] = chosen
    return goals, problems


def level_xml(table, number, row, grants, expert, goal, top):
    if not 1 <= row["seats"] <= 6:
        raise DesignError(f"level {number}: places: {row['seats']} seats; a level has 1 to 6")
    walkers, cars = level_schedule(table, number, row, grants, expert)
    attributes = [f'level_time="{row["level_time"]}"', f'goal="{goal}"', f'min_goal="{goal // 2}"',
                  f'expert="{top}"', f'apprentice_points="{row.get("apprentice_points", NO_APPRENTICE)}"']
    attributes += [f'{name}="{grants[name]}"' for name in GRANT_CAPS if name in grants]
    out = [f"  <!-- {row['note']} -->", f"  <level{number} {' '.join(attributes)}>", "    <places>"]
    for (x, y), seat_type in list(zip(table["seat_cells"], table["seat_types"]))[: row["seats"]]:
        if not 2 <= seat_type <= 6:
            raise DesignError(f"level {number}: places: seat type {seat_type} is outside 2 to 6")
        out.append(f'      <place x="{x}" y="{y}" type="{seat_type}"/>')
    out.append("    </places>")
    out += walkers.xml(1) + cars.xml(7)
    out.append(f"  </level{number}>")
    return out


def pack_xml(table, source, expert):
    if len(table["levels"]) != LEVELS_PER_WORLD:
        raise DesignError(f"{len(table['levels'])} levels; a world has {LEVELS_PER_WORLD}")
    mode = "expert" if expert else "casual"
    check_bands(table)
    goals = world_goals(table)[0][mode]
    out = [f"<!-- The {table['name']}'s {mode} levels, made by tools/levels/level_gen.py from {source}:",
           "     change the table, not this file. -->", "<levels>"]
    for number, (row, grants) in enumerate(zip(table["levels"], accumulated_grants(table)), 1):
        out += level_xml(table, number, row, grants, expert, *goals[number - 1])
    out.append("</levels>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for path in sys.argv[2:]:
        try:
            with open(path, encoding="utf-8") as f:
                table = json.load(f)
            for expert in (False, True):
                name = f"pack{'_expert' if expert else ''}{table['world']}.xml"
                body = pack_xml(table, os.path.basename(path), expert)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(body)
        except (DesignError, KeyError, TypeError, ValueError, OSError) as error:
            print(f"ERROR: {path}: {error}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
