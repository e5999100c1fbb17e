"""The numbers of the built content held to the ranges the game reads them with.

The ranges are the game's own: the lines "inline constexpr sRange k<Name>{min, max};" of
game/framework/content_number.h. Which attribute (or INI key) holds which range the game's
readers say themselves: every call in game/ that reads a named attribute with a range of that
table ("Int(element, \"cost\", contentNumber::kPrice)", a "%d" in the name standing for a
number), or with a meaning of the level builders' reader that stands for one
("buildRead::Float(level, \"cooking_delay\", buildRead::kDuration)": see MEANING_LINE), gives that
name its range, and so does every call of a helper of the game's that takes
an element and a name and reads it with one range of the table named in its body alone
("Flag(element, \"lock_all\")", buildRead::Flag holding kFlag). The rules below name the range where the readers cannot:
an attribute whose name the readers read with more than one range, or whose name they do not
spell (the hit outlines' vertices, a reader's name made at run time); test_number_ranges.py
holds each rule to the readers' ranges. Every other attribute that is one number or a list of
numbers holds each within kAmount, the widest range the game's readers keep values in. A number
is the whole value, as the game reads it (whole_number). A ranged attribute holds one number
unless it is a list: a reader of its name returns more than one number (a pair, a point, a list
of points, a colour), or, where no reader spells its name, LISTS says so; only a list splits
into words ("1,5" and "1 5" are no number where one is read). A fault is one line "<element>
<attribute> <value> is out of its range <min> to <max>", or "... is no number" for a value of a
ranged attribute that is not all numbers.
"""
import configparser
import math
import os
import re

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(REPO, "game", "framework", "content_number.h")
BUILD_READ = os.path.join(REPO, "game", "framework", "build_read.h")
ENGINE_READER = os.path.join(REPO, "engine", "fs", "ranged_number.h")
# The readers of a window's Lua style and of the blackboard in the preferences file: the names
# their calls spell are keys of a script's table or of the player's file, no content file's.
KEY_READERS = (os.path.join(REPO, "engine", "ui", "window_style.h"),
               os.path.join(REPO, "game", "framework", "data_container.h"))
GAME = os.path.join(REPO, "game")
RANGE_LINE = re.compile(r"inline constexpr sRange k(\w+)\{([-+0-9.eE]+), ([-+0-9.eE]+)\};")
# A number as the game reads one (engine/core/decimal.h): the whole text one decimal number,
# blanks around it allowed; "1O", "0x1F", "1.5f" or "inf" are none. A list splits into its words
# at blanks, commas and semicolons; the shop's worlds, read word by word from a stream, at blanks
# alone.
NUMBER = re.compile(r"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")
BLANKS = " \t\r\n"
LIST_SEPARATORS = re.compile(r"[ \t\r\n,;]+")
STREAM_SEPARATORS = re.compile(r"[ \t\r\n\v\f]+")
NUMBERS_ONLY = re.compile(r"[ \t\r\n,;]*(?:[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?[ \t\r\n,;]*)+")


def whole_number(text):
    """The text's value when the whole of it is one decimal number (blanks around it allowed), as
    the game reads a number; None otherwise. Beyond a float's range it is an infinity."""
    if text is None:
        return None
    text = text.strip(BLANKS)
    return float(text) if NUMBER.fullmatch(text) else None


def whole_int(text):
    """The text's number cut toward zero, as the game reads a whole number; None when it is
    absent, no number or no finite number."""
    value = whole_number(text)
    return int(value) if value is not None and math.isfinite(value) else None


def list_words(text, separators=LIST_SEPARATORS):
    """The words of a list of numbers, split where the game's list reader splits them."""
    return [word for word in separators.split(text) if word]


class Shape:
    """How a reader reads a list: the words between its separators, each one number, at least
    fewest and at most most of them (None: any number)."""

    def __init__(self, name, fewest, most, separators=LIST_SEPARATORS):
        self.name, self.fewest, self.most, self.separators = name, fewest, most, separators

    def __repr__(self):
        return self.name

    def count(self):
        return str(self.fewest) if self.most == self.fewest else f"{self.fewest} to {self.most}"


