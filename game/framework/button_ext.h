// TButton_ext: the game's button ("TButtonHand" in the screen scripts). It behaves exactly like
// the window system's button and switches the mouse cursor: "cursor/click" over the button,
// "cursor/click2" over it while held down, "cursor/arrow" when the pointer leaves.
#pragma once
#include "core/str.h"
#include "ui/widgets/button.h"

class TButton_ext : public CV50::TButton {
public:
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TButton_ext"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || CV50::TButton::IsKindOf(id); }
    bool _IsKindOf(CV50::TClassId id) const override { return IsKindOf(id); }

    bool OnMouseDown(CV50::TPoint const& point) override;
    bool OnMouseUp(CV50::TPoint const& point) override;
    // Never reports the move as handled.
    bool OnMouseMove(CV50::TPoint const& point) override;
    bool OnMouseLeave() override;

    bool IsPressed() const { return mPressed; }
    bool IsHovering() const { return mHovering; }
    // The cursor this button set last; empty before it set one.
    const CV50::str& GetLastCursor() const { return mLastCursor; }

private:
    void SetCursor(const char* name);

    bool mPressed = false;
    bool mHovering = false;
    CV50::str mLastCursor;
};

CV50::TWindow* TButton_extDynamicCreate();
