// TLRCola: the drink dispenser, a cooking station dressed with a picture behind the machine,
// a pouring flow shown while a drink is made, the icon of its upgrade, a stream of coloured
// particles while it works and six snowflakes when a drink is ready. The level builds one or
// two of them ("o_cola", "o_cola_upg"). Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/station.h"

class TLRCola : public TLRStation {
public:
    static constexpr int kSnowflakes = 6;

    TLRCola();
    ~TLRCola() override;

    eObjectID GetObjectID() const override { return kObjectCola; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectCola || id == kObjectStation; }
    // The station's keys, then the particles (a missing "particle_emission" is reported and
    // emits every working frame), the back picture, the flow and the icon.
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    // While working: the flow shows and a particle leaves each emission interval.
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Six snowflakes, the flow hidden, then the station's completion.
    void Complete() override;

    const std::shared_ptr<CV50::TAnimatedSprite>& GetFlow() const { return mFlow; }
    const sTimeInterval& GetEmission() const { return mEmission; }

private:
    void EmitParticle();

    sTimeInterval mEmission;
    CV50::TVec2 mEffectOffset;
    CV50::TVec2 mParticleOffset;
    CV50::TVec2 mParticleRangeX;
    CV50::TVec2 mParticleRangeY;
    std::shared_ptr<CV50::TSprite> mBackSprite;
    std::shared_ptr<CV50::TSprite> mBackHighlight;
    CV50::TVec2 mBackOffset;
    int mBackLayer = 0;
    std::shared_ptr<CV50::TAnimatedSprite> mFlow;
    int mFlowLayer = 0;
    CV50::TVec2 mFlowOffset;
    std::shared_ptr<CV50::TSprite> mSpeedIcon;
    int mSpeedIconLayer = 0;
    CV50::TVec2 mSpeedIconPos;
};
