// TLRGameLoop ("LR_GameLoop"): the screen a level of worlds 2 to 6 is played on, created by
// "scripts/log_ride/lr_game_loop.lua". It owns the object factory the kitchen registers in,
// builds the level, steps it once a frame on the game timer and hands it the mouse; a black
// cover fades the level in (then the start panel opens) and out (then the level is taken
// down). The win and fail panels choose what follows through the Lua functions "LR_NextLevel",
// "LR_ResetLevel", "LR_ToMainMenu", "LR_ToMap" and "LR_ToHighscore", which live as long as the
// window; once no level is left the window carries out that step (the next level, a comic, a
// mini-game, or the loader for the menu, the hiscores or the map). In the developer mode keys
// jump in score, time and level. Main thread only.
#pragma once
#include "restaurant/next_step.h"
#include "restaurant/object_factory.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

class TLRLevel;
class TLRPanelStatus;
class TLRTutorialPanel;
namespace CV50 {
class TImage;
class TSprite;
} // namespace CV50

class TLRGameLoop : public CV50::TWindow, public CV50::TLuaBindable {
public:
    static constexpr float kFadeSpeed = 2.0f; // cover alpha per second: half a second a fade

    // Publishes the five Lua functions and creates the score system.
    TLRGameLoop();
    // Takes the level down and sets the five Lua functions to nil.
    ~TLRGameLoop() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRGameLoop"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint& point) override;
    bool OnMouseMove(const CV50::TPoint& point) override;
    bool OnExtendedMouseEvent(const CV50::TPoint& point, CV50::TPlatform::ExtendedMouseEvents event) override;
    bool OnKeyDown(int key, unsigned modifiers) override;

    // Builds a new level, paused, and starts the fade-in.
    void LevelStart();
    // The fade-out of a level to be played again; with the flag it counts as a restart (the
    // metrics hear of it, and the level's time and goals are read again).
    void RestartLevel(bool restart);
    // The level again: at once on a world's first level, else after its mini-game.
    void ResetLevel(bool restart);
    // After a won level: the next level, or the world's comic, or the story's end.
    void NextLevel();
    void PrevLevel();
    void ToMainMenu();
    void ToMap();
    void ToHighscore();

    TLRLevel* GetLevel() const { return mLevel.get(); }
    int GetNextStep() const { return mNextStep; }
    bool IsShowing() const { return mShowing; }
    float GetCoverAlpha() const { return mAlpha; }

private:
    void Show();
    // One step of the fade-in or fade-out; true once it is complete.
    bool Showing();
    bool Hiding();
    void StartFadeOut();
    void SetPauseButtonEnabled(bool enabled);
    // The level is over: the win or the fail panel.
    void EndLevel();
    // Between levels: a pending medal first, else the next step.
    void BetweenLevels();
    void DoNextStep();
    void DeveloperKey(int key);
    // In game_loop_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    TLRObjectFactory mFactory;
    std::unique_ptr<TLRLevel> mLevel;
    TLRPanelStatus* mStatusPanel = nullptr;
    int mNextStep = nextStep::kLevelStart;
    bool mShowing = false;
    bool mHiding = false;
    float mAlpha = 1.0f;
    std::shared_ptr<CV50::TSprite> mCover;
    CV50::TWindow* mPauseButton = nullptr;
    TLRTutorialPanel* mTutorialPanel = nullptr;
    CV50::TWindow* mSkipButton = nullptr;
    CV50::TImage* mPauseShade = nullptr;
};

CV50::TWindow* TLRGameLoopDynamicCreate();
