// cFxMoution: the scale may pass below 0 before the alpha runs out when it shrinks faster.
#include "framework/moution.h"

#include "core/mat.h"
#include "framework/fx_support.h"
#include "render/draw_spec.h"
#include "render/sprite.h"

namespace {
// Each piece registers itself in TStorage and gives its sprite to fx when created. Update then
// lowers alpha and scale by the game tick, and Place copies both into the sprite's draw settings.
constexpr int kTrailLayer = 1900;
}

cFxMoution::cFxMoution(const CV50::str& texture, const CV50::TVec2& position, float angle, float fadeSpeed,
                       float shrinkSpeed, const CV50::str& name, float scale)
    : mPosition(position), mAngle(angle), mScale(scale), mName(name), mFadeSpeed(fadeSpeed), mShrinkSpeed(shrinkSpeed)
{
    TStorage<cFxMoution>::Add(this);
    mSprite = CV50::TSprite::Create(kTrailLayer, fx::Texture(texture, false));
    mSprite->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    // Placed before it is added, so the sprite enters fx with its transform already set.
    Place();
    fx::AddSprite(mSprite);
}

cFxMoution::~cFxMoution()
{
    fx::RemoveSprite(mSprite);
}

void cFxMoution::Update()
{
    const float dt = fx::GameTick();
    mAlpha -= dt * mFadeSpeed;
    mScale -= dt * mShrinkSpeed;
    if (mAlpha <= 0.0f) {
        // Held at 0 so Place never writes a negative alpha. At a fade speed of 2, this is reached
        // after half a second.
        mAlpha = 0.0f;
        TStorage<cFxMoution>::RequestRemove(this);
    }
    Place();
}

void cFxMoution::Place()
{
    mSprite->GetDrawSpec().mAlpha = mAlpha;
    mSprite->GetDrawSpec().mMatrix = fx::Transform(mScale, mScale, mAngle, mPosition);
}
