"""What a level's builders need of their files, as the game's level start judges a built level.

The table is the game's own: the lines "inline constexpr sNeed k<Name>{<file>, "<from>",
"<element>", "<children>", "<attributes>"};" of game/restaurant/level_needs.h. A need is met when
the element the path names below <from> (the file's root, or the root or its first child of that
name) is there with its children and non-empty attributes; the fault names the first thing
missing, "<element>: missing" or "<element>: no <attribute>", as the game's refusal does. Which
elements a level needs follows what it builds from every record a player may hold at it (the
levels' grants and whatever the shop sold by then): the kitchen objects of worlds 2 to 6
(kitchen.py) with the burners their cook names, the pirate ship's galley (its stations, taps,
cook and item places, holders); and a seat layout per seat, the guest kinds it brings, the
waiting line's places and the score table.

The lessons are judged too: a frame from 1 to a lesson's "framescount" in tutorial.xml, and in
tutorial2.xml every step's name, object kind and products known to the game
(game/restaurant/tutorial_steps.cpp, game/framework/game_tags.cpp).
"""
import collections
import glob
import itertools
import os
import re

import content_file  # noqa: E402  (on kitchen's path: the game's rules for opening a file)
import day_dish
import kitchen
import level_sources  # noqa: E402  (on kitchen's path)
import validate_shop_lines  # noqa: E402  (on kitchen's path: the shop's line table and catalogue)

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(REPO, "game", "restaurant", "level_needs.h")
# What buying an upgrade does (TSHUpgradesList::ApplyPurchase's table) and the record's save keys.
PURCHASES = os.path.join(REPO, "game", "shop", "upgrades_list_lines.cpp")
RECORD = os.path.join(REPO, "game", "shell", "level_data.cpp")
LINE = re.compile(r'inline constexpr sNeed k(\w+)\{(?:"([^"]*)"|levelSources::k(\w+)\.mFile), '
                  r'(?:"([^"]*)"|levelSources::k(\w+)\.mRoot), "([^"]*)", "([^"]*)", "([^"]*)"\};')
Need = collections.namedtuple("Need", "file start element children attributes")

# The file's guest type (0 to 5) to the guest kind of each world, as the queues convert it
# (customerNN and customers/NN/ with NN = kind + 1).
GUEST_KINDS = {
    1: {0: 0, 1: 1, 2: 2, 3: 7, 4: 0, 5: 0},
    2: {0: 0, 1: 1, 2: 2, 3: 7, 4: 8, 5: 0},
    3: {0: 0, 1: 1, 2: 2, 3: 7, 4: 8, 5: 6},
    4: {0: 3, 1: 4, 2: 0, 3: 7, 4: 8, 5: 6},
    5: {0: 3, 1: 4, 2: 5, 3: 1, 4: 8, 5: 6},
    6: {0: 3, 1: 1, 2: 5, 3: 7, 4: 8, 5: 6},
}

LESSONS = "config/levels/tutorial.xml"
STEPS = "config/levels/tutorial2.xml"


def read(header=HEADER):
    """{need name: Need} in the order of the table."""
    sources = level_sources.read()[0]
    with open(header, encoding="utf-8") as f:
        text = f.read()
    needs = {}
    for match in LINE.finditer(text):
        name, file, source, start, root_source, element, children, attributes = match.groups()
        needs[name] = Need(file if file is not None else sources[source][0][0],
                           start if start is not None else sources[root_source][0][1], element, children.split(),
                           attributes.split())
    return needs


NEEDS = read()


def _root(path):
    try:
        return content_file.xml_root(path)
    except content_file.Fault:
        return None  # named among the level's files


def start(need, root):
    """The element the need's path starts from in a file of that root, or None."""
    if root is not None and need.start and root.tag != need.start:
        root = root.find(need.start)
    return root


