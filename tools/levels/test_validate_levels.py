#!/usr/bin/python3
"""Test of the level validator: the shipped log ride passes, and each broken copy of it fails
with exactly its own line (a walk cell or a place of the line on a piece of furniture, and two
seats that overlap, too).

Usage: test_validate_levels.py BUILT_ASSETS_DIR
Copies the built log ride (the first level of its packs, its walk grid, kitchen and guests) into
a scratch tree, checks that it validates clean, then breaks one thing at a time in level 1 of the casual pack (or in
the grid or the recipes) and expects one "ERROR: " line starting as the table says. The pirate
ship's first level is copied the same way for the faults only its orders and groups can have. A
mini-game level file beside them that hands over a dish its world's counter does not know fails
with its own line too, and so does a file the world's levels are built from that is gone or broken.
"""
import glob
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import validate_levels  # noqa: E402
import content_file  # noqa: E402  (on validate_levels' path: the game's rules for opening a file)

PACK = "config/levels/pack2.xml"
EXPERT_PACK = "config/levels/pack_expert2.xml"
PATH = "config/levels/path2.xml"
RECIPES = "config/log_ride/recipes.xml"
QUEUE = "config/log_ride/c_customers_queue.xml"
TABLES = "config/log_ride/c_customer_tables.xml"
CAR_WINDOW = "config/log_ride/c_car_window.xml"
ISOLATED = (40, 0)  # a cell on the screen that no walk of the log ride comes near
PIRATE_PACK = "config/levels/pack1.xml"
HAUNTED_PACK = "config/levels/pack3.xml"


def level1(trees):
    return trees[PACK].getroot().find("level1")


def guest1(trees):
    return level1(trees).find("line1/customer1")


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


def ungranted_dish(trees):
    guest1(trees).set("order_1", "8")  # tomato soup: its order button is not granted


def group_of_three(trees):
    guest1(trees).set("count", "3")


def late_guest(trees):
    line = level1(trees).find("line1")
    line[len(line) - 1].set("time", "1000")


def car_of_four(trees):
    line = ET.SubElement(level1(trees), "line7")
    ET.SubElement(line, "customer1", type="0", color="1", count="1", time="5", abs_time="1", order_1="5",
                  order_2="5", order_3="5", order_4="5", order_5="0", bonus="0")


def pirate_guest1(trees):
    return trees[PIRATE_PACK].getroot().find("level1/line1/customer1")


def pirate_pair_cut_short(trees):
    # The last pair of the line loses the entry that follows it for its second member.
    line = trees[PIRATE_PACK].getroot().find("level1/line1")
    entries = list(line)
    last_pair = max(i for i, entry in enumerate(entries) if entry.get("count") == "2")
    for entry in entries[last_pair + 1:]:
        line.remove(entry)


PIRATE_CASES = [
    ("a pirate order its level's kitchen cannot make", lambda t: pirate_guest1(t).set("order_1", "15"),
     f"ERROR: {PIRATE_PACK}: level 1: line1/customer1/order_1: order 15 (item 1010100) cannot be made: nothing "
     "built gives part 1000000"),
    ("a pirate order number the ship does not know", lambda t: pirate_guest1(t).set("order_1", "26"),
     f"ERROR: {PIRATE_PACK}: level 1: line1/customer1/order_1: order 26 is no order of the pirate ship"),
    ("a pirate pair without its second member", pirate_pair_cut_short,
     f"ERROR: {PIRATE_PACK}: level 1: line1/customer"),
]

