#!/usr/bin/python3
"""Level validator: the story levels and the files they are built from keep the game's rules.

Usage: validate_levels.py ASSETS_DIR [--build TREE]
Each fault is one line "ERROR: <file>: level <n>: <element>: <problem>" (a fault of a whole file
or world leaves out the level); exits 1 on any fault.

The game's judgement comes from the game's own build: fryhaven_judge (tools/levels/level_judge.cpp,
built in the build tree TREE, by default the checkout's build/) judges every level of the worlds
whose packs are there, casual and expert, with every record a player may hold at it (the levels'
grants and what the shop may have sold by then), as the game's level start judges a level: its
pack, walk grid and the files it is built from, then the level built and its guests' orders. Its
lines are the game's refusals, each fault once with the first level that meets it, and the lines
the game writes while it reads and builds the levels and fetches the lessons, each once.

The validator adds only what the game does not read or check. A pack: level elements level1,
level2, ... without gaps, at most ten, the expert pack with the casual pack's levels; "min_goal"
written and not above the goal. Seats of type 2 to 6 and room for the largest group. A guest: its
group's members follow it on its line, a wait of 0 or more, whole-number order codes, something
ordered ("order_1" to "order_3") and "order_5" 0 or 1, "bonus" 0 to 2, a car of colour 0 to 5
that comes to the ship only from level 6, when its window opens; no stray line element.
The walk grid: no cell outside the 70 x 48 grid; the apprentice's home and exit walkable and
joined to the heroine's start; no two places the heroine walks to (her start, the seats, every
control point of the world's objects) further apart than her path search reaches (252 steps);
each drawn whole inside the screen's width, and each pair in the waiting line too. In worlds 2 to
6 no walk cell and no place of the waiting line has a walker's feet on a piece of furniture's
footprint (its drawn picture less its top third and its edges), and no two seats share a pixel of
their chairs (empty or taken) or of their click areas while empty. Every guest kind a world
configures (c_customers.xml) has its pictures. The dish of the day a mini-game hands over
("need_object_type_game") is judged by the game, which builds each level with it.
"""
import argparse
import collections
import glob
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import level_sources  # noqa: E402  (the worlds' folders)
import number_ranges  # noqa: E402  (the ranges of the game's number reader)

HERE = os.path.dirname(os.path.abspath(__file__))
# The build tree the judge comes from unless --build names another.
DEFAULT_BUILD = os.path.join(HERE, "..", "..", "build")
JUDGE = os.path.join("tools", "levels", "fryhaven_judge")
WORLDS = {world: folder for world, folder in enumerate(level_sources.WORLD_FOLDERS, 1)}
GRID_W, GRID_H = 70, 48
PATH_LIMIT = 252
PIRATE_CARS_FROM = 6
# Where the heroine starts, and the apprentice's home and her cell off the screen
# (game/framework/walk_grid.cpp, game/restaurant/apprentice.h).
HEROINE_START = {4: (26, 15)}
HEROINE_START_ELSEWHERE = (23, 15)
APPRENTICE_CELLS = ((56, 22), (69, 27))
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


def number(text, kind=int):
    """The text as a number (an int cut toward zero, or a float) when the whole of it is one, as
    the game's reader reads it; None otherwise, and for no finite number, which the reader
    refuses."""
    value = number_ranges.whole_number(text)
    if value is None or not math.isfinite(value):
        return None
    return kind(value)


def game_number(text, range_name):
    """The text's number as the game's reader reads it, clamped to the game's range of that name;
    0 when it is no finite number, as the reader falls back."""
    value = number(text, float)
    low, high = number_ranges.RANGES[range_name]
    return min(max(value, low), high) if value is not None else 0.0


def control_point(element):
    """The cell of an object element's control point as the objects read it: "control_pnt_x" and
    "control_pnt_y" where written, else "control_pnt" ("12 16" or "12, 16"); None without."""
    if element.get("control_pnt_x") is not None:
        return tuple(int(game_number(element.get(name), "Coordinate")) for name in ("control_pnt_x", "control_pnt_y"))
    text = element.get("control_pnt")
    if text is None:
        return None
    words = number_ranges.list_words(text)
    return tuple(int(game_number(words[i] if i < len(words) else "", "Coordinate")) for i in (0, 1))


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


