// TLRPanelStart ("LR_PanelStart", "scripts/log_ride/lr_panel_start.lua"): the panel that opens
// over a paused level before play. It shows the level's introduction while the heroine winks;
// its start button ("LR_HideStartPanel") flies it out and starts the level's tutorial, and at
// the end of the fly-out the game runs.
#pragma once
#include "restaurant/screen/panel_fly.h"

class TLRPanelStart : public TLRFlyPanel {
public:
    // The family names the children, the Lua function ("LR_HideStartPanel") and the script.
    explicit TLRPanelStart(const char* family = "LR");
    ~TLRPanelStart() override;

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TLRPanelStart"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }

    void Init(CV50::TWindowStyle& style) override;
    void PostDraw() override;

    // Starts the fly-in: the start button waits for its end.
    void Show();
    void Hide() override;

    CV50::TAnimatedSprite* GetWink() const { return mWink.get(); }

private:
    void Opened() override;
    void Entered() override;
    void Left() override;

    std::shared_ptr<CV50::TAnimatedSprite> mWink;
    CV50::TVec2 mWinkAt;
    CV50::TWindow* mStart = nullptr;
    CV50::TWindow* mStartDisabled = nullptr;
};

CV50::TWindow* TLRPanelStartDynamicCreate();
