// TFHMgLoop: the game screen of a mini-game, created by its loop script under the game's
// window type. It owns the current run (the game's level) and the tutorial, fades the screen
// in through a black overlay, opens the start panel when the fade ends, runs the level each
// frame on the game timer, opens the continue or the fail panel when the run is over, and on
// the panels' Lua calls plays again, goes on to the restaurant or returns to the main menu.
// Everything that differs between the games comes from their sMgGameInfo row; a game's loop
// class gives its row, makes its level and adds what its Skip does.
// Panels open as dialogs from the window's task; the loop waits until the dialog has closed
// before it goes on, and opens each panel once.
#pragma once
#include "core/vec.h"
#include "minigames/game_info.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

class IMgStatusPanel;
class TFHMgLevel;
class TFHMgTutorial;
namespace CV50 {
class TModalWindow;
class TSprite;
} // namespace CV50

class TFHMgLoop : public CV50::TWindow, public CV50::TLuaBindable {
public:
    enum eExitMode { kExitReplay = 0, kExitRestaurant = 1, kExitMainMenu = 2 };
    static constexpr float kFadeSpeed = 2.0f;
    // Frames a panel may take to open before the loop goes on without it.
    static constexpr int kPanelOpenFrames = 60;

    ~TFHMgLoop() override;

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(const CV50::TPoint& point) override;
    bool OnMouseUp(const CV50::TPoint& point) override;
    bool OnMouseMove(const CV50::TPoint& point) override;
    bool OnKeyDown(int key, unsigned modifiers) override;

    // ---- the Lua functions ("<prefix>AllowSkip" and so on) ----
    int AllowSkip() { return mAllowSkip ? 1 : 0; }
    void NextLevel() { ResetLevel(); }
    void ResetLevel();
    void ToMainMenu();
    void ToMainGame();
    virtual void Skip();
    // A blackboard integer for the panel scripts to read ("stacker_mg_order_size"); 0 when unset.
    int BoardInt(const CV50::str& key);

    TFHMgLevel* GetLevel() const { return mLevel.get(); }
    TFHMgTutorial* GetTutorial() const { return mTutorial.get(); }
    int GetExitMode() const { return mExitMode; }
    bool IsTutorialMode() const { return mTutorialMode; }
    bool IsShowing() const { return mShowing; }
    bool IsHiding() const { return mHiding; }
    float GetFadeAlpha() const { return mFadeAlpha; }

protected:
    explicit TFHMgLoop(const sMgGameInfo& info);
    virtual std::unique_ptr<TFHMgLevel> CreateLevel() = 0;
    // What the game's Skip does before the shared part.
    virtual void BeforeSkip() {}

    const sMgGameInfo& mInfo;

private:
    enum ePanel { kNoPanel, kStartPanel, kResultPanel };

    void LevelStart();
    void Show();
    bool Showing(float dt);
    bool Hiding(float dt);
    void Leave(int exitMode);
    void SetPauseButtonEnabled(bool enabled);
    // Asks the screen coroutine to open the panel script as a dialog over this window.
    void OpenPanel(ePanel panel, const char* script);
    // Follows the panel: opened once the dialog is on top, done once this window's dialog is
    // on top again (or when it never opened).
    void WatchPanel();
    void AfterPanel(bool opened);
    void SetBlackAlpha();
    void PublishLua();
    void UnpublishLua();

    std::unique_ptr<TFHMgLevel> mLevel;
    std::unique_ptr<TFHMgTutorial> mTutorial;
    IMgStatusPanel* mPanelStatus = nullptr;
    int mExitMode = kExitReplay;
    bool mTutorialMode = false;
    bool mAllowSkip = false;
    bool mShowing = false;
    bool mHiding = false;
    float mFadeSpeed = kFadeSpeed;
    float mFadeAlpha = 1.0f;
    std::shared_ptr<CV50::TSprite> mBlackSprite;
    std::shared_ptr<CV50::TSprite> mBackSprite;
    CV50::TWindow* mPauseButton = nullptr;
    ePanel mPanel = kNoPanel;
    bool mPanelOpened = false;
    int mPanelFrames = 0;
    // The run's result panel has been opened (each opens once).
    bool mResultShown = false;
};
