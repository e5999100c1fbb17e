#!/usr/bin/python3
"""Test of the shop line validator: the built line table and shop files pass, and each broken
copy fails with exactly its own line.

Usage: test_validate_shop_lines.py BUILT_ASSETS_DIR
Copies the built config/shop_lines.xml and every world's shop files into a scratch tree, checks
that they validate clean, then breaks one thing at a time and expects one "ERROR: " line
starting as the table says.
"""
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_file  # noqa: E402
import validate_shop_lines as validator  # noqa: E402

LINES = validator.LINES
PIRATE_SHOP = "config/pirate_ship/shop.xml"


def line(trees, name):
    return next(e for e in trees[LINES].getroot() if e.get("name") == name)


def set_step(name, index, **attributes):
    def apply(trees):
        line(trees, name)[index].attrib.update(attributes)
    return apply


def set_line(name, **attributes):
    def apply(trees):
        line(trees, name).attrib.update(attributes)
    return apply


def sell_unoffered(trees):
    trees[PIRATE_SHOP].getroot().find("mr_double").set("cost", "500")


def move_wall(trees):
    trees[PIRATE_SHOP].getroot().find("wall1").set("layer", "4")


def move_chili(trees):
    trees["config/log_ride/shop.xml"].getroot().find("chili").set("pos_x", "620")


def drop_element(trees):
    shop = trees[PIRATE_SHOP].getroot()
    shop.remove(shop.find("chili"))


CASES = (
    (set_step("heroine", 0, field="upgtansyy"), "ERROR: config/shop_lines.xml: line 'heroine': step 1: no record field 'upgtansyy'"),
    (set_step("chili", 1, id="48"), "ERROR: config/shop_lines.xml: line 'chili': step 2: id '48' is no upgrade id"),
    (set_step("chili", 1, id="14"), "ERROR: config/shop_lines.xml: line 'chili': step 2: id 14 is a decoration's"),
    (set_step("coffee", 1, id="11"), "ERROR: config/shop_lines.xml: line 'coffee': upgrade 11 is also in line 'chili' of world 1"),
    (set_step("warmer", 1, at="1"), "ERROR: config/shop_lines.xml: line 'warmer': step 2: at 1 does not rise above"),
    (set_step("cola", 0, hide="later"), "ERROR: config/shop_lines.xml: line 'cola': step 1: unknown hide 'later'"),
    (set_step("cola", 1, new_at_level="7"), "ERROR: config/shop_lines.xml: line 'cola': step 2: new_at_level only names"),
    (set_line("wall", base="17"), "ERROR: config/shop_lines.xml: line 'wall': base '17' is no decoration's base id"),
    (set_line("left station", worlds="0"), "ERROR: config/shop_lines.xml: line 'left station': worlds '0' lists no world"),
    (set_line("apprentice", requires="helper"), "ERROR: config/shop_lines.xml: line 'apprentice': requires 'helper' is not 'apprentice'"),
    (sell_unoffered, "ERROR: config/pirate_ship/shop.xml: <mr_double> is sold but no line of world 1 offers it"),
    (move_wall, "ERROR: config/pirate_ship/shop.xml: <wall1> stands at [512, 150, 4], its room piece <wall> at [512, 150, 1]"),
    (move_chili, "ERROR: config/log_ride/shop.xml: <chili> stands at [620, 300], its station in o_chili.xml at [305, 300]"),
    (drop_element, "ERROR: config/pirate_ship/shop.xml: no element <chili> for line 'chili'"),
)


def main():
    built = sys.argv[1]
    objects = {"pirate_ship": ("o_coffee_st.xml", "o_cola_st.xml", "o_main_left.xml")}
    files = [LINES] + ["config/%s/%s" % (w, f) for w in validator.WORLDS
                       for f in ("shop.xml", "shop_expert.xml", "interior.xml")
                       + objects.get(w, ("o_chili.xml", "o_jukebox.xml", "o_cola.xml", "o_granny.xml", "o_stove.xml"))]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        def write(trees=None):
            for name in files:
                os.makedirs(os.path.dirname(os.path.join(tmp, name)), exist_ok=True)
                if trees:
                    trees[name].write(os.path.join(tmp, name))
                else:
                    content_file.copy_file(os.path.join(built, name), os.path.join(tmp, name))
        write()
        clean = validator.validate(tmp)
        if clean:
            failures.append("the copied table is not clean: %s" % clean)
        for break_it, expected in CASES:
            trees = {name: ET.ElementTree(content_file.xml_root(os.path.join(built, name))) for name in files}
            break_it(trees)
            write(trees)
            errors = validator.validate(tmp)
            if len(errors) != 1 or not errors[0].startswith(expected):
                failures.append("expected one line %r, got %s" % (expected, errors))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
