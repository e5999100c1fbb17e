"""What a restaurant level of worlds 2 to 6 builds, as the level validator needs it: the upgrade
record after a level's grants, the kitchen objects that record builds (file and "level<n>"
element), the products those objects make and the cells the heroine walks to.

The tables below follow the game's own (game/shell/level_data.h, game/restaurant/level_start.cpp,
game/restaurant/kitchen_plan.cpp); change them together.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import level_sources  # noqa: E402  (the game's table of a level's files)
import number_ranges  # noqa: E402  (the ranges of the game's number reader)

WORLDS = {1: "pirate_ship", 2: "log_ride", 3: "haunted_house", 4: "submarine", 5: "tree_top",
          6: "gold_mine"}

# The working record's upgrades at a world's first level: the heroine and the cook at 1.
DEFAULT_RECORD = {"tansy": 1, "darla": 1}

# Level attribute: (record field, cap). A grant raises its field up to the cap, never lowers it.
GRANTS = {
    "is_coffee": ("coffee", 2), "is_snack_bottom": ("donut", 1), "is_snack_top1": ("yoghurt1", 1),
    "is_snack_top2": ("yoghurt2", 1), "is_dessert": ("dessert", 1),
    "is_main_left_st1": ("garnishst1", 2), "is_main_left_st2": ("garnishst2", 2),
    "is_main_right_st1": ("meatst1", 2), "is_main_right_st2": ("meatst2", 2),
    "is_mc_item_place": ("vegetplace", 1), "is_fruit1": ("fruit1", 1), "is_fruit2": ("fruit2", 1),
    "is_mc_prod1": ("vegetprod1", 1), "is_mc_prod2": ("vegetprod2", 1),
    "is_ml_prod1": ("garnishprod1", 1), "is_ml_prod2": ("garnishprod2", 1),
    "is_ml_prod3": ("garnishprod3", 1), "is_mr_prod1": ("meatprod1", 1),
    "is_mr_prod2": ("meatprod2", 1), "is_mr_prod3": ("meatprod3", 1), "is_souse1": ("souse1", 1),
    "is_souse2": ("souse2", 1), "is_chili": ("chili", 2), "is_jukebox": ("jukebox", 2),
    "is_heater": ("heater", 2), "is_phone": ("phone", 1), "is_mc_freshbox": ("mcfreshbox", 1),
    "is_ml_bakeware": ("stovesafeflames", 1), "is_mr_bakeware": ("mrbakeware", 1),
}
# Grants only the pirate ship reads.
PIRATE_GRANTS = {"is_meat_chopper": ("meatchopper", 2), "is_helper": ("helper", 1)}

# The cook of each world: its two order triggers, each (product, the field that activates it).
COOKS = {
    2: ("TLRGranny", ("soup_clam_raw", "vegetprod1"), ("soup_tomato_raw", "vegetprod2")),
    3: ("TLRSimpleGranny", ("salad_green", "vegetprod1"), ("salad_red", "vegetprod2")),
    4: ("TLRJuiceGranny", ("orange_juice", "fruit1"), ("green_juice", "fruit2")),
    5: ("TLRSimpleGranny", ("salad_green", "vegetprod1"), ("salad_red", "vegetprod2")),
    6: ("TLRGranny", ("beans1_raw", "vegetprod1"), ("beans2_raw", "vegetprod2")),
}
# Each world's objects after its cook: (file, the field giving its level, or 1 for always).
WORLD_OBJECTS = {
    2: (("o_potato", "garnishprod1"), ("o_meat", "meatprod1"), ("o_breadbin1", "meatprod1"),
        ("o_breadbin2", 1), ("o_meat_chopper", "meatchopper"), ("o_minced_meat", "meatplace")),
    3: (("o_spaghetti", "garnishprod1"), ("o_meatballs", "meatprod1"),
        ("o_brown_eyes", "meatprod1"), ("o_pink_eyes", "meatprod1")),
    4: (("o_meat", "meatprod1"), ("o_ham", "meatprod2"), ("o_breadbin1", "garnishprod1"),
        ("o_breadbin2", "garnishprod2"), ("o_greenbin1", "vegetprod1"),
        ("o_greenbin2", "vegetprod2")),
    5: (("o_rice", "garnishprod1"), ("o_meat", "meatprod1"), ("o_batter", "meatprod1"),
        ("o_meat_chopper", "meatchopper"), ("o_minced_meat", "meatplace")),
    6: (("o_egg", "garnishprod1"), ("o_meat", "meatprod1"), ("o_breadbin", 1)),
}

# What the heroine's hands make of two products whatever the recipes say: raw diced pork held
# alone takes a skewer and becomes a raw kebab (TLRCookingManager::checkSkewer).
HANDS_MAKE = {("diced_pork_raw", "skewer"): "kebab_raw"}

# Where the heroine starts, and the apprentice's home and her cell off the screen.
HEROINE_START = {4: (26, 15)}
HEROINE_START_ELSEWHERE = (23, 15)
APPRENTICE_CELLS = ((56, 22), (69, 27))


def grant(record, attributes, table):
    """Raises the record's fields by the level element's grants, as the level does at its start."""
    for name, (field, cap) in table.items():
        value = number_ranges.whole_int(attributes.get(name)) or 0
        if record.get(field, 0) < value <= cap:
            record[field] = value
    # The meat chopper is always on, and its minced-meat place with it.
    if record.get("meatchopper", 0) == 0:
        record["meatchopper"] = 1
        record["meatplace"] = max(record.get("meatplace", 0), 1)


def built_objects(world, record):
    """(file, level element path, class) of every kitchen object the record builds, in order."""
    r = lambda field: record.get(field, 0)
    built = [("o_jukebox", r("jukebox")), ("o_coffee", r("coffee")), ("o_chili", r("chili"))]
    if r("yoghurt1") > 0 and r("cola") in (1, 2):
        first = 1 if r("cola") == 1 else 3
        built += [("o_cola_upg", first), ("o_cola_upg", first + 1)]
    else:
        built.append(("o_cola", r("yoghurt1") + r("cola")))
    built += [("o_ice", r("yoghurt2")), ("o_food_holder_1", 1 if r("heater") >= 1 else 0),
              ("o_food_holder_2", 1 if r("heater") >= 2 else 0), ("o_snack_bottom", r("donut")),
              ("o_dessert", r("dessert")), ("o_souse_1", r("souse1")), ("o_souse_2", r("souse2")),
              ("o_help_caller", 1)]
    objects = [(name, f"level{level}") for name, level in built if level >= 1]
    for side, field in (("center", "meatst1"), ("left", "meatst2"), ("right", "meatst3")):
        level = r(field) + r("stovesafeflames")
        if level >= 1:
            objects.append(("o_stove", f"{side}/level{level}"))
    objects += [("o_dish_of_the_day_1", "level1"), ("o_trashbin", "level1"),
                ("o_granny", f"level{r('vegetplace')}")]
    for name, field in WORLD_OBJECTS[world]:
        level = field if isinstance(field, int) else r(field)
        if level >= 1:
            objects.append((name, f"level{level}"))
    return objects


def level_files(assets, world, record):
    """[(file, root or None)] a level of the world (1 to 6) is built from beside its pack and walk
    grid, with the working record after the level's grants, each once, as the game's level start
    lists them: the world's table, the kitchen objects the record builds (worlds 2 to 6) and the
    files those name."""
    files, burner_level = level_sources.files(world), None
    if world != 1:
        for name, path in built_objects(world, record):
            files.append((f"config/{WORLDS[world]}/{name}.xml", None))
            if name == "o_granny" and COOKS[world][0] == "TLRGranny":
                burner_level = path
    first = {}
    for file, root in files + level_sources.named(assets, world, burner_level):
        first.setdefault(file, root)
    return list(first.items())


def game_number(text, range_name):
    """The text's number as the game's reader reads it ("1e30" is 1e30; "12 4" and "1O" are none),
    clamped to the game's range of that name; 0 when it is no finite number, as the reader falls
    back."""
    value = number_ranges.whole_number(text)
    if value is None or not math.isfinite(value):
        return 0.0
    low, high = number_ranges.RANGES[range_name]
    return min(max(value, low), high)


def cells(text):
    """The cell of a "control_pnt" text ("12 16" or "12, 16") as the objects read it: its first two
    numbers (a missing one is 0) in the game's coordinate range, cut to whole cells; None without
    the attribute."""
    if text is None:
        return None
    numbers = number_ranges.list_words(text)
    return tuple(int(game_number(numbers[i] if i < len(numbers) else "", "Coordinate")) for i in (0, 1))


def cell_of(element, x_name, y_name):
    """The cell of a pair of attributes ("control_pnt_x", "control_pnt_y") as the objects read them."""
    return tuple(int(game_number(element.get(name), "Amount")) for name in (x_name, y_name))


class WorldKitchen:
    """A world's object files, read once."""

    def __init__(self, config_dir, world):
        self.world = world
        self.folder = os.path.join(config_dir, WORLDS[world])
        self.roots = {}

    def root(self, name):
        if name not in self.roots:
            path = os.path.join(self.folder, name + ".xml")
            try:
                self.roots[name] = content_file.xml_root(path)
            except content_file.Fault:
                self.roots[name] = None  # named among the level's files
        return self.roots[name]

    def element(self, name, path):
        root = self.root(name)
        return root.find(path) if root is not None else None

    def makes(self, objects, record, carried=None):
        """The products the built objects offer, closed under the stations' work: a station works
        a raw product a hand can carry to it alone (carried: the products a recipe's first stage
        names, as the cooking manager lets a hand take them; None: any), or nothing; the cook at the
        burners installs what her order buttons take herself."""
        offered, works, burner_works = set(), [], []
        for name, path in objects:
            element = self.element(name, path)
            if element is None or name == "o_minced_meat":
                continue  # the minced-meat place only holds what the chopper made
            if element.get("product"):
                offered.add(element.get("product"))
            works += [(w.get("raw"), w.get("product")) for w in element.iter("work")]
        cook = COOKS[self.world]
        tickets = {product for product, field in cook[1:] if record.get(field, 0) > 0}
        offered |= tickets
        if cook[0] == "TLRGranny":  # she cooks at her burners, each from the file its "primus" names
            for name, path in objects:
                granny = self.element(name, path) if name == "o_granny" else None
                for burner in granny.findall("primus") if granny is not None else []:
                    try:
                        burners = content_file.xml_root(os.path.join(self.folder, "..", "..", burner.get("file", "")))
                    except content_file.Fault:
                        continue  # named among the level's files
                    burner_works += [(w.get("raw"), w.get("product")) for w in burners.iter("work")]
        changed = True
        while changed:
            changed = False
            for (held, taken), product in HANDS_MAKE.items():
                if product not in offered and held in offered and (carried is None or held in carried) and taken in offered:
                    offered.add(product)
                    changed = True
            for raw, product in works + burner_works:
                at_hand = raw in offered and (carried is None or raw in carried)
                if product and product not in offered and (raw in (None, "none") or at_hand or
                                                           ((raw, product) in burner_works and raw in tickets)):
                    offered.add(product)
                    changed = True
        return offered

    def control_points(self, objects, record):
        """(object, cell) of every place the heroine walks to in the built objects."""
        points = []
        for name, path in objects:
            element = self.element(name, path)
            if element is None:
                continue
            for part in element.iter():
                cell = cells(part.get("control_pnt"))
                if cell:
                    points.append((f"{name}/{path}", cell))
            if name == "o_granny":
                for button in self.root(name).findall("order_button"):
                    cell = cells(button.get("control_pnt"))
                    if cell:
                        points.append((f"{name}/order_button", cell))
        window = self.root("c_car_window")
        if window is not None:
            if window.get("control_pnt_x") is not None:
                points.append(("c_car_window", cell_of(window, "control_pnt_x", "control_pnt_y")))
        return points


