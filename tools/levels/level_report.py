#!/usr/bin/python3
"""The level report: the bot plays every level the built content has, casual and expert, and the
report draws per world the bot's score, the goal and the expert score per level (one PNG) and
lists them in a text table.

Usage: level_report.py BOT ROOT OUT_DIR [SEED]
BOT is fryhaven_bot, ROOT the folder holding resources/ (the build), OUT_DIR where
level_report.png and level_report.txt go. Every level whose pack has its element counts; each
world and mode is played in one run of BOT. Where the bot could not play a level the picture
shows the level's goal and expert score from the pack alone.
"""
import concurrent.futures
import os
import sys
import xml.etree.ElementTree as ET

from bot_levels import play_world

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MODES = (("casual", "pack{}.xml", False), ("expert", "pack_expert{}.xml", True))
WORKERS = 4


def levels_of(pack):
    """{level number 1 to 10: (goal, expert)} of a pack, or none when it is missing or broken."""
    try:
        root = ET.parse(pack).getroot()
    except (ET.ParseError, OSError):
        return {}
    found = {}
    for n in range(1, 11):
        level = root.find(f"level{n}")
        if level is not None:
            found[n] = (int(level.get("goal", "0")), int(level.get("expert", "0")))
    return found


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    bot, root, out = sys.argv[1:4]
    seed = int(sys.argv[4]) if len(sys.argv) == 5 else 7
    levels_dir = os.path.join(root, "resources", "assets", "config", "levels")
    runs = []  # (world, mode, expert, {level in world: (goal, expert) of the pack})
    for world in range(1, 7):
        for mode, pattern, expert in MODES:
            found = levels_of(os.path.join(levels_dir, pattern.format(world)))
            if found:
                runs.append((world, mode, expert, found))
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        played = list(pool.map(lambda r: play_world(bot, root, r[0], list(r[3]), r[2], seed), runs))
    results = {}  # (world, mode) -> [(level in world, result)]
    for (world, mode, _, goals), run in zip(runs, played):
        for n, (pack_goal, pack_expert) in goals.items():
            if n in run:
                score, goal, expert, won = run[n]
                result = {"score": score, "goal": goal, "expert": expert, "margin": score - goal, "won": won}
            else:
                result = {"score": None, "goal": pack_goal, "expert": pack_expert, "margin": None, "won": None}
            results.setdefault((world, mode), []).append((n, result))
    os.makedirs(out, exist_ok=True)
    write_table(results, os.path.join(out, "level_report.txt"))
    draw(results, os.path.join(out, "level_report.png"))
    lost = [(w, m, n) for (w, m), rows in results.items() for n, r in rows if r["won"] is False]
    print(f"level_report: {sum(len(r) for r in results.values())} levels played, {len(lost)} not won; "
          f"{os.path.join(out, 'level_report.png')} and level_report.txt")
    return 0


def write_table(results, path):
    lines = ["world  mode    level  score   goal  expert  margin  result"]
    for (world, mode), rows in sorted(results.items()):
        for n, r in rows:
            if r["score"] is None:
                lines.append(f"{world:5}  {mode:6}  {n:5}      -  {r['goal']:5}  {r['expert']:6}       -  not played by the bot")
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
            rows = results.get((world, mode), [])
            ax.set_title(f"world {world}, {mode}")
            ax.set_xlabel("level")
            ax.set_ylabel("points")
            ax.set_xlim(0.5, 10.5)
            ax.set_xticks(range(1, 11))
            if not rows:
                ax.text(0.5, 0.5, "no levels", ha="center", va="center", transform=ax.transAxes)
                continue
            for key, style, label in (("score", "o-", "bot's score"), ("goal", "s--", "goal"),
                                      ("expert", "^:", "expert score")):
                points = [(n, r[key]) for n, r in rows if r[key] is not None]
                if points:
                    ax.plot([n for n, _ in points], [v for _, v in points], style, label=label)
            lost = [(n, r["score"]) for n, r in rows if r["won"] is False]
            if lost:
                ax.plot([n for n, _ in lost], [v for _, v in lost], "rx", markersize=10, label="lost")
            ax.set_ylim(bottom=0)
            ax.legend(loc="best", fontsize="small")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


if __name__ == "__main__":
    sys.exit(main())
