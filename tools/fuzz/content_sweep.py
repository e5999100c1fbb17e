#!/usr/bin/python3
"""The content sweep: every number of every built content file the file-playing fuzz targets
play, set in turn to edge values and played through the target's libFuzzer program.

Usage: content_sweep.py [--build build-fuzz] [--jobs N] [--targets a,b] [--values -1,0,...]
                        [--dedupe] [--timeout 10] [--rss-limit-mb 2048] [--report FILE]

For each target (minigames, pirate_level, restaurant_tutorial, shop_prices, world_files,
pirate_customer_boxes, front_end_files, shop_scene, shop_tutorial, cutscene) it takes the built
files the target can put its input in place of (the first byte of an input picks the file and
the level, game or world it is played in, as the target's seeds in fuzz/corpus/<target>/ show).
In each file every number-valued attribute or text (numbers with spaces, commas or semicolons
between them), and every number-valued key of an INI file (its section header, "[PICTURE_1]",
standing as the element), has each of its numbers set in turn to each value; each edited file
becomes one input, written to <build>/sweep/<target>/. A level pack's number is played in the
level whose element holds it, a number of the restaurant tutorial's context hints of a world
("world_<N>") in a level of that world; a variant that only some levels build (a station's by
the purchases, the cook's by the centre table) is played in a level that builds it; a
mini-game's level files, the stacker's products and the up-in-the-air recipes of every world all
stand as the file of the game's tutorial run. With --dedupe a number whose file kind, element path (an element's "name"
attribute included, the numbers in element names left out), attribute, place in the value and
variant's level were already swept by the same target is left out (the shops of the six worlds
share theirs, the ship's level pack its levels'); a file two targets play is swept by each, since
each plays it through readers of its own (the guests' hit boxes). The shop's still scene reads
its files in part (the room's pieces, the boxes and the seats of the level just played, a
source's level as its upgrade owns it): only those parts are swept, each with the upgrades at a
level that builds it.

The inputs are run in batches, --jobs at a time, by <build>/fuzz/<target>_fuzz over the files
(each input once, its time measured), under AddressSanitizer and UndefinedBehaviorSanitizer with
a memory cap and a time limit per input; a batch that stops on a finding goes on after the input
that stopped it. Every input that gives a sanitizer report, runs out of memory, or takes longer
than the limit is a finding: the report (Markdown, to --report or standard output) names the
file, the element and attribute, the value, what happened and the first lines of the report, and
the input is kept in <build>/sweep/findings/<target>/ to replay. Exit status 1 with findings.
UndefinedBehaviorSanitizer reports each place in the code once per process, so a place shows
under the first input of a batch that reaches it. Leaks are not looked for (the inputs of a
batch share one process). Needs the libFuzzer tree: 'make fuzz' or its build step.
"""
import argparse
import concurrent.futures
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
VALUES = ["-1", "0", "2147483647", "1e30"]
# The targets that play built content files, each picked by an input's first byte.
TARGETS = ["minigames", "pirate_level", "restaurant_tutorial", "shop_prices", "world_files", "pirate_customer_boxes",
           "front_end_files", "shop_scene", "shop_tutorial", "cutscene"]
# A number as the readers take one: sign, digits, fraction, exponent.
NUMBER = re.compile(r"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")
# A value that holds only numbers and their separators.
NUMERIC_VALUE = re.compile(r"[ \t\r\n]*[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?(?:[ \t\r\n,;]+[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)"
                           r"(?:[eE][-+]?[0-9]+)?)*[ \t\r\n,;]*")
MARKUP = re.compile(r"<!--.*?-->|<\?.*?\?>|<!\[CDATA\[.*?\]\]>|<!.*?>|</\s*([\w:.-]+)\s*>|<([\w:.-]+)((?:[^>\"']|\"[^\"]*\"|'[^']*')*?)(/?)>",
                    re.S)
ATTRIBUTE = re.compile(r"([\w:.-]+)\s*=\s*(?:\"([^\"]*)\"|'([^']*)')")


