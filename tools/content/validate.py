#!/usr/bin/python3
"""Content validator: every file the built content names must exist and parse.

Usage: validate.py ASSETS_DIR
Reads each XML, INI and Lua file under ASSETS_DIR. XML and INI files must parse and Lua
files must compile. A value names a file when it ends in a known extension, or when its
attribute or key says what it is ("texture", "image", "sound", "music", "font", "curve",
"anim", "script", "label" in the name); the named file must resolve as the game finds it (the
name spelled exactly from the assets' root, content_file.named_file: no "./", "//", "..",
backslash or blank at an end; an animation's sheet first beside its description; the engine's
extensions tried when the name has none, but for a curve set) and parse: pictures decode,
animations load with their sheet and frames, Ogg files are whole Vorbis streams, and labels
are rows of the string files. A restaurant world's folder (config/<world>/ with a recipes.xml)
also keeps the kitchen's rules: items.xml draws every product its recipes name, a clickable
object (one with a "bbox") has a "control_pnt", a burner or stove warns of a burn
("burn_sound_lead") before it happens ("burning_delay"), and no plate the cooking manager's rule
lets be built is a dead end: each one, in the order its products went on, can still be finished
as some recipe's dish.
The pirate ship's kitchen files are checked for hit polygons, control points and item codes
(pirate_kitchen.py). Up in the air's recipe files name pictures by product and dish, and its
level files their recipe and panel texts: each must exist for the level's world. Every fault is
one line "ERROR: <file>: <problem>" naming the file that names it; exits 1 on any fault.
The kitchen's data has rules of its own: an object file ("o_*.xml") gives positive times
("time_recharge", "tune_time", "rest_time") and capacities of at least 1, and a
"rollercoaster.ini" has its COMMON section, a car picture ("texture1") and a curve set.
Every number of an XML or INI file lies within the range the game reads it with
(number_ranges.py, over the ranges of game/framework/content_number.h), read as the game reads
it: the whole value where the game reads one number ("1,5" and "1 5" are none there), word by
word only where it reads a list, which holds as many numbers as its reader reads (two for a
pair, three or four for a colour). A value that is no number is named there once: the rules above
that need it (a kitchen object's times, a fryer's times) leave it out. An animation frame's
numbers are read as the engine reads them too. A configuration
XML file holds no more bytes than the game reads of one (kFileMaxBytes there). Every file the
levels of a world are built from (level_sources.py, the game's table) is there, a regular file
with the root element its reader needs (a curve set with curves, as the game's curve reader
takes them: none without its count), and so is every file those name by the game's rules (the
cars' curve sets, the cook's burners). What the levels' builders need of those files and what the
lessons name is the game's to judge: the level validator (tools/levels/validate_levels.py) takes
it from the game's own build.
"""
import os
import re
import struct
import subprocess
import sys


import content_file
import level_sources
import number_ranges
import pirate_kitchen

# The engine's order for resource names without an extension.
EXTENSIONS = (".xml", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg", ".mesh", ".lua", ".p3d",
              ".dae", ".pvr", ".mvec", ".ini")
PICTURES = (".png", ".jpg", ".jp2")
# What a key or attribute name says about its value, first match wins.
KINDS = (("label", "label"), ("texture", "picture"), ("image", "picture"), ("picture", "picture"),
         ("img", "picture"), ("anim", "animation"), ("music", "music"), ("sound", "sound"),
         ("font", "font"), ("curve", "curve"), ("script", "script"))
KIND_EXTENSIONS = {"picture": PICTURES, "animation": (".xml", ".anm"), "sound": (".ogg",),
                   "music": (".ogg",), "font": (".mvec",), "curve": (),
                   "script": (".lua",)}
# The world folders that "{world}" in a name stands for.
WORLDS = ("pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine")
LUA_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'((?:[^\'\\\n]|\\.)*)\'')


