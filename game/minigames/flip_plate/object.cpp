// TFHFpObject: the flip is the plate sprite's vertical scale running from 1 to 0 and back.
#include "minigames/flip_plate/object.h"

#include "core/color.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "minigames/flip_plate/fx_fly_image.h"
#include "minigames/mg_data.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "text/text_sprite.h"

#include <tinyxml.h>

using CV50::str;

namespace {
// Runs one plate through its states. SetType and SetShowTime prepare a face-down plate, StartShow
// begins the flip, and Update then carries it on until it flips back, or is locked and flies away.
// A new type reaches the sprites only through SetTextureForType, which Flip calls at zero scale,
// so the change of picture is not seen. The plates also share state through the blackboard:
// "fp_mg_combo_break" ends the combo for the set, and "fp_mg_combo_bonus" reports that it held.
constexpr int kShadowLayer = 98, kPlateLayer = 100, kComboLayer = 101, kSelectLayer = 102, kCountLayer = 105;
const CV50::TVec2 kTextOffset(10.0f, 10.0f);

void Place(const std::shared_ptr<CV50::TSprite>& sprite, const CV50::TVec2& position)
{
    sprite->GetDrawSpec().mMatrix.m[2][0] = position.x;
    sprite->GetDrawSpec().mMatrix.m[2][1] = position.y;
}
} // namespace

str TFHFpObject::TextureName(int type)
{
    return type == 0 ? str("minigame_flip_the_plate/{world}/plate_empty")
                     : str::getFormatted("minigame_flip_the_plate/{world}/plate_%d", type);
}

TFHFpObject::TFHFpObject(const sMgHitBounds& bounds, bool riseAfterRight) : mBounds(bounds)
{
    mPlateSprite = CV50::TSprite::Create(kPlateLayer, nullptr);
    mSelectSprite = CV50::TSprite::Create(kSelectLayer, fx::Texture(str("minigame_flip_the_plate/plate_select"), false));
    mHighlightSprite = CV50::TSprite::Create(kSelectLayer, nullptr);
    mHighlightSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHighlightSprite->GetDrawSpec().mAlpha = 0.2f;
    mShadowSprite = CV50::TSprite::Create(kShadowLayer, fx::Texture(str("minigame_flip_the_plate/shadow"), false));
    mCountText = CV50::TTextSprite::Create(500, 500, 0, str(), 28, CV50::TColor(0, 0, 0, 1), kCountLayer);
    mCountText->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    Place(mCountText, kTextOffset);
    // The count is a child of the plate sprite and moves with it, which is why SetPosition and the
    // sprite holder calls below leave it out.
    mPlateSprite->AddChild(mCountText);
    mComboSprite = CV50::TAnimatedSprite::Create(kComboLayer);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mComboSprite->SetTexture(resources->GetAnimTexture(str("minigame_flip_the_plate/combo_timer"), false));
    for (CV50::TSprite* hidden : {static_cast<CV50::TSprite*>(mCountText.get()), mSelectSprite.get(),
                                  static_cast<CV50::TSprite*>(mComboSprite.get()), mHighlightSprite.get()})
        hidden->SetVisible(false);
    SetTextureForType();
    // With a zero offset the rise test in Update never passes, so a locked plate stays where it
    // is.
    if (!riseAfterRight)
        mRiseOffset = 0.0f;
    for (const auto& sprite : {mPlateSprite, mHighlightSprite, mSelectSprite, mShadowSprite,
                               std::static_pointer_cast<CV50::TSprite>(mComboSprite)})
        fx::AddSprite(sprite);
}

TFHFpObject::~TFHFpObject()
{
    // Must list the same sprites as the constructor's AddSprite loop, or a destroyed plate would
    // leave one behind in the holder.
    for (const auto& sprite : {mPlateSprite, mHighlightSprite, mSelectSprite, mShadowSprite,
                               std::static_pointer_cast<CV50::TSprite>(mComboSprite)})
        fx::RemoveSprite(sprite);
}

void TFHFpObject::SetTextureForType()
{
    const auto texture = fx::Texture(TextureName(mType), false);
    mPlateSprite->SetTexture(texture);
    mHighlightSprite->SetTexture(texture);
}