class Number:
    """One number of a file: where its text lies, and where in the document it stands."""

    def __init__(self, start, end, path, attribute, index, level):
        self.start, self.end = start, end
        self.path, self.attribute, self.index = path, attribute, index
        # The level (from 1) of the root's "level<N>" or N-th "level" child that holds the
        # number, the name of the root's "world_<N>" child that does, else None.
        self.level = level
        # An INI key whose value is this number alone: emptied, the key reads as absent.
        self.empty_is_absent = False


def numbers(text):
    """Every number of a number-valued attribute or text of the XML text, in document order."""
    found = []
    stack = []  # (name shown in paths, level ordinal)
    levels_seen = 0
    position = 0

    def numbers_in(value, offset, attribute):
        if not NUMERIC_VALUE.fullmatch(value):
            return
        path = "/".join(name for name, _ in stack)
        level = next((ordinal for _, ordinal in reversed(stack) if ordinal is not None), None)
        for index, match in enumerate(NUMBER.finditer(value)):
            found.append(Number(offset + match.start(), offset + match.end(), path, attribute, index, level))

    for markup in MARKUP.finditer(text):
        between = text[position:markup.start()]
        if between.strip() and stack:
            numbers_in(between, position, None)
        position = markup.end()
        closing, opening, attributes, empty = markup.groups()
        if closing:
            if stack:
                stack.pop()
            continue
        if not opening:
            continue
        named = opening
        attribute_matches = list(ATTRIBUTE.finditer(attributes))
        for match in attribute_matches:
            if match.group(1) == "name":
                named = "%s[%s]" % (opening, match.group(2) if match.group(2) is not None else match.group(3))
        ordinal = None
        numbered = re.fullmatch(r"level([0-9]+)", opening)
        if numbered and len(stack) == 1:
            ordinal = int(numbered.group(1))
        elif opening == "level" and len(stack) == 1:
            levels_seen += 1
            ordinal = levels_seen
        elif re.fullmatch(r"world_[0-9]+", opening) and len(stack) == 1:
            ordinal = opening
        stack.append((named, ordinal))
        base = markup.start(3)
        for match in attribute_matches:
            group = 2 if match.group(2) is not None else 3
            numbers_in(match.group(group), base + match.start(group), match.group(1))
        if empty:
            stack.pop()
    return found


# An INI file's section header and its "key = value" lines (a value may stand in quotes); a
# line whose key holds a "/" is a comment.
INI_SECTION = re.compile(r"^[ \t]*\[([^\]\r\n]*)\]", re.M)
INI_PAIR = re.compile(r"^[ \t]*([^\s=/\[][^=/\r\n]*?)[ \t]*=[ \t]*\"?([^\"\r\n]*?)\"?[ \t]*\r?$", re.M)


def ini_numbers(text):
    """Every number of a number-valued key of the INI text, in file order; the path is the
    section's header ("[PICTURE_1]"), the attribute the key."""
    sections = [(m.start(), "[%s]" % m.group(1)) for m in INI_SECTION.finditer(text)]
    found = []
    for pair in INI_PAIR.finditer(text):
        section = next((name for start, name in reversed(sections) if start < pair.start()), None)
        value = pair.group(2)
        if section is None or not NUMERIC_VALUE.fullmatch(value):
            continue
        matches = list(NUMBER.finditer(value))
        for index, match in enumerate(matches):
            found.append(Number(pair.start(2) + match.start(), pair.start(2) + match.end(), section, pair.group(1),
                                index, None))
            found[-1].empty_is_absent = len(matches) == 1
    return found


class Played:
    """A built file as a target plays it: the selector byte per level or world element (None: any),
    and the bytes of the variants that only some levels build (a station's variant by the
    purchases, the cook's by the centre table), each named by a pattern of the element path it
    stands in."""

    def __init__(self, target, relative, kind, selectors, variants=()):
        self.target, self.relative, self.kind = target, relative, kind
        self.selectors = selectors  # {level ordinal, "world_<N>" or None: byte}
        self.variants = variants  # ((element path pattern, byte or None), ...)

    def selector(self, number):
        """The byte a number is played with (None: the target never reads it), and whether a
        variant chose it. A pattern matches the element path and the attribute, as
        "element/child@attribute"."""
        for pattern, byte in self.variants:
            if re.match(pattern + "(/|@|$)", "%s@%s" % (number.path, number.attribute or "")):
                return byte, True
        selector = self.selectors.get(number.level, self.selectors.get(None))
        return (self.selectors[min(self.selectors)] if selector is None else selector), False


