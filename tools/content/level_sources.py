"""The configuration files a level is built from beside its pack and walk grid.

The list is the game's own: the lines "inline constexpr sSource k<Name>{<file>[, "<root>"]};" of
game/restaurant/level_sources.h, the file a text or another entry's ("kHeroine.mFile") and the
root element its reader needs. The names beginning "Ship" are the pirate ship's files, the
others those of worlds 2 to 6 ("{world}" standing for the world's folder); the kitchens' objects
of worlds 2 to 6 follow their plan (tools/levels/kitchen.py). The files those files name follow
them (named()): the rollercoaster's curve set, in worlds 2 to 6 the drive-through window's, and
the burners of the cook at the burners.
"""
import configparser
import os
import re
import xml.etree.ElementTree as ET

import number_ranges

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(REPO, "game", "restaurant", "level_sources.h")
LINE = re.compile(r'inline constexpr sSource k(\w+)\{(?:"([^"]+)"|k(\w+)\.mFile)(?:, "([^"]+)")?\};')
WORLD_FOLDERS = ("pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine")


def read(header=HEADER):
    """{entry name: (file, root or None)} in the order of the table."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    entries = {}
    for match in LINE.finditer(text):
        name, file, other, root = match.groups()
        entries[name] = (file if file else entries[other][0], root)
    return entries


def files(world, header=HEADER):
    """[(file, root or None)] of the world's (1 to 6) levels, "{world}" filled in, each once."""
    found = []
    for name, (file, root) in read(header).items():
        if name.startswith("Ship") == (world == 1):
            file = file.replace("{world}", WORLD_FOLDERS[world - 1])
            if file not in (f for f, _ in found):
                found.append((file, root))
    return found


# The root of a curve set, as the game's readers of curves need it.
CURVES = "Curves"


def named(assets, world, burner_level=None):
    """[(file, root or None)] that the world's files name, as the game reads them: the
    rollercoaster's CAR "curve", in worlds 2 to 6 the drive-through window's "curve", and with
    burner_level (the element of o_granny.xml the cook at the burners is built from) each of its
    "primus" elements' "file". A naming file that cannot be read names nothing (it is refused
    itself); an empty name is its reader's to name."""
    folder = os.path.join(assets, "config", WORLD_FOLDERS[world - 1])
    found = []
    try:
        with open(os.path.join(folder, "rollercoaster.ini"), encoding="utf-8") as f:
            parser = number_ranges.ini_parser(f.read(), "rollercoaster.ini")
        found.append((number_ranges.ini_value(parser.get("CAR", "curve", raw=True, fallback="")), CURVES))
    except (OSError, UnicodeDecodeError, configparser.Error):
        pass
    if world != 1:
        window = _root(os.path.join(folder, "c_car_window.xml"))
        found.append((window.get("curve", "") if window is not None else "", CURVES))
    cook = _root(os.path.join(folder, "o_granny.xml")) if burner_level else None
    level = cook.find(burner_level) if cook is not None else None
    found += [(burner.get("file", ""), None) for burner in (level.findall("primus") if level is not None else [])]
    return list(dict.fromkeys((file, root) for file, root in found if file))


def _root(path):
    try:
        return ET.parse(path).getroot()
    except (ET.ParseError, OSError):
        return None


def fault(assets, file, root=None):
    """Why the file under the assets is not there for its reader, or None. An INI file is read
    whatever its text."""
    path = os.path.join(assets, file)
    if not os.path.lexists(path):
        return "missing"
    if not os.path.isfile(path):
        return "not a regular file"
    if file.endswith(".ini"):
        return None
    try:
        tag = ET.parse(path).getroot().tag
    except ET.ParseError as error:
        return f"does not parse ({error})"
    if root and tag != root:
        return f"the root is <{tag}>, not <{root}>"
    return None
