"""Opening a content file as the game opens it, for every tool that reads content.

The game opens a disk file only as a regular file of a bounded size (engine/fs/regular_file.cpp):
a folder, a FIFO, a device or a socket is refused without waiting on it, and a content XML file
holds at most the content's limit (kFileMaxBytes, game/framework/content_number.h). The tools
open their files here with the same rules, so a file the game refuses in one line is named by
the tool in one line too, and never read with a wait for a FIFO's writer or ended in a
traceback. Each fault raises Fault, whose text is "<file>: <problem>"; run() ends a tool on one
that escapes with its line "ERROR: <file>: <problem>" and status 1.

It is the tools' one opener of content and design files (the built assets, assets/ and the
design tables under tools/): text, JSON, XML, INI and pictures are read here and nowhere else
(tools/content/test_opens.py holds every tool to it). A name written inside a content file is
judged here too (name_fault), by the rule the game finds a file by.
"""
import configparser
import errno
import io
import json
import os
import re
import stat
import xml.etree.ElementTree as ET

import number_ranges

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def _engine_max_bytes(header=os.path.join(REPO, "engine", "fs", "regular_file.h")):
    """The most bytes the engine reads of any file ("kMaxFileBytes = 256LL << 20")."""
    with open(header, encoding="utf-8") as f:
        match = re.search(r"kMaxFileBytes = ([0-9]+)LL << ([0-9]+);", f.read())
    return int(match.group(1)) << int(match.group(2))


# The most bytes the engine reads of a file, and of a content XML file.
MAX_BYTES = _engine_max_bytes()
XML_MAX_BYTES = number_ranges.FILE_MAX_BYTES

SHAPES = ((stat.S_ISDIR, "a folder"), (stat.S_ISFIFO, "a FIFO"), (stat.S_ISCHR, "a device"),
          (stat.S_ISBLK, "a device"), (stat.S_ISSOCK, "a socket"))


# An entity declaration in the encodings an XML file may announce: the game expands none, and
# expanded entities are how a small file becomes a huge document or reads another file.
ENTITY_DECLARATIONS = tuple("<!ENTITY".encode(encoding) for encoding in ("utf-8", "utf-16-le", "utf-16-be"))


class Fault(Exception):
    """A content file that is not there for its reader: the file and why, in one line."""

    def __init__(self, path, problem):
        super().__init__(f"{path}: {problem}")
        self.path, self.problem = path, problem

    def line(self):
        return f"ERROR: {self}"


def _shape(mode):
    return next((name for test, name in SHAPES if test(mode)), "no regular file")


def shape_fault(path):
    """Why the path is no regular file the game would open, or None: "missing", "is a FIFO, not
    a file", ... Looked at without opening it."""
    try:
        mode = os.stat(path).st_mode
    except FileNotFoundError:
        return "missing"
    except OSError as error:
        return f"cannot be examined ({error.strerror})"
    return None if stat.S_ISREG(mode) else f"is {_shape(mode)}, not a file"


def size_limit(path):
    """The most bytes the game reads of the file: an XML file of a "config" folder at most the
    content's limit, as the game's configuration reader takes it, any other the engine's."""
    in_config = "config" in os.path.normpath(os.path.abspath(path)).split(os.sep)
    return XML_MAX_BYTES if in_config and path.endswith(".xml") else MAX_BYTES


def read_bytes(path, limit=None):
    """The whole regular file of at most limit bytes (by default the game's, size_limit); else
    Fault. Only a regular file is opened, and the opened one is looked at again, so nothing
    swapped in between is waited on."""
    if limit is None:
        limit = size_limit(path)
    problem = shape_fault(path)
    if problem:
        raise Fault(path, problem)
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as error:
        raise Fault(path, "missing" if error.errno == errno.ENOENT else f"cannot be opened ({error.strerror})")
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise Fault(path, f"is {_shape(info.st_mode)}, not a file")
        if info.st_size > limit:
            raise Fault(path, f"{info.st_size} bytes, more than the {limit} it may hold")
        os.set_blocking(fd, True)
        data = bytearray()
        while True:
            block = os.read(fd, 1 << 16)
            if not block:
                break
            data += block
            if len(data) > limit:
                raise Fault(path, f"holds more than the {limit} bytes it may hold")
        return bytes(data)
    except OSError as error:
        raise Fault(path, f"cannot be read ({error.strerror})")
    finally:
        os.close(fd)


def read_text(path, limit=None):
    """The file's UTF-8 text; else Fault."""
    data = read_bytes(path, limit)
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise Fault(path, f"is not UTF-8 text (byte {error.start})")


def copy_file(source, target, limit=MAX_BYTES):
    """Writes the source file's bytes (read_bytes, at most limit of them) to target; else Fault."""
    data = read_bytes(source, limit)
    with open(target, "wb") as f:
        f.write(data)