CASES = [
    ("a seat no walk reaches", seat_on_island,
     f"ERROR: {PATH}: cell {ISOLATED[0]} {ISOLATED[1]}: {PACK} level 1 seat 1 is not joined to"),
    ("an order no recipe makes", order_without_recipe,
     f"ERROR: {PACK}: level 1: line1/customer1/order_1: order 6 (bread_for_soup, soup_clam, souse_white): "
     "no recipe makes exactly these products"),
    ("an order the level's kitchen cannot make", ungranted_dish,
     f"ERROR: {PACK}: level 1: line1/customer1/order_1: order 8 (bread_for_soup, soup_tomato) "
     "cannot be made: nothing built gives \"soup_tomato\""),
    ("a colour 0", lambda t: guest1(t).set("color", "0"),
     f"ERROR: {PACK}: level 1: line1/customer1: color \"0\" is not 1 to 5"),
    ("a group of 3", group_of_three, f"ERROR: {PACK}: level 1: line1/customer1: count \"3\" is not 1 or 2"),
    ("goal not below expert", lambda t: level1(t).set("expert", level1(t).get("goal")),
     f"ERROR: {PACK}: level 1: expert: "),
    ("goals the game clamps to one value", lambda t: level1(t).attrib.update(goal="2000000", expert="3000000"),
     f"ERROR: {PACK}: level 1: expert: \"3000000\" (1000000 in play) is not above the goal 2000000 (1000000 in play)"),
    ("a control point the game reads far beyond the grid", lambda t: t[CAR_WINDOW].getroot().set("control_pnt_y", "1e30"),
     f"ERROR: {PATH}: cell 10 100000000: c_car_window (built from {PACK} level 1) is not walkable"),
    ("no apprentice_points", lambda t: level1(t).attrib.pop("apprentice_points"),
     f"ERROR: {PACK}: level 1: apprentice_points: missing"),
    ("a guest after the level's time", late_guest, f"ERROR: {PACK}: level 1: line1/customer"),
    ("a car of four orders", car_of_four, f"ERROR: {PACK}: level 1: line7/customer1: 4 orders, not 1 to 3"),
    ("a grant above its cap", lambda t: level1(t).set("is_coffee", "3"),
     f"ERROR: {PACK}: level 1: is_coffee: \"3\" is outside 0 to 2"),
    ("a walk cell on a crate", cell_on_snack_crate,
     f"ERROR: {PATH}: cell 59 25: a walker's feet stand on o_snack_bottom.xml level1"),
    ("the line's first place on a guests' table", lambda t: t[QUEUE].getroot().attrib.update(pos_x1="626", pos_y1="470"),
     f"ERROR: {QUEUE}: place 1: a guest in line at (626, 470) stands on interior.xml customer_table01"),
    ("a pair in the line's first place reaching past the screen's right edge",
     lambda t: t[QUEUE].getroot().set("pos_x1", "975"),
     f"ERROR: {QUEUE}: place 1: a pair in line at x 975 and 1019 is cut by the screen's edge"),
    ("a seat the heroine serves standing at the screen's left edge", seat_at_left_edge,
     "ERROR: config/log_ride: cell 1 30: the heroine at config/levels/pack2.xml level 1 seat 1 stands at x 24"),
    ("free chairs of neighbouring tables standing into each other",
     lambda t: t[TABLES].getroot().find("customer_places").set("off_chair_empty_x", "-24"),
     f"ERROR: {TABLES}: set6/place2: its chair overlaps place3's"),
    ("two seats' click areas that overlap",
     lambda t: t[TABLES].getroot().find("customer_places/set6/place5/bbox_empty").attrib.update(y1="420", y2="420"),
     f"ERROR: {TABLES}: set6/place2: its empty click area overlaps place5's"),
]

HAUNTED_CASES = [
    ("a guest who orders again where no drinks are made",
     lambda t: t[HAUNTED_PACK].getroot().find("level1/line1/customer1").set("type", "5"),
     f"ERROR: {HAUNTED_PACK}: level 1: line1/customer1: guest kind 6 may order again (orders 2, 3, 4): the level "
     "makes no cola, ice, snack"),
]


# A mini-game level handing over a dish its world's counter does not know: a pirate dessert in
# the log ride, a log ride kind on the ship (which has no counter for it), a kind past the table.
MINIGAME_CASES = [
    (2, "config/minigame_hog/level205.xml", 4100,
     "ERROR: config/minigame_hog/level205.xml: need_object_type_game: dish 4100 is unknown to the log ride's"),
    (1, "config/minigame_flip_the_plate/level101.xml", 7,
     "ERROR: config/pirate_ship/o_supply_st.xml: level 2: supply_st/dish_day_sub_7: missing"),
    (2, "config/minigame_stacker/level202.xml", 10,
     "ERROR: config/minigame_stacker/level202.xml: need_object_type_game: dish 10 is unknown"),
]


# A folder standing where a file should be.
FOLDER = object()

# A file a world's levels are built from beside its packs and grid, gone or broken (None: gone),
# the files named inside others among them: the cook's burners, the drive-through's and the
# rollercoaster's curve sets.
SOURCE_CASES = [
    (2, "config/log_ride/o_primus.xml", None,
     "ERROR: config/log_ride/o_primus.xml: file: missing; the world's levels are built from it"),
    (2, "config/log_ride/o_primus.xml", "<primus><level0", "ERROR: config/log_ride/o_primus.xml: file: does not parse"),
    (6, "config/gold_mine/o_primus.xml", FOLDER, "ERROR: config/gold_mine/o_primus.xml: file: is a folder, not a file"),
    (3, "config/curves/car_haunted_house.xml", "<other/>",
     "ERROR: config/curves/car_haunted_house.xml: file: the root is <other>, not <Curves>"),
    (1, "config/curves/rollercoaster_pirate_ship.xml", None,
     "ERROR: config/curves/rollercoaster_pirate_ship.xml: file: missing"),
    (2, "config/log_ride/rollercoaster.ini", FOLDER,
     "ERROR: config/log_ride/rollercoaster.ini: file: is a folder, not a file"),
    (2, "config/log_ride/c_tansy.xml", None,
     "ERROR: config/log_ride/c_tansy.xml: file: missing; the world's levels are built from it"),
    (2, "config/log_ride/c_tansy.xml", "<tansy speed=",
     "ERROR: config/log_ride/c_tansy.xml: file: does not parse"),
    (1, "config/pirate_ship/o_cola_st.xml", None,
     "ERROR: config/pirate_ship/o_cola_st.xml: file: missing; the world's levels are built from it"),
    # The ship's fixed curve sets, a curve set without curves, and the lessons.
    (1, "config/curves/fx_car.xml", None, "ERROR: config/curves/fx_car.xml: file: missing"),
    (1, "config/curves/fx_bonus_big.xml", '<Curves folder_count="0" count="0"/>',
     "ERROR: config/curves/fx_bonus_big.xml: file: has no curves"),
    (2, "config/curves/fx_work_snow2.xml", FOLDER, "ERROR: config/curves/fx_work_snow2.xml: file: is a folder, not a file"),
    (1, "config/levels/tutorial.xml", None, "ERROR: config/levels/tutorial.xml: file: missing"),
    (2, "config/levels/tutorial2.xml", "<tutorials", "ERROR: config/levels/tutorial2.xml: file: does not parse"),
    (1, "config/pirate_ship/o_coffee_st.xml", "<other/>",
     "ERROR: config/pirate_ship/o_coffee_st.xml: file: the root is <other>, not <coffee_st>; the world's levels"),
]


