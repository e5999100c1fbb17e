#!/usr/bin/python3
"""The restaurants' walk grids, config/levels/path<world>.xml for worlds 2 to 6.

Usage: path_gen.py FLOORS CONFIG_FOLDER OUTPUT_FOLDER
FLOORS is the floor description (assets/paths/floors.json): the room's walkable and blocked
rectangles and each world's own. CONFIG_FOLDER holds the worlds' files (config/<world>/): the
cells the heroine and the apprentice must reach are read from them, every control point of the
kitchen objects ("o_*.xml") and of the drive-through window ("c_car_window.xml"), every seat's
serving cell ("c_customer_tables.xml"), and the cells the game puts them on: the heroine's start,
the apprentice's home and her place off the screen. Each of these must be walkable and reachable
from every other within the path search's limit, or the build stops naming the cell and its
file. The output is the same bytes for the same input.
"""
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import number_ranges  # noqa: E402  (the game's reading of a number)

COLUMNS, ROWS = 70, 48
# The path search counts steps in bytes; 1 marks its start and 254 its goal.
PATH_LIMIT = 252
# The heroine starts at (23, 15), in the submarine at (26, 15); the apprentice waits at her home
# (56, 22) and comes in from and leaves to (69, 27), off the screen's right edge.
APPRENTICE_HOME = (56, 22)
APPRENTICE_EXIT = (69, 27)


class FloorError(Exception):
    pass


def start_cell(world):
    return (26, 15) if world == 4 else (23, 15)


def serving_cell(path, place):
    """The cell a seat is served from: the one under its chair."""
    x, y = (content_file.whole_int(path, place, name, 0) for name in ("chair_pos_x", "chair_pos_y"))
    return ((x - 8) // 16, (y - 8) // 16)


def control_point(path, element):
    text = element.get("control_pnt")
    if text:
        numbers = [number_ranges.whole_int(word) for word in re.split(r"[\s,]+", text.strip())]
        if len(numbers) != 2 or None in numbers:
            raise FloorError(f"control_pnt \"{text}\" is not two numbers")
        return tuple(numbers)
    if element.get("control_pnt_x") is not None:
        return tuple(content_file.whole_int(path, element, name, 0) for name in ("control_pnt_x", "control_pnt_y"))
    return None


def targets(world, folder):
    """Every (cell, what) the heroine or the apprentice must reach in the world."""
    found = [(start_cell(world), "the heroine's start"), (APPRENTICE_HOME, "the apprentice's home"),
             (APPRENTICE_EXIT, "the apprentice's exit")]
    files = sorted(name for name in os.listdir(folder) if name.startswith("o_") and name.endswith(".xml"))
    for name in files + ["c_car_window.xml"]:
        path = os.path.join(folder, name)
        for element in content_file.xml_root(path).iter():
            try:
                cell = control_point(path, element)
            except FloorError as error:
                raise FloorError(f"world {world}: {name} {element.tag}: {error}") from None
            if cell:
                found.append((cell, f"{name} {element.tag}"))
    tables_path = os.path.join(folder, "c_customer_tables.xml")
    tables = content_file.xml_root(tables_path)
    for layout in tables.iter():
        if re.fullmatch(r"set[0-9]+", layout.tag):
            for place in layout:
                cell = serving_cell(tables_path, place)
                found.append((cell, f"c_customer_tables.xml {layout.tag}/{place.tag}"))
    return found


def fill(grid, rectangles, value, where):
    for rectangle in rectangles:
        if len(rectangle) != 4:
            raise FloorError(f"{where}: {rectangle} is not [x1, y1, x2, y2]")
        x1, y1, x2, y2 = rectangle
        for y in range(max(y1, 0), min(y2, ROWS - 1) + 1):
            for x in range(max(x1, 0), min(x2, COLUMNS - 1) + 1):
                grid[y][x] = value


def floor_grid(room, own, world):
    grid = [[0] * COLUMNS for _ in range(ROWS)]
    fill(grid, room.get("walkable", []) + own.get("walkable", []), 1, f"world {world} walkable")
    fill(grid, room.get("blocked", []) + own.get("blocked", []), 0, f"world {world} blocked")
    return grid


def distances(grid, start):
    """Steps from start to every walkable cell reached, as the game's path search walks them."""
    steps = {start: 0}
    queue = collections.deque([start])
    while queue:
        x, y = queue.popleft()
        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= nx < COLUMNS and 0 <= ny < ROWS and grid[ny][nx] and (nx, ny) not in steps:
                steps[(nx, ny)] = steps[(x, y)] + 1
                queue.append((nx, ny))
    return steps


def check(grid, world, cells):
    problems = []
    for (x, y), what in cells:
        if not (0 <= x < COLUMNS and 0 <= y < ROWS) or not grid[y][x]:
            problems.append(f"{what} ({x}, {y}) is not on the floor")
    if problems:
        # An object names the same cell at each of its levels: one line for them all.
        raise FloorError(f"world {world}: " + "; ".join(dict.fromkeys(problems)))
    unique = sorted(set(cell for cell, _ in cells))
    names = {}
    for cell, what in cells:
        names.setdefault(cell, what)
    for cell in unique:
        steps = distances(grid, cell)
        for other in unique:
            if other not in steps:
                problems.append(f"{names[other]} {other} cannot be reached from {names[cell]} {cell}")
            elif steps[other] > PATH_LIMIT:
                problems.append(f"{names[other]} {other} is {steps[other]} steps from {names[cell]} {cell}")
        if problems:
            raise FloorError(f"world {world}: " + "; ".join(problems))


def path_xml(grid, world, folder_name):
    lines = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
             f"<!-- The walk grid of world {world} ({folder_name}), made by tools/levels/path_gen.py from "
             "assets/paths/floors.json: one element per walkable 16-pixel cell (x column, y row). -->",
             "<path>"]
    for y in range(ROWS):
        row = "".join(f"<p x=\"{x}\" y=\"{y}\"/>" for x in range(COLUMNS) if grid[y][x])
        if row:
            lines.append("  " + row)
    lines.append("</path>")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    floors_file, config, output = sys.argv[1:]
    try:
        floors = content_file.json_data(floors_file)
        os.makedirs(output, exist_ok=True)
        for number, own in sorted(floors["worlds"].items()):
            world = int(number)
            grid = floor_grid(floors["room"], own, world)
            check(grid, world, targets(world, os.path.join(config, own["folder"])))
            with open(os.path.join(output, f"path{world}.xml"), "w", encoding="utf-8") as out:
                out.write(path_xml(grid, world, own["folder"]))
    except content_file.Fault as fault:
        print(fault.line(), file=sys.stderr)
        return 1
    except (FloorError, OSError, KeyError, TypeError, ValueError) as error:
        print(f"ERROR: {floors_file}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
