"""The numbers of the built content held to the ranges the game reads them with.

The ranges are the game's own: the lines "inline constexpr sRange k<Name>{min, max};" of
game/framework/content_number.h. An attribute (or INI key) the rules below name must hold a
number within its range; every other attribute that is one number or a list of numbers holds each
within kAmount, the widest range the game's readers keep values in. A fault is one line
"<element> <attribute> <value> is out of its range <min> to <max>".
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "framework",
                      "content_number.h")
RANGE_LINE = re.compile(r"inline constexpr sRange k(\w+)\{([-+0-9.eE]+), ([-+0-9.eE]+)\};")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
NUMBERS_ONLY = re.compile(r"\s*(?:[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?[\s,;]*)+")

# (file path pattern, element pattern, attribute pattern, range name); the first match rules.
RULES = (
    (r".*", r"checkmarks", r"count", "Marks"),
    (r"config/.*/o_.*\.xml", r".*", r"max_order_count", "Tickets"),
    (r".*", r"customers_queue", r"num_places_in_queue", "LinePlaces"),
    (r".*", r".*", r"(.*_)?layer(\d|_off|_offset)?|item_\d+_layer_off|.*_layer_off", "Layer"),
    (r"config/minigame_stacker/common\.xml", r".*", r"product_slot_count", "Slots"),
    (r"config/minigame_.*", r".*", r"same_products_required|diff_products_required|order_size|"
     r"(start|end)_object_quantity|max_object_type|need_object_type|points_for_sub", "SmallCount"),
    (r"config/minigame_.*", r".*", r"product_bad_ratio_(start|finish)", "Ratio"),
    (r"config/minigame_.*", r".*", r"time|bonus_time|combo_time|delay|skip_timer|(start|end)_object_show_time|"
     r"product_delay_(start|finish)", "Seconds"),
    (r"config/minigame_stacker/.*", r".*", r"tansy_.*|product_finish_y|product_(x|start_y)_range|"
     r"product_(good|bad)_speed_(start|finish)", "Coordinate"),
    (r"config/minigame_hog/.*", r".*", r"pos_[xy]", "Coordinate"),
    (r"config/.*/shop(_expert)?\.xml", r".*", r"max_num_buttons_in_list", "SmallCount"),
    (r"config/.*/shop(_expert)?\.xml", r".*", r"cost", "Points"),
    (r"config/.*/scores\.xml", r"scores", r".*", "Points"),
    (r"config/.*/shop(_expert)?\.xml", r".*", r".*(pos|off)_[xy]2?", "Coordinate"),
    (r"config/sounds\.xml", r".*", r"volume", "Percent"),
    (r"config/sounds\.xml", r".*", r"delay", "Milliseconds"),
    (r"config/sounds\.xml", r".*", r"max_instances", "SmallCount"),
    (r"config/.*", r"time_.*", r"min|max|val", "Seconds"),
    (r"config/levels/pack(_expert)?\d+\.xml", r"level\d+", r"level_time", "Seconds"),
    (r"config/levels/pack(_expert)?\d+\.xml", r"level\d+", r"goal|min_goal|expert", "Points"),
    (r"config/levels/intro\.xml", r".*", r"off_[xy]", "Coordinate"),
    (r".*", r".*", r"time_coals", "Seconds"),
    (r"config/minigame_.*", r"bbox_object|start_points|end_points", r".*", "Coordinate"),
    (r"config/minigame_.*", r".*", r"(plate_)?bbox|.*_position", "Coordinate"),
    (r"config/.*/interior\.xml", r".*", r"(pos|from|to)_[xy]", "Coordinate"),
    (r"config/.*/interior\.xml", r"prop", r"seconds|start", "Seconds"),
    # Positions, offsets and hint points of the kitchens, their marks and tutorials.
    (r".*", r".*", r"pos|control_pnt|offset(_.*)?|.*_(off|offset|pos)", "Coordinate"),
)
INI_RULES = (
    (r".*rollercoaster\.ini", r"COMMON", r"quantity_of_cars_in_group_range", "SmallCount"),
    (r".*rollercoaster\.ini", r"COMMON", r"delay_between_car_groups_range", "Seconds"),
    (r".*rollercoaster\.ini", r"CAR", r"position", "Coordinate"),
    (r".*rollercoaster\.ini", r"CAR", r"scale", "Scale"),
    (r"config/cutscenes/.*", r".*", r"width", "Size"),
    (r".*", r".*", r"layer", "Layer"),
)


def read_ranges(header=HEADER):
    with open(header, encoding="utf-8") as f:
        return {m.group(1): (float(m.group(2)), float(m.group(3))) for m in RANGE_LINE.finditer(f.read())}


RANGES = read_ranges()


def _rule(rules, path, element, attribute):
    for file_pattern, element_pattern, attribute_pattern, name in rules:
        if (re.fullmatch(file_pattern, path) and re.fullmatch(element_pattern, element)
                and re.fullmatch(attribute_pattern, attribute)):
            return name
    return None


def _fault(where, value, name):
    """The fault of a value against the named range (every number of a list), or None."""
    low, high = RANGES[name]
    for text in NUMBER.findall(value):
        number = float(text)
        if not low <= number <= high:
            return f"{where} {value} is out of its range {low:g} to {high:g}"
    return None


def _check(rules, path, element, attribute, value, where):
    name = _rule(rules, path, element, attribute)
    if name is None:
        if not NUMBERS_ONLY.fullmatch(value):
            return None
        name = "Amount"
    return _fault(where, value, name)


def check_xml(validator, path, root):
    rel = validator.rel(path)
    for element in root.iter():
        for attribute, value in element.attrib.items():
            fault = _check(RULES, rel, element.tag, attribute, value, f"{element.tag} {attribute}")
            if fault:
                validator.error(path, fault)


def check_ini(validator, path, parser):
    rel = validator.rel(path)
    for section in parser.sections():
        for key, value in parser.items(section, raw=True):
            fault = _check(INI_RULES, rel, section, key, value, f"[{section}] {key}")
            if fault:
                validator.error(path, fault)
