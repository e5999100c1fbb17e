// Fuzz target: the tutorial file ("config/levels/tutorial.xml") as the pirate ship's levels play
// their tutorials. The input's first byte picks a level of the ship with a tutorial (1 to 8), the
// rest stands as the file. The level is built as the game builds it, with no purchase but a dish
// of the day on levels of even number (level 8's tutorial teaches it and runs only with one), its
// tutorial (and the objects tutorial chained to it from a world's second level on) started as the
// Start button starts it,
// and three seconds played while a pointer presses on one object after the other, the button to go
// on is pressed every tenth of a second and, half-way, the running tutorial is skipped: no crash,
// no hang.
#include "pirate/level_runner.h"
#include "pirate_level_play.h"

#include <cstdint>

namespace {

constexpr int kFrames = 3 * 60;
constexpr int kSkipFrameEvery = 6;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned levelNumber = 1 + data[0] % 8;
    TPSLevelRunner& runner = pirateplay::Runner();
    pirateplay::PlayLevel(
        TTutorial::kFile, data + 1, size - 1, levelNumber,
        [levelNumber](TLevelData& record) { pirateplay::StockDayDish(record, levelNumber); }, kFrames,
        [&runner](TPSLevel&) { runner.StartTutorial(); },
        [&runner](TPSLevel& level, int frame) {
            levelpointer::Point(level, frame);
            TPSHeadlessTutorial* tutorial = runner.GetTutorial();
            if (!tutorial || tutorial->IsOver())
                return;
            if (frame % kSkipFrameEvery == kSkipFrameEvery - 1)
                tutorial->SkipFrame();
            if (frame == kFrames / 2)
                tutorial->Skip();
        });
    return 0;
}