# The lists the readers read: a pair (a position, an offset, a least-to-most range), a colour
# "red green blue [alpha]", the shop's worlds ("2 4 6") and, at a place no reader or rule names,
# any numbers. A list of points "x y; x y; ..." is a pair between each two semicolons (a point
# left empty is left out).
PAIR = Shape("pair", 2, 2)
COLOUR = Shape("colour", 3, 4)
WORDS = Shape("words", 1, None, STREAM_SEPARATORS)
ANY = Shape("numbers", 1, None)
POINTS = Shape("points", 2, 2)
# The shape of a list reader by the type it returns.
SHAPES = {"TVec2": PAIR, "TPoint": PAIR, "std::pair": PAIR, "TColor": COLOUR, "std::vector": POINTS}

# The table of a level's numbers that the level check and play read them with: lines
# "inline constexpr sNumber k<Name>{"<attribute>", contentNumber::k<Range>};" of
# game/framework/level_numbers.h, a guest's named "kGuest...", a seat's "kSeat...", the others
# the level element's own.
LEVEL_NUMBERS = os.path.join(REPO, "game", "framework", "level_numbers.h")
LEVEL_NUMBER_LINE = re.compile(r'inline constexpr sNumber k(\w+)\{"([^"]+)", contentNumber::k(\w+)\};')
LEVEL_ELEMENTS = (("Guest", r"customer[0-9]+"), ("Seat", r"place\w*"), ("", r"level[0-9]+"))


