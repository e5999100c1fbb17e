// TPSLevel: the mouse on top of the shared door (TLevelBase), and the highlights. Hovering a seat
// or the drive-through window lights the kitchen objects its order needs.
#include "pirate/level.h"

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

// Built on the first call and kept for the rest of the program, so returning a reference is sound.
// Hit and the hover tests below share this one spec, which keeps them agreed on where an object
// is.
const CV50::TDrawSpec& NeutralSpec()
{
    static const CV50::TDrawSpec spec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0);
    return spec;
}

} // namespace

bool sPSLevelFamily::Hit(TPSGameObject& object, const CV50::TPoint& point)
{
    return object.HitTest(point, NeutralSpec());
}

bool TPSLevel::OnMouseMove(const CV50::TPoint& point)
{
    // When this fails the move ends here, with the highlights and the hovered place left as they
    // were.
    if (!FindPointed(point))
        return true;
    for (TPSCustomerPlace* seat : mSeats) {
        if (!seat->HitTest(point, NeutralSpec()))
            continue;
        // Lights are switched only when the hovered place changes, not on each move within it. The
        // code is stored because the seat's order may differ by the time the lights must go dark.
        if (mHovered != seat) {
            ClearHoveredPlace();
            mHighlighted[0] = seat->GetItem().code;
            HighLightOrder(mHighlighted[0], true);
            mHovered = seat;
        }
        // The first seat hit wins, even if another one overlaps it.
        break;
    }
    if (mCarPlace && mHovered != mCarPlace && mCarPlace->HitTest(point, NeutralSpec())) {
        ClearHoveredPlace();
        mHighlighted[0] = mCarPlace->GetItem().code;
        mHighlighted[1] = mCarPlace->GetItem2().code;
        mHighlighted[2] = mCarPlace->GetItem3().code;
        for (int code : mHighlighted)
            HighLightOrder(code, true);
        mHovered = mCarPlace;
    }
    // The lights go out only over empty ground. Moving from a seat to a kitchen object keeps them
    // on, so the order's parts stay lit on the way to them.
    if (!mPointed)
        ClearHoveredPlace();
    UpdateCursor();
    return true;
}

void TPSLevel::ClearHoveredPlace()
{
    // Each code must be switched off before it is zeroed, as it is the only record of which
    // objects were lit.
    for (int& code : mHighlighted) {
        HighLightOrder(code, false);
        code = 0;
    }
    mHovered = nullptr;
}

void TPSLevel::HighLightOrder(int code, bool on)
{
    // The order is split into components, and each lights its own objects. Lights are not counted:
    // codes 5 and 6 both light the left cola tap, so switching 6 off alone would darken it for 5
    // too. ClearHoveredPlace therefore drops all three codes together.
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
    if (!mDishOfTheDay || mDishOfTheDay->GetItemQuantity() <= 0 || !mRoom)
        return;
    const TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance();
    // Sets the same light on the room that component 10000 uses in HighLightOrder, so whichever
    // runs last decides it. Without a kitchen processor the light goes off.
    mRoom->HighLight(kitchen && kitchen->IsInList(mDishOfTheDay->GetItem().code));
}
