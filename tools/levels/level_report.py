#!/usr/bin/python3
"""The level report: the bot plays every level the built content has, casual and expert, and the
report draws per world the bot's score, the goal and the expert score per level (one PNG) and
lists them in a text table.

Usage: level_report.py BOT ROOT OUT_DIR [SEED]
BOT is fryhaven_bot, ROOT the folder holding resources/ (the build), OUT_DIR where
level_report.png and level_report.txt go. The worlds the bot plays are 2 to 6 (levels 11 to
60); a level counts when its pack has its element.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MODES = (("casual", "pack{}.xml", []), ("expert", "pack_expert{}.xml", ["--expert"]))
LINE = re.compile(r"score (\d+) goal (\d+) expert (\d+) margin ([+-]?\d+) \((won|lost)")


def levels_of(pack):
    """The level numbers 1 to 10 a pack holds, or none when it is missing or broken."""
    try:
        root = ET.parse(pack).getroot()
    except (ET.ParseError, OSError):
        return []
    return [n for n in range(1, 11) if root.find(f"level{n}") is not None]


def play(bot, root, level, flags, seed):
    result = subprocess.run([bot, "--root", root, "--level", str(level), "--seed", str(seed)] + flags,
                            capture_output=True, text=True)
    match = LINE.search(result.stdout)
    if not match:
        return None
    score, goal, expert, margin = (int(v) for v in match.groups()[:4])
    return {"score": score, "goal": goal, "expert": expert, "margin": margin, "won": match.group(5) == "won"}


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    bot, root, out = sys.argv[1:4]
    seed = int(sys.argv[4]) if len(sys.argv) == 5 else 7
    levels_dir = os.path.join(root, "resources", "assets", "config", "levels")
    results = {}  # (world, mode) -> [(level in world, result)]
    for world in range(2, 7):
        for mode, pattern, flags in MODES:
            played = []
            for n in levels_of(os.path.join(levels_dir, pattern.format(world))):
                played.append((n, play(bot, root, 10 * (world - 1) + n, flags, seed)))
            if played:
                results[(world, mode)] = played
    os.makedirs(out, exist_ok=True)
    write_table(results, os.path.join(out, "level_report.txt"))
    draw(results, os.path.join(out, "level_report.png"))
    lost = [(w, m, n) for (w, m), rows in results.items() for n, r in rows if not r or not r["won"]]
    print(f"level_report: {sum(len(r) for r in results.values())} levels played, {len(lost)} not won; "
          f"{os.path.join(out, 'level_report.png')} and level_report.txt")
    return 0


def write_table(results, path):
    lines = ["world  mode    level  score   goal  expert  margin  result"]
    for (world, mode), rows in sorted(results.items()):
        for n, r in rows:
            if r is None:
                lines.append(f"{world:5}  {mode:6}  {n:5}  the bot did not finish")
            else:
                lines.append(f"{world:5}  {mode:6}  {n:5}  {r['score']:5}  {r['goal']:5}  {r['expert']:6}  "
                             f"{r['margin']:+6}  {'won' if r['won'] else 'LOST'}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))


def draw(results, path):
    worlds = sorted({w for w, _ in results}) or [2]
    figure, axes = plt.subplots(len(worlds), 2, figsize=(11, 3.2 * len(worlds)), squeeze=False)
    for row, world in enumerate(worlds):
        for column, (mode, _, _) in enumerate(MODES):
            ax = axes[row][column]
            rows = [(n, r) for n, r in results.get((world, mode), []) if r]
            ax.set_title(f"world {world}, {mode}")
            ax.set_xlabel("level")
            ax.set_ylabel("points")
            ax.set_xlim(0.5, 10.5)
            ax.set_xticks(range(1, 11))
            if not rows:
                ax.text(0.5, 0.5, "no levels", ha="center", va="center", transform=ax.transAxes)
                continue
            levels = [n for n, _ in rows]
            for key, style, label in (("score", "o-", "bot's score"), ("goal", "s--", "goal"),
                                      ("expert", "^:", "expert score")):
                ax.plot(levels, [r[key] for _, r in rows], style, label=label)
            ax.set_ylim(bottom=0)
            ax.legend(loc="best", fontsize="small")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


if __name__ == "__main__":
    sys.exit(main())
