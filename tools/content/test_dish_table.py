#!/usr/bin/python3
"""The dish table check passes on the built content and names each way a mini-game's dish and
the board's can part: a wanted plate of another dish, a dish picture of another world, a ship's
counter that shows a plain item, and a table entry whose products are not the counter's dish.

Usage: test_dish_table.py ASSETS_DIR ART_DIR
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_file  # noqa: E402
import dish_table  # noqa: E402

ASSETS, ART = sys.argv[1:3] if len(sys.argv) == 3 else (None, None)
# Only what the check reads: the mini-games' level files, the ship's supply file and the art tables.
COPIED = [os.path.join("config", game) for game in dish_table.day_dish.GAME_FOLDERS.values()] + [
    dish_table.day_dish.PIRATE_SUPPLY]


class DishTableTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.assets = os.path.join(self.scratch, "assets")
        self.art = os.path.join(self.scratch, "art")
        for path in COPIED:
            source, target = os.path.join(ASSETS, path), os.path.join(self.assets, path)
            if os.path.isdir(source):
                content_file.copy_tree(source, target)
            else:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                content_file.copy_file(source, target)
        content_file.copy_tree(ART, self.art)

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def edit(self, root, path, pattern, replacement):
        full = os.path.join(root, path)
        text = content_file.read_text(full)
        changed = re.sub(pattern, replacement, text, count=1)
        self.assertNotEqual(text, changed, f"{pattern} is not in {path}")
        with open(full, "w", encoding="utf-8") as f:
            f.write(changed)

    def problems(self):
        return "\n".join(dish_table.check(self.assets, self.art))

    def test_the_built_content_passes(self):
        self.assertEqual(self.problems(), "")

    def test_each_parting_is_named(self):
        cases = [
            ("assets", "config/minigame_flip_the_plate/level107.xml", r'need_object_type="5"',
             'need_object_type="4"', "level107.xml: hands over pirate_ship/20100 but shows pirate_ship/11100"),
            ("assets", "config/minigame_stacker/level302.xml", r'dishes/haunted_house/4',
             "dishes/tree_top/4", "level302.xml: hands over haunted_house/4 but shows tree_top/4"),
            ("assets", dish_table.day_dish.PIRATE_SUPPLY,
             r'(<dish_day_sub_100100 [^>]*?) texture="[^"]*"', r'\1 texture="restaurants/pirate_ship/items/mc_item01"',
             "the ship's counter of dish 100100 does not show"),
            ("art", "dishes/dishes.json", r'("submarine/3": \{[^}]*)"tomato"', r'\1"lettuce"',
             "the dish table's submarine/3 is not the counter's dish"),
        ]
        for root, path, pattern, replacement, expected in cases:
            with self.subTest(path=path):
                self.tearDown()
                self.setUp()  # a fresh copy: one fault at a time
                self.edit(getattr(self, root), path, pattern, replacement)
                self.assertIn(expected, self.problems())


if __name__ == "__main__":
    if ASSETS is None:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1])
