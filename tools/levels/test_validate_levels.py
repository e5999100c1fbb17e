#!/usr/bin/python3
"""Test of the level validator: the shipped content passes, and each broken copy of it fails with
exactly its own line.

Usage: test_validate_levels.py BUILT_ASSETS_DIR BUILD_TREE
Copies the built assets into a scratch folder (not named "assets": the judge makes its own
resources folder for it) and checks that it validates clean. Then it breaks one thing at a time,
the packs of the other worlds set aside so that only the broken one's world is judged, and
expects exactly one "ERROR: " line starting as the table says. The faults the game's level start
refuses a level for come from the game's own build (fryhaven_judge of BUILD_TREE) in the game's
words: a kitchen object's level element, a burner's file name, a seat's click area, a guest kind,
a station of the ship, an order the kitchen cannot make, a pack's numbers, a file gone or broken,
a lesson. The others are the validator's own: the walks the game does not check, the screen's
edges, the furniture's footprints, the seats' overlaps, a pack's rules the game does not read, a
mini-game's dish of the day.
"""
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import validate_levels  # noqa: E402
import content_file  # noqa: E402  (on validate_levels' path: the game's rules for opening a file)

PACK = "config/levels/pack2.xml"
PATH = "config/levels/path2.xml"
QUEUE = "config/log_ride/c_customers_queue.xml"
TABLES = "config/log_ride/c_customer_tables.xml"
CAR_WINDOW = "config/log_ride/c_car_window.xml"
RECIPES = "config/log_ride/recipes.xml"
STOVE = "config/log_ride/o_stove.xml"
COOK = "config/log_ride/o_granny.xml"
GUESTS = "config/log_ride/c_customers.xml"
PIRATE_PACK = "config/levels/pack1.xml"
PIRATE_LEFT = "config/pirate_ship/o_main_left.xml"
HAUNTED_PACK = "config/levels/pack3.xml"
ISOLATED = (40, 0)  # a cell on the screen that no walk of the log ride comes near


def level1(trees, pack=PACK):
    return trees[pack].getroot().find("level1")


def guest1(trees, pack=PACK):
    return level1(trees, pack).find("line1/customer1")


def drop(file, path):
    """An edit taking every element of the path away from the file."""
    def edit(trees):
        root = trees[file].getroot()
        found = root.findall(path)
        for parent in root.iter():
            for child in list(parent):
                if child in found:
                    parent.remove(child)
    return edit


def seat_on_island(trees):
    trees[PATH].getroot().append(ET.Element("p", x=str(ISOLATED[0]), y=str(ISOLATED[1])))
    level1(trees).find("places")[0].attrib.update(x=str(ISOLATED[0]), y=str(ISOLATED[1]))


def order_without_recipe(trees):
    # The clam soup with white sauce, its sauce granted, but its recipe gone.
    level1(trees).set("is_souse1", "1")
    guest1(trees).set("order_1", "6")
    recipes = trees[RECIPES].getroot()
    for recipe in recipes.findall("recipe"):
        products = {v for stage in recipe.iter("stage") for k, v in stage.attrib.items() if k.startswith("product")}
        if products == {"bread_for_soup", "soup_clam", "souse_white"}:
            recipes.remove(recipe)


def seat_at_left_edge(trees):
    trees[PATH].getroot().append(ET.Element("p", x="1", y="30"))
    level1(trees).find("places")[0].attrib.update(x="1", y="30")


def cell_on_snack_crate(trees):
    # Beside the walkable row 27, where the feet stand on the snack crate by the right wall.
    trees[PATH].getroot().append(ET.Element("p", x="59", y="25"))


def car_of_four(trees):
    line = ET.SubElement(level1(trees), "line7")
    ET.SubElement(line, "customer1", type="0", color="1", count="1", time="5", abs_time="1", order_1="5",
                  order_2="5", order_3="5", order_4="5", order_5="0", bonus="0")


def pirate_pair_cut_short(trees):
    # The last pair of the line loses the entry that follows it for its second member.
    line = level1(trees, PIRATE_PACK).find("line1")
    entries = list(line)
    last_pair = max(i for i, entry in enumerate(entries) if entry.get("count") == "2")
    for entry in entries[last_pair + 1:]:
        line.remove(entry)


