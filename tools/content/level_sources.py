"""The configuration files a level is built from beside its pack and walk grid.

The list is the game's own: the table of game/restaurant/level_sources.h, read here as data. Its
rows "inline constexpr sSource k<Name>{<file>[, <root>]};" (or "k<Name>[] = {{...}, ...};" for a
set of files) give each file (a text or another entry's "kHeroine.mFile") and the root element its
reader needs (a text or a named constant such as kCurvesRoot). A name beginning "Ship" is the
pirate ship's file, one beginning "Every" every world's, the others those of worlds 2 to 6
("{world}" standing for the world's folder); one ending "Lessons" is the world's lesson file,
which does not refuse a level (lessons()); the kitchens' objects of worlds 2 to 6 follow their
plan, which the game's own build judges (tools/levels/fryhaven_judge). The rows "inline constexpr
sNamedSource k<Name>{<file>, <element>, <attribute>[, <root>]};" are the rules by which a file
names others (named()): the rollercoaster's car curve set, in worlds 2 to 6 the drive-through
window's, and the burners of the cook at the burners. The game follows the same rows (levelSources::Files), so one place decides both.
"""
import math
import os
import re

import content_file
import number_ranges

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(REPO, "game", "restaurant", "level_sources.h")
CONSTANT = re.compile(r'inline constexpr const char\* k(\w+) = "([^"]*)";')
ROW = re.compile(r"inline constexpr (sSource|sNamedSource) k(\w+)(\[\])?(?: = )?\{(.*?)\};", re.S)
WORLD_FOLDERS = ("pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine")


def _fields(text, constants, rows):
    """The values of a row's fields: texts, "k<Entry>.mFile" of an earlier row, a named constant,
    or the whole of an earlier row ("{kCarCurveRule}")."""
    values = []
    for field in (f.strip() for f in text.split(",")):
        entry = re.fullmatch(r"k(\w+)\.m(File|Root)", field)
        if field.startswith('"'):
            values.append(field.strip('"'))
        elif entry:
            values.append(rows[entry.group(1)][0][0 if entry.group(2) == "File" else -1])
        elif field == "nullptr":
            values.append(None)
        elif field[1:] in constants:
            values.append(constants[field[1:]])
        else:
            values += rows[field[1:]][0]
    return values


def read(header=HEADER):
    """({source name: [(file, root or None), ...]}, {rule name: (file, element, attribute, root)})
    in the order of the table."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    constants = dict(CONSTANT.findall(text))
    sources, rules, rows = {}, {}, {}
    for kind, name, many, body in ROW.findall(text):
        parts = re.findall(r"\{([^{}]*)\}", body) if many else [body]
        values = [_fields(part, constants, rows) for part in parts]
        rows[name] = values
        if kind == "sSource":
            sources[name] = [(v[0], v[1] if len(v) > 1 else None) for v in values]
        else:
            file, element, attribute = values[0][:3]
            rules[name] = (file, element, attribute, values[0][3] if len(values[0]) > 3 else None)
    return sources, rules


def _in_world(name, world):
    return name.startswith("Every") or name.startswith("Ship") == (world == 1)


def files(world, header=HEADER, lesson=False):
    """[(file, root or None)] of the world's (1 to 6) levels, "{world}" filled in, each once;
    with lesson, those of its lessons instead."""
    found = {}
    for name, rows in read(header)[0].items():
        if _in_world(name, world) and name.endswith("Lessons") == lesson:
            for file, root in rows:
                found.setdefault(file.replace("{world}", WORLD_FOLDERS[world - 1]), root)
    return list(found.items())


def lessons(world, header=HEADER):
    """[(file, root or None)] the world's lessons are read from: one that cannot be read costs a
    level its lesson, and the game names it."""
    return files(world, header, lesson=True)


def named(assets, world, cook=None, header=HEADER):
    """[(file, root or None)] that the world's files name by the table's rules, as the game reads
    them; cook is the element the cook at the burners is built from (None: she does not cook at
    burners, and the rules through her element do not hold). A naming file that cannot be read
    names nothing (it is refused itself); an empty name is its reader's to name."""
    found = []
    for name, (file, element, attribute, root) in read(header)[1].items():
        if not _in_world(name, world) or ("{cook}" in element and not cook):
            continue
        path = os.path.join(assets, file.replace("{world}", WORLD_FOLDERS[world - 1]))
        found += [(value, root) for value in _named_in(path, element.replace("{cook}", cook or ""), attribute)]
    return list(dict.fromkeys((file, root) for file, root in found if file))


