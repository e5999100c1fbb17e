// Fuzz target: the restaurant's tutorial file ("config/levels/tutorial2.xml") in the built
// content. The input's first byte picks a level of worlds 2 to 6, the rest stands as the file.
// The level is built headless, its tutorial started as the game starts it, and 20 seconds played
// while every step is skipped after three quarters of a second and the pointer clicks about the
// room: no crash, no hang.
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/tutorial_manager.h"
#include "fuzz_built_world.h"

#include <cstdint>

namespace {

constexpr int kFrames = 20 * 60;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned levelNumber = 11 + data[0] % 50;
    fuzzbuilt::WithFile("config/levels/tutorial2.xml", data + 1, size - 1, [levelNumber] {
        TLRLevelRunner runner(fuzzbuilt::Root().string(), 7);
        TLRLevel& level = runner.StartLevel(levelNumber);
        if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
            tutorial->StartTutorial(int(levelNumber));
        for (int frame = 0; frame < kFrames && !level.Finished(); ++frame) {
            runner.Frame();
            TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
            if (tutorial && frame % 45 == 44)
                tutorial->SkipStep();
            if (frame % 20 == 0) {
                const CV50::TPoint spot((frame * 37) % 1024, 200 + (frame * 53) % 500);
                level.OnMouseMove(spot);
                level.OnMouseDown(spot);
                level.OnMouseUp(spot);
            }
        }
    });
    return 0;
}