def read_level_rules(header=LEVEL_NUMBERS):
    """The rules of the level packs' numbers, from the level check's table."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    rules = []
    for match in LEVEL_NUMBER_LINE.finditer(text):
        name, attribute, range_name = match.groups()
        element = next(pattern for prefix, pattern in LEVEL_ELEMENTS if name.startswith(prefix))
        rules.append((r"config/levels/pack.*\.xml", element, re.escape(attribute).replace("%d", r"[0-9]+"), range_name))
    return tuple(rules)


LEVEL_RULES = read_level_rules()

# (file path pattern, element pattern, attribute pattern, range name); the first match rules.
RULES = LEVEL_RULES + (
    (r".*", r"checkmarks", r"count", "Marks"),
    (r".*", r".*", r"(.*_)?layer([0-9]|_off|_offset)?|item_[0-9]+_layer_off|.*_layer_off", "Layer"),
    (r"config/.*/scores\.xml", r"scores", r".*", "Points"),
    (r"config/sounds\.xml", r".*", r"delay", "Milliseconds"),
    (r"config/.*", r"time_.*|particle_emission", r"min|max|val", "Seconds"),
    # Names the readers take from a table, a parameter or a formatted text, or read elsewhere with
    # a wider range: a level's grants, the cook's times and a mini-game's clock (a level's own
    # numbers, its guests' and its seats' come from the level check's table, LEVEL_RULES).
    (r"config/levels/pack.*\.xml", r"level[0-9]+", r"is_.*", "SmallCount"),
    (r"config/.*/o_granny\.xml", r"o_granny", r"cooking_time[0-9]*", "Seconds"),
    (r"config/minigame_.*/level([0-9]+|_default)\.xml", r"level|minigame", r"(level_)?time", "Seconds"),
    (r"config/minigame_.*", r"bbox_object|start_points|end_points", r".*", "Coordinate"),
    (r"config/minigame_.*", r".*", r"(plate_)?bbox|.*_position", "Coordinate"),
    # Positions, offsets and hint points of the kitchens, their marks and tutorials.
    (r".*", r".*", r"pos|control_pnt|offset(_.*)?|.*_(off|offset|pos)", "Coordinate"),
    # The same split into x and y ("steam_pos_off_x", "off_from_chair_y"), the vertices of hit
    # outlines and the plates' points, and the cells and points of places, paths and layers.
    (r".*", r".*", r"(.*_)?(off|pos)(_.*)?_[xy]", "Coordinate"),
    (r".*", r"bbox(_.*)?|.*_bbox|points", r"[xy][0-9]+", "Coordinate"),
    (r".*", r"place|p|layer[0-9]*", r"[xy]", "Coordinate"),
)
INI_RULES = (
    (r".*rollercoaster\.ini", r"CAR", r"alpha", "Opacity256"),
    # The comics' and the menu's scenes (framework/cutscene.cpp): a picture's opacity, and the
    # scene's length and a sound's start in seconds.
    (r"config/(cutscenes|menu)/.*", r".*", r"alpha", "Ratio"),
    (r"config/(cutscenes|menu)/.*", r".*", r"time", "Seconds"),
)
# Attributes that may hold nothing but digits and are yet no number to their readers: the
# restaurant tutorial's "unlock_place" is a set of places, one digit each ("135": places 1, 3
# and 5), or a word such as "all". No range holds them and no value of them is a fault.
NOT_NUMBERS = ((r"config/levels/tutorial2\.xml", r"step", r"unlock_place"),)
# Places whose readers take a name where other files' readers read the same attribute as a
# number: a product's name ("type" of the items, "need_object_type" of up in the air).
TEXTS_HERE = ((r"config/[^/]+/items\.xml", r"item", r"type"),
              (r"config/minigame_up_in_the_air/.*\.xml", r"minigame", r"need_object_type"))
# Attributes that are a name, then a comma and a number, of which only the number is read
# ("stove,2": the second stove; "trigger": no number).
NAMED_NUMBERS = ((r"config/levels/tutorial2\.xml", r"step", r"unlock_object"),)
# Files whose numbers the readers read under names of a table of their own (the score system's
# keys), so that their calls do not spell them: the rule alone names the range.
TABLE_READ = (r"config/.*/scores\.xml",)
# Places that hold a list of numbers where no reader of the game spells their name, with the
# list's shape: the kitchens' positions and offsets ("pos='380 170'"), the tutorials' points
# ("hint_pos='360,455'") and the mini-games' outlines ("bbox='-32 -18; 32 -18; ...'") and
# positions. A reader that spells the name says itself whether it reads one number or a list.
LISTS = ((r".*", r".*", r"pos|control_pnt|offset(_.*)?|.*_(off|offset|pos)", PAIR),
         (r"config/minigame_.*", r".*", r"(plate_)?bbox", POINTS),
         (r"config/minigame_.*", r".*", r".*_position", PAIR))
# Places whose reader splits the value into words and reads each as one number: the shop's
# worlds ("2 4 6").
READ_BY_WORDS = ((r"config/shop_lines\.xml", r"line", r"worlds"),)


# A string literal, and a range of the table named after it in the same call.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
RANGE_NAME = re.compile(r"\bk([A-Z]\w*)\b")


def read_ranges(header=HEADER):
    with open(header, encoding="utf-8") as f:
        return {m.group(1): (float(m.group(2)), float(m.group(3))) for m in RANGE_LINE.finditer(f.read())}


def read_file_max_bytes(header=HEADER):
    """The most bytes the game reads of a content XML file ("kFileMaxBytes = size_t(4) << 20")."""
    with open(header, encoding="utf-8") as f:
        match = re.search(r"kFileMaxBytes = size_t\(([0-9]+)\) << ([0-9]+);", f.read())
    return int(match.group(1)) << int(match.group(2))


RANGES = read_ranges()
FILE_MAX_BYTES = read_file_max_bytes()

# A meaning of the level builders' reader (game/framework/build_read.h, and a builder's own):
# "constexpr sMeaning kOffset{contentNumber::kCoordinate};" stands for a range of the table,
# "constexpr sMeaning kBoardX{{0, kBoardWidth}};" is a range of its own, its ends numbers or
# constants of build_read.h.
MEANING_LINE = re.compile(r"constexpr (?:buildRead::)?sMeaning k(\w+)\{(?:contentNumber::k(\w+)|\{([^{},]+), ([^{},]+)\})")


def read_meanings(texts, header=BUILD_READ):
    """{meaning name: range name} of the meanings in the texts; a range of its own is added to
    RANGES under the meaning's name."""
    with open(header, encoding="utf-8") as f:
        constants = {m.group(1): float(m.group(2))
                     for m in re.finditer(r"constexpr float k(\w+) = ([-+0-9.eE]+)f?;", f.read())}

    def end(token):
        """A number, a constant of build_read.h, or an end of a range of the table
        ("contentNumber::kScale.mMax")."""
        token = token.strip()
        table_end = re.fullmatch(r"contentNumber::k(\w+)\.m(Min|Max)", token)
        if table_end:
            return RANGES[table_end.group(1)][0 if table_end.group(2) == "Min" else 1]
        return constants[token[1:]] if token.startswith("k") else float(token)
    meanings = {}
    for text in texts:
        for name, table_name, low, high in MEANING_LINE.findall(text):
            if table_name:
                meanings[name] = table_name
            else:
                meanings[name] = name
                RANGES.setdefault(name, (end(low), end(high)))
    return meanings