def find(need, origin, origin_name, path, number=0):
    """(element, None) when the need is met below origin (named origin_name), else
    (None, (element, problem)) of the first thing missing."""
    if origin is None:
        return None, (origin_name or "file", "missing")
    element, name = origin, origin_name
    for step in filter(None, path.split("/")):
        name = f"{name}/{step}" if name else step
        element = element.find(step)
        if element is None:
            return None, (name, "missing")
    for child in need.children:
        if element.find(child) is None:
            return None, (f"{name}/{child}" if name else child, "missing")
    for pattern in need.attributes:
        attribute = pattern.replace("%d", str(number), 1)
        value = element.get(attribute)
        if not value:
            return None, (name or element.tag, f'"{attribute}" is empty' if value is not None else f"no {attribute}")
    return element, None


class _World:
    """A world's files, read once, and the first fault of each (file, element)."""

    def __init__(self, assets, world):
        self.assets, self.world = assets, world
        self.roots, self.faults = {}, {}

    def file(self, need, name=""):
        return need.file.replace("{world}", kitchen.WORLDS[self.world]).replace("{object}", name)

    def root(self, file):
        if file not in self.roots:
            self.roots[file] = _root(os.path.join(self.assets, file))
        return self.roots[file]

    def need(self, level, name, path, number=0, object_name=""):
        """The need's element for the level (its number), noting its fault once; or None."""
        need = NEEDS[name]
        file = self.file(need, object_name)
        root = self.root(file)
        if root is None:
            return None  # a file that is not there is named among the level's files
        element, fault = find(need, start(need, root), need.start, path, number)
        if fault:
            self.faults.setdefault((file, fault[0]), (level, fault[1]))
        return element


def _number(text):
    """A pack's small number as the game reads it (no number: 0)."""
    return int(kitchen.game_number(text, "SmallCount"))


def world_faults(assets, world):
    """[(file, level, element, problem)] of the needs the levels of the world (1 to 6) miss, each
    (file, element) once with the first level that misses it."""
    w = _World(assets, world)
    w.need(1, "ScoreTable", "")
    queue = w.root(w.file(NEEDS["LinePlace"]))
    places = int(kitchen.game_number(queue.get("num_places_in_queue"), "LinePlaces")) if queue is not None else 0
    for place in range(1, places + 1):
        w.need(1, "LinePlace", "", place)
    if world == 1:
        # A counter for every dish the ship's mini-games hand over, on its board, from the first
        # level a mini-game may precede.
        for dish in _ship_day_dishes(assets):
            w.need(2, "ShipDishOfTheDay", NEEDS["ShipDishOfTheDay"].element % dish)
            w.need(2, "ShipDishOfTheDayBoard", NEEDS["ShipDishOfTheDayBoard"].element)
    grants = dict(kitchen.GRANTS, **(kitchen.PIRATE_GRANTS if world == 1 else {}))
    # What a level builds from a record: the ship's galley, or the kitchen of worlds 2 to 6.
    build = _galley if world == 1 else lambda record: kitchen.built_objects(world, record)
    # Each pack's levels are judged on every record a player may hold at them; a pack that cannot
    # be read is named by the pack rules.
    for mode, pack in enumerate((f"pack{world}.xml", f"pack_expert{world}.xml")):
        levels = _root(os.path.join(assets, "config", "levels", pack))
        for n, level, records in _held_records(assets, world, mode, levels, grants, build):
            if world != 1:
                _kitchen(w, n, records)
            else:
                for need, fill in dict.fromkeys(need for record in records for need in _galley(record)):
                    w.need(n, need, NEEDS[need].element % fill if fill is not None else NEEDS[need].element)
            places = level.find("places")
            for seat in range(1, len(places) + 1 if places is not None else 1):
                w.need(n, "Seat", NEEDS["Seat"].element % seat)
            for kind in sorted(_kinds(level, world)):
                for need in ("GuestKind", "GuestKindBoxes"):
                    w.need(n, need, NEEDS[need].element % (kind + 1))
    return [(file, level, element, problem) for (file, element), (level, problem) in w.faults.items()]


