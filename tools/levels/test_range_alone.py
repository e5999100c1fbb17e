#!/usr/bin/python3
"""Test that fryhaven_bot plays each level of a range in one run exactly as it plays it alone.

Usage: test_range_alone.py BOT BUILD_ROOT WORLD... [--seeds 101-101] [--players fast,person]
                           [--modes casual,expert] [--workers 2]

The level sweep plays a world's ten levels in one run of the bot, so the goals and the replay table
hold only if nothing one level's play leaves in the process (the player data, a lesson's state, a
generator, a clock) reaches the next. For each world (1 to 6), mode, player and seed this plays the
world's ten levels as one range and each level in a run of its own, and compares everything the bot
reports of each play (the score, guests seated, clicks, losses, game time, the share of the day the
goal was held from, the score held by twentieths of the day and each way of a lesson). It names
each level that played otherwise in one "ERROR: " line and exits 1; 0 when every level played alike.
"""
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot_levels  # noqa: E402

LEVELS = range(1, 11)


def main():
    args = sys.argv[1:]
    try:
        seeds = bot_levels.number_range(bot_levels.option(args, "--seeds", "101-101"))
        players = bot_levels.option(args, "--players", ",".join(bot_levels.PLAYERS)).split(",")
        modes = bot_levels.option(args, "--modes", ",".join(mode for mode, _ in bot_levels.MODES)).split(",")
        workers = int(bot_levels.option(args, "--workers", str(bot_levels.CHECK_WORKERS)))
    except (IndexError, ValueError):
        args = []
    if len(args) < 3 or not seeds or workers < 1 or not all(w.isdigit() and 1 <= int(w) <= 6 for w in args[2:]) \
            or set(players) - set(bot_levels.PLAYERS) or set(modes) - {mode for mode, _ in bot_levels.MODES}:
        print(__doc__, file=sys.stderr)
        return 2
    bot, root, worlds = args[0], args[1], [int(w) for w in args[2:]]
    # A range's run and the ten runs alone of each world, mode, player and seed.
    plays = [(world, mode, player, seed, levels) for world in worlds for mode in modes for player in players
             for seed in seeds for levels in [tuple(LEVELS)] + [(level,) for level in LEVELS]]

    def run(play):
        world, mode, player, seed, levels = play
        return bot_levels.play_world(bot, root, world, levels, mode == "expert", seed, player)

    try:
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            played = dict(zip(plays, pool.map(run, plays)))
    except bot_levels.BotFailed as error:
        print(f"ERROR: {error}")
        return 1
    differ = 0
    for (world, mode, player, seed, levels), in_range in played.items():
        if len(levels) == 1:
            continue
        for level in LEVELS:
            alone = played[(world, mode, player, seed, (level,))].get(level)
            if in_range.get(level) != alone:
                differ += 1
                print(f"ERROR: world {world} level {level} {mode} {player} seed {seed}: in the range "
                      f"{in_range.get(level)}, alone {alone}")
    print(f"{len(played) // 11 * 10 - differ} levels played alike in the range and alone, {differ} otherwise")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