def _range_of(text, match):
    """The range a range name or meaning found in a text stands for, or None: buildRead's
    meanings by their own names, so that its kPrice (the points a guest pays) is not the table's."""
    name = match.group(1)
    if text[max(0, match.start() - len("buildRead::")):match.start()] == "buildRead::" or name not in RANGES:
        return MEANINGS.get(name)
    return name


def _callee(text, at):
    """The name of the function whose call opens at the parenthesis at."""
    name = re.search(r"(\w*)\s*$", text[max(0, at - 100):at])
    return name.group(1)


def _range_readers(headers):
    """The names of the functions the headers declare with a range."""
    names = set()
    for header in headers:
        with open(header, encoding="utf-8") as f:
            names |= set(re.findall(r"\b(\w+)\([^;{]*\bsRange\b", f.read()))
    return names


KEY_READER_NAMES = _range_readers(KEY_READERS)


def _calls_with_ranges(text):
    """(attribute name, range name, reader name) of each reading in a source text: a range of the
    table and the last string literal before it in the same call (the text from the call's
    opening parenthesis on, at the range's depth of parentheses), and the function called."""
    found = []
    for match in RANGE_NAME.finditer(text):
        range_name = _range_of(text, match)
        if range_name is None:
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
        if at < 0 or _callee(text, at) in KEY_READER_NAMES:
            continue
        literals = [m.group(1) for m in LITERAL.finditer(text, at, match.start())]
        if literals and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_%]*", literals[-1]):
            found.append((literals[-1], range_name, _callee(text, at)))
    return found


# A reader of the game's own that takes an element and an attribute's name and no range, such as
# "bool Flag(const TiXmlElement* element, const char* name, bool fallback)" or "TColor
# Color(const TiXmlElement* element, const char* name, const TColor& fallback)": its body names
# the range, its callers the attribute ("Flag(element, \"lock_all\")").
HELPER = re.compile(r"\b(\w+)\((?:const )?TiXmlElement\s*[*&]\s*\w+,\s*const char\s*\*\s*\w+"
                    r"((?:,\s*(?:const\s+)?[\w:]+\s*&?\s*\w+(?:\s*=\s*[^,(){};]+)?)*)\)\s*\{")


def _closing(text, at, opening, closing):
    """The index just past the bracket that closes the one before at."""
    depth = 1
    while at < len(text) and depth:
        depth += {opening: 1, closing: -1}.get(text[at], 0)
        at += 1
    return at


def _ranged_readers():
    """The names of the readers that take a range (the table's and the engine's): a helper of the
    same name would take their calls for its own."""
    return _range_readers((HEADER, ENGINE_READER))


def _helpers(text):
    """{helper name: range name} of the readers of the text that hold every attribute they are
    given to one range of the table, named in their body."""
    found = {}
    for match in HELPER.finditer(text):
        if "Range" in match.group(2) or match.group(1) in RANGED_READERS:
            continue
        body = text[match.end():_closing(text, match.end(), "{", "}")]
        names = {_range_of(body, m) for m in RANGE_NAME.finditer(body)} - {None}
        if len(names) == 1:
            found[match.group(1)] = names.pop()
    return found


