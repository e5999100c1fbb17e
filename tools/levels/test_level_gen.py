#!/usr/bin/python3
"""Checks the level generator on the real design tables.

Usage: test_level_gen.py TABLES_FOLDER [TUTORIAL_XML]
- The same tables give the same bytes twice.
- Every tutorial level of worlds 2 to 6 meets its chain: the guests the chain forces in come
  first and order what its steps teach, with the equipment those steps use.
- Every mini-game level of every world (tools/minigames/*_design.json) hands over a dish its
  world's dish-of-the-day counter knows (tools/levels/day_dish.py), one the guests of the level
  after it eat; every level after a mini-game names as its dish of the day the order of the dish
  the mini-game before it hands over, and some guest of it orders that dish in both packs.
- Every pirate-ship level a tutorial teaches on (the row's "tutorial") gives that tutorial what
  its steps wait for; where the pirate tutorial file names a level's tutorial, it is the row's.
- A row that breaks a rule stops the generator with one "ERROR: " line naming the level.
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import day_dish  # noqa: E402
import level_gen  # noqa: E402
import content_file  # noqa: E402  (on day_dish's path: the game's rules for opening a file)

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_gen.py")


def generate(folder, tables):
    return subprocess.run([sys.executable, GENERATOR, folder] + tables, capture_output=True, text=True, check=False)


def groups(level):
    """The walking groups of a level in arrival order: (type, bonus, [orders of its members])."""
    entries = list(level.find("line1"))
    out, index = [], 0
    while index < len(entries):
        first = entries[index]
        count = int(first.get("count"))
        orders = [int(entry.get("order_1")) for entry in entries[index:index + count]]
        out.append((int(first.get("type")), int(first.get("bonus")), orders))
        index += count
    return out


def first_dessert(level):
    return int(level.find("line1")[0].get("order_5"))


def first_day_dish(level):
    return int(level.find("line1")[0].get("order_4"))


def has_car(level):
    return level.find("line7") is not None and len(level.find("line7")) > 0


def grants(level):
    return {name for name, value in level.attrib.items() if name.startswith("is_") and int(value) > 0}


# The story chains: world, level, what the chain needs of the level's first groups and grants.
CHAINS = [
    ("log ride soup, then sandwich", 2, 1, lambda g: g[0][2][0] == 5 and g[1][2][0] == 17,
     {"is_mc_prod1", "is_mr_prod1", "is_main_right_st1"}),
    ("celebrity with the speed bonus", 2, 2, lambda g: any(t == 3 and b == 2 for t, b, _ in g[:2]), set()),
    ("female celebrity", 2, 8, lambda g: g[0][0] == 4, set()),
    ("haunted house eyes, then pasta", 3, 1, lambda g: g[0][2][0] in (10, 11) and g[1][2][0] in (8, 9),
     {"is_mr_prod1", "is_ml_prod1", "is_main_right_st1", "is_souse1"}),
    ("mascot", 3, 2, lambda g: g[0][0] == 5, set()),
    ("submarine ham, then the cooked sandwich", 4, 1, lambda g: g[0][2][0] in (8, 14) and g[1][2][0] in (7, 13),
     {"is_ml_prod1", "is_mr_prod1", "is_mr_prod2", "is_mc_prod2", "is_main_right_st1"}),
    ("guest on the phone", 4, 2, lambda g: g[0][0] == 0, set()),
    ("student", 4, 6, lambda g: g[0][0] == 1, set()),
    ("tree tops: two stoves", 5, 1, lambda g: g[0][2][0] in (22, 25),
     {"is_ml_prod1", "is_mr_prod1", "is_main_right_st1", "is_main_right_st2"}),
    ("bookworm", 5, 2, lambda g: g[0][0] == 2, set()),
    ("gold mine beans with biscuit and sauce", 6, 1, lambda g: g[0][2][0] in (8, 9, 11, 12),
     {"is_mc_prod1", "is_souse1"}),
]


# What each pirate tutorial waits for in its level: the first groups' orders (the ship's order
# numbers: 5 the pizza, 14 the fillet, 17 the fried fish, 20 chips and fillet, 2 and 3 the
# colas, 15 the fillet with sauce), kinds and wishes, and the equipment its steps unlock. The dish
# of the day's first guest orders the fried fish its steps wait for, and takes it from the counter.
PIRATE_TUTORIALS = {
    "general": (lambda g, l: g[0][2] == [5] and sorted(g[1][2]) == [14, 17],
                {"is_mc_prod1", "is_mr_prod1", "is_main_left_st1", "is_main_right_st1"}),
    "complex_dish": (lambda g, l: 20 in g[0][2], {"is_ml_prod1", "is_mr_prod1", "is_main_left_st1", "is_main_right_st1"}),
    "cola": (lambda g, l: sorted(g[0][2]) == [2, 3], {"is_snack_top1", "is_snack_top2"}),
    "sauce": (lambda g, l: 15 in g[0][2], {"is_souse1", "is_mr_prod1", "is_main_right_st1"}),
    "dessert": (lambda g, l: g[0][2] == [5] and first_dessert(l) == 1, {"is_dessert", "is_mc_prod1"}),
    "car": (lambda g, l: has_car(l), set()),
    "celebrity": (lambda g, l: g[0][0] == 3 and g[0][1] != 0 and len(g) > 1, set()),
    "day_dish": (lambda g, l: g[0][2] == [17] and first_day_dish(l) == 17, set()),
}


def pirate_tutorials(first, tables_folder, tutorial_xml):
    """Faults of the pirate levels against the tutorials that teach on them."""
    rows = content_file.json_data(os.path.join(tables_folder, "world1.json"))["levels"]
    named = {}
    if tutorial_xml:
        levels = content_file.xml_root(tutorial_xml).find("levels")
        named = {int(k[5:]): v for k, v in (levels.attrib.items() if levels is not None else []) if k[5:].isdigit()}
    faults = []
    for pack in ("pack1.xml", "pack_expert1.xml"):
        root = content_file.xml_root(os.path.join(first, pack))
        for number, row in enumerate(rows, 1):
            kind = row.get("tutorial")
            if number in named and named[number] != kind:
                faults.append(f"world 1 level {number}: the tutorial file teaches {named[number]}, the table {kind}")
            if kind is None:
                continue
            if kind not in PIRATE_TUTORIALS:
                faults.append(f"world 1 level {number}: no contract for the tutorial {kind}")
                continue
            level = root.find(f"level{number}")
            meets, needs = PIRATE_TUTORIALS[kind]
            if not meets(groups(level), level):
                faults.append(f"{pack} level {number}: the {kind} tutorial's guests do not come first")
            if not needs <= grants(level):
                faults.append(f"{pack} level {number}: the {kind} tutorial needs {sorted(needs - grants(level))}")
    return faults


MINIGAMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "minigames")


def handed_over(world, file_number):
    """The dish a mini-game's level file for world * 100 + level - 1 hands over, and its design row's name."""
    game = day_dish.minigame_before(world, file_number % 100 + 1)
    design = content_file.json_data(os.path.join(MINIGAMES, f"{game}_design.json"))
    name = str(file_number) if str(file_number) in design["levels"] else "default"
    return dish_of(design, game, design["levels"][name]), f"{game} {name}"


def dish_of(design, game, row):
    if game == "ua":
        return design["worlds"][row["world"]]["recipes"][row["recipe"]]["kind"]
    return row["dish"]


def eaten(table, grants, number, order):
    """Whether the guests of the level eat the order: one of its dishes, else a dish its kitchen makes."""
    row = table["levels"][number - 1]
    needs = table["menu"].get(str(order))
    return order in row["dishes"] or (needs is not None and all(name in grants[number - 1] for name in needs))


def day_dish_faults(tables_folder):
    """Every mini-game level hands over a dish its world's counter knows and the next level's guests
    eat (a world's first level follows no mini-game; its row is for the developer keys); every
    level after a mini-game orders that dish as its dish of the day."""
    codes = day_dish.pirate_codes(os.path.join(tables_folder, "..", "config"))
    orders = day_dish.read_order_codes()
    tables = {}
    for world in day_dish.WORLD_NAMES:
        tables[world] = content_file.json_data(os.path.join(tables_folder, f"world{world}.json"))
    grants = {world: level_gen.accumulated_grants(table) for world, table in tables.items()}
    faults = []
    for game in day_dish.GAME_FOLDERS:
        design = content_file.json_data(os.path.join(MINIGAMES, f"{game}_design.json"))
        for name, row in design["levels"].items():
            if not name.isdigit() or int(name) // 100 not in tables:
                continue
            world, number = int(name) // 100, int(name) % 100 + 1
            dish = dish_of(design, game, row)
            order = day_dish.order_of(world, dish, orders)
            if not day_dish.known(world, dish, codes):
                faults.append(f"{game} level {name}: dish {dish} is unknown to the {day_dish.WORLD_NAMES[world]}'s counter")
            elif number > 1 and not eaten(tables[world], grants[world], number, order):
                faults.append(f"{game} level {name}: dish {dish} (order {order}) is not eaten at level {number}")
    for world, table in tables.items():
        for number, row in enumerate(table["levels"][1:], 2):
            dish, source = handed_over(world, world * 100 + number - 1)
            expected = day_dish.order_of(world, dish, orders) if day_dish.known(world, dish, codes) else 0
            if row.get("day_dish", 0) != expected or not expected:
                faults.append(f"world {world} level {number}: dish of the day {row.get('day_dish', 0)}, "
                              f"the mini-game before it ({source}) hands over dish {dish}, order {expected}")
    return faults


def day_dish_orders(first, tables_folder):
    """Some guest of every level after a mini-game names its dish of the day as order_4, in both packs."""
    faults = []
    for world in day_dish.WORLD_NAMES:
        rows = content_file.json_data(os.path.join(tables_folder, f"world{world}.json"))["levels"]
        for pack in (f"pack{world}.xml", f"pack_expert{world}.xml"):
            root = content_file.xml_root(os.path.join(first, pack))
            for number, row in enumerate(rows[1:], 2):
                named = {int(guest.get("order_4")) for guest in root.find(f"level{number}/line1")}
                if row.get("day_dish") and row["day_dish"] not in named:
                    faults.append(f"{pack} level {number}: no guest orders the dish of the day {row['day_dish']}")
    return faults


def guest_count(pack, number):
    return sum(1 for _ in content_file.xml_root(pack).find(f"level{number}/line1"))


def row_tightening(scratch, table):
    """A row's own "expert_mode" changes its expert level alone: its casual level and the expert
    levels of the other rows stay as the table's tightening makes them. The row is the first drawn
    one whose level time holds three guests more than its expert level has now."""
    plain, tightened = os.path.join(scratch, "plain"), os.path.join(scratch, "tightened")
    path = os.path.join(scratch, "tightening.json")

    def counts(folder, rows):
        with open(path, "w", encoding="utf-8") as f:
            json.dump(rows, f)
        done = generate(folder, [path])
        if done.returncode:
            return done.stderr
        return [(guest_count(os.path.join(folder, f"pack{table['world']}.xml"), n),
                 guest_count(os.path.join(folder, f"pack_expert{table['world']}.xml"), n))
                for n in range(1, len(table["levels"]) + 1)]

    before = counts(plain, table)
    if isinstance(before, str):
        return ["a row's expert_mode: the table does not generate"]
    for number, row in enumerate(table["levels"], 1):
        if row.get("fixed"):
            continue
        changed = json.loads(json.dumps(table))
        # Three guests more than the level has now, whether its tightening is the table's or its own.
        now = dict(changed["expert_mode"], **row.get("expert_mode", {}))
        changed["levels"][number - 1]["expert_mode"] = dict(now, extra_guests=now["extra_guests"] + 3)
        after = counts(tightened, changed)
        if isinstance(after, str):
            if "the last group arrives" in after:
                continue  # the level's time does not hold them: the next row shows the rule
            return [f"a row's expert_mode with 3 more guests at level {number}: {after.strip()}"]
        expected = [(casual, expert + 3 if n == number else expert) for n, (casual, expert) in enumerate(before, 1)]
        if after != expected:
            return [f"a row's expert_mode with 3 more guests at level {number}: guests (casual, expert) of the "
                    f"levels {after}, expected {expected}"]
        return []
    return ["a row's expert_mode: no level's time holds three more guests"]


def broken(table, number, change):
    """A copy of the table whose level has one fault."""
    table = json.loads(json.dumps(table))
    change(table["levels"][number - 1])
    return table


def main():
    tables = sorted(glob.glob(os.path.join(sys.argv[1], "world*.json")))
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        first, second = os.path.join(scratch, "a"), os.path.join(scratch, "b")
        for folder in (first, second):
            done = generate(folder, tables)
            if done.returncode:
                print(done.stderr)
                return 1
        for name in sorted(os.listdir(first)):
            if content_file.read_bytes(os.path.join(first, name)) != content_file.read_bytes(os.path.join(second, name)):
                failures.append(f"{name} differs between two runs on the same table")

        for what, world, number, first_groups, needs in CHAINS:
            level = content_file.xml_root(os.path.join(first, f"pack{world}.xml")).find(f"level{number}")
            if not first_groups(groups(level)):
                failures.append(f"world {world} level {number}: the {what} chain's guests do not come first")
            if not needs <= grants(level):
                failures.append(f"world {world} level {number}: the {what} chain needs {sorted(needs - grants(level))}")

        failures += pirate_tutorials(first, sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
        failures += day_dish_faults(sys.argv[1])
        failures += day_dish_orders(first, sys.argv[1])

        tables_by_world = {}
        for world in (1, 2):
            tables_by_world[world] = content_file.json_data(os.path.join(sys.argv[1], f"world{world}.json"))
        faults = [
            ("an order the grants do not make", 3, lambda row: row.update(dishes=[8]), "level 3: line1: order 8 needs"),
            ("guests after closing time", 4, lambda row: row.update(gap=[60, 70]), "level 4: line1: the last group arrives"),
            ("seven seats", 5, lambda row: row.update(seats=7), "level 5: places: 7 seats"),
            ("a car with four orders", 6, lambda row: row.update(cars=1, car_orders=4), "level 6: line7: a car takes 1 to 3"),
            ("a row without its score bands", 2, lambda row: row.pop("bands"), "level 2: bands: no casual fast plays"),
            ("an unknown grant", 7, lambda row: row.update(grants={"is_rocket": 1}), "level 7: grants: unknown"),
            ("an expert story with longer gaps", 4, lambda row: row.update(expert_mode={"gap_scale": 1.5}),
             "level 4: expert_mode: 1 extra guests and gaps scaled by 1.5"),
            ("a dish of the day off the menu", 3, lambda row: row.update(day_dish=99, day_dish_share=1),
             "level 3: line1: dish of the day 99"),
        ]
        faults = [(2,) + fault for fault in faults] + [
            (1, "a car before the ship's window opens", 5, lambda row: row.update(cars=1),
             "level 5: line7: the ship's window opens at level 6"),
        ]
        for world, what, number, change, expected in faults:
            path = os.path.join(scratch, "broken.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(broken(tables_by_world[world], number, change), f)
            done = generate(os.path.join(scratch, "out"), [path])
            lines = done.stderr.strip().splitlines()
            if done.returncode != 1 or len(lines) != 1 or not lines[0].startswith("ERROR: ") or expected not in lines[0]:
                failures.append(f"{what}: expected one ERROR line with '{expected}', got {done.returncode}: {done.stderr!r}")

        failures += row_tightening(scratch, tables_by_world[2])

    for failure in failures:
        print(f"FAIL: {failure}")
    checks = 5 + len(CHAINS) + len(faults)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