PIRATE_FILES = ["o_main_center", "o_main_left", "o_main_right", "o_supply_st", "o_coffee_st", "o_cola_st",
                "o_food_holder_st", "o_trashbin", "c_tansy", "interior", "c_customer_tables", "c_customers_queue",
                "c_car_window", "c_customers", "items", "scores"]
# The ship's variants that level 10 does not build or play, by element path (and attribute), and
# the level that does (pirate_level_play.h): the odd levels buy nothing (the level's grants
# alone; level 5 with the second right grill a level's grant brings), levels 4 and 8 each
# purchase at its first step, the even levels each have a dish of the day of their own, the
# guests and cars of each level come in its schedule's order (level 7's first car as the kind no
# level sends by car). None: no
# level reads it, the shop's still room does (the shop_scene target).
PIRATE_VARIANTS = {
    "o_cola_st": (("cola_st/level_1", 9), ("cola_st/level_2_(left|right)", 8)),
    "o_supply_st": (("supply_st/souse_1_single", 7), ("supply_st/dish_day_sub_11100", 2),
                    ("supply_st/dish_day_sub_21100", 4), ("supply_st/dish_day_sub_100100", 6),
                    ("supply_st/dish_day_sub_1011100", 8)),
    "o_main_left": (("main_left/station101", 9),),
    "o_main_right": (("main_right/station101", 9), ("main_right/station20[12]", 5)),
    "o_main_center": (("main_center/item_place101", 9),),
    "interior": (("interior/center_table_w1", 9), ("interior/interior0[0-9]_1", 8),
                 ("interior/(shutters|shop_border_.*)", None)),
    # The first guest of level 8 is of kind 0; the target calls the first car (which reads its
    # kind's gong time) of level 9 in as kind 0, of level 8 as kind 1, of level 7 as the kind no
    # level sends by car.
    "c_customers": (("customers/customer01/time_gong", 9), ("customers/customer02/time_gong", 8),
                    ("customers/customer08/time_gong", 7), ("customers/customer01", 8)),
    "c_car_window": (("c_car_window@customer1_off_.", 9), ("c_car_window@customer2_off_.", 8),
                     ("c_car_window@customer8_off_.", 7)),
}
WORLDS = ["pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"]
# The mini-games in the target's order, with the folder of their files and the files beside the
# level file and the tutorial (the pattern's files of every world stand as the tutorial world's).
MINIGAMES = [("minigame_flip_the_plate", []), ("minigame_hog", []),
             ("minigame_stacker", ["common.xml", "products_*.xml"]), ("minigame_up_in_the_air", ["recipes_*.xml"])]
# The files of worlds 2 to 6 the world_files target plays, in its order; after them the guests'
# hit boxes.
WORLD_FILES = ["c_tansy", "recipes", "scores", "o_granny"]
# The levels of worlds 2 to 6 whose tutorial chains the restaurant's tutorial starts.
TUTORIAL_LEVELS = [11, 12, 18, 21, 22, 31, 32, 36, 41, 42, 51]
# The steps of a world's context hints ("world_<N>"), played in its third level, which starts no
# chain: there the target brings the coffee station's hint.
CONTEXT_HINT_BYTES = {"world_%d" % world: 10 * (world - 2) + 2 for world in range(2, 7)}

