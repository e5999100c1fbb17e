// TLRQualityRequest: the picture's scale follows the "scale" curve of fx_blink while shown.
#include "restaurant/quality_request.h"

#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/level_sources.h"

// Runs a bubble of two sprites, a cloud and a product picture, through four states. Show and Hide
// only choose a state; Update then moves the alpha and enters kShown or kHidden when a fade ends.
// SetState holds what must happen on entering a state, so changes of state go through it. The
// sprites are in the sprite holder from construction to destruction, and hiding does not remove
// them.
TLRQualityRequest::TLRQualityRequest()
{
    mPicture = CV50::TSprite::Create(1, nullptr);
    mPicture->SetVisible(false);
    mCloud = CV50::TAnimatedSprite::Create(0);
    mCloud->SetTexture(kitchenArt::Animation(CV50::str("progress/cloud_progress"), false));
    mCloud->SetVisible(false);
    mPulse = kitchenArt::LoopingCurves(levelSources::kPulseCurves.mFile);
    fx::AddSprite(mPicture);
    fx::AddSprite(mCloud);
    SetState(kHidden);
}

TLRQualityRequest::~TLRQualityRequest()
{
    fx::RemoveSprite(mPicture);
    fx::RemoveSprite(mCloud);
}

void TLRQualityRequest::Show()
{
    // A bubble that is fading out turns round where it is: from alpha 0.4 it needs another 0.3
    // seconds to be full.
    if (mState != kFadingIn && mState != kShown)
        SetState(kFadingIn);
}

void TLRQualityRequest::Hide(bool now)
{
    if (mState == kFadingIn || mState == kShown)
        SetState(now ? kHidden : kFadingOut);
}

void TLRQualityRequest::SetProgress(float progress)
{
    TUtils::SetAnimProgress(mCloud.get(), progress);
}

void TLRQualityRequest::SetObjectTexture(const std::shared_ptr<CV50::TTexture>& texture)
{
    mPicture->SetTexture(texture);
}

void TLRQualityRequest::SetAlpha(float alpha)
{
    mPicture->GetDrawSpec().mAlpha = alpha;
    mCloud->GetDrawSpec().mAlpha = alpha;
}

void TLRQualityRequest::SetState(eState state)
{
    switch (state) {
    case kHidden:
        mPicture->SetVisible(false);
        mCloud->SetVisible(true);
        // The pulse may have stopped at another size, so the next fade-in starts from normal
        // scale.
        TUtils::SetSpriteScale(mPicture.get(), 1.0f);
        mAlpha = 0.0f;
        SetAlpha(mAlpha);
        break;
    case kFadingIn:
        mPicture->SetVisible(true);
        mCloud->SetVisible(true);
        break;
    case kShown:
        mPicture->SetVisible(true);
        mCloud->SetVisible(true);
        mAlpha = 1.0f;
        SetAlpha(mAlpha);
        // Started on every entry to kShown; without curves the picture keeps a steady size.
        if (mPulse)
            mPulse->Start(true);
        break;
    // Nothing changes on entry: both sprites must stay visible while Update lowers the alpha, and
    // the picture keeps its last pulse scale.
    case kFadingOut: break;
    }
    mState = state;
}

void TLRQualityRequest::Update(float dt)
{
    switch (mState) {
    case kFadingIn:
        mAlpha += dt * kFadeSpeed;
        // A step can overshoot: 0.9 plus 0.1 seconds at speed 2 gives 1.1, which is held to 1.
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            SetState(kShown);
        }
        SetAlpha(mAlpha);
        break;
    case kShown:
        if (mPulse) {
            mPulse->Advance(dt);
            TUtils::SetSpriteScale(mPicture.get(), mPulse->getValue(CV50::str("scale"), 1.0f));
        }
        break;
    case kFadingOut:
        mAlpha -= dt * kFadeSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            SetState(kHidden);
        }
        SetAlpha(mAlpha);
        break;
    case kHidden: break;
    }
}

void TLRQualityRequest::SetLayer(int layer)
{
    TLRObject::SetLayer(layer);
    // The picture and the cloud share a position, so one layer between them keeps their order
    // fixed.
    mPicture->SetLayer(layer + 1);
    mCloud->SetLayer(layer);
}

void TLRQualityRequest::SetPosition(const CV50::TVec2& position)
{
    TLRObject::SetPosition(position);
    kitchenArt::Place(*mPicture, position);
    kitchenArt::Place(*mCloud, position);
}
