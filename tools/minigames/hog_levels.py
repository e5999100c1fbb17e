#!/usr/bin/python3
"""The hidden objects' level files from their design table (hog_design.json).

Usage: hog_levels.py DESIGN OBJECTS OUTPUT_FOLDER
OBJECTS is the object library of the art (art/minigame_hog/objects.json): its names are the
pictures "minigame_hog/<world>/objects/<name>" and the labels "hog_obj_<name>", its boxes
the size of each picture as it stands; poses.json beside it gives the other ways a picture
lies ("<name>_<pose>": smaller, larger, turned), whose boxes follow from the pose's scale and
angle. Each level's scene is a busy room of its own, laid out by a generator seeded by the
level's name (the game itself chooses nothing):
- clutter: rows of library pictures in every pose packed along the scene's surfaces (shelves,
  table, floor), overlapping one another, on the layers below the objects; only names the
  level does not list, so no picture of a listed name is there to be clicked in vain;
- the library itself, each object once (the level's twins twice), labelled, in a pose, at a
  free place of a surface on the objects' layer: no object covers the core of another (the
  middle share of its box that always shows), and the level lists `find` of them;
- covers: unlisted pictures laid a layer above, partly over each listed object's edges (a
  row's "cover" sets how many, 0 for none) but never over a listed object's core.
Each listed object's hit outline is its box cut back to what no picture drawn above it covers
(the game picks the lowest layer where outlines overlap, so a press on a picture in front
never finds what lies behind it). Writes "level<number>.xml" for every row and
"level_default.xml", after checking what the game needs to run: a positive time and combo
time, at least 1 found object per dish and at least one dish's worth to find, no negative
bonus, 20 to 30 labelled objects a scene, every picture inside the play area, every listed
object's outline holding its core and clear of every picture drawn above it, the dish on
the world's menu, and the tutorial level, whose first object stands uncovered on the table
and whose listed objects keep out of the tutorial's hints. A broken row stops the build.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

TUTORIAL_LEVEL = "105"
OBJECTS_A_SCENE = (20, 30)
# How far a picture draws past its box (the library's boxes hold the shape, not its outline and
# shadow): what covers an object covers it this much further.
DRAWN_MARGIN = 8


class DesignError(Exception):
    pass


class Picture:
    """One picture of a scene: its name and pose, middle, layer, box and whether it is a library
    object (labelled) and to find."""

    def __init__(self, name, pose, x, y, layer, size, labelled=False, listed=False):
        self.name, self.pose, self.x, self.y, self.layer = name, pose, x, y, layer
        self.w, self.h = size
        self.labelled, self.listed = labelled, listed
        self.outline = None

    def box(self):
        return (self.x - self.w / 2, self.y - self.h / 2, self.x + self.w / 2, self.y + self.h / 2)

    def drawn(self):
        """The box with what a picture draws past it: outlines, a spout, the shadow."""
        m = DRAWN_MARGIN
        return (self.x - self.w / 2 - m, self.y - self.h / 2 - m, self.x + self.w / 2 + m, self.y + self.h / 2 + m)

    def core(self, share):
        return (self.x - self.w * share / 2, self.y - self.h * share / 2,
                self.x + self.w * share / 2, self.y + self.h * share / 2)

    def picture(self, folder):
        return f"{folder}/objects/{self.name}" + (f"_{self.pose}" if self.pose else "")


def meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def pose_size(box, pose):
    """The box of a library picture in a pose: scaled, and the bounds of it turned."""
    if pose is None:
        return box
    turn = math.radians(pose["angle"])
    c, s = abs(math.cos(turn)), abs(math.sin(turn))
    return (round(pose["scale"] * (box[0] * c + box[1] * s)), round(pose["scale"] * (box[0] * s + box[1] * c)))


def standing(surface, size, x, drop):
    """A picture of that size standing on the surface at x, its foot `drop` below the surface's line."""
    return x, surface[2] + drop - size[1] / 2


