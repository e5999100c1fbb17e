// The restaurant's tutorial file ("config/levels/tutorial2.xml") in the built content, for the
// fuzz targets restaurant_tutorial (a few seconds of play) and restaurant_tutorial_long (twenty).
// The input's first byte picks a level of worlds 2 to 6, the rest stands as the file. The level
// is built headless on services kept for the whole process, its tutorial started as the game
// starts it (a level that starts no chain as after a purchase that brings its world's context
// hint), and played while every step is skipped after a while and the pointer clicks about
// the room, as long as a step runs: no crash, no hang.
#pragma once
#include "framework/random.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"
#include "fuzz_built_world.h"
#include "kept_services.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>

namespace tutorialplay {

// Builds the level the input picks with the input as the tutorial file and plays it for at most
// that many frames, skipping the running step every skipEvery frames.
inline int Play(uint8_t const* data, size_t size, int frames, int skipEvery)
{
    if (size < 1)
        return 0;
    static TLRLevelRunner& runner = fuzzkept::Keep(std::make_unique<TLRLevelRunner>(fuzzbuilt::Resources(), 7));
    const unsigned levelNumber = 11 + data[0] % 50;
    fuzzbuilt::WithFile("config/levels/tutorial2.xml", data + 1, size - 1, [levelNumber, frames, skipEvery] {
        cRandom::Seed(7);
        TLRLevel& level = runner.StartLevel(levelNumber);
        if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance()) {
            tutorial->StartTutorial(int(levelNumber));
            // A level that starts no chain shows a context hint, from the steps of its world's
            // element, only for a station bought since the level before and once a story: as
            // after buying the coffee station, the hint not seen (an earlier input may have), so
            // that those steps are read as well.
            if (tutorial->GetCurrentStep() == kTutorialNone) {
                TUserData& user = runner.GetUser();
                user.mPreviousRecord.mUpgCoffee = user.mCurrentRecord.mUpgCoffee == 0 ? 1 : 0;
                user.mModes[user.mModeIndex].mCoffeeTutorialShowed = 0;
                tutorial->StartTutorial(int(levelNumber));
            }
        }
        // Only a running step reads the file: once none runs (a broken file, a level without a
        // tutorial, the chain done) the rest of the play is the input's no more.
        const auto running = [] {
            const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
            return tutorial && tutorial->GetCurrentStep() != kTutorialNone;
        };
        for (int frame = 0; frame < frames && !level.Finished() && running(); ++frame) {
            runner.Frame();
            TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
            if (tutorial && frame % skipEvery == skipEvery - 1)
                tutorial->SkipStep();
            if (frame % 20 == 0) {
                const CV50::TPoint spot((frame * 37) % 1024, 200 + (frame * 53) % 500);
                level.OnMouseMove(spot);
                level.OnMouseDown(spot);
                level.OnMouseUp(spot);
            }
        }
        runner.EndLevel();
        runner.ClearSounds();
    });
    return 0;
}

} // namespace tutorialplay

// The first byte picks the level alone: any value keeps the file.
FRYHAVEN_XML_MUTATOR(1)
