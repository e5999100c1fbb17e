// TFHStackerLoop ("StackerMinigame"): the stacker's game screen, run by
// "scripts/minigame_stacker/stacker_loop.lua". Its Skip is the shared one.
#pragma once
#include "minigames/loop.h"

class TFHStackerLoop : public TFHMgLoop {
public:
    TFHStackerLoop();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStackerLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

protected:
    std::unique_ptr<TFHMgLevel> CreateLevel() override;
};

CV50::TWindow* TFHStackerLoopDynamicCreate();
