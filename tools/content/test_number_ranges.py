#!/usr/bin/python3
"""Test that the content validator's number ranges are the game's readers' ranges.

Usage: test_number_ranges.py BUILT_ASSETS_DIR
The validator takes the range of an attribute (or INI key) from the game's readers, which name
it where they read it; its rules name it only where the readers cannot. For every number of
the built XML and INI files that a rule holds, the rule's range must be one the readers read
that name with (when they read it by name at all), and the readers' table must hold the readings
that stand for the rest (a price never negative, a cook's tickets a count); an attribute the
table takes for a text (NOT_NUMBERS) must be read with no range anywhere. A place that holds one
number is judged whole, as the game reads it, and only a list splits into words, holding as many
numbers as its reader reads (CASES). A fault is one line "ERROR: <file>: <element> <attribute>:
the rule's range <name>, the readers' <names>".
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_file  # noqa: E402
import number_ranges  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz"))
import content_sweep  # noqa: E402

# Readings the table must hold, one per kind of reader: the shop's price, the pirate cook's
# order tickets, the medals' numbers, a mini-game's level, an INI file's key, a name made with
# "%d", a reader whose range is passed through a family's reader and a helper that names the
# range in its body alone (the kitchen's and the tutorial's switches, buildRead::Flag).
EXPECTED_READINGS = [("cost", "Price"), ("max_num_orders", "Tickets"), ("index", "Medal"),
                     ("points_for_sub", "SmallCount"), ("quantity_of_cars_in_group_range", "SmallCount"),
                     ("scale3", "LineScale"), ("mood_for_bonus", "Mood"), ("power", "SmallCount"),
                     ("lock_all", "Flag")]


# Values judged as the game reads them: (file, element, attribute, value, the fault after
# "<element> <attribute> " or None). One number is the whole value ("1,5", "1 5", "1.5x" and ""
# are none, blanks around it are allowed); a list splits at blanks, commas and semicolons.
CASES = [
    # A level's own numbers, a guest's, a kitchen object's delay, a mini-game's clock: one number.
    ("config/levels/pack2.xml", "level1", "goal", "1,5", '"1,5" is no number'),
    ("config/levels/pack2.xml", "level1", "goal", "1 5", '"1 5" is no number'),
    ("config/levels/pack2.xml", "level1", "goal", "", '"" is no number'),
    # The game reads ASCII digits only: an Arabic-Indic three is no number to it.
    ("config/levels/pack2.xml", "level1", "goal", "\u0663", '"\u0663" is no number'),
    ("config/levels/pack2.xml", "level1", "goal", " 1500", None),
    ("config/levels/pack2.xml", "level1", "level_time", "1.5x", '"1.5x" is no number'),
    ("config/levels/pack2.xml", "level1", "level_time", "2e2", None),
    ("config/levels/pack_expert3.xml", "customer4", "count", "1,5", '"1,5" is no number'),
    ("config/levels/pack2.xml", "customer1", "time", "0x1F", '"0x1F" is no number'),
    ("config/log_ride/o_stove.xml", "level1", "cooking_delay", "1,5", '"1,5" is no number'),
    ("config/log_ride/o_stove.xml", "level1", "cooking_delay", "-1", "-1 is out of its range 0 to 100000"),
    ("config/minigame_up_in_the_air/level201.xml", "minigame", "level_time", "1 5", '"1 5" is no number'),
    ("config/minigame_stacker/level_default.xml", "minigame", "time", "1,5", '"1,5" is no number'),
    ("config/shop_lines.xml", "line", "cost", "1,000", '"1,000" is no number'),
    ("config/levels/tutorial2.xml", "step", "unlock_object", "stove, 2", None),
    # Lists: pairs a reader reads, positions and outlines no reader spells, the shop's worlds.
    ("config/log_ride/o_stove.xml", "level1", "control_pnt", "32, 15", None),
    ("config/log_ride/o_stove.xml", "level1", "pos", "380 170", None),
    ("config/levels/tutorial2.xml", "step", "hint_pos", "360,455", None),
    ("config/minigame_stacker/common.xml", "minigame", "plate_bbox", "-64 -10; 64 -10; 64 6", None),
    ("config/minigame_stacker/level201.xml", "minigame", "product_delay_start", "0.9,1.3", None),
    ("config/shop_lines.xml", "line", "worlds", "2 4 6", None),
    ("o_chili.xml", "mark_1", "offset", "12 1O", '"12 1O": "1O" is no number'),
    ("o_chili.xml", "mark_1", "offset", "12 1e30", "12 1e30 is out of its range -100000 to 100000"),
    # A list holds as many numbers as its reader reads: a pair two (one its reader spells, one no
    # reader spells, an INI key's), a colour three or four, each point of an outline two. Past
    # the most a reader reads, a word is not read at all.
    ("o_chili.xml", "mark_1", "offset", "5", '"5" holds 1 number where 2 are read'),
    ("o_chili.xml", "mark_1", "offset", "1 2 3", '"1 2 3" holds 3 numbers where 2 are read'),
    ("o_chili.xml", "mark_1", "offset", "1 2 x", '"1 2 x" holds 3 numbers where 2 are read'),
    ("o_chili.xml", "mark_1", "offset", ";1,2, ", None),
    ("config/log_ride/o_stove.xml", "level1", "pos", "380", '"380" holds 1 number where 2 are read'),
    ("config/log_ride/o_stove.xml", "level1", "time_coals", "5 6 7", '"5 6 7" holds 3 numbers where 2 are read'),
    ("config/minigame_stacker/level201.xml", "minigame", "product_delay_start", "0.9",
     '"0.9" holds 1 number where 2 are read'),
    ("config/levels/tutorial2.xml", "step", "hint_pos", "360,455,1", '"360,455,1" holds 3 numbers where 2 are read'),
    ("config/log_ride/dish_of_the_day.xml", "level1", "text_color", "255 0", '"255 0" holds 2 numbers where 3 to 4 are read'),
    ("config/log_ride/dish_of_the_day.xml", "level1", "text_color", "255 0 0 128 9",
     '"255 0 0 128 9" holds 5 numbers where 3 to 4 are read'),
    ("config/log_ride/dish_of_the_day.xml", "level1", "text_color", "255 0 0", None),
    ("config/log_ride/dish_of_the_day.xml", "level1", "text_color", "300 0 0", "300 0 0 is out of its range 0 to 255"),
    ("config/minigame_stacker/common.xml", "minigame", "plate_bbox", "-64 -10; 64; 64 6",
     '"-64 -10; 64; 64 6": "64" holds 1 number where 2 are read'),
    ("config/minigame_stacker/common.xml", "minigame", "plate_bbox", "-64 -10;; 64 6;", None),
    ("config/tree_top/rollercoaster.ini", "CAR", "position", "-150", '"-150" holds 1 number where 2 are read'),
    # The shop's worlds are words between blanks: "2,4" is one word, and no number.
    ("config/shop_lines.xml", "line", "worlds", "2,4", '"2,4" is no number'),
    ("config/shop_lines.xml", "line", "worlds", "", '"" is no number'),
    # A place no reader or rule names: any numbers, each within kAmount.
    ("config/curves/menu_main.xml", "Point1", "left_anchor", "-1,12.566", None),
    # An INI key as its reader keeps it: blanks outside quotes dropped ("1 5" is 15).
    ("config/cutscenes/comic1.ini", "scene1", "time", "1,5", '"1,5" is no number'),
    ("config/cutscenes/comic1.ini", "scene1", "time", "1 5", None),
]
# Readers that read a list of numbers, in its shape, and readers of one (None), as the table finds
# them.
LIST_READINGS = [("offset", number_ranges.PAIR), ("control_pnt", number_ranges.PAIR),
                 ("product_x_range", number_ranges.PAIR), ("flow_off", number_ranges.PAIR),
                 ("text_color", number_ranges.COLOUR), ("cost", None), ("cooking_delay", None),
                 ("tansy_cursor_offset", None), ("count", None)]


def case_faults():
    """The faults of the cases judged otherwise than the game reads them."""
    faults = []
    for path, element, attribute, value, expected in CASES:
        where = f"{element} {attribute}"
        if path.endswith(".ini"):
            rules, value = number_ranges.INI_RULES, number_ranges.ini_value(value)
        else:
            rules = number_ranges.RULES
        fault = number_ranges._check(rules, path, element, attribute, value, where)
        if fault != (f"{where} {expected}" if expected else None):
            faults.append(f"{path}: {where}=\"{value}\" gives {fault!r}, not {expected!r}")
    # The sweeps judge a value as the validator does.
    for value in ("\u0663", "1\u20035", "\uff11"):
        if content_sweep.NUMBER.fullmatch(value) or content_sweep.NUMERIC_VALUE.fullmatch(value):
            faults.append(f"the content sweep takes {value!r} for a number")
    for attribute, shape in LIST_READINGS:
        if number_ranges.read_shapes(attribute) != {shape}:
            faults.append(f"{attribute} is read as {shape or 'one number'}, yet the table finds "
                          f"{number_ranges.read_shapes(attribute)}")
    return faults


def numeric(value):
    return number_ranges.NUMBERS_ONLY.fullmatch(value) is not None


def disagreement(rules, rel, element, attribute):
    """The fault of a rule that holds the place to a range its readers do not read it with."""
    rule = number_ranges._rule(rules, rel, element, attribute)
    read = number_ranges.reader_ranges(attribute)
    if rule is None or not read or rule in read:
        return None
    return f"{element} {attribute}: the rule's range {rule}, the readers' {', '.join(sorted(read))}"


def main():
    assets = os.path.abspath(sys.argv[1])
    faults = case_faults()
    for attribute, expected in EXPECTED_READINGS:
        if expected not in number_ranges.reader_ranges(attribute):
            faults.append(f"the readers' table has no reading of {attribute} with k{expected}")
    # A window style's key (the credits' "fontsize") and a blackboard key are no attribute of a
    # content file: their readings give no attribute a range.
    for key in ("fontsize", "fp_mg_curr_subs"):
        read = number_ranges.reader_ranges(key)
        if read:
            faults.append(f"{key} is a key of a style or the blackboard, yet taken for an attribute read with "
                          f"k{', k'.join(sorted(read))}")
    # An attribute taken as a text must not be read as a number anywhere.
    for _, _, attribute in number_ranges.NOT_NUMBERS:
        read = number_ranges.reader_ranges(attribute)
        if read:
            faults.append(f"{attribute} is no number in the table, yet read with k{', k'.join(sorted(read))}")
    checked = 0
    for folder, _, files in os.walk(assets):
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            if any(re.fullmatch(pattern, rel) for pattern in number_ranges.TABLE_READ):
                continue
            if name.endswith(".xml"):
                try:
                    root = content_file.xml_root(path)
                except content_file.Fault:
                    continue
                places = ((e.tag, a) for e in root.iter() for a, v in e.attrib.items() if numeric(v))
                rules = number_ranges.RULES
            elif name.endswith(".ini"):
                try:
                    parser = content_file.ini(path)
                except content_file.Fault:
                    continue
                places = ((s, k) for s in parser.sections() for k, v in parser.items(s, raw=True)
                          if numeric(v.strip('"')))
                rules = number_ranges.INI_RULES
            else:
                continue
            for element, attribute in set(places):
                checked += 1
                fault = disagreement(rules, rel, element, attribute)
                if fault:
                    faults.append(f"{rel}: {fault}")
    for fault in sorted(faults):
        print("ERROR:", fault)
    print(f"test_number_ranges: {checked} places of numbers checked against {len(number_ranges.READERS)} readings, "
          f"{'passed' if not faults else 'FAILED'}")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
