"""The configuration files a level is built from beside its pack and walk grid.

The list is the game's own: the lines "inline constexpr sSource k<Name>{<file>[, "<root>"]};" of
game/restaurant/level_sources.h, the file a text or another entry's ("kHeroine.mFile") and the
root element its reader needs. The names beginning "Ship" are the pirate ship's files, the
others those of worlds 2 to 6 ("{world}" standing for the world's folder); the kitchens' objects
of worlds 2 to 6 follow their plan (tools/levels/kitchen.py).
"""
import os
import re
import xml.etree.ElementTree as ET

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


def fault(assets, file, root=None):
    """Why the file under the assets is not there for its reader, or None."""
    path = os.path.join(assets, file)
    if not os.path.lexists(path):
        return "missing"
    if not os.path.isfile(path):
        return "not a regular file"
    try:
        tag = ET.parse(path).getroot().tag
    except ET.ParseError as error:
        return f"does not parse ({error})"
    if root and tag != root:
        return f"the root is <{tag}>, not <{root}>"
    return None
