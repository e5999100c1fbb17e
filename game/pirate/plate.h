// TPSPlate: the dish on a customer's table while the customer eats it. Each component of the
// dish is an animation whose frames show the food going; the components are eaten one after the
// other, one frame step at a time, over the eating time. The plate of a composed dish is never
// eaten and stays. Placed like the item display, at half its offsets and three quarters of its
// size.
#pragma once
#include "pirate/game_object.h"

#include <map>
#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
} // namespace CV50

class TPSPlate : public TPSGameObject {
public:
    static constexpr int kSprites = 5;

    TPSPlate();
    ~TPSPlate() override;

    int GetObjectID() const override { return kPSPlate; }
    void Init() override;
    // Fills the plate with a code (with its plate when withPlate and nothing is shown yet);
    // false when refused, as the item display refuses.
    bool SetItem(int code, bool withPlate);
    // The eating lasts t seconds: (t - 0.1) split over the steps drawn.
    void SetEatTime(float t);
    void SetEating(bool eating) { mEating = eating; }
    bool IsEating() const { return mEating; }
    void ClearItems();
    // The code's animation on that sprite at frame 0 (its frames add to the steps, except the
    // plate's); a code without one clears the plate.
    void SetSimpleItem(int code, int sprite);
    // Draws one component of a dish on its place's sprite; false for another value or a place
    // already taken.
    bool MakeMultilpeItem(int value, bool withPlate);
    void SetPosition(const CV50::TVec2& position) override;
    void SetLayer(int layer) override;
    // One eating step at most per call, however long the frame.
    void Update(float dt) override;

    int GetSteps() const { return mSteps; }
    float GetStepTime() const { return mStepTime; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite(int index) const { return mSprites[index]; }

private:
    using TPSGameObject::SetItem;

    std::shared_ptr<CV50::TAnimatedSprite> mSprites[kSprites];
    std::map<int, std::shared_ptr<CV50::TAnimatedTexture>> mAnimations;
    CV50::TVec2 mOffsets[kSprites];
    int mLayerOffsets[kSprites] = {};
    float mStepTime = 0;
    float mStepLeft = 0;
    int mSteps = 0;
    bool mEating = false;
    // A dish was drawn here: eating starts above the plate.
    bool mComposed = false;
};
