// The mini-games' data files in the built content, for the fuzz targets minigames (a few seconds
// of play) and minigames_long (thirty). The input's first byte picks a game (flip the plate,
// hidden objects, stacker, up in the air) and one of its files: the level file of its tutorial
// run, its tutorial, and the stacker's common settings and products or the up-in-the-air recipes
// of that world; the rest of the input stands as that file. The game's tutorial run is started
// headless on services kept for the whole process and played with a click every quarter of a
// second about the screen: no crash, no hang.
#pragma once
#include "framework/random.h"
#include "framework/utils.h"
#include "minigames/flip_plate/level.h"
#include "minigames/hog/level.h"
#include "minigames/level_runner.h"
#include "minigames/stacker/level.h"
#include "minigames/up_in_the_air/level.h"
#include "fuzz_built_world.h"
#include "kept_services.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace minigameplay {

// What the first byte picks a file among, for the data files' targets' mutation: four games, and
// each one's count of files divides 12.
constexpr size_t kFilePicks = 48;

struct sGame {
    const sMgGameInfo& info;
    TFHMgLevelRunner::TMakeLevel make;
    // Files of the game beside its level file and tutorial, "{world}" the tutorial world's folder.
    std::vector<std::string> extra;
};

inline const sGame kGames[] = {
    {kFlipThePlate, [] { return std::make_unique<TFHFpLevel>(); }, {}},
    {kHiddenObjects, [] { return std::make_unique<TFHHogLevel>(); }, {}},
    {kStacker, [] { return std::make_unique<TFHStackerLevel>(); },
     {"config/minigame_stacker/common.xml", "config/minigame_stacker/products_{world}.xml"}},
    {kUpInTheAir, [] { return std::make_unique<TFHUaLevel>(); }, {"config/minigame_up_in_the_air/recipes_{world}.xml"}},
};

inline std::vector<std::string> Files(const sGame& game)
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

// The runner every mini-game target plays on, made at its first use.
inline TFHMgLevelRunner& Runner()
{
    static TFHMgLevelRunner& runner = fuzzkept::Keep(std::make_unique<TFHMgLevelRunner>(fuzzbuilt::Resources(), 7));
    return runner;
}

// Plays the game's run of its tutorial story level, its tutorial first unless left out, for at
// most that many frames with a click every quarter of a second about the screen.
inline void PlayRun(const sGame& game, int frames, bool tutorial)
{
    TFHMgLevelRunner& runner = Runner();
    cRandom::Seed(7);
    runner.StartLevel(game.info, game.info.TutorialStoryLevel(), 0, game.make, tutorial);
    for (int frame = 0; frame < frames && !runner.RunToEnd(1); ++frame)
        if (frame % 15 == 0)
            runner.Click(CV50::TPoint((frame * 37) % 1024, 100 + (frame * 53) % 640));
    runner.EndLevel();
    runner.ClearSounds();
}

// Plays the tutorial run of the game the input picks with the input in place of its file for at
// most that many frames.
inline int Play(uint8_t const* data, size_t size, int frames)
{
    if (size < 1)
        return 0;
    Runner();
    const sGame& game = kGames[data[0] % std::size(kGames)];
    const std::vector<std::string> files = Files(game);
    const std::string& file = files[size_t(data[0] / std::size(kGames)) % files.size()];
    fuzzbuilt::WithFile(file, data + 1, size - 1, [&game, frames] { PlayRun(game, frames, true); });
    return 0;
}

} // namespace minigameplay