def clutter(rng, design, library, poses, unlisted, layers):
    """Rows of unlisted pictures packed along every surface, each row on its own layers."""
    scene = design["scene"]
    pictures, deck = [], []
    for row in scene["rows"][:layers]:
        for left, right, line in scene["surfaces"]:
            x = left + rng.uniform(0, row["shift"])
            previous = 0
            while True:
                if not deck:
                    deck = list(unlisted)
                    rng.shuffle(deck)
                item = deck.pop()
                pose = rng.choice(list(scene["clutter_poses"]))
                size = pose_size(library[item]["box"], poses.get(pose))
                step = (previous + size[0]) / 2 * (1 - rng.uniform(*row["overlap"])) if previous else size[0] / 2
                if x + step + size[0] / 2 > right:
                    break
                x += step
                previous = size[0]
                cx, cy = standing((left, right, line), size, x, row["drop"] + rng.randint(-row["jitter"], row["jitter"]))
                pictures.append(Picture(item, pose, round(cx), round(cy), rng.choice(row["layers"]), size))
    return pictures


def library_objects(name, row, rng, design, library, poses, listed_names, twins):
    """Every library object once (the twins twice) at a free place of a surface: no object's box
    over another's core."""
    scene = design["scene"]
    share = scene["core"]
    keep_clear = [tuple(r) for r in row.get("keep_clear", [])]
    tokens = sorted(library) + twins
    rng.shuffle(tokens)
    if name == TUTORIAL_LEVEL:
        # The tutorial's first object to find stands first, on the table.
        first = next(t for t in tokens if t in listed_names)
        tokens.remove(first)
        tokens.insert(0, first)
    placed = []
    lengths = [right - left for left, right, _ in scene["surfaces"]]
    for index, token in enumerate(tokens):
        listed = token in listed_names
        for _ in range(400):
            if index == 0 and name == TUTORIAL_LEVEL:
                surface, pose = scene["surfaces"][scene["table"]], ""
            else:
                surface = rng.choices(scene["surfaces"], weights=lengths)[0]
                pose = rng.choice(list(scene["object_poses"]))
            size = pose_size(library[token]["box"], poses.get(pose))
            x = rng.uniform(surface[0] + size[0] / 2, surface[1] - size[0] / 2)
            cx, cy = standing(surface, size, x, rng.randint(-scene["object_rise"], 2))
            candidate = Picture(token, pose, round(cx), round(cy), scene["object_layer"], size, True, listed)
            if listed and any(meet(candidate.drawn(), r) for r in keep_clear):
                continue
            if name == TUTORIAL_LEVEL and placed and meet(candidate.drawn(), placed[0].drawn()):
                continue
            if all(not meet(candidate.drawn(), other.core(share)) and not meet(other.drawn(), candidate.core(share))
                   for other in placed):
                placed.append(candidate)
                break
        else:
            raise DesignError(f"level {name}: no free place for {token}")
    return placed


def covers(name, row, rng, design, library, poses, objects, unlisted):
    """Unlisted pictures a layer above each listed object, over its edges by turns left and
    right, never over the core of a listed object."""
    scene = design["scene"]
    share, cover = scene["core"], scene["cover"]
    left, top, right, bottom = scene["play_area"]
    listed = [o for o in objects if o.listed]
    pictures = []
    count = row.get("cover", cover["per_find"])
    for number, obj in enumerate(listed):
        if name == TUTORIAL_LEVEL and number == 0:
            continue
        for i in range(count):
            alike = rng.choice(unlisted)
            pose = rng.choice(list(scene["clutter_poses"]))
            size = pose_size(library[alike]["box"], poses.get(pose))
            side = 1 if (number + i) % 2 else -1
            for _ in range(30):
                reach = (obj.w * (1 - share) / 2) * rng.uniform(0.5, 1.0)
                x = obj.x + side * (obj.w / 2 + size[0] / 2 - reach)
                y = obj.y + rng.uniform(0, obj.h * cover["lower"])
                candidate = Picture(alike, pose, round(x), round(y), cover["layer"], size)
                box = candidate.box()
                if box[0] < left or box[2] > right or box[1] < top or box[3] > bottom:
                    continue
                if name == TUTORIAL_LEVEL and meet(candidate.drawn(), listed[0].drawn()):
                    continue
                if all(not meet(candidate.drawn(), o.core(share)) for o in listed):
                    pictures.append(candidate)
                    break
    return pictures


