// TPSMainSt: the cooking states, the tool requests, the hand-over and the power-up.
#include "pirate/main_st.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_particles.h"
#include "framework/fx_support.h"
#include "framework/quality.h"
#include "framework/utils.h"
#include "pirate/cloud.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

namespace {

// The tool a request shows for each cooked code: strainer, pepper, paddle.
int ToolCode(int cooked)
{
    switch (cooked) {
    case PSCode::kLeftProduct:
        return 52;
    case PSCode::kBatteredProduct:
        return 51;
    case PSCode::kRightProduct:
        return 53;
    default:
        return 0;
    }
}

sPSItemInfo Record(int code, bool wellCooked, int quality)
{
    sPSItemInfo item(code);
    item.wellCooked = wellCooked;
    item.quality = quality;
    return item;
}

void PlayMain(CV50::TAnimatedSprite& sprite)
{
    // Stopped first, so that an animation left over from the last dish does not simply carry on.
    sprite.Stop();
    sprite.Play(CV50::str("main"));
    sprite.SetVisible(true);
}

void StopHidden(CV50::TAnimatedSprite& sprite)
{
    sprite.Stop();
    sprite.SetVisible(false);
}

// A completed curve starts again.
void Loop(TBezierFunctionUnion* curve, float dt)
{
    if (!curve)
        return;
    curve->Advance(dt);
    if (curve->IsComplete())
        curve->Start(false);
}

float Value(const TBezierFunctionUnion* curve, const char* name, float fallback)
{
    // Without a curve the caller's fallback stands in, so a missing curve file leaves a steady
    // sprite.
    return curve ? curve->getValue(CV50::str(name), fallback) : fallback;
}

} // namespace

bool TPSMainSt::Accepts(int code) const
{
    // The battered item is fried, so only the left side takes it.
    return mLeft ? code == PSCode::kRawLeft || code == PSCode::kRawBattered : code == PSCode::kRawRight;
}

int TPSMainSt::Cooks(int raw) const
{
    if (!Accepts(raw))
        return 0;
    // Accepts has already refused everything else, so the last branch can only be the battered
    // item.
    return raw == PSCode::kRawLeft ? PSCode::kLeftProduct : raw == PSCode::kRawRight ? PSCode::kRightProduct
                                                                                     : PSCode::kBatteredProduct;
}

// Keeps the picture in step with the item. A code without a texture, such as 0 for nothing, hides
// the sprite, but the item is stored all the same.
void TPSMainSt::SetSelfItem(sPSItemInfo item)
{
    const auto texture = mItemTextures.find(item.code);
    if (texture != mItemTextures.end()) {
        mItemSprite->SetTexture(texture->second);
        mItemSprite->SetVisible(true);
    } else {
        mItemSprite->SetVisible(false);
    }
    mItem = item;
}

void TPSMainSt::UpdateQuality()
{
    mQuality->SetVisible(mItem.quality != 0);
    mQuality->Update();
}

bool TPSMainSt::SetItem(sPSItemInfo item)
{
    // The item is cleared separately because SetState does nothing on a station that is already
    // empty.
    if (item.code == 0) {
        SetSelfItem(sPSItemInfo());
        SetState(kEmpty);
        return true;
    }
    if (!Accepts(item.code) || mState != kEmpty)
        return false;
    // The three codes must be set before SetState, which looks up the cooking time and frame
    // length by mRawCode. They stay fixed until the next dish, whatever code mItem holds
    // meanwhile.
    mRawCode = item.code;
    mCookedCode = Cooks(item.code);
    mBurntCode = item.code == PSCode::kRawLeft     ? PSCode::kBurntLeft
                 : item.code == PSCode::kRawRight ? PSCode::kBurntRight
                                                   : PSCode::kBurntBattered;
    // A dish starts without a heart, whatever the item carried; only an answered request gives
    // one.
    item.quality = 0;
    SetSelfItem(item);
    UpdateQuality();
    SetState(kCooking);
    return true;
}

bool TPSMainSt::AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    if (mState == kCooking) {
        // True without any effect: there is no request to answer, its time is up, or the caller
        // only asks whether a click would do something.
        if (!mRequestPending || mRequestWait.Elapsed() || checkOnly)
            return true;
        // Answered in time: a heart for the dish, whatever she holds.
        mRequestPending = false;
        // One answer ends the tutorial's hold, so later requests run out as usual.
        mDenyLoseHeart = false;
        // The heart is stored in the item itself; kReady copies the quality on to the finished
        // dish.
        SetSelfItem(Record(mRawCode, false, 1));
        UpdateQuality();
        mCloud->Hide();
        // Uses up the rest of the wait, so the answered request no longer counts as open.
        mRequestWait.Advance(60.0f);
        fx::PlaySound(CV50::str("audio/sfx/game/mstation_operation_good.ogg"));
        return true;
    }
    return mState == kEmpty && TakeFromHands(first, second, checkOnly, [this](int code) { return Accepts(code); });
}

