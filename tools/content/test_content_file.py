#!/usr/bin/python3
"""Every content tool on every shape of a broken file: it ends in seconds with one line naming
the file and a failing status, never a wait or a traceback.

Usage: test_content_file.py BUILT_ASSETS_DIR
Each tool runs on a tree of links to the built content's files that it reads (in
<scratch>/resources/assets, as a build root holds them) and to the design files it reads (the
world tables, the dish table, the floors, the replay table, in <scratch>/design as the source
tree holds them), one of them replaced by a shape: missing, empty, a folder, a FIFO, a link to
/dev/zero, a link that loops, cut short, over the size the game reads of it, an XML entity bomb
("billion laughs"), an XML external entity, or arrays nested past any reader's depth. The tools
run side by side, each under a time limit, so a tool that waits or reads without end fails
instead of hanging. Then content_file itself on each shape (as XML and as JSON), level_sources'
view of a curve set without curves, and content_file's reading of a whole number (ASCII digits
only, as the game reads it).
"""
import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
sys.path.insert(0, HERE)
import content_file  # noqa: E402
import level_sources  # noqa: E402

# A tool that waits on a file would run past this; each ends in seconds on its small tree.
TIME_LIMIT = 120
# A tool that reads without end (a link to /dev/zero) would reach this much memory in a second,
# and ends there instead of taking the machine's.
MEMORY_LIMIT = 3 << 30
SHIP = "config/pirate_ship"
SHIP_LEVELS = ["config/levels/pack1.xml", "config/levels/path1.xml"]


def world_content(world):
    """The folders of the built content but the packs of the other worlds, for the level validator:
    its judge runs the game on the whole content and judges each world whose packs are there."""
    def folders(built):
        levels = os.path.join("config", "levels")
        other = {f"{pack}{w}.xml" for w in range(1, 7) if w != world for pack in ("pack", "pack_expert")}
        return ([name for name in os.listdir(built) if name != "config"] +
                [os.path.join("config", name) for name in os.listdir(os.path.join(built, "config")) if name != "levels"] +
                [os.path.join(levels, name) for name in os.listdir(os.path.join(built, levels)) if name not in other])
    return folders


# name, command ({tree} the tree, {root} the build root holding it, {design} the design files'
# folder, {out} a scratch folder, {build} the build tree of the built content), the files and
# folders of the built content it reads ("design/..." of the source tree; linked file by file: only
# what it needs to reach the broken file, so each runs in a second or two; what else it misses it
# names too; or a function of the built folder naming them), the file broken, and whether it reads
# only the files that are there (a missing one is no fault of its).
WORLD1 = "design/assets/levels/world1.json"
REPLAY = "design/tests/fixtures/replay/replay_table.tsv"
TOOLS = [
    ("validate", ["content/validate.py", "{tree}"], SHIP_LEVELS, f"{SHIP}/o_main_center.xml", False),
    ("validate_levels", ["levels/validate_levels.py", "{tree}", "--build", "{build}"], world_content(1),
     f"{SHIP}/o_main_center.xml", False),
    ("validate_levels (the line)", ["levels/validate_levels.py", "{tree}", "--build", "{build}"], world_content(1),
     f"{SHIP}/c_customers_queue.xml", False),
    ("validate_levels (a burner)", ["levels/validate_levels.py", "{tree}", "--build", "{build}"], world_content(2),
     "config/log_ride/o_primus.xml", False),
    ("validate_shop_lines", ["content/validate_shop_lines.py", "{tree}"], ["config/shop_lines.xml"],
     "config/log_ride/shop.xml", False),
    ("pirate_code_names", ["content/pirate_code_names.py", "{tree}", os.path.join(REPO, "game", "pirate")],
     [], f"{SHIP}/o_main_center.xml", True),
    ("dish_table", ["content/dish_table.py", "{tree}", os.path.join(REPO, "assets", "art")],
     ["config/minigame_hog/level105.xml"], f"{SHIP}/o_supply_st.xml", False),
    ("guest_colours", ["content/guest_colours.py", "{tree}"], ["customers/02"], "customers/02/sit_happy.xml", False),
    ("path_gen", ["levels/path_gen.py", os.path.join(REPO, "assets", "paths", "floors.json"), "{tree}/config", "{out}"],
     ["config/" + world for world in ("log_ride", "haunted_house", "submarine", "tree_top", "gold_mine")],
     "config/log_ride/c_customer_tables.xml", False),
    ("contact_sheet (an animation)", ["content/contact_sheet.py", "{tree}", "{out}", "progress"], ["progress"],
     "progress/cloud_progress.xml", True),
    ("contact_sheet (its sheet)", ["content/contact_sheet.py", "{tree}", "{out}", "progress"], ["progress"],
     "progress/cloud_progress.png", False),
    ("level_report", ["levels/level_report.py", "{root}", "{out}", os.path.join(REPO, "assets", "levels", "world1.json")],
     ["config/levels/pack_expert1.xml"], "config/levels/pack1.xml", False),
    ("level_report (its table)", ["levels/level_report.py", "{root}", "{out}", "{design}/assets/levels/world1.json"],
     [], WORLD1, False),
    ("dish_table (the dish table)", ["content/dish_table.py", "{tree}", "{design}/assets/art"], [],
     "design/assets/art/dishes/dishes.json", False),
    ("path_gen (the floors)", ["levels/path_gen.py", "{design}/assets/paths/floors.json", "{tree}/config", "{out}"],
     [], "design/assets/paths/floors.json", False),
    ("level_gen", ["levels/level_gen.py", "{out}", "{design}/assets/levels/world1.json"], [], WORLD1, False),
    # The check stops on a broken table before it plays: the program it would play is none.
    ("bot_levels check (its table)", ["levels/bot_levels.py", "check", "/bin/false", "{root}",
                                      "{design}/assets/levels/world1.json"], [], WORLD1, False),
    ("bot_levels check (the replay table)", ["levels/bot_levels.py", "check", "/bin/false", "{root}",
                                             "{design}/assets/levels/world1.json", "--replay",
                                             "{design}/tests/fixtures/replay/replay_table.tsv"],
     [WORLD1], REPLAY, True),
    ("content_sweep", ["fuzz/content_sweep.py", "--build", "{root}", "--targets", "front_end_files"],
     ["config/medals/trophies.xml"], "config/sounds.xml", False),
    ("number_sweep", ["fuzz/number_sweep.py", "--replay", "{out}/fuzz_replay", "--build", "{root}", "--targets",
                      "front_end_files"], ["config/medals/trophies.xml"], "config/sounds.xml", False),
]


