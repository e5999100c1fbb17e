"""The configuration files a level is built from beside its pack and walk grid.

The list is the game's own: the table of game/restaurant/level_sources.h, read here as data. Its
rows "inline constexpr sSource k<Name>{<file>[, <root>]};" (or "k<Name>[] = {{...}, ...};" for a
set of files) give each file (a text or another entry's "kHeroine.mFile") and the root element its
reader needs (a text or a named constant such as kCurvesRoot). A name beginning "Ship" is the
pirate ship's file, one beginning "Every" every world's, the others those of worlds 2 to 6
("{world}" standing for the world's folder); one ending "Lessons" is the world's lesson file,
which does not refuse a level (lessons()); the kitchens' objects of worlds 2 to 6 follow their
plan (tools/levels/kitchen.py). The rows "inline constexpr sNamedSource k<Name>{<file>, <element>,
<attribute>[, <root>]};" are the rules by which a file names others (named()): the rollercoaster's
car curve set, in worlds 2 to 6 the drive-through window's, and the burners of the cook at the
burners. The game follows the same rows (levelSources::Files), so one place decides both.
"""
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
    """Whether a curve set holds a curve: a numbered "Curve" element with a name and points, in
    the set or its folders, as the game's curve reader takes them."""
    return any(re.fullmatch(r"Curve[0-9]+", e.tag) and e.get("name") and len(e) for e in root.iter())


def fault(assets, file, root=None):
    """Why the file under the assets is not there for its reader, or None: as the game opens it
    (content_file), with the root its reader needs, and a curve set with curves. An INI file is
    read whatever its text."""
    path = os.path.join(assets, file)
    try:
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
with open(HEADER, encoding="utf-8") as _header:
    CURVES = dict(CONSTANT.findall(_header.read()))["CurvesRoot"]
