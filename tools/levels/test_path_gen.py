#!/usr/bin/python3
"""Checks path_gen.py on a small world: a sound floor gives its walk grid, the same bytes each
time, and each broken case stops the generator with an "ERROR: " line naming what is wrong.

Usage: test_path_gen.py
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "path_gen.py")

# Every cell the world needs lies on row 15 to 27 between columns 0 and 69.
ROOM = {"walkable": [[0, 15, 69, 27]], "blocked": []}
TABLES = ('<c_customer_tables><customer_places><set2><place1 chair_pos_x="628" chair_pos_y="440"/>'
          '</set2></customer_places></c_customer_tables>')


def run(folder, room, stove_point="32 15"):
    config = os.path.join(folder, "config")
    world = os.path.join(config, "log_ride")
    os.makedirs(world, exist_ok=True)
    with open(os.path.join(world, "o_stove.xml"), "w") as f:
        f.write(f'<o_stove><center><level1 control_pnt="{stove_point}"><trigger control_pnt="{stove_point}"/>'
                '</level1></center></o_stove>')
    with open(os.path.join(world, "c_car_window.xml"), "w") as f:
        f.write('<c_car_window control_pnt_x="10" control_pnt_y="15"/>')
    with open(os.path.join(world, "c_customer_tables.xml"), "w") as f:
        f.write(TABLES)
    floors = os.path.join(folder, "floors.json")
    with open(floors, "w") as f:
        json.dump({"room": room, "worlds": {"2": {"folder": "log_ride"}}}, f)
    out = os.path.join(folder, "out")
    result = subprocess.run([sys.executable, GENERATOR, floors, config, out], capture_output=True, text=True)
    grid = None
    if result.returncode == 0:
        grid = content_file.read_bytes(os.path.join(out, "path2.xml"))
    return result, grid


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        first, grid = run(folder, ROOM)
        second, again = run(folder, ROOM)
        if first.returncode != 0 or grid != again or b'<p x="38" y="27"/>' not in grid:
            failures.append(f"a sound floor: status {first.returncode}, {first.stderr.strip()}")
    # A wall across column 40 cuts the apprentice's home and exit off from the start.
    walled = {"walkable": ROOM["walkable"], "blocked": [[40, 15, 40, 27]]}
    # A floor winding over 252 steps from the start, through rows 29 to 47 and up to the exit.
    winding = {"walkable": [[0, 15, 23, 15], [0, 15, 0, 29], [0, 47, 69, 47], [69, 27, 69, 47],
                            [38, 27, 69, 27], [56, 22, 56, 27]]
               + [[0, row, 67, row] for row in range(29, 47, 2)]
               + [[67 if row % 4 == 2 else 0, row, 67 if row % 4 == 2 else 0, row] for row in range(30, 47, 2)],
               "blocked": []}
    cases = [("a control point off the floor", ROOM, "32 30", "o_stove.xml level1 (32, 30) is not on the floor"),
             ("a cut-off part of the floor", walled, "32 15", "cannot be reached"),
             ("a cell beyond the path limit", winding, "10 15", "steps from"),
             ("a broken control point", ROOM, "32", "is not two numbers")]
    for name, room, point, expected in cases:
        with tempfile.TemporaryDirectory() as folder:
            result, _ = run(folder, room, point)
            if result.returncode != 1 or "ERROR: " not in result.stderr or expected not in result.stderr:
                failures.append(f"{name}: status {result.returncode}, {result.stderr.strip()}")
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
