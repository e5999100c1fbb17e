#!/usr/bin/python3
"""The hidden objects' level files from their design table (hog_design.json).

Usage: hog_levels.py DESIGN OBJECTS OUTPUT_FOLDER
OBJECTS is the object library of the art (art/minigame_hog/objects.json): its names are the
pictures "minigame_hog/<world>/objects/<name>" and the labels "hog_obj_<name>", its boxes
the hit outlines. Each world lays the whole library on the scene's spots in its own order
(the default level in any world's look, through "{world}"), and each row lists `find` of
the objects, `twins` of them lying twice. Each object to find hides among look-alikes: the
scene's "cover" lays beside it, a layer above and partly over it, the unlisted library objects
nearest its size (a row's "cover" sets how many, 0 for none), pictures to see and not to find.
Writes "level<number>.xml" for every row and
"level_default.xml", after checking what the game needs to run: a positive time and combo
time, at least 1 found object per dish and at least one dish's worth to find, no negative
bonus, 20 to 30 labelled objects a scene, every outline of 3 or more points inside the play
area, no outline of an object to find overlapping another object (each is clicked where it
is drawn), the dish on the world's menu, and the tutorial level. A broken row stops the build.
"""
import json
import os
import random
import sys

TUTORIAL_LEVEL = "105"
OBJECTS_A_SCENE = (20, 30)


class DesignError(Exception):
    pass


def outline(box):
    """The hit outline of a library object: its box round the middle of its 64 px picture."""
    w, h = box[0] / 2 + 2, box[1] / 2 + 2
    return [(-w, -h), (w, -h), (w, h), (-w, h)]


def scene(world_name, design, library):
    """(name, x, y) of every object of the world's scene, library order shuffled onto spots."""
    spots = list(design["scene"]["spots"])
    names = sorted(library)
    if len(names) > len(spots):
        raise DesignError(f"{len(names)} objects but only {len(spots)} spots")
    shuffle = random.Random(world_name or "default")
    shuffle.shuffle(spots)
    jitter = design["scene"]["jitter"]
    return [(name, x + shuffle.randint(-jitter, jitter), y) for name, (x, y) in zip(names, spots)], spots[len(names):]


def level_objects(name, row, design, library):
    """The level's objects in document order: (name, x, y, enabled)."""
    placed, free = scene(row["world"], design, library)
    pick = random.Random(name)
    labels = row["find"] - row["twins"]
    if labels < 1 or labels > len(placed):
        raise DesignError(f"level {name}: {labels} names to find from {len(placed)} objects")
    if row["twins"] > len(free) or row["twins"] > labels:
        raise DesignError(f"level {name}: {row['twins']} twins but {len(free)} free spots")
    chosen = set(pick.sample(range(len(placed)), labels))
    objects = [(n, x, y, i in chosen) for i, (n, x, y) in enumerate(placed)]
    for spot, twin in zip(free, pick.sample(sorted(chosen), row["twins"])):
        objects.append((placed[twin][0], spot[0], spot[1], True))
    # Listed names follow the document: the shuffled order of the scene.
    pick.shuffle(objects)
    if name == TUTORIAL_LEVEL:
        # The tutorial points at the first object to find: one in plain sight on the table.
        objects.sort(key=lambda o: (not o[3], abs(o[2] - 512)))
    return objects


def look_alikes(row, design, library, objects):
    """(name, x, y) of the pictures that hide each object to find: the unlisted library objects
    nearest its size, by turns left and right of it, overlapping it by the cover's share; one
    that would leave the play area is left out."""
    cover = design["scene"]["cover"]
    listed = {o[0] for o in objects if o[3]}
    unlisted = sorted(n for n in library if n not in listed)
    left, top, right, bottom = design["scene"]["play_area"]
    pictures = []
    for obj, x, y, enabled in objects:
        if not enabled:
            continue
        w, h = library[obj]["box"]
        nearest = sorted(unlisted, key=lambda n: (abs(library[n]["box"][0] - w) + abs(library[n]["box"][1] - h), n))
        for i, alike in enumerate(nearest[:row.get("cover", cover["per_find"])]):
            aw, ah = library[alike]["box"]
            dx = round((w + aw) / 2 * (1 - cover["overlap"])) * (1 if i % 2 else -1)
            ax = x + dx
            if left <= ax - aw / 2 and ax + aw / 2 <= right and top <= y - ah / 2 and y + ah / 2 <= bottom:
                pictures.append((alike, ax, y))
    return pictures


