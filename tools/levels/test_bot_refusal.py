#!/usr/bin/python3
"""Test of the level bot's refusal: a level the game's level start would refuse is not played.

Usage: test_bot_refusal.py BOT BUILD_ROOT
Copies the built resources, breaks level 1 of one pack at a time (the ship's and the log ride's:
a group of a billion, a negative group, no goal, goals that play clamps to one value, no seats,
no guests, a guest who would come after closing time, an order no kitchen of the world makes,
the level missing) and runs the bot on it: each run names the fault in one "ERROR: " line of the
check on stderr (besides the lines of the numbers play clamps), reports the level with goal 0 as
lost and exits 1. So does a file the level is built from beside its pack (one named inside another
among them), cut short, gone or a folder, and a pack cut short, with that one line alone. The
unbroken level of the same copy still plays. A bot with no resources beside it and no --root
names the folder it looked for in one line and exits 2.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# (story level, pack, how level 1 is broken, the start of the expected line after "level 1: ")
CASES = [
    (1, "pack1.xml", lambda level: level.find("line1/customer1").set("count", "1000000000"),
     "level1/line1/customer1: count 100 (written 1000000000) is not 1 or 2"),
    (11, "pack2.xml", lambda level: level.find("line1/customer1").set("count", "-3"),
     "level1/line1/customer1: count 0 (written -3) is not 1 or 2"),
    (11, "pack2.xml", lambda level: level.attrib.pop("goal"), "level1/goal: no score above 0"),
    (1, "pack1.xml", lambda level: level.remove(level.find("places")), "level1/places: no seat"),
    (11, "pack2.xml", lambda level: [level.remove(line) for n in range(1, 8) for line in level.findall(f"line{n}")],
     "level1/line1: no guest on lines 1 to 6 and no car on line 7"),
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


def run(bot, root, level):
    with tempfile.TemporaryDirectory() as home:
        # The null sound device: a machine without one would add its own line to the run's.
        env = dict(os.environ, XDG_DATA_HOME=home, HOME=home, ALSOFT_DRIVERS="null")
        return subprocess.run([bot, "--root", root, "--level", str(level)], capture_output=True, text=True,
                              env=env, check=False, timeout=600)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    bot, build_root = sys.argv[1], sys.argv[2]
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(os.path.join(build_root, "resources"), os.path.join(scratch, "resources"), symlinks=True)
        levels = os.path.join(scratch, "resources", "assets", "config", "levels")
        for story, pack, breaks, expected in CASES:
            path = os.path.join(levels, pack)
            original = open(path, encoding="utf-8").read()
            tree = ET.ElementTree(ET.fromstring(original))
            breaks(tree.getroot().find("level1"))
            tree.write(path, encoding="unicode")
            done = run(bot, scratch, story)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            line = f"ERROR: config/levels/{pack}: level 1: {expected}"
            # The check's lines; a number out of its range is named by its reader as well.
            errors = [l for l in done.stderr.splitlines() if l.startswith(f"ERROR: config/levels/{pack}: level ")]
            problems = []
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
            original = open(path, encoding="utf-8").read()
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