# The shop scene's files of each world, in the target's order (shop_scene_fuzz.cpp), and those
# whose object stands at its "level1" whatever the player owns (no upgrade owns it, or the
# scene builds its first level alone).
SHOP_SCENE_FILES = [
    ["interior.xml", "o_trashbin.xml", "o_supply_st.xml", "c_customer_tables.xml", "pack1.xml"],
    ["interior.xml", "o_granny.xml", "c_customer_tables.xml", "pack2.xml", "o_ice.xml", "o_snack_bottom.xml",
     "o_dessert.xml", "o_souse_1.xml", "o_souse_2.xml", "o_potato.xml", "o_meat.xml", "o_breadbin1.xml",
     "o_breadbin2.xml", "o_trashbin.xml"],
    ["interior.xml", "c_customer_tables.xml", "pack3.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_spaghetti.xml", "o_meatballs.xml", "o_brown_eyes.xml", "o_pink_eyes.xml",
     "o_trashbin.xml"],
    ["interior.xml", "c_customer_tables.xml", "pack4.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_meat.xml", "o_ham.xml", "o_greenbin1.xml", "o_greenbin2.xml",
     "o_breadbin1.xml", "o_breadbin2.xml", "o_trashbin.xml"],
    ["interior.xml", "c_customer_tables.xml", "pack5.xml", "o_ice.xml", "o_snack_bottom.xml", "o_dessert.xml",
     "o_souse_1.xml", "o_souse_2.xml", "o_rice.xml", "o_meat.xml", "o_batter.xml", "o_trashbin.xml"],
    ["interior.xml", "o_granny.xml", "c_customer_tables.xml", "pack6.xml", "o_ice.xml", "o_snack_bottom.xml",
     "o_dessert.xml", "o_souse_1.xml", "o_souse_2.xml", "o_egg.xml", "o_meat.xml", "o_breadbin.xml",
     "o_trashbin.xml"],
]
SHOP_SCENE_FIRST_LEVEL = {(2, "o_breadbin1"), (2, "o_breadbin2"), (3, "o_brown_eyes"), (3, "o_pink_eyes"),
                          (6, "o_breadbin")}
# The pieces of the shop's rooms (shop/shop_rooms.cpp), each placed by its "pos_x", "pos_y" and
# "layer", besides the room's props: those every room has, then the ship's room's, the log ride's
# and the gold mine's (by world); the other worlds' rooms have the centre tables alone.
SHOP_PIECES = ("shop_border_(bottom|top|left|right)|customer_table0[123]|counter1|right_table_raw01|"
               "left_table_raw01|greenbin|dish_of_the_day_on")
SHOP_ROOM_PIECES = {1: SHOP_PIECES + "|center_table01|trashbin_over|right_table_raw02|shutters",
                    2: SHOP_PIECES + "|center_table_w[12]|right_table_raw02",
                    6: SHOP_PIECES + "|center_table_w[12]|right_table_raw02"}
SHOP_SUPPLIES = "snack_bottom|cola_ice01|dessert|raw_center_[12]|raw_left_[123]|raw_right_[123]|souse_[12]"
# An element's "name" attribute as its path shows it ("level2[breadbin]"), if it has one.
NAMED = r"(\[[^\]]*\])?"


def shop_scene_reading(world, name, owned):
    """What the shop scene reads of a world's file, with owned the bytes that play it with the
    upgrades at level 1, 2 and 3 (None: past the byte's range): (kind, selectors, variants)."""
    root = name[:-len(".xml")]
    if name.startswith("pack"):
        # The seats of the level just played, which is the level owned.
        return "pack", {1: owned[0], 2: owned[1], 3: owned[2]}, (
            (r"levels/level([4-9]|[0-9][0-9]+)", None), (r"levels/level[0-9]+(?!/places)", None))
    if name == "interior.xml":
        pieces = SHOP_ROOM_PIECES.get(world, SHOP_PIECES + "|center_table_w[12]")
        # The centre table with the cook's second work place stands once the level had it.
        return "interior", {None: owned[0]}, (
            ("interior/center_table_w2", None if world == 1 else owned[1]),
            (r"interior/(?!(%s|prop)(/|@|$))[^/@]+" % pieces, None),
            (r"interior/(%s)(/.*|@(?!(pos_x|pos_y|layer)$)[^/@]+)" % pieces, None))
    if name == "o_granny.xml":
        # The cook at her table: her "level<n>" is whether the second work place is owned,
        # from the upgrades' second level on.
        return "o_granny", {0: owned[0], 1: owned[1]}, (
            (r"o_granny@(?!offset_granny$)[^/@]+", None), (r"o_granny/(?!level[01](/|@|$))[^/@]+", None),
            (r"o_granny/level[0-9]+(/.*|@(?!(pos|layer)$)[^/@]+)", None))
    if world == 1 and name == "o_supply_st.xml":
        # Both sauces' boxes where both are owned, the single one at level 2 (its second sauce
        # unowned); no other box stands in the scene.
        return "o_supply_st", {None: owned[0]}, (
            ("supply_st/souse_1_single", owned[1]), (r"supply_st/(?!(%s)(/|@|$))[^/@]+" % SHOP_SUPPLIES, None))
    if name == "c_customer_tables.xml":
        # The seats of the story's first three levels, four in every world: the layouts of the
        # fifth and sixth seats are the later levels' alone.
        return root, {None: owned[0]}, ((r"(c_customer_tables/)?customer_places/set6/place[5-9]", None),)
    if world == 1:
        return root, {None: owned[0]}, ()
    if root == "o_trashbin" or (world, root) in SHOP_SCENE_FIRST_LEVEL:
        return root, {1: owned[0]}, ((r"%s/level(?!1(\[|/|@|$))[0-9]+%s" % (root, NAMED), None),)
    # A source owned by its upgrade stands at the level owned (the second sauce's box at level
    # 1 and 3 alone: level 2 owns the first sauce without it).
    unread = [level for level in (2, 3) if owned[level - 1] is None or (root == "o_souse_2" and level == 2)]
    return root, {level: owned[level - 1] for level in (1, 2, 3) if level not in unread}, tuple(
        (r"%s/level%d%s" % (root, level, NAMED), None) for level in unread) + (
        (r"%s/level([4-9]|[0-9][0-9]+)%s" % (root, NAMED), None),)