// Sets the resting place that StartShow, StartHide and RunEffect return the plate to. The shadow
// is placed only here, 5 pixels lower, so it stays down when a locked plate rises.
void TFHFpObject::SetStartPosition(const CV50::TVec2& position)
{
    mStartPosition = position;
    Place(mShadowSprite, CV50::TVec2(position.x, position.y + 5.0f));
    SetPosition(position);
}

void TFHFpObject::SetPosition(const CV50::TVec2& position)
{
    for (const auto& sprite : {mPlateSprite, mHighlightSprite, mSelectSprite,
                               std::static_pointer_cast<CV50::TSprite>(mComboSprite)})
        Place(sprite, position);
    mPosition = position;
}

// The vertical scale in the sprite's matrix is the only record of how far a flip or a regrowth has
// come; there is no separate progress field.
float TFHFpObject::GetFlipScale() const
{
    return mPlateSprite->GetDrawSpec().mMatrix.m[1][1];
}

void TFHFpObject::SetScale(float sx, float sy)
{
    mPlateSprite->GetDrawSpec().mMatrix.m[0][0] = sx;
    mPlateSprite->GetDrawSpec().mMatrix.m[1][1] = sy;
}

void TFHFpObject::StartShow()
{
    // An empty plate has no picture to show, so it keeps its state. SetType must therefore come
    // before this call.
    if (mType == 0)
        return;
    mPlateState = kFlippingUp;
    mHighlightSprite->SetVisible(false);
    mShadowSprite->SetVisible(false);
    mComboSprite->SetVisible(false);
    SetPosition(mStartPosition);
}

void TFHFpObject::StartHide()
{
    if (mPlateState != kShown && mPlateState != kLocked)
        return;
    mPlateState = kFlippingDown;
    mShowTimeLeft = 0.0f;
    for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mCountText.get()), mSelectSprite.get(),
                                  mHighlightSprite.get(), static_cast<CV50::TSprite*>(mComboSprite.get()),
                                  mShadowSprite.get()})
        sprite->SetVisible(false);
    // A locked plate may be up to 30 pixels above its place; it goes back at once, before the flip
    // runs.
    SetPosition(mStartPosition);
}

void TFHFpObject::Hide()
{
    mPlateState = kIdle;
    mHighlightSprite->SetVisible(false);
    mComboSprite->SetVisible(false);
    mShadowSprite->SetVisible(true);
}

// Makes the combo sprite visible without knowing whether this plate was locked last; the next
// Update hides it again on the other plates or once the combo is broken. SetComboTime has to be
// called as well, since a countdown left at zero breaks the combo on the first Update.
void TFHFpObject::Lock(int missing)
{
    mPlateState = kLocked;
    mCountText->SetText(str::getFormatted(
        "<font size='28' color='000000'><outline color='FFFFFF' size='3'>%d</outline></font>", missing));
    for (CV50::TSprite* sprite : {static_cast<CV50::TSprite*>(mCountText.get()), mSelectSprite.get(),
                                  mShadowSprite.get(), static_cast<CV50::TSprite*>(mComboSprite.get())})
        sprite->SetVisible(true);
    mHighlightSprite->SetVisible(false);
    if (cDataContainer* blackboard = cDataContainer::GetInstance()) {
        // The bonus starts from where the plate is now, before Update begins to raise it.
        blackboard->SetFloat(str("mg_fp_fx_bonus_begin_x"), mPosition.x);
        blackboard->SetFloat(str("mg_fp_fx_bonus_begin_y"), mPosition.y);
    }
}

void TFHFpObject::RunEffect(bool lastLocked)
{
    for (CV50::TSprite* sprite : {mHighlightSprite.get(), static_cast<CV50::TSprite*>(mCountText.get()),
                                  mSelectSprite.get(), mShadowSprite.get(),
                                  static_cast<CV50::TSprite*>(mComboSprite.get())})
        sprite->SetVisible(false);
    mPlateState = kFlyingAway;
    SetScale(0.0f, 0.0f);
    mEffectTimer = mEffectDelay;
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const CV50::TVec2 target(blackboard ? blackboard->GetFloat(str("fp_mg_curr_effect_target_x"), 0.0f, contentNumber::kCoordinate) : 0.0f,
                             blackboard ? blackboard->GetFloat(str("fp_mg_curr_effect_target_y"), 0.0f, contentNumber::kCoordinate) : 0.0f);
    // The picture leaves from the raised position with the current type, so this must come before
    // the type is cleared and the plate is sent back to its start below.
    new TFHFpFxFlyImage(TextureName(mType), mPosition, target, 0.05f, 1.0f, 1.0f, 0.0f);
    // Only the plate locked last may raise the bonus, so a set of several plates reports it once.
    if (mg::GetInt("fp_mg_combo_break", contentNumber::kFlag) == 0 && lastLocked)
        mg::SetInt("fp_mg_combo_bonus", 1);
    mType = 0;
    SetTextureForType();
    SetPosition(mStartPosition);
}

