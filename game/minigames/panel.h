// The mini-games' start, continue and fail panels: dialogs that dim the screen, slide their
// frame (the child "panel") in along the curves of the style's "enter_curve", play the lamps
// around it, and on the script's Hide call slide out along "exit_curve" and then act on the
// player's choice. TFHMgPanel holds that shared machinery on the transition timer;
// TFHMgPanelStart and TFHMgPanelResult add what each kind does; a game's panel classes give
// their sMgGameInfo row and their class names.
#pragma once
#include "core/str.h"
#include "minigames/game_info.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TFHMgPanel : public CV50::TWindow, public CV50::TLuaBindable {
public:
    ~TFHMgPanel() override;

    void Init(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    bool IsEntering() const { return mCurve && mCurve == mEnterCurve.get(); }
    bool IsLeaving() const { return mCurve && mCurve == mExitCurve.get(); }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetLamps() const { return mLamps; }
    const std::shared_ptr<CV50::TSprite>& GetFade() const { return mFade; }

protected:
    // hideName: the Lua global bound to the panel's Hide.
    TFHMgPanel(const sMgGameInfo& info, const char* hideName);
    void StartEnter();
    void StartExit();
    // The enter curve has ended: lamps with that timeline.
    virtual void OnEntered() = 0;
    // The exit curve has ended.
    virtual void OnLeft() = 0;
    void ShowLamps(const char* timeline);
    void SetChildVisible(const char* name, bool visible);
    // "CloseWindow()": the dialog of this panel closes.
    void CloseDialog();
    // The label of the blackboard key, through the string table, on both text children.
    void SetTexts(const char* key, const char* text, const char* shadow);

    const sMgGameInfo& mInfo;
    const char* mHideName;

private:
    TBezierFunctionUnion* mCurve = nullptr;
    std::unique_ptr<TBezierFunctionUnion> mEnterCurve;
    std::unique_ptr<TBezierFunctionUnion> mExitCurve;
    std::shared_ptr<CV50::TAnimatedSprite> mLamps;
    float mLampsX = 0.0f, mLampsY = 0.0f;
    std::shared_ptr<CV50::TSprite> mFade;
};

// The start panel: the game's introduction text; Hide(0) lets the run begin (the pause and
// confirm dialogs allowed again, the game timer released), any other value skips the game.
class TFHMgPanelStart : public TFHMgPanel {
public:
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Show();
    void Hide(int skip);
    int GetSkip() const { return mSkip; }

protected:
    explicit TFHMgPanelStart(const sMgGameInfo& info);
    void OnEntered() override;
    void OnLeft() override;

private:
    int mSkip = 0;
};

// The continue or fail panel: the result text; Hide(0) goes on to the restaurant, 1 to the
// main menu, anything else plays again. Negative numbers count as 0.
class TFHMgPanelResult : public TFHMgPanel {
public:
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Hide(unsigned choice);
    // The script's number: clamped to the unsigned range and truncated (negative gives 0).
    void HideNumber(double choice);
    unsigned GetChoice() const { return mChoice; }

protected:
    // textKey: the blackboard key of the result text.
    TFHMgPanelResult(const sMgGameInfo& info, const char* hideName, const char* textKey);
    void OnEntered() override;
    void OnLeft() override;

private:
    const char* mTextKey;
    unsigned mChoice = 0;
};
