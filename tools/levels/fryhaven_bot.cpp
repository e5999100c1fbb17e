// fryhaven_bot: plays one restaurant level headless with the level bot and prints how it went.
//   fryhaven_bot [--root <folder holding resources/>] [--level 11] [--expert] [--seed 7]
// Levels 1 to 10 are the pirate ship's, played by its own bot; 11 to 60 those of worlds 2 to 6.
// Without --root the resources beside the program are played, as the game finds its own.
// The line says the level, the mode, the score, the goal, the expert goal and the margin over
// the goal; the status is 0 when the bot won the level, 1 when it did not, 2 on bad arguments.
#include "levels/level_bot.h"
#include "levels/ps_level_bot.h"
#include "pirate/level_runner.h"
#include "restaurant/level_runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: fryhaven_bot [--root <folder>] [--level <1-60>] [--expert] [--seed <n>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root; // empty: the program's own folder
    unsigned level = 11;
    int mode = 0;
    unsigned long seed = 7;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--root") && hasValue)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--level") && hasValue)
            level = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--expert"))
            mode = 1;
        else
            return Usage();
    }
    if (level < 1 || level > 60)
        return Usage();
    if (!root.empty() && !std::filesystem::is_directory(std::filesystem::path(root) / "resources/assets")) {
        std::fprintf(stderr, "ERROR: %s holds no resources/assets folder\n", root.c_str());
        return 2;
    }
    TBotResult result;
    if (level <= 10) {
        TPSLevelRunner runner(root, uint32_t(seed));
        runner.StartLevel(level, mode);
        result = TPSLevelBot::Play(runner);
    } else {
        TLRLevelRunner runner(root, uint32_t(seed));
        runner.StartLevel(level, mode);
        result = TLevelBot::Play(runner);
    }
    std::printf("level %u %s seed %lu: score %u goal %u expert %u margin %+ld (%s; %d guests seated, %d clicks, "
                "%.1f s)\n",
                level, mode ? "expert" : "casual", seed, result.score, result.goal, result.expert, result.Margin(),
                result.Won() ? "won" : "lost", result.seated, result.clicks,
                double(result.frames) * double(TLRLevelRunner::kFrameTime));
    return result.Won() ? 0 : 1;
}