def played_files(assets):
    """Every built file each target plays, with the bytes that pick it. The particles,
    metrics_files and settings_file targets play none whose numbers a ranged reader reads: the
    particle scripts are Lua, the metrics files the player's, and the engine's settings texts of
    elements it takes as switches and names."""
    config = assets / "config"
    played = []
    # The pirate ship: the byte is the file's place plus 18 for every level past the first;
    # its files are played in level 10, where every purchase stands at its top, the variants in
    # a level that builds them (pirate_level_play.h), the pack's in their own.
    for place, name in enumerate(PIRATE_FILES):
        variants = tuple((pattern, None if level is None else place + 18 * (level - 1))
                         for pattern, level in PIRATE_VARIANTS.get(name, ()))
        played.append(Played("pirate_level", "config/pirate_ship/%s.xml" % name, name, {None: place + 18 * 9},
                             variants))
    played.append(Played("pirate_level", "config/levels/pack1.xml", "pack1",
                         {level: 16 + 18 * (level - 1) for level in range(1, 11)}))
    played.append(Played("pirate_level", "config/levels/path1.xml", "path1", {None: 17 + 18 * 9}))
    # The shops: the byte is the world's place plus 6 in the expert story.
    # The ship's shop offers no right stations or meat grinder: their numbers are played
    # as the log ride's shop, which does. No visit reads the right bakeware's element: no line
    # offers it, the shop builds no picture of it and every shop leaves it unsold.
    for place, world in enumerate(WORLDS):
        for mode, name in enumerate(["shop.xml", "shop_expert.xml"]):
            variants = (("shop/mr_bakeware", None),) + (
                (("shop/(mr_.*|meat_grinder_.*)", 1 + 6 * mode),) if world == "pirate_ship" else ())
            played.append(Played("shop_prices", "config/%s/%s" % (world, name), "shop", {None: place + 6 * mode},
                                 variants))
    # The mini-games: the byte is the game's place plus 4 for each file past the level file.
    for place, (folder, extras) in enumerate(MINIGAMES):
        for level in sorted((config / folder).glob("level*.xml")):
            played.append(Played("minigames", level.relative_to(assets).as_posix(), folder + " level", {None: place}))
        played.append(Played("minigames", "config/%s/tutorial.xml" % folder, folder + " tutorial", {None: place + 4}))
        for extra_place, pattern in enumerate(extras):
            for extra in sorted((config / folder).glob(pattern)):
                played.append(Played("minigames", extra.relative_to(assets).as_posix(), "%s %s" % (folder, pattern),
                                     {None: place + 4 * (2 + extra_place)}))
    # The restaurant's tutorial, in every level that starts a chain of it (with --dedupe, in the
    # first alone), a world's context hints in that world.
    for level in TUTORIAL_LEVELS:
        played.append(Played("restaurant_tutorial", "config/levels/tutorial2.xml", "tutorial2",
                             {None: level - 11, **CONTEXT_HINT_BYTES}))
    # Worlds 2 to 6's files, each in its world's first level (fully equipped; the cook's element
    # without the centre table in the second, which has nothing bought): the byte is the
    # file's place plus 5 for every level past 11; the guests' hit boxes on the first kind of
    # guest, in level 11 and in the ship's tenth.
    for world in range(2, 7):
        for place, name in enumerate(WORLD_FILES):
            first = place + 5 * 10 * (world - 2)
            # The cook's "level0" stands without the centre table and her slowest time is read
            # without her speed-ups: in the world's second level, where nothing is bought; her
            # middle time in the third, where each purchase is at its first step.
            variants = ((("o_granny/level0", first + 5), ("o_granny@cooking_time0", first + 5),
                         ("o_granny@cooking_time1", first + 10)) if name == "o_granny" else ())
            played.append(Played("world_files", "config/%s/%s.xml" % (WORLDS[world - 1], name), name,
                                 {None: first}, variants))
    played.append(Played("world_files", "config/c_customers_boxes.xml", "c_customers_boxes",
                         {None: len(WORLD_FILES)}))
    played.append(Played("pirate_customer_boxes", "config/c_customers_boxes.xml", "c_customers_boxes", {None: 9}))
    # The front end's files: the byte is the file's place. The credits are a text of lines; the
    # level intro pictures' and the cross-sell lists are files the game ships none of.
    for place, name in enumerate(["config/medals/trophies.xml", "config/sounds.xml"]):
        played.append(Played("front_end_files", name, Path(name).stem, {None: place}))
    # The shop's still scene, in the worlds' order: the byte is the world's place plus 6 for the
    # file's place plus the world's count of files for each upgrade level owned past the first.
    for place, world in enumerate(WORLDS):
        files = SHOP_SCENE_FILES[place]
        for index, name in enumerate(files):
            owned = [byte if byte < 256 else None for byte in
                     (place + 6 * (index + len(files) * level) for level in range(3))]
            kind, selectors, variants = shop_scene_reading(place + 1, name, owned)
            relative = "config/levels/%s" % name if kind == "pack" else "config/%s/%s" % (world, name)
            played.append(Played("shop_scene", relative, kind, selectors, variants))
    # The comics' and the main menu's scenes (INI files): the byte is the file's place after the
    # cutscene index, whose values are the scenes' file names.
    scenes = ["config/cutscenes/cutscene%d_%d.ini" % (comic, scene) for comic in range(1, 8) for scene in (1, 2, 3)]
    for place, name in enumerate(scenes + ["config/menu/main_scene.ini", "config/menu/start_scene.ini"], 1):
        played.append(Played("cutscene", name, "menu scene" if "/menu/" in name else "cutscene", {None: place}))
    # The upgrade shop's tutorial, with the cash for an upgrade, its frame that says nothing is
    # affordable (shop/tutorial_shop.h) without: the other tutorials of the file are the levels'
    # (the ship_tutorial target).
    played.append(Played("shop_tutorial", "config/levels/tutorial.xml", "tutorial", {None: 0},
                         (("tutorials/shop/frame11", 1), (r"tutorials/(?!shop(/|@|$))[^/@]+", None))))
    return played


