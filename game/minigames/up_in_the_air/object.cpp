// TFHUaObject: positions are the sprites' translations; the shadow keeps its offset, scaled
// with the picture while the object grows back.
#include "minigames/up_in_the_air/object.h"

#include "framework/content_number.h"
#include "framework/fx_support.h"
#include "framework/data_container.h"
#include "minigames/up_in_the_air/effects.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

using CV50::str;

namespace {
// Drives one thrown object through its states: StartShow sends it up, Update takes it from rising
// to shown to falling and back to idle, while Lock and RunEffect take it out of that cycle. Three
// sprites follow mPos, and moves go through SetPosition so that they stay together. The scale has
// no field of its own: it lives in the picture's matrix, and SetPosition reads it back before
// writing new matrices. The path and a type other than 0 must be set before StartShow can throw
// the object.
constexpr int kObjectShadowLayer = 99, kObjectLayer = 100, kObjectHighlightLayer = 101;
constexpr float kObjectHighlightAlpha = 0.2f, kObjectShadowAlpha = 0.2f;
const CV50::TVec2 kObjectOffScreen(-1000.0f, -1000.0f);
} // namespace

str TFHUaObject::TextureName(const str& product)
{
    return str("minigame_up_in_the_air/{world}/products/") + product;
}

TFHUaObject::TFHUaObject(const sMgHitBounds& bounds) : mBounds(bounds)
{
    mSprite = CV50::TSprite::Create(kObjectLayer, nullptr);
    mHighlight = CV50::TSprite::Create(kObjectHighlightLayer, nullptr);
    mHighlight->SetVisible(false);
    mHighlight->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mHighlight->GetDrawSpec().mAlpha = kObjectHighlightAlpha;
    mShadow = CV50::TSprite::Create(kObjectShadowLayer, fx::Texture(str("minigame_up_in_the_air/{world}/shadow"), false));
    mShadow->GetDrawSpec().mAlpha = kObjectShadowAlpha;
    SetType(0, str("empty"));
    for (const auto& sprite : {mSprite, mHighlight, mShadow})
        fx::AddSprite(sprite);
    SetPosition(kObjectOffScreen);
}

TFHUaObject::~TFHUaObject()
{
    for (const auto& sprite : {mSprite, mHighlight, mShadow})
        fx::RemoveSprite(sprite);
}

void TFHUaObject::SetPath(const CV50::TVec2& start, const CV50::TVec2& top)
{
    mStartPos = start;
    mEndPos = top;
    mFallPos = CV50::TVec2(top.x, top.y + kFallDepth);
}

void TFHUaObject::SetType(int type, const str& name)
{
    mType = type;
    mName = name;
    const auto texture = fx::Texture(TextureName(name), false);
    mSprite->SetTexture(texture);
    mHighlight->SetTexture(texture);
}

void TFHUaObject::SetPosition(const CV50::TVec2& position)
{
    mPos = position;
    // Read before the matrices are overwritten, so that a move keeps the current scale. The
    // highlight is drawn at full size whatever the scale.
    const float scale = GetScale();
    mSprite->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, position);
    mHighlight->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, position);
    mShadow->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, position + kShadowOffset * scale);
}

float TFHUaObject::GetScale() const
{
    return mSprite->GetDrawSpec().mMatrix.m[0][0];
}

void TFHUaObject::SetScale(float scale)
{
    mSprite->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, mPos);
    mShadow->GetDrawSpec().mMatrix = fx::Transform(scale, scale, 0.0f, mPos + kShadowOffset * scale);
}

bool TFHUaObject::MoveTo(const CV50::TVec2& target, float dt, float speed)
{
    CV50::TVec2 way = target - mPos;
    const float step = speed * dt;
    const float length = way.Length();
    // A step that would reach or pass the target lands exactly on it: at speed 2000 and dt 0.016
    // the step is 32, so with 20 left the object arrives. A distance of zero ends there too, which
    // keeps the division below from dividing by zero.
    if (length > step) {
        way /= length;
        SetPosition(mPos + way * step);
        return false;
    }
    SetPosition(target);
    return true;
}

void TFHUaObject::StartShow()
{
    if (mType == 0)
        return;
    mState = kRising;
    mHighlight->SetVisible(false);
    mSprite->SetVisible(true);
    mShadow->SetVisible(true);
    SetPosition(mStartPos);
    // The speed is fitted to the path so that long and short rises take the same time: 700 pixels
    // in 0.35 s gives 2000 a second.
    mRiseSpeed = (mEndPos - mStartPos).Length() / kRiseTime;
}

void TFHUaObject::StartHide()
{
    // Idle, rising, falling and leaving objects stay as they are.
    if (mState != kShown && mState != kLocked)
        return;
    mState = kFalling;
    mShowTime = 0.0f;
    mFallSpeed = kFallStartSpeed;
}

void TFHUaObject::Hide()
{
    mState = kIdle;
    mHighlight->SetVisible(false);
    SetPosition(mStartPos);
}

void TFHUaObject::Lock()
{
    mState = kLocked;
    for (const auto& sprite : {mSprite, mHighlight, mShadow})
        sprite->SetVisible(false);
    // The status panel writes these targets under the product's name in LoadRecipe. Without a
    // blackboard the picture flies to (0, 0).
    const str key = str("ua_mg_") + mName;
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const CV50::TVec2 target(blackboard ? blackboard->GetFloat(key + str("_effect_target_x"), 0.0f, contentNumber::kCoordinate) : 0.0f,
                             blackboard ? blackboard->GetFloat(key + str("_effect_target_y"), 0.0f, contentNumber::kCoordinate) : 0.0f);
    new TFHUaFxCollectImage(mType, TextureName(mName), mPos, target, 1.0f, 1.0f, 0.0f);
}

void TFHUaObject::RunEffect()
{
    for (const auto& sprite : {mSprite, mHighlight, mShadow})
        sprite->SetVisible(false);
    mState = kLeaving;
    SetScale(0.0f);
    mLeaveTimer = kLeaveDelay;
}

void TFHUaObject::Update(float dt)
{
    switch (mState) {
    case kRising:
        if (MoveTo(mEndPos, dt, mRiseSpeed))
            mState = kShown;
        break;
    case kShown:
        mShowTime -= dt;
        if (mShowTime <= 0.0f) {
            mShowTime = 0.0f;
            mState = kFalling;
            mFallSpeed = kFallStartSpeed;
        }
        break;
    case kFalling:
        // From 600, gaining 2000 each second, the 850-pixel drop from the top takes about 0.67 s.
        mFallSpeed += dt * kGravity;
        if (MoveTo(mFallPos, dt, mFallSpeed))
            Hide();
        break;
    case kLeaving: {
        mLeaveTimer -= dt;
        if (mLeaveTimer > 0.0f)
            break;
        // Held at 0 once the delay is over, so each later frame goes on to the growth, which at 5
        // a second takes another 0.2 s.
        mLeaveTimer = 0.0f;
        float scale = dt * kLeaveRate + GetScale();
        if (scale >= 1.0f) {
            scale = 1.0f;
            // Full scale is written before Hide, whose SetPosition reuses the scale in the matrix;
            // otherwise the next throw would keep a smaller picture.
            SetScale(scale);
            Hide();
        } else {
            SetScale(scale);
        }
        break;
    }
    default: break;
    }
}

bool TFHUaObject::HitTest(const CV50::TPoint& point)
{
    const bool hit = (mState == kShown || mState == kFalling) && mBounds.Hit(point, mPos);
    // Set on a miss too, so that a test elsewhere puts the highlight out.
    mHighlight->SetVisible(hit);
    return hit;
}
