#!/usr/bin/python3
"""Flip the plate's level files from its design table (fp_design.json).

Usage: fp_levels.py DESIGN OUTPUT_FOLDER
Writes "level<number>.xml" for every row and "level_default.xml", each after checking the
rules a level must keep so that every swap can be completed: at least two plate pictures
(and no more than the art has), the wanted picture among them, a set no larger than the
plates, plate quantities between 1 and the plates a swap can use (the plates less those a
set in progress may hold locked), a positive time, 16 plates or more on the tutorial run's
level (103, whose tutorial points at plates 2, 9 and 15), and the wanted picture the one that
shows the level's dish of the day where the design names one. A broken row stops the build.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

TUTORIAL_LEVEL = "103"
TUTORIAL_PLATES = 16


class DesignError(Exception):
    pass


def plates_of(layout):
    return [(layout["left"] + c * layout["dx"], layout["top"] + r * layout["dy"])
            for r in range(layout["rows"]) for c in range(layout["columns"])]


def check(name, row, plates, design):
    count = len(plates)
    pictures = design["pictures"]
    problems = []
    world = str(int(name) // 100) if name.isdigit() else None
    dishes = design["plates"].get(world)
    if dishes is not None and row["dish"] not in dishes:
        problems.append(f"no plate picture shows dish {row['dish']}")
    elif dishes is not None and row["need"] != dishes.index(row["dish"]) + 1:
        problems.append(f"need_object_type {row['need']} is not picture {dishes.index(row['dish']) + 1}, "
                        f"which shows dish {row['dish']}")
    if not 2 <= row["types"] <= pictures:
        problems.append(f"max_object_type {row['types']} must lie between 2 and {pictures}")
    if not 1 <= row["need"] <= row["types"]:
        problems.append(f"need_object_type {row['need']} is not one of the {row['types']} pictures")
    if not 1 <= row["points"] <= count:
        problems.append(f"points_for_sub {row['points']} must lie between 1 and the {count} plates")
    usable = count - (row["points"] - 1)
    for q in row["q"]:
        if not 1 <= q <= usable:
            problems.append(f"plate quantity {q} must lie between 1 and {usable}")
    if row["time"] <= 0:
        problems.append("level_time must be positive")
    if name == TUTORIAL_LEVEL and count < TUTORIAL_PLATES:
        problems.append(f"the tutorial level needs {TUTORIAL_PLATES} plates, not {count}")
    if problems:
        raise DesignError(f"level {name}: " + "; ".join(problems))


def level_xml(row, plates, design):
    common = design["common"]
    attributes = {
        "level_time": row["time"], "points_for_sub": row["points"],
        "start_object_quantity": row["q"][0], "end_object_quantity": row["q"][1],
        "start_object_show_time": row["show"][0], "end_object_show_time": row["show"][1],
        "max_object_type": row["types"], "need_object_type": row["need"],
        "need_object_type_game": row["dish"],
    }
    attributes.update(common)
    head = " ".join(f'{k}="{v}"' for k, v in attributes.items())
    points = " ".join(f'x{i}="{x}" y{i}="{y}"' for i, (x, y) in enumerate(plates))
    box = " ".join(f'x{i}="{x}" y{i}="{y}"' for i, (x, y) in enumerate(design["plate_polygon"]))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Made by tools/minigames/fp_levels.py from fp_design.json: edit the table. -->\n"
            f"<minigame {head}>\n  <points {points}/>\n  <bbox_object {box}/>\n</minigame>\n")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    design = content_file.json_data(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    try:
        for name, row in design["levels"].items():
            plates = plates_of(design["layouts"][row["layout"]])
            check(name, row, plates, design)
            file = "level_default.xml" if name == "default" else f"level{name}.xml"
            with open(os.path.join(sys.argv[2], file), "w", encoding="utf-8") as out:
                out.write(level_xml(row, plates, design))
    except (DesignError, KeyError) as error:
        print(f"ERROR: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
