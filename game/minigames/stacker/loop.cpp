// TFHStackerLoop: the shared loop with the stacker's row and level.
#include "minigames/stacker/loop.h"

#include "minigames/stacker/level.h"

CV50::TWindow* TFHStackerLoopDynamicCreate()
{
    return new TFHStackerLoop;
}

CV50::TClassId TFHStackerLoop::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TFHStackerLoopDynamicCreate);
}

TFHStackerLoop::TFHStackerLoop() : TFHMgLoop(kStacker) {}

std::unique_ptr<TFHMgLevel> TFHStackerLoop::CreateLevel()
{
    return std::make_unique<TFHStackerLevel>();
}
