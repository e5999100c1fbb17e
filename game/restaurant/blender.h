// TLRBlender: one of the juice granny's blenders, a source holding at most one juice. The
// granny works it (Run) and leaves the finished juice in it (Stop); the juice is fresh for
// "quality_time" seconds, like a dish on the simple granny's places, and the heroine takes it
// from there. Main thread only.
#pragma once
#include "restaurant/freshness.h"
#include "restaurant/source.h"

namespace CV50 {
class TAnimatedSprite;
}

class TLRBlender : public TLRSource {
public:
    // A kind no file names, so it has no tag.
    static constexpr eObjectID kObjectBlender = eObjectID(22);
    // Its animations: "work_<juice>", "ready_<juice>" and "empty".
    static constexpr const char* kTexture = "restaurants/submarine/objects/granny/blender";

    TLRBlender();
    ~TLRBlender() override;

    eObjectID GetObjectID() const override { return kObjectBlender; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectBlender || id == kObjectSource; }
    // The source's keys, then "quality_pos", "quality_layer" and "quality_time".
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;
    // The juice in the blender; none while empty or still working.
    eProduct GetProductType() const override { return mProduct; }
    // The juice; the blender is empty again.
    eProduct Take() override;

    // The granny starts making the juice.
    void Run(eProduct juice);
    // The juice is done and stays in the blender, fresh.
    void Stop(eProduct juice);

    bool IsFresh() const { return mFreshness.IsFresh(); }
    cFxQuality* GetQualityMark() const { return mFreshness.GetMark(); }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetBlenderSprite() const { return mBlender; }

private:
    void Play(const std::string& timeline);

    std::shared_ptr<CV50::TAnimatedSprite> mBlender;
    TLRFreshness mFreshness;
};