def _kitchen(w, n, records):
    """The kitchen objects the records build, each variant once, and the burners their cook at
    the burners names."""
    for name, path in dict.fromkeys(built for record in records for built in kitchen.built_objects(w.world, record)):
        need = {"o_stove": "Stove", "o_granny": "Cook"}.get(name, "KitchenObject")
        element = w.need(n, need, path, object_name=name)
        if need == "Cook" and element is not None and kitchen.COOKS[w.world][0] == "TLRGranny":
            for burner in element.findall("primus"):
                found, fault = find(NEEDS["Burner"], burner, f"{path}/primus", "")
                if fault:
                    w.faults.setdefault((w.file(NEEDS["Burner"]), fault[0]), (n, fault[1]))


def _ship_day_dishes(assets):
    """The dishes (item codes) the ship's mini-game level files hand over ("need_object_type_game"
    of config/minigame_*/level1<nn>.xml), in order; a file that cannot be read is the level
    validator's to name."""
    dishes = []
    for folder in sorted(day_dish.GAME_FOLDERS.values()):
        for path in sorted(glob.glob(os.path.join(assets, "config", folder, "level1[0-9][0-9].xml"))):
            root = _root(path)
            dish = kitchen.number_ranges.whole_number(root.get("need_object_type_game")) if root is not None else None
            if dish and int(dish) not in dishes:
                dishes.append(int(dish))
    return dishes


def _layout_ids(owned):
    """The layout ids of a side's main stations (0 for one not built), as TPSMainSt::LayoutIds
    numbers them: the stations on the side times 100 plus the slot."""
    base = 200 - (100 if not owned[0] else 0) - (100 if not owned[1] else 0) + (100 if owned[2:] and owned[2] else 0)
    return [base + slot + 1 if built else 0 for slot, built in enumerate(owned)]


def _galley(record):
    """[(need name, what fills its path or None)] of the pirate ship's galley the record builds,
    as TPSLevel::CreateKitchen builds it. The dish-of-the-day counter comes with a dish a
    mini-game hands over, which no level element grants."""
    r = lambda field: record.get(field, 0)
    needs = [("ShipCook", None)]
    if r("yoghurt1"):
        sides = (f"level_{r('cola') + 1}_left", f"level_{r('cola') + 1}_right") if r("cola") in (1, 2) else ("level_1",)
        needs += [("ShipColaTap", variant) for variant in sides]
    if r("yoghurt2"):
        needs.append(("ShipSupplyStation", "cola_ice01"))
    for side, fields in (("Left", ("garnishst1", "garnishst2")), ("Right", ("meatst1", "meatst2", "meatst3"))):
        ids = [i for i in _layout_ids([r(field) for field in fields]) if i]
        needs += [(f"Ship{side}Stations", None)] * bool(ids) + [(f"Ship{side}Station", i) for i in ids]
    needs.append(("ShipItemPlaces", None))
    needs += [("ShipItemPlace", place) for place in ((201, 202) if r("vegetplace") else (101,))]
    supplies = [name for name, field in (("raw_center_1", "vegetprod1"), ("raw_center_2", "vegetprod2"),
                                         ("snack_bottom", "donut"), ("dessert", "dessert")) if r(field)]
    supplies += [f"raw_left_{i}" for i in (3, 2, 1) if r(f"garnishprod{i}")]
    supplies += [f"raw_right_{i}" for i in (1, 2, 3) if r(f"meatprod{i}")]
    if r("souse1"):
        supplies += ["souse_1", "souse_2"] if r("souse2") else ["souse_1_single"]
    needs += [("ShipSupplyStation", name) for name in supplies + ["batter_1"]]
    for holder in (2, 1) if r("heater") > 1 else (1,) if r("heater") else ():
        needs += [("ShipHolder", holder), ("ShipHolderTable", holder)]
    return needs