def _helper_calls(text, helpers):
    """(attribute name, range name, helper name) of each call of a helper with the name written
    out."""
    found = []
    for match in re.finditer(r"\b(%s)\(" % "|".join(map(re.escape, helpers)), text):
        arguments = text[match.end():_closing(text, match.end(), "(", ")") - 1]
        literals = [m.group(1) for m in LITERAL.finditer(arguments)]
        if literals and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_%]*", literals[0]):
            found += [(literals[0], range_name, match.group(1)) for range_name in helpers[match.group(1)]]
    return found


# A function that returns more than one number: a pair, a point, a colour or a list of points
# ("CV50::TVec2 Pair(const TiXmlElement* element, ...)", "std::pair<float, float> Range(...)").
LIST_RETURN = re.compile(r"\b(TVec2|TPoint|TColor|std::pair(?=<)|std::vector(?=<(?:CV50::)?TVec2>))(?:<[^;{}()]*>)?"
                         r"\s+(?:\w+::)*(\w+)\(")


def _source_texts(source=GAME):
    texts = []
    for folder, _, files in os.walk(source):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    texts.append(f.read())
    return texts


def read_list_readers(texts):
    """{name: shape} of the readers (the engine's and the game's) that read a list of numbers: every
    function of the texts and of the engine's reader whose value is more than one number."""
    with open(ENGINE_READER, encoding="utf-8") as f:
        texts = texts + [f.read()]
    lists = {name: SHAPES[kind] for text in texts for kind, name in LIST_RETURN.findall(text)}
    # A reader of a pair from two attributes ("pos_x", "pos_y": buildRead::BoardPlace) reads one
    # number from each.
    for text in texts:
        for name in TWO_NAMES.findall(text):
            lists.pop(name, None)
    return lists


TWO_NAMES = re.compile(r"\b(\w+)\(const TiXmlElement\s*\*\s*\w+,\s*const char\s*\*\s*\w+,\s*const char\s*\*\s*\w+\)")


def read_readings(source=GAME):
    """{attribute name pattern: set of (range name, shape)} of every reading in the game's sources,
    through the table's readers or the game's helpers that fix the range; the shape is None for a
    reader of one number."""
    texts = _source_texts(source)
    lists = read_list_readers(texts)
    helpers = {}  # {name: range names}: helpers of one name in two files may hold two ranges
    for text in texts:
        for name, range_name in _helpers(text).items():
            helpers.setdefault(name, set()).add(range_name)
    table = {}
    for text in texts:
        for attribute, range_name, reader in _calls_with_ranges(text) + (_helper_calls(text, helpers) if helpers else []):
            pattern = re.escape(attribute).replace("%d", r"[0-9]+").replace("%02d", r"[0-9]+")
            table.setdefault(pattern, set()).add((range_name, lists.get(reader)))
    return table


RANGED_READERS = _ranged_readers()
MEANINGS = read_meanings(_source_texts())
READERS = read_readings()


def _readings(attribute):
    found = set()
    for pattern, readings in READERS.items():
        if re.fullmatch(pattern, attribute):
            found |= readings
    return found


def reader_ranges(attribute):
    """The ranges the game's readers read an attribute (or key) of that name with."""
    return {range_name for range_name, _ in _readings(attribute)}


def read_shapes(attribute):
    """For each reading of an attribute (or key) of that name: the shape of the list its reader
    reads, or None for one number."""
    return {shape for _, shape in _readings(attribute)}


def _rule(rules, path, element, attribute):
    for file_pattern, element_pattern, attribute_pattern, name in rules:
        if (re.fullmatch(file_pattern, path) and re.fullmatch(element_pattern, element)
                and re.fullmatch(attribute_pattern, attribute)):
            return name
    return None