def copy_tree(source, target, ignore=None):
    """Copies the folder's files into target, its folders made (ignore as shutil.copytree takes
    it); each file through copy_file, so a FIFO or a device among them is a Fault, never a wait
    or an endless read."""
    for folder, dirs, files in os.walk(source):
        left_out = ignore(folder, dirs + files) if ignore else set()
        dirs[:] = sorted(d for d in dirs if d not in left_out)
        place = os.path.normpath(os.path.join(target, os.path.relpath(folder, source)))
        os.makedirs(place, exist_ok=True)
        for name in sorted(f for f in files if f not in left_out):
            copy_file(os.path.join(folder, name), os.path.join(place, name))


def json_data(path, limit=None):
    """The JSON value the file holds; else Fault. Only JSON: no NaN or Infinity, and a value nested
    past Python's recursion limit or a number too long to convert is a fault, not a traceback."""
    text = read_text(path, limit)
    try:
        return json.loads(text, parse_constant=_no_constant)
    except (ValueError, RecursionError) as error:
        raise Fault(path, f"does not parse as JSON ({str(error).splitlines()[0]})")


def _no_constant(name):
    raise ValueError(f"{name} is no JSON number")


def picture(path, limit=None):
    """The picture the file holds (a PIL image), decoded whole; else Fault."""
    from PIL import Image
    data = read_bytes(path, limit)
    try:
        image = Image.open(io.BytesIO(data))
        image.load()
    except Exception as error:  # PIL raises many kinds for a broken picture
        raise Fault(path, f"does not decode as a picture ({error})")
    return image


def xml_root(path, root=None, limit=None, comments=False):
    """The root element of the XML file (with its comments kept when asked), which must be root
    when given; else Fault. It holds at most limit bytes, by default the game's (size_limit)."""
    data = read_bytes(path, limit)
    if any(declaration in data for declaration in ENTITY_DECLARATIONS):
        raise Fault(path, "declares an entity (<!ENTITY>), which the game's reader never expands")
    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True)) if comments else None
    try:
        element = ET.fromstring(data, parser)
    except ET.ParseError as error:
        raise Fault(path, f"does not parse ({error})")
    if root and element.tag != root:
        raise Fault(path, f"the root is <{element.tag}>, not <{root}>")
    return element


def ini(path, limit=None):
    """The INI file read as the game's reader reads it (number_ranges.ini_parser); else Fault."""
    text = read_text(path, limit)
    try:
        return number_ranges.ini_parser(text, path)
    except configparser.Error as error:
        raise Fault(path, f"does not parse ({str(error).splitlines()[0]})")


def whole_int(path, element, name, default=None):
    """The element's attribute as the game reads a whole number (the whole text one decimal number
    of ASCII digits, cut toward zero); default when it is absent and a default is given; else
    Fault naming the element and the attribute. Python's int() would take "\u0663", "1_000" and
    " 7 " alike, or end in a traceback."""
    text = element.get(name)
    if text is None and default is not None:
        return default
    value = number_ranges.whole_int(text)
    if value is None:
        raise Fault(path, f"{element.tag} {name} " + ("is missing" if text is None else f'"{text}" is no number'))
    return value


def name_fault(name, any_case=False):
    """Why the game finds no file by the name a content file writes, whatever the disk holds, or
    None. The game looks a named file up by the name as written among the names of the files it
    found under the assets (engine/fs/file_resources.cpp, and the resource manager's catalogue
    made from them): each a path of plain parts joined by single "/", in lower case. So
    "./a.xml", "a//b.xml", "a/../a/b.xml", "a\\b.xml" and "a.xml " name nothing, and neither does
    "A.xml" where the reader takes the name as it is (XML, INI and curve sets); the picture readers
    lower the name first (any_case)."""
    if name != name.strip():
        return "has a blank at an end"
    if "\\" in name:
        return "has a backslash"
    if name.startswith("/"):
        return "is an absolute path"
    part = next((part for part in name.split("/") if part in ("", ".", "..")), None)
    if part is not None:
        return f'has a "{part}" part' if part else "has an empty part"
    if not any_case and re.search("[A-Z]", name):
        return "has upper-case letters"
    return None


def named_file(root, name, any_case=False):
    """The path under root of the file the game finds by the name (see name_fault; ASCII letters
    lowered when any_case, as the engine lowers them), or Fault naming the name as written with the
    game's words, "missing or not opened", and why. Whether a file stands there is the caller's to
    ask (shape_fault, or a reader of this module)."""
    problem = name_fault(name, any_case)
    if problem:
        raise Fault(name, f"missing or not opened: the game finds a file by its name spelled exactly, and this one "
                          f"{problem}")
    return os.path.join(root, re.sub("[A-Z]", lambda m: m.group().lower(), name) if any_case else name)


def run(main):
    """main()'s status, or on a fault that escapes it, its one line and status 1."""
    try:
        return main()
    except Fault as fault:
        print(fault.line())
        return 1