def _fields_read(build):
    """The record fields build reads: a record owning everything leads it down every branch."""
    read = set()

    class Owned(dict):
        def get(self, field, default=None):
            read.add(field)
            return 2

    build(Owned())
    return read


def _purchases():
    """[(record fields, cap, value or None)] by upgrade id: buying it sets the first field to the
    value, or raises each field by one while it stays at most the cap (ApplyPurchase's table, its
    fields by their save keys less "upg", as kitchen's records name them)."""
    with open(RECORD, encoding="utf-8") as f:
        keys = {member: key for key, member in re.findall(r'Purchase\("(\w+)", &F::(\w+),', f.read())}
    with open(PURCHASES, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("kPurchases["):]
    body = body[body.index("= {") + 3:body.index("};")]
    table = [([keys[member].removeprefix("upg") for member in re.findall(r"&L::(\w+)", fields)], int(cap or 0),
              int(value) if value else None)
             for fields, cap, value in re.findall(r"\{\{([^}]*)\}(?:, (-?\d+))?(?:, (-?\d+))?\},", body)]
    if len(table) != len(validate_shop_lines.TAGS):
        raise RuntimeError(f"{PURCHASES}: {len(table)} purchases read, not {len(validate_shop_lines.TAGS)}")
    return table


class _Shop:
    """A world's shop as far as what a level builds tells its purchases apart: the lines of the
    world that sell something build reads (config/shop_lines.xml, a faulty line left out as the
    shop leaves it out, a line the apprentice opens taken as open), each step sold by the mode's
    shop file. Lines that change no field in common are bought apart, so they are walked in
    groups of lines sharing fields: a built object reads the fields of one group at most (the
    cola the snack a level grants beside its line), and every variant stands in some group's
    records, without walking every combination of the groups."""

    def __init__(self, assets, world, mode, build):
        self.purchases = _purchases()
        read = _fields_read(build)
        table = _root(os.path.join(assets, validate_shop_lines.LINES))
        shop = _root(os.path.join(assets, "config", kitchen.WORLDS[world], ("shop.xml", "shop_expert.xml")[mode]))
        costs = {child.tag: validate_shop_lines.number(child.get("cost")) for child in shop} if shop is not None else {}
        self.groups = []  # [(fields, [(first level, steps, sold)])]
        for element in table if table is not None and table.tag == "shop_lines" else []:
            faults, ids, worlds = validate_shop_lines.line_faults(element)
            if faults or element.tag != "line" or str(world) not in worlds:
                continue
            number = validate_shop_lines.number
            steps = [(number(step.get("id")), step.get("field").removeprefix("upg"), number(step.get("at"))) for step in element]
            touched = {field for upgrade, field, _ in steps for field in [field] + self.purchases[upgrade][0]}
            if touched & read:
                sold = [costs.get(validate_shop_lines.TAGS[upgrade]) not in (None, validate_shop_lines.NOT_SOLD)
                        for upgrade, _, _ in steps]
                joined = [group for group in self.groups if group[0] & touched]
                self.groups = [group for group in self.groups if group not in joined] + [
                    (touched.union(*(fields for fields, _ in joined)),
                     [line for _, lines in joined for line in lines] + [(number(element.get("from_level")) or 0, steps, sold)])]

    def buy(self, record, upgrade):
        fields, cap, value = self.purchases[upgrade]
        if value is not None:
            record[fields[0]] = value
            return
        for field in fields:
            if record.get(field, 0) + 1 <= cap:
                record[field] = record.get(field, 0) + 1

    def visit(self, records, story, lines):
        """The records after the visit before the story level: each as it was, or with the next
        step of any of the lines bought that the shop offers then (TSHLine::IsReachable)."""
        after = {}
        for record in records:
            offers = []
            for first, steps, sold in lines:
                owned = next((i for i, (_, field, at) in enumerate(steps) if record.get(field, 0) < at), len(steps))
                if owned < len(steps) and story >= first and sold[owned] and \
                        record.get(steps[owned][1], 0) >= steps[owned][2] - 1:
                    offers.append(steps[owned][0])
            for chosen in itertools.product((False, True), repeat=len(offers)):
                bought = dict(record)
                for upgrade in itertools.compress(offers, chosen):
                    self.buy(bought, upgrade)
                after.setdefault(tuple(sorted(bought.items())), bought)
        return list(after.values())