def _fault(where, value, name, shape):
    """The fault of a value against the named range and the shape of its list (None: the whole
    value is one number), or None. As the game's list reader does, a list's words are read up to
    the most it holds, and its length is named only when each word read is a number in range."""
    low, high = RANGES[name]
    if shape is POINTS:
        for point in filter(None, (point.strip(BLANKS) for point in value.split(";"))):
            fault = _fault("", point, name, PAIR)
            if fault:
                return f"{where} \"{value}\":{fault}"
        return None
    words = list_words(value, shape.separators) if shape else [value]
    if not words:
        return f"{where} \"{value}\" is no number"
    for word in words[:shape.most if shape else 1]:
        number = whole_number(word)
        if number is None:
            return f"{where} \"{value}\" is no number" if len(words) == 1 else \
                f"{where} \"{value}\": \"{word}\" is no number"
        if not low <= number <= high:
            return f"{where} {value} is out of its range {low:g} to {high:g}"
    if shape and not shape.fewest <= len(words) <= (shape.most or len(words)):
        return f"{where} \"{value}\" holds {len(words)} number{'s' if len(words) != 1 else ''} " \
               f"where {shape.count()} are read"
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


def _listed(table, path, element, attribute):
    """Whether a (file, element, attribute) pattern of the table matches the place."""
    return any(re.fullmatch(f, path) and re.fullmatch(e, element) and re.fullmatch(a, attribute)
               for f, e, a in table)


def is_number(path, element, attribute):
    """False for an attribute its readers take as a text, whatever it holds (NOT_NUMBERS,
    TEXTS_HERE)."""
    return not _listed(NOT_NUMBERS + TEXTS_HERE, path, element, attribute)


def shapes(path, element, attribute):
    """The shapes its readers read the place in, lists first (None: one number): its reader splits
    it into words (READ_BY_WORDS), or the readers of its name read it; where no reader spells the
    name, LISTS says, and a place no list names holds one number."""
    if _listed(READ_BY_WORDS, path, element, attribute):
        return [WORDS]
    read = read_shapes(attribute)
    if not read:
        read = {next((shape for f, e, a, shape in LISTS if re.fullmatch(f, path) and re.fullmatch(e, element)
                      and re.fullmatch(a, attribute)), None)}
    return sorted(read - {None}, key=repr) + [None] * (None in read)


def _check(rules, path, element, attribute, value, where):
    if not is_number(path, element, attribute):
        return None
    if _listed(NAMED_NUMBERS, path, element, attribute):
        if "," not in value:
            return None
        value = value.split(",", 1)[1]
    name = range_name(rules, path, element, attribute)
    if name is None:
        # A place no reader or rule names: whatever its reader, its numbers are within kAmount.
        if not NUMBERS_ONLY.fullmatch(value):
            return None
        return _fault(where, value, "Amount", ANY)
    # A name its readers read in more than one shape holds a value one of them reads.
    faults = [_fault(where, value, name, shape) for shape in shapes(path, element, attribute)]
    return None if None in faults else faults[0]


def check_xml(validator, path, root):
    rel = validator.rel(path)
    for element in root.iter():
        for attribute, value in element.attrib.items():
            fault = _check(RULES, rel, element.tag, attribute, value, f"{element.tag} {attribute}")
            if fault:
                validator.error(path, fault)


def ini_parser(text, source):
    """The INI text read as the game's reader reads it: a "//" line is a comment, and keys before
    any section stand in one called "top". Raises configparser.Error where it does not parse."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    text = re.sub(r"(?m)^\s*//.*$", "", text)
    if not re.match(r"\s*(\[|[#;]|$)", text):
        text = "[top]\n" + text
    parser.read_string(text, source=source)
    return parser


def ini_value(raw):
    """An INI value as the game's reader keeps it: blanks dropped outside double quotes, the
    quoted text kept without its quotes and tabs, nothing after the closing quote."""
    value, quotes, previous = [], 0, ""
    for c in raw:
        if c == '"' and previous != "\\":
            quotes += 1
        elif quotes == 0 and c not in " \t\r\n":
            value.append(c)
        elif quotes == 1 and c not in "\t\r\n":
            value.append(c)
        previous = c
    return "".join(value)


def check_ini(validator, path, parser):
    rel = validator.rel(path)
    for section in parser.sections():
        for key, raw in parser.items(section, raw=True):
            value = ini_value(raw)
            fault = _check(INI_RULES, rel, section, key, value, f"[{section}] {key}")
            if fault:
                validator.error(path, fault)
