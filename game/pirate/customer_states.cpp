// TPSCustomer: the ship's own side of the guests' states (restaurant/customer_base.cpp holds the
// common rules): the entries of its order, meal and payment states, the noise effects, and the
// male celebrity's photo placing.
#include "pirate/customer.h"

#include "framework/fx_particles.h"
#include "pirate/cloud.h"
#include "pirate/customer_item.h"
#include "pirate/kitchen_processor.h"
#include "pirate/place_holder.h"
#include "pirate/plate.h"
#include "pirate/score_sys.h"
#include "render/animated_sprite.h"

// Plugs the ship's bubble, plate, kitchen and seat links into the shared guest logic of
// TCustomerBase. Entering a state goes through EnterOwnState, which fills the bubble, restarts the
// wait timer or starts a meal with its own duration. DropOrder takes back what an unfinished order
// holds elsewhere. A photo moves two guests at once: StartPhotoWith places the partner, then the
// celebrity, and LeavePhotoPlace moves a guest back by the rule that placed it. mPhotoPartnerDown
// picks that rule, so it has to keep its value from the start of the photo to its end.
void TPSCustomer::Update(float dt)
{
    TCustomerBase::Update(dt);
}

// The call names no guest: the links are refreshed through the one shared place holder, which is
// made here on first need.
void TPSCustomer::UpdateNeighbourLinks()
{
    if (!TPSPlaceHolder::GetInstance())
        TPSPlaceHolder::Create();
    TPSPlaceHolder::GetInstance()->UpdateCustomerLinks();
}

void TPSCustomer::UpdateTable(float dt)
{
    mCloud->Update(dt);
    mPlate->Update(dt);
}

TLRScoreSys* TPSCustomer::Scores() const
{
    return TPSScoreSys::GetInstance();
}

void TPSCustomer::HideBubble()
{
    mCloud->Hide();
}

// Unlike HideBubble, this also empties the cloud, so a later Show would not bring the old item
// back.
void TPSCustomer::ClearBubble()
{
    mCloud->Hide();
    mCloud->SetItem(sPSItemInfo(), false);
}

void TPSCustomer::EnterOwnState(int state)
{
    switch (state) {
    case kWaitDish:
        // ChangeOrder comes first so that MakeOrder works with the order the guest has settled on.
        ChangeOrder();
        MakeOrder();
        mCloud->Show();
        mSitWait.Reset();
        break;
    case kWaitDessert:
        mCloud->SetItem(sPSItemInfo(), false);
        mCloud->SetItem(sPSItemInfo(PSCode::kDessert), false);
        mCloud->Show();
        mItem->SetItem(PSCode::kDessert);
        mDessertWait.Reset();
        break;
    case kEatDessert: EnterEating(mEatDessertTime); break;
    case kEatDish: EnterEating(mEatDishTime); break;
    case kEatChili: EnterEating(mEatChiliTime); break;
    case kEatSuperChili: EnterEating(mEatSuperChiliTime); break;
    case kEatSnack: EnterEating(mEatDonutTime); break;
    case kEatYoghurt: EnterEating(mEatYoghurtTime); break;
    case kDrink: EnterEating(mEatDrinkTime); break;
    case kPhoto:
        mPlate->SetEating(false);
        // Only one bubble shows for the pair. With the flag at 1 it is the celebrity's, shown
        // here; otherwise StartCustomerPhoto shows the partner's. The flag must therefore be set
        // before the celebrity enters this state.
        if (mType == kCelebrity && mPhotoPartnerDown == 1) {
            mCloud->SetItem(sPSItemInfo(), false);
            mCloud->SetItem(sPSItemInfo(PSCode::kPhoto), false);
            mCloud->Show();
        }
        break;
    case kGone: mPlate->SetItem(0, false); break;
    default: break;
    }
}

