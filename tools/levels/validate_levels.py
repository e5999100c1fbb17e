#!/usr/bin/python3
"""Level validator: the level packs and walk grids of the built content keep the game's rules.

Usage: validate_levels.py ASSETS_DIR
Reads config/levels/pack<w>.xml, pack_expert<w>.xml and path<w>.xml for every world that has
them. Each fault is one line "ERROR: <file>: level <n>: <element>: <problem>" (a fault of a
whole file or world leaves out the level); exits 1 on any fault.

A level: level1 to level10 without gaps, the expert pack has the casual pack's levels;
"level_time" above 0, 0 < "goal" < "expert" (the three as the game holds them, clamped to the
ranges of game/framework/content_number.h), "min_goal" (not above the goal) and
"apprentice_points" written; grants
known and within their caps; 1 to 6 seats of type 2 to 6 on walkable cells, a seat layout for
their number and room for the largest group. Each guest: a kind the world configures, draws and
boxes, colour 1 to 5, a group of 1 or 2 whose members follow it on its line, arriving before
the level's time is up, an order the world knows, made by a recipe of exactly its products
from what the level builds (its grants and every earlier level's in the pack, the objects every
level has, the cook's buttons and the stations' work); a guest of a kind that orders again
after its meal finds the drinks and the snack it may ask for made too. Cars (line7): 1 to 3 orders, on the
pirate ship only from level 6, when its window opens. The walk grid: every seat, the control
point of every object a level builds, the heroine's start and the apprentice's home and exit
walkable and joined, no two further apart than the heroine's path search reaches (252 steps).
In worlds 2 to 6 no walk cell and no place of
the waiting line has a walker's feet on a piece of furniture's footprint (its drawn picture less
its top third and its edges), and no two seats share a pixel of their chairs (empty or taken) or
of their click areas while empty. A world's kitchen offers every raw product its stations cook. Every mini-game level file of a
world (config/minigame_*/level<world><nn>.xml) hands over a dish its world's dish-of-the-day
counter knows ("need_object_type_game": a kind of worlds 2 to 6; in world 1 an item code whose
"dish_day_sub_<code>" counter is a need of the ship's levels). Every file a world's levels are built from beside the
packs and the grid, as the game's level start lists them (kitchen.level_files: the game's table
in level_sources.py, the kitchen objects a level builds and the files those name), is there,
parses and has the root its reader needs, each named once; a level without one is refused by the
game for it, and its guests are not judged on what its kitchen would make. What the levels build
needs of those files (level_needs.py, the game's table of needs: a kitchen object's level
element, a burner's file name, a seat's layout with its click areas, a guest kind's rules and
boxes, a place of the waiting line, the score table's prices, the ship's galley as the grants and
whatever the shop may have sold by then build it) is there, each fault named once in the game's
words with the first level that builds it; and the lessons name no frame, step,
object kind or product that is not there.
"""
import collections
import glob
import math
import os
import re
import sys

import day_dish
import kitchen
import validate  # noqa: E402  (on kitchen's path: the game's reading of the recipes' stages)
import content_file  # noqa: E402  (on kitchen's path: the game's rules for opening a file)
import level_needs
import level_sources  # noqa: E402  (beside number_ranges, on kitchen's path)

HERE = os.path.dirname(os.path.abspath(__file__))
GRID_W, GRID_H = 70, 48
PATH_LIMIT = 252
GUEST_KINDS = level_needs.GUEST_KINDS
CELEBRITIES = (7, 8)
# Kinds that may order again after their first meal: a drink or the snack (world 4: a drink or
# the orange juice), which the level must then make too.
REORDER_KINDS = (4, 6)
SECOND_ORDERS = {4: (1, 2, 3)}
SECOND_ORDERS_ELSEWHERE = (2, 3, 4)
PIRATE_CARS_FROM = 6
# The pieces of furniture of the rooms of worlds 2 to 6 that stand on the floor: the element of
# config/<world>/interior.xml and its picture under restaurants/<world>/ (as the room draws them),
# and the objects' files whose first level is a crate or box on the floor.
ROOM_FURNITURE = {"counter1": "interior/counter1", "right_table_raw01": "interior/right_table_raw",
                  "left_table_raw01": "interior/left_table_raw", "center_table_w1": "interior/center_table_w1",
                  "center_table_w2": "interior/center_table_w2", "mc_heart_keep": "interior/fresh_box",
                  "greenbin": "interior/greenbin01", "trashbin_over": "interior/trashbin_over",
                  "customer_table01": "chairs/table01", "customer_table02": "chairs/table01",
                  "customer_table03": "chairs/table01", "interior02_1": "interior/decor201",
                  "interior02_2": "interior/decor202"}
