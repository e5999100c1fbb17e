// TMedal ("MedalsWindow" in the screen scripts): the medals screen. It collects the trophies
// that are its direct children, has the script refresh its submission controls
// ("UpdateSubmit"), and as the pointer moves lets the trophy under it show its description in
// "pnl_medal_info", hiding that panel when the pointer is over no trophy. While the screen is
// up it advances the utilities' timers each frame, as every screen does: the screen below it
// (the menu or a game loop) is paused and would leave them standing.
#pragma once
#include "ui/window.h"

#include <vector>

class TTrophyObject;

class TMedal : public CV50::TWindow {
public:
    ~TMedal() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TMedal"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    // Never takes the move, so it goes on as usual.
    bool OnMouseMove(const CV50::TPoint& point) override;

    const std::vector<TTrophyObject*>& GetTrophies() const { return mTrophies; }

private:
    // Child windows: the window tree owns them.
    std::vector<TTrophyObject*> mTrophies;
};

CV50::TWindow* TMedalDynamicCreate();
