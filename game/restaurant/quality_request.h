// TLRQualityRequest: the bubble that rises over a burner or a stove whose dish asks for
// attention: a cloud that fills while the answer window runs, with the product's picture inside
// that pulses while the bubble is fully shown. It fades in and out in half a second. Its
// burner or stove owns, places and drives it; it is never hit and is not in the level's list.
#pragma once
#include "restaurant/object.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

class TLRQualityRequest : public TLRObject {
public:
    enum eState { kHidden = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };

    TLRQualityRequest();
    ~TLRQualityRequest() override;

    eObjectID GetObjectID() const override { return kObjectQualityRequest; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectQualityRequest; }
    bool HitTest(const CV50::TPoint& point) override { return false; }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;

    // Fades in (from the alpha reached) unless fading in or shown.
    void Show();
    // While fading in or shown: vanishes at once, or fades out.
    void Hide(bool now);
    // The cloud's animation at that share of its frames.
    void SetProgress(float progress);
    void SetObjectTexture(const std::shared_ptr<CV50::TTexture>& texture);
    void SetAlpha(float alpha);
    void SetState(eState state);

    eState GetState() const { return mState; }
    float GetAlpha() const { return mAlpha; }
    const std::shared_ptr<CV50::TSprite>& GetPicture() const { return mPicture; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetCloud() const { return mCloud; }

private:
    // Alpha per second: a full fade takes half a second.
    static constexpr float kFadeSpeed = 2.0f;

    eState mState = kHidden;
    std::shared_ptr<CV50::TSprite> mPicture;
    std::shared_ptr<CV50::TAnimatedSprite> mCloud;
    std::unique_ptr<TBezierFunctionUnion> mPulse;
    float mAlpha = 0.0f;
};
