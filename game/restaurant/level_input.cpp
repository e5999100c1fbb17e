// TLRLevel: the mouse. A point becomes the object under it (the topmost layer, the earlier
// object on equal layers), and the cursor shows whether there is one. The heroine, the queue
// and the kitchen's buttons take the clicks as they join the level.
#include "restaurant/level.h"

#include "core/platform.h"
#include "framework/data_container.h"
#include "framework/resource_manager.h"

namespace {

void ShowLevelCursor(const char* name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        platform->SetCursor(resources->GetCursor(CV50::str(name)), CV50::TPoint(1, 1));
}

} // namespace

bool TLRLevel::OnMouseMove(const CV50::TPoint& point)
{
    mPointed = nullptr;
    for (TLRObject* object : mObjects)
        if (object->HitTest(point) && (!mPointed || object->GetLayer() > mPointed->GetLayer()))
            mPointed = object;
    UpdateCursor();
    return true;
}

bool TLRLevel::OnMouseDown(const CV50::TPoint&)
{
    UpdateCursor();
    return true;
}

bool TLRLevel::OnMouseUp(const CV50::TPoint&)
{
    mClickCursor = false;
    // The tutorial counts the clicks that miss what it asks for.
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        if (blackboard->GetInt(CV50::str("count_wrong_clicks"), 0) == 1)
            blackboard->SetInt(CV50::str("wrong_clicks"), blackboard->GetInt(CV50::str("wrong_clicks"), 0) + 1);
    UpdateCursor();
    return true;
}

void TLRLevel::UpdateCursor()
{
    // The cursor texture changes only when the situation does.
    if (!mPointed) {
        if (!mArrowCursor) {
            ShowLevelCursor("cursor/arrow");
            mClickCursor = false;
            mArrowCursor = true;
        }
        return;
    }
    if (!mClickCursor) {
        ShowLevelCursor("cursor/click");
        mClickCursor = true;
        mArrowCursor = false;
    }
}
