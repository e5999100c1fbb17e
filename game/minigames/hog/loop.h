// TFHHogLoop ("HOGMinigame"): the hidden objects' game screen, run by
// "scripts/minigame_hog/hog_loop.lua": the shared loop with the game's row; each new level
// asks the status panel which objects may be picked. While it lives the utilities' hidden
// objects flag is up.
#pragma once
#include "minigames/loop.h"

class TFHHogLoop : public TFHMgLoop {
public:
    TFHHogLoop();
    ~TFHHogLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHHogLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

protected:
    std::unique_ptr<TFHMgLevel> CreateLevel() override;
};

CV50::TWindow* TFHHogLoopDynamicCreate();
