#!/usr/bin/python3
"""The dish a mini-game asks for is the dish the restaurant's board then shows: both are one
entry of the dish table (art/dishes/dishes.json, "<world>/<code>").

Usage: dish_table.py ASSETS_DIR ART_DIR
For every built mini-game level of the story (config/minigame_*/level<world><nn>.xml) the
picture the game shows for its dish must be drawn from the table entry of the dish it hands over
(need_object_type_game): flip the plate's wanted plate (need_object_type) in the world's plates
file, up in the air's recipe picture, the stacker's and the hidden objects' dish_texture. The
board draws that same entry: on the pirate ship the counter (dish_day_sub_<code> of the supply
file) shows the counter picture drawn from it; in worlds 2-6 the counter lays the products of
the world's dish-of-the-day kind, which must be the entry's products. Each fault is one line
"ERROR: <file>: <problem>"; exits 1 on any.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))
import day_dish  # noqa: E402
import content_file  # noqa: E402  (on day_dish's path)

WORLDS = {1: "pirate_ship", 2: "log_ride", 3: "haunted_house", 4: "submarine", 5: "tree_top", 6: "gold_mine"}
TABLE = "dishes/dishes.json"
LEVEL = re.compile(r"level([0-9])([0-9][0-9])\.xml$")


def _entry(reference):
    """The table entry an "@.../dishes/dishes.json#<key>" reference names, or None."""
    return reference.partition("#")[2] if isinstance(reference, str) and reference.split("#")[0].endswith(TABLE) else None


def shown_entry(game, level, world, art):
    """The table entry of the picture a built level shows for its dish, or a problem text."""
    if game in ("minigame_stacker", "minigame_hog"):
        texture = level.get("dish_texture", "")
        return texture[len("dishes/"):] if texture.startswith("dishes/") else f"dish_texture {texture} is no dish table picture"
    if game == "minigame_flip_the_plate":
        plates = os.path.join(art, "minigame_flip_the_plate", f"plates_{world}.variants.json")
        if not os.path.exists(plates):
            return f"no plates file {plates}"
        picture = content_file.json_data(plates)["axes"]["picture"].get(level.get("need_object_type"))
        return _entry(picture) or f"plate {level.get('need_object_type')} is no dish table picture"
    if game == "minigame_up_in_the_air":
        dishes = content_file.json_data(os.path.join(art, "minigame_up_in_the_air", "dishes.variants.json"))["axes"]["dish"]
        picture = dishes.get(f"{world}/dishes/{level.get('need_object_type')}")
        return _entry(picture) or f"recipe {level.get('need_object_type')} has no dish table picture"
    return None


def board_problems(world_number, code, table, assets, art):
    """What keeps the board of the world from showing the entry of that dish."""
    world = WORLDS[world_number]
    entry = table.get(f"{world}/{code}")
    if entry is None:
        return [f"the dish table has no entry {world}/{code}"]
    if world_number == day_dish.PIRATE_WORLD:
        sub = content_file.xml_root(os.path.join(assets, day_dish.PIRATE_SUPPLY)).find(f"dish_day_sub_{code}")
        picture = f"restaurants/pirate_ship/objects/dish_day/dish_{code}"
        if sub is None or sub.get("texture") != picture:
            return [f"the ship's counter of dish {code} does not show {picture}"]
        drawn = content_file.json_data(os.path.join(art, "restaurants/pirate_ship/objects/dish_day/dishes.variants.json"))
        if _entry(drawn["axes"]["code"].get(str(code))) != f"{world}/{code}":
            return [f"{picture} is not drawn from the dish table's {world}/{code}"]
        return []
    kind = day_dish.KINDS.get(world_number, {}).get(code)
    if kind is None or set(entry.get("products", [])) != kind:
        return [f"the dish table's {world}/{code} is not the counter's dish (products {sorted(kind or [])})"]
    return []


def check(assets, art):
    table = content_file.json_data(os.path.join(art, TABLE))
    problems = []
    for game in sorted(day_dish.GAME_FOLDERS.values()):
        folder = os.path.join(assets, "config", game)
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            match = LEVEL.match(name)
            if not match or int(match.group(1)) not in WORLDS:
                continue
            path = os.path.join(folder, name)
            level = content_file.xml_root(path)
            world_number, world = int(match.group(1)), WORLDS[int(match.group(1))]
            code = content_file.whole_int(path, level, "need_object_type_game", 0)
            shown = shown_entry(game, level, world, art)
            if shown != f"{world}/{code}":
                problems.append(f"ERROR: {path}: hands over {world}/{code} but shows {shown}")
            problems += [f"ERROR: {path}: {p}" for p in board_problems(world_number, code, table, assets, art)]
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(sys.argv[1], sys.argv[2])
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
