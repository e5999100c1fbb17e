#!/usr/bin/python3
"""Test of the level bot's refusal: a level the game's level start would refuse is not played.

Usage: test_bot_refusal.py BOT BUILD_ROOT
Copies the built resources, breaks level 1 of one pack at a time (the ship's and the log ride's:
a group of a billion, a negative group, no goal, goals that play clamps to one value, no seats,
no guests, a guest who would come after closing time, an order no kitchen of the world makes,
the level missing, a guest or seat type no reader knows) and runs the bot on it: each run names
the fault in one "ERROR: " line of the check on stderr (besides the lines of the numbers play
clamps), reports the level with goal 0 as lost and exits 1. So does a file the level is built
from beside its pack (one named inside another among them), cut short, gone or a folder, and a
pack cut short, with that one line alone; a file that parses but lacks what a builder of the
level needs (NEED_CASES, the ship's galley among them, each station its grants bring in at the
first level that builds it), refused as built; a galley or kitchen variant only the shop builds
(SHOP_CASES: the ship's second and third taps, second fryer's pair of stations, the centre's two item
places and food holders; a restaurant's coffee, holder, cola pair and its speed, the cook at the
centre table, the stoves' second and third levels), refused as built at the level the bot's thrifty
player owns it by; and a level whose guest may order what was built cannot make (ORDER_CASES),
refused as built. A lesson naming a frame or object that is not there is named in its line and the
level is played without it. For the needs, the shop's variants, the orders, the lessons and the
types no reader knows, the level validator (tools/levels/validate_levels.py, its judgement the
game's own build's: fryhaven_judge of BUILD_ROOT) names the same fault on the same broken tree in
exactly one line, the game's (an order that cannot be made, in each pack whose guests place it),
at the first level a record a player may hold builds what is missing (a variant the shop sells,
from the first visit that offers it). The unbroken level of the same copy still plays. A bot with
no resources beside it and no --root names the folder it looked for in one line and exits 2.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import validate_levels  # noqa: E402

# (story level, pack, how level 1 is broken, the start of the expected line after "level 1: ")
CASES = [
    (1, "pack1.xml", lambda level: level.find("line1/customer1").set("count", "1000000000"),
     "level1/line1/customer1: count 100 (written 1000000000) is not 1 or 2"),
    (11, "pack2.xml", lambda level: level.find("line1/customer1").set("count", "-3"),
     "level1/line1/customer1: count 0 (written -3) is not 1 or 2"),
    (11, "pack2.xml", lambda level: level.attrib.pop("goal"), "level1/goal: no score above 0"),
    (1, "pack1.xml", lambda level: level.remove(level.find("places")), "level1/places: no seat"),
    (11, "pack2.xml", lambda level: [level.remove(line) for n in range(1, 8) for line in level.findall(f"line{n}")],
     "level1/line1: no guest on lines 1 to 6 to take the seats"),
    (1, "pack1.xml", lambda level: level.find("line1/customer1").set("order_1", "26"),
     "level1/line1/customer1/order_1: order 26 is no order of world 1"),
    (11, "pack2.xml", lambda level: level.find("line1/customer1").set("order_1", "99"),
     "level1/line1/customer1/order_1: order 99 is no order of world 2"),
    (1, "pack1.xml", lambda level: setattr(level, "tag", "level99"), "level1: missing"),
    (11, "pack2.xml", lambda level: level.attrib.update(goal="2000000", expert="3000000"),
     "level1/expert: 1000000 (written 3000000) is not above the goal 1000000 (written 2000000)"),
    (1, "pack1.xml", lambda level: level.find("line1/customer1").set("time", "100000"),
     "level1/line1/customer1: arrives at 100000 s, not before the level's"),
]
# Numbers beyond what their readers know: play would bring another kind, or a seat without colour.
# The level validator names these too, in the game's line.
PACK_VALUE_CASES = [
    (11, "pack2.xml", lambda level: level.find("line1/customer1").set("type", "9"),
     "level1/line1/customer1: type 9 is not 0 to 5"),
    (1, "pack1.xml", lambda level: level.find("places")[0].set("type", "9"), "level1/places/place[1]: type 9 is not 0 to 7"),
]

# A folder standing where a file should be.
FOLDER = object()

# (story level, a file the level is built from, its broken text (None: gone, FOLDER: a folder in
# its place), the run's one "ERROR: " line, or its start): the level is refused as for its pack,
# and nothing else is said. Files named inside others count as well: the cook's burners (log ride,
# gold mine), the drive-through's and the rollercoaster's curve sets.
FILE_CASES = [
    (11, "config/log_ride/c_tansy.xml", lambda text: text[:300], "ERROR: config/log_ride/c_tansy.xml: level 1: file: "),
    (21, "config/haunted_house/recipes.xml", lambda text: None,
     "ERROR: config/haunted_house/recipes.xml: level 1: file: missing or not opened"),
    (1, "config/pirate_ship/o_cola_st.xml", lambda text: None,
     "ERROR: config/pirate_ship/o_cola_st.xml: level 1: file: missing or not opened"),
    (11, "config/levels/pack2.xml", lambda text: text[:len(text) // 2], "ERROR: config/levels/pack2.xml: level 1: levels: "),
    (11, "config/log_ride/o_primus.xml", lambda text: None,
     "ERROR: config/log_ride/o_primus.xml: level 1: file: missing or not opened"),
    (11, "config/log_ride/o_primus.xml", lambda text: FOLDER,
     "ERROR: config/log_ride/o_primus.xml: level 1: file: is a folder, not a file"),
    (51, "config/gold_mine/o_primus.xml", lambda text: text[:len(text) // 2],
     "ERROR: config/gold_mine/o_primus.xml: level 1: file: "),
    (31, "config/curves/car_submarine.xml", lambda text: "<Curve/>",
     "ERROR: config/curves/car_submarine.xml: level 1: file: has no <Curves>"),
    (1, "config/curves/rollercoaster_pirate_ship.xml", lambda text: None,
     "ERROR: config/curves/rollercoaster_pirate_ship.xml: level 1: file: missing or not opened"),
    (21, "config/haunted_house/rollercoaster.ini", lambda text: FOLDER,
     "ERROR: config/haunted_house/rollercoaster.ini: level 1: file: is a folder, not a file"),
]




def drop(path):
    """An edit taking every element of the path away."""
    def edit(root):
        for parent in root.iter():
            for child in list(parent):
                if child in root.findall(path):
                    parent.remove(child)
    return edit


def rename(root):
    root.tag = "other"


# (story level, a file the level is built from, how its tree is edited, the refusal's one line): the
# file is there and parses, but the level built from it misses what a builder needs
# (a value its reader requires, game/framework/build_read.h): a kitchen object's level element, a seat's click area or its
# layout, the score table or a price, a burner's file name, a guest kind the level brings, a
# place of the waiting line.
NEED_CASES = [
    (11, "config/log_ride/o_stove.xml", drop("*/level1"),
     "ERROR: config/log_ride/o_stove.xml: level 1: center/level1: missing"),
    (11, "config/log_ride/o_granny.xml", drop("level0"), "ERROR: config/log_ride/o_granny.xml: level 1: level0: missing"),
    (51, "config/gold_mine/o_breadbin.xml", drop("level1"),
     "ERROR: config/gold_mine/o_breadbin.xml: level 1: level1: missing"),
    (11, "config/log_ride/c_customer_tables.xml", drop("customer_places/set6/*/bbox_empty"),
     "ERROR: config/log_ride/c_customer_tables.xml: level 1: customer_places/set6/place1/bbox_empty: missing"),
    (1, "config/pirate_ship/c_customer_tables.xml", drop("set6/*/bbox_empty"),
     "ERROR: config/pirate_ship/c_customer_tables.xml: level 1: set6/place1/bbox_empty: missing"),
    (1, "config/pirate_ship/c_customer_tables.xml", drop("set6"),
     "ERROR: config/pirate_ship/c_customer_tables.xml: level 1: set6: missing"),
    (21, "config/haunted_house/scores.xml", rename, "ERROR: config/haunted_house/scores.xml: level 1: scores: missing"),
    (1, "config/pirate_ship/scores.xml", lambda root: root.attrib.pop("dish"),
     "ERROR: config/pirate_ship/scores.xml: level 1: scores: no dish"),
    (11, "config/log_ride/o_granny.xml", lambda root: root.find("level0/primus").set("file", ""),
     'ERROR: config/log_ride/o_granny.xml: level 1: level0/primus: "file" is empty'),
    (51, "config/gold_mine/o_granny.xml", lambda root: root.find("level0/primus").attrib.pop("file"),
     "ERROR: config/gold_mine/o_granny.xml: level 1: level0/primus: no file"),
    (11, "config/log_ride/c_customers.xml", drop("customer02"),
     "ERROR: config/log_ride/c_customers.xml: level 1: customer02: missing"),
    (1, "config/pirate_ship/c_customers_queue.xml", lambda root: root.attrib.pop("pos_x1"),
     "ERROR: config/pirate_ship/c_customers_queue.xml: level 1: customers_queue: no pos_x1"),
    # The ship's galley: a supply station, a main station's layout, a tap's glass, what the cook's
    # item places read; and the stations its levels' grants bring in, each at the first level that
    # builds it (the ice with the second snack, the single sauce and then the pair, the dessert,
    # the second centre product).
    (1, "config/pirate_ship/o_supply_st.xml", drop("raw_right_1"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 1: raw_right_1: missing"),
    (3, "config/pirate_ship/o_supply_st.xml", drop("cola_ice01"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 3: cola_ice01: missing"),
    (4, "config/pirate_ship/o_supply_st.xml", drop("souse_1_single"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 4: souse_1_single: missing"),
    (5, "config/pirate_ship/o_supply_st.xml", drop("dessert"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 5: dessert: missing"),
    (7, "config/pirate_ship/o_supply_st.xml", drop("raw_center_2"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 7: raw_center_2: missing"),
    (8, "config/pirate_ship/o_supply_st.xml", drop("souse_2"),
     "ERROR: config/pirate_ship/o_supply_st.xml: level 8: souse_2: missing"),
    (1, "config/pirate_ship/o_main_left.xml", drop("station101"),
     "ERROR: config/pirate_ship/o_main_left.xml: level 1: station101: missing"),
    (3, "config/pirate_ship/o_cola_st.xml", drop("level_1/cola01"),
     "ERROR: config/pirate_ship/o_cola_st.xml: level 3: level_1/cola01: missing"),
    (1, "config/pirate_ship/o_main_center.xml", drop("bbox_item_place"),
     "ERROR: config/pirate_ship/o_main_center.xml: level 1: bbox_item_place: missing"),
]


# (the story level by which the bot's thrifty player owns it, or None where it owns it by no level
# of its world; the first story level any purchase can build it; a file the level builds its kitchen
# or galley from; how its tree is edited; the refusal's element and problem): a variant that no
# grant builds, only the shop. The bot judges a level with what its player bought, and refuses it
# where the game would; the level validator, whose judge builds every record a player may hold,
# names the same line from the first level a purchase the shop offers by then builds it (the ship's second
# taps with the cola granted at 3; a restaurant's coffee, cola pair, holder, cook at the centre
# table and stoves' second and third levels from the first visits).
SHOP_CASES = [
    (4, 3, "config/pirate_ship/o_cola_st.xml", drop("level_2_left"), "level_2_left: missing"),
    (None, 3, "config/pirate_ship/o_cola_st.xml", drop("level_3_right/cola01"), "level_3_right/cola01: missing"),
    (6, 2, "config/pirate_ship/o_food_holder_st.xml", drop("food_holder_st_1"), "food_holder_st_1: missing"),
    (None, 3, "config/pirate_ship/o_food_holder_st.xml", drop("food_holder_st_2"),
     "food_holder_st_2: missing"),
    (8, 2, "config/pirate_ship/o_main_left.xml", drop("station202"), "station202: missing"),
    (10, 2, "config/pirate_ship/o_main_center.xml", drop("item_place201"), "item_place201: missing"),
    (13, 12, "config/log_ride/o_coffee.xml", drop("level1"), "level1: missing"),
    (20, 12, "config/log_ride/o_food_holder_1.xml", drop("level1"), "level1: missing"),
    (29, 22, "config/haunted_house/o_cola_upg.xml", drop("level1"), "level1: missing"),
    (None, 23, "config/haunted_house/o_cola_upg.xml", drop("level3"), "level3: missing"),
    (None, 12, "config/log_ride/o_granny.xml", drop("level1"), "level1: missing"),
    (None, 14, "config/log_ride/o_stove.xml", drop("*/level2"), "center/level2: missing"),
    (None, 15, "config/log_ride/o_stove.xml", drop("*/level3"), "center/level3: missing"),
]


def drop_recipes_of(product):
    """An edit taking every recipe that names the product away."""
    def edit(root):
        for recipe in root.findall("recipe"):
            if any(value == product for stage in recipe.iter("stage") for value in stage.attrib.values()):
                root.remove(recipe)
    return edit


# (story level, a file, how its tree is edited, the refusal's one line): the level is built whole,
# but one of its guests may place an order what was built cannot make: its source not granted, a
# raw product no hand may carry to the stove alone, and on the ship a part no station cooks. The
# level validator names the same order, once in each pack whose guests place it.
ORDER_CASES = [
    (11, "config/levels/pack2.xml", lambda root: root.find("level1").attrib.pop("is_mr_prod1"),
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: order 17 (cutlet, bread_for_meat) "
     "cannot be made: nothing built gives \"cutlet\""),
    (11, "config/log_ride/recipes.xml", drop_recipes_of("cutlet_raw"),
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: order 17 (cutlet, bread_for_meat) "
     "cannot be made: nothing built gives \"cutlet\""),
    (1, "config/levels/pack1.xml", lambda root: root.find("level1").attrib.pop("is_main_left_st1"),
     "ERROR: config/levels/pack1.xml: level 1: level1/line1/customer3/order_1: order 17 (item 20100) cannot be made: "
     "nothing built gives part 20000"),
]

# (story level, a lesson's file, how its tree is edited, the one line): a lesson naming a frame or
# an object that is not there is not given, and the level is played without it.
LESSON_CASES = [
    (1, "config/levels/tutorial.xml", lambda root: root.find("general").set("framescount", "99"),
     "ERROR: config/levels/tutorial.xml: tutorials/general/frame42: missing, though framescount is 99; "
     "the lesson is not given"),
    (11, "config/levels/tutorial2.xml", lambda root: root.find("step").set("unlock_object", "nope"),
     'ERROR: config/levels/tutorial2.xml: step[1]: unlock_object "nope" names no object; no tutorial'),
]


def world_of(story):
    return (story - 1) // 10 + 1


def problem_of(line):
    """What an "ERROR: <file>: level <n>: <element>: <problem>" line says is wrong."""
    return re.sub(r"^ERROR: \S+?: level \d+: .+?: ", "", line)


def validator_agrees(assets, build, world, line, order=False):
    """Problems of the level validator's lines on the tree, the packs of the other worlds set aside:
    exactly the game's line, or for an order that cannot be made that line first and the same
    fault in the other pack."""
    aside = [name for w in range(1, 7) if w != world for name in (f"pack{w}.xml", f"pack_expert{w}.xml")]
    levels = os.path.join(assets, "config", "levels")
    for name in aside:
        os.rename(os.path.join(levels, name), os.path.join(levels, name + ".aside"))
    try:
        lines = validate_levels.LevelValidator(assets, build).run()
    finally:
        for name in aside:
            os.rename(os.path.join(levels, name + ".aside"), os.path.join(levels, name))
    same = lines[:1] == [line] and (len(lines) == 1 or order and all(problem_of(l) == problem_of(line) for l in lines))
    return [] if same else [f"validate_levels names {lines}, not the one line {line!r}"]


def run(bot, root, level, tutorial=None):
    with tempfile.TemporaryDirectory() as home:
        # The null sound device: a machine without one would add its own line to the run's.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home, ALSOFT_DRIVERS="null")
        way = ["--tutorial", tutorial] if tutorial else []
        return subprocess.run([bot, "--root", root, "--level", str(level)] + way, capture_output=True, text=True,
                              env=env, check=False, timeout=600)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    bot, build_root = sys.argv[1], sys.argv[2]
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        content_file.copy_tree(os.path.join(build_root, "resources"), os.path.join(scratch, "resources"))
        levels = os.path.join(scratch, "resources", "assets", "config", "levels")
        for story, pack, breaks, expected in CASES + PACK_VALUE_CASES:
            path = os.path.join(levels, pack)
            original = content_file.read_text(path)
            tree = ET.ElementTree(ET.fromstring(original))
            breaks(tree.getroot().find("level1"))
            tree.write(path, encoding="unicode")
            done = run(bot, scratch, story)
            line = f"ERROR: config/levels/{pack}: level 1: {expected}"
            agree = validator_agrees(os.path.join(scratch, "resources", "assets"), build_root, world_of(story), line) \
                if expected in [case[3] for case in PACK_VALUE_CASES] else []
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            # The check's lines; a number out of its range is named by its reader as well.
            errors = [l for l in done.stderr.splitlines() if l.startswith(f"ERROR: config/levels/{pack}: level ")]
            problems = list(agree)
            if done.returncode != 1:
                problems.append(f"exit {done.returncode}, not 1")
            if errors != [line] and not (len(errors) == 1 and errors[0].startswith(line)):
                problems.append(f"stderr's level lines {errors}, not [{line!r}]")
            if " goal 0 " not in done.stdout or "lost" not in done.stdout:
                problems.append(f"stdout {done.stdout.strip()!r} does not report goal 0, lost")
            name = f"level {story} {pack}: {expected}"
            if problems:
                print(f"ERROR: {name}: {'; '.join(problems)}")
                failed += 1
            else:
                print(f"ok: {name}")
                passed += 1
        for story, name, breaks, line in FILE_CASES:
            path = os.path.join(scratch, "resources", "assets", name)
            original = content_file.read_text(path)
            os.remove(path)  # a link into the build, or the file
            broken = breaks(original)
            if broken is FOLDER:
                os.mkdir(path)
            elif broken is not None:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(broken)
            done = run(bot, scratch, story)
            if os.path.isdir(path):
                os.rmdir(path)
            elif os.path.exists(path):
                os.remove(path)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            errors = [l for l in done.stderr.splitlines() if l.startswith("ERROR: ")]
            if done.returncode != 1 or len(errors) != 1 or not errors[0].startswith(line):
                print(f"ERROR: level {story} with {name} broken: exit {done.returncode}, lines {errors}, not one "
                      f"starting {line!r}")
                failed += 1
            else:
                print(f"ok: level {story} with {name} broken")
                passed += 1
        assets = os.path.join(scratch, "resources", "assets")
        # Each edit: (the bot's level or None, the file, the edit, the bot's line, the validator's
        # line, the world, whether the bot refuses the level, whether it is an order's).
        edits = [(*case, case[3], world_of(case[0]), case not in LESSON_CASES, case in ORDER_CASES)
                 for case in NEED_CASES + ORDER_CASES + LESSON_CASES]
        in_world = lambda story: (story - 1) % 10 + 1
        edits += [(bought, name, edit, f"ERROR: {name}: level {in_world(bought or first)}: {fault}",
                   f"ERROR: {name}: level {in_world(first)}: {fault}", world_of(first), True, False)
                  for bought, first, name, edit, fault in SHOP_CASES]
        for story, name, edit, line, validator_line, world, refused, order in edits:
            path = os.path.join(assets, name)
            original = content_file.read_text(path)
            tree = ET.ElementTree(ET.fromstring(original))
            edit(tree.getroot())
            os.remove(path)  # a link into the build, or the file
            tree.write(path, encoding="unicode")
            done = None if story is None else run(bot, scratch, story) if refused else run(bot, scratch, story, "played")
            problems = validator_agrees(assets, build_root, world, validator_line, order)
            os.remove(path)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            errors = [l for l in done.stderr.splitlines() if l.startswith("ERROR: ")] if done else []
            if done and refused and (done.returncode != 1 or errors != [line] or " goal 0 " not in done.stdout):
                problems.append(f"exit {done.returncode}, lines {errors}, stdout {done.stdout.strip()!r}: not refused "
                                f"with the one line {line!r}")
            if done and not refused and (not errors or set(errors) != {line} or " goal 0 " in done.stdout):
                problems.append(f"lines {errors}, stdout {done.stdout.strip()!r}: not played without its lesson "
                                f"after the line {line!r}")
            if problems:
                print(f"ERROR: level {story} with {name} edited: {'; '.join(problems)}")
                failed += 1
            else:
                print(f"ok: level {story} with {name} edited: {line if done else validator_line}")
                passed += 1
        # Without --root the bot plays the resources beside it; where there are none it says so, and
        # plays nothing.
        alone = os.path.join(scratch, "bin")
        os.mkdir(alone)
        shutil.copy(bot, alone)
        done = subprocess.run([os.path.join(alone, os.path.basename(bot)), "--level", "11"], capture_output=True,
                              text=True, check=False, timeout=600)
        line = f"ERROR: The resources folder {alone}/resources is missing; name the build folder with --root"
        if done.returncode != 2 or done.stderr.splitlines() != [line] or done.stdout:
            print(f"ERROR: the bot without resources beside it: exit {done.returncode}, {done.stderr!r}, not {line!r}")
            failed += 1
        else:
            passed += 1
        done = run(bot, scratch, 11)
        if "ERROR: config/levels/" in done.stderr or " goal 0 " in done.stdout:
            print(f"ERROR: the unbroken level 11 was refused: {done.stderr.strip()} {done.stdout.strip()}")
            failed += 1
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