FLOOR_OBJECTS = ("o_dessert.xml", "o_ice.xml", "o_snack_bottom.xml", "o_souse_1.xml", "o_souse_2.xml",
                 "o_jukebox.xml")
# A walker's feet stand this far below her cell's centre (16-pixel cells).
FEET_BELOW_CELL = 40
# A piece's footprint is its drawn picture less its top third (its top and what stands
# behind it, where a walker passes behind it) and three quarters of a cell at its sides and
# front, where a walker only brushes its edge.
FOOTPRINT_EDGE = 12
# Walkers must stand wholly on the 1024-pixel-wide screen: the heroine's picture reaches this far
# either side of her feet, a guest's this far (a guest in line stands with a partner beside it).
SCREEN_W = 1024
HEROINE_HALF = 40
GUEST_HALF = 36


def read_order_codes(path=os.path.join(HERE, "order_codes.txt")):
    codes = collections.defaultdict(dict)
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                codes[int(fields[0])][int(fields[1])] = frozenset(fields[2:])
    return codes


def number(text, kind=int):
    """The text as a number (an int cut toward zero, or a float) when the whole of it is one, as
    the game's reader reads it; None otherwise, and for no finite number, which the reader
    refuses."""
    value = kitchen.number_ranges.whole_number(text)
    if value is None or not math.isfinite(value):
        return None
    return kind(value)


def as_played(value, range_name):
    """A level's number as the game holds it: clamped to the range its reader keeps it in."""
    low, high = kitchen.number_ranges.RANGES[range_name]
    return type(value)(min(max(value, low), high))


def children(element, prefix):
    """The children named prefix1, prefix2, ... in order, up to the first gap, and the rest."""
    found, n = [], 1
    while element.find(f"{prefix}{n}") is not None:
        found.append(element.find(f"{prefix}{n}"))
        n += 1
    return found, [c for c in element if c.tag.startswith(prefix) and c not in found]


def distances(grid, start):
    """Steps from start to every walkable cell joined to it."""
    seen, queue = {start: 0}, collections.deque([start])
    while queue:
        x, y = queue.popleft()
        for cell in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if cell in grid and cell not in seen:
                seen[cell] = seen[(x, y)] + 1
                queue.append(cell)
    return seen


class Recipes:
    """A world's recipes.xml as the game reads its stages (validate.read_recipes): the product set
    of every recipe, and the products a hand may take alone (named by a recipe's first stage, as
    the cooking manager permits a product on an empty dish)."""

    def __init__(self, root):
        stages = validate.read_recipes(root)
        self.products = {frozenset(set().union(*recipe) - {"none"}) for recipe in stages}
        self.carried = set().union(*(recipe[0] for recipe in stages if recipe)) - {"none"}

    def __contains__(self, products):
        return products in self.products


def recipes_of(path):
    """The world's Recipes, or None when the file cannot be read."""
    try:
        root = content_file.xml_root(path)
    except content_file.Fault:
        return None  # named among the level's files
    return Recipes(root)


