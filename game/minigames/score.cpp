// TFHMgScore: the backdrop is centred on the position; the number's 100 x 100 box has its
// corner at the position plus the text offset.
#include "minigames/score.h"

#include "core/color.h"
#include "framework/content_number.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "text/text_sprite.h"
#include "ui/window_style.h"

#include <cmath>

using CV50::str;

// Shows a count that first travels into place and later changes by fading. SetScore only records
// the wanted value in mTarget; Update, called once per frame, brings mShown after it and fires the
// events, while Settle does the same in one step. The state follows from mShown, mTarget and
// mAlpha: a shown 0 with a target travels, a difference fades out, and an alpha below 1 fades in.
TFHMgScore::TFHMgScore(CV50::TWindowStyle& style)
{
    auto position = [&style](const char* key) { return style.GetFloat(str(key), contentNumber::kCoordinate, 0); };
    mStartPos = CV50::TVec2(position("subs_start_x"), position("subs_start_y"));
    mEndPos = CV50::TVec2(position("subs_end_x"), position("subs_end_y"));
    mTextOffset = CV50::TVec2(position("subs_text_offset_x"), position("subs_text_offset_y"));
    mBack = CV50::TSprite::Create(0, nullptr);
    mBack->SetTexture(fx::Texture(style.GetString(str("subs_back_texture"), str()), false));
    mBack->SetLayer(style.GetInt(str("subs_back_layer"), contentNumber::kLayer, 0));
    mText = CV50::TTextSprite::Create(100, 100, 1, style.GetString(str("subs_text_font"), str()),
                                      style.GetInt(str("subs_text_size"), contentNumber::kFontSize, 0),
                                      style.GetColor(str("subs_text_color"), CV50::TColor(0, 0, 0, 1)), 0);
    mText->SetLayer(style.GetInt(str("subs_text_layer"), contentNumber::kLayer, 0));
    mSound = style.GetString(str("subs_sound_collected"), str());
    Reset();
    fx::AddSprite(mText);
    fx::AddSprite(mBack);
}

// The constructor handed both sprites to the holder, so they must be taken out here; dropping the
// shared pointers would not do that.
TFHMgScore::~TFHMgScore()
{
    fx::RemoveSprite(mBack);
    fx::RemoveSprite(mText);
}

void TFHMgScore::SetScore(int score)
{
    // Lets a caller pass the current count again and again without repeating the sound.
    if (score == mTarget)
        return;
    mTarget = score;
    if (score != 0)
        fx::PlaySound(mSound);
}

bool TFHMgScore::MoveTo(const CV50::TVec2& target, float dt)
{
    const CV50::TVec2 d = target - mPos;
    const float step = dt * mMoveSpeed;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A distance of 0 counts as arrived, which also keeps the division below from a zero length.
    // With dt 0.05 the step is 40: from 100 px away it leaves 60, then 20, and then lands exactly
    // on the target.
    const bool arrived = length <= step;
    if (arrived)
        mPos = target;
    else
        mPos = mPos + d * (step / length);
    Place();
    return arrived;
}

void TFHMgScore::Reset()
{
    mPos = mStartPos;
    Place();
    mShown = mTarget = 0;
}

void TFHMgScore::Place()
{
    mBack->GetDrawSpec().mMatrix.m[2][0] = mPos.x;
    mBack->GetDrawSpec().mMatrix.m[2][1] = mPos.y;
    const CV50::TVec2 corner = mPos + mTextOffset;
    mText->GetDrawSpec().mMatrix.m[2][0] = corner.x;
    mText->GetDrawSpec().mMatrix.m[2][1] = corner.y;
}

// Only the number fades; the backdrop keeps its alpha.
void TFHMgScore::ApplyAlpha()
{
    mText->GetDrawSpec().mAlpha = mAlpha;
}

void TFHMgScore::Settle()
{
    // Nothing to show, or already whole: returning here keeps the events from firing a second
    // time.
    if (mTarget == 0 || (mShown == mTarget && mAlpha >= 1.0f))
        return;
    // Must be read before mShown is overwritten, as it also picks the event below.
    const bool first = mShown == 0;
    mText->SetText(str::getFormatted("%d", mTarget));
    if (first) {
        mPos = mEndPos;
        Place();
    }
    mShown = mTarget;
    mAlpha = 1.0f;
    ApplyAlpha();
    if (first)
        mOnShown();
    else
        mOnChanged();
}

void TFHMgScore::Update()
{
    // The interface timer: a value that comes as a hint holds the game, or as the run ends and
    // its panel pauses the game, still arrives and fades in whole instead of standing faded out.
    TUtils* utils = TUtils::GetInstance();
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    if (mShown == 0 && mTarget != 0) {
        // Set on each frame of the journey, so a target that changes on the way is shown at once
        // and arrives with a single mOnShown.
        mText->SetText(str::getFormatted("%d", mTarget));
        if (MoveTo(mEndPos, dt)) {
            mShown = mTarget;
            mOnShown();
        }
        return;
    }
    if (mShown != mTarget) {
        mAlpha -= dt * mFadeSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            // The target is taken only when the number is invisible, so changes from 1 to 2 to 3
            // during one fade-out bring back just the 3.
            mShown = mTarget;
            mText->SetText(str::getFormatted("%d", mShown));
        }
        ApplyAlpha();
        return;
    }
    if (mAlpha < 1.0f) {
        mAlpha += dt * mFadeSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mOnChanged();
        }
    }
    ApplyAlpha();
}
