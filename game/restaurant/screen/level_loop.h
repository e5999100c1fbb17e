// TLevelLoop: the game-loop window a restaurant level is played on, shared by the pirate ship
// (world 1, "PS_GameLoop") and worlds 2 to 6 ("LR_GameLoop"), which differ in their level, their
// tutorial, the names of their children, scripts and Lua functions, and the step that follows a
// won or restarted level. The window builds the level, steps it once a frame on the game timer
// and hands it the mouse; a black cover fades the level in (then the start panel opens) and out
// (then the level is taken down). The win and fail panels choose what follows through the Lua
// functions "<family>_NextLevel", "_ResetLevel", "_ToMainMenu", "_ToMap" and "_ToHighscore",
// which live as long as the window; once no level is left the window carries out that step (the
// next level, a comic, a mini-game, or the loader for the menu, the hiscores or the map). In the
// developer mode keys jump in score, time and level. Main thread only.
#pragma once
#include "restaurant/loop_level.h"
#include "restaurant/next_step.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>
#include <string>

class TLRPanelStatus;
namespace CV50 {
class TImage;
class TSprite;
} // namespace CV50

class TLevelLoop : public CV50::TWindow, public CV50::TLuaBindable {
public:
    static constexpr float kFadeSpeed = 2.0f; // cover alpha per second: half a second a fade

    // Takes the level down and sets the five Lua functions to nil.
    ~TLevelLoop() override;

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

    // Builds a new level, paused, and starts the fade-in. Every way into a level comes here: a
    // level that cannot be played (TUserData::CurrentLevelProblem) is not built, and the loading
    // screen takes this window's place with the refusal and the way back to the map.
    void LevelStart();
    // The fade-out of a level to be played again; with the flag it counts as a restart (the
    // metrics hear of it, and the level's time and goals are read again).
    virtual void RestartLevel(bool restart);
    // The level again, at once or after the world's mini-game.
    void ResetLevel(bool restart);
    // After a won level: the next level, or the world's comic, or the story's end.
    void NextLevel();
    void PrevLevel();
    void ToMainMenu();
    void ToMap();
    void ToHighscore();

    int GetNextStep() const { return mNextStep; }
    bool IsShowing() const { return mShowing; }
    bool IsHiding() const { return mHiding; }
    float GetCoverAlpha() const { return mAlpha; }

protected:
    // The family's names: "LR" gives the Lua functions "LR_NextLevel" ..., the children
    // "lr_panelstatus", "lr_pause", "lr_underpause" and the panels
    // "<scripts>panel_start.lua" ... (scripts as "scripts/log_ride/lr_").
    TLevelLoop(const char* family, const char* scripts);

    // The family's level, built from the player data's current level.
    virtual std::unique_ptr<ILoopLevel> CreateLevel() = 0;
    // The score system's fresh start, before the level is built.
    virtual void InitScore() = 0;
    // After the level is built and its record reset: the level's tutorial.
    virtual void StartTutorial() = 0;
    // Whether the level still runs this frame; false ends it (win or fail panel).
    virtual bool KeepsRunning(const ILoopLevel& level) const { return !level.Finished(); }
    // What follows a won level and a restarted one (the player data still on that level).
    virtual int StepAfterWin() const = 0;
    virtual int StepAfterReset() const = 0;
    // The level is left (back to the menu, the map or a restart): the panels go away.
    virtual void HidePanels();
    // Before the level hears of a press.
    virtual void BeforePress() {}

    ILoopLevel* GetLoopLevel() const { return mLevel.get(); }
    // The families' destructors take the level down before their own members go.
    void DropLevel() { mLevel.reset(); }
    std::string Child(const char* name) const { return mChildPrefix + name; }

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
    void RunPanel(const char* panel);
    // In level_loop_lua.cpp.
    void PublishLua();
    void UnpublishLua();

    std::string mLuaPrefix;
    std::string mChildPrefix;
    std::string mScripts;
    std::unique_ptr<ILoopLevel> mLevel;
    TLRPanelStatus* mStatusPanel = nullptr;
    int mNextStep = nextStep::kLevelStart;
    bool mShowing = false;
    bool mHiding = false;
    float mAlpha = 1.0f;
    std::shared_ptr<CV50::TSprite> mCover;
    CV50::TWindow* mPauseButton = nullptr;
    CV50::TImage* mPauseShade = nullptr;
};
