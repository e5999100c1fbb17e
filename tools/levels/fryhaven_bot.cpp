// fryhaven_bot: plays restaurant levels headless with the level bot and prints how each went.
//   fryhaven_bot [--root <folder holding resources/>] [--level 11 | --level 11-20] [--expert] [--seed 7]
//                [--player fast|person]
// Both players play each level as a person finds it: its tutorial on, the shop bought as a thrifty
// player would have, the dish of the day the mini-game before it stocks (levels/person_context.h);
// they differ in their pace.
// Levels 1 to 10 are the pirate ship's, played by its own bot; 11 to 60 those of worlds 2 to 6.
// The player is the fast bot (the default) or the person-like one, each at its pace (TPace).
// A range is played in one process, each level from the same seed as if it were played alone.
// Without --root the resources beside the program are played, as the game finds its own.
// Each line says the level, the mode, the score, the goal, the expert goal and the margin over
// the goal; the status is 0 when the bot won every level, 1 when it did not, 2 on bad arguments.
// A level whose files the game would refuse is not played: its "ERROR: " line goes to stderr and
// it counts as lost. A level the game names but opens (no seat, no guest) is named and played.
#include "framework/level_files.h"
#include "framework/random.h"
#include "levels/level_bot.h"
#include "levels/person_context.h"
#include "levels/ps_level_bot.h"
#include "pirate/level_runner.h"
#include "restaurant/level_runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: fryhaven_bot [--root <folder>] [--level <1-60>[-<1-60>]] [--expert] [--seed <n>] "
                 "[--player fast|person]\n");
    return 2;
}

// "11" or "11-20" into the first and last level; false unless 1 <= first <= last <= 60.
bool ParseLevels(const char* text, unsigned& first, unsigned& last)
{
    char* end = nullptr;
    first = last = unsigned(std::strtoul(text, &end, 10));
    if (end && *end == '-')
        last = unsigned(std::strtoul(end + 1, &end, 10));
    return end && *end == '\0' && first >= 1 && first <= last && last <= 60;
}

void Report(unsigned level, int mode, unsigned long seed, const TBotResult& result)
{
    std::printf("level %u %s seed %lu: score %u goal %u expert %u margin %+ld (%s; %d guests seated, %d clicks, "
                "%d lost, %d cars lost, %.1f s)\n",
                level, mode ? "expert" : "casual", seed, result.score, result.goal, result.expert, result.Margin(),
                result.Won() ? "won" : "lost", result.seated, result.clicks, result.lost,
                result.carsLost,
                double(result.frames) * double(TLRLevelRunner::kFrameTime));
    std::fflush(stdout);
}

// Plays the level on the runner, made at the first level it plays; the generator is seeded
// again, so the level plays as it would alone.
template <class Runner>
TBotResult PlayOn(std::optional<Runner>& runner, const std::string& root, unsigned long seed, unsigned level, int mode,
                  bool person)
{
    if (!runner)
        runner.emplace(root, uint32_t(seed));
    // The level files pass the loader's checks, or the game would not open the level.
    const int world = int(level - 1) / 10 + 1, inWorld = int(level - 1) % 10 + 1;
    const CV50::str problem = levelFiles::Problem(world, mode, inWorld);
    if (problem.bytes()) {
        std::fprintf(stderr, "%s\n", problem.get_utf8());
        return {};
    }
    const CV50::str shortage = levelFiles::Shortage(world, mode, inWorld);
    if (shortage.bytes())
        std::fprintf(stderr, "%s\n", shortage.get_utf8());
    cRandom::Seed(uint32_t(seed));
    // Both players play the level a person finds; they differ only in their pace.
    PreparePersonLevel(*runner, level, mode);
    const TBotResult result = PlayPersonLevel(*runner, person ? TPace::Person() : TPace::Fast(), uint32_t(seed));
    runner->EndLevel();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root; // empty: the program's own folder
    unsigned first = 11, last = 11;
    int mode = 0;
    unsigned long seed = 7;
    bool person = false; // the person-like player, else the fast bot
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--root") && hasValue)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--level") && hasValue) {
            if (!ParseLevels(argv[++i], first, last))
                return Usage();
        } else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--player") && hasValue) {
            const char* player = argv[++i];
            if (!std::strcmp(player, "person"))
                person = true;
            else if (std::strcmp(player, "fast"))
                return Usage();
        } else if (!std::strcmp(argv[i], "--expert"))
            mode = 1;
        else
            return Usage();
    }
    if (!root.empty() && !std::filesystem::is_directory(std::filesystem::path(root) / "resources/assets")) {
        std::fprintf(stderr, "ERROR: %s holds no resources/assets folder\n", root.c_str());
        return 2;
    }
    // The resources are loaded once for the ship's levels and once for the other worlds'.
    std::optional<TPSLevelRunner> ship;
    std::optional<TLRLevelRunner> restaurant;
    bool allWon = true;
    for (unsigned level = first; level <= last; ++level) {
        TBotResult result;
        if (level <= 10) {
            result = PlayOn(ship, root, seed, level, mode, person);
        } else {
            ship.reset();
            result = PlayOn(restaurant, root, seed, level, mode, person);
        }
        Report(level, mode, seed, result);
        allWon = allWon && result.Won();
    }
    return allWon ? 0 : 1;
}