void TPSMainSt::FilterApprenticeList(std::list<int>& wanted)
{
    // Checks the state and not mItem, which still holds the raw code while cooking. A burnt dish
    // is not excluded, so it can be wanted again.
    if (mState == kCooking || mState == kReady || mState == kOvercooking)
        ExcludeItemFromList(mCookedCode, wanted);
}

void TPSMainSt::ApplyFastCook()
{
    mFastCook = true;
    mFlame->SetVisible(true);
    mFlame->GetDrawSpec().mAlpha = 0.8f;
    // A second use during the first starts the full time again and does not add to it: with 5
    // seconds left of 20, there are 20 again.
    mFastCookLeft = mFastCookTime;
}

void TPSMainSt::SetFlameModifier(float)
{
    mFlame->GetDrawSpec().mAlpha = 0.0f;
}

// Sets up everything a state needs on entry: the remaining time, the item, the bars, the effects
// and the sounds. Update then counts the time down and calls this for the next state, from cooking
// through ready and overcooking to burnt. Setting the current state again does nothing, so a timer
// cannot be restarted this way.
void TPSMainSt::SetState(int state)
{
    if (state == mState)
        return;
    mState = state;
    const sTimes& times = mTimes[mRawCode];
    switch (state) {
    case kEmpty:
        mRemaining = 0;
        SetSelfItem(sPSItemInfo());
        mCookBar->SetVisible(false);
        mBadBar->SetVisible(false);
        StopHidden(*mCookEffect);
        StopHidden(*mSteam);
        StopHidden(*mBadSteam);
        mLid->SetVisible(true);
        mGlow->SetVisible(false);
        mOilBubbles->SetVisible(false);
        // A new delay and permission are given only when the station empties, which limits each
        // dish to one request.
        mRequestDelay.Reset();
        // A request still up when the item was taken goes with it.
        if (mRequestPending)
            mCloud->Hide();
        mRequestPending = false;
        mRequestAllowed = true;
        mQuality->SetVisible(false);
        mPreBurn->SetVisible(mSafeFlames);
        TUtils::SetAnimProgress(mPreBurn.get(), 1.0f);
        mBurnIcon->SetVisible(false);
        if (mOil)
            mOil->SetVisible(false);
        break;
    case kCooking:
        mRemaining = times.cook;
        // The bar starts at frame 0 and moves on each time this timer runs out, independently of
        // mRemaining, which alone decides when the dish is done.
        mFrameDuration = mFrameTimer = mCookFrame[mRawCode];
        mFrameIndex = 0;
        mPreBurn->SetVisible(mSafeFlames);
        TUtils::SetAnimProgress(mPreBurn.get(), 1.0f);
        mBurnIcon->SetVisible(false);
        if (mBlinkCurve)
            mBlinkCurve->Start(false);
        SetProgressScale(1.0f, *mCookBar);
        mCookBar->SetVisible(true);
        mCookBar->SetCurrentFrame(0);
        PlayMain(*mCookEffect);
        mLid->SetVisible(true);
        if (mOil)
            mOil->SetVisible(true);
        if (mLeft) {
            PlayMain(*mOilBubbles);
            // The draw is doubled and cut to a whole number: 0.3 gives 0 and the first sound, 0.7
            // gives 1 and the second.
            fx::PlaySound(CV50::str(int(2.0 * mRandom.RandDouble()) == 0 ? "audio/sfx/game/cook_deep_fryer1.ogg"
                                                                          : "audio/sfx/game/cook_deep_fryer2.ogg"));
        } else {
            mGlow->SetVisible(true);
            if (mGlowCurve)
                mGlowCurve->Start(false);
            fx::PlaySound(CV50::str(int(2.0 * mRandom.RandDouble()) == 0 ? "audio/sfx/game/cook_grill1.ogg"
                                                                          : "audio/sfx/game/cook_grill2.ogg"));
        }
        break;
    case kReady:
        // A request the cooking outlasted goes with the cooking.
        if (mRequestPending) {
            mRequestPending = false;
            mCloud->Hide();
        }
        if (mBlinkCurve)
            mBlinkCurve->Start(false);
        if (mQuality->mPulse == 0.0f)
            mQuality->mPulse = 1.0f;
        // No pointer to the particle is kept, so the station cannot move or stop the wave
        // afterwards.
        new TFHFXParticle(mPosition + mBakewareOff, CV50::str("restaurants/common/wave"),
                          CV50::str(levelSources::kEveryWaveCurves.mFile));
        // With safe flames the fixed 60 seconds replace the file's ready time, along with any
        // upgrade made to it.
        mRemaining = mSafeFlames ? kSafeReadyTime : times.ready;
        mPreBurn->SetVisible(mSafeFlames);
        TUtils::SetAnimProgress(mPreBurn.get(), 1.0f);
        mBurnIcon->SetVisible(false);
        mLid->SetVisible(false);
        mCookBar->SetVisible(true);
        // Jumps to the last frame, so the bar is full even if its steps lagged behind the cooking.
        mCookBar->SetCurrentFrame(mCookBar->GetNumFrames() - 1);
        // The quality is read from the old item before it is replaced, which brings the heart over
        // from the cooking.
        SetSelfItem(Record(mCookedCode, true, mItem.quality));
        UpdateQuality();
        fx::PlaySound(CV50::str(mLeft ? "audio/sfx/game/ready_boiling_pot.ogg" : "audio/sfx/game/ready_frying_pan.ogg"));
        break;
    case kOvercooking:
        mRemaining = times.bad;
        mFrameDuration = mFrameTimer = mBadFrame[mRawCode];
        // This bar starts at frame 1, so it takes seven steps to reach frame 8, where the pulsing
        // begins.
        mFrameIndex = 1;
        mPreBurn->SetVisible(false);
        TUtils::SetAnimProgress(mPreBurn.get(), 0.0f);
        mBurnIcon->SetVisible(mSafeFlames);
        PlayMain(*mSteam);
        StopHidden(*mCookEffect);
        if (mBlinkCurve)
            mBlinkCurve->Start(false);
        SetProgressScale(1.0f, *mBadBar);
        mCookBar->SetVisible(false);
        mBadBar->SetCurrentFrame(1);
        mBadBar->SetVisible(true);
        mLid->SetVisible(false);
        // The heart and the well-cooked mark are lost as soon as overcooking starts, not only when
        // the dish burns.
        SetSelfItem(Record(mCookedCode, false, 0));
        UpdateQuality();
        // Zero makes the first warning sound as soon as the last five seconds begin.
        mSoundToBadCountdown = 0;
        break;
    case kBad:
        // Counted once per burnt dish, since entering the same state again returns early.
        if (TUserData* user = TUserData::GetInstance())
            ++user->mCurrentRecord.mBurnCount;
        mRemaining = 0;
        mPreBurn->SetVisible(false);
        TUtils::SetAnimProgress(mPreBurn.get(), 0.0f);
        mBurnIcon->SetVisible(mSafeFlames);
        SetSelfItem(Record(mBurntCode, false, 0));
        UpdateQuality();
        mCookBar->SetVisible(false);
        mBadBar->SetVisible(false);
        StopHidden(*mSteam);
        PlayMain(*mBadSteam);
        mLid->SetVisible(false);
        mQuality->SetVisible(false);
        break;
    default:
        break;
    }
}

