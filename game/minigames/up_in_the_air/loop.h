// TFHUaLoop ("UaMinigame"): up in the air's game screen, run by
// "scripts/minigame_up_in_the_air/ua_loop.lua": the shared loop with the game's row; each new
// level tells the status panel how many products its recipe has. Its Skip is the shared one.
#pragma once
#include "minigames/loop.h"

class TFHUaLoop : public TFHMgLoop {
public:
    TFHUaLoop();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHUaLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || id == CV50::TWindow::ClassId(); }

protected:
    std::unique_ptr<TFHMgLevel> CreateLevel() override;
};

CV50::TWindow* TFHUaLoopDynamicCreate();