def late_guest(trees):
    line = level1(trees).find("line1")
    line[len(line) - 1].set("time", "1000")


# (world, what is broken, how, the start of the one line, or of each line): the files it edits are
# the trees it asks for.
CASES = [
    # What the game's level start refuses, in its words: what a level's builders need of a file
    # that parses, each fault one line however many guests or levels meet it.
    (2, "a stove's level element", drop(STOVE, "center/level1"),
     f"ERROR: {STOVE}: level 1: center/level1: missing"),
    (2, "an empty burner name", lambda t: t[COOK].getroot().find("level0/primus").set("file", ""),
     f'ERROR: {COOK}: level 1: level0/primus: "file" is empty'),
    (2, "seats without a click area", drop(TABLES, "customer_places/set6/*/bbox_empty"),
     f"ERROR: {TABLES}: level 1: customer_places/set6/place1/bbox_empty: missing"),
    (2, "a guest kind the level brings", drop(GUESTS, "customer02"),
     f"ERROR: {GUESTS}: level 1: customer02: missing"),
    (1, "a station of the ship", drop(PIRATE_LEFT, "station101"),
     f"ERROR: {PIRATE_LEFT}: level 1: station101: missing"),
    # The game's orders, pack and walks, as its level start judges them.
    # An order the recipes cannot put on one dish, once a pack (each pack's first guest who orders it).
    (2, "an order no recipe makes", order_without_recipe,
     (f"ERROR: {PACK}: level 1: level1/line1/customer1/order_1: order 6 (souse_white, bread_for_soup, soup_clam) "
      "cannot be made: the recipes put its products on no one dish",
      f"ERROR: config/levels/pack_expert2.xml: level 3: level3/line1/customer3/order_1: order 6 (souse_white, "
      "bread_for_soup, soup_clam) cannot be made: the recipes put its products on no one dish")),
    (2, "an order the level's kitchen cannot make", lambda t: guest1(t).set("order_1", "8"),
     f"ERROR: {PACK}: level 1: level1/line1/customer1/order_1: order 8 (bread_for_soup, soup_tomato) cannot be made: "
     "nothing built gives \"soup_tomato\""),
    (3, "a guest who orders again where no drinks are made",
     lambda t: guest1(t, HAUNTED_PACK).set("type", "5"),
     f"ERROR: {HAUNTED_PACK}: level 1: level1/line1/customer1: a second order 2 (cola) cannot be made: nothing "
     "built gives \"cola\""),
    (1, "a pirate order its level's kitchen cannot make", lambda t: guest1(t, PIRATE_PACK).set("order_1", "15"),
     f"ERROR: {PIRATE_PACK}: level 1: level1/line1/customer1/order_1: order 15 (item 1010100) cannot be made: "
     "nothing built gives part 1000000"),
    (1, "a pirate order number the ship does not know", lambda t: guest1(t, PIRATE_PACK).set("order_1", "26"),
     f"ERROR: {PIRATE_PACK}: level 1: level1/line1/customer1/order_1: order 26 is no order of world 1"),
    (2, "a colour 0", lambda t: guest1(t).set("color", "0"),
     f"ERROR: {PACK}: level 1: level1/line1/customer1: color 0 is not 1 to 5"),
    (2, "a group of 3", lambda t: guest1(t).set("count", "3"),
     f"ERROR: {PACK}: level 1: level1/line1/customer1: count 3 is not 1 or 2"),
    (2, "goals the game clamps to one value", lambda t: level1(t).attrib.update(goal="2000000", expert="3000000"),
     f"ERROR: {PACK}: level 1: level1/expert: 1000000 (written 3000000) is not above the goal 1000000 (written "
     "2000000)"),
    (2, "no apprentice_points", lambda t: level1(t).attrib.pop("apprentice_points"),
     f"ERROR: {PACK}: level 1: level1/apprentice_points: missing or no number"),
    (2, "a guest after the level's time", late_guest, f"ERROR: {PACK}: level 1: level1/line1/customer"),
    (2, "a car of four orders", car_of_four, f"ERROR: {PACK}: level 1: level1/line7/customer1: 4 orders, not 1 to 3"),
    (2, "a seat no walk reaches", seat_on_island,
     f"ERROR: {PACK}: level 1: level1/places/place[1]: cell {ISOLATED[0]} {ISOLATED[1]} has no route from the "
     "heroine's start"),
    (2, "a control point the game reads far beyond the grid",
     lambda t: t[CAR_WINDOW].getroot().set("control_pnt_y", "1e30"),
     f"ERROR: {CAR_WINDOW}: level 1: c_car_window: cell 10 "),
    # The validator's own.
    (2, "a min_goal above the goal", lambda t: level1(t).set("min_goal", "400"),
     f"ERROR: {PACK}: level 1: min_goal: 400 is above the goal 330"),
    (2, "a bonus of 3", lambda t: guest1(t).set("bonus", "3"),
     f"ERROR: {PACK}: level 1: line1/customer1: bonus \"3\" is not 0, 1 or 2"),
    (1, "a pirate pair without its second member", pirate_pair_cut_short,
     f"ERROR: {PIRATE_PACK}: level 1: line1/customer"),
    (2, "a walk cell on a crate", cell_on_snack_crate,
     f"ERROR: {PATH}: cell 59 25: a walker's feet stand on o_snack_bottom.xml level1"),
    (2, "the line's first place on a guests' table",
     lambda t: t[QUEUE].getroot().attrib.update(pos_x1="626", pos_y1="470"),
     f"ERROR: {QUEUE}: place 1: a guest in line at (626, 470) stands on interior.xml customer_table01"),
    (2, "a pair in the line's first place reaching past the screen's right edge",
     lambda t: t[QUEUE].getroot().set("pos_x1", "975"),
     f"ERROR: {QUEUE}: place 1: a pair in line at x 975 and 1019 is cut by the screen's edge"),
    (2, "a seat the heroine serves standing at the screen's left edge", seat_at_left_edge,
     "ERROR: config/log_ride: cell 1 30: the heroine at config/levels/pack2.xml level 1 seat 1 stands at x 24"),
    (2, "free chairs of neighbouring tables standing into each other",
     lambda t: t[TABLES].getroot().find("customer_places").set("off_chair_empty_x", "-24"),
     f"ERROR: {TABLES}: set6/place2: its chair overlaps place3's"),
    (2, "two seats' click areas that overlap",
     lambda t: t[TABLES].getroot().find("customer_places/set6/place5/bbox_empty").attrib.update(y1="420", y2="420"),
     f"ERROR: {TABLES}: set6/place2: its empty click area overlaps place5's"),
]