# The pirate ship (world 1): a guest's order number is the item code the queue gives it (its
# plate is 100 plus the parts on it), and each part comes from objects the record builds.
PIRATE_ITEMS = {
    1: 9, 2: 5, 3: 6, 4: 4, 5: 100100, 6: 1100100, 7: 2100100, 8: 200100, 9: 1200100, 10: 2200100,
    11: 1100, 12: 1001100, 13: 2001100, 14: 10100, 15: 1010100, 16: 2010100, 17: 20100, 18: 1020100,
    19: 2020100, 20: 11100, 21: 21100, 22: 1011100, 23: 2011100, 24: 1021100, 25: 2021100,
}
# Part of an item: the record fields that build what makes it, as alternatives (any one set).
_FRYER = ("garnishst1", "garnishst2")
PIRATE_PARTS = {
    9: [("dessert",)], 5: [("yoghurt1",)], 6: [("yoghurt1", "yoghurt2")], 4: [("donut",)],
    1000: [("garnishprod1", st) for st in _FRYER],            # chips: fish fingers in a fryer
    10000: [("meatprod1", st) for st in ("meatst1", "meatst2")],  # a fillet on a grill
    20000: [("meatprod1", st) for st in _FRYER],               # battered fish in a fryer
    100000: [("vegetprod1",)], 200000: [("vegetprod2",)],      # the cook's two pizzas
    1000000: [("souse1",)], 2000000: [("souse1", "souse2")],   # the second sauce stands beside the first
}


def pirate_parts(item):
    """The parts of a pirate item code: drinks, snack and dessert as they are, a plate's by place."""
    if item <= 100:
        return [item]
    rest, parts = item - 100, []
    for unit in (1000000, 100000, 10000, 1000):
        if rest // unit:
            parts.append(rest // unit * unit)
        rest %= unit
    return parts


def pirate_missing(item, record):
    """The parts of an item that the record's objects cannot make."""
    return [part for part in pirate_parts(item)
            if not any(all(record.get(field, 0) > 0 for field in needs) for needs in PIRATE_PARTS.get(part, []))]
