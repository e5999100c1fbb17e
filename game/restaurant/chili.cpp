// TLRChili: the recharge, the blink and the bar.
#include "restaurant/chili.h"

#include "framework/bezier_function_union.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "render/sprite.h"
#include "restaurant/day_clock.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/kitchen_parts.h"

// Runs a countdown that makes the shaker ready, and shows it with a blinking highlight and a bar,
// both children of one root sprite. Init must come first, since it loads the pictures and starts
// the countdown. Update then counts down until mReady is set, and Take clears it and starts the
// countdown again.
TLRChili::TLRChili()
    : mSprite(CV50::TSprite::Create(0, nullptr)), mHighlightSprite(CV50::TSprite::Create(1, nullptr)),
      mProgress(CV50::TSprite::Create(-1, nullptr))
{
    mHighlightSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHighlightSprite->GetDrawSpec().mAlpha = kitchenArt::kHighlightAlpha;
    mHighlightSprite->SetVisible(false);
    mSprite->AddChild(mHighlightSprite);
    mProgress->GetDrawSpec().mFlags |= CV50::kDrawSourceRect | CV50::kDrawOwnOrigin;
    mSprite->AddChild(mProgress);
    mBlink = kitchenArt::LoopingCurves(kitchenArt::kItemBlinkCurves);
    fx::AddSprite(mSprite);
}

TLRChili::~TLRChili()
{
    fx::RemoveSprite(mSprite);
}

void TLRChili::Init(const TiXmlElement* level, const TiXmlElement* root)
{
    TLRObject::Init(level, root);
    mName = buildRead::Text(level, "name", buildRead::Or{""});
    mSprite->SetTexture(kitchenArt::NeededPicture(level, "texture", true));
    // The highlight uses the shaker's own picture, so the additive blend brightens exactly its
    // shape.
    mHighlightSprite->SetTexture(kitchenArt::NeededPicture(level, "texture", true));
    mProgress->SetTexture(kitchenArt::Picture(level, "texture_progress", true));
    mRechargeTime = buildRead::Float(level, "time_recharge", buildRead::kDuration);
    mTimeLeft = mRechargeTime;
    mReady = false;
    UpdateProgress();
}

bool TLRChili::Take()
{
    // Refusing here keeps a second call from restarting a recharge already under way.
    if (!mReady)
        return false;
    mReady = false;
    mTimeLeft = mRechargeTime;
    return true;
}

void TLRChili::Update(float dt)
{
    if (!mReady) {
        // The recharge runs on the day clock's share of the step, while the blink below advances
        // by the plain step.
        mTimeLeft -= TDayClock::Share(dt);
        // The time must fall below zero: exactly 0 left still counts as recharging until the next
        // step that takes some off.
        if (mTimeLeft < 0.0f)
            mReady = true;
    }
    HighLight(mReady);
    if (IsHighLighted() && mBlink) {
        mBlink->Advance(dt);
        mHighlightSprite->GetDrawSpec().mAlpha = mBlink->getValue(CV50::str("alpha"), 0.0f);
    }
    UpdateProgress();
    mHighlightSprite->SetVisible(IsHighLighted());
}

void TLRChili::UpdateProgress()
{
    // With 4 of 10 seconds left the share is 1 - 4/10 = 0.6. The test avoids dividing by a zero
    // recharge time.
    const float share = mRechargeTime > 0.0f ? 1.0f - mTimeLeft / mRechargeTime : 1.0f;
    kitchen::ShowLowerShare(*mProgress, share, true);
}

void TLRChili::SetLayer(int layer)
{
    mSprite->SetLayer(layer);
    TLRObject::SetLayer(layer);
}

void TLRChili::SetPosition(const CV50::TVec2& position)
{
    kitchenArt::Place(*mSprite, position);
    TLRObject::SetPosition(position);
}

void TLRChili::SetTint(const CV50::TColor& colour)
{
    // Only the root sprite's draw spec is written; those of the highlight and the bar are left as
    // they are.
    mSprite->GetDrawSpec().mColor = colour;
}