# A folder standing where a file should be.
FOLDER = object()

# (world, a file, its text (None: gone, FOLDER: a folder in its place), the start of the one line):
# a file a world's levels are built from or its lessons are read from, gone or broken, named in the
# game's words (the files named inside others among them: the cook's burners, the drive-through's
# and the rollercoaster's curve sets); a guest kind's pictures gone; a mini-game level file handing
# over a dish its world's counter does not know, to the level after it: a log ride kind on the ship
# (which has no counter for it), a pirate dessert in the log ride, a kind past the table.
FILE_CASES = [
    (2, "config/log_ride/o_primus.xml", None, "ERROR: config/log_ride/o_primus.xml: level 1: file: missing"),
    (2, "config/log_ride/o_primus.xml", "<primus><level0",
     "ERROR: config/log_ride/o_primus.xml: level 1: file: Failed to read Element name"),
    (6, "config/gold_mine/o_primus.xml", FOLDER,
     "ERROR: config/gold_mine/o_primus.xml: level 1: file: is a folder, not a file"),
    (3, "config/curves/car_haunted_house.xml", "<other/>",
     "ERROR: config/curves/car_haunted_house.xml: level 1: file: has no <Curves>"),
    (1, "config/pirate_ship/o_cola_st.xml", None, "ERROR: config/pirate_ship/o_cola_st.xml: level 1: file: missing"),
    (1, "config/curves/fx_bonus_big.xml", '<Curves folder_count="0" count="0"/>',
     "ERROR: config/curves/fx_bonus_big.xml: level 1: file: has no curves"),
    (2, "config/levels/tutorial2.xml", "<tutorials", "ERROR: config/levels/tutorial2.xml: "),
    (1, "config/minigame_flip_the_plate/level101.xml", '<minigame need_object_type_game="7"/>',
     "ERROR: config/pirate_ship/o_supply_st.xml: level 2: dish_day_sub_7: missing"),
    (2, "customers/02/legs.xml", None, "ERROR: config/log_ride/c_customers.xml: customer02: no pictures in customers/02/"),
    (2, "config/minigame_hog/level205.xml", '<minigame need_object_type_game="4100"/>',
     "ERROR: the dish of the day 4100 (a mini-game's \"need_object_type_game\") is no dish of world 2's counter"),
    (2, "config/minigame_up_in_the_air/level202.xml", '<minigame need_object_type_game="10"/>',
     "ERROR: the dish of the day 10 (a mini-game's \"need_object_type_game\") is no dish of world 2's counter"),
]


