// Fuzz target: the mini-games' data files in the built content. The input's first byte picks a
// game (flip the plate, hidden objects, stacker, up in the air) and one of its files: the level
// file of its tutorial run, its tutorial, and the stacker's common settings and products or the
// up-in-the-air recipes of that world; the rest of the input stands as that file. The game's
// tutorial run is started headless and played for 30 seconds with a click every quarter of a
// second about the screen: no crash, no hang.
#include "framework/utils.h"
#include "minigames/flip_plate/level.h"
#include "minigames/hog/level.h"
#include "minigames/level_runner.h"
#include "minigames/stacker/level.h"
#include "minigames/up_in_the_air/level.h"
#include "fuzz_built_world.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 30 * 60;

struct sGame {
    const sMgGameInfo& info;
    TFHMgLevelRunner::TMakeLevel make;
    // Files of the game beside its level file and tutorial, "{world}" the tutorial world's folder.
    std::vector<std::string> extra;
};

const sGame kGames[] = {
    {kFlipThePlate, [] { return std::make_unique<TFHFpLevel>(); }, {}},
    {kHiddenObjects, [] { return std::make_unique<TFHHogLevel>(); }, {}},
    {kStacker, [] { return std::make_unique<TFHStackerLevel>(); },
     {"config/minigame_stacker/common.xml", "config/minigame_stacker/products_{world}.xml"}},
    {kUpInTheAir, [] { return std::make_unique<TFHUaLevel>(); }, {"config/minigame_up_in_the_air/recipes_{world}.xml"}},
};

std::vector<std::string> Files(const sGame& game)
{
    const sMgGameInfo& info = game.info;
    const std::string world(WorldFolderName(info.mTutorialWorld).get_utf8());
    std::vector<std::string> files{
        std::string(info.mLevelFiles) +
            CV50::str::getFormatted("level%d%02d.xml", info.mTutorialWorld, info.mTutorialLevel - 1).get_utf8(),
        info.mTutorialFile};
    for (std::string file : game.extra) {
        const size_t at = file.find("{world}");
        if (at != std::string::npos)
            file.replace(at, 7, world);
        files.push_back(file);
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const sGame& game = kGames[data[0] % std::size(kGames)];
    const std::vector<std::string> files = Files(game);
    const std::string& file = files[size_t(data[0] / std::size(kGames)) % files.size()];
    fuzzbuilt::WithFile(file, data + 1, size - 1, [&game] {
        TFHMgLevelRunner runner(fuzzbuilt::Root().string(), 7);
        runner.StartLevel(game.info, game.info.TutorialStoryLevel(), 0, game.make, true);
        for (int frame = 0; frame < kFrames && !runner.RunToEnd(1); ++frame)
            if (frame % 15 == 0)
                runner.Click(CV50::TPoint((frame * 37) % 1024, 100 + (frame * 53) % 640));
    });
    return 0;
}
