#!/usr/bin/python3
"""Every tool opens its content and design files through content_file.py: no other read stands.

Usage: test_opens.py [TOOLS_DIR]
Scans every .py under TOOLS_DIR (by default the tools/ folder this file is in) but content_file.py
for a call that reads a file: open(), io.open, codecs.open, os.open and os.fdopen, a Path's open,
read_text and read_bytes, json.load, pickle.load, ElementTree's parse and iterparse, minidom's
parse, PIL's Image.open (but over an io.BytesIO), numpy's load, loadtxt, fromfile and genfromtxt,
wave, gzip, bz2, lzma, tarfile and zipfile opens, fileinput.input, and shutil's copies (which read
their source). An open() or a Path's open for writing or appending (a mode with "w", "a", "x") is
a tool's own output and stands. Each other call is named "<file>:<line>: <call>" and fails the
test, unless ALLOWED names it: a read of something that is no content (the game's C++ sources
read as data, a log the tool wrote, a tool's own source), each with its reason. An entry of
ALLOWED that no call matches any more fails too, so the list only shrinks with the tools.
The scanner is shown failing on a small made-up source before it scans the tools.
"""
import ast
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OPENER = "content/content_file.py"

# Calls by their dotted name that read a file (the module's usual alias included).
READERS = {"open", "io.open", "codecs.open", "os.open", "os.fdopen", "json.load", "pickle.load", "ET.parse",
           "ET.iterparse", "ElementTree.parse", "ElementTree.iterparse", "xml.etree.ElementTree.parse",
           "minidom.parse", "Image.open", "PIL.Image.open", "np.load", "np.loadtxt", "np.fromfile",
           "np.genfromtxt", "numpy.load", "numpy.loadtxt", "numpy.fromfile", "numpy.genfromtxt", "wave.open",
           "gzip.open", "bz2.open", "lzma.open", "tarfile.open", "zipfile.ZipFile", "fileinput.input",
           "shutil.copy", "shutil.copy2", "shutil.copyfile", "shutil.copytree", "shutil.copyfileobj"}
# Methods that read a file whatever their object (a Path's), unless it is content_file.
READING_METHODS = {"open", "read_text", "read_bytes"}
WRITE_MODES = set("wax")

# (file under tools/, the function holding the call, the call): why it is no content open.
ALLOWED = {
    ("content/number_ranges.py", "read_level_rules", "open"): "the game's C++ header, read as data",
    ("content/number_ranges.py", "read_ranges", "open"): "the game's C++ header, read as data",
    ("content/number_ranges.py", "read_file_max_bytes", "open"): "the game's C++ header, read as data",
    ("content/number_ranges.py", "_range_readers", "open"): "the game's C++ headers, read as data",
    ("content/number_ranges.py", "_source_texts", "open"): "the game's C++ sources, read as data",
    ("content/number_ranges.py", "read_list_readers", "open"): "the engine's C++ reader, read as data",
    ("content/number_ranges.py", "read_meanings", "open"): "the game's C++ reader header, read as data",
    ("content/level_sources.py", "read", "open"): "the game's C++ table of a level's files, read as data",
    ("content/level_sources.py", "<module>", "open"): "the game's C++ table of a level's files, read as data",
    ("content/pirate_code_names.py", "check_files", "open"): "the pirate ship's C++ sources, whose names it checks",
    ("fuzz/fuzz_run.py", "run", "open"): "the fuzzer's log, which the tool wrote (read line by line: it can "
                                         "reach a gigabyte, more than a content file may hold)",
    ("levels/test_bot_refusal.py", "main", "shutil.copy"): "the bot program, copied with its modes",
    ("content/test_opens.py", "bypasses", "open"): "the tools' own sources, which it scans",
}


def dotted(node):
    """"a.b.c" of a name or attribute chain, or None."""
    if isinstance(node, ast.Name):
        return node.id
    if isinstance(node, ast.Attribute):
        base = dotted(node.value)
        return f"{base}.{node.attr}" if base else None
    return None