class Scratch:
    """A copy of the built assets, broken one case at a time and mended after."""

    def __init__(self, built, folder, build):
        self.tree, self.build = os.path.join(folder, "tree"), build
        self.aside = os.path.join(folder, "aside")
        content_file.copy_tree(built, self.tree)
        os.mkdir(self.aside)

    def validate(self, world=None, edit=None, files=None):
        """The validator's lines on the copy, with only the world's packs there (None: every world),
        the edit made on the trees of the files it names, the files given their texts."""
        set_aside = [f"{pack}{w}.xml" for w in range(1, 7) for pack in ("pack", "pack_expert")
                     if world is not None and w != world]
        for name in set_aside:
            os.rename(os.path.join(self.tree, "config/levels", name), os.path.join(self.aside, name))
        kept = {}
        try:
            for name, text in (files or {}).items():
                kept[name] = self.replace(name, text)
            if edit:
                trees = Trees(self.tree)
                edit(trees)
                for name, tree in trees.items():
                    kept[name] = self.replace(name, ET.tostring(tree.getroot(), encoding="unicode"))
            return validate_levels.LevelValidator(self.tree, self.build).run()
        finally:
            for name, text in kept.items():
                self.replace(name, text)
            for name in set_aside:
                os.rename(os.path.join(self.aside, name), os.path.join(self.tree, "config/levels", name))

    def replace(self, name, text):
        """Gives the file the text (None: gone, FOLDER: a folder in its place); its text before."""
        path = os.path.join(self.tree, name)
        before = content_file.read_text(path) if os.path.isfile(path) else None
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.lexists(path):
            os.remove(path)
        if text is FOLDER:
            os.mkdir(path)
        elif text is not None:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return before


class Trees(dict):
    """The parsed files an edit asks for, each read once."""

    def __init__(self, root):
        super().__init__()
        self.root = root

    def __missing__(self, name):
        self[name] = ET.ElementTree(content_file.xml_root(os.path.join(self.root, name)))
        return self[name]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    built, build = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        scratch = Scratch(built, folder, build)
        clean = scratch.validate()
        if clean:
            failures.append(f"the shipped content: expected no faults, got {clean}")
        for world, name, edit, expected in CASES:
            errors = scratch.validate(world, edit)
            starts = expected if isinstance(expected, tuple) else (expected,)
            if len(errors) != len(starts) or not all(map(str.startswith, errors, starts)):
                failures.append(f"{name}: expected lines starting {starts}, got {errors}")
        for world, name, text, expected in FILE_CASES:
            errors = scratch.validate(world, files={name: text})
            if len(errors) != 1 or not errors[0].startswith(expected):
                shape = "a folder" if text is FOLDER else repr(text)
                failures.append(f"{name} as {shape}: expected one line starting \"{expected}\", got {errors}")
    for failure in failures:
        print("FAILED:", failure)
    total = len(CASES) + len(FILE_CASES) + 1
    print(f"{total - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
