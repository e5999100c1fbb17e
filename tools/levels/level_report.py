#!/usr/bin/python3
"""The level report: per world and mode, each level's plays on the check seeds (as
tools/levels/bot_levels.py sweep recorded them in the tables; the goals never saw them) against the
goal and the expert score of the built packs, drawn in one PNG and listed in a text table, judged
by the rules (level_goals.judge).

Usage: level_report.py ROOT OUT_DIR TABLE...
ROOT is the folder holding the built resources/, OUT_DIR where level_report.png and
level_report.txt go. Per level the table lists both players' scores (least, median, most), the
seeds each won, and in the casual story the median share of the day from which the person-like
player first holds the goal, for a tutorial level also with its lesson followed and with it
skipped, each; per world the share of its expert plays the person-like player won.
A level that breaks a rule is marked: a content fault the sweep named, or the build no longer
matches the tables.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_goals  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import content_file  # noqa: E402
import number_ranges  # noqa: E402

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MODES = (("casual", "pack{}.xml"), ("expert", "pack_expert{}.xml"))
COLOURS = {"fast": "tab:blue", "person": "tab:orange"}
OFFSETS = {"fast": -0.15, "person": 0.15}


def pack_goals(pack):
    """{level number: (goal, expert)} of a pack (a number the game does not read is 0)."""
    root = content_file.xml_root(pack)
    found = {}
    for n in range(1, level_goals.LEVELS_PER_WORLD + 1):
        level = root.find(f"level{n}")
        if level is not None:
            found[n] = tuple(number_ranges.whole_int(level.get(name)) or 0 for name in ("goal", "expert"))
    return found


def world_rows(table, levels_dir):
    """{mode: [level dict]} of a table's levels as the built packs and the recorded checks give
    them, and the world's problems by the rules; ({}, []) when a pack or the checks are missing."""
    goals = {mode: pack_goals(os.path.join(levels_dir, pattern.format(table["world"]))) for mode, pattern in MODES}
    try:
        level_goals.check_plays(table, "checks")
    except ValueError:
        return {}, []
    if any(len(found) != level_goals.LEVELS_PER_WORLD for found in goals.values()):
        return {}, []
    checks = [row["checks"] for row in table["levels"]]
    figures, problems = level_goals.judge({mode: [goals[mode][n][0] for n in sorted(goals[mode])]
                                           for mode, _ in MODES}, checks)
    rows = {}
    for mode, _ in MODES:
        for n, figure in enumerate(figures[mode], 1):
            goal, expert = goals[mode][n]
            rows.setdefault(mode, []).append(dict(figure, level=n, goal=goal, expert=expert, plays=checks[n - 1][mode],
                                                  short=[p for level, m, p in problems if level == n and m == mode]))
    return rows, [p for level, _, p in problems if level is None]


def write_table(results, world_problems, path):
    lines = ["Plays on the check seeds (the goals were fitted on others): scores least/median/most, seeds won, "
             "and the median share of the day from which the person-like player first holds the casual goal "
             "(of a tutorial level also with its lesson followed / skipped; 2.00: not held).",
             "world  mode    level   goal  expert  fast least/median/most  person least/median/most  "
             "fast won  person won  held from  lesson followed/skipped  rule broken"]
    for (world, mode), rows in sorted(results.items()):
        for r in rows:
            bands = ["{:5}/{:5}/{:5}".format(min(s), level_goals.median(s), max(s))
                     for s in (r["plays"]["fast"], r["plays"]["person"])]
            wins = ["{}/{}".format(*r["wins"][player]) if player in r["wins"] else "-" for player in ("fast", "person")]
            share = "-" if r["share"] is None else f"{r['share']:.2f}"
            ways = "/".join(f"{r['ways'][way]:.2f}" for way in level_goals.HELD_WAYS) if r["ways"] else "-"
            lines.append(f"{world:5}  {mode:6}  {r['level']:5}  {r['goal']:5}  {r['expert']:6}  {bands[0]:>24}  "
                         f"{bands[1]:>26}  {wins[0]:>8}  {wins[1]:>10}  {share:>9}  {ways:>23}  "
                         f"{'; '.join(r['short']) or '-'}")
        if mode == "expert":
            won = sum(r["wins"]["person"][0] for r in rows)
            played = sum(r["wins"]["person"][1] for r in rows)
            lines.append(f"{world:5}  expert  the person-like player won {won} of {played} plays "
                         f"({won / played:.0%}); {'; '.join(world_problems.get(world, [])) or 'within its rule'}")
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
            ax.set_xlim(0.5, level_goals.LEVELS_PER_WORLD + 0.5)
            ax.set_xticks(range(1, level_goals.LEVELS_PER_WORLD + 1))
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
                    scores, x = r["plays"][player], n + OFFSETS[player]
                    ax.vlines(x, min(scores), max(scores), colour, lw=6, alpha=0.55)
                    ax.hlines(level_goals.median(scores), x - 0.1, x + 0.1, "black", lw=2.5, zorder=3)
                if r["share"] is not None:
                    ax.annotate(f"{r['share']:.2f}", (n, r["goal"]), xytext=(0, 4), textcoords="offset points",
                                ha="center", va="bottom", fontsize="small")
            ax.set_ylim(bottom=0)
    handles = [plt.Line2D([], [], color=COLOURS["fast"], lw=6, alpha=0.55, label="fast bot: least to most over the check seeds"),
               plt.Line2D([], [], color=COLOURS["person"], lw=6, alpha=0.55, label="person-like player: least to most"),
               plt.Line2D([], [], color="black", lw=1.5, label="median (short tick), goal (long line, with the median "
                                                                     "share of the day it is held from)"),
               plt.Line2D([], [], color="green", lw=1.5, ls="dashed", label="expert score"),
               plt.Rectangle((0, 0), 1, 1, color="red", alpha=0.12, label="a rule broken")]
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
    results, world_problems, unreported = {}, {}, 0
    for path in paths:
        table = content_file.json_data(path)
        rows, world_problems[table["world"]] = world_rows(table, levels_dir)
        if not rows:
            print(f"ERROR: {path}: no recorded checks or no built packs to report")
            unreported += 1
        for mode, mode_rows in rows.items():
            results[(table["world"], mode)] = mode_rows
    os.makedirs(out, exist_ok=True)
    write_table(results, world_problems, os.path.join(out, "level_report.txt"))
    draw(results, os.path.join(out, "level_report.png"))
    broken = sum(bool(r["short"]) for rows in results.values() for r in rows)
    print(f"level_report: {sum(len(r) for r in results.values())} levels, {broken} breaking a rule, "
          f"{sum(map(len, world_problems.values()))} worlds' expert wins outside theirs; "
          f"{os.path.join(out, 'level_report.png')} and level_report.txt")
    return 1 if unreported else 0


if __name__ == "__main__":
    sys.exit(content_file.run(main))
