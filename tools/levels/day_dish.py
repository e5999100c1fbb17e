"""The dish of the day that each world's counter knows, and which mini-game hands it over.

A mini-game's level file stores "need_object_type_game" as the player's dish of the day; the
next story level fills its counter from it. Worlds 2 to 6 read it as a dish-of-the-day kind of
the world (KINDS, the game's table in game/restaurant/level_start.cpp); the pirate ship (world 1)
reads it as an item code and builds the counter from the "dish_day_sub_<code>" child of its
supply file. The level generator's "day_dish" is the order code of that dish: worlds 2 to 6 the
order whose products equal the kind's, world 1 the order of that item (PIRATE_ITEMS). The orders
of worlds 2 to 6 are read from order_codes.txt (read_order_codes).
"""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402

# The products of each dish-of-the-day kind, by world.
KINDS = {
    2: {1: {"bread_for_soup", "soup_clam"}, 2: {"bread_for_soup", "soup_clam", "souse_white"},
        3: {"bread_for_soup", "soup_clam", "souse_red"}, 4: {"bread_for_soup", "soup_tomato"},
        5: {"bread_for_soup", "soup_tomato", "souse_white"}, 6: {"bread_for_soup", "soup_tomato", "souse_red"},
        7: {"bread_for_meat", "cutlet"}, 8: {"bread_for_meat", "cutlet", "souse_white"},
        9: {"bread_for_meat", "cutlet", "souse_red"}},
    3: {1: {"meatballs", "green_eyes"}, 2: {"meatballs", "brown_eyes"}, 3: {"spaghetti", "souse_red"},
        4: {"spaghetti", "souse_white"}, 5: {"meatballs", "green_eyes", "spaghetti"},
        6: {"meatballs", "brown_eyes", "spaghetti"}, 7: {"meatballs", "green_eyes", "spaghetti", "souse_red"},
        8: {"meatballs", "green_eyes", "spaghetti", "souse_white"},
        9: {"meatballs", "brown_eyes", "spaghetti", "souse_red"},
        10: {"meatballs", "brown_eyes", "spaghetti", "souse_white"}},
    4: {1: {"white_bread", "meat"}, 2: {"white_bread", "meat", "lettuce"}, 3: {"white_bread", "meat", "tomato"},
        4: {"brown_bread", "meat"}, 5: {"brown_bread", "meat", "lettuce"}, 6: {"brown_bread", "meat", "tomato"}},
    5: {1: {"rice"}, 2: {"meat"}, 3: {"diced_pork"}, 4: {"kebab"}, 5: {"rice", "meat"},
        6: {"rice", "meat", "souse_white"}, 7: {"rice", "kebab", "souse_red"}, 8: {"rice", "diced_pork", "souse_white"},
        9: {"rice", "meat", "souse_red"}},
    6: {1: {"beans1"}, 2: {"beans2"}, 3: {"meat"}, 4: {"egg"}, 5: {"beans1", "meat"},
        6: {"beans1", "egg", "biscuit", "souse_white"}, 7: {"beans1", "meat", "biscuit", "souse_white"},
        8: {"beans2", "egg", "biscuit", "souse_red"}, 9: {"beans2", "meat", "biscuit", "souse_red"}},
}
PIRATE_WORLD = 1
# The pirate ship's order codes and the item each stands for (a plate is 100 plus the parts on it).
PIRATE_ITEMS = {
    1: 9, 2: 5, 3: 6, 4: 4, 5: 100100, 6: 1100100, 7: 2100100, 8: 200100, 9: 1200100, 10: 2200100,
    11: 1100, 12: 1001100, 13: 2001100, 14: 10100, 15: 1010100, 16: 2010100, 17: 20100, 18: 1020100,
    19: 2020100, 20: 11100, 21: 21100, 22: 1011100, 23: 2011100, 24: 1021100, 25: 2021100,
}
PIRATE_SUPPLY = "config/pirate_ship/o_supply_st.xml"
WORLD_NAMES = {1: "pirate ship", 2: "log ride", 3: "haunted house", 4: "submarine", 5: "tree tops", 6: "gold mine"}
# The mini-games' level folders under config/, by the short names of their design tables.
GAME_FOLDERS = {"fp": "minigame_flip_the_plate", "hog": "minigame_hog", "st": "minigame_stacker",
                "ua": "minigame_up_in_the_air"}


def read_order_codes(path=os.path.join(os.path.dirname(os.path.abspath(__file__)), "order_codes.txt")):
    """{world: {order code: products}} of worlds 2 to 6."""
    codes = collections.defaultdict(dict)
    for line in content_file.read_text(path).splitlines():
        fields = line.split()
        if fields and not fields[0].startswith("#"):
            codes[int(fields[0])][int(fields[1])] = frozenset(fields[2:])
    return codes


def pirate_codes(config_folder):
    """The item codes that have a dish-of-the-day counter in the ship's supply file (config_folder/...)."""
    root = content_file.xml_root(os.path.join(config_folder, PIRATE_SUPPLY))
    return {int(child.tag[len("dish_day_sub_"):]) for child in root
            if re.fullmatch(r"dish_day_sub_[0-9]+", child.tag)}


def known(world, dish, codes):
    """Whether the world's counter knows the dish (codes: the ship's counters, pirate_codes)."""
    return dish in codes if world == PIRATE_WORLD else dish in KINDS.get(world, {})


def order_of(world, dish, orders):
    """The order code of the dish in the world's order table (orders: world -> code -> products); 0 for none."""
    if world == PIRATE_WORLD:
        return next((code for code, item in PIRATE_ITEMS.items() if item == dish), 0)
    products = KINDS.get(world, {}).get(dish)
    return next((code for code, made in sorted(orders.get(world, {}).items()) if products and made == products), 0)


def minigame_before(world, level):
    """The mini-game the story plays before a level (2 to 10), as the game picks it (TUtils::MiniGamePart)."""
    if world == 1:
        return "hog" if level in (6, 10) else "fp"
    if world == 2:
        return "hog" if level in (6, 10) else "ua"
    return {6: "hog", 10: "hog", 7: "ua", 9: "ua", 3: "st", 5: "st", 8: "st"}.get(level, "fp")