def judge(assets, worlds, build):
    """The game's lines on the worlds' levels (fryhaven_judge of the build tree): its refusals,
    then the "ERROR: " lines the game wrote, each once."""
    program = os.path.join(build, JUDGE)
    if not worlds:
        return []
    if not os.access(program, os.X_OK):
        return [f"ERROR: {program}: missing; build it (cmake --build {build} --target fryhaven_judge) or name "
                "its build tree with --build"]
    with tempfile.TemporaryDirectory() as home:
        # The player data's folders go to a scratch home; the null sound device keeps a machine
        # without one from adding its line.
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, ALSOFT_DRIVERS="null")
        done = subprocess.run([program, assets] + [word for world in worlds for word in ("--world", str(world))],
                              capture_output=True, text=True, env=env, stdin=subprocess.DEVNULL, check=False)
    if done.returncode not in (0, 1):
        return [f"ERROR: {program}: status {done.returncode}: {done.stderr.strip()[-2000:]}"]
    return done.stdout.splitlines() + [line for line in done.stderr.splitlines() if line.startswith("ERROR: ")]


class LevelValidator:
    def __init__(self, root, build=DEFAULT_BUILD):
        self.root = os.path.abspath(root)
        self.build = os.path.abspath(build)
        self.config = os.path.join(self.root, "config")
        self.errors = []

    def error(self, file, level, element, problem):
        where = f"level {level}: " if level else ""
        self.errors.append(f"ERROR: {file}: {where}{element}: {problem}")

    def read(self, file, root_tag=None):
        """The file's root element (root_tag where given), or None: a file the game reads that is
        not there for its reader is the game's to name (the judge's lines)."""
        try:
            return content_file.xml_root(os.path.join(self.root, file), root_tag)
        except content_file.Fault:
            return None

    def run(self):
        worlds = [world for world in sorted(WORLDS) if any(os.path.lexists(os.path.join(
            self.root, f"config/levels/{pack}{world}.xml")) for pack in ("pack", "pack_expert"))]
        self.errors += judge(self.root, worlds, self.build)
        for world in worlds:
            self.check_world(world)
        return self.errors

    def check_world(self, world):
        path_file = f"config/levels/path{world}.xml"
        grid = self.read_grid(path_file)
        packs = [f"config/levels/pack{world}.xml", f"config/levels/pack_expert{world}.xml"]
        walk_targets = {}  # cell -> what is there, first naming
        numbers = {}
        for pack in packs:
            levels = self.read(pack, "levels")
            if levels is not None:
                numbers[pack] = self.check_pack(world, pack, levels, walk_targets)
        if len(numbers) == 2:
            casual, expert = numbers.values()
            for n in sorted(set(casual) - set(expert)):
                self.error(packs[1], n, f"level{n}", "the casual pack has this level, the expert pack not")
        for file, element, cell in self.control_points(world):
            walk_targets.setdefault(cell, f"{os.path.basename(file)} {element}")
        if grid:
            self.check_walks(world, path_file, grid, walk_targets)
        self.check_on_screen(world, walk_targets)
        self.check_guest_pictures(world)
        if world != 1:
            self.check_footprints(world, path_file, grid or set())
            self.check_seat_overlaps(world)

    def read_grid(self, file):
        root = self.read(file, "path")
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
        return grid

    def control_points(self, world):
        """(file, element path, cell) of every control point of the world's objects and its
        drive-through window, every level of each, as the game's level start finds them."""
        points = []
        folder = os.path.join(self.config, WORLDS[world])
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        for name in names:
            if not (name.startswith("o_") and name.endswith(".xml")) and name != "c_car_window.xml":
                continue
            root = self.read(f"config/{WORLDS[world]}/{name}")
            stack = [(root, root.tag)] if root is not None else []
            while stack:
                element, path = stack.pop(0)
                cell = control_point(element)
                if cell is not None:
                    points.append((name, path, cell))
                stack += [(child, f"{path}/{child.tag}") for child in element]
        return points

    # A pack

    def check_pack(self, world, pack, levels, walk_targets):
        found, stray = children(levels, "level")
        for element in stray:
            self.error(pack, None, element.tag, "not reached: the levels before it stop at "
                       f"level{len(found)}" if re.fullmatch(r"level[0-9]+", element.tag)
                       else "is no level element")
        if len(found) > 10:
            self.error(pack, None, f"level{len(found)}", "a world has ten levels")
        for n, level in enumerate(found[:10], 1):
            self.check_level(world, pack, n, level, walk_targets)
        return list(range(1, len(found) + 1))

    def check_level(self, world, pack, n, level, walk_targets):
        a = level.attrib
        goal = number(a.get("goal"))
        if number(a.get("min_goal")) is None:
            self.error(pack, n, "min_goal", "missing" if "min_goal" not in a else f"\"{a['min_goal']}\" is no whole number")
        elif goal and number(a["min_goal"]) > goal:
            self.error(pack, n, "min_goal", f"{a['min_goal']} is above the goal {goal}")
        seats = self.check_seats(pack, n, level, walk_targets)
        self.check_guests(world, pack, n, level, seats)

    def check_seats(self, pack, n, level, walk_targets):
        places = level.find("places")
        seats = list(places) if places is not None else []
        for i, seat in enumerate(seats, 1):
            x, y, kind = (number(seat.get(k)) for k in ("x", "y", "type"))
            # A type beyond what the seats read (0 to 7) is the game's to name.
            if kind is not None and 0 <= kind <= 7 and not 2 <= kind <= 6:
                self.error(pack, n, f"places/{seat.tag}[{i}]", f"type \"{seat.get('type')}\" is not 2 to 6")
            if x is not None and y is not None:
                walk_targets.setdefault((x, y), f"{pack} level {n} seat {i}")
        return len(seats)

    # The guests

    def check_guests(self, world, pack, n, level, seats):
        walkers = []  # (abs_time, line, index, element)
        for line_number in range(1, 8):
            line = level.find(f"line{line_number}")
            if line is None:
                continue
            found, _ = children(line, "customer")  # the game refuses a guest the line never reaches
            for i, guest in enumerate(found[:100], 1):
                name = f"line{line_number}/customer{i}"
                self.check_guest(world, pack, n, name, guest, line_number == 7)
                if line_number != 7:
                    walkers.append((number(guest.get("abs_time"), float) or 0.0, line_number, i, guest))
        for stray in level:
            if re.fullmatch(r"line[0-9]+", stray.tag) and not 1 <= int(stray.tag[4:]) <= 7:
                self.error(pack, n, stray.tag, "is no line (line1 to line7)")
        self.check_groups(pack, n, sorted(walkers, key=lambda w: w[0]), seats)

    def check_guest(self, world, pack, n, name, guest, car):
        err = lambda problem: self.error(pack, n, name, problem)
        a = guest.attrib
        if car:
            colour = number(a.get("color"))
            if colour is None or not 0 <= colour <= 5:
                err(f"color \"{a.get('color')}\" is not 0 to 5")
            if world == 1 and n < PIRATE_CARS_FROM:
                err(f"cars come from level {PIRATE_CARS_FROM}, when the window opens")
        if number(a.get("bonus", "0")) not in (0, 1, 2):
            err(f"bonus \"{a.get('bonus')}\" is not 0, 1 or 2")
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

    def check_groups(self, pack, n, walkers, seats):
        """Groups take their members from the entries that follow, on their own line; the seats
        take the largest group."""
        i, largest = 0, 0
        while i < len(walkers):
            _, line, index, guest = walkers[i]
            if number(guest.get("color")) == 0:
                i += 1
                continue
            count = number(guest.get("count"))
            count = count if count in (1, 2) else 1
            for member in range(1, count):
                nxt = walkers[i + member] if i + member < len(walkers) else None
                if nxt is None or (nxt[1], nxt[2]) != (line, index + member):
                    self.error(pack, n, f"line{line}/customer{index}", f"member {member + 1} of the group is not the "
                               f"next guest of line{line}")
            largest = max(largest, count)
            i += count
        if seats and largest > seats:
            self.error(pack, n, "places", f"{seats} seats cannot take a group of {largest}")

    # The walk grid, the screen and the guests' pictures

    def check_walks(self, world, path_file, grid, walk_targets):
        """The apprentice's home and exit are walkable and joined to the heroine's start; no two
        places the heroine walks to are further apart than her path search reaches. Whether she
        reaches the seats and the objects from her start at all is the game's to judge."""
        targets = dict(walk_targets)
        if world != 1:
            start = HEROINE_START.get(world, HEROINE_START_ELSEWHERE)
            targets = {start: "the heroine's start", APPRENTICE_CELLS[0]: "the apprentice's home",
                       APPRENTICE_CELLS[1]: "the apprentice's exit", **targets}
            joined = distances(grid, start) if start in grid else {}
            for cell in APPRENTICE_CELLS:
                if cell not in grid:
                    self.error(path_file, None, f"cell {cell[0]} {cell[1]}", f"{targets[cell]} is not walkable")
                elif start in grid and cell not in joined:
                    self.error(path_file, None, f"cell {cell[0]} {cell[1]}",
                               f"{targets[cell]} is not joined to the heroine's start")
        cells = [c for c in targets if c in grid]
        if not cells:
            return
        joined = distances(grid, cells[0])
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
        folder = WORLDS[world]
        for (cx, cy), what in sorted(walk_targets.items()):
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
        queue = self.read(queue_file, "customers_queue")
        if queue is None:
            return queue_file, 0.0, []
        partner = number(queue.get("off_between_customers_x", "0"), float) or 0.0
        places = []
        for n in range(1, (number(queue.get("num_places_in_queue", "0")) or 0) + 1):
            x, y = number(queue.get(f"pos_x{n}"), float), number(queue.get(f"pos_y{n}"), float)
            if x is not None and y is not None:
                places.append((n, x, y))
        return queue_file, partner, places

    def check_guest_pictures(self, world):
        """Every guest kind the world configures ("customer<nn>" of c_customers.xml) has its
        pictures (customers/<nn>/)."""
        file = f"config/{WORLDS[world]}/c_customers.xml"
        guests = self.read(file)
        for kind in guests if guests is not None else []:
            found = re.fullmatch(r"customer([0-9]{2})", kind.tag)
            if found and not os.path.isfile(os.path.join(self.root, "customers", found.group(1), "legs.xml")):
                self.error(file, None, kind.tag, f"no pictures in customers/{found.group(1)}/")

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
        folder = WORLDS[world]
        pieces = []
        interior = self.read(f"config/{folder}/interior.xml", "interior")
        for element in interior if interior is not None else []:
            picture = ROOM_FURNITURE.get(element.tag)
            x, y = number(element.get("pos_x"), float), number(element.get("pos_y"), float)
            if picture and x is not None and y is not None:
                pieces.append((f"interior.xml {element.tag}", f"restaurants/{folder}/{picture}", x, y))
        for name in FLOOR_OBJECTS:
            if not os.path.isfile(os.path.join(self.config, folder, name)):
                continue
            root = self.read(f"config/{folder}/{name}", name[:-4])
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
        folder = WORLDS[world]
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
        folder = WORLDS[world]
        file = f"config/{folder}/c_customer_tables.xml"
        if not os.path.isfile(os.path.join(self.root, file)):
            return
        root = self.read(file, "c_customer_tables")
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
    parser = argparse.ArgumentParser(description="Validates the story levels of the built content.")
    parser.add_argument("assets", help="the built assets folder (build/resources/assets) or a copy of it")
    parser.add_argument("--build", default=DEFAULT_BUILD, help="the build tree holding fryhaven_judge")
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.assets):
        parser.error(f"{arguments.assets} is no folder")
    errors = LevelValidator(arguments.assets, arguments.build).run()
    for line in errors:
        print(line)
    print(f"validate_levels: {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