def hit_outlines(pictures, share):
    """Each listed object's outline: its box cut back, picture by picture drawn above it, on the
    side that keeps the most of it and its core; None where the core does not show."""
    order = sorted(range(len(pictures)), key=lambda i: (pictures[i].layer, i))
    rank = {i: n for n, i in enumerate(order)}
    for i, obj in enumerate(pictures):
        if not obj.listed:
            continue
        box, core = list(obj.box()), obj.core(share)
        for j, other in enumerate(pictures):
            if rank[j] <= rank[i] or not meet(box, other.drawn()):
                continue
            o = other.drawn()
            cuts = [(o[2], box[1], box[2], box[3]), (box[0], box[1], o[0], box[3]),
                    (box[0], o[3], box[2], box[3]), (box[0], box[1], box[2], o[1])]
            cuts = [c for c in cuts if inside(core, c)]
            if not cuts:
                box = None
                break
            box = list(max(cuts, key=lambda c: (c[2] - c[0]) * (c[3] - c[1])))
        obj.outline = None if box is None else [(box[0] - obj.x, box[1] - obj.y), (box[2] - obj.x, box[1] - obj.y),
                                                (box[2] - obj.x, box[3] - obj.y), (box[0] - obj.x, box[3] - obj.y)]


def level_pictures(name, row, design, library, poses):
    """Every picture of the level's scene in document order, which is the order they are drawn:
    by layer, then as laid."""
    rng = random.Random(f"{row['world']}/{name}")
    labels = row["find"] - row["twins"]
    if labels < 1 or labels > len(library):
        raise DesignError(f"level {name}: {labels} names to find from {len(library)} objects")
    if row["twins"] > labels:
        raise DesignError(f"level {name}: {row['twins']} twins but {labels} names")
    listed_names = rng.sample(sorted(library), labels)
    twins = rng.sample(listed_names, row["twins"])
    unlisted = sorted(n for n in library if n not in listed_names)
    objects = library_objects(name, row, rng, design, library, poses, set(listed_names), twins)
    share = design["scene"]["core"]
    cores = [o.core(share) for o in objects if o.listed]
    if name == TUTORIAL_LEVEL:
        cores.append(objects[0].drawn())
    # Clutter in front of the objects stays off the cores of those to find.
    rows = clutter(rng, design, library, poses, unlisted, row.get("rows", len(design["scene"]["rows"])))
    rows = [p for p in rows if p.layer < objects[0].layer or not any(meet(p.drawn(), c) for c in cores)]
    pictures = rows + objects + covers(name, row, rng, design, library, poses, objects, unlisted)
    # Objects of one layer are drawn and listed in document order: the first to find comes first.
    pictures = [p for _, _, p in sorted((p.layer, n, p) for n, p in enumerate(pictures))]
    hit_outlines(pictures, design["scene"]["core"])
    return pictures


def check_level(name, row, design, pictures):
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
    labelled = [p for p in pictures if p.labelled]
    if not OBJECTS_A_SCENE[0] <= len(labelled) <= OBJECTS_A_SCENE[1]:
        problems.append(f"{len(labelled)} objects in the scene, not {OBJECTS_A_SCENE[0]} to {OBJECTS_A_SCENE[1]}")
    left, top, right, bottom = design["scene"]["play_area"]
    for p in pictures:
        box = p.box()
        if box[0] < left or box[2] > right or box[1] < top or box[3] > bottom:
            problems.append(f"{p.name} at ({p.x}, {p.y}) leaves the play area")
    for p in pictures:
        if p.listed and p.outline is None:
            problems.append(f"{p.name} at ({p.x}, {p.y}) is covered where it must show")
    if problems:
        raise DesignError(f"level {name}: " + "; ".join(problems))
    # The tutorial points its first finding step at the first object to find.
    first = next(p for p in pictures if p.listed)
    table = design["scene"]["surfaces"][design["scene"]["table"]]
    if name == TUTORIAL_LEVEL and (abs(first.y + first.h / 2 - table[2]) > design["scene"]["object_rise"] + 2
                                   or any(meet(first.drawn(), p.drawn()) for p in pictures if p is not first and p.layer >= first.layer)):
        raise DesignError(f"level {name}: the first object to find is not in plain sight on the table")


