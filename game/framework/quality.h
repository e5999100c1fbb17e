// cFxQuality: the quality mark shown on dishes and stations, a turning circle with a heart
// that circles its centre upright; it pulses between scales 0.9 and 1.1 once its owner sets
// the pulse direction. It lives until its screen destroys all of its kind.
#pragma once
#include "core/vec.h"
#include "framework/storage.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class cFxQuality {
public:
    cFxQuality();
    virtual ~cFxQuality();
    cFxQuality(const cFxQuality&) = delete;
    cFxQuality& operator=(const cFxQuality&) = delete;

    void Update();
    // Hiding also stops the pulse.
    void SetVisible(bool visible);
    void SetLayer(int layer);
    void SetPosition(const CV50::TVec2& position);

    const std::shared_ptr<CV50::TSprite>& GetCircle() const { return mCircle; }
    float GetScale() const { return mScale; }
    float GetAngle() const { return mAngle; }

    // 0 still, 1 growing, -1 shrinking; the owner sets 1 to start the pulse.
    float mPulse = 0.0f;

private:
    std::shared_ptr<CV50::TSprite> mCircle;
    std::shared_ptr<CV50::TSprite> mHeart;
    CV50::TVec2 mPosition;
    float mAngle = 0.0f;
    float mScale = 1.0f;
};
