"""The pirate ship's kitchen files (config/pirate_ship/o_*.xml), checked beyond their names: every
clickable object has a hit polygon of at least three vertices and a control point, and every item
code a supply hands out (or a dish-of-the-day counter is named after) is a code of world 1. The
fryers' and grills' times leave room for their bars and requests (an overcooking bar needs more
than 7 seconds, the speed upgrade must leave some cooking, a request and its wait end before the
cooking, with either bakeware), the cook and the heroine walk, and the heroine's depth layers
rise down the screen.
"""
import os
import re

import number_ranges

SIMPLE_CODES = {2, 3, 4, 5, 6, 7, 9, 10, 12, 15, 16, 19, 22, 23, 36, 50, 51, 52, 53, 100}
# The values each place of a dish may hold, from the top place down.
PLACES = ((1000000, (1000000, 2000000)), (100000, (100000, 200000)), (10000, (10000, 20000)),
          (1000, (1000,)))
# File: where its clickable objects are (the root itself, or its children).
OBJECT_FILES = {"o_supply_st.xml": "children", "o_trashbin.xml": "root", "o_food_holder_st.xml": "children",
                "o_coffee_st.xml": "root", "o_cola_st.xml": "children"}


def valid_code(code):
    if code in SIMPLE_CODES:
        return True
    if code <= 100 or code >= 10000000:
        return False
    rest = code
    for place, values in PLACES:
        value = rest // place * place
        if value and value not in values:
            return False
        rest -= value
    return rest in (0, 100)


def _vertices(element):
    bbox = element.find("bbox")
    return len(bbox.attrib) // 2 if bbox is not None else 0


def _placed(element):
    # A cola tap is placed by its "cola01" child.
    place = element.find("cola01")
    return place if place is not None else element


# The fryers' and grills' item slots in use.
STATION_SLOTS = {"o_main_left.xml": ("01", "02"), "o_main_right.xml": ("01",)}


def _number(element, name):
    """The attribute's number as the station reads it: 0 when absent; None when present but no
    number, which the number check names (number_ranges.py), so the rules that need it are left."""
    text = element.get(name)
    return 0.0 if text is None else number_ranges.whole_number(text)


def _station_problems(name, root):
    found = []
    common = root.find("common")
    if common is None:
        return [("common", "is missing")]
    if root.find("bbox_station") is None or len(root.find("bbox_station").attrib) // 2 < 3:
        found.append(("bbox_station", "has no hit polygon of three vertices"))
    decrease = _number(common, "upg_time_decrease")
    delay = _number(common, "operation_delay_time_max")
    waits = (_number(common, "operation_wait_time"), _number(common, "upg_operation_wait_time"))
    for slot in STATION_SLOTS[name]:
        cook, bad = _number(common, f"cook_time_item{slot}"), _number(common, f"bad_time_item{slot}")
        if bad is not None and bad <= 7:
            found.append(("common", f"bad_time_item{slot} {bad:g} is not above 7"))
        if None in (cook, decrease):
            continue
        if cook <= decrease:
            found.append(("common", f"cook_time_item{slot} {cook:g} is not above upg_time_decrease {decrease:g}"))
        for wait, upgraded in zip(waits, (cook, cook - decrease)):
            if None not in (delay, wait) and delay + wait >= upgraded:
                found.append(("common", f"a request ({delay:g} + {wait:g} s) outlasts cooking of {upgraded:g} s"))
    for element in root:
        if element.tag.startswith("station") and (element.get("control_pnt_x") is None
                                                   or element.get("control_pnt_y") is None):
            found.append((element.tag, "has no control point"))
    return found


def _centre_problems(root):
    cook = root.find("cook")
    if cook is None:
        return [("cook", "is missing")]
    found = []
    if _number(cook, "speed") <= 0:
        found.append(("cook", "does not walk (speed)"))
    bbox = root.find("bbox_item_place")
    if bbox is None or len(bbox.attrib) // 2 < 3:
        found.append(("bbox_item_place", "has no hit polygon of three vertices"))
    return found


def _tansy_problems(root):
    found = []
    if _number(root, "speed") <= 0:
        found.append((root.tag, "does not walk (speed)"))
    layers = root.find("layers")
    ys = []
    for n in range(1, 1000):
        entry = layers.find(f"layer{n}") if layers is not None else None
        if entry is None:
            break
        ys.append(_number(entry, "y"))
    if any(later <= earlier for earlier, later in zip(ys, ys[1:])):
        found.append(("layers", "do not rise down the screen (y ascending)"))
    return found


def problems(name, root):
    """The faults of one kitchen file, as (element name, problem) pairs."""
    if name in STATION_SLOTS:
        return _station_problems(name, root)
    if name == "o_main_center.xml":
        return _centre_problems(root)
    if name == "c_tansy.xml":
        return _tansy_problems(root)
    where = OBJECT_FILES.get(name)
    if where is None:
        return []
    found = []
    for element in (list(root) if where == "children" else [root]):
        tag = element.tag
        if _vertices(element) < 3:
            found.append((tag, "has no hit polygon of three vertices (bbox)"))
        placed = _placed(element)
        if placed.get("control_pnt_x") is None or placed.get("control_pnt_y") is None:
            found.append((tag, "has no control point"))
        day = re.fullmatch(r"dish_day_sub_(-?[0-9]+)", tag)
        code = int(day.group(1)) if day else None
        if name == "o_supply_st.xml" and not day:
            # As the supply reads it: 0 when absent; no number is the number check's to name.
            code = number_ranges.whole_int(element.get("item", "0"))
        if code is not None and not valid_code(code):
            found.append((tag, f"names item code {code}, which world 1 does not have"))
    return found


def check(validator, path, root):
    """Reports the faults of a file of config/pirate_ship through the validator."""
    if os.path.basename(os.path.dirname(path)) != "pirate_ship":
        return
    for tag, problem in problems(os.path.basename(path), root):
        validator.error(path, f"<{tag}> {problem}")
