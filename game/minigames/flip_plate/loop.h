// TFHFpLoop ("FpMinigame"): flip the plate's game screen, run by
// "scripts/minigame_flip_the_plate/fp_loop.lua". Its Skip ends the run at once and, on the
// casual story's tutorial run (level 4) without a dish of the day yet, leaves one.
#pragma once
#include "minigames/loop.h"

class TFHFpLoop : public TFHMgLoop {
public:
    TFHFpLoop();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHFpLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

protected:
    std::unique_ptr<TFHMgLevel> CreateLevel() override;
    void BeforeSkip() override;
};

CV50::TWindow* TFHFpLoopDynamicCreate();
