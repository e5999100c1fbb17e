// TPSLevel: the mouse door. A point becomes the topmost object under it (the greatest layer, the
// earlier in the list on equal layers), as the pictures are stacked; a press on
// the waiting line picks a group up (the queue drags and seats it), a press on any other
// unlocked object sends the heroine there. Hovering a seat or the drive-through window
// lights the kitchen objects its order needs; the cursor shows what a press would do.
#include "pirate/level.h"

#include "core/platform.h"
#include "framework/resource_manager.h"
#include "pirate/car_place.h"
#include "pirate/cola_st.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/kitchen_processor.h"
#include "pirate/room.h"
#include "pirate/supply_st.h"
#include "pirate/tansy.h"
#include "render/draw_spec.h"

namespace {

void ShowCursor(const char* name)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        platform->SetCursor(resources->GetCursor(CV50::str(name)), CV50::TPoint(1, 1));
}

const CV50::TDrawSpec& NeutralSpec()
{
    static const CV50::TDrawSpec spec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return spec;
}

} // namespace

bool TPSLevel::OnMouseMove(const CV50::TPoint& point)
{
    if (mQueue)
        mQueue->OnMouseMove(point);
    if (mGrabCursor)
        return true;
    mHovered = nullptr;
    for (TPSGameObject* object : mObjects)
        if (object->HitTest(point, NeutralSpec()) && (!mHovered || object->GetLayer() > mHovered->GetLayer()))
            mHovered = object;
    for (TPSCustomerPlace* seat : mSeats) {
        if (!seat->HitTest(point, NeutralSpec()))
            continue;
        if (mOrderSource != seat) {
            ClearOrderSource();
            mHighlighted[0] = seat->GetItem().code;
            HighLightOrder(mHighlighted[0], true);
            mOrderSource = seat;
        }
        break;
    }
    if (mCarPlace && mOrderSource != mCarPlace && mCarPlace->HitTest(point, NeutralSpec())) {
        ClearOrderSource();
        mHighlighted[0] = mCarPlace->GetItem().code;
        mHighlighted[1] = mCarPlace->GetItem2().code;
        mHighlighted[2] = mCarPlace->GetItem3().code;
        for (int code : mHighlighted)
            HighLightOrder(code, true);
        mOrderSource = mCarPlace;
    }
    if (!mHovered)
        ClearOrderSource();
    UpdateCursor();
    return true;
}

void TPSLevel::ClearOrderSource()
{
    for (int& code : mHighlighted) {
        HighLightOrder(code, false);
        code = 0;
    }
    mOrderSource = nullptr;
}

bool TPSLevel::OnMouseDown(const CV50::TPoint& point)
{
    // What lies under the press is read again: since the pointer last moved, a tutorial step may
    // have unlocked the object it rests on (or locked it).
    OnMouseMove(point);
    // The queue's lock holds new arrivals back, its groups' locks their drags. A locked object is
    // not passed on; the heroine's click queue takes every other object.
    if (mHovered && mHovered->GetObjectID() == kPSCustomerQueue && mQueue)
        mQueue->OnMouseDown();
    else if (mHovered && !mHovered->mLocked && mTansy)
        mTansy->AddObject(mHovered);
    UpdateCursor();
    return true;
}

bool TPSLevel::OnMouseUp(const CV50::TPoint&)
{
    if (mQueue)
        mQueue->OnMouseUp();
    mClickCursor = mOpenCursor = mGrabCursor = false;
    UpdateCursor();
    return true;
}

void TPSLevel::DropChain()
{
    if (mTansy)
        mTansy->DropChain();
}

void TPSLevel::UpdateCursor()
{
    if (mQueue && mQueue->CustomerGrabbed()) {
        if (!mGrabCursor)
            ShowCursor("cursor/grab");
        mGrabCursor = true;
        mOpenCursor = mClickCursor = false;
    } else if (mQueue && mQueue->CustomerOver()) {
        if (!mOpenCursor)
            ShowCursor("cursor/open");
        mOpenCursor = true;
        mGrabCursor = mClickCursor = false;
    } else if (!mHovered) {
        if (!mArrowCursor)
            ShowCursor("cursor/arrow");
        mGrabCursor = mOpenCursor = mClickCursor = false;
        mArrowCursor = true;
        return;
    } else {
        if (!mClickCursor)
            ShowCursor("cursor/click");
        mClickCursor = true;
        mGrabCursor = mOpenCursor = false;
    }
    mArrowCursor = false;
}

void TPSLevel::HighLightOrder(int code, bool on)
{
    std::list<int> components;
    DecomposeOrder(components, code);
    const auto light = [on](TPSGameObject* object) {
        if (object)
            object->HighLight(on);
    };
    for (int component : components) {
        switch (component) {
        case 1000: light(mRawLeft[0]); break;
        case 10000:
            light(mRawRight[0]);
            light(mRoom);
            break;
        case 20000:
            light(mRawRight[0]);
            light(mBatter);
            break;
        case 100000: light(mRawCentre[0]); break;
        case 200000: light(mRawCentre[1]); break;
        case 4: light(mSnack); break;
        case 9: light(mDessert); break;
        case 1000000: light(mSauce[0]); break;
        case 2000000: light(mSauce[1]); break;
        case 5: light(mLeftCola); break;
        case 6:
            light(mLeftCola);
            light(mIce);
            break;
        default: break;
        }
    }
}

void TPSLevel::UpdateHighlightDishDay()
{
    if (!mDishDay || mDishDay->GetItemQuantity() <= 0 || !mRoom)
        return;
    const TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance();
    mRoom->HighLight(kitchen && kitchen->IsInList(mDishDay->GetItem().code));
}
