// TFHFpObject: one plate of flip the plate. Face down it is idle; a swap flips it over (the
// picture shows from the middle of the flip), it stays shown for its show time, then flips
// back. A right click locks it (raised a little, a frame, the number of plates still missing
// and, on the plate locked last, the combo countdown); when the set completes its picture flies
// to the status panel and the empty plate grows back. The hit test is the level's polygon
// around the plate's position. Sprites live in the sprite holder; runs on the level's dt.
#pragma once
#include "core/rect.h"
#include "core/vec.h"
#include "minigames/hit_bounds.h"

#include <memory>
#include <vector>

class TiXmlElement;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTextSprite;
} // namespace CV50

class TFHFpObject {
public:
    enum eState { kIdle = 0, kFlippingUp = 1, kShown = 2, kFlippingDown = 3, kLocked = 4, kFlyingAway = 5 };

    // "minigame_flip_the_plate/{world}/plate_<type>", or "plate_empty" for 0.
    static CV50::str TextureName(int type);

    // riseAfterRight: a locked plate rises 30 pixels.
    TFHFpObject(const sMgHitBounds& bounds, bool riseAfterRight);
    ~TFHFpObject();
    TFHFpObject(const TFHFpObject&) = delete;
    TFHFpObject& operator=(const TFHFpObject&) = delete;

    void SetType(int type) { mType = type; }
    void SetShowTime(float seconds) { mShowTimeLeft = seconds; }
    void SetComboTime(float seconds) { mComboTimeLeft = mComboTime = seconds; }
    void SetPosition(const CV50::TVec2& position);
    void SetStartPosition(const CV50::TVec2& position);
    // Only with a picture.
    void StartShow();
    // Only shown or locked plates.
    void StartHide();
    void Hide();
    void Lock(int missing);
    // The set is complete: the picture flies to the panel; lastLocked also reports whether the
    // combo held (the blackboard's "fp_mg_combo_bonus").
    void RunEffect(bool lastLocked);
    // lastLocked: only that plate's combo counts down.
    void Update(float dt, bool lastLocked);
    // Shown plates only; lights the hover highlight.
    bool HitTest(const CV50::TPoint& point);
    void SetTextureForType();

    int GetState() const { return mPlateState; }
    int GetType() const { return mType; }
    const CV50::TVec2& GetPosition() const { return mPosition; }
    const CV50::TVec2& GetStartPosition() const { return mStartPosition; }
    float GetFlipScale() const;
    const std::shared_ptr<CV50::TSprite>& GetPlateSprite() const { return mPlateSprite; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlightSprite; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetComboSprite() const { return mComboSprite; }
    float GetComboTimeLeft() const { return mComboTimeLeft; }

private:
    void Flip(float dt);
    void SetScale(float sx, float sy);

    int mPlateState = kIdle;
    std::shared_ptr<CV50::TSprite> mPlateSprite;
    std::shared_ptr<CV50::TSprite> mSelectSprite;
    std::shared_ptr<CV50::TSprite> mHighlightSprite;
    std::shared_ptr<CV50::TSprite> mShadowSprite;
    std::shared_ptr<CV50::TTextSprite> mCountText;
    std::shared_ptr<CV50::TAnimatedSprite> mComboSprite;
    sMgHitBounds mBounds;
    CV50::TVec2 mPosition;
    float mShowTimeLeft = 0.0f;
    int mType = 0;
    CV50::TVec2 mStartPosition;
    float mRiseOffset = -30.0f;
    float mFlipSpeed = 11.0f;
    float mRiseSpeed = -300.0f;
    float mEffectDelay = 0.3f;
    float mEffectTimer = 0.3f;
    float mGrowSpeed = 5.0f;
    float mComboTimeLeft = 0.0f;
    float mComboTime = 0.0f;
};