// The checks follow one another without else, so a dish that finishes cooking in this call also
// runs its first ready step with the same dt. Burnt and empty have no step: waste stays until the
// station is emptied.
void TPSMainSt::Update(float dt)
{
    if (mState == kCooking)
        UpdateCooking(dt);
    if (mState == kReady)
        UpdateReady(dt);
    if (mState == kOvercooking)
        UpdateOvercooking(dt);
    if (!mLeft && mState != kEmpty) {
        Loop(mGlowCurve.get(), dt);
        mGlow->GetDrawSpec().mAlpha = Value(mGlowCurve.get(), "alpha", 1.0f);
    }
    Loop(mFlameCurve.get(), dt);
    SetProgressScale(Value(mFlameCurve.get(), "scale", 1.0f), *mFlame);
    // Fast cook ends after its time (counted on the day).
    if (mFastCook) {
        // Counts plain time without the modifier, so the power-up does not use itself up faster.
        mFastCookLeft -= TDayClock::Share(dt);
        if (mFastCookLeft <= 0.0f) {
            mFastCook = false;
            mFlame->GetDrawSpec().mAlpha = 0.0f;
        }
    }
}

void TPSMainSt::UpdateCooking(float dt)
{
    // With the tutorial's switch a request waits for the click with a second left: the wait, the
    // bubble and the cooking stand still.
    const bool held = mDenyLoseHeart && mRequestWait.mDuration - mRequestWait.mElapsed <= 1.0f;
    // Fast cook speeds up the request's delay and wait as well as the cooking: with a modifier of
    // 3, a dt of 0.1 counts as 0.3 before the day clock's share is taken.
    const float step = TDayClock::Share(mFastCook ? dt * mFastCookModifier : dt);
    if (mRequestDelay.Elapsed()) {
        if (!mRequestPending && mRequestAllowed) {
            mRequestPending = true;
            // Cleared at once, since the delay stays elapsed for the rest of the dish and would
            // otherwise raise a new request on every call.
            mRequestAllowed = false;
            sPSItemInfo tool(ToolCode(mCookedCode));
            mCloud->SetItem(tool, false);
            mCloud->Show();
            mCloud->SetOrderBlink(true);
            // The wait is reset before its duration is handed to the bubble, so both start from
            // the same length.
            mRequestWait.Reset();
            mCloud->SetBlinkProgress(mRequestWait.mDuration);
            fx::PlaySound(CV50::str("audio/sfx/game/mstation_operation.ogg"));
        }
        if (!held)
            mCloud->Update(step);
        if (mRequestPending && !mRequestWait.Elapsed()) {
            if (!held)
                mRequestWait.Advance(step);
            if (mRequestWait.Elapsed()) {
                mRequestPending = false;
                mCloud->Hide();
                SetSelfItem(Record(mCookedCode, false, 0));
                UpdateQuality();
            }
        }
    } else {
        mRequestDelay.Advance(step);
    }
    // The cooking stops only while a held request is still open; an answer clears the request, and
    // the countdown goes on.
    if (!(mRequestPending && held)) {
        mFrameTimer -= step;
        mRemaining -= step;
    }
    if (mFrameTimer <= 0.0f) {
        // Adding the length keeps the overshoot: at -0.2 with frames of 1 second the timer becomes
        // 0.8, so the steps do not drift.
        mFrameTimer += mFrameDuration;
        ++mFrameIndex;
        // The index may run past 8 while the bar stays on that frame.
        if (mFrameIndex <= 8)
            mCookBar->SetCurrentFrame(mFrameIndex);
    }
    if (mRemaining <= 0.0f) {
        mRemaining = 0.0f;
        SetState(kReady);
    }
}