class Validator:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.errors = []
        self.checked = {}
        self.named_sources_seen = set()  # the levels' files named already, each once
        self.labels = None

    def rel(self, path):
        """The path from the assets' root; a name the game finds no file by, as written."""
        return os.path.relpath(path, self.root) if os.path.isabs(path) else path

    def error(self, path, problem, named_by=None):
        where = f" (named by {self.rel(named_by)})" if named_by else ""
        line = f"ERROR: {self.rel(path)}: {problem}{where}"
        if line not in self.errors:  # a file naming one thing twice has one fault
            self.errors.append(line)

    # Resolving names

    def places(self, name, naming_file, kind):
        """Where the game looks for the file a name names, in that order: from the assets' root by
        the name spelled exactly (content_file.named_file; the picture readers lower its letters),
        an animation's sheet first beside its description. Fault for a name it finds none by."""
        # The resource manager takes an XML, INI or curve set's name as it is, the engine lowers others.
        any_case = kind != "curve" and not (kind is None and os.path.splitext(name)[1].lower() in (".xml", ".ini"))
        beside = [content_file.named_file(os.path.dirname(naming_file), name, any_case)] if kind == "sheet" else []
        return beside + [content_file.named_file(self.root, name, any_case)]

    def resolve(self, name, naming_file, extensions, kind=None):
        """The first place the name stands at as anything but a folder: a FIFO or device there is
        the file the game would find, and refuse (check_file names it). Fault for a name the game
        finds no file by."""
        stands = lambda path: os.path.lexists(path) and not os.path.isdir(path)
        for path in self.places(name, naming_file, kind):
            if stands(path):
                return path
            for ext in extensions:
                if stands(path + ext):
                    return path + ext
        return None

    def check_reference(self, value, kind, naming_file):
        if not re.search(r"[A-Za-z]", value) or "%" in value:
            return  # empty, a number or flag, or a pattern filled in at run time
        if kind == "label":
            self.check_label(value.strip(), naming_file)
            return
        if "{world}" in value:
            # The game fills in the current world's folder: every world must have it.
            for world in WORLDS:
                self.check_reference(value.replace("{world}", world), kind, naming_file)
            return
        has_extension = os.path.splitext(value.rstrip())[1].lower() in EXTENSIONS
        if kind is None and not has_extension:
            return
        extensions = () if has_extension else KIND_EXTENSIONS.get(kind, EXTENSIONS)
        try:
            path = self.resolve(value, naming_file, extensions, kind)
        except content_file.Fault as fault:  # a name the game finds nothing by, named as written
            self.checked[value] = fault.problem
            self.error(value, fault.problem, naming_file)
            return
        if path is None:
            places = self.places(value, naming_file, kind)
            folder = next((place for place in places if os.path.isdir(place)), None)
            if folder:
                self.error(folder, "is a folder, not a file", naming_file)
            else:  # named at the first place whose folder is there, where it was meant to stand
                place = next((place for place in places if os.path.isdir(os.path.dirname(place))), places[0])
                self.checked[place] = f"missing {kind or 'file'}"  # one line, though the levels read it too
                self.error(place, self.checked[place], naming_file)
        else:
            self.check_file(path, naming_file, kind)

    def check_label(self, label, naming_file):
        if self.labels is None:
            self.labels = self.read_labels()
        if label not in self.labels:
            self.error(naming_file, f"string label '{label}' is not in the string files")

    def read_labels(self):
        labels = set()
        for folder, _, files in os.walk(self.root):
            for f in files:
                if f.startswith("strings") and f.endswith(".xml"):
                    try:  # read as the engine's string table reads it: row by row, whatever else
                        text = content_file.read_bytes(os.path.join(folder, f)).decode("utf-8", "replace")
                    except content_file.Fault:
                        continue  # named where the file itself is checked
                    for row in text.split("<Row")[1:]:
                        data = re.search(r"<Data[^>]*>([^<]*)<", row)
                        if data:
                            labels.add(data.group(1).strip())
        return labels

    # Checking one file, once

    def check_file(self, path, named_by, kind=None):
        if path in self.checked:
            problem = self.checked[path]
            if problem and named_by:
                self.error(path, problem, named_by)
            return
        self.checked[path] = None
        ext = os.path.splitext(path)[1].lower()
        checks = {".png": self.check_picture, ".jpg": self.check_picture,
                  ".jp2": self.check_picture, ".ogg": self.check_ogg, ".xml": self.check_xml,
                  ".ini": self.check_ini, ".lua": self.check_lua}
        # A file the game would not open is named as such, and never read (a FIFO would wait).
        problem = content_file.shape_fault(path)
        if problem is None:
            problem = checks[ext](path) if ext in checks else None
        if problem is None and os.path.getsize(path) == 0:
            problem = "empty file"
        if problem is None and kind == "animation" and ext == ".xml" and not self.is_animation(path):
            problem = "not an animation (no img and framelist)"
        if problem:
            self.checked[path] = problem
            self.error(path, problem, named_by)

    def check_picture(self, path):
        try:
            content_file.picture(path)
        except content_file.Fault as fault:
            return fault.problem
        return None

    def check_ogg(self, path):
        """A whole Ogg Vorbis stream: complete pages from a Vorbis header to the last page."""
        try:
            data = content_file.read_bytes(path)
        except content_file.Fault as fault:
            return fault.problem
        pos, first, last_flags = 0, True, 0
        while pos < len(data):
            if data[pos:pos + 4] != b"OggS" or pos + 27 > len(data):
                return f"Ogg stream broken at byte {pos}"
            last_flags = data[pos + 5]
            segments = data[pos + 26]
            table = data[pos + 27:pos + 27 + segments]
            end = pos + 27 + segments + sum(table)
            if len(table) < segments or end > len(data):
                return f"Ogg stream truncated at byte {pos}"
            if first and data[pos + 27 + segments:pos + 34 + segments] != b"\x01vorbis":
                return "Ogg stream is not Vorbis"
            first, pos = False, end
        if first:
            return "empty Ogg stream"
        if not last_flags & 0x04:
            return "Ogg stream truncated (no last page)"
        return None

    def check_ini(self, path):
        try:
            parser = content_file.ini(path)
        except content_file.Fault as fault:
            return fault.problem
        for section in parser.sections():
            for key, value in parser.items(section, raw=True):
                self.check_reference(value, kind_of(key), path)
        number_ranges.check_ini(self, path, parser)
        if os.path.basename(path) == "rollercoaster.ini":
            return rollercoaster_fault(parser)
        return None

    def check_lua(self, path):
        result = subprocess.run(["luajit", "-bl", path], capture_output=True, text=True)
        if result.returncode != 0:
            return f"Lua does not compile: {result.stderr.strip().splitlines()[-1]}"
        try:
            text = content_file.read_bytes(path).decode("utf-8", "replace")
        except content_file.Fault as fault:
            return fault.problem
        for match in LUA_STRING.finditer(text):
            self.check_reference(match.group(1) or match.group(2) or "", None, path)
        return None

    def parse_xml(self, path, comments=False):
        """The root element, or None and the fault."""
        try:
            return content_file.xml_root(path, comments=comments), None
        except content_file.Fault as fault:
            return None, fault.problem

    def is_animation(self, path):
        root, _ = self.parse_xml(path)
        return root is not None and root.find("img") is not None and root.find("framelist") is not None

    def check_xml(self, path):
        root, problem = self.parse_xml(path)
        if problem:
            return problem
        if root.find("img") is not None and root.find("framelist") is not None:
            return self.check_animation(path, root)
        pirate_kitchen.check(self, path, root)
        number_ranges.check_xml(self, path, root)
        for element in root.iter():
            for key, value in element.attrib.items():
                self.check_reference(value, kind_of(key), path)
            if element.text and len(element) == 0:  # read with its blanks condensed, as the game reads text
                self.check_reference(" ".join(element.text.split()), kind_of(element.tag), path)
        if os.path.basename(path).startswith("o_"):
            return kitchen_object_fault(root)
        return None

    def check_animation(self, path, root):
        sheet_name = root.find("img").get("name", "")
        try:
            sheet = self.resolve(sheet_name, path, PICTURES, "sheet") if sheet_name else None
        except content_file.Fault as fault:
            self.error(sheet_name, fault.problem, path)
            return None
        if sheet is None:
            self.error(os.path.join(os.path.dirname(path), sheet_name or "(no name)"),
                       "missing picture", path)
            return None
        self.check_file(sheet, path)
        if self.checked.get(sheet):
            return None
        width, height = content_file.picture(sheet).size
        frames = root.find("framelist").findall("frame")
        if not frames:
            return "animation has no frames"
        for number, frame in enumerate(frames, 1):
            # Read as the engine reads them: whole numbers of the text, cut toward zero.
            x, y, w, h = (number_ranges.whole_int(frame.get(k)) for k in ("x", "y", "w", "h"))
            if None in (x, y, w, h):
                return f"frame {number} lacks a whole-number x, y, w or h"
            if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > width or y + h > height:
                return f"frame {number} lies outside its {width}x{height} sheet"
        for timeline in root.findall("timeline"):
            names = {k.get("name") for k in timeline.findall("keyframe") if k.get("name")}
            for keyframe in timeline.findall("keyframe"):
                frame = keyframe.get("frame")
                shown = number_ranges.whole_int(frame)
                if frame and not (shown is not None and 1 <= shown <= len(frames)):
                    return f"timeline '{timeline.get('name')}' shows frame {frame} of {len(frames)}"
                jump = keyframe.get("jumpto")
                if jump and jump[0] not in "0123456789" and jump not in names:
                    return f"timeline '{timeline.get('name')}' jumps to unknown key frame '{jump}'"
        return None

    def check_kitchen(self, folder):
        recipes, _ = self.parse_xml(os.path.join(folder, "recipes.xml"))
        items_path = os.path.join(folder, "items.xml")
        items, _ = self.parse_xml(items_path) if os.path.isfile(items_path) else (None, None)
        if recipes is not None and items is not None:
            drawn = {item.get("type") for item in items.iter("item")}
            named = {value for element in recipes.iter() for key, value in element.attrib.items()
                     if key.startswith("product") and value != "none"}
            for product in sorted(named - drawn):
                self.error(items_path, f"no item for the product '{product}'")
        if recipes is not None:
            # Read again with the comments kept: a comment between two stages ends a recipe.
            kept, _ = self.parse_xml(os.path.join(folder, "recipes.xml"), comments=True)
            world = os.path.basename(os.path.normpath(folder))
            for plate in dead_plates(read_recipes(kept)):
                self.error(os.path.join(folder, "recipes.xml"),
                           f"in {world} no recipe can be finished from a plate of {', '.join(plate)} "
                           "(put on in that order)")
        for f in sorted(os.listdir(folder)):
            if not (f.startswith("o_") and f.endswith(".xml")):
                continue
            path = os.path.join(folder, f)
            root, _ = self.parse_xml(path)
            if root is None:
                continue
            for level in root.iter():
                if not re.fullmatch(r"level[0-9]+", level.tag):
                    continue
                if level.find("bbox") is not None and level.get("control_pnt") is None:
                    self.error(path, f"{level.tag} can be clicked but has no control_pnt")
                delay, lead = level.get("burning_delay"), level.get("burn_sound_lead")
                delay, lead = number_ranges.whole_number(delay), number_ranges.whole_number(lead)
                if delay is not None and lead is not None and lead >= delay:
                    self.error(path, f"{level.tag} warns of the burn after it happens")

    def check_up_in_the_air(self, folder):
        worlds = ["pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"]
        dishes = {}
        for f in sorted(os.listdir(folder)):
            world = f[len("recipes_"):-len(".xml")] if f.startswith("recipes_") and f.endswith(".xml") else None
            root, _ = self.parse_xml(os.path.join(folder, f)) if world else (None, None)
            if root is None:
                continue
            products = root.find("products")
            for product in ["empty"] + [p.tag for p in (products if products is not None else [])]:
                for kind in ("products", "icons"):
                    self.check_reference(f"minigame_up_in_the_air/{world}/{kind}/{product}", "picture", os.path.join(folder, f))
            recipes = root.find("recipes")
            dishes[world] = {r.get("dish") for r in (recipes if recipes is not None else [])}
            for dish in sorted(dishes[world]):
                self.check_reference(f"minigame_up_in_the_air/{world}/dishes/{dish}", "picture", os.path.join(folder, f))
        for f in sorted(os.listdir(folder)):
            number = re.fullmatch(r"level([0-9])[0-9][0-9]\.xml", f)
            if not number and f != "level_default.xml":
                continue
            path = os.path.join(folder, f)
            root, _ = self.parse_xml(path)
            world = worlds[int(number.group(1)) - 1] if number and 1 <= int(number.group(1)) <= 6 else "log_ride"
            if root is None:
                continue
            if root.get("need_object_type") not in dishes.get(world, set()):
                self.error(path, f"need_object_type '{root.get('need_object_type')}' is no recipe of {world}")
            for key in ("msg_start", "msg_end", "msg_end_fail"):
                if root.get(key):
                    self.check_label(root.get(key), path)

    def run(self):
        for folder, dirs, files in os.walk(self.root):
            dirs.sort()
            for f in sorted(files):
                if os.path.splitext(f)[1].lower() in (".xml", ".ini", ".lua"):
                    self.check_file(os.path.join(folder, f), None)
            if "recipes.xml" in files:
                self.check_kitchen(folder)
            if os.path.basename(folder) == "minigame_up_in_the_air" and "config" in folder:
                self.check_up_in_the_air(folder)
        self.check_level_sources()
        return self.errors

    def check_level_sources(self):
        """Every file the levels of a world are built from is there with its root, and a curve set
        with curves, those the world's files name too (a file named for a fault of its own where it
        was checked is not named again)."""
        for world in range(1, 7):
            if not os.path.lexists(os.path.join(self.root, f"config/levels/pack{world}.xml")):
                continue
            for file, root, what in ([(f, r, "levels of world {} are built") for f, r in level_sources.files(world)] +
                                     [(f, r, "levels of world {} are built") for f, r in self.named_sources(world)] +
                                     [(f, r, "lessons of world {} are read") for f, r in level_sources.lessons(world)]):
                path = self.place(file)
                problem = level_sources.fault(self.root, file, root)
                if problem and not self.checked.get(path) and path not in self.named_sources_seen:
                    self.named_sources_seen.add(path)
                    self.error(path, f"{problem}: the {what.format(world)} from it")

    def named_sources(self, world):
        """[(file, root)] the world's files name by the game's rules (level_sources.named): the
        cars' curve sets, and the burners of every upgrade of the cook (only a cook who cooks at
        burners names any)."""
        cooks = [None]
        if world != 1:
            try:
                granny = content_file.xml_root(os.path.join(self.root, f"config/{WORLDS[world - 1]}/o_granny.xml"))
                cooks += [element.tag for element in granny if re.fullmatch(r"level[0-9]+", str(element.tag))]
            except content_file.Fault:
                pass  # named where the file itself is checked
        return list(dict.fromkeys(named for cook in cooks for named in level_sources.named(self.root, world, cook)))

    def place(self, name):
        """Where the game opens the file a name names; the name as written where it finds none."""
        try:
            return content_file.named_file(self.root, name)
        except content_file.Fault:
            return name