def copy_world(built, tree, world=2, folder="log_ride"):
    names = [f"config/levels/pack{world}.xml", f"config/levels/pack_expert{world}.xml", f"config/levels/path{world}.xml",
             "config/c_customers_boxes.xml", "config/levels/tutorial.xml", "config/levels/tutorial2.xml"]
    names += [os.path.relpath(p, built) for pattern in (f"config/{folder}/*.xml", f"config/{folder}/*.ini",
                                                        "config/curves/*.xml")
              for p in glob.glob(os.path.join(built, pattern))]
    names += [os.path.relpath(p, built) for p in glob.glob(os.path.join(built, "customers/*/legs.xml"))]
    for name in names:
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        content_file.copy_file(os.path.join(built, name), os.path.join(tree, name))
    # The room's pictures, whose footprints the walk grid and the line keep off.
    if os.path.isdir(os.path.join(built, "restaurants", folder)):
        content_file.copy_tree(os.path.join(built, "restaurants", folder), os.path.join(tree, "restaurants", folder))


# The folder of each world a case copies, and the files its cases change.
WORLDS = {1: ("pirate_ship", (PIRATE_PACK,)), 2: ("log_ride", (PACK, PATH, RECIPES, QUEUE, TABLES, CAR_WINDOW)),
          3: ("haunted_house", (HAUNTED_PACK,)), 6: ("gold_mine", ())}


def run_case(built, mutate, world=2, files=None):
    folder, changed = WORLDS[world]
    packs = (f"config/levels/pack{world}.xml", f"config/levels/pack_expert{world}.xml")
    with tempfile.TemporaryDirectory() as tree:
        copy_world(built, tree, world, folder)
        for name, text in (files or {}).items():
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            if os.path.exists(os.path.join(tree, name)):
                os.remove(os.path.join(tree, name))
            if text is FOLDER:
                os.mkdir(os.path.join(tree, name))
            elif text is not None:  # None: the file is gone
                with open(os.path.join(tree, name), "w", encoding="utf-8") as f:
                    f.write(text)
        # The first level alone, so a fault made in it is the only one, whatever the later
        # levels order.
        for name in packs:
            parsed = ET.ElementTree(content_file.xml_root(os.path.join(tree, name)))
            for level in [child for child in parsed.getroot() if child.tag != "level1"]:
                parsed.getroot().remove(level)
            parsed.write(os.path.join(tree, name))
        if mutate:
            trees = {name: ET.ElementTree(content_file.xml_root(os.path.join(tree, name))) for name in changed}
            mutate(trees)
            for name, parsed in trees.items():
                parsed.write(os.path.join(tree, name))
        return validate_levels.LevelValidator(tree).run()


def main():
    built = sys.argv[1]
    failures = []
    clean = run_case(built, None)
    if clean:
        failures.append(f"the shipped log ride: expected no faults, got {clean}")
    clean = run_case(built, None, world=1)
    if clean:
        failures.append(f"the shipped pirate ship: expected no faults, got {clean}")
    for world, cases in ((2, CASES), (1, PIRATE_CASES), (3, HAUNTED_CASES)):
        for name, mutate, expected in cases:
            errors = run_case(built, mutate, world)
            if len(errors) != 1 or not errors[0].startswith(expected):
                failures.append(f"{name}: expected one line starting \"{expected}\", got {errors}")
    for world, name, text, expected in SOURCE_CASES:
        errors = run_case(built, None, world, {name: text})
        if len(errors) != 1 or not errors[0].startswith(expected):
            shape = "a folder" if text is FOLDER else repr(text)
            failures.append(f"{name} as {shape}: expected one line starting \"{expected}\", got {errors}")
    for world, name, dish, expected in MINIGAME_CASES:
        errors = run_case(built, None, world, {name: f'<minigame need_object_type_game="{dish}"/>'})
        if len(errors) != 1 or not errors[0].startswith(expected):
            failures.append(f"{name} handing over {dish}: expected one line starting \"{expected}\", got {errors}")
    for failure in failures:
        print("FAILED:", failure)
    total = len(CASES) + len(PIRATE_CASES) + len(HAUNTED_CASES) + len(SOURCE_CASES) + len(MINIGAME_CASES) + 2
    print(f"test_validate_levels: {total - len(failures)} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