// Moves the vertical scale down to 0 and up again; the sign of mFlipSpeed tells which half is
// running. At speed 11 each half takes about 0.09 s. Both ends clamp the scale and turn the sign,
// so after a whole flip the speed is positive again and the next flip starts by shrinking.
void TFHFpObject::Flip(float dt)
{
    float scale = GetFlipScale() - dt * mFlipSpeed;
    if (mFlipSpeed > 0.0f && scale <= 0.0f) {
        mFlipSpeed = -mFlipSpeed;
        scale = 0.0f;
        // The picture is dropped only at the middle of the way down; until then the plate still
        // shows its old type.
        if (mPlateState == kFlippingDown)
            mType = 0;
        SetTextureForType();
    } else if (mFlipSpeed < 0.0f && scale >= 1.0f) {
        mFlipSpeed = -mFlipSpeed;
        scale = 1.0f;
        if (mPlateState == kFlippingUp) {
            mPlateState = kShown;
            mShadowSprite->SetVisible(true);
        } else {
            Hide();
        }
    }
    SetScale(1.0f, scale);
}

void TFHFpObject::Update(float dt, bool lastLocked)
{
    switch (mPlateState) {
    case kFlippingUp:
    case kFlippingDown: Flip(dt); break;
    case kShown:
        mShowTimeLeft -= dt;
        if (mShowTimeLeft <= 0.0f)
            StartHide();
        break;
    case kLocked: {
        // Screen y grows downward, so rising means a smaller y, and std::max stops the plate at
        // its offset. From y 200 with dt 0.05 it goes to 185, then 170, and stays there.
        if (mPosition.y > mStartPosition.y + mRiseOffset)
            SetPosition(CV50::TVec2(mPosition.x, std::max(mPosition.y + dt * mRiseSpeed, mStartPosition.y + mRiseOffset)));
        if (mg::GetInt("fp_mg_combo_break", contentNumber::kFlag) == 0 && lastLocked) {
            mComboTimeLeft -= dt;
            if (mComboTimeLeft <= 0.0f)
                mg::SetInt("fp_mg_combo_break", 1);
            const int frames = mComboSprite->GetNumFrames();
            const float f = mComboTime > 0.0f ? std::max(mComboTimeLeft, 0.0f) / mComboTime : 0.0f;
            mComboSprite->SetVisible(true);
            // The frame advances as time runs out. With 10 frames, half the time left gives 10 - 5
            // - 1 = 4 and no time left gives 9; the full time gives -1, which the clamp turns into
            // 0. Without frames the upper bound would be below the lower one, which std::clamp
            // does not allow, hence the check.
            if (frames > 0)
                mComboSprite->SetCurrentFrame(std::clamp(frames - int(float(frames) * f) - 1, 0, frames - 1));
        } else {
            mComboSprite->SetVisible(false);
        }
        break;
    }
    case kFlyingAway:
        mEffectTimer = std::max(mEffectTimer - dt, 0.0f);
        if (mEffectTimer <= 0.0f) {
            // The plate regrows on both axes from the zero scale set in RunEffect. At speed 5 that
            // takes 0.2 s after the 0.3 s delay.
            const float scale = GetFlipScale() + dt * mGrowSpeed;
            if (scale >= 1.0f) {
                SetScale(1.0f, 1.0f);
                Hide();
            } else {
                SetScale(scale, scale);
            }
        }
        break;
    default: break;
    }
}

bool TFHFpObject::HitTest(const CV50::TPoint& point)
{
    // A locked plate fails the state test, so it cannot be hit a second time. The highlight is set
    // on a miss too, which puts it out when the pointer leaves.
    const bool hit = mPlateState == kShown && mBounds.Hit(point, mPosition);
    mHighlightSprite->SetVisible(hit);
    return hit;
}
