// TLRHelpCaller: where the heroine calls her apprentice. Its gauge fills with the apprentice
// points of the working level record; when they reach the level's maximum it turns ready, a
// click sends the heroine to it and her arrival starts the apprentice (Call), whose remaining
// work time its timer dial shows. It keeps no points or timers of its own. A level without an
// apprentice (maximum 999999 or 0) hides it for good: unseen, unclickable, inert.
// Main thread only.
#pragma once
#include "restaurant/object.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TLRHelpCaller : public TLRObject {
public:
    enum eState { kFilling = 0, kReady = 1, kWorking = 2 };

    TLRHelpCaller();
    ~TLRHelpCaller() override;

    // Starts the apprentice through the player data, then shows her working.
    void Call();
    // The entry actions of the state; nothing while the caller is switched off.
    void SetState(eState state);
    eState GetState() const { return mState; }

    eObjectID GetObjectID() const override { return kObjectHelpCaller; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectHelpCaller; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetGaugeBack() const { return mGaugeBack; }
    const std::shared_ptr<CV50::TSprite>& GetGaugeFill() const { return mGaugeFill; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetTimer() const { return mTimer; }

private:
    bool IsSwitchedOff() const;
    // The gauge shows the share of points earned, and the caller's position is left on the
    // blackboard as the target of the score's flying point markers.
    void UpdateProgress();
    // The dial moves on as the apprentice's work time runs out.
    void UpdateTimer();

    eState mState = kFilling;
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mGaugeFill;
    std::shared_ptr<CV50::TSprite> mGaugeBack;
    std::shared_ptr<CV50::TAnimatedSprite> mTimer;
    CV50::TVec2 mGaugeOffset;
    CV50::TVec2 mTimerOffset;
    int mGaugeLayer = 1;
    int mTimerLayer = 1;
};