class LevelValidator:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.config = os.path.join(self.root, "config")
        self.errors = []
        self.orders = read_order_codes()

    def error(self, file, level, element, problem):
        where = f"level {level}: " if level else ""
        self.errors.append(f"ERROR: {file}: {where}{element}: {problem}")

    def parse(self, file, root_tag):
        """The file's root element, which must be root_tag; else its fault named, and None."""
        try:
            return content_file.xml_root(os.path.join(self.root, file), root_tag)
        except content_file.Fault as fault:
            self.error(file, None, root_tag, fault.problem)
            return None

    def run(self):
        for world in sorted(kitchen.WORLDS):
            packs = [f"config/levels/pack{world}.xml", f"config/levels/pack_expert{world}.xml"]
            present = [p for p in packs if os.path.lexists(os.path.join(self.root, p))]
            if not present:
                continue
            for pack in packs:
                if pack not in present:
                    self.error(pack, None, "levels", "missing, while the other mode's pack exists")
            self.check_world(world, present)
        self.check_minigame_dishes()
        for file, element, problem in level_needs.lesson_faults(self.root):
            self.error(file, None, element, problem)
        return self.errors

    def check_minigame_dishes(self):
        """Every mini-game level file of a world can be read and hands over a dish its world's
        counter knows (the ship's counters are needs of its levels: level_needs.world_faults)."""
        for folder in sorted(day_dish.GAME_FOLDERS.values()):
            for name in sorted(os.listdir(os.path.join(self.config, folder)) if os.path.isdir(
                    os.path.join(self.config, folder)) else []):
                match = re.fullmatch(r"level([0-9]+)\.xml", name)
                world = int(match.group(1)) // 100 if match else 0
                if world not in day_dish.WORLD_NAMES:
                    continue
                file = f"config/{folder}/{name}"
                try:
                    root = content_file.xml_root(os.path.join(self.root, file))
                except content_file.Fault as fault:
                    self.error(file, None, "need_object_type_game", fault.problem)
                    continue
                dish = number(root.get("need_object_type_game", "0"))
                if world != day_dish.PIRATE_WORLD and not day_dish.known(world, dish, set()):
                    self.error(file, None, "need_object_type_game",
                               f"dish {root.get('need_object_type_game')} is unknown to the "
                               f"{day_dish.WORLD_NAMES[world]}'s dish-of-the-day counter")

    def check_world(self, world, packs):
        path_file = f"config/levels/path{world}.xml"
        grid = self.read_grid(path_file)
        self.faulty_files = set()
        self.check_files(level_sources.files(world))
        self.check_files(level_sources.lessons(world), "the world's lessons are read from it")
        # What the world's levels build needs of its files, as the game judges a built level.
        for file, n, element, problem in level_needs.world_faults(self.root, world):
            self.error(file, n, element, problem)
        world_kitchen = kitchen.WorldKitchen(self.config, world)
        if world != 1:
            self.check_raws(world_kitchen)
        walk_targets = {}  # cell -> what is there, first naming
        numbers = {}
        for pack in packs:
            levels = self.parse(pack, "levels")
            if levels is None:
                continue
            numbers[pack] = self.check_pack(world, pack, levels, world_kitchen, walk_targets)
        if len(numbers) == 2:
            casual, expert = numbers.values()
            for n in sorted(set(casual) - set(expert)):
                self.error(packs[1], n, f"level{n}", "the casual pack has this level, the expert pack not")
        if grid is not None:
            self.check_walks(world, path_file, grid, walk_targets)
        self.check_on_screen(world, walk_targets)
        if world != 1:
            self.check_footprints(world, path_file, grid or set())
            self.check_seat_overlaps(world)

    def read_grid(self, file):
        root = self.parse(file, "path")
        if root is None:
            return None
        grid = set()
        for cell in root:
            x, y = number(cell.get("x")), number(cell.get("y"))
            if x is None or y is None or not (0 <= x < GRID_W and 0 <= y < GRID_H):
                self.error(file, None, f"path/{cell.tag}", f"cell ({cell.get('x')}, {cell.get('y')}) "
                           f"lies outside the {GRID_W} x {GRID_H} grid")
            else:
                grid.add((x, y))
        if not grid:
            self.error(file, None, "path", "no walkable cell")
        return grid

    # A pack

    def check_pack(self, world, pack, levels, world_kitchen, walk_targets):
        found, stray = children(levels, "level")
        for element in stray:
            self.error(pack, None, element.tag, "not reached: the levels before it stop at "
                       f"level{len(found)}" if re.fullmatch(r"level[0-9]+", element.tag)
                       else "is no level element")
        if len(found) > 10:
            self.error(pack, None, f"level{len(found)}", "a world has ten levels")
        record = dict(kitchen.DEFAULT_RECORD)
        recipes = recipes_of(os.path.join(world_kitchen.folder, "recipes.xml")) if world != 1 else None
        for n, level in enumerate(found[:10], 1):
            self.check_level(world, pack, n, level, record, world_kitchen, recipes, walk_targets)
        return list(range(1, len(found) + 1))

    def check_level(self, world, pack, n, level, record, world_kitchen, recipes, walk_targets):
        err = lambda element, problem: self.error(pack, n, element, problem)
        a = level.attrib
        # The clock and the goals are judged as the game holds them, clamped to their ranges: a goal
        # and an expert score clamped to the same value are not one below the other.
        level_time = number(a.get("level_time"), float)
        level_time = as_played(level_time, "Seconds") if level_time is not None else None
        if level_time is None or level_time <= 0:
            err("level_time", f"\"{a.get('level_time', '')}\" is no time above 0")
            level_time = 0
        goal, expert = number(a.get("goal")), number(a.get("expert"))
        if goal is None or as_played(goal, "Points") <= 0:
            err("goal", f"\"{a.get('goal', '')}\" is no score above 0")
        elif expert is None or as_played(expert, "Points") <= as_played(goal, "Points"):
            held = lambda value: f" ({as_played(value, 'Points')} in play)" if as_played(value, "Points") != value else ""
            err("expert", f"\"{a.get('expert', '')}\"{held(expert or 0)} is not above the goal {goal}{held(goal)}")
        for name in ("min_goal", "apprentice_points"):
            if number(a.get(name)) is None:
                err(name, "missing" if name not in a else f"\"{a[name]}\" is no whole number")
        if goal and (number(a.get("min_goal")) or 0) > goal:
            err("min_goal", f"{a['min_goal']} is above the goal {goal}")
        grants = dict(kitchen.GRANTS, **(kitchen.PIRATE_GRANTS if world == 1 else {}))
        for name, value in a.items():
            if name.startswith("is_"):
                if name not in grants:
                    err(name, "is no grant of this world")
                elif number(value) is None or not 0 <= number(value) <= grants[name][1]:
                    err(name, f"\"{value}\" is outside 0 to {grants[name][1]}")
        kitchen.grant(record, a, grants)
        files_read = self.check_files(kitchen.level_files(self.root, world, record))
        seats = self.check_seats(world, pack, n, level, walk_targets)
        # What the kitchen makes is read from its files: without them the level is refused for those.
        if files_read:
            self.check_guests(world, pack, n, level, level_time, seats, record, world_kitchen, recipes)
        if world != 1:
            objects = kitchen.built_objects(world, record)
            for what, cell in world_kitchen.control_points(objects, record):
                walk_targets.setdefault(cell, f"{what} (built from {pack} level {n})")

    def check_files(self, files, what="the world's levels are built from it"):
        """Names each file a world's levels are built from (or what else reads it) that is not
        there for its reader, once; whether all are there."""
        read = True
        for file, root in files:
            problem = level_sources.fault(self.root, file, root)
            if problem and file not in self.faulty_files:
                self.faulty_files.add(file)
                self.error(file, None, "file", f"{problem}; {what}")
            read = read and not problem
        return read

    def check_seats(self, world, pack, n, level, walk_targets):
        places = level.find("places")
        seats = list(places) if places is not None else []
        if not 1 <= len(seats) <= 6:
            self.error(pack, n, "places", f"{len(seats)} seats, not 1 to 6")
        for i, seat in enumerate(seats, 1):
            x, y, kind = (number(seat.get(k)) for k in ("x", "y", "type"))
            if kind is None or not 2 <= kind <= 6:
                self.error(pack, n, f"places/{seat.tag}[{i}]", f"type \"{seat.get('type')}\" is not 2 to 6")
            if x is None or y is None:
                self.error(pack, n, f"places/{seat.tag}[{i}]", "no whole-number x and y")
            else:
                walk_targets.setdefault((x, y), f"{pack} level {n} seat {i}")
        return len(seats)

    # The guests

    def check_guests(self, world, pack, n, level, level_time, seats, record, world_kitchen, recipes):
        makes = None
        if world != 1:
            makes = world_kitchen.makes(kitchen.built_objects(world, record), record,
                                        recipes.carried if recipes is not None else None)
        walkers = []  # (abs_time, line, index, element)
        for line_number in range(1, 8):
            line = level.find(f"line{line_number}")
            if line is None:
                continue
            found, stray = children(line, "customer")
            for element in stray:
                self.error(pack, n, f"line{line_number}/{element.tag}",
                           f"not reached: the line stops at customer{len(found)}")
            if len(found) > 100:
                self.error(pack, n, f"line{line_number}", "more than 100 guests")
            for i, guest in enumerate(found[:100], 1):
                name = f"line{line_number}/customer{i}"
                self.check_guest(world, pack, n, name, guest, line_number == 7, makes, recipes, record)
                if line_number == 7:
                    continue
                walkers.append((number(guest.get("abs_time"), float) or 0.0, line_number, i, guest))
            if line_number == 7:
                self.check_cars(world, pack, n, found, level_time)
        for stray in level:
            if re.fullmatch(r"line[0-9]+", stray.tag) and not 1 <= int(stray.tag[4:]) <= 7:
                self.error(pack, n, stray.tag, "is no line (line1 to line7)")
        self.check_groups(pack, n, sorted(walkers, key=lambda w: w[0]), level_time, seats, world)

    def check_guest(self, world, pack, n, name, guest, car, makes, recipes, record):
        err = lambda problem: self.error(pack, n, name, problem)
        a = guest.attrib
        kind = GUEST_KINDS[world].get(number(a.get("type")))
        if kind is None:
            err(f"type \"{a.get('type')}\" is no guest of this world")
        else:
            self.check_kind(world, pack, n, name, kind)
            if kind in REORDER_KINDS and not car and makes is not None:
                self.check_second_orders(world, pack, n, name, kind, makes)
        colour = number(a.get("color"))
        if colour is None or not (0 if car else 1) <= colour <= 5:
            err(f"color \"{a.get('color')}\" is not {'0' if car else '1'} to 5")
        bonus = number(a.get("bonus", "0"))
        if bonus not in (0, 1, 2) or (bonus and kind not in CELEBRITIES):
            err(f"bonus \"{a.get('bonus')}\" is not 0, or 1 or 2 for a celebrity")
        if number(a.get("time"), float) is None or number(a.get("time"), float) < 0:
            err(f"time \"{a.get('time')}\" is no wait of 0 or more")
        codes = [number(a.get(f"order_{k}", "0")) for k in range(1, 6)]
        if None in codes:
            err("an order code is no whole number")
            return
        if not car and not any(codes[:3]):
            err("orders nothing (order_1 to order_3 are 0)")
        if not car and codes[4] not in (0, 1):
            err(f"order_5 \"{codes[4]}\" is not 0 or 1 (a dessert after the meal)")
        served = codes if car else codes[:3]
        for k, code in enumerate(codes, 1):
            if code == 0 or (not car and k == 5):
                continue
            element = f"{name}/order_{k}"
            if world == 1:
                if code not in kitchen.PIRATE_ITEMS:
                    self.error(pack, n, element, f"order {code} is no order of the pirate ship")
                elif code in served:
                    missing = kitchen.pirate_missing(kitchen.PIRATE_ITEMS[code], record)
                    if missing:
                        self.error(pack, n, element, f"order {code} (item {kitchen.PIRATE_ITEMS[code]}) cannot be made: "
                                   f"nothing built gives part {missing[0]}")
                continue
            products = self.orders[world].get(code)
            if products is None:
                self.error(pack, n, element, f"order {code} is no order of this world")
            elif code in served:
                self.check_order(pack, n, element, code, products, makes, recipes)
        # The dessert after the meal of a guest who orders one.
        if not car and any(codes[:3]) and codes[4] == 1:
            missing = kitchen.pirate_missing(9, record) if world == 1 else sorted({"dessert"} - (makes or {"dessert"}))
            if missing:
                what = "item 9" if world == 1 else "dessert"
                gives = f"part {missing[0]}" if world == 1 else '"dessert"'
                self.error(pack, n, f"{name}/order_5", f"the dessert ({what}) cannot be made: nothing built gives {gives}")

    def check_second_orders(self, world, pack, n, name, kind, makes):
        codes = SECOND_ORDERS.get(world, SECOND_ORDERS_ELSEWHERE)
        wanted = set().union(*(self.orders[world].get(code, frozenset()) for code in codes))
        missing = sorted(wanted - makes)
        if missing:
            self.error(pack, n, name, f"guest kind {kind} may order again (orders {', '.join(map(str, codes))}): "
                       f"the level makes no {', '.join(missing)}")

    def check_order(self, pack, n, element, code, products, makes, recipes):
        listed = ", ".join(sorted(products))
        if recipes is not None and products not in recipes:
            self.error(pack, n, element, f"order {code} ({listed}): no recipe makes exactly these products")
        missing = sorted(products - makes)
        if missing:
            self.error(pack, n, element, f"order {code} ({listed}) cannot be made: nothing built gives \"{missing[0]}\"")

    def check_kind(self, world, pack, n, name, kind):
        if not os.path.isfile(os.path.join(self.root, f"customers/{kind + 1:02d}/legs.xml")):
            self.error(pack, n, name, f"guest kind {kind}: no pictures in customers/{kind + 1:02d}/")

    def check_groups(self, pack, n, walkers, level_time, seats, world):
        """Groups take their members from the entries that follow; each group arrives its own wait after
        the one before it (the first a second after the start in worlds 2 to 6)."""
        i, clock, largest, first = 0, 0.0, 0, True
        while i < len(walkers):
            _, line, index, guest = walkers[i]
            name = f"line{line}/customer{index}"
            if number(guest.get("color")) == 0:
                i += 1
                continue
            count = number(guest.get("count"))
            if count not in (1, 2):
                self.error(pack, n, name, f"count \"{guest.get('count')}\" is not 1 or 2")
                count = 1
            wait = number(guest.get("time"), float) or 0.0
            clock = 1.0 if first and world != 1 else clock + wait
            first = False
            if clock >= level_time:
                self.error(pack, n, name, f"arrives at {clock:g} s, not before the level's "
                           f"{level_time:g} s are up")
            members = count
            for member in range(1, members):
                nxt = walkers[i + member] if i + member < len(walkers) else None
                if nxt is None or (nxt[1], nxt[2]) != (line, index + member):
                    self.error(pack, n, name, f"member {member + 1} of the group is not the next "
                               f"guest of line{line}")
            largest = max(largest, count)
            i += members
        if seats and largest > seats:
            self.error(pack, n, "places", f"{seats} seats cannot take a group of {largest}")

    def check_cars(self, world, pack, n, cars, level_time):
        clock = 0.0
        for i, car in enumerate(sorted(cars, key=lambda c: number(c.get("abs_time"), float) or 0.0), 1):
            name = f"line7/{car.tag}"
            if world == 1 and n < PIRATE_CARS_FROM:
                self.error(pack, n, name, f"cars come from level {PIRATE_CARS_FROM}, when the "
                           "window opens")
            orders = sum(1 for k in range(1, 6) if number(car.get(f"order_{k}", "0")))
            if not 1 <= orders <= 3:
                self.error(pack, n, name, f"{orders} orders, not 1 to 3")
            clock += number(car.get("time"), float) or 0.0
            if clock >= level_time:
                self.error(pack, n, name, f"arrives at {clock:g} s at the earliest, not before the "
                           f"level's {level_time:g} s are up")

    # The kitchen and the walk grid

    def check_raws(self, world_kitchen):
        """Every raw product a station cooks is offered by some object of the world."""
        folder = world_kitchen.folder
        if not os.path.isdir(folder):
            return
        files = sorted(f[:-4] for f in os.listdir(folder) if f.startswith("o_") and f.endswith(".xml"))
        offered, cooked = set(), []
        for name in files:
            root = world_kitchen.root(name)
            if root is None:
                continue
            for element in root.iter():
                if element.tag != "work" and element.get("product"):
                    offered.add(element.get("product"))
                if element.tag == "work":
                    offered.add(element.get("product"))
                    cooked.append((name, element.get("raw")))
        offered |= {made for (held, taken), made in kitchen.HANDS_MAKE.items() if {held, taken} <= offered}
        for name, raw in cooked:
            if raw and raw != "none" and raw not in offered:
                self.error(f"config/{kitchen.WORLDS[world_kitchen.world]}/{name}.xml", None, "work",
                           f"cooks {raw}, which no object of the world offers")

    def check_walks(self, world, path_file, grid, walk_targets):
        targets = dict(walk_targets)
        if world != 1:
            start = kitchen.HEROINE_START.get(world, kitchen.HEROINE_START_ELSEWHERE)
            targets = {start: "the heroine's start", kitchen.APPRENTICE_CELLS[0]: "the apprentice's home",
                       kitchen.APPRENTICE_CELLS[1]: "the apprentice's exit", **targets}
        for cell, what in targets.items():
            if cell not in grid:
                self.error(path_file, None, f"cell {cell[0]} {cell[1]}", f"{what} is not walkable")
        cells = [c for c in targets if c in grid]
        if not cells:
            return
        joined = distances(grid, cells[0])
        for cell in cells[1:]:
            if cell not in joined:
                self.error(path_file, None, f"cell {cell[0]} {cell[1]}",
                           f"{targets[cell]} is not joined to {targets[cells[0]]}")
        joined = [c for c in cells if c in joined]
        too_far = set()
        for cell in joined:
            reach = distances(grid, cell)
            for other in joined:
                if reach[other] > PATH_LIMIT and not {cell, other} & too_far:
                    too_far.add(other)
                    self.error(path_file, None, f"cell {other[0]} {other[1]}",
                               f"{targets[other]} is {reach[other]} steps from {targets[cell]}, "
                               f"over the {PATH_LIMIT} the heroine's path search reaches")


    def check_on_screen(self, world, walk_targets):
        """The heroine at every place she walks to, and every member of a pair in each place of
        the waiting line, are drawn whole inside the screen's width."""
        folder = kitchen.WORLDS[world]
        targets = dict(walk_targets)
        if world == 1:
            # The ship's objects name their cells as control_pnt_x and control_pnt_y.
            for file in sorted(glob.glob(os.path.join(self.config, folder, "*.xml"))):
                try:
                    parts = list(content_file.xml_root(file).iter())
                except content_file.Fault:
                    parts = []  # named where the file is read for what it holds
                for part in parts:
                    if part.get("control_pnt_x") is not None:
                        targets.setdefault(kitchen.cell_of(part, "control_pnt_x", "control_pnt_y"),
                                           f"{os.path.basename(file)} {part.tag}")
        for (cx, cy), what in sorted(targets.items()):
            x = cx * 16 + 8
            if not HEROINE_HALF <= x <= SCREEN_W - HEROINE_HALF:
                self.error(f"config/{folder}", None, f"cell {cx} {cy}",
                           f"the heroine at {what} stands at x {x}, cut by the screen's edge")
        queue_file, partner, places = self.line_places(folder)
        for n, x, _ in places:
            if not (x - GUEST_HALF >= 0 and x + partner + GUEST_HALF <= SCREEN_W):
                self.error(queue_file, None, f"place {n}",
                           f"a pair in line at x {x:g} and {x + partner:g} is cut by the screen's edge")

    def line_places(self, folder):
        """The waiting line's file, a partner's offset and its places as (number, x, y)."""
        queue_file = f"config/{folder}/c_customers_queue.xml"
        if queue_file in self.faulty_files:
            return queue_file, 0.0, []  # named among the level's files
        queue = self.parse(queue_file, "customers_queue")
        if queue is None:
            return queue_file, 0.0, []
        partner = number(queue.get("off_between_customers_x", "0"), float) or 0.0
        places = []
        for n in range(1, (number(queue.get("num_places_in_queue", "0")) or 0) + 1):
            x, y = number(queue.get(f"pos_x{n}"), float), number(queue.get(f"pos_y{n}"), float)
            if x is not None and y is not None:
                places.append((n, x, y))
        return queue_file, partner, places

    # The furniture's footprints

    def footprint(self, picture, x, y):
        """The floor a picture drawn centred at (x, y) covers, as (left, top, right, bottom)."""
        file = os.path.join(self.root, picture + ".png")
        try:
            alpha = content_file.picture(file).convert("RGBA").getchannel("A")
        except content_file.Fault as fault:
            self.error(picture + ".png", None, "picture", fault.problem)
            return None
        # An animation is drawn by its first frame, placed by that frame's origin.
        origin = (alpha.width / 2, alpha.height / 2)
        sequence = os.path.join(self.root, picture + ".xml")
        if os.path.lexists(sequence):
            try:
                frame = content_file.xml_root(sequence).find("framelist/frame")
            except content_file.Fault as fault:
                self.error(picture + ".xml", None, "sequence", fault.problem)
                return None
            if frame is not None:
                fx, fy, fw, fh = (number(frame.get(k, "0")) or 0 for k in ("x", "y", "w", "h"))
                alpha = alpha.crop((fx, fy, fx + fw, fy + fh))
                origin = (number(frame.get("regx", "0")) or 0, number(frame.get("regy", "0")) or 0)
        box = alpha.point(lambda a: 255 if a > 32 else 0).getbbox()
        if not box:
            return None
        left, top = x - origin[0] + box[0], y - origin[1] + box[1]
        right, bottom = x - origin[0] + box[2], y - origin[1] + box[3]
        return (left + FOOTPRINT_EDGE, top + (bottom - top) / 3, right - FOOTPRINT_EDGE, bottom - FOOTPRINT_EDGE)

    def furniture(self, world):
        """(name, footprint) of every piece of furniture standing on the world's floor."""
        folder = kitchen.WORLDS[world]
        pieces = []
        interior = self.parse(f"config/{folder}/interior.xml", "interior")
        for element in interior if interior is not None else []:
            picture = ROOM_FURNITURE.get(element.tag)
            x, y = number(element.get("pos_x"), float), number(element.get("pos_y"), float)
            if picture and x is not None and y is not None:
                pieces.append((f"interior.xml {element.tag}", f"restaurants/{folder}/{picture}", x, y))
        for name in FLOOR_OBJECTS:
            if not os.path.isfile(os.path.join(self.config, folder, name)):
                continue
            root = self.parse(f"config/{folder}/{name}", name[:-4])
            first = root.find("level1") if root is not None else None
            words = re.split(r"[\s,]+", first.get("pos", "").strip()) if first is not None else []
            at = [number(word, float) for word in words]
            if first is not None and len(at) == 2 and None not in at and first.get("texture"):
                pieces.append((f"{name} level1", first.get("texture"), *at))
        found = []
        for what, picture, x, y in pieces:
            box = self.footprint(picture, x, y)
            if box:
                found.append((what, box))
        return found

    def check_footprints(self, world, path_file, grid):
        """No walk cell, and no place of the waiting line, has its feet on a piece of furniture."""
        folder = kitchen.WORLDS[world]
        pieces = self.furniture(world)
        under = lambda x, y: next((what for what, (l, t, r, b) in pieces if l < x < r and t < y < b), None)
        for cx, cy in sorted(grid):
            what = under(cx * 16 + 8, cy * 16 + 8 + FEET_BELOW_CELL)
            if what:
                self.error(path_file, None, f"cell {cx} {cy}", f"a walker's feet stand on {what}")
        queue_file, partner, places = self.line_places(folder)
        for n, x, y in places:
            what = under(x, y) or under(x + partner, y)
            if what:
                self.error(queue_file, None, f"place {n}", f"a guest in line at ({x:g}, {y:g}) stands on {what}")

    # The seats

    def chair_bounds(self, folder):
        """The opaque bounds (left, top, right, bottom) of the widest chair picture, about its centre."""
        widest = None
        for file in sorted(glob.glob(os.path.join(self.root, "restaurants", folder, "chairs", "chair_*.png"))):
            try:
                image = content_file.picture(file)
            except content_file.Fault as fault:
                self.error(os.path.relpath(file, self.root), None, "picture", fault.problem)
                continue
            box = image.convert("RGBA").getchannel("A").point(lambda a: 255 if a > 32 else 0).getbbox()
            size = image.size
            if box:
                bounds = (box[0] - size[0] / 2, box[1] - size[1] / 2, box[2] - size[0] / 2, box[3] - size[1] / 2)
                if widest is None or bounds[2] - bounds[0] > widest[2] - widest[0]:
                    widest = bounds
        return widest

    def check_seat_overlaps(self, world):
        """No two seats of the six-seat layout share a pixel of their chairs, where a chair stands
        empty or taken, nor of their click areas while empty: a press on one never finds the other."""
        folder = kitchen.WORLDS[world]
        file = f"config/{folder}/c_customer_tables.xml"
        if not os.path.isfile(os.path.join(self.root, file)):
            return
        root = self.parse(file, "c_customer_tables")
        places = root.find("customer_places") if root is not None else None
        layout = places.find("set6") if places is not None else None
        if layout is None:
            return
        rest_x = number(places.get("off_chair_empty_x", "0"), float) or 0.0
        rest_y = number(places.get("off_chair_empty_y", "0"), float) or 0.0
        chair = self.chair_bounds(folder)
        seats = []
        for n in range(1, 7):
            place = layout.find(f"place{n}")
            if place is None:
                continue
            x, y = number(place.get("chair_pos_x"), float), number(place.get("chair_pos_y"), float)
            areas = []
            if chair and x is not None and y is not None:
                # Even seats face the other way: the picture and its rest offset are mirrored.
                side = -1 if n % 2 == 0 else 1
                left, top, right, bottom = chair if side == 1 else (-chair[2], chair[1], -chair[0], chair[3])
                for dx, dy in ((0.0, 0.0), (side * rest_x, rest_y)):
                    areas.append(("chair", (x + dx + left, y + dy + top, x + dx + right, y + dy + bottom)))
            box = place.find("bbox_empty")
            corners = [(number(box.get(f"x{i}"), float), number(box.get(f"y{i}"), float)) for i in range(1, 5)] \
                if box is not None else []
            if corners and all(cx is not None and cy is not None for cx, cy in corners):
                xs, ys = [cx for cx, _ in corners], [cy for _, cy in corners]
                areas.append(("empty click area", (min(xs), min(ys), max(xs), max(ys))))
            seats.append((n, areas))
        meet = lambda a, b: a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
        for i, (n, areas) in enumerate(seats):
            for m, others in seats[i + 1:]:
                clash = next(((what, other) for what, a in areas for other, b in others
                              if what == other and meet(a, b)), None)
                if clash:
                    self.error(file, None, f"set6/place{n}", f"its {clash[0]} overlaps place{m}'s")


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: validate_levels.py ASSETS_DIR", file=sys.stderr)
        return 2
    errors = LevelValidator(sys.argv[1]).run()
    for line in errors:
        print(line)
    print(f"validate_levels: {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