def _mode(call, position):
    """The constant mode text of an open call (its argument at position or "mode"), "r" by default,
    None when it is not a constant."""
    mode = call.args[position] if len(call.args) > position else next(
        (k.value for k in call.keywords if k.arg == "mode"), None)
    if mode is None:
        return "r"
    return mode.value if isinstance(mode, ast.Constant) and isinstance(mode.value, str) else None


def reading_call(call):
    """The call's name when it reads a file, else None."""
    name = dotted(call.func)
    if name in READERS:
        if name in ("Image.open", "PIL.Image.open") and call.args and dotted(getattr(call.args[0], "func", None)) \
                in ("io.BytesIO", "BytesIO"):
            return None  # a picture made in memory
        if name in ("open", "io.open", "codecs.open"):
            mode = _mode(call, 1)
            if mode is not None and WRITE_MODES & set(mode):
                return None
        return name
    if isinstance(call.func, ast.Attribute) and call.func.attr in READING_METHODS:
        if dotted(call.func.value) == "content_file":
            return None
        if call.func.attr == "open":
            mode = _mode(call, 0)
            if mode is not None and WRITE_MODES & set(mode):
                return None
        return dotted(call.func) or f"(...).{call.func.attr}"
    return None


def reads(source, filename):
    """[(line, function holding it or "<module>", call)] of the reads of a file in the source."""
    found = []

    def visit(node, function):
        for child in ast.iter_child_nodes(node):
            if isinstance(child, (ast.FunctionDef, ast.AsyncFunctionDef)):
                visit(child, child.name)
                continue
            if isinstance(child, ast.Call):
                name = reading_call(child)
                if name:
                    found.append((child.lineno, function, name))
            visit(child, function)

    visit(ast.parse(source, filename), "<module>")
    return found


def bypasses(tools):
    """The lines naming each read outside content_file.py that ALLOWED does not hold, and each
    entry of ALLOWED that no read matches."""
    lines, used = [], set()
    for folder, dirs, files in os.walk(tools):
        dirs.sort()
        for name in sorted(f for f in files if f.endswith(".py")):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, tools).replace(os.sep, "/")
            if rel == OPENER:
                continue
            with open(path, encoding="utf-8") as f:  # a tool's own source
                source = f.read()
            for line, function, call in reads(source, path):
                if (rel, function, call) in ALLOWED:
                    used.add((rel, function, call))
                else:
                    lines.append(f"{rel}:{line}: {call} in {function} reads a file outside content_file.py")
    lines += [f"ALLOWED {entry} matches no read any more: remove it" for entry in sorted(set(ALLOWED) - used)]
    return lines


# A made-up tool: each read below but the last four is a bypass.
SAMPLE = '''
import io, json, pathlib, shutil
import xml.etree.ElementTree as ET
from PIL import Image

def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)

def tree(path):
    return ET.parse(path), pathlib.Path(path).read_text(), Image.open(path)

def copy(path, out):
    shutil.copyfile(path, out)

def fine(path, out, data):
    with open(out, "w") as f:
        f.write(content_file.read_text(path))
    return Image.open(io.BytesIO(data)), pathlib.Path(out).open("a")
'''
SAMPLE_READS = [(7, "load", "open"), (8, "load", "json.load"), (11, "tree", "ET.parse"),
                (11, "tree", "(...).read_text"), (11, "tree", "Image.open"), (14, "copy", "shutil.copyfile")]


def main():
    tools = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
    failures = []
    found = reads(SAMPLE, "sample.py")
    if found != SAMPLE_READS:
        failures.append(f"the sample's reads: expected {SAMPLE_READS}, got {found}")
    failures += bypasses(tools)
    for failure in failures:
        print("FAILED:", failure)
    print(f"test_opens: {len(failures)} reads outside content_file.py" if failures else
          "test_opens: every read of a file under tools/ goes through content_file.py or is allowed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
