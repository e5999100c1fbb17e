// TButton_ext: a press that comes before any move over the button leaves the cursor alone until
// the next move; further moves do not set it again.
#include "framework/button_ext.h"

#include "core/platform.h"
#include "framework/resource_manager.h"

namespace {
constexpr const char* kArrow = "cursor/arrow";
constexpr const char* kClick = "cursor/click";
constexpr const char* kHeld = "cursor/click2";
} // namespace

CV50::TWindow* TButton_extDynamicCreate()
{
    return new TButton_ext;
}

// The address of the creation function serves as the class id: it is unique to this class and
// constant for the run, which is what IsKindOf compares.
CV50::TClassId TButton_ext::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TButton_extDynamicCreate);
}

void TButton_ext::SetCursor(const char* name)
{
    // The name is kept even when the resource manager or the platform is missing, so GetLastCursor
    // tells what was asked for.
    mLastCursor = CV50::str(name);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        platform->SetCursor(resources->GetCursor(mLastCursor), CV50::TPoint(1, 1));
}

bool TButton_ext::OnMouseDown(CV50::TPoint const& point)
{
    const bool hovering = mHovering;
    // Set even without hovering, so that the first move after such a press picks the held cursor.
    mPressed = true;
    if (hovering)
        SetCursor(kHeld);
    return CV50::TButton::OnMouseDown(point);
}

bool TButton_ext::OnMouseUp(CV50::TPoint const& point)
{
    const bool hovering = mHovering;
    mPressed = false;
    if (hovering)
        SetCursor(kClick);
    return CV50::TButton::OnMouseUp(point);
}

bool TButton_ext::OnMouseMove(CV50::TPoint const& point)
{
    // The result is false either way; the base's answer only decides whether the hover state and
    // cursor change.
    if (!CV50::TButton::OnMouseMove(point))
        return false;
    if (!mHovering)
        SetCursor(mPressed ? kHeld : kClick);
    mHovering = true;
    return false;
}

bool TButton_ext::OnMouseLeave()
{
    // Dropping the press here means that a pointer dragged out and back in gets "cursor/click",
    // even with the mouse button still down.
    mPressed = false;
    mHovering = false;
    SetCursor(kArrow);
    return CV50::TButton::OnMouseLeave();
}
