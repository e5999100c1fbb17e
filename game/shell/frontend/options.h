// TOptions: the options dialog's window ("OptionsWindow"). It fills the dialog's sliders and
// check boxes from the current player's settings, applies a slider's value to the sound system
// while it is dragged, plays a sample click when the effects slider is let go, keeps the
// fullscreen box in step with the display and stores the two volumes when the script calls
// SaveVolumes. Every control is optional. Main thread only.
#pragma once
#include "core/str.h"
#include "script/lua_bind.h"
#include "ui/window.h"

namespace CV50 {
class TButton;
class TPrefsDB;
} // namespace CV50

class TOptions : public CV50::TWindow, public CV50::TLuaBindable {
public:
    // Publishes SaveVolumes, bound to this window (it answers nil once the window is gone).
    TOptions();

    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TOptions"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TWindow::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    void PostChildrenInit(CV50::TWindowStyle& style) override;
    bool OnMessage(CV50::TMessage* message) override;
    bool OnTaskAnimate() override;

    // Stores each slider's value in thousandths (truncated) as the player's volume, at once.
    void SaveVolumes();
    // Reports the player's volumes to the metrics' music state; never reports state 0.
    void UpdateSoundMetric();
    void UpdateFullscreen();

private:
    // The settings' database and the scope of the player "curuser" names (global without one).
    CV50::TPrefsDB* Prefs(int* scope) const;
    // The named button or slider among the children, or null when absent or of another kind.
    template <class T>
    T* Find(CV50::str const& name);

    CV50::TButton* mFullscreen = nullptr;
};

CV50::TWindow* TOptionsDynamicCreate();
