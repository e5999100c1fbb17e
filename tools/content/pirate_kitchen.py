"""The pirate ship's kitchen files (config/pirate_ship/o_*.xml), checked beyond their names: every
clickable object has a hit polygon of at least three vertices and a control point, and every item
code a supply hands out (or a dish-of-the-day counter is named after) is a code of world 1.
"""
import os
import re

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


def problems(name, root):
    """The faults of one kitchen file, as (element name, problem) pairs."""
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
        day = re.fullmatch(r"dish_day_sub_(-?\d+)", tag)
        code = int(day.group(1)) if day else None
        if name == "o_supply_st.xml" and not day:
            item = element.get("item", "")
            code = int(item) if re.fullmatch(r"-?\d+", item) else -1
        if code is not None and not valid_code(code):
            found.append((tag, f"names item code {code}, which world 1 does not have"))
    return found


def check(validator, path, root):
    """Reports the faults of a file of config/pirate_ship through the validator."""
    if os.path.basename(os.path.dirname(path)) != "pirate_ship":
        return
    for tag, problem in problems(os.path.basename(path), root):
        validator.error(path, f"<{tag}> {problem}")
