// TLRCustomer: the side of the guests' states that belongs to worlds 2 to 6
// (restaurant/customer_base.cpp holds the rules both restaurants share): the entries of the
// order, meal and payment states with their tutorial steps, the jukebox, the noise effects, the
// hand item, and the photo's placing.
#include "restaurant/customer.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/random.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/cloud.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_item.h"
#include "restaurant/dish_visual.h"
#include "restaurant/kitchen_tutorial.h"
#include "restaurant/place_holder.h"
#include "restaurant/score_sys.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

namespace {

// Gives the guest's states their visible side: entering one sets up the bubble, the plate, the
// hand item and the waiting timers, and reports to the tutorials. A photo involves two guests:
// StartPhotoWith sends both through PlacePhotoStep, which saves the seat position that
// LeavePhotoPlace later restores. The tutorial, place holder, cooking and user data singletons are
// fetched at each use and tested for null, so their steps drop out when no instance exists.
constexpr float kNoiseRise = 30.0f;

void CompleteSteps(std::initializer_list<eTutorial> steps)
{
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        for (eTutorial step : steps)
            tutorial->Complete(step);
}

} // namespace

void TLRCustomer::Update(float dt)
{
    TCustomerBase::Update(dt);
}

void TLRCustomer::UpdateNeighbourLinks()
{
    if (TLRPlaceHolder* holder = TLRPlaceHolder::GetInstance())
        holder->UpdateCustomerLinks();
}

void TLRCustomer::UpdateTable(float dt)
{
    mCloud->Update(dt);
    mPlate->Update(dt);
}

TLRScoreSys* TLRCustomer::Scores() const
{
    return TLRScoreSys::GetInstance();
}

bool TLRCustomer::KeepsMood() const
{
    // Without a tutorial manager the answer is false.
    const TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance();
    return tutorial && tutorial->GetCurrentStep() == kTutorialCelebrityWait;
}

void TLRCustomer::HideBubble()
{
    mCloud->Hide();
}

void TLRCustomer::ClearBubble()
{
    mCloud->Hide();
    // HideBubble leaves the item in place; here it is emptied as well, so a later Show without a
    // SetItem can't bring the old order back.
    mCloud->SetItem(TLROrder());
}

void TLRCustomer::EnterOwnState(int state)
{
    switch (state) {
    case kReadMenu:
        kitchenTutorial::Report(tutorialSteps::ePlayReport::kGuestSeated);
        break;
    case kWaitDish:
        ChangeOrder();
        MakeOrder();
        mCloud->Show();
        mSitWait.Reset();
        kitchenTutorial::Report(tutorialSteps::ePlayReport::kGuestOrdered);
        break;
    case kWaitDessert:
        // A dessert fills the first of the five slots and leaves the rest at kProductNone. Unlike
        // kWaitDish, this entry does not call MakeOrder.
        mCloud->SetItem(TLROrder(kProductDessert, kProductNone, kProductNone, kProductNone, kProductNone));
        mCloud->Show();
        // The product is set while the guest still waits, but PlaceHandItem hides the item in
        // kWaitDessert and can show it from kEatDessert on.
        mItem->SetProduct(kProductDessert);
        mDessertWait.Reset();
        break;
    case kEatDessert: EnterEating(state, mEatDessertTime); break;
    case kEatDish: EnterEating(state, mEatDishTime); break;
    case kEatChili: EnterEating(state, mEatChiliTime); break;
    case kEatDonut: EnterEating(state, mEatDonutTime); break;
    case kDrink: EnterEating(state, mEatDrinkTime); break;
    case kPhoto:
        CompleteSteps({kTutorialCelebrityOrder});
        // Paired with StartEat in LeavePhotoPlace: the plate pauses for as long as the photo
        // lasts.
        mPlate->StopEat();
        break;
    case kWaitPay: mPlate->SetScale(0.75f); break;
    // An empty order clears the plate once the guest has gone.
    case kGone: mPlate->Setup(TLROrder()); break;
    default: break;
    }
}

void TLRCustomer::DropOrder()
{
    // Also when the hearts ran out during a reaction that interrupted the wait for the
    // dish: an order left open would be cooked and served to an empty seat.
    if (EffectiveState() == kWaitDish)
        if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
            cooking->RemoveOrder(mOrder);
}

