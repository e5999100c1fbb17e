// TLRHelpCaller: the states, the gauge and the timer dial over the working record's values.
#include "restaurant/help_caller.h"

#include "framework/build_read.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/score_sys.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>

namespace {

// Points into the player data itself, so values read through it are current. It is null without
// player data, and each caller handles that case.
TLevelData* ApprenticeRecord()
{
    TUserData* user = TUserData::GetInstance();
    return user ? &user->mCurrentRecord : nullptr;
}

} // namespace

// The fill hangs on the gauge's back as its child, so only the back is registered for drawing, and
// later calls show, place and layer the back alone.
TLRHelpCaller::TLRHelpCaller()
    : mSprite(kitchen::GameClockSprite(0)), mGaugeFill(CV50::TSprite::Create(0, nullptr)),
      mGaugeBack(CV50::TSprite::Create(0, nullptr)), mTimer(kitchen::GameClockSprite(0))
{
    mGaugeBack->AddChild(mGaugeFill);
    fx::AddSprite(mSprite);
    fx::AddSprite(mGaugeBack);
    fx::AddSprite(mTimer);
}

TLRHelpCaller::~TLRHelpCaller()
{
    fx::RemoveSprite(mSprite);
    fx::RemoveSprite(mGaugeBack);
    fx::RemoveSprite(mTimer);
}

void TLRHelpCaller::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mSprite->SetTexture(kitchenArt::NeededAnimation(level, "texture", true));
    mGaugeBack->SetTexture(kitchenArt::Picture(level, "texture_progress_back", true));
    mGaugeFill->SetTexture(kitchenArt::Picture(level, "texture_progress", true));
    mGaugeBack->GetDrawSpec().mFlags |= CV50::kDrawOwnOrigin;
    mGaugeFill->GetDrawSpec().mFlags |= CV50::kDrawOwnOrigin | CV50::kDrawSourceRect;
    // A level that leaves out an offset gets zero, and one that leaves out a layer gets 0,
    // replacing the members' initial 1.
    mGaugeOffset = buildRead::Pair(level, "progress_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mGaugeLayer = buildRead::Int(level, "progress_layer", buildRead::kLayer, buildRead::Or{0});
    mTimer->SetTexture(kitchenArt::Animation(level, "texture_timer", true));
    mTimerOffset = buildRead::Pair(level, "timer_pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    mTimerLayer = buildRead::Int(level, "timer_layer", buildRead::kLayer, buildRead::Or{0});
    const TLevelData* record = ApprenticeRecord();
    // Without a record the maximum counts as 0, so the caller ends up hidden just as in a level
    // without an apprentice.
    const int maximum = record ? record->mApprenticeMax : 0;
    if (maximum != TLRScoreSys::kNoApprentice && maximum != 0) {
        SetState(kFilling);
        return;
    }
    mSprite->SetVisible(false);
    mGaugeBack->SetVisible(false);
    mTimer->SetVisible(false);
}

bool TLRHelpCaller::IsSwitchedOff() const
{
    // The main sprite's visibility is the only mark of being switched off. Hiding that sprite for
    // another reason would also stop the states, the updates and the clicks.
    return !mSprite->IsVisible();
}

void TLRHelpCaller::SetState(eState state)
{
    // Returning here leaves mState as it was, so a switched-off caller stays in kFilling and none
    // of its sprites is shown again.
    if (IsSwitchedOff())
        return;
    switch (state) {
    case kFilling:
        mGaugeBack->SetVisible(true);
        mTimer->SetVisible(false);
        mSprite->Play(CV50::str("fill"));
        break;
    case kReady:
        mGaugeBack->SetVisible(false);
        mTimer->SetVisible(true);
        // The dial starts full here, while kWorking leaves the frame alone because UpdateTimer
        // sets it from the remaining time.
        mTimer->SetCurrentFrame(0);
        mSprite->Play(CV50::str("ready"));
        break;
    case kWorking:
        mGaugeBack->SetVisible(false);
        mTimer->SetVisible(true);
        mSprite->Play(CV50::str("work"));
        break;
    }
    mState = state;
}

void TLRHelpCaller::Call()
{
    // The apprentice is started before the state changes, because Update goes back to kFilling as
    // soon as it finds mApprenticeActive false in kWorking.
    if (TUserData* user = TUserData::GetInstance())
        user->StartApprentice();
    SetState(kWorking);
}

// The states follow the record by polling it each frame, so the frame time is not needed. Nothing
// here leaves kReady; that takes Call or SetState from outside.
void TLRHelpCaller::Update(float)
{
    const TLevelData* record = ApprenticeRecord();
    if (IsSwitchedOff() || !record)
        return;
    switch (mState) {
    case kFilling:
        UpdateProgress();
        if (record->mApprenticeProgress >= record->mApprenticeMax)
            SetState(kReady);
        break;
    case kReady:
        break;
    case kWorking:
        UpdateTimer();
        if (!record->mApprenticeActive)
            SetState(kFilling);
        break;
    }
}

void TLRHelpCaller::UpdateProgress()
{
    const TLevelData* record = ApprenticeRecord();
    kitchen::ShowLowerShare(*mGaugeFill, record ? record->mApprenticeWorkFraction : 0.0f, false);
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        // Written only while filling; in the other states this class leaves the last position
        // standing.
        blackboard->SetFloat(CV50::str("apprentice_timer_end_x"), mPos.x);
        blackboard->SetFloat(CV50::str("apprentice_timer_end_y"), mPos.y);
    }
}

void TLRHelpCaller::UpdateTimer()
{
    const TLevelData* record = ApprenticeRecord();
    const int frames = mTimer->GetNumFrames();
    // The clamp keeps the frame in range, since a share above 1 would give a negative one. With 8
    // frames, a share of 1 gives frame 0, 0.5 gives 4 and 0.125 gives 7.
    const float remaining = record ? std::clamp(record->mApprenticeWorkFraction, 0.0f, 1.0f) : 0.0f;
    // At no time left the frame asked for is one past the last: the dial keeps its last one.
    const int frame = frames - int(std::trunc(float(frames) * remaining));
    // Any share below one frame's worth also lands past the end: 0.1 of 8 frames truncates to 0
    // and asks for frame 8. A dial without frames is never set.
    if (frame < frames)
        mTimer->SetCurrentFrame(frame);
}

bool TLRHelpCaller::HitTest(const CV50::TPoint& point)
{
    return !IsSwitchedOff() && TLRObject::HitTest(point);
}

// The gauge and dial layers are relative to the caller's own and come from Init, so a call made
// before Init uses the initial values.
void TLRHelpCaller::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    mGaugeBack->SetLayer(layer + mGaugeLayer);
    mTimer->SetLayer(layer + mTimerLayer);
    TLRObject::SetLayer(layer);
}

void TLRHelpCaller::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    kitchenArt::Place(*mGaugeBack, position + mGaugeOffset);
    kitchenArt::Place(*mTimer, position + mTimerOffset);
    TLRObject::SetPosition(position);
}

void TLRHelpCaller::SetTint(const CV50::TColor& colour)
{
    mSprite->GetDrawSpec().mColor = colour;
    mGaugeBack->GetDrawSpec().mColor = colour;
    mTimer->GetDrawSpec().mColor = colour;
}
