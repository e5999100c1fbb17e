#!/usr/bin/python3
"""Test of the deletion sweep's own parts, without the game: how a play is judged against the
unedited one, which deletions stand for each other, and that each edit changes only what it says
(a harmless edit nothing a reader reads, the rewriting nothing at all)."""
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import deletion_sweep as sweep  # noqa: E402
import content_file  # noqa: E402  (on the sweep's path)

FILE = "config/log_ride/c_tansy.xml"
OPENED = [FILE, "config/levels/pack2.xml", "config/levels/tutorial2.xml"]


def result(score, outcome, goal=330, clicks=66):
    return f"level 11 casual seed 7: score {score} goal {goal} expert 695 margin +0 ({outcome}; 7 guests seated, " \
           f"{clicks} clicks, 0 lost)\n"


BASELINE = sweep.Play(0, result(670, "won"), "ERROR: a line of every play\n")
REFUSED = result(0, "lost", goal=0)

# (what, edited file, harmless, status, stdout, stderr, verdict, note)
JUDGED = [
    ("refused naming the file", FILE, None, 1, REFUSED, f"ERROR: {FILE}: level 1: tansy: no speed\n", "refused", None),
    ("refused at another file it opens", "config/log_ride/recipes.xml", None, 1, REFUSED,
     "ERROR: config/levels/pack2.xml: level 1: level1/line1/customer2/order_1: cannot be made\n", "refused",
     "another file"),
    ("refused in two lines", FILE, None, 1, REFUSED, f"ERROR: {FILE}: level 1: a\nERROR: {FILE}: clamped\n", "else",
     None),
    ("refused naming a file it does not open", FILE, None, 1, REFUSED, "ERROR: config/x.xml: level 1: a\n", "else",
     None),
    ("a refusal of another level", FILE, None, 1, REFUSED, f"ERROR: {FILE}: level 2: a\n", "else", None),
    ("the same score, the baseline's line twice", FILE, None, 0, result(670, "won", clicks=70),
     "ERROR: a line of every play\n" * 2, "as before", None),
    ("won, one new line naming the file", FILE, None, 0, result(670, "won"), f"ERROR: {FILE}: val is no number\n",
     "as before", "otherwise"),
    ("won, one new line naming no file", FILE, None, 0, result(670, "won"), "ERROR: val is no number\n", "else", None),
    ("won, two new lines", FILE, None, 0, result(670, "won"), f"ERROR: {FILE}: a\nERROR: {FILE}: b\n", "else", None),
    ("won, another score (a default)", FILE, None, 0, result(655, "won"), "", "as before", "otherwise"),
    ("lost where it won", FILE, None, 1, result(255, "lost"), "", "else", None),
    ("cut", FILE, None, 1, result(0, "cut"), "", "else", None),
    ("past the time limit", FILE, None, None, "", "", "else", None),
    ("a crash", FILE, None, -11, "", "", "else", None),
    ("a lesson named in its line, played without it",
     "config/levels/tutorial2.xml", None, 0, result(730, "won"),
     'ERROR: config/levels/tutorial2.xml: step[1]: name "" is no tutorial step; no tutorial\n' * 2, "refused",
     "lesson"),
    ("a lesson's line without the file", "config/levels/tutorial2.xml", None, 0, result(670, "won"),
     'ERROR: The tutorial arrow direction "" is unknown\n', "else", None),
    ("a lesson lost without it", "config/levels/tutorial2.xml", None, 1, result(100, "lost"),
     "ERROR: config/levels/tutorial2.xml: empty; no tutorial\n", "else", None),
    ("harmless, played exactly so", FILE, "a comment", 0, result(670, "won"), "", "as before", None),
    ("harmless, the same score otherwise", FILE, "a comment", 0, result(670, "won", clicks=70), "", "else", None),
]


# (what, status, stdout, stderr, whether more seeds are asked): only a loss where the unedited
# play won, with at most a line naming a file the level opens, may be the seed's.
CHANCES = [
    ("lost, no line", 1, result(255, "lost"), "", True),
    ("cut, a line naming the file", 1, result(0, "cut"), f"ERROR: {FILE}: val is no number\n", True),
    ("lost, a line naming no file", 1, result(255, "lost"), "ERROR: val is no number\n", False),
    ("refused", 1, REFUSED, f"ERROR: {FILE}: level 1: tansy: no speed\n", False),
    ("won", 0, result(600, "won"), "", False),
    ("a crash", -11, "", "", False),
]


def test_judge():
    failed = []
    for what, file, harmless, status, out, err, verdict, note in JUDGED:
        case = sweep.Case(2, 11, file, "tansy", harmless=harmless)
        got = sweep.judge(case, sweep.Play(status, out, err), BASELINE, OPENED, 120)
        if (got[0], got[2]) != (verdict, note):
            failed.append(f"{what}: {got}, not {verdict} {note}")
    for what, status, out, err, asked in CHANCES:
        case = sweep.Case(2, 11, FILE, "tansy")
        if sweep.by_chance(case, sweep.Play(status, out, err), BASELINE, OPENED) != asked:
            failed.append(f"{what}: more seeds {'not ' if asked else ''}asked")
    return failed


TREE = """<root a="1">
  <!-- kept -->
  <set6><place1 x="1"><box y="1"/></place1><place2 x="2"><box y="2"/></place2></set6>
  <set4><place1 x="3"/></set4>
  <level1 v="1"/><level2 v="2"/>
  <cell x="1"/><cell x="2"/><cell x="3"/>
</root>"""