def make_inputs(build, targets, values, dedupe):
    """Writes the inputs; answers {target: [input record]}."""
    assets = build / "resources" / "assets"
    folder = build / "sweep"
    inputs = {}
    swept = set()
    for played in played_files(assets):
        if played.target not in targets:
            continue
        # A file the game would refuse stops the sweep in its one line (content_file.run): its
        # numbers would be played in a file that is never read.
        path = str(assets / played.relative)
        (content_file.ini if path.endswith(".ini") else content_file.xml_root)(path)
        text = content_file.read_text(path)
        records = inputs.setdefault(played.target, [])
        (folder / played.target).mkdir(parents=True, exist_ok=True)
        warmup = folder / played.target / "warmup"
        if not warmup.exists():
            warmup.write_bytes(bytes([min(played.selectors.values())]) + text.encode("utf-8"))
        for number in (ini_numbers(text) if played.relative.endswith(".ini") else numbers(text)):
            # Elements that differ by their number alone ("customer3", "mark_2") are one kind,
            # but for variants played in levels of their own.
            selector, variant = played.selector(number)
            if selector is None:
                continue
            key = (played.target, played.kind, re.sub(r"[0-9]+", "#", number.path), number.attribute, number.index,
                   selector if variant else None)
            if dedupe and key in swept:
                continue
            swept.add(key)
            for value in values:
                edited = text[:number.start] + value + text[number.end:]
                name = "%06d" % len(records)
                (folder / played.target / name).write_bytes(bytes([selector]) + edited.encode("utf-8"))
                records.append({"input": str(folder / played.target / name), "target": played.target,
                                "file": played.relative, "selector": selector, "path": number.path,
                                "attribute": number.attribute, "index": number.index,
                                "empty_is_absent": number.empty_is_absent,
                                "original": text[number.start:number.end], "value": value})
    return inputs


