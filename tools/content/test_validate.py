#!/usr/bin/python3
"""Test of the content validator: a broken fixture fails with each fault named once.

Usage: test_validate.py FIXTURE_DIR BUILT_ASSETS_DIR
The fixture's XML files are copied beside a real built picture and a real built sound cut
short, then the validator must report exactly the missing picture, the truncated Ogg, the XML
that does not parse, the kitchen of a world breaking its rules (a product without a picture, a
plate it lets be built that no recipe can finish), a kitchen object's time of 0, its click marks
out of range, a mark's offset pair out of range, a mark's layer and offset that are no numbers
(only the whole value is one), a mark's offset of one number where a pair is read, a stove's delay and recharge time and a fryer's bar time that are
no numbers ("1,5", "1 5": one line each, not a second for the rule the number would have kept),
an animation frame's x the engine reads as no number (and none for numbers it reads, such as
"0.0" or "+4"), a rollercoaster without a car
picture, with its car's position pair and its groups of cars out of range, the faults of two pirate kitchen files, and a
missing file and a folder standing for a picture, each named from the assets' root by a file in a
subfolder (once, though named twice), each with the file that names it, and nothing else. Then the pirate ship's built files beside its pack, one missing, one with another root and
one beyond a content file's size: each is named once, as a file its levels are built from or one
too large for the game to read. Last, names inside the log ride's files that the game finds no
file by (the cook's burner file and the drive-through's curve set spelled other than exactly) and
the drive-through's curve set without its count: each adds one line to what the built files give.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_file  # noqa: E402
import number_ranges  # noqa: E402
import validate  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = [
    "ERROR: anim_unread.xml: frame 1 lacks a whole-number x, y, w or h",
    "ERROR: broken.xml: does not parse (",
    "ERROR: click.ogg: Ogg stream truncated at byte",
    "ERROR: config/log_ride/items.xml: no item for the product 'meat'",
    "ERROR: config/log_ride/o_stove.xml: level1 can be clicked but has no control_pnt",
    "ERROR: config/log_ride/o_stove.xml: level1 cooking_delay \"1,5\" is no number",
    "ERROR: config/log_ride/o_stove.xml: level1 time_recharge \"1 5\" is no number",
    "ERROR: config/log_ride/o_stove.xml: level2 warns of the burn after it happens",
    "ERROR: config/log_ride/recipes.xml: in log_ride no recipe can be finished from a plate of meat, cola (put on in that order)",
    "ERROR: config/pirate_ship/o_main_left.xml: <common> bad_time_item01 5 is not above 7",
    "ERROR: config/pirate_ship/o_main_left.xml: common bad_time_item02 \"1,5\" is no number",
    "ERROR: config/pirate_ship/o_supply_st.xml: <raw_left_1> has no control point",
    "ERROR: config/pirate_ship/o_supply_st.xml: <raw_left_1> has no hit polygon of three vertices (bbox)",
    "ERROR: config/pirate_ship/o_supply_st.xml: <souse_3> names item code 3000000, which world 1 does not have",
    "ERROR: o_chili.xml: checkmarks count 2147483647 is out of its range 0 to 10",
    "ERROR: o_chili.xml: level1 time_recharge 0 is not positive",
    "ERROR: o_chili.xml: mark_1 offset 12 1e30 is out of its range -100000 to 100000",
    "ERROR: o_chili.xml: mark_2 layer \"1O\" is no number",
    "ERROR: o_chili.xml: mark_3 offset \"0x1F, 4\": \"0x1F\" is no number",
    "ERROR: o_chili.xml: mark_4 offset \"5\" holds 1 number where 2 are read",
    "ERROR: rollercoaster.ini: [CAR] position 100,-2147483647 is out of its range -100000 to 100000",
    "ERROR: rollercoaster.ini: [COMMON] quantity_of_cars_in_group_range 1,1000000 is out of its range 0 to 100",
    "ERROR: rollercoaster.ini: rollercoaster has no CAR key texture1",
    "ERROR: screens/frame.png: is a folder, not a file (named by screens/board.xml)",
    "ERROR: screens/lost.xml: missing file (named by screens/board.xml)",
    "ERROR: ui/missing_button.png: missing picture (named by menu.xml)",
]


def main():
    fixture, built = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        tree = os.path.join(tmp, "assets")
        content_file.copy_tree(fixture, tree)
        os.makedirs(os.path.join(tree, "ui"))
        os.makedirs(os.path.join(tree, "screens", "frame.png"))
        content_file.copy_file(os.path.join(built, "ui", "logo.png"), os.path.join(tree, "ui", "logo.png"))
        data = content_file.read_bytes(os.path.join(built, "audio", "sfx", "click.ogg"))
        with open(os.path.join(tree, "click.ogg"), "wb") as f:
            f.write(data[:len(data) * 2 // 3])
        result = subprocess.run([sys.executable, os.path.join(HERE, "validate.py"), tree],
                                capture_output=True, text=True)
    errors = sorted(line for line in result.stdout.splitlines() if line.startswith("ERROR: "))
    print(result.stdout, end="")
    ok = result.returncode == 1 and len(errors) == len(EXPECTED) and all(
        line.startswith(expected) for line, expected in zip(errors, EXPECTED))
    if ok and not any(line.startswith("ERROR: click.ogg") and "(named by menu.xml)" in line for line in errors):
        ok = False
    if not ok:
        print(f"test_validate: FAILED, expected lines starting {EXPECTED}")
    failures = check_level_sources(built) + check_names(built)
    for failure in failures:
        print("test_validate: FAILED,", failure)
    ok = ok and not failures
    print("test_validate:", "passed" if ok else "FAILED")
    return 0 if ok else 1


SHIP = "config/pirate_ship"
SOURCE_EXPECTED = [
    f"ERROR: {SHIP}/c_car_window.xml: the root is <other>, not <c_car_window>: the levels of world 1 are built from it",
    f"ERROR: {SHIP}/c_customers_queue.xml: {number_ranges.FILE_MAX_BYTES + 41} bytes, more than the "
    f"{number_ranges.FILE_MAX_BYTES} it may hold",
    f"ERROR: {SHIP}/o_cola_st.xml: missing: the levels of world 1 are built from it",
]


def check_level_sources(built):
    """The ship's files beside its pack, three of them broken: the faults, or none."""
    with tempfile.TemporaryDirectory() as tree:
        for name in ["config/levels/pack1.xml", "config/levels/tutorial.xml", "config/c_customers_boxes.xml"] + [
                f"{folder}/{f}" for folder in (SHIP, "config/curves") for f in os.listdir(os.path.join(built, folder))
                if f.endswith((".xml", ".ini"))]:
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            content_file.copy_file(os.path.join(built, name), os.path.join(tree, name))
        os.remove(os.path.join(tree, SHIP, "o_cola_st.xml"))
        with open(os.path.join(tree, SHIP, "c_car_window.xml"), "w", encoding="utf-8") as f:
            f.write("<other/>")
        with open(os.path.join(tree, SHIP, "c_customers_queue.xml"), "w", encoding="utf-8") as f:
            f.write("<customers_queue>" + " " * (number_ranges.FILE_MAX_BYTES + 5) + "</customers_queue>\n")
        validator = validate.Validator(tree)
        validator.check_file(os.path.join(tree, SHIP, "c_customers_queue.xml"), None)
        validator.check_level_sources()
        errors = sorted(validator.errors)
    if errors != SOURCE_EXPECTED:
        return [f"the ship's files: expected {SOURCE_EXPECTED}, got {errors}"]
    return []


