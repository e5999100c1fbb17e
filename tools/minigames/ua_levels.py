#!/usr/bin/python3
"""Up in the air's recipe and level files from its design table (ua_design.json).

Usage: ua_levels.py DESIGN OUTPUT_FOLDER
Writes "recipes_<world>.xml" for every world and "level<number>.xml" for every row and
"level_default.xml", each after checking the rules a run must keep so that every set can be
completed: a recipe of one to three products of its world's list, and at least one product
of the list outside every recipe (a wave fills up with products the set does not need); a
level's recipe among its world's, a wave size that shows every recipe entry (the empty entry
of a short recipe takes a place too) and leaves room for the objects a set holds locked,
positive show times and time, a hit polygon of three corners or more, and 10 objects or more
on the tutorial run's level (201, whose tutorial uses objects 4, 7 and 9). A broken row stops
the build.
"""
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

TUTORIAL_LEVEL = "201"
TUTORIAL_OBJECTS = 10
FALL_DEPTH = 850  # below the 768-pixel screen from every top point
MESSAGES = {"msg_start": "mg_ua_msg_start", "msg_end": "mg_ua_msg_end", "msg_end_fail": "mg_ua_msg_end_fail"}


class DesignError(Exception):
    pass


def check_world(name, world):
    problems = []
    products = world["products"]
    if len(set(products)) != len(products):
        problems.append("a product is listed twice")
    used = set()
    for dish, recipe in world["recipes"].items():
        parts = recipe["products"]
        if not 1 <= len(parts) <= 3 or len(set(parts)) != len(parts):
            problems.append(f"recipe {dish} must have one to three different products")
        for part in parts:
            if part not in products:
                problems.append(f"recipe {dish} names {part}, which is not in the product list")
        used.update(parts)
    if not set(products) - used:
        problems.append("no product lies outside every recipe")
    if problems:
        raise DesignError(f"world {name}: " + "; ".join(problems))


def check_level(name, row, design):
    world = design["worlds"][row["world"]]
    tops = design["layouts"][row["layout"]]["tops"]
    problems = []
    recipe = world["recipes"].get(row["recipe"])
    if recipe is None:
        raise DesignError(f"level {name}: recipe {row['recipe']} is not one of {row['world']}'s")
    size = len(recipe["products"])
    entries = size + (1 if size < 3 else 0)
    most = len(tops) - (size - 1)
    for q in row["q"]:
        if not entries <= q <= most:
            problems.append(f"wave size {q} must lie between {entries} and {most}")
    if min(row["show"]) <= 0 or row["time"] <= 0:
        problems.append("show times and level_time must be positive")
    if len(design["polygon"]) < 3:
        problems.append("the hit polygon needs three corners")
    if name == TUTORIAL_LEVEL and len(tops) < TUTORIAL_OBJECTS:
        problems.append(f"the tutorial level needs {TUTORIAL_OBJECTS} objects, not {len(tops)}")
    if problems:
        raise DesignError(f"level {name}: " + "; ".join(problems))


def pairs(points):
    return " ".join(f'x{i}="{x}" y{i}="{y}"' for i, (x, y) in enumerate(points))


def recipes_xml(world):
    products = "".join(f"<{p}/>" for p in world["products"])
    recipes = "".join(
        "\n    <recipe dish=" + quoteattr(dish) +
        "".join(f' product{i + 1}="{p}"' for i, p in enumerate(recipe["products"])) + "/>"
        for dish, recipe in world["recipes"].items())
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Made by tools/minigames/ua_levels.py from ua_design.json: edit the table. -->\n"
            f"<up_in_the_air>\n  <products>{products}</products>\n  <recipes>{recipes}\n  </recipes>\n</up_in_the_air>\n")


def level_xml(row, design):
    recipe = design["worlds"][row["world"]]["recipes"][row["recipe"]]
    layout = design["layouts"][row["layout"]]
    attributes = {
        "level_time": row["time"], "need_object_type": row["recipe"], "need_object_type_game": recipe["kind"],
        "start_object_quantity": row["q"][0], "end_object_quantity": row["q"][1],
        "start_object_show_time": row["show"][0], "end_object_show_time": row["show"][1],
        "combo_timer_coef": row["combo_timer"], "combo_bonus_coef": row["combo_bonus"],
    }
    attributes.update(MESSAGES)
    head = " ".join(f'{k}="{v}"' for k, v in attributes.items())
    starts = [(x, layout["start_y"]) for x, _ in layout["tops"]]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Made by tools/minigames/ua_levels.py from ua_design.json: edit the table. -->\n"
            f"<minigame {head}>\n  <start_points {pairs(starts)}/>\n  <end_points {pairs(layout['tops'])}/>\n"
            f"  <bbox_object {pairs(design['polygon'])}/>\n</minigame>\n")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    design = content_file.json_data(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    try:
        files = {}
        for name, world in design["worlds"].items():
            check_world(name, world)
            files[f"recipes_{name}.xml"] = recipes_xml(world)
        for name, row in design["levels"].items():
            check_level(name, row, design)
            files["level_default.xml" if name == "default" else f"level{name}.xml"] = level_xml(row, design)
    except (DesignError, KeyError) as error:
        print(f"ERROR: {error}", file=sys.stderr)
        return 1
    for file, text in files.items():
        with open(os.path.join(out, file), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