def dish_picture(row, design):
    """The dish table's picture of the row's dish on its world's menu (the first world's that lists it for
    the default); None off the menu."""
    worlds = [row["world"]] if row["world"] else list(design["worlds"])
    return next((f"dishes/{world}/{row['dish']}" for world in worlds
                 if row["dish"] in design["worlds"].get(world, {}).get("dishes", [])), None)


def level_xml(row, design, pictures):
    folder = f"minigame_hog/{row['world'] or '{world}'}"
    values = {"time": row["time"], "points_for_sub": row["per_dish"], "bonus_time": row["bonus"],
              "combo_time": row["combo"], "need_object_type_game": row["dish"],
              "dish_texture": dish_picture(row, design)}
    values.update(design["messages"])
    lines = [f"<level {attributes(values)}>"]
    for picture in design["scene"]["scenery"]:
        lines.append(f'  <scenery pos_x="{picture["pos"][0]}" pos_y="{picture["pos"][1]}" layer="{picture["layer"]}" '
                     f'enabled="0" visible="1" picture="{picture["picture"].replace("{world}", row["world"] or "{world}")}"/>')
    for p in pictures:
        if not p.labelled:
            lines.append(f'  <scenery pos_x="{p.x}" pos_y="{p.y}" layer="{p.layer}" enabled="0" visible="1" '
                         f'picture="{p.picture(folder)}"/>')
            continue
        points = p.outline or [(-p.w / 2, -p.h / 2), (p.w / 2, -p.h / 2), (p.w / 2, p.h / 2), (-p.w / 2, p.h / 2)]
        bbox = ";".join(f"{px:g} {py:g}" for px, py in points)
        lines.append(f'  <object pos_x="{p.x}" pos_y="{p.y}" layer="{p.layer}" enabled="{int(p.listed)}" visible="1" '
                     f'picture="{p.picture(folder)}" label="hog_obj_{p.name}" bbox="{bbox}"/>')
    return "\n".join(lines) + "\n</level>\n"


def attributes(values):
    return " ".join(f'{k}="{v}"' for k, v in values.items())


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        design = content_file.json_data(sys.argv[1])
        library = content_file.json_data(sys.argv[2])
        poses = content_file.json_data(os.path.join(os.path.dirname(sys.argv[2]), "poses.json"))
        poses = {k: v for k, v in poses.items() if isinstance(v, dict)}
        folder = sys.argv[3]
        for required in ("default", TUTORIAL_LEVEL):
            if required not in design["levels"]:
                raise DesignError(f"level {required} is missing")
        for pose in list(design["scene"]["clutter_poses"]) + list(design["scene"]["object_poses"]):
            if pose and pose not in poses:
                raise DesignError(f"pose {pose} is not in poses.json")
        written = {}
        for name, row in design["levels"].items():
            pictures = level_pictures(name, row, design, library, poses)
            check_level(name, row, design, pictures)
            file = "level_default.xml" if name == "default" else f"level{name}.xml"
            written[file] = level_xml(row, design, pictures)
        os.makedirs(folder, exist_ok=True)
        for file, body in written.items():
            with open(os.path.join(folder, file), "w", encoding="utf-8") as out:
                out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                          "<!-- Made by tools/minigames/hog_levels.py from hog_design.json: edit the table. -->\n"
                          + body)
    except (DesignError, KeyError, TypeError, ValueError, OSError, StopIteration) as error:
        print(f"ERROR: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
