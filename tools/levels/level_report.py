#!/usr/bin/python3
"""The level report: per world and mode, each level's score bands of both players over the seeds
(as tools/levels/bot_levels.py sweep recorded them in the tables) against the goal and the expert
score of the built packs, drawn in one PNG and listed in a text table.

Usage: level_report.py ROOT OUT_DIR TABLE...
ROOT is the folder holding the built resources/, OUT_DIR where level_report.png and
level_report.txt go. A level is marked where a player wins less than its rate on the band seeds
(level_gen.level_rates): a content fault the sweep named or the build no longer matches.
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_gen  # noqa: E402

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MODES = (("casual", "pack{}.xml"), ("expert", "pack_expert{}.xml"))
COLOURS = {"fast": "tab:blue", "person": "tab:orange"}
OFFSETS = {"fast": -0.15, "person": 0.15}


def pack_goals(pack):
    """{level number: (goal, expert)} of a pack, or none when it is missing or broken."""
    try:
        root = ET.parse(pack).getroot()
    except (ET.ParseError, OSError):
        return {}
    found = {}
    for n in range(1, level_gen.LEVELS_PER_WORLD + 1):
        level = root.find(f"level{n}")
        if level is not None:
            found[n] = (int(level.get("goal", "0")), int(level.get("expert", "0")))
    return found


def level_rows(table, levels_dir):
    """{mode: [level dict]} of a table's levels whose packs hold them."""
    rows = {}
    for mode, pattern in MODES:
        goals = pack_goals(os.path.join(levels_dir, pattern.format(table["world"])))
        for n, row in enumerate(table["levels"], 1):
            if n not in goals or mode not in row.get("bands", {}):
                continue
            goal, expert = goals[n]
            level = {"level": n, "goal": goal, "expert": expert, "bands": row["bands"][mode], "short": []}
            for player, (least, _) in level_gen.level_rates(n, mode).items():
                scores = row["bands"][mode][player]
                wins = sum(score >= goal for score in scores)
                if wins < level_gen.wins_needed(least, len(scores)):
                    level["short"].append(f"{player} {wins}/{len(scores)}")
            rows.setdefault(mode, []).append(level)
    return rows


def write_table(results, path):
    lines = ["world  mode    level   goal  expert  fast min/median/max  person min/median/max  below its rate"]
    for (world, mode), rows in sorted(results.items()):
        for r in rows:
            bands = ["{:5}/{:5}/{:5}".format(min(s), level_gen.median(s), max(s))
                     for s in (r["bands"]["fast"], r["bands"]["person"])]
            lines.append(f"{world:5}  {mode:6}  {r['level']:5}  {r['goal']:5}  {r['expert']:6}  {bands[0]:>19}  "
                         f"{bands[1]:>21}  {', '.join(r['short']) or '-'}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def draw(results, path):
    worlds = sorted({w for w, _ in results}) or [1]
    figure, axes = plt.subplots(len(worlds), 2, figsize=(14, 3.6 * len(worlds)), squeeze=False)
    for row, world in enumerate(worlds):
        for column, (mode, _) in enumerate(MODES):
            ax = axes[row][column]
            levels = results.get((world, mode), [])
            ax.set_title(f"world {world}, {mode}")
            ax.set_xlim(0.5, level_gen.LEVELS_PER_WORLD + 0.5)
            ax.set_xticks(range(1, level_gen.LEVELS_PER_WORLD + 1))
            ax.set_ylabel("points")
            ax.grid(axis="y", alpha=0.3)
            if not levels:
                ax.text(0.5, 0.5, "no levels", ha="center", va="center", transform=ax.transAxes)
                continue
            for r in levels:
                n = r["level"]
                if r["short"]:
                    ax.axvspan(n - 0.5, n + 0.5, color="red", alpha=0.12, lw=0)
                ax.hlines(r["goal"], n - 0.4, n + 0.4, "black", lw=2)
                ax.hlines(r["expert"], n - 0.4, n + 0.4, "green", lw=1.5, linestyles="dashed")
                for player, colour in COLOURS.items():
                    scores, x = r["bands"][player], n + OFFSETS[player]
                    ax.vlines(x, min(scores), max(scores), colour, lw=6, alpha=0.55)
                    ax.hlines(level_gen.median(scores), x - 0.1, x + 0.1, "black", lw=2.5, zorder=3)
            ax.set_ylim(bottom=0)
    handles = [plt.Line2D([], [], color=COLOURS["fast"], lw=6, alpha=0.55, label="fast bot: min to max over seeds"),
               plt.Line2D([], [], color=COLOURS["person"], lw=6, alpha=0.55, label="person-like player: min to max"),
               plt.Line2D([], [], color="black", lw=1.5, label="median (short tick), goal (long line)"),
               plt.Line2D([], [], color="green", lw=1.5, ls="dashed", label="expert score"),
               plt.Rectangle((0, 0), 1, 1, color="red", alpha=0.12, label="a player below its win rate")]
    figure.legend(handles=handles, loc="upper center", ncol=5, fontsize="small")
    figure.tight_layout(rect=(0, 0, 1, 1 - 0.3 / (3.6 * len(worlds))))
    figure.savefig(path, dpi=70)
    plt.close(figure)


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, out, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    levels_dir = os.path.join(root, "resources", "assets", "config", "levels")
    results = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for mode, rows in level_rows(table, levels_dir).items():
            results[(table["world"], mode)] = rows
    os.makedirs(out, exist_ok=True)
    write_table(results, os.path.join(out, "level_report.txt"))
    draw(results, os.path.join(out, "level_report.png"))
    short = sum(bool(r["short"]) for rows in results.values() for r in rows)
    print(f"level_report: {sum(len(r) for r in results.values())} levels, {short} below their win rate; "
          f"{os.path.join(out, 'level_report.png')} and level_report.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
