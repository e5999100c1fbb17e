// TFHUaObject: one thing thrown up into the air in up in the air. It carries a product
// picture, rises from its start point to its top point in 0.35 s, stays up for its show time
// and falls under gravity to its fall point below the screen, where it waits idle for the
// next wave. The player hits it while it is shown or falling (the polygon of the level file
// around its position); a hit collects it (locked: hidden, its picture flies to the status
// panel), and a completed set makes a locked object leave: out of play for 0.2 s and then
// while its scale grows back from 0 to 1. The level owns a fixed set of them and reuses them
// wave after wave. Sprites live in the sprite holder; runs on the level's dt.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "minigames/hit_bounds.h"

#include <memory>

namespace CV50 {
class TSprite;
}

class TFHUaObject {
public:
    enum eState { kIdle = 0, kRising = 1, kShown = 2, kFalling = 3, kLocked = 4, kLeaving = 5 };
    static constexpr float kRiseTime = 0.35f;
    static constexpr float kFallStartSpeed = 600.0f;
    static constexpr float kGravity = 2000.0f;
    static constexpr float kLeaveDelay = 0.2f;
    static constexpr float kLeaveRate = 5.0f;
    // How far below its top point an object falls: off the 768-pixel screen.
    static constexpr float kFallDepth = 850.0f;
    static inline const CV50::TVec2 kShadowOffset{30.0f, 50.0f};

    // "minigame_up_in_the_air/{world}/products/<name>".
    static CV50::str TextureName(const CV50::str& product);

    // Off the screen, idle, carrying the empty product.
    explicit TFHUaObject(const sMgHitBounds& bounds);
    virtual ~TFHUaObject();
    TFHUaObject(const TFHUaObject&) = delete;
    TFHUaObject& operator=(const TFHUaObject&) = delete;

    // The start and top points; the fall point lies kFallDepth below the top.
    void SetPath(const CV50::TVec2& start, const CV50::TVec2& top);
    void SetType(int type, const CV50::str& name);
    void SetShowTime(float seconds) { mShowTime = seconds; }
    // Rises from the start point; nothing for the empty product 0.
    void StartShow();
    // Shown or locked objects fall (a locked one unseen).
    void StartHide();
    // Idle at the start point; the picture keeps its visibility.
    void Hide();
    // Collected: hidden, its picture flies to the panel's place for its product.
    void Lock();
    // The set is complete: out of play until its scale has grown back.
    void RunEffect();
    void Update(float dt);
    // Shown or falling objects under the point; lights the highlight accordingly.
    bool HitTest(const CV50::TPoint& point);

    int GetState() const { return mState; }
    int GetType() const { return mType; }
    const CV50::str& GetName() const { return mName; }
    const CV50::TVec2& GetPosition() const { return mPos; }
    const CV50::TVec2& GetStartPosition() const { return mStartPos; }
    const CV50::TVec2& GetEndPosition() const { return mEndPos; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetHighlight() const { return mHighlight; }
    const std::shared_ptr<CV50::TSprite>& GetShadow() const { return mShadow; }

private:
    void SetPosition(const CV50::TVec2& position);
    // One step toward the target at the speed; true once there.
    bool MoveTo(const CV50::TVec2& target, float dt, float speed);
    void SetScale(float scale);
    float GetScale() const;

    int mState = kIdle;
    std::shared_ptr<CV50::TSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mHighlight;
    std::shared_ptr<CV50::TSprite> mShadow;
    sMgHitBounds mBounds;
    float mShowTime = 0.0f;
    int mType = 0;
    CV50::str mName;
    CV50::TVec2 mPos;
    CV50::TVec2 mStartPos, mEndPos, mFallPos;
    float mRiseSpeed = 1.0f;
    float mFallSpeed = kFallStartSpeed;
    float mLeaveTimer = kLeaveDelay;
};
