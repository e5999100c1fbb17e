// TPSColaSt: a cola tap of the pirate ship. A click on an empty tap starts filling a glass,
// which takes "work_time" seconds while the stream runs and pale sparks rise; then the tap holds
// one cola (code 5) until it is taken, and stands empty again. The single tap and the left tap
// of a pair stand on the cola barrel; the level highlights the tap when an order wants cola.
#pragma once
#include "framework/time_interval.h"
#include "pirate/game_object.h"
#include "pirate/highlight.h"
#include "restaurant/level_sources.h"

#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TPSColaSt : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipCola.mFile;
    enum eState { kEmpty = 0, kFilling = 1, kReady = 2 };

    // The variant "level_1", "level_2_left" ...; null, with an "ERROR: " line naming the file
    // and the element, when the variant or its "cola01" placing is missing.
    static std::unique_ptr<TPSColaSt> Create(bool barrel, const CV50::str& variant);
    TPSColaSt(bool barrel, const TiXmlElement* variant);
    ~TPSColaSt() override;

    int GetObjectID() const override { return kPSCola; }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    // The stream keeps its own configured layer.
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(CV50::TColor color) override;
    // Empty: starts filling; ready: the cola was taken; filling: refused (false).
    bool SetItem(sPSItemInfo item) override;
    // The hands are never touched: an empty tap starts filling (or says it would).
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    bool IsAIReady() override { return mState == kEmpty; }
    // A busy tap stands for one cola and one cola with ice.
    void FilterApprenticeList(std::list<int>& wanted) override;
    void HighLight(bool on) override;
    void SetState(int state);

    int GetState() const { return mState; }
    bool IsHighLighted() const { return mHighlight.IsOn(); }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetTapSprite() const { return mTap; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetFlowSprite() const { return mFlow; }
    const std::shared_ptr<CV50::TSprite>& GetBarrelSprite() const { return mBarrel; }

private:
    void EmitParticle();

    std::shared_ptr<CV50::TAnimatedSprite> mTap;
    std::shared_ptr<CV50::TAnimatedSprite> mTapHighlight;
    std::shared_ptr<CV50::TSprite> mBarrel;
    sBounds mBounds;
    TPSHighlight mHighlight;
    int mState = kEmpty;
    float mWorkTime = 0;
    float mTimer = 0;
    bool mHasBarrel;
    CV50::TVec2 mGlassOffset;
    CV50::TVec2 mEffectOffset;
    std::shared_ptr<CV50::TAnimatedSprite> mFlow;
    int mFlowLayer = 0;
    CV50::TVec2 mFlowOffset;
    std::shared_ptr<CV50::TSprite> mSpeedIcon;
    static constexpr int kSpeedIconLayerOffset = 3;
    CV50::TVec2 mSpeedIconOffset;
    sTimeInterval mEmission;
    CV50::TVec2 mParticleOffset;
    CV50::TVec2 mParticleRangeX;
    CV50::TVec2 mParticleRangeY;
};
