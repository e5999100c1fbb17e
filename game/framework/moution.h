// cFxMoution: a sprite that stays where it was put and fades and shrinks until it is
// invisible, then asks for its removal; drawn additively. The flying images' trail pieces.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class cFxMoution {
public:
    // Fade and shrink speeds are alpha and scale lost per second of the game timer.
    cFxMoution(const CV50::str& texture, const CV50::TVec2& position, float angle, float fadeSpeed, float shrinkSpeed,
               const CV50::str& name, float scale);
    virtual ~cFxMoution();
    cFxMoution(const cFxMoution&) = delete;
    cFxMoution& operator=(const cFxMoution&) = delete;

    void Update();
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }

private:
    void Place();

    std::shared_ptr<CV50::TSprite> mSprite;
    CV50::TVec2 mPosition;
    float mAngle;
    float mScale;
    float mAlpha = 1.0f;
    CV50::str mName;
    float mFadeSpeed;
    float mShrinkSpeed;
};