def check_level(name, row, design, library, objects):
    problems = []
    if row["world"] is not None and row["world"] not in design["worlds"]:
        problems.append(f"world {row['world']} is not in the design")
    if row["time"] <= 0 or row["combo"] <= 0:
        problems.append("time and combo time must be positive")
    if row["per_dish"] < 1:
        problems.append("per_dish must be 1 or more")
    if row["find"] < row["per_dish"]:
        problems.append(f"{row['find']} objects to find never make a dish of {row['per_dish']}")
    if row["bonus"] < 0:
        problems.append("bonus must not be negative")
    if dish_picture(row, design) is None:
        problems.append(f"dish {row['dish']} is not on the menu")
    if not OBJECTS_A_SCENE[0] <= len(objects) <= OBJECTS_A_SCENE[1]:
        problems.append(f"{len(objects)} objects in the scene, not {OBJECTS_A_SCENE[0]} to {OBJECTS_A_SCENE[1]}")
    left, top, right, bottom = design["scene"]["play_area"]
    boxes = []
    for obj, x, y, enabled in objects:
        points = outline(library[obj]["box"])
        if len(points) < 3:
            problems.append(f"{obj} has an outline of fewer than 3 points")
        xs, ys = [x + p[0] for p in points], [y + p[1] for p in points]
        if min(xs) < left or max(xs) > right or min(ys) < top or max(ys) > bottom:
            problems.append(f"{obj} at ({x}, {y}) leaves the play area")
        boxes.append((obj, enabled, min(xs), min(ys), max(xs), max(ys)))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if (a[1] or b[1]) and a[2] < b[4] and b[2] < a[4] and a[3] < b[5] and b[3] < a[5]:
                problems.append(f"{a[0]} and {b[0]} overlap")
    if problems:
        raise DesignError(f"level {name}: " + "; ".join(problems))


def dish_picture(row, design):
    """The dish table's picture of the row's dish on its world's menu (the first world's that lists it for
    the default); None off the menu."""
    worlds = [row["world"]] if row["world"] else list(design["worlds"])
    return next((f"dishes/{world}/{row['dish']}" for world in worlds
                 if row["dish"] in design["worlds"].get(world, {}).get("dishes", [])), None)


def level_xml(name, row, design, library, objects):
    folder = f"minigame_hog/{row['world'] or '{world}'}"
    values = {"time": row["time"], "points_for_sub": row["per_dish"], "bonus_time": row["bonus"],
              "combo_time": row["combo"], "need_object_type_game": row["dish"],
              "dish_texture": dish_picture(row, design)}
    values.update(design["messages"])
    lines = [f"<level {attributes(values)}>"]
    for picture in design["scene"]["scenery"]:
        lines.append(f'  <scenery pos_x="{picture["pos"][0]}" pos_y="{picture["pos"][1]}" layer="{picture["layer"]}" '
                     f'enabled="0" visible="1" picture="{picture["picture"].replace("{world}", row["world"] or "{world}")}"/>')
    layer = design["scene"]["object_layer"]
    for obj, x, y, enabled in objects:
        bbox = ";".join(f"{px:g} {py:g}" for px, py in outline(library[obj]["box"]))
        lines.append(f'  <object pos_x="{x}" pos_y="{y}" layer="{layer}" enabled="{int(enabled)}" visible="1" '
                     f'picture="{folder}/objects/{obj}" label="hog_obj_{obj}" bbox="{bbox}"/>')
    cover_layer = design["scene"]["cover"]["layer"]
    for alike, x, y in look_alikes(row, design, library, objects):
        lines.append(f'  <scenery pos_x="{x}" pos_y="{y}" layer="{cover_layer}" enabled="0" visible="1" '
                     f'picture="{folder}/objects/{alike}"/>')
    return "\n".join(lines) + "\n</level>\n"


def attributes(values):
    return " ".join(f'{k}="{v}"' for k, v in values.items())


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            design = json.load(f)
        with open(sys.argv[2], encoding="utf-8") as f:
            library = json.load(f)
        folder = sys.argv[3]
        os.makedirs(folder, exist_ok=True)
        for required in ("default", TUTORIAL_LEVEL):
            if required not in design["levels"]:
                raise DesignError(f"level {required} is missing")
        written = {}
        for name, row in design["levels"].items():
            objects = level_objects(name, row, design, library)
            check_level(name, row, design, library, objects)
            file = "level_default.xml" if name == "default" else f"level{name}.xml"
            written[file] = level_xml(name, row, design, library, objects)
        for file, body in written.items():
            with open(os.path.join(folder, file), "w", encoding="utf-8") as out:
                out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                          "<!-- Made by tools/minigames/hog_levels.py from hog_design.json: edit the table. -->\n"
                          + body)
    except (DesignError, KeyError, TypeError, ValueError, OSError) as error:
        print(f"ERROR: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
