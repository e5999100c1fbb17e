"""The numbers of the built content held to the ranges the game reads them with.

The ranges are the game's own: the lines "inline constexpr sRange k<Name>{min, max};" of
game/framework/content_number.h. Which attribute (or INI key) holds which range the game's
readers say themselves: every call in game/ that reads a named attribute with a range of that
table ("Int(element, \"cost\", contentNumber::kPrice)", a "%d" in the name standing for a
number) gives that name its range. The rules below name the range where the readers cannot:
an attribute whose name the readers read with more than one range, or whose name they do not
spell (the hit outlines' vertices, a reader's name made at run time); test_number_ranges.py
holds each rule to the readers' ranges. Every other attribute that is one number or a list of
numbers holds each within kAmount, the widest range the game's readers keep values in. A fault
is one line "<element> <attribute> <value> is out of its range <min> to <max>".
"""
import os
import re

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(REPO, "game", "framework", "content_number.h")
GAME = os.path.join(REPO, "game")
RANGE_LINE = re.compile(r"inline constexpr sRange k(\w+)\{([-+0-9.eE]+), ([-+0-9.eE]+)\};")
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
NUMBERS_ONLY = re.compile(r"\s*(?:[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?[\s,;]*)+")

# (file path pattern, element pattern, attribute pattern, range name); the first match rules.
RULES = (
    (r".*", r"checkmarks", r"count", "Marks"),
    (r".*", r".*", r"(.*_)?layer(\d|_off|_offset)?|item_\d+_layer_off|.*_layer_off", "Layer"),
    (r"config/.*/scores\.xml", r"scores", r".*", "Points"),
    (r"config/sounds\.xml", r".*", r"delay", "Milliseconds"),
    (r"config/.*", r"time_.*", r"min|max|val", "Seconds"),
    (r"config/minigame_.*", r"bbox_object|start_points|end_points", r".*", "Coordinate"),
    (r"config/minigame_.*", r".*", r"(plate_)?bbox|.*_position", "Coordinate"),
    # Positions, offsets and hint points of the kitchens, their marks and tutorials.
    (r".*", r".*", r"pos|control_pnt|offset(_.*)?|.*_(off|offset|pos)", "Coordinate"),
)
INI_RULES = (
    (r".*rollercoaster\.ini", r"CAR", r"alpha", "Opacity256"),
    (r"config/cutscenes/.*", r".*", r"alpha", "Ratio"),
)
# Files whose numbers the readers read under names of a table of their own (the score system's
# keys), so that their calls do not spell them: the rule alone names the range.
TABLE_READ = (r"config/.*/scores\.xml",)


# A string literal, and a range of the table named after it in the same call.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
RANGE_NAME = re.compile(r"\bk([A-Z]\w*)\b")


def read_ranges(header=HEADER):
    with open(header, encoding="utf-8") as f:
        return {m.group(1): (float(m.group(2)), float(m.group(3))) for m in RANGE_LINE.finditer(f.read())}


RANGES = read_ranges()


def _calls_with_ranges(text):
    """(attribute name, range name) of each reading in a source text: a range of the table and
    the last string literal before it in the same call (the text from the call's opening
    parenthesis on, at the range's depth of parentheses)."""
    found = []
    for match in RANGE_NAME.finditer(text):
        if match.group(1) not in RANGES:
            continue
        depth, at = 0, match.start()
        while at > 0:
            at -= 1
            c = text[at]
            if c == ")":
                depth += 1
            elif c == "(":
                if depth == 0:
                    break
                depth -= 1
            elif c in ";{}" and depth == 0:
                at = -1
                break
        if at < 0:
            continue
        literals = [m.group(1) for m in LITERAL.finditer(text, at, match.start())]
        if literals and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_%]*", literals[-1]):
            found.append((literals[-1], match.group(1)))
    return found


def read_reader_ranges(source=GAME):
    """{attribute name pattern: set of range names} of every reading in the game's sources."""
    table = {}
    for folder, _, files in os.walk(source):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for attribute, range_name in _calls_with_ranges(text):
                pattern = re.escape(attribute).replace("%d", r"\d+").replace("%02d", r"\d+")
                table.setdefault(pattern, set()).add(range_name)
    return table


READERS = read_reader_ranges()


def reader_ranges(attribute):
    """The ranges the game's readers read an attribute (or key) of that name with."""
    found = set()
    for pattern, names in READERS.items():
        if re.fullmatch(pattern, attribute):
            found |= names
    return found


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


def range_name(rules, path, element, attribute):
    """The range a number of that place is held to: the first rule that matches, else the one
    the readers read the name with (the widest, when they read it with more), else none."""
    name = _rule(rules, path, element, attribute)
    if name is not None:
        return name
    read = reader_ranges(attribute)
    if not read:
        return None
    return max(read, key=lambda n: RANGES[n][1] - RANGES[n][0])


def _check(rules, path, element, attribute, value, where):
    name = range_name(rules, path, element, attribute)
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