// The ready and overcooking bars share one curve; SetState restarts it for each, so neither begins
// in the middle of a beat.
void TPSMainSt::Pulse(CV50::TAnimatedSprite& bar, float dt)
{
    Loop(mBlinkCurve.get(), dt);
    SetProgressScale(Value(mBlinkCurve.get(), "scale", 1.0f), bar);
}

void TPSMainSt::UpdateReady(float dt)
{
    Pulse(*mCookBar, dt);
    mRemaining -= TDayClock::Share(dt);
    if (mRemaining <= 0.0f) {
        mRemaining = 0.0f;
        // When overcooking is denied the time stays at 0 and the question is asked again on each
        // call, so the dish starts to overcook on the first update after the denial is lifted.
        if (!mDenyOverCook) {
            SetState(kOvercooking);
            return;
        }
    }
    // Measured against the 60 seconds of safe flames, the only case in which this timer is
    // visible: 45 left shows 0.75.
    TUtils::SetAnimProgress(mPreBurn.get(), mRemaining / kSafeReadyTime);
}

void TPSMainSt::UpdateOvercooking(float dt)
{
    const float day = TDayClock::Share(dt);
    mFrameTimer -= day;
    if (mFrameTimer <= 0.0f) {
        mFrameTimer += mFrameDuration;
        ++mFrameIndex;
        if (mFrameIndex <= 8)
            mBadBar->SetCurrentFrame(mFrameIndex);
    }
    mRemaining -= day;
    // Pulsing starts once the bar has reached frame 8 and goes on until the dish burns.
    if (mFrameIndex > 7)
        Pulse(*mBadBar, dt);
    if (mRemaining <= 0.0f) {
        mRemaining = 0.0f;
        SetState(kBad);
    } else if (mRemaining <= 5.0f) {
        // Repeats the warning through the last five seconds: with a delay of 1 it sounds at about
        // 5, 4, 3, 2 and 1 seconds left.
        mSoundToBadCountdown -= day;
        if (mSoundToBadCountdown <= 0.0f) {
            mSoundToBadCountdown = mSoundToBadDelay;
            fx::PlaySound(CV50::str("audio/sfx/game/mstation_to_bad.ogg"));
        }
    }
}