PRIMUS = "config/log_ride/o_primus.xml"
CAR_CURVES = "config/curves/car_log_ride.xml"
SPELLED = "missing or not opened: the game finds a file by its name spelled exactly, and this one"
# (file, its text, the text broken, the line the broken text adds)
NAMES = [
    (file, f'{attribute}="{name}"', f'{attribute}="{broken}"', f"ERROR: {broken}: {SPELLED} {why} (named by {file})")
    for file, attribute, name in (("config/log_ride/o_granny.xml", "file", PRIMUS),
                                  ("config/log_ride/c_car_window.xml", "curve", CAR_CURVES))
    for broken, why in ((f"./{name}", 'has a "." part'), (name.replace("/", "//", 1), "has an empty part"),
                        (name.replace("/", "/../config/", 1), 'has a ".." part'),
                        (name.replace("/", "\\"), "has a backslash"), (f"{name} ", "has a blank at an end"),
                        (name.upper(), "has upper-case letters"))
] + [
    # Named without the extension the file has: the game takes a curve set's name as written.
    ("config/log_ride/c_car_window.xml", f'curve="{CAR_CURVES}"', f'curve="{CAR_CURVES[:-4]}"',
     f"ERROR: {CAR_CURVES[:-4]}: missing curve (named by config/log_ride/c_car_window.xml)"),
    # Without its count the curve reader takes none of its curves.
    (CAR_CURVES, '<Curves folder_count="0" count="4">', '<Curves folder_count="0">',
     f"ERROR: {CAR_CURVES}: has no curves: the levels of world 2 are built from it"),
]


def check_names(built):
    """The log ride's files, each case of NAMES broken in turn: the failures, or none."""
    def errors(tree):
        validator = validate.Validator(tree)
        for file in ("config/log_ride/o_granny.xml", "config/log_ride/c_car_window.xml"):
            validator.check_file(os.path.join(tree, file), None)
        validator.check_level_sources()
        return set(validator.errors)

    failures = []
    with tempfile.TemporaryDirectory() as tree:
        for folder in ("config/levels", "config/log_ride", "config/curves"):
            content_file.copy_tree(os.path.join(built, folder), os.path.join(tree, folder))
        content_file.copy_file(os.path.join(built, "config/c_customers_boxes.xml"),
                               os.path.join(tree, "config/c_customers_boxes.xml"))
        sound = errors(tree)
        for file, text, broken, expected in NAMES:
            original = content_file.read_text(os.path.join(built, file))
            if text not in original:
                failures.append(f"{file} holds no {text}")
                continue
            with open(os.path.join(tree, file), "w", encoding="utf-8") as f:
                f.write(original.replace(text, broken))
            added = sorted(errors(tree) - sound)
            with open(os.path.join(tree, file), "w", encoding="utf-8") as f:
                f.write(original)
            if added != [expected]:
                failures.append(f"{file} with {broken}: expected [{expected!r}], got {added}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
