// nextStep: the step after a won level.
#include "restaurant/next_step.h"

namespace nextStep {

int AfterWin(unsigned level, int levelInWorld, int world, const std::function<bool(int)>& shown)
{
    if (level == 60)
        return shown(6) ? kMainMenu : kLastComic;
    if (levelInWorld != 10)
        return kContinueGame;
    // The comic after each world's last level, and the step that shows it.
    int comic = 2;
    int step = 2;
    switch (world) {
    case 2: comic = step = 3; break;
    case 3: comic = step = 4; break;
    case 4: comic = step = 5; break;
    case 5: comic = 7; step = kComic7; break;
    default: break;
    }
    return shown(comic) ? kContinueAfterComic : step;
}

} // namespace nextStep
