// TBlinkImage: its sprite is drawn with additive blending, so the picture glows over what lies
// below; the window's task moves the opacity along the current fade every frame.
#include "shell/frontend/blink_image.h"

#include "framework/content_number.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "ui/window_style.h"

using namespace CV50;

// Pulses a picture's opacity between two limits. PostChildrenInit builds the sprite from the
// window's texture, reads the limits and starts the animation task; OnTaskAnimate then advances
// the fade and writes the opacity into the sprite's draw spec, where Draw and GetAlpha find it.
TWindow* TBlinkImageDynamicCreate()
{
    return new TBlinkImage;
}

TClassId TBlinkImage::ClassId()
{
    return reinterpret_cast<TClassId>(&TBlinkImageDynamicCreate);
}

TBlinkImage::TBlinkImage() = default;

TBlinkImage::~TBlinkImage() = default;

void TBlinkImage::PostChildrenInit(TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    // The texture must already be set on the window, because the sprite takes it here.
    mSprite = TSprite::Create(0, GetTexture());
    TDrawSpec& spec = mSprite->GetDrawSpec();
    spec.mBlendMode = kBlendAdditiveAlpha;
    spec.mOrigin = TVec2(0, 0);
    spec.mFlags = kDrawOwnOrigin;
    mMinAlpha = style.GetFloat(str("min_alpha"), contentNumber::kRatio, 0.5f);
    mMaxAlpha = style.GetFloat(str("max_alpha"), contentNumber::kRatio, 1.0f);
    mFade.mMin = style.GetFloat(str("min_time"), contentNumber::kSeconds, 2.0f);
    mFade.mMax = style.GetFloat(str("max_time"), contentNumber::kSeconds, 5.0f);
    mFade.Reset();
    StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
}

bool TBlinkImage::OnTaskAnimate()
{
    if (TUtils* utils = TUtils::GetInstance())
        mFade.Advance(utils->GetTimer(TUtils::kGameTimer).GetTickTime());
    // A finished fade draws a new duration and turns round; mRising starts false, so the first
    // fade goes down from the maximum.
    if (mFade.Elapsed()) {
        mFade.Reset();
        mRising = !mRising;
    }
    const float t = mFade.mDuration > 0 ? mFade.mElapsed / mFade.mDuration : 1.0f;
    const float a = mRising ? t : 1.0f - t;
    // With limits 0.5 and 1, a quarter of the way through a fade gives 0.625 when rising and 0.875
    // when falling.
    mSprite->GetDrawSpec().mAlpha = mMinAlpha + a * (mMaxAlpha - mMinAlpha);
    return true;
}

float TBlinkImage::GetAlpha() const
{
    return mSprite ? mSprite->GetDrawSpec().mAlpha : 0.0f;
}

void TBlinkImage::Draw()
{
    if (!mSprite)
        return;
    TBegin2d scope;
    mSprite->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
}