def read_recipes(root):
    """Each recipe's stages as the game reads them: the "stage" children from the first one on, up
    to the first node of another kind (an element, a comment or text), each stage the set of its
    "product*" values, an empty stage dropped."""
    recipes = []
    for recipe in root.findall("recipe"):
        stages, started = [], False
        for child in recipe:
            if child.tag != "stage":
                if started:
                    break
                continue
            started = True
            stage = frozenset(v for k, v in child.attrib.items() if k.startswith("product"))
            if stage:
                stages.append(stage)
            if child.tail and child.tail.strip():
                break
        recipes.append(tuple(stages))
    return list(dict.fromkeys(recipes))


def permits(recipes, plate, product):
    """The cooking manager's rule: a product not yet on the plate may go on when some recipe making
    at least the plate's products, fed the plate's products in the order they went on (refusals
    ignored), then takes the product."""
    if product in plate:
        return False
    for stages in recipes:
        if not set(plate) <= set().union(*stages):
            continue
        left = [set(stage) for stage in stages]
        for next_product in plate + (product,):
            taken = bool(left) and next_product in left[0]
            if taken:
                left[0].discard(next_product)
                if not left[0]:
                    left.pop(0)
        if taken:
            return True
    return False


def dead_plates(recipes):
    """Every plate, as its products went on, that the rule lets be built from an empty plate but
    from which no further products the rule permits make exactly a recipe's products."""
    products = sorted({p for stages in recipes for stage in stages for p in stage} - {"none"})
    dishes = {frozenset(p for stage in stages for p in stage) - {"none"} for stages in recipes}
    following, waiting = {}, [()]
    while waiting:
        plate = waiting.pop()
        if plate not in following:
            following[plate] = [plate + (p,) for p in products if permits(recipes, plate, p)]
            waiting.extend(following[plate])
    alive = {plate for plate in following if frozenset(plate) in dishes}
    grew = True
    while grew:
        grew = False
        for plate, after in following.items():
            if plate not in alive and any(next_plate in alive for next_plate in after):
                alive.add(plate)
                grew = True
    return sorted((plate for plate in following if plate and plate not in alive), key=lambda p: (len(p), p))