# What a report's first line says happened.
KINDS = [(re.compile(r"ERROR: libFuzzer: out-of-memory"), "out of memory"),
         (re.compile(r"ERROR: libFuzzer: timeout"), "over the time limit"),
         (re.compile(r"ERROR: AddressSanitizer"), "AddressSanitizer"),
         (re.compile(r"runtime error:"), "UndefinedBehaviorSanitizer"),
         (re.compile(r"ERROR: libFuzzer: deadly signal"), "crash"),
         (re.compile(r"ERROR: libFuzzer"), "libFuzzer")]
REPORT_LINES = 12


def run_batch(program, batch, timeout, rss_limit, artifacts):
    """Runs the batch's inputs; answers (findings, {input: ms}). Each process first runs the
    target's unedited warm-up input, which sets up the game's services, so that an input's time
    is its own; libFuzzer stops an input at three times the limit, and one that ran longer than
    the limit is a finding."""
    findings, times = [], {}
    remaining = list(batch)
    warmup = str(Path(batch[0]).parent / "warmup")
    environment = dict(os.environ,
                       ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=0",
                       UBSAN_OPTIONS="print_stacktrace=1")
    while remaining:
        command = [str(program), "-timeout=%d" % (3 * timeout), "-rss_limit_mb=%d" % rss_limit,
                   "-artifact_prefix=%s/" % artifacts, warmup] + remaining
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   env=environment, cwd=artifacts)
        current, report, kind = None, [], None
        started = {}

        def close():
            if current == warmup:
                return
            if current and not kind and times.get(current, 0) > timeout * 1000:
                findings.append({"input": current, "kind": "over the time limit",
                                 "report": ["ran %d ms" % times[current]]})
            if current and kind:
                findings.append({"input": current, "kind": kind, "report": report[:REPORT_LINES]})

        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if line.startswith("Running: "):
                close()
                current, report, kind = line[len("Running: "):], [], None
                started[current] = time.monotonic()
                continue
            if line.startswith("Executed ") and current:
                match = re.match(r"Executed (.*) in ([0-9]+) ms", line)
                if match:
                    times[match.group(1)] = int(match.group(2))
                close()
                current, report, kind = None, [], None
                continue
            if kind:
                if len(report) < REPORT_LINES and (line.lstrip().startswith("#") or "SUMMARY" in line or
                                                   "ERROR" in line and "==" in line):
                    report.append(line.strip())
                continue
            for pattern, name in KINDS:
                if pattern.search(line):
                    kind, report = name, [line.strip()]
                    break
        process.wait()
        if current and not kind and process.returncode != 0:
            kind, report = "crash", ["exit status %d" % process.returncode]
        if current and current not in times:
            times[current] = int((time.monotonic() - started.get(current, time.monotonic())) * 1000)
        close()
        if current == warmup:
            break  # the target fails on its unedited file: nothing after it tells anything
        if current is None or current not in remaining:
            break
        remaining = remaining[remaining.index(current) + 1:]
        if process.returncode == 0 and not kind:
            break
    return findings, times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=str(REPO / "build-fuzz"), help="the libFuzzer tree")
    parser.add_argument("--jobs", type=int, default=2, help="batches run at once")
    parser.add_argument("--targets", default=",".join(TARGETS))
    parser.add_argument("--values", default=",".join(VALUES))
    parser.add_argument("--dedupe", action="store_true", help="sweep a kind's element and attribute once")
    parser.add_argument("--batch", type=int, default=400, help="inputs per process")
    parser.add_argument("--timeout", type=int, default=10, help="seconds an input may take")
    parser.add_argument("--rss-limit-mb", type=int, default=2048)
    parser.add_argument("--report", help="the Markdown report's file (standard output without)")
    arguments = parser.parse_args()

    build = Path(arguments.build).resolve()
    targets = arguments.targets.split(",")
    started = time.monotonic()
    shutil.rmtree(build / "sweep", ignore_errors=True)
    inputs = make_inputs(build, targets, arguments.values.split(","), arguments.dedupe)
    artifacts = build / "sweep" / "artifacts"
    artifacts.mkdir(parents=True, exist_ok=True)
    records = {record["input"]: record for batch in inputs.values() for record in batch}
    jobs = []
    for target, batch in inputs.items():
        program = build / "fuzz" / ("%s_fuzz" % target)
        if not program.is_file():
            sys.exit("sweep: no %s: build the libFuzzer tree first" % program)
        # Batches of the target's inputs spread over its whole list, so that each batch's
        # slow and fast files mix (none for a target whose numbers were all swept already).
        count = (len(batch) + arguments.batch - 1) // arguments.batch
        for part in range(count):
            jobs.append((program, [record["input"] for record in batch[part::count]]))
        print("sweep: %s: %d inputs in %d batches" % (target, len(batch), count), file=sys.stderr)

    findings, times = [], {}
    kept = build / "sweep" / "findings"

    def report(batches_done):
        elapsed = time.monotonic() - started
        lines = ["# Content sweep", "",
                 "%d inputs (%s); %d of %d batches run in %.0f s with %d jobs; values %s; limits %d s and %d MB "
                 "per input." % (len(records), ", ".join("%s %d" % (target, len(batch)) for target, batch in inputs.items()),
                                 batches_done, len(jobs), elapsed, arguments.jobs, arguments.values, arguments.timeout,
                                 arguments.rss_limit_mb)]
        slowest = sorted(times.items(), key=lambda item: -item[1])[:5]
        if slowest:
            lines.append("Slowest inputs: " + ", ".join("%s %s=%s %d ms" % (
                records[name]["file"], records[name]["attribute"] or "(text)", records[name]["value"], ms)
                for name, ms in slowest if name in records) + ".")
        lines += ["", "%d findings." % len(findings)]
        for finding in sorted(findings, key=lambda f: (records[f["input"]]["file"], f["input"])):
            record = records[finding["input"]]
            where = record["path"] + ("@" + record["attribute"] if record["attribute"] else " (text)")
            lines += ["", "## %s: %s, %s = %s (was %s, number %d of the value)" % (
                record["target"], record["file"], where, record["value"], record["original"], record["index"] + 1),
                "", "%s; input %s (first byte %d)." % (finding["kind"], finding["kept"], record["selector"]), "",
                "```"]
            lines += finding["report"] + ["```"]
        text = "\n".join(lines) + "\n"
        if arguments.report:
            Path(arguments.report).write_text(text)
        elif batches_done == len(jobs):
            sys.stdout.write(text)

    # The targets' batches in turn, so that every target is under way from the start.
    by_target = {}
    for job in jobs:
        by_target.setdefault(job[0], []).append(job)
    jobs = [job for turn in itertools.zip_longest(*by_target.values()) for job in turn if job]
    with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        futures = [pool.submit(run_batch, program, batch, arguments.timeout, arguments.rss_limit_mb, artifacts)
                   for program, batch in jobs]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            found, timed = future.result()
            for finding in found:
                record = records[finding["input"]]
                (kept / record["target"]).mkdir(parents=True, exist_ok=True)
                finding["kept"] = str(kept / record["target"] / Path(finding["input"]).name)
                content_file.copy_file(finding["input"], finding["kept"])
            findings += found
            times.update(timed)
            # The report so far, rewritten as each batch ends.
            report(done)
            print("sweep: %d of %d batches, %d findings, %.0f s" %
                  (done, len(jobs), len(findings), time.monotonic() - started), file=sys.stderr)
    (build / "sweep" / "findings.json").write_text(json.dumps(
        [dict(records[f["input"]], kind=f["kind"], report=f["report"]) for f in findings], indent=1))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
