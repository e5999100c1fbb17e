// TLRGameLoop ("LR_GameLoop"): the screen a level of worlds 2 to 6 is played on, created by
// "scripts/log_ride/lr_game_loop.lua": the shared level loop (level_loop.h) with the object
// factory the kitchen registers in, the restaurant's score system, the step tutorial and its
// skip button ("lr_paneltutorial", "lr_button_skip"), and the panels and Lua functions of the
// "LR" family. Main thread only.
#pragma once
#include "restaurant/object_factory.h"
#include "restaurant/screen/level_loop.h"

class TLRLevel;
class TLRTutorialPanel;

class TLRGameLoop : public TLevelLoop {
public:
    // Publishes the five Lua functions and creates the score system.
    TLRGameLoop();
    ~TLRGameLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRGameLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;

    TLRLevel* GetLevel() const;

private:
    std::unique_ptr<ILoopLevel> CreateLevel() override;
    void InitScore() override;
    void StartTutorial() override;
    bool KeepsRunning(const ILoopLevel& level) const override;
    int StepAfterWin() const override;
    int StepAfterReset() const override;

    TLRObjectFactory mFactory;
    TLRTutorialPanel* mTutorialPanel = nullptr;
    CV50::TWindow* mSkipButton = nullptr;
};

CV50::TWindow* TLRGameLoopDynamicCreate();