def rollercoaster_fault(parser):
    """What keeps a rollercoaster file from sending cars, or None."""
    if not parser.has_section("COMMON"):
        return "rollercoaster has no section COMMON"
    for key in ("texture1", "curve"):
        if not parser.has_section("CAR") or not parser.get("CAR", key, fallback="").strip():
            return f"rollercoaster has no CAR key {key}"
    return None


def kitchen_object_fault(root):
    """A time that is not positive or a capacity below 1 in a kitchen object's file, or None. A
    value that is no number is the number check's to name (number_ranges.py)."""
    for element in root.iter():
        for key in ("time_recharge", "tune_time", "rest_time", "capacity"):
            value = element.get(key)
            number = number_ranges.whole_number(value)
            if number is None:
                continue
            if key == "capacity" and number < 1:
                return f"{element.tag} capacity {value} is below 1"
            if key != "capacity" and number <= 0:
                return f"{element.tag} {key} {value} is not positive"
    return None


def kind_of(key):
    key = key.lower()
    for word, kind in KINDS:
        if word in key:
            return kind
    return None


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: validate.py ASSETS_DIR", file=sys.stderr)
        return 2
    validator = Validator(sys.argv[1])
    errors = validator.run()
    for line in errors:
        print(line)
    print(f"validate: {len(validator.checked)} files checked, {len(errors)} faults")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
