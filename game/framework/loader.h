// The loading windows: a black screen with a progress bar (the animated texture
// "ui/surfaces/timer") that loads the next scene's assets a slice per frame and hands over to
// the next screen when done. TFHLoader ("Loader") is the hub between screens: it loads the
// scene of the utilities' load part and then starts that part's screen. TFHStartLoader
// ("StartLoader") is the start-up dialog of the main menu: it loads the menu's assets, asks
// the menu to build its scenes and closes. Each publishes the Lua global "SetProgress" while it
// lives, which the resource manager calls after every slice.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

class TFHLoaderBase : public CV50::TWindow, public CV50::TLuaBindable {
public:
    TFHLoaderBase();
    ~TFHLoaderBase() override;

    void Init(CV50::TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // Shows the bar at p percent (clamped to 0..100). A report of 100 while the bar is already
    // full hands over to the next screen, so the full bar is seen for one frame.
    void SetProgress(int p);

    bool IsStarted() const { return mStarted; }
    CV50::TAnimatedSprite* GetProgressSprite() const { return mProgress.get(); }

protected:
    // Nothing more is loaded and the next screen is never started: the loader stays on screen.
    void StayOnScreen() { mStarted = mHandedOver = true; }
    // The loader made last (the one "SetProgress" is bound to), or null.
    static TFHLoaderBase* Newest() { return sProgressOwner; }
    // The first frame's scene list.
    virtual void RequestScene() = 0;
    virtual std::shared_ptr<CV50::TAnimatedTexture> ProgressTexture() = 0;
    // Starts the next screen once loading is done.
    virtual void HandOver() = 0;

private:
    // The loader that "SetProgress" is bound to.
    static TFHLoaderBase* sProgressOwner;

    bool mStarted = false;
    // The next screen is started once, even while the loader stays on screen.
    bool mHandedOver = false;
    std::shared_ptr<CV50::TAnimatedSprite> mProgress;
};

class TFHLoader : public TFHLoaderBase {
public:
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHLoader"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    // The Lua text that starts the screen of a load part; empty for a part without one.
    static CV50::str ScreenScript(int loadPart);
    // The screen script a load part starts; empty for the main menu and unknown parts.
    static CV50::str ScreenFile(int loadPart);
    // The "ERROR: " line that keeps a mini-game from opening in the player's world: the data it
    // reads for that world (up in the air's recipes, the stacker's products) is missing; the
    // loader then stays with a word and a way back to the map. Empty when the game has its data
    // or reads none of the world's own.
    static CV50::str MiniGameWorldProblem(int loadPart);

    // Stays on this screen instead of handing over: the "ERROR: " line is written, the load part
    // is spent and the player is told, with the button back to the map.
    void Refuse(const CV50::str& line);
    // The loading screen in place of the current one, refusing with the line: a screen that
    // cannot go on (a level that cannot be played) leaves the player where the loader leaves a
    // screen that cannot open.
    static void ShowRefusal(const CV50::str& line);

protected:
    void RequestScene() override;
    std::shared_ptr<CV50::TAnimatedTexture> ProgressTexture() override;
    void HandOver() override;
};

class TFHStartLoader : public TFHLoaderBase {
public:
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TFHStartLoader"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

protected:
    void RequestScene() override;
    std::shared_ptr<CV50::TAnimatedTexture> ProgressTexture() override;
    void HandOver() override;
};

CV50::TWindow* TFHLoaderDynamicCreate();
CV50::TWindow* TFHStartLoaderDynamicCreate();
