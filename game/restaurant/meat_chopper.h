// The meat chopper of the log ride and the tree tops, and the tray beside it. TLRMeatChopper
// is a cooking station that fires its event after every chopping (whatever it made);
// TLRMincedMeat is the tray, a stock of portions that the heroine and the apprentice take one
// at a time, refilled to its capacity by every chopping (the level links the two). Its picture
// shows one frame per portion. Main thread only.
#pragma once
#include "framework/event.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"
#include "restaurant/station.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TAnimatedSprite;
}

class TLRMeatChopper : public TLRStation, public iLRMeatChopper {
public:
    eObjectID GetObjectID() const override { return kObjectMeatChopper; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectMeatChopper || id == kObjectStation; }
    // The station's completion, then the event, also when no recipe matched.
    void Complete() override;
    Event0<void>& GetChopped() override { return mEvent; }

private:
    Event0<void> mEvent;
};

class TLRMincedMeat : public TLRObject, public iLRMincedMeat {
public:
    TLRMincedMeat();
    ~TLRMincedMeat() override;

    // The tray holds its capacity again, whatever it held.
    void FillMeat() override;
    // One portion of the product, or none from an empty tray (nothing changes then).
    eProduct Take();
    // The picture's frame is the number of portions.
    void UpdateAnim();

    eObjectID GetObjectID() const override { return kObjectMincedMeat; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectMincedMeat; }
    // Its product and its capacity (at least one portion) are needed (buildRead).
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    // Only the blink runs (the tray draws no highlight of its own).
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    int GetCount() const { return mCount; }
    eProduct GetProduct() const { return mProduct; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }

private:
    CV50::str mName;
    int mCount = 0;
    int mCapacity = 0;
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    std::unique_ptr<TBezierFunctionUnion> mBlink;
    eProduct mProduct = kProductNone;
};
