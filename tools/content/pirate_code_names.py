#!/usr/bin/python3
"""The pictures, animations, sounds, curves and fonts the pirate ship's code names exist in the
built content, and every timeline it plays is one of the animations it loads.

Usage: pirate_code_names.py ASSETS_DIR CODE_DIR
Reads the string texts of CODE_DIR/*.cpp (game/pirate). A text with a "/" is a resource name:
it must resolve in ASSETS_DIR as it stands, or under the pirate ship's picture folders, with
or without one of the engine's extensions (a name ending in "/" is a folder that must exist;
"{world}" is the pirate ship's folder; names filled in at run time, with "%", are left out). A text played on a sprite
(Play(str("...")) or a constant handed to Play) must be a timeline of an animation named by
the files of the same class (those that include its header first) or by the pirate ship's
configuration files, which give the code its other pictures. Each fault is one line "ERROR: <code file>: <problem>"; exits 1 on any.
"""
import os
import re
import sys

import content_file

# Where the pirate code's short names are looked up, besides the assets' root.
FOLDERS = ("", "restaurants/pirate_ship/", "pirate_ship/", "restaurants/")
EXTENSIONS = ("", ".png", ".jpg", ".jp2", ".xml", ".anm", ".ogg", ".mvec", ".ini")
TEXT = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CONSTANT = re.compile(r'constexpr\s+const\s+char\s*\*\s*(k\w+)\s*=\s*"([^"]*)"')
PLAYED = re.compile(r'->Play\(\s*(?:CV50::str\(\s*"([^"]*)"\s*\)|(k\w+))\s*\)')


def resolve(assets, name):
    for folder in FOLDERS:
        for extension in EXTENSIONS:
            path = os.path.join(assets, folder + name + extension)
            if (os.path.isdir(path) if name.endswith("/") else os.path.isfile(path)):
                return path
    return None


def timelines(path):
    """The timeline names of an animation file, or none when it is no animation (a file that is
    there but cannot be read is a fault: content_file.Fault)."""
    if not path.endswith(".xml") or not os.path.lexists(path):
        return set()
    root = content_file.xml_root(path)
    return {t.get("name") for t in root.iter("timeline") if t.get("name")}


def configured_timelines(assets):
    """The timelines of every animation the pirate ship's configuration files name: the code
    plays them on sprites whose pictures come from there."""
    found = set()
    for folder, folders, files in os.walk(os.path.join(assets, "config", "pirate_ship")):
        # A folder named as an XML file stands where a file was meant: reading it names that.
        for name in (name for name in files + folders if name.endswith(".xml")):
            root = content_file.xml_root(os.path.join(folder, name))
            for element in root.iter():
                for value in element.attrib.values():
                    path = resolve(assets, value) if "/" in value else None
                    if path:
                        found |= timelines(path) | timelines(os.path.splitext(path)[0] + ".xml")
    return found


def class_of(code, source):
    """The class a source file belongs to: the first pirate header it includes."""
    header = re.search(r'#include "pirate/(\w+)\.h"', code)
    return header.group(1) if header else os.path.basename(source)


def check_files(assets, sources):
    """(source, problem) for every fault of the given code files."""
    problems, names, plays = [], {}, []
    for source in sources:
        with open(source, encoding="utf-8") as f:
            code = f.read()
        owner = class_of(code, source)
        named = names.setdefault(owner, set())
        code_only = "\n".join(line for line in code.splitlines() if not line.lstrip().startswith(("#include", "//")))
        for match in TEXT.finditer(code_only):
            name = match.group(1).replace("{world}", "pirate_ship")
            if "/" not in name or "%" in name or "{" in name or " " in name:
                continue
            path = resolve(assets, name)
            if path is None:
                problems.append((source, f"names '{name}', which the built content does not have"))
            else:
                # A picture's name stands for the animation beside it too.
                named |= timelines(path) | timelines(os.path.splitext(path)[0] + ".xml")
        constants = dict(CONSTANT.findall(code))
        plays += [(source, owner, literal or constants.get(constant)) for literal, constant in PLAYED.findall(code)]
    configured = configured_timelines(assets)
    for source, owner, name in plays:
        if name and name not in names[owner] and name not in configured:
            problems.append((source, f"plays the timeline '{name}', which no animation it or the "
                                     "configuration names has"))
    return problems


def main():
    if len(sys.argv) != 3 or not os.path.isdir(sys.argv[1]) or not os.path.isdir(sys.argv[2]):
        print("usage: pirate_code_names.py ASSETS_DIR CODE_DIR", file=sys.stderr)
        return 2
    assets, code_dir = sys.argv[1], sys.argv[2]
    sources = [os.path.join(code_dir, name) for name in sorted(os.listdir(code_dir)) if name.endswith(".cpp")]
    folder = os.path.basename(os.path.normpath(code_dir))
    errors = [f"ERROR: {folder}/{os.path.basename(source)}: {problem}"
              for source, problem in check_files(assets, sources)]
    for line in errors:
        print(line)
    print(f"pirate_code_names: {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
