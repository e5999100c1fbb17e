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
seeds the players' plays were recorded on ("band_seeds" and "check_seeds": [first, last]) and
ten level rows. A row gives the level's time, seats, new grants (they add up over the world's
levels, as the player's restaurant does),
dishes, guest kinds, guest count, share of pairs, arrival gaps, dessert wishes, cars, the dish of
the day ("day_dish", the order code of the dish the mini-game before the level hands over, which
a "day_dish_share" of the guests switch to when the counter holds it) and the players' recorded
plays ("bands" and "checks", which tools/levels/bot_levels.py sweep writes; see level_goals.py).
A row may open with fixed groups ("opening") that a tutorial needs, each member [colour, order]
or [colour, order, dish of the day]; with "fixed" those are the whole schedule, "opening_cars"
are its first cars. A row's "variant" ({"casual": n, "expert": n}) picks which draw of its
design each mode uses: the same design (guests, dishes, gaps) drawn again.
The pirate ship (world 1) reads the same rows; its orders are the ship's order numbers, and its
drive-through window opens at level 6, so no car comes before.

The goals come from the rows' recorded plays (tools/levels/level_goals.py): the casual goal is the
one the person-like player first holds around the middle of the day, the expert goal a real
challenge the fast bot still wins, and the goals rise from level 1 to 10. Each pack's expert
score is the fast bot's median, above the goal.
A row that breaks a rule (an order no grant lets the kitchen make, arrivals after the level's
end, a colour outside 1 to 5, a pair with no table, a car with more than three orders, no
recorded plays) stops the build with one "ERROR: " line.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_goals  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
from level_goals import LEVELS_PER_WORLD  # noqa: E402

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
# A row's "variant" picks another draw of the same design (0 is the first).
VARIANT_SEED_STEP = 100000
# Far from every level's seed and its variants' steps.
DAY_DISH_SEED = 7919 * VARIANT_SEED_STEP
PIRATE_WORLD = 1
PIRATE_CARS_FROM = 6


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
    try:
        level_goals.check_plays(table)
    except ValueError as error:
        raise DesignError(str(error)) from error
    goals = level_goals.world_goals(table)[0][mode]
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
            table = content_file.json_data(path)
            for expert in (False, True):
                name = f"pack{'_expert' if expert else ''}{table['world']}.xml"
                body = pack_xml(table, os.path.basename(path), expert)
                with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                    out.write(body)
        except content_file.Fault as fault:
            print(fault.line(), file=sys.stderr)
            return 1
        except (DesignError, KeyError, TypeError, ValueError, OSError) as error:
            print(f"ERROR: {path}: {error}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
