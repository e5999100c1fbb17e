#!/usr/bin/python3
"""Deletes every element and every attribute of the files a level opens, one at a time, and plays
each case with the fast bot: every read the level's builders make must be judged.

Usage: deletion_sweep.py BOT BUILD [--worlds 1-6] [--levels first,later] [--files REGEX]
                         [--limit N] [--jobs N] [--seed 7] [--timeout 120]

BOT is the fryhaven_bot program, BUILD the folder holding the built resources/. Each world plays
two levels: its first, and its last ("later"), by which the thrifty player has bought the most
(fryhaven_bot plays every level with the shop's purchases, levels/person_context.h). A level
opens its pack (of which only the played level element is edited, with the grants of the world's
earlier levels, which its record holds), its walk grid, the files of the game's table a level of
its world is built from with any record a player may hold there (the game's judge lists them:
fryhaven_judge --files, beside the bot: the sources, the kitchen objects, and the burners and
curve sets named inside them) and the lessons. The kitchen
objects the purchases add are asked of the level start itself: each object file of the world that
the grants alone do not build is taken away in turn, and those whose absence refuses the level are
the ones it builds (printed). Every file is opened as the game opens it (content_file).

A case deletes one element (the root: the file left empty) or one attribute of an XML file, or
one section or key of an INI file, and plays the level on the seed. Elements of one kind stand for
each other: those whose paths differ only in the numbers of their names (the six seats, the guest
kinds and all below them, a line's guests, a station's marks) or in the place of an entry among
siblings of one name (the walk grid's cells, the recipes, the lessons' steps), but not the
numbered alternatives a reader picks one of ("level<n>", "set<n>", "world_<n>"). A deletion of the
same attribute (or of the element) of each of them is one case, played on the first, which a level
may not read (a lesson step of another world): the counts say how many deletions the cases stand
for. A case is
- refused: the bot reports the level refused (goal 0, lost) with exactly one "ERROR: " line, the
  level start's "ERROR: <file>: level <n>: ..." naming the edited file, or another file the level
  opens whose reading meets what the deletion took away (a guest's order without its recipe is
  refused at the guest). A lesson file refuses no level (one that cannot be read costs the level
  its lesson): its case is refused with one line naming the file and the level played to the
  unedited play's outcome. Both are counted apart;
- as before: the same outcome (won, lost or cut) as the unedited play on the seed, with no "ERROR: "
  line the unedited play does not print (a deletion nothing reads, or one a named default stands
  for: the score may differ) or with one that names a file the level opens (a fault the game reads
  past, named once). Those with the same score too are told apart from the others in the counts.
  A case lost (or cut) where the unedited play won, and otherwise so, is played on six more seeds
  (OTHER_SEEDS) beside the unedited level: one draw of the game's generator otherwise (a decoration
  drawing from it too) moves every guest after it, so a level held by a fair margin may fall short
  on one seed. It plays as before when it wins at least half as often as the unedited level there,
  and once at least;
- else: anything other: lost where the unedited play won, a line that does not refuse the level
  and names no file it opens, more than one such line, a refusal in more than one line, a crash,
  no result, or no end within the time limit.
The harmless cases play the first level of each world and must play exactly as before (the same
result line, no new "ERROR: " line): each swept file rewritten by the sweep with nothing deleted
(the sweep's writing changes nothing the game reads), and a few files (HARMLESS_FILES) with CRLF
line ends, a UTF-8 byte order mark, a comment, an unknown element (in an INI file a section) and
blanks around "=". One that does not is "else".

Each worker plays in a hard-linked copy of BUILD/resources (cp -al, made once); the edited file is
replaced by a new file, never written through the link, and linked back after the play. It prints
a table per world and level (the cases and the deletions they stand for: refused, as before,
else), then each "else" case (file, element path, attribute, what happened), and exits 1 when any
case is "else", 2 on bad arguments or an unedited level that does not play.
"""
import argparse
import collections
import concurrent.futures
import os
import queue
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402  (the game's rules for opening a file)
import level_sources  # noqa: E402  (the game's table of a level's files)

LEVEL_KINDS = {"first": 1, "later": 10}
# The seeds that tell a loss by chance from one the deletion makes.
OTHER_SEEDS = (8, 9, 10, 11, 12, 13)
# The result line of a play (fryhaven_bot's Report).
RESULT = re.compile(r"^level (\d+) \w+ seed \d+: score (\d+) goal (\d+) .*?\((won|lost|cut);.*$", re.M)
# The level start's refusal: "ERROR: <file>: level <n>: <element>: <problem>".
REFUSAL = re.compile(r"^ERROR: (\S+): level ([0-9]+): ")
# Numbered elements of which the reader picks one: by an upgrade, the number of seats or the world.
ALTERNATIVES = re.compile(r"(level|set|world_)[0-9]+")
# The files the harmless edits change, where the level opens them.
HARMLESS_FILES = ("config/levels/pack{world}.xml", "config/{folder}/c_tansy.xml",
                  "config/{folder}/c_customer_tables.xml", "config/{folder}/o_stove.xml",
                  "config/pirate_ship/o_main_center.xml", "config/{folder}/rollercoaster.ini")
HARMLESS = ("CRLF line ends", "a byte order mark", "a comment", "an unknown element", "blanks around =")
REWRITTEN = "rewritten, nothing deleted"
# The lessons: a lesson file that cannot be read costs the level its lesson, in one line.
LESSONS = {file for world in range(1, 7) for file, _ in level_sources.lessons(world)}
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'
COMMENT = re.compile(r"<!--.*?-->", re.S)


class Case:
    """One edit of one file of a level, the deletions it stands for, and how its play went."""

    def __init__(self, world, story, file, where, attribute=None, stands=1, edit=None, harmless=None):
        self.world, self.story, self.file, self.where, self.attribute = world, story, file, where, attribute
        self.stands, self.edit, self.harmless = stands, edit, harmless
        self.verdict, self.what, self.note = None, "", None
        self.chance = False  # lost only where the seed's draws may have gone otherwise

    def name(self):
        what = self.harmless or (f"{self.where} {self.attribute}" if self.attribute else self.where)
        return f"{self.file}: {what}" + (f" (stands for {self.stands})" if self.stands > 1 else "")


# ---- the level's files ----

def pack_levels(assets, world):
    """The pack's root and the element holding its levels."""
    root = content_file.xml_root(os.path.join(assets, f"config/levels/pack{world}.xml"), comments=True)
    return root, root if root.tag == "levels" else root.find("levels")


_JUDGED = {}


def judged_files(judge, assets, world):
    """{story level: [file]} the game's judge says each casual level of the world opens beside its
    pack and walk grid, with any record a player may hold there."""
    if world not in _JUDGED:
        result = subprocess.run([judge, assets, "--world", str(world), "--files"], capture_output=True, text=True)
        files = collections.defaultdict(list)
        for line in result.stdout.splitlines():
            words = line.split(" ", 3)
            if len(words) == 4 and words[0] == "files" and words[2] == "0":
                files[int(words[1])].append(words[3])
        _JUDGED[world] = files
    return _JUDGED[world]


def level_files(judge, assets, world, n):
    """[file] level n (1 to 10) of the world opens: its pack, the walk grid, the files the game's
    judge lists for it, the lessons; each once."""
    files = [f"config/levels/pack{world}.xml", f"config/levels/path{world}.xml"]
    files += judged_files(judge, assets, world)[(world - 1) * 10 + n]
    files += [file for file, _ in level_sources.lessons(world)]
    return list(dict.fromkeys(files))


def unbuilt_objects(assets, world, files):
    """The world's kitchen object files not among the files (none on the ship, which reads all)."""
    if world == 1:
        return []
    folder = level_sources.WORLD_FOLDERS[world - 1]
    names = sorted(n for n in os.listdir(os.path.join(assets, "config", folder)) if re.fullmatch(r"o_.*\.xml", n))
    return [f"config/{folder}/{name}" for name in names if f"config/{folder}/{name}" not in files]


# ---- the cases ----

def kind(tag):
    """What an element is among its siblings: those whose names differ in their numbers only are
    one kind, but for the alternatives a reader picks one of."""
    return tag if ALTERNATIVES.fullmatch(tag) else re.sub(r"[0-9]+", "#", tag)


def elements_in(element):
    """The element's child elements, its comments left out."""
    return [child for child in element if isinstance(child.tag, str)]


def xml_elements(root):
    """(index path, shown path, kind path, element) of every element, the root first. The shown
    path numbers siblings of one name ("level0/primus[2]"); the kind path is the kinds' from the
    root, shared by the elements that stand for each other."""
    found = [((), root.tag, root.tag, root)]

    def walk(element, index, shown, kinds):
        children = list(enumerate(elements_in(element)))
        named = collections.Counter(c.tag for _, c in children)
        seen = collections.Counter()
        for i, child in children:
            seen[child.tag] += 1
            path = f"{shown}/{child.tag}" + (f"[{seen[child.tag]}]" if named[child.tag] > 1 else "")
            found.append((index + (i,), path, f"{kinds}/{kind(child.tag)}", child))
            walk(child, index + (i,), path, f"{kinds}/{kind(child.tag)}")

    walk(root, (), root.tag, root.tag)
    return found


def xml_cases(world, story, file, root, keep=lambda index, attribute: True):
    """The deletions of the XML file the filter keeps (attribute None: the element), siblings of
    one kind standing for each other."""
    groups = {}
    for index, shown, kinds, element in xml_elements(root):
        for attribute in (None, *element.attrib):
            if not keep(index, attribute):
                continue
            key = (kinds, attribute)
            if key in groups:
                groups[key].stands += 1
            else:
                groups[key] = Case(world, story, file, shown, attribute, edit=("xml", index, attribute))
    return list(groups.values())


def pack_cases(world, story, file, root, levels):
    """The deletions of the pack: the played level element and all below it, and the grants of
    the earlier levels."""
    n = story - (world - 1) * 10
    at = lambda parent, child: elements_in(parent).index(child)
    prefix = () if levels is root else (at(root, levels),)
    played = prefix + (at(levels, levels.find(f"level{n}")),)
    earlier = {prefix + (at(levels, levels.find(f"level{e}")),) for e in range(1, n)}
    return xml_cases(world, story, file, root, lambda index, attribute: index[:len(played)] == played or (
        index in earlier and attribute is not None))


INI_SECTION = re.compile(r"^\s*\[([^\]]+)\]")
INI_KEY = re.compile(r"^\s*([^=\s/;#\[][^=]*?)\s*=")


def ini_lines(text):
    """(section, key or None, line number) of every section header and key line of the INI text
    (keys before any section stand in "top"), as the game's reader sees them."""
    found, section = [], "top"
    for number, line in enumerate(text.splitlines(keepends=True)):
        if line.lstrip().startswith("//"):
            continue
        header, key = INI_SECTION.match(line), INI_KEY.match(line)
        if header:
            section = header.group(1).strip()
            found.append((section, None, number))
        elif key:
            found.append((section, key.group(1), number))
    return found


def ini_cases(world, story, file, text):
    return [Case(world, story, file, f"[{section}]", key, edit=("ini", section, key))
            for section, key, _ in ini_lines(text)]


def file_cases(assets, world, story, file):
    """Every deletion of the level's file."""
    path = os.path.join(assets, file)
    if file.endswith(".ini"):
        content_file.ini(path)  # it opens as the game reads it
        return ini_cases(world, story, file, content_file.read_text(path))
    if file == f"config/levels/pack{world}.xml":
        return pack_cases(world, story, file, *pack_levels(assets, world))
    return xml_cases(world, story, file, content_file.xml_root(path, comments=True))


def harmless_cases(world, story, swept, opened):
    """The harmless edits of a first level: every swept XML file rewritten, and the harmless
    files the level opens changed."""
    cases = [Case(world, story, file, "", harmless=REWRITTEN, edit=("xml", None, None))
             for file in swept if file.endswith(".xml")]
    for pattern in HARMLESS_FILES:
        file = pattern.format(world=world, folder=level_sources.WORLD_FOLDERS[world - 1])
        if file in opened:
            cases += [Case(world, story, file, "", harmless=change, edit=("text", change)) for change in HARMLESS]
    return cases


# ---- the edits ----

def without_comments(text):
    """The text with each comment blanked out, so that a search finds no markup inside one."""
    return COMMENT.sub(lambda m: " " * len(m.group()), text)


def after_root_tag(text):
    """Where the root element's start tag ends."""
    found = re.search(r"<[A-Za-z_][^>]*>", without_comments(text))
    return found.end()


def blanks_around_equals(text):
    """Each attribute's "=" with blanks around it, the comments kept."""
    masked = without_comments(text)
    spots = [m.start() for m in re.finditer(r'(?<=[\w.-])="', masked)]
    for spot in reversed(spots):
        text = text[:spot] + " = " + text[spot + 1:]
    return text


def harmless_text(text, change, ini):
    if change == "CRLF line ends":
        return text.replace("\r\n", "\n").replace("\n", "\r\n")
    if change == "a byte order mark":
        return "\ufeff" + text
    if ini:
        if change == "a comment":
            return text.replace("\n", "\n// a comment\n", 1)
        if change == "an unknown element":
            return text + "\n[SWEEP_UNKNOWN]\nsweep = 1\n"
        return re.sub(r"(?m)^(\s*[^=\s/;#\[][^=]*?)\s*=\s*", r"\1  =  ", text)
    end = after_root_tag(text)
    if change == "a comment":
        return text[:end] + "<!-- a comment -->" + text[end:]
    if change == "an unknown element":
        return text[:end] + '<sweep_unknown sweep="1"/>' + text[end:]
    return blanks_around_equals(text)


def edited(case, original_path):
    """The bytes of the case's file; None: the file taken away."""
    how = case.edit[0]
    if how == "gone":
        return None
    if how == "text":
        text = content_file.read_text(original_path)
        return harmless_text(text, case.edit[1], case.file.endswith(".ini")).encode("utf-8")
    if how == "ini":
        section, key = case.edit[1:]
        lines = content_file.read_text(original_path).splitlines(keepends=True)
        found = ini_lines("".join(lines))
        start = next(number for s, k, number in found if (s, k) == (section, key))
        end = start + 1
        if key is None:  # the section runs to the next header
            end = next((number for s, k, number in found if k is None and number > start), len(lines))
        return "".join(lines[:start] + lines[end:]).encode("utf-8")
    index, attribute = case.edit[1:]
    root = content_file.xml_root(original_path, comments=True)
    if index is not None:
        if index == () and attribute is None:
            return b""  # the root element deleted: nothing left
        parent, element = None, root
        for position in index:
            parent, element = element, elements_in(element)[position]
        if attribute is None:
            parent.remove(element)
        else:
            del element.attrib[attribute]
    return (DECLARATION + ET.tostring(root, encoding="unicode")).encode("utf-8")


# ---- the plays ----

class Play:
    """How a run of the bot went: its status (None: past the time limit), result and lines."""

    def __init__(self, status, out, err):
        self.status, self.out = status, out
        self.errors = [line for line in err.splitlines() if line.startswith("ERROR: ")]
        found = RESULT.search(out)
        self.line = found.group(0) if found else None
        self.score, self.goal, self.outcome = (int(found.group(2)), int(found.group(3)), found.group(4)) \
            if found else (None, None, None)


class Workers:
    """The workers' hard-linked trees of the built resources; a case's edit is played in one."""

    def __init__(self, bot, build, jobs, seed, timeout):
        self.bot, self.seed, self.timeout = bot, seed, timeout
        self.assets = os.path.join(build, "resources", "assets")
        # Beside the build, so that the links stay on its file system.
        self.scratch = tempfile.mkdtemp(prefix="deletion-sweep-", dir=build)
        self.trees = queue.Queue()
        for worker in range(jobs):
            tree = os.path.join(self.scratch, str(worker))
            os.makedirs(tree)
            subprocess.run(["cp", "-al", os.path.join(build, "resources"), tree], check=True)
            self.trees.put(tree)

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def play(self, case, seed=None):
        """The play of the case's level with its edit (None: unedited), on the seed (None: the
        sweep's)."""
        tree = self.trees.get()
        try:
            target = os.path.join(tree, "resources", "assets", case.file) if case.edit else None
            if target:
                data = edited(case, os.path.join(self.assets, case.file))
                os.unlink(target)  # a new file, never one written through the link
                if data is not None:
                    with open(target, "wb") as f:
                        f.write(data)
            try:
                return self.run(tree, case.story, self.seed if seed is None else seed)
            finally:
                if target:
                    if os.path.exists(target):
                        os.unlink(target)
                    os.link(os.path.join(self.assets, case.file), target)
        finally:
            self.trees.put(tree)

    def run(self, tree, story, seed):
        with tempfile.TemporaryDirectory(dir=self.scratch) as home:
            # Player data of its own, and the null sound device: no machine's own line.
            env = dict(os.environ, XDG_DATA_HOME=home, HOME=home, ALSOFT_DRIVERS="null")
            command = [self.bot, "--root", tree, "--level", str(story), "--seed", str(seed), "--player", "fast"]
            try:
                done = subprocess.run(command, capture_output=True, text=True, errors="replace", env=env,
                                      timeout=self.timeout, check=False)
            except subprocess.TimeoutExpired:
                return Play(None, "", "")
            return Play(done.returncode, done.stdout, done.stderr)


def judge(case, play, baseline, opened, timeout):
    """(verdict, what happened, a note: None, "another file" or "lesson" on a refusal, "otherwise" on
    a play as before that took a default or named what it read past)."""
    if play.status is None:
        return "else", f"no end within {timeout} s", None
    # Each line once: a line of the level's build is printed by each way the lesson is played.
    new = list(dict.fromkeys(line for line in play.errors if line not in baseline.errors))
    if play.status not in (0, 1) or play.line is None:
        return "else", f"crashed (status {play.status})" + (f": {new[0]}" if new else ""), None
    n = case.story - (case.world - 1) * 10
    refusals = [line for line in new if REFUSAL.match(line) and int(REFUSAL.match(line).group(2)) == n]
    if play.goal == 0 and play.outcome == "lost" and refusals:
        named = REFUSAL.match(refusals[0]).group(1)
        if len(new) == 1 and named in opened:
            return "refused", new[0], None if named == case.file else "another file"
        return "else", f"refused in {len(new)} lines: " + " | ".join(new[:3]), None
    if case.file in LESSONS and len(new) == 1 and re.match(f"ERROR: {re.escape(case.file)}[: ]", new[0]) \
            and play.outcome == baseline.outcome:
        return "refused", new[0], "lesson"
    if not new and (play.line == baseline.line if case.harmless else
                    (play.outcome, play.score) == (baseline.outcome, baseline.score)):
        return "as before", "", None
    if not case.harmless and play.outcome == baseline.outcome and len(new) <= 1 \
            and all(line_names(line, opened) for line in new):
        # A default took the value's place, or one line named the fault the game read past.
        return "as before", "", "otherwise"
    what = []
    if new:
        what.append(f"{len(new)} line{'s' if len(new) > 1 else ''} refusing nothing: " + " | ".join(new[:2]))
    if play.outcome != baseline.outcome:
        what.append(f"{play.outcome} where the unedited play {baseline.outcome}")
    if play.score != baseline.score:
        what.append(f"score {play.score}, unedited {baseline.score}")
    if not what:
        what.append(f"played otherwise: {play.line}")
    return "else", "; ".join(what), None


def by_chance(case, play, baseline, opened):
    """Whether the case lost (or was cut) only where the unedited play won, with no line but one
    naming a file the level opens: the seed's draws may have gone otherwise, which more seeds tell."""
    new = list(dict.fromkeys(line for line in play.errors if line not in baseline.errors))
    return (not case.harmless and play.status in (0, 1) and play.line is not None and play.goal != 0
            and baseline.outcome == "won" and play.outcome != "won" and len(new) <= 1
            and all(line_names(line, opened) for line in new))


def retried(workers, cases, levels, jobs):
    """Plays each case lost by chance (case.chance) and its level unedited on the OTHER_SEEDS: as
    before when it wins at least half as often as the unedited level there, and once at least."""
    doubtful = [case for case in cases if case.chance]
    if not doubtful:
        return
    unedited = [Case(world, story, "", "") for world, story in levels]
    runs = [(case, seed) for case in unedited + doubtful for seed in OTHER_SEEDS]
    plays = played_in_parallel(workers, [case for case, _ in runs], jobs, seeds=[seed for _, seed in runs])
    wins = collections.Counter()
    for (case, _), play in zip(runs, plays):
        wins[id(case)] += play.outcome == "won"
    level_wins = {(case.world, case.story): wins[id(case)] for case in unedited}
    for case in doubtful:
        won, base = wins[id(case)], level_wins[(case.world, case.story)]
        case.what += f"; won {won} of seeds {OTHER_SEEDS[0]}-{OTHER_SEEDS[-1]}, unedited {base}"
        if won >= 1 and 2 * won >= base:
            case.verdict, case.note = "as before", "otherwise"


def line_names(line, opened):
    """Whether an "ERROR: " line names a file the level opens."""
    return any(file in line for file in opened)


# ---- the sweep ----

def parse_worlds(text):
    worlds = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        worlds.update(range(int(first), int(last or first) + 1))
    if not worlds <= set(range(1, 7)):
        raise ValueError(text)
    return sorted(worlds)


def arguments():
    parser = argparse.ArgumentParser(description="Deletes each element and attribute of a level's files in turn "
                                     "and plays the level with each deletion.")
    parser.add_argument("bot")
    parser.add_argument("build")
    parser.add_argument("--worlds", default="1-6", help="e.g. 2 or 1,3-6")
    parser.add_argument("--levels", default="first,later", help="first, later or both")
    parser.add_argument("--files", default=None, help="only the files this pattern finds")
    parser.add_argument("--limit", type=int, default=None, help="play only the first N deletion cases")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--timeout", type=float, default=120, help="seconds a play may take")
    args = parser.parse_args()
    try:
        args.worlds = parse_worlds(args.worlds)
    except ValueError:
        parser.error(f"--worlds {args.worlds}: worlds 1 to 6")
    args.levels = args.levels.split(",")
    if not args.levels or not set(args.levels) <= set(LEVEL_KINDS):
        parser.error("--levels: first, later or first,later")
    args.files = re.compile(args.files) if args.files else None
    if args.jobs < 1 or (args.limit is not None and args.limit < 0):
        parser.error("--jobs above 0, --limit not below 0")
    return args


def played_in_parallel(workers, cases, jobs, done=None, seeds=None):
    """[Play] of each case, in order, on its seed (seeds: one a case; None: the sweep's); done(count)
    after each."""
    plays, count = [None] * len(cases), 0
    seeds = seeds or [None] * len(cases)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        futures = {pool.submit(workers.play, case, seed): i for i, (case, seed) in enumerate(zip(cases, seeds))}
        for future in concurrent.futures.as_completed(futures):
            plays[futures[future]] = future.result()
            count += 1
            if done:
                done(count)
    return plays


def table(levels, cases):
    print(f"{'world':>5} {'level':>5}   {'cases: refused':>14} {'as before':>9} {'else':>5}"
          f"   {'deletions: refused':>18} {'as before':>9} {'else':>5}")
    total = collections.Counter()
    for world, story in levels:
        count = collections.Counter()
        for case in cases:
            if (case.world, case.story) == (world, story) and not case.harmless:
                count[("cases", case.verdict)] += 1
                count[("deletions", case.verdict)] += case.stands
        total.update(count)
        print(f"{world:>5} {story:>5}   " + row(count))
    print(f"{'all':>11}   " + row(total))


def row(count):
    return (f"{count[('cases', 'refused')]:>14} {count[('cases', 'as before')]:>9} {count[('cases', 'else')]:>5}   "
            f"{count[('deletions', 'refused')]:>18} {count[('deletions', 'as before')]:>9} "
            f"{count[('deletions', 'else')]:>5}")


def levels_opened(workers, assets, levels, wanted, jobs):
    """({level: unedited Play}, {level: [file it opens]}): the later levels of worlds 2 to 6 with
    the object files whose absence refuses them (what the purchases build); None when an unedited
    level does not play."""
    judge = os.path.join(os.path.dirname(workers.bot), "fryhaven_judge")
    opened = {(world, story): level_files(judge, assets, world, story - (world - 1) * 10) for world, story in levels}
    unedited = [Case(world, story, "", "") for world, story in levels]
    probes = [Case(world, story, file, "file", edit=("gone",)) for world, story in levels
              if story - (world - 1) * 10 == LEVEL_KINDS["later"]
              for file in unbuilt_objects(assets, world, opened[(world, story)]) if wanted(file)]
    plays = played_in_parallel(workers, unedited + probes, jobs)
    baselines = dict(zip(levels, plays))
    for (_, story), play in baselines.items():
        if play.line is None or play.goal == 0:
            print(f"ERROR: level {story} does not play unedited: {' | '.join(play.errors) or play.status}")
            return None, None
    for probe, play in zip(probes, plays[len(levels):]):
        if any(REFUSAL.match(line) and REFUSAL.match(line).group(1) == probe.file for line in play.errors):
            opened[(probe.world, probe.story)].append(probe.file)
    for world, story in levels:
        if story - (world - 1) * 10 == LEVEL_KINDS["later"] and world != 1:
            bought = [file for file in opened[(world, story)] if any(p.file == file for p in probes)]
            print(f"level {story}: the shop's purchases build {', '.join(bought) or 'nothing the grants do not'}")
    return baselines, opened


def report(levels, cases, harmless, started):
    """Prints the table and each "else" case; whether there was none."""
    table(levels, cases)
    notes = collections.Counter(c.note for c in cases if c.note)
    if notes:
        print(f"of the refused cases, {notes['another file']} name another file the level opens, "
              f"{notes['lesson']} refuse a lesson (the level played without it); of the cases as before, "
              f"{notes['otherwise']} reach the same outcome with another score or one line naming the file")
    for case in (c for c in cases if c.note == "another file"):
        print(f"refused at another file: level {case.story}: {case.name()}: {case.what}")
    print(f"harmless: {sum(c.verdict == 'as before' for c in harmless)} of {len(harmless)} play exactly as before")
    wrong = [c for c in cases + harmless if c.verdict == "else"]
    for case in wrong:
        print(f"else: level {case.story}: {case.name()}: {case.what}")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(f"{len(cases) + len(harmless)} cases played in {(time.monotonic() - started) / 60:.1f} minutes, "
          f"{(used.ru_utime + used.ru_stime) / 60:.1f} CPU minutes")
    return not wrong


def main():
    args = arguments()
    started = time.monotonic()
    assets = os.path.join(args.build, "resources", "assets")
    if not os.path.isdir(assets):
        print(f"ERROR: {args.build} holds no resources/assets folder")
        return 2
    levels = [(world, (world - 1) * 10 + LEVEL_KINDS[which]) for world in args.worlds for which in args.levels]
    wanted = (lambda file: args.files.search(file)) if args.files else (lambda file: True)
    workers = Workers(os.path.abspath(args.bot), args.build, args.jobs, args.seed, args.timeout)
    try:
        baselines, opened = levels_opened(workers, assets, levels, wanted, args.jobs)
        if baselines is None:
            return 2
        cases, harmless = [], []
        for world, story in levels:
            files = [file for file in opened[(world, story)] if wanted(file)]
            for file in files:
                cases += file_cases(assets, world, story, file)
            if story - (world - 1) * 10 == LEVEL_KINDS["first"]:
                harmless += harmless_cases(world, story, files, opened[(world, story)])
        cases = cases[:args.limit]
        print(f"{len(levels)} levels, {len(cases)} cases standing for {sum(c.stands for c in cases)} deletions, "
              f"{len(harmless)} harmless cases, {args.jobs} workers", flush=True)
        everything = cases + harmless

        def progress(count):
            if count % 500 == 0:
                print(f"{count} of {len(everything)} played", file=sys.stderr, flush=True)

        for case, play in zip(everything, played_in_parallel(workers, everything, args.jobs, progress)):
            level = (case.world, case.story)
            case.verdict, case.what, case.note = judge(case, play, baselines[level], opened[level], args.timeout)
            case.chance = case.verdict == "else" and by_chance(case, play, baselines[level], opened[level])
        retried(workers, cases, levels, args.jobs)
    finally:
        workers.close()
    return 0 if report(levels, cases, harmless, started) else 1


if __name__ == "__main__":
    sys.exit(content_file.run(main))