def _held_records(assets, world, mode, levels, grants, build):
    """(number, element, records) of each level of the pack (its root, or None): the records a
    player may hold at it, as far as build tells them apart. The working record grows by each
    level's grants; before each level but the first the shop may have sold any step it offered
    (_Shop)."""
    shop = _Shop(assets, world, mode, build)
    groups = [lines for _, lines in shop.groups] or [[]]
    walks = [(lines, [dict(kitchen.DEFAULT_RECORD)]) for lines in groups]
    for level in levels if levels is not None else []:
        found = re.fullmatch(r"level([0-9]+)", level.tag)
        if not found:
            continue
        n = int(found.group(1))
        for lines, records in walks:
            if n > 1:
                records[:] = shop.visit(records, 10 * (world - 1) + n, lines)
            for record in records:
                kitchen.grant(record, level.attrib, grants)
        yield n, level, [record for _, records in walks for record in records]


def _kinds(level, world):
    """The guest kinds the level brings: its guests on foot who come (a colour) and its cars."""
    kinds = set()
    for line in range(1, 8):
        for guest in level.findall(f"line{line}/*"):
            if line != 7 and _number(guest.get("color")) == 0:
                continue
            kind = GUEST_KINDS[world].get(_number(guest.get("type")))
            if kind is not None:
                kinds.add(kind)
    return kinds


def _names(path, table):
    """The names of a table of the game's source: the quoted words between its opening line and
    the next "};"."""
    with open(os.path.join(REPO, path), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index(table):]
    return set(re.findall(r'"(\w+)"', body[:body.index("};")]))


def lesson_faults(assets):
    """[(file, element, problem)] of the lessons: a frame a lesson's count promises that is not
    there, and a step naming a step, an object kind or a product the game does not know."""
    faults = []
    lessons = _root(os.path.join(assets, LESSONS))
    for lesson in lessons if lessons is not None and lessons.tag == "tutorials" else []:
        count = int(kitchen.game_number(lesson.get("framescount"), "Amount"))
        missing = next((k for k in range(1, count + 1) if lesson.find(f"frame{k}") is None), None)
        if missing:
            faults.append((LESSONS, f"tutorials/{lesson.tag}/frame{missing}",
                           f"missing, though framescount is {count}"))
    steps = _root(os.path.join(assets, STEPS))
    if steps is None:
        return faults
    names = _names("game/restaurant/tutorial_steps.cpp", "kNames[")
    kinds = _names("game/framework/game_tags.cpp", "Tags<eObjectID>::ms_tag_table")
    products = _names("game/framework/game_tags.cpp", "Tags<eProduct>::ms_tag_table")
    parents = [("", steps)] + [(f"{w.tag}/", w) for w in steps if re.fullmatch(r"world_[2-6]", w.tag)]
    for where, parent in parents:
        for i, step in enumerate(parent.findall("step"), 1):
            fault = _step_fault(step, names, kinds, products)
            if fault:
                faults.append((STEPS, f"{where}step[{i}]", fault))
                return faults  # the game names the first, and gives no lesson
    return faults


def _step_fault(step, names, kinds, products):
    name = step.get("name", "")
    if name not in names:
        return f'name "{name}" is no tutorial step'
    kind = step.get("unlock_object", "").split(",")[0]
    if kind not in ("", "none") and kind not in kinds:
        return f'unlock_object "{kind}" names no object'
    for attribute in ("unlock_source", "unlock_station"):
        product = step.get(attribute, "")
        if product not in ("", "none") and product not in products:
            return f'{attribute} "{product}" names no product'
    return None