PACK = """<levels>
  <level1 goal="1" is_coffee="1"><line1><customer1 type="0"/><customer2 type="1"/></line1></level1>
  <level2 goal="2" is_coffee="1" is_dessert="1"><line1><customer1 type="0"/></line1></level2>
  <level3 goal="3"><line1><customer1 type="0"/></line1></level3>
</levels>"""


def test_kinds():
    """The cases, each with the deletions it stands for: numbered siblings and unnamed entries are
    one kind down their whole paths; alternatives are not."""
    failed = []
    cases = sweep.xml_cases(2, 11, FILE, ET.fromstring(TREE))
    got = {(c.where, c.attribute): c.stands for c in cases}
    wanted = {("root", None): 1, ("root", "a"): 1, ("root/set6", None): 1, ("root/set6/place1", None): 2,
              ("root/set6/place1", "x"): 2, ("root/set6/place1/box", None): 2, ("root/set6/place1/box", "y"): 2,
              ("root/set4", None): 1, ("root/set4/place1", None): 1, ("root/set4/place1", "x"): 1,
              ("root/level1", None): 1, ("root/level1", "v"): 1, ("root/level2", None): 1, ("root/level2", "v"): 1,
              ("root/cell[1]", None): 3, ("root/cell[1]", "x"): 3}
    if got != wanted:
        failed.append(f"kinds: {sorted(got.items(), key=str)}, not {sorted(wanted.items(), key=str)}")
    # The pack: the played level and all below it, and the attributes of the levels before it (their
    # grants among them).
    root = ET.fromstring(PACK)
    got = {(c.where, c.attribute): c.stands for c in sweep.pack_cases(2, 13, "pack2.xml", root, root)}
    wanted = {("levels/level3", None): 1, ("levels/level3", "goal"): 1, ("levels/level3/line1", None): 1,
              ("levels/level3/line1/customer1", None): 1, ("levels/level3/line1/customer1", "type"): 1,
              ("levels/level1", "is_coffee"): 1, ("levels/level2", "is_coffee"): 1, ("levels/level2", "is_dessert"): 1,
              ("levels/level1", "goal"): 1, ("levels/level2", "goal"): 1}
    if got != wanted:
        failed.append(f"pack: {sorted(got.items(), key=str)}, not {sorted(wanted.items(), key=str)}")
    return failed


INI = "// the cars\n[COMMON]\ndelay = 0.45\nrange = 13,23\n\n[CAR]\ncurve = a.xml\n"


def readings(path):
    """What a reader takes from the file: each element's name and attributes (an unknown element
    aside), or each INI key."""
    if path.endswith(".ini"):
        parser = content_file.ini(path)
        return {(s, k): v for s in parser.sections() for k, v in parser[s].items()}
    return [(e.tag, sorted(e.attrib.items())) for e in content_file.xml_root(path).iter()
            if e.tag != "sweep_unknown"]


def test_edits():
    """Each deletion takes away what it says and nothing else; the rewriting and the harmless
    edits of an XML file change nothing a reader takes."""
    failed = []
    with tempfile.TemporaryDirectory() as folder:
        xml, ini = os.path.join(folder, "a.xml"), os.path.join(folder, "a.ini")
        with open(xml, "w", encoding="utf-8") as f:
            f.write(sweep.DECLARATION + "<!-- head -->\n" + TREE)
        with open(ini, "w", encoding="utf-8") as f:
            f.write(INI)

        def read_edited(case, original):
            data = sweep.edited(case, original)
            path = os.path.join(folder, "edited" + os.path.splitext(original)[1])
            with open(path, "wb") as f:
                f.write(data)
            return data, (readings(path) if data else None)

        whole = readings(xml)
        cases = {(c.where, c.attribute): c for c in sweep.xml_cases(2, 11, "a.xml", content_file.xml_root(xml))}
        edits = [(("root/set6/place1/box", "y"), lambda r: ("box", []) if r == ("box", [("y", "1")]) else r),
                 (("root", "a"), lambda r: ("root", []) if r[0] == "root" else r)]
        for key, change in edits:
            if read_edited(cases[key], xml)[1] != [change(r) for r in whole]:
                failed.append(f"{key} deleted: {read_edited(cases[key], xml)[1]}")
        if read_edited(cases[("root/level2", None)], xml)[1] != [r for r in whole if r[0] != "level2"]:
            failed.append("root/level2 deleted: " + str(read_edited(cases[("root/level2", None)], xml)[1]))
        if read_edited(cases[("root", None)], xml)[0] != b"":
            failed.append("the root deleted leaves something")
        for change in (sweep.REWRITTEN,) + sweep.HARMLESS:
            how = ("xml", None, None) if change == sweep.REWRITTEN else ("text", change)
            data, left = read_edited(sweep.Case(2, 11, "a.xml", "", harmless=change, edit=how), xml)
            if left != whole:
                failed.append(f"{change}: {left}")
            if change == "CRLF line ends" and b"\r\n" not in data or change == "a byte order mark" and \
                    not data.startswith(b"\xef\xbb\xbf"):
                failed.append(f"{change} is not in {data[:20]!r}")
        whole = readings(ini)
        ini_cases = {(c.where, c.attribute): c for c in sweep.ini_cases(2, 11, "a.ini", INI)}
        for key, gone in ((("[COMMON]", "range"), {("COMMON", "range")}),
                          (("[COMMON]", None), {("COMMON", "delay"), ("COMMON", "range")})):
            left = read_edited(ini_cases[key], ini)[1]
            if set(whole) - set(left) != gone or not set(left) <= set(whole):
                failed.append(f"{key} deleted: {left}")
    return failed


def main():
    failed = test_judge() + test_kinds() + test_edits()
    for line in failed:
        print(f"ERROR: {line}")
    print(f"{'failed' if failed else 'passed'}: judging, kinds, edits")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
