#!/usr/bin/python3
"""Validator of the shop's upgrade lines (config/shop_lines.xml) against each world's shop files.

Usage: validate_shop_lines.py ASSETS_DIR
The line table must keep the rules the shop reads it by: lines and decorations only, every
step an upgrade id 0 to 47 owned by a record field at a level "at", steps on one field in
rising order, known "hide", "new", "worlds", "from_level" and "requires" values, decorations on
a decoration's base id, no id in two lines of one world, and no decoration id in a line of
steps. Against config/<world>/shop.xml and shop_expert.xml: every id a world's lines use has its
element, and every id such a file sells (cost not 99999, the counters aside) is offered by a line
of that world (checked once the table itself is sound). The upgrades the restaurant's room
draws (floors, wall, decorations, warmer tables, centre table, heart keeper, counter) stand in
the shop files at the position and layer of their piece in config/<world>/interior.xml, and the
kitchen's stations (coffee, chili, jukebox, cola, cook, stoves; the pirate ship's coffee, cola and fryers) at the
position their object file gives them, so that what is bought shows where it stands. Every fault is one line "ERROR: <file>: <problem>"; exits 1 on any fault.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_file  # noqa: E402
import number_ranges  # noqa: E402

LINES = "config/shop_lines.xml"
WORLDS = ("pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine")
# The record fields a purchase changes (their save keys).
FIELDS = {"upgtansy", "upgdarla", "upgcoffee", "upggarnishst1", "upggarnishst2", "upgmeatst1",
          "upgmeatst2", "upgmeatst3", "upgvegetplace", "upgchili", "upgjukebox", "upginterior01",
          "upginterior02", "upginterior03", "upgfloorkitchen", "upgfloordecor", "upgfloor", "upgwall",
          "upgheater", "upgmeatchopper", "upgmeatplace", "upgapprentice", "upgmcfreshbox",
          "upgstovesafeflames", "upgmrbakeware", "upgcola", "counters"}
DECORATION_BASES = (13, 16, 19, 22, 38, 41, 44)
DECORATIVE = {9} | {b + i for b in DECORATION_BASES for i in range(3)}
HIDES = ("never", "owned", "next_owned", "next")
NOT_SOLD = 99999
COUNTERS = 9
# The catalogue's tags, by id.
TAGS = ("tansy_speed_up", "vovar_speed_up", "coffee_power_up", "mc_two_places", "ml_double",
        "ml_speed_up", "mr_double", "mr_triple", "mr_speed_up", "counters", "jukebox", "chili",
        "coffee", "floor", "floor1", "floor2", "wall", "wall1", "wall2", "floor_kitchen",
        "floor_kitchen1", "floor_kitchen2", "floor_decor", "floor_decor1", "floor_decor2",
        "chili_power_up", "jukebox_power_up", "meat_grinder_speed", "meat_grinder_plate",
        "heater_two_places", "apprentice_time", "heater", "mc_fresh_box", "mc_heart_keep",
        "stove_safe_flames", "mr_bakeware", "tansy_juggler", "cola_double", "interior01",
        "interior01_1", "interior01_2", "interior02", "interior02_1", "interior02_2", "interior03",
        "interior03_1", "interior03_2", "cola_speed_up")
# The interior piece that shows an upgrade in the restaurant's room, by tag.
ROOM_PIECES = dict(
    [(base + variant, base) for base in ("floor", "wall", "floor_kitchen", "floor_decor") for variant in ("", "1", "2")]
    + [("interior%s%s" % (n, v), "interior%s_%s" % (n, v[-1:] or "1")) for n in ("01", "02", "03") for v in ("", "_1", "_2")]
    + [("heater", "food_holder_table01"), ("heater_two_places", "food_holder_table02"),
       ("mc_two_places", "center_table_w2"), ("mc_heart_keep", "mc_heart_keep"), ("counters", "counter1")])
# The kitchen object that shows an upgrade, by tag: its file and element (the first level of a
# station of worlds 2 to 6, which holds "pos"; the pirate ship's elements hold "pos_x", "pos_y").
STATION_PLACES = {
    "pirate_ship": {"coffee": ("o_coffee_st.xml", "."), "coffee_power_up": ("o_coffee_st.xml", "."),
                    "cola_double": ("o_cola_st.xml", "level_1/cola01"), "cola_speed_up": ("o_cola_st.xml", "level_1/cola01"),
                    "ml_double": ("o_main_left.xml", "station101"), "ml_speed_up": ("o_main_left.xml", "station101")},
    "worlds 2 to 6": {"coffee": ("o_coffee.xml", "level1"), "coffee_power_up": ("o_coffee.xml", "level1"),
                      "chili": ("o_chili.xml", "level1"), "chili_power_up": ("o_chili.xml", "level1"),
                      "jukebox": ("o_jukebox.xml", "level1"), "jukebox_power_up": ("o_jukebox.xml", "level1"),
                      "cola_double": ("o_cola.xml", "level1"), "cola_speed_up": ("o_cola.xml", "level1"),
                      "vovar_speed_up": ("o_granny.xml", ".//*[@pos]"),
                      "mr_double": ("o_stove.xml", "left/level1"), "mr_triple": ("o_stove.xml", "right/level1"),
                      "mr_speed_up": ("o_stove.xml", "center/level1"), "stove_safe_flames": ("o_stove.xml", "center/level1")},
}


def number(text):
    """The text as a whole number when all of it is one, as the game reads it; None otherwise."""
    value = number_ranges.whole_number(text)
    return int(value) if value is not None and value.is_integer() else None


def line_faults(element):
    """The faults of one <line> or <decoration>, and its ids."""
    faults, ids = [], []
    worlds = (element.get("worlds") or "1 2 3 4 5 6").split()
    if any(number(w) not in range(1, 7) for w in worlds):
        faults.append("worlds %r lists no world 1 to 6" % element.get("worlds"))
    if element.tag == "decoration":
        base = number(element.get("base"))
        if base not in DECORATION_BASES:
            faults.append("base %r is no decoration's base id" % element.get("base"))
        else:
            ids = [base, base + 1, base + 2]
        if element.get("field") not in FIELDS:
            faults.append("no record field %r" % element.get("field"))
        return faults, ids, worlds
    if element.tag != "line":
        return ["unknown element <%s>" % element.tag], ids, worlds
    if element.get("from_level") is not None and number(element.get("from_level")) not in range(1, 61):
        faults.append("from_level %r is no story level" % element.get("from_level"))
    required = element.get("requires")
    if required is not None and required != "apprentice":
        faults.append("requires %r is not 'apprentice'" % required)
    steps = list(element)
    if not steps:
        faults.append("no steps")
    last_at = {}
    for index, step in enumerate(steps):
        where = "step %d" % (index + 1)
        if step.tag != "step":
            faults.append("unknown element <%s>" % step.tag)
            continue
        upgrade = number(step.get("id"))
        if upgrade not in range(48):
            faults.append("%s: id %r is no upgrade id" % (where, step.get("id")))
        elif upgrade in DECORATIVE - {COUNTERS}:
            faults.append("%s: id %d is a decoration's" % (where, upgrade))
        else:
            ids.append(upgrade)
        field, at = step.get("field"), number(step.get("at"))
        if field not in FIELDS:
            faults.append("%s: no record field %r" % (where, field))
        if at is None or at < 0:
            faults.append("%s: at %r is no level of its field" % (where, step.get("at")))
        elif field in last_at and at <= last_at[field]:
            faults.append("%s: at %d does not rise above the step before on %s" % (where, at, field))
        else:
            last_at[field] = at
        if step.get("hide", "never") not in HIDES:
            faults.append("%s: unknown hide %r" % (where, step.get("hide")))
        if step.get("new", "never") != "never":
            faults.append("%s: unknown new %r" % (where, step.get("new")))
        if step.get("new_at_level") is not None and (index > 0 or number(step.get("new_at_level")) not in range(1, 61)):
            faults.append("%s: new_at_level only names a story level of a line's first step" % where)
    return faults, ids, worlds


def parse(path):
    try:
        return content_file.xml_root(path)
    except content_file.Fault:
        return None


def misplaced(shop, interior):
    """The upgrades of a shop file that do not stand where the room draws them."""
    faults = []
    for tag, piece in ROOM_PIECES.items():
        upgrade, place = shop.find(tag), interior.find(piece)
        if upgrade is None or place is None:
            continue
        where = [number(upgrade.get(a)) for a in ("pos_x", "pos_y", "layer")]
        room = [number(place.get(a)) for a in ("pos_x", "pos_y", "layer")]
        if where != room:
            faults.append("<%s> stands at %s, its room piece <%s> at %s" % (tag, where, piece, room))
    return faults


def station_place(folder_path, file, path):
    """The position an object file gives a station, or None without the file or element."""
    root = parse(os.path.join(folder_path, file))
    element = None if root is None else (root if path == "." else root.find(path))
    if element is None:
        return None
    if element.get("pos") is not None:
        return [number(v) for v in element.get("pos").replace(",", " ").split()[:2]]
    return [number(element.get("pos_x")), number(element.get("pos_y"))]


def misplaced_stations(shop, folder_path, folder):
    faults = []
    places = STATION_PLACES["pirate_ship" if folder == "pirate_ship" else "worlds 2 to 6"]
    for tag, (file, path) in places.items():
        upgrade, place = shop.find(tag), station_place(folder_path, file, path)
        if upgrade is None or place is None:
            continue
        where = [number(upgrade.get("pos_x")), number(upgrade.get("pos_y"))]
        if where != place:
            faults.append("<%s> stands at %s, its station in %s at %s" % (tag, where, file, place))
    return faults


def validate(root):
    errors = []
    path = os.path.join(root, LINES)
    try:
        table = content_file.xml_root(path)
    except content_file.Fault as fault:
        return ["ERROR: %s: %s" % (LINES, fault.problem)]
    if table.tag != "shop_lines":
        return ["ERROR: %s: the root is <%s>, not <shop_lines>" % (LINES, table.tag)]
    used = {w: {} for w in range(1, 7)}
    doubled = set()
    for index, element in enumerate(table):
        name = element.get("name") or "#%d" % (index + 1)
        faults, ids, worlds = line_faults(element)
        errors += ["ERROR: %s: line %r: %s" % (LINES, name, fault) for fault in faults]
        for world in sorted({number(w) for w in worlds} & set(used)):
            for upgrade in ids:
                if upgrade in used[world] and (name, upgrade) not in doubled:
                    doubled.add((name, upgrade))
                    errors.append("ERROR: %s: line %r: upgrade %d is also in line %r of world %d"
                                  % (LINES, name, upgrade, used[world][upgrade], world))
                used[world].setdefault(upgrade, name)
    if errors:
        return errors  # the shop files are checked against a sound table only
    for world, folder in enumerate(WORLDS, 1):
        for file in ("shop.xml", "shop_expert.xml"):
            shop = "config/%s/%s" % (folder, file)
            try:
                tree = content_file.xml_root(os.path.join(root, shop))
            except content_file.Fault as fault:
                errors.append("ERROR: %s: %s" % (shop, fault.problem))
                continue
            costs = {child.tag: number(child.get("cost")) for child in tree}
            interior = parse(os.path.join(root, "config/%s/interior.xml" % folder))
            if interior is not None:
                errors += ["ERROR: %s: %s" % (shop, fault) for fault in misplaced(tree, interior)]
            folder_path = os.path.join(root, "config", folder)
            errors += ["ERROR: %s: %s" % (shop, fault) for fault in misplaced_stations(tree, folder_path, folder)]
            for upgrade in sorted(used[world]):
                if TAGS[upgrade] not in costs:
                    errors.append("ERROR: %s: no element <%s> for line %r"
                                  % (shop, TAGS[upgrade], used[world][upgrade]))
            for upgrade, tag in enumerate(TAGS):
                sold = costs.get(tag) not in (None, NOT_SOLD)
                if sold and upgrade != COUNTERS and upgrade not in used[world]:
                    errors.append("ERROR: %s: <%s> is sold but no line of world %d offers it" % (shop, tag, world))
    return errors


def main():
    errors = validate(sys.argv[1])
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