def cut_short(path, built):
    data = content_file.read_bytes(built)
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def oversized(path, built):
    limit = content_file.XML_MAX_BYTES if path.endswith(".xml") else content_file.MAX_BYTES
    with open(path, "wb") as f:
        f.truncate(limit + 1)


def holding(text):
    def write(path, built):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return write


# Ten entities of ten of the one before: a document of a billion "lol"s from a few hundred bytes.
BILLION_LAUGHS = ('<?xml version="1.0"?>\n<!DOCTYPE lolz [<!ENTITY lol0 "lol">' + "".join(
    f'<!ENTITY lol{n} "{f"&lol{n - 1};" * 10}">' for n in range(1, 10)) + ']>\n<lolz>&lol9;</lolz>\n')
EXTERNAL_ENTITY = '<?xml version="1.0"?>\n<!DOCTYPE r [<!ENTITY e SYSTEM "file:///dev/zero">]>\n<r>&e;</r>\n'
DEEP = "[" * 100000 + "]" * 100000

SHAPES = {
    "missing": lambda path, built: None,
    "empty": lambda path, built: open(path, "wb").close(),
    "a folder": lambda path, built: os.mkdir(path),
    "a FIFO": lambda path, built: os.mkfifo(path),
    "a link to /dev/zero": lambda path, built: os.symlink("/dev/zero", path),
    "a link that loops": lambda path, built: os.symlink(os.path.basename(path), path),
    "cut short": cut_short,
    "over the size limit": oversized,
    "billion laughs": holding(BILLION_LAUGHS),
    "an external entity": holding(EXTERNAL_ENTITY),
    "nested past any depth": holding(DEEP),
}
# What content_file says of each shape, read as XML and as JSON.
WORDS = {"missing": ("missing",) * 2, "empty": ("does not parse", "does not parse as JSON"),
         "a folder": ("is a folder, not a file",) * 2, "a FIFO": ("is a FIFO, not a file",) * 2,
         "a link to /dev/zero": ("is a device, not a file",) * 2,
         "a link that loops": ("cannot be examined (Too many levels of symbolic links)",) * 2,
         "cut short": ("does not parse", "does not parse as JSON"), "over the size limit": ("more than",) * 2,
         "billion laughs": ("declares an entity", "does not parse as JSON"),
         "an external entity": ("declares an entity", "does not parse as JSON"),
         "nested past any depth": ("does not parse", "does not parse as JSON")}


def source(built, file):
    """Where the unbroken file is: a design file in the source tree, else in the built content."""
    return os.path.join(REPO, file[len("design/"):]) if file.startswith("design/") else os.path.join(built, file)


def place(tree, design, file):
    return os.path.join(design, file[len("design/"):]) if file.startswith("design/") else os.path.join(tree, file)


