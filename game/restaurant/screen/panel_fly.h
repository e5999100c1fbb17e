// TLRFlyPanel: what the start, win and fail panels of the restaurants share (worlds 2 to 6, and
// the pirate ship's). Each is a modal panel over the level that dims it, flies its body
// "lr_panel" ("ps_panel") in along the curve set
// "enter_curve" ("x_coord", "y_coord": the body's centre; "alpha": the dimming), waits with its
// lamps running, and flies out along "exit_curve" once its Lua function (bound to Hide) is
// called. The curves and the lamps run on the interface timers 5 and 8, which the game pause
// does not stop. Main thread only.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>
#include <string>

class TBezierFunctionUnion;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TText;
} // namespace CV50

class TLRFlyPanel : public CV50::TWindow, public CV50::TLuaBindable {
public:
    ~TLRFlyPanel() override;

    void Init(CV50::TWindowStyle& style) override;
    void PostChildrenInit(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // Starts the fly-out.
    virtual void Hide() = 0;

    bool IsEntering() const { return mCurrent && mCurrent == mEnter.get(); }
    CV50::TAnimatedSprite* GetLamps() const { return mLamps.get(); }

protected:
    // Publishes the Lua global "<family>_<hideFunction>" bound to Hide; the destructor sets it
    // to nil. The family ("LR", "PS") also names the children ("lr_panel") and the game loop's
    // functions the panel calls.
    TLRFlyPanel(const char* family, const char* hideFunction);

    // "<family>_<name>", and the child's "<family in lower case>_<name>".
    std::string Global(const char* name) const { return mFamily + "_" + name; }
    const std::string& HideGlobal() const { return mHideGlobal; }
    std::string Child(const char* name) const;

    // The fly-in or fly-out from its start.
    void StartEnter();
    void StartExit();
    // The lamps at their place, playing the animation.
    void ShowLamps(const char* animation);
    void HideLamps();
    // The story's or the expert mode's text of the current level ("story_12_intro"), on the
    // shadow and then on the text.
    void WriteText(const char* suffix);
    // The story's or the expert mode's text "<mode>_<name>" with the level's number in its world
    // for "%1%", written as WriteText writes.
    void WriteModeText(const char* name);
    // "SetGamePause(false)" ... in the window's script.
    static void RunLua(const char* text);
    // An animated sprite for the panel's own drawing, on layer 100, hidden, on timer 8.
    static std::shared_ptr<CV50::TAnimatedSprite> PanelAnimation(const char* texture);

    // Once the children are found: the text written and the fly-in started.
    virtual void Opened() = 0;
    // The end of the fly-in and of the fly-out.
    virtual void Entered() = 0;
    virtual void Left() = 0;

    // The children the script declares, found by PostChildrenInit.
    CV50::TWindow* mBody = nullptr;
    CV50::TText* mText = nullptr;
    CV50::TText* mTextShadow = nullptr;

private:
    // The string table's text of the key with one argument (the key itself without a table).
    void Write(const CV50::str& key, const CV50::str& argument);

    std::string mFamily;
    std::string mHideGlobal;
    TBezierFunctionUnion* mCurrent = nullptr;
    std::unique_ptr<TBezierFunctionUnion> mEnter;
    std::unique_ptr<TBezierFunctionUnion> mExit;
    std::shared_ptr<CV50::TAnimatedSprite> mLamps;
    CV50::TVec2 mLampsAt;
    std::shared_ptr<CV50::TSprite> mFade;
};