def _named_in(path, element, attribute):
    """The values of the attribute (an INI file: the key of the section element) in the file."""
    try:
        if path.endswith(".ini"):
            parser = content_file.ini(path)
            return [number_ranges.ini_value(parser.get(element, attribute, raw=True, fallback=""))]
        node = content_file.xml_root(path)
    except content_file.Fault:
        return []
    if not element:
        return [node.get(attribute, "")]
    *steps, last = element.split("/")
    for step in steps:
        node = node.find(step) if node is not None else None
    return [child.get(attribute, "") for child in (node.findall(last) if node is not None else [])]


def has_curves(root):
    """Whether the game's curve reader takes a curve from the curve set (curve_names)."""
    return bool(curve_names(root))


def curve_names(root):
    """The names of the curves the game's curve reader (game/framework/bezier_function_set.cpp)
    takes from a curve set: of the root and of each folder it takes, the curves "Curve1" to
    "Curve<count>" and the folders "Folder1" to "Folder<folder_count>" (a count absent or no
    number is 0, held to its range; the first child of each name), each with a name; a curve whose
    "point_count" is written but no number in its range is refused. So a set without its "count"
    holds no curve, whatever it writes below it."""
    low, high = number_ranges.RANGES["CurvePoints"]
    names = []
    for element, prefix in _folders(root, ""):
        for curve, name in _numbered(element, "Curve", "count"):
            points = curve.get("point_count")
            value = number_ranges.whole_number(points)
            if points is None or (value is not None and low <= value <= high):
                names.append(prefix + name)
    return names


def _folders(element, prefix):
    """[(element, its dotted prefix)]: the element and every folder the curve reader takes below it."""
    found = [(element, prefix)]
    for folder, name in _numbered(element, "Folder", "folder_count"):
        found += _folders(folder, prefix + name + ".")
    return found


def _numbered(element, stem, count):
    """[(child, its lower-case name)] of the children stem + "1" to stem + count (no sign, no
    leading zero) the curve reader takes, the first of each name, each with a name."""
    low, high = number_ranges.RANGES["SmallCount"]
    value = number_ranges.whole_number(element.get(count))
    last = min(max(value, low), high) if value is not None and not math.isnan(value) else 0
    children = {}
    for child in element:
        number = re.fullmatch(stem + "([1-9][0-9]*)", child.tag) if isinstance(child.tag, str) else None
        if number and int(number.group(1)) <= last:
            children.setdefault(int(number.group(1)), child)
    return [(child, child.get("name").lower()) for _, child in sorted(children.items()) if child.get("name")]


def fault(assets, file, root=None):
    """Why the file under the assets is not there for its reader, or None: as the game opens it
    (content_file), by its name as the game finds one (content_file.named_file), with the root its
    reader needs, and a curve set with curves. An INI file is read whatever its text."""
    try:
        path = content_file.named_file(assets, file)
        if file.endswith(".ini"):
            content_file.read_bytes(path)
            return None
        element = content_file.xml_root(path, root)
    except content_file.Fault as error:
        return error.problem
    if element.tag == CURVES and not has_curves(element):
        return "has no curves"
    return None


# The root of a curve set, as the game's readers of curves need it.
with open(HEADER, encoding="utf-8") as _header:  # the game's source, no content
    CURVES = dict(CONSTANT.findall(_header.read()))["CurvesRoot"]
