// TBlinkImage: its sprite is drawn with additive blending, so the picture glows over what lies
// below; the window's task moves the opacity along the current fade every frame.
#include "shell/frontend/blink_image.h"

#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "ui/window_style.h"

using namespace CV50;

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
    mSprite = TSprite::Create(0, GetTexture());
    TDrawSpec& spec = mSprite->GetDrawSpec();
    spec.mBlendMode = kBlendAdditiveAlpha;
    spec.mOrigin = TVec2(0, 0);
    spec.mFlags = kDrawOwnOrigin;
    mMinAlpha = float(style.GetNumber(str("min_alpha"), 0.5));
    mMaxAlpha = float(style.GetNumber(str("max_alpha"), 1.0));
    mFade.mMin = float(style.GetNumber(str("min_time"), 2.0));
    mFade.mMax = float(style.GetNumber(str("max_time"), 5.0));
    mFade.Reset();
    StartWindowAnimation(0, TAnimTask::kRepeatFromNow);
}

bool TBlinkImage::OnTaskAnimate()
{
    if (TUtils* utils = TUtils::GetInstance())
        mFade.Advance(utils->GetTimer(TUtils::kGameTimer).GetTickTime());
    if (mFade.Elapsed()) {
        mFade.Reset();
        mRising = !mRising;
    }
    const float t = mFade.mDuration > 0 ? mFade.mElapsed / mFade.mDuration : 1.0f;
    const float a = mRising ? t : 1.0f - t;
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