def link_tree(built, tree, design, folders):
    """Links to the built (or design) files and the files of the folders, each file a link of its
    own."""
    for folder in folders(built) if callable(folders) else folders:
        origin, target = source(built, folder), place(tree, design, folder)
        if os.path.isfile(origin):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.symlink(origin, target)
        for folder_now, _, files in os.walk(origin):
            made = os.path.join(target, os.path.relpath(folder_now, origin))
            os.makedirs(made, exist_ok=True)
            for name in files:
                os.symlink(os.path.join(folder_now, name), os.path.join(made, name))


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def run_case(built, tool, shape):
    """The failure of the tool on the shape, or None."""
    name, command, folders, broken, only_there = tool
    if shape == "missing" and only_there:
        return None
    with tempfile.TemporaryDirectory() as scratch:
        tree, out = os.path.join(scratch, "resources", "assets"), os.path.join(scratch, "out")
        design = os.path.join(scratch, "design")
        link_tree(built, tree, design, folders)
        path = place(tree, design, broken)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.lexists(path):
            os.remove(path)
        SHAPES[shape](path, source(built, broken))
        build = os.path.dirname(os.path.dirname(built))
        arguments = [a.replace("{tree}", tree).replace("{root}", scratch).replace("{design}", design)
                     .replace("{out}", out).replace("{build}", build) for a in command]
        arguments[0] = os.path.join(HERE, "..", arguments[0])
        try:
            done = subprocess.run([sys.executable] + arguments, capture_output=True, text=True, timeout=TIME_LIMIT,
                                  stdin=subprocess.DEVNULL, preexec_fn=limit_memory)
        except subprocess.TimeoutExpired:
            return f"{name} on {broken} as {shape}: still running after {TIME_LIMIT} s"
    output = done.stdout + done.stderr
    named = broken[len("design/"):] if broken.startswith("design/") else broken
    naming = [line for line in output.splitlines() if line.startswith("ERROR: ") and named in line]
    if done.returncode != 1 or "Traceback" in output or len(naming) != 1:
        return (f"{name} on {broken} as {shape}: expected status 1 and one line naming it, got status "
                f"{done.returncode} and {naming or output[-2000:]}")
    return None


def json_fault(tree, file):
    try:
        content_file.json_data(os.path.join(tree, file))
    except content_file.Fault as fault:
        return fault.problem
    return None


def check_helper(built):
    """content_file and level_sources on each shape: a fault naming it, the right words."""
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        for file, origin, reader, words in (
                ("config/curves/fx_car.xml", os.path.join(built, "config/curves/fx_car.xml"),
                 lambda tree, file: level_sources.fault(tree, file, level_sources.CURVES), 0),
                ("world1.json", source(built, WORLD1), json_fault, 1)):
            for shape, make in SHAPES.items():
                path = os.path.join(tree, file)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                make(path, origin)
                problem = reader(tree, file)
                expected = WORDS[shape][words]
                if not problem or expected not in problem:
                    failures.append(f"{file} as {shape}: expected a fault with \"{expected}\", got {problem!r}")
                shutil.rmtree(path) if os.path.isdir(path) else os.path.lexists(path) and os.remove(path)
        file = "config/curves/fx_car.xml"
        with open(os.path.join(tree, file), "w", encoding="utf-8") as f:
            f.write('<Curves folder_count="0" count="0"/>\n')
        if level_sources.fault(tree, file, level_sources.CURVES) != "has no curves":
            failures.append(f"{file} without curves: not named \"has no curves\"")
        with open(os.path.join(tree, "latin1.xml"), "wb") as f:
            f.write(b"<a>\xe9</a>")
        try:
            content_file.read_text(os.path.join(tree, "latin1.xml"))
            failures.append("a text that is not UTF-8 was read")
        except content_file.Fault as fault:
            if "not UTF-8" not in fault.problem:
                failures.append(f"a text that is not UTF-8: {fault}")
    # A number is read as the game reads one, with ASCII digits (Python's int() takes the others).
    frame = ET.Element("frame", x="\u0663", y="\uff11", w="1_000", h=" 7 ", regx="12abc")
    for name, expected in (("x", '"\u0663" is no number'), ("y", '"\uff11" is no number'),
                           ("w", '"1_000" is no number'), ("h", 7), ("regx", '"12abc" is no number'),
                           ("regy", "is missing")):
        try:
            got = content_file.whole_int("a.xml", frame, name)
        except content_file.Fault as fault:
            got = fault.problem.removeprefix(f"frame {name} ")
        if got != expected:
            failures.append(f"frame {name}=\"{frame.get(name)}\" read as {got!r}, not {expected!r}")
    return failures


def main():
    built = os.path.abspath(sys.argv[1])
    cases = [(tool, shape) for tool in TOOLS for shape in SHAPES]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        failures = [f for f in pool.map(lambda case: run_case(built, *case), cases) if f]
    failures += check_helper(built)
    for failure in failures:
        print("FAILED:", failure)
    print(f"test_content_file: {len(cases) - len(failures)} of {len(cases)} tool cases and the helper's passed"
          if failures else f"test_content_file: {len(cases)} tool cases and the helper's passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