// Hangs the item on the "donut" anchor of the body's current frame, so it has to run again
// whenever the frame, the position or the facing changes. Desserts use the same anchor as donuts.
void TLRCustomer::PlaceHandItem()
{
    if (mState != kEatDessert && mState != kEatDonut) {
        mItem->SetVisible(false);
        return;
    }
    const auto& texture = mBody->GetAnimatedTexture();
    const int frame = mBody->GetCurrentFrame();
    int x = 0, y = 0;
    // The texture is tested before it is used; with no texture, or a frame lacking the anchor, the
    // item is hidden instead of staying at its last place.
    const bool anchored = texture && texture->GetAnchorPoint(frame, CV50::str("donut"), &x, &y);
    mItem->SetVisible(anchored);
    if (!anchored)
        return;
    // The pictures give their anchors in frame pixels; the body stands on the registration point.
    const CV50::TPoint feet = texture->GetRegistrationPoint(frame);
    x -= feet.x;
    y -= feet.y;
    const auto& matrix = mBody->GetDrawSpec().mMatrix;
    // The matrix's third row holds the body's translation, and a guest facing left mirrors x. With
    // anchor (40, 30), registration point (25, 80) and the body at (200, 400), the offset is (15,
    // -50): the item lands at (215, 350), or at (185, 350) when facing left.
    mItem->SetPosition(CV50::TVec2(matrix.m[2][0] + (mLeftDir ? -x : x), matrix.m[2][1] + y));
}

// ---- hearts and noise ----

void TLRCustomer::JukeBoxIncMood()
{
    const TUserData* user = TUserData::GetInstance();
    mHappySound = false;
    // Upgrade value 1 gives mJukeboxPoints; any other value, or missing user data, gives
    // mPoweredJukeboxPoints.
    IncreaseMood(user && user->mCurrentRecord.mUpgJukebox == 1 ? mJukeboxPoints : mPoweredJukeboxPoints, false);
}

void TLRCustomer::EmitNoise()
{
    const CV50::TVec2 base = mPos + mSitMoodOff;
    // Ordinary guests get one plain effect per side and draw no random numbers; heart guests get
    // the eight hearts below.
    if (!mIsHeartGuest) {
        new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise), true, false, 0.0f, 0.0f);
        new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise), false, false, 0.0f, 0.0f);
        return;
    }
    static constexpr struct {
        bool right;
        float x, y;
    } kHearts[] = {{true, -3, -6}, {true, -15, 0}, {true, 7, -6},  {true, 19, 0},
                   {false, -3, 6}, {false, -15, 0}, {false, 7, 6}, {false, 19, 0}};
    for (const auto& heart : kHearts) {
        // Drawn from the game's generator, so a level replays the same.
        const float r = cRandom::RandFloat();
        // Each heart draws twice, the float first and then the sign, sixteen draws in all. Adding,
        // dropping or swapping a draw shifts what later users of the generator receive.
        const float side = cRandom::RandRange(0, 1) == 1 ? 1.0f : -1.0f;
        // The random part moves the heart up or down around the 30 pixel offset: with r = 0.5 and
        // side = -1, y is base.y + 30 - 15 = base.y + 15.
        new TFHFXNoise(CV50::TVec2(base.x, base.y + kNoiseRise + kNoiseRise * side * r), heart.right, true, heart.x,
                       heart.y);
    }
}

// ---- the photo ----

void TLRCustomer::StartPhotoWith(TCustomerBase& partner, bool)
{
    StartCelebrityPhoto();
    // The cast is unchecked, so the partner must be a TLRCustomer. StartCustomerPhoto ignores both
    // arguments.
    static_cast<TLRCustomer&>(partner).StartCustomerPhoto(false, CV50::TVec2());
}

void TLRCustomer::PlacePhotoStep()
{
    SetState(kPhoto);
    // Saved before SetPosition moves the guest; the other way round, LeavePhotoPlace would return
    // the guest to the shifted place. For the same reason this runs once per photo.
    mSavedPosition = mPos;
    SetPosition(mPos + (mLeftDir ? mPhotoRightOff : mPhotoLeftOff));
}

void TLRCustomer::StartCustomerPhoto(bool, CV50::TVec2)
{
    PlacePhotoStep();
    mPhotoPartnerDown = mLeftDir ? 0 : 1;
    // Only a guest not facing left shows the photo bubble, so two guests facing each other share
    // one.
    if (!mLeftDir) {
        mCloud->Show();
        mCloud->SetPhotoMode(true);
    }
    SetLayer(mPhotoLayer);
}

// Same steps as StartCustomerPhoto, except that mPhotoPartnerDown is left alone.
void TLRCustomer::StartCelebrityPhoto()
{
    PlacePhotoStep();
    if (!mLeftDir) {
        mCloud->Show();
        mCloud->SetPhotoMode(true);
    }
    SetLayer(mPhotoLayer);
}

void TLRCustomer::LeavePhotoPlace()
{
    mPlate->StartEat();
    SetPosition(mSavedPosition);
    // Runs for both guests, including the one whose bubble never entered photo mode.
    mCloud->SetPhotoMode(false);
}

void TLRCustomer::PhotoShot()
{
    // A shot that arrives when the guest is not in the photo state is ignored.
    if (EffectiveState() == kPhoto)
        TakePhoto();
}

void TLRCustomer::OnPhotoTaken()
{
    CompleteSteps({kTutorialCelebrityPhoto});
}
