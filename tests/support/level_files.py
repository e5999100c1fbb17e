#!/usr/bin/python3
"""The files each story level is built from, as the level validator lists them
(tools/levels/kitchen.py level_files: the game's table and its rules for named files, read as
data), for the test that holds the game's level start to the same list: one line
"<world> <mode> <level>: <file>@<root> ..." ("-" for any root) for every level of both packs of
every world, the working record growing by each level's grants as the validator reads a pack.

Usage: level_files.py ASSETS
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "levels"))
import kitchen  # noqa: E402


def main():
    assets = sys.argv[1]
    for world in sorted(kitchen.WORLDS):
        grants = dict(kitchen.GRANTS, **(kitchen.PIRATE_GRANTS if world == 1 else {}))
        for mode, pack in enumerate((f"pack{world}.xml", f"pack_expert{world}.xml")):
            record = dict(kitchen.DEFAULT_RECORD)
            levels = ET.parse(os.path.join(assets, "config", "levels", pack)).getroot()
            for level in levels:
                number = re.fullmatch(r"level(\d+)", level.tag)
                if not number:
                    continue
                kitchen.grant(record, level.attrib, grants)
                files = [f"{file}@{root or '-'}" for file, root in kitchen.level_files(assets, world, record)]
                print(f"{world} {mode} {number.group(1)}: {' '.join(files)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
