// TLRChili: the chili shaker. Once recharged it is ready and blinks; the heroine walks to it
// and spices a dish she carries (Take), and it recharges for "time_recharge" seconds, shown by
// a bar that fills upward. A level starts with it recharging. Main thread only.
#pragma once
#include "restaurant/object.h"

#include <memory>

class TBezierFunctionUnion;
namespace CV50 {
class TSprite;
}

class TLRChili : public TLRObject {
public:
    TLRChili();
    ~TLRChili() override;

    // False, changing nothing, unless ready; otherwise starts recharging and answers true.
    bool Take();

    eObjectID GetObjectID() const override { return kObjectChili; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectChili; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    // Recharges, blinks exactly while ready and redraws the bar.
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    float GetTimeLeft() const { return mTimeLeft; }
    const std::shared_ptr<CV50::TSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetHighlightSprite() const { return mHighlightSprite; }
    const std::shared_ptr<CV50::TSprite>& GetProgress() const { return mProgress; }

    // The heroine reads it when she reaches the shaker.
    bool mReady = false;

private:
    // The bar's share is the part of the recharge time that has passed; full without a time.
    void UpdateProgress();

    CV50::str mName;
    std::shared_ptr<CV50::TSprite> mSprite;
    std::shared_ptr<CV50::TSprite> mHighlightSprite;
    std::unique_ptr<TBezierFunctionUnion> mBlink;
    std::shared_ptr<CV50::TSprite> mProgress;
    float mTimeLeft = 0.0f;
    float mRechargeTime = 1.0f;
};