// The kitchen is told the code of the item held now, so this must run before that item changes.
// Giving back the dish-of-the-day portion does not depend on the state or on a kitchen being
// there.
void TPSCustomer::DropOrder()
{
    // Also when the hearts ran out in a reaction that interrupted the wait for the order:
    // an order left open would be cooked for an empty seat.
    if (EffectiveState() == kWaitDish)
        if (TPSKitchenProcessor* kitchen = TPSKitchenProcessor::GetInstance())
            kitchen->RemoveOrder(GetItem().code);
    // A portion promised to a guest who leaves unserved goes back to the others.
    FreeDishDayOrder();
}

// ---- noise ----

void TPSCustomer::EmitNoise()
{
    const CV50::TVec2 p = GetPosition() + mSitMoodOff;
    const CV50::TVec2 below = p + CV50::TVec2(0.0f, 45.0f);
    // This type sends out eight effects, four up and four down with mirrored vertical offsets; the
    // others send one each way. The downward ones start 45 lower: from (100, 200) they begin at
    // (100, 245).
    if (mType == kCelebrityF) {
        static constexpr float kUp[4][2] = {{-3, -6}, {-15, 0}, {7, -6}, {19, 0}};
        static constexpr float kDown[4][2] = {{-3, 6}, {-15, 0}, {7, 6}, {19, 0}};
        for (const auto& offset : kUp)
            new TFHFXNoise(p, true, mIsHeartGuest, offset[0], offset[1]);
        for (const auto& offset : kDown)
            new TFHFXNoise(below, false, mIsHeartGuest, offset[0], offset[1]);
    } else {
        new TFHFXNoise(p, true, mIsHeartGuest, 0.0f, 0.0f);
        new TFHFXNoise(below, false, mIsHeartGuest, 0.0f, 0.0f);
    }
}

// ---- the photo ----

void TPSCustomer::StartPhotoWith(TCustomerBase& partner, bool partnerIsDown)
{
    // The partner goes first: it needs the celebrity's position from before the move, and
    // StartCelebrityPhoto counts on an upper partner having already shifted.
    static_cast<TPSCustomer&>(partner).StartCustomerPhoto(partnerIsDown, GetPosition());
    StartCelebrityPhoto();
}

void TPSCustomer::StartCustomerPhoto(bool partnerIsDown, CV50::TVec2 celebrityPosition)
{
    SetState(kPhoto);
    if (partnerIsDown) {
        mPhotoPartnerDown = 0;
        mSavedPosition = GetPosition();
        SetPosition(celebrityPosition + mPhotoRightOff, false);
    } else {
        mPhotoPartnerDown = 1;
        SetPosition(GetPosition() + mPhotoLeftOff, false);
        mCloud->SetItem(sPSItemInfo(), false);
        mCloud->SetItem(sPSItemInfo(PSCode::kPhoto), false);
        mCloud->Show();
    }
    SetLayer(mPhotoLayer);
}

void TPSCustomer::StartCelebrityPhoto()
{
    SetState(kPhoto);
    if (mPhotoPartnerDown == 1) {
        SetPosition(GetPosition() + mPhotoLeftOff, false);
    } else {
        mSavedPosition = GetPosition();
        // The upper guest already stands shifted by its left offset, so that offset is taken off
        // again. With offsets -20 and 30, a guest from x 200 is now at 180, and 180 + 30 + 20
        // gives 230, which is 30 right of its old place.
        const CV50::TVec2 up = mNeighbourUp ? GetNeighbourUp()->GetPosition() : GetPosition();
        SetPosition(CV50::TVec2(up.x + mPhotoRightOff.x - mPhotoLeftOff.x, up.y), false);
    }
    SetLayer(mPhotoLayer);
}

void TPSCustomer::LeavePhotoPlace()
{
    mPlate->SetEating(true);
    // A guest that only shifted left is shifted back; one that went to the other's seat returns to
    // the position saved before it left.
    SetPosition(mPhotoPartnerDown == 1 ? GetPosition() - mPhotoLeftOff : mSavedPosition, false);
}
