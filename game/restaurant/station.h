// TLRStation: a kitchen appliance that turns a raw product into a cooked one over the recipe's
// time. Run puts the raw product in (the work animation plays and the progress bar fills),
// Complete shows the result (and, where configured, offers a quality bonus that fades), Take
// gives it out. An autorun station starts by itself whenever it is empty. The drink
// dispenser, the meat chopper, the stoves and the burners build on it. Its sprites follow its
// state; the highlight overlay copies the station's frame just before each draw. Main thread.
#pragma once
#include "core/str.h"
#include "framework/sprite_holder.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"

#include <list>
#include <memory>
#include <set>

class TBezierFunctionUnion;
class cFxQuality;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
} // namespace CV50

class TLRStation : public TLRObject, public TGraphSyncObject, public iLRStation {
public:
    // One recipe: raw (none for a recipe from nothing) becomes product in time seconds.
    struct sWork {
        eProduct raw = kProductNone;
        eProduct product = kProductNone;
        float time = 0.0f;
    };

    TLRStation();
    ~TLRStation() override;

    eObjectID GetObjectID() const override { return kObjectStation; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectStation; }
    // The base's keys; the look ("texture") and at least one recipe ("work": "raw", "product",
    // "time" above 0) are needed, and so is the bonus's time where there is one; the rest (its
    // label, sounds, progress bar, the mark's offset and layer) can be done without.
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;

    virtual bool IsRawType(eProduct product) const;
    bool IsProductType(eProduct product) const override;
    // The raw product of the first recipe making the product; none without one.
    virtual eProduct WhatNeed(eProduct product) const;
    // The product of the first recipe from the raw product; none without one.
    virtual eProduct WhatCook(eProduct raw) const;
    virtual eProduct GetProductType() const { return mCurProduct; }
    virtual bool IsEmpty() const { return mCurProduct == kProductNone; }
    virtual bool IsWork() const { return mWork; }
    virtual bool IsQuality() const { return mQuality; }
    virtual void SetQuality(bool quality);
    // The product (cooked, or whatever is in); the station is empty again.
    virtual eProduct Take();
    // Starts the first recipe from the raw product; nothing without one. Callers check that the
    // station is free.
    virtual void Run(eProduct raw);
    virtual void Complete();
    virtual void SetCurProduct(eProduct product) { mCurProduct = product; }
    void GraphicsSync() override;
    virtual void PlayAnim(const CV50::str& name);

    // Every raw product and every product of the recipes.
    void GetWorkProducts(std::set<eProduct>& products) const;

    const std::shared_ptr<CV50::TAnimatedSprite>& GetSprite() const { return mSprite; }
    const std::shared_ptr<CV50::TSprite>& GetProgress() const { return mProgress; }
    cFxQuality* GetQualityMark() const { return mQualityMark; }
    float GetElapsed() const { return mElapsed; }
    float GetQualityLeft() const { return mQualityLeft; }
    const CV50::str& GetName() const { return mName; }

protected:
    // The overlay's alpha from the blink curve; shown exactly while highlighted.
    void Highlight(const std::shared_ptr<CV50::TSprite>& overlay);
    // The bar shows its lower part in proportion to the time cooked, growing upward.
    void UpdateProgress();

    CV50::str mName;
    std::unique_ptr<TBezierFunctionUnion> mBlink;
    std::shared_ptr<CV50::TAnimatedSprite> mSprite;
    std::shared_ptr<CV50::TAnimatedSprite> mHighlightSprite;
    bool mAutorun = false;
    bool mQualityEnabled = false;
    bool mWork = false;
    float mTime = 0.0f;
    float mElapsed = 0.0f;
    eProduct mCurProduct = kProductNone;
    std::list<sWork> mWorks;
    bool mQuality = false;
    float mQualityLeft = 0.0f;
    float mQualityTime = 0.0f;
    CV50::TVec2 mQualityOffset;
    int mQualityLayer = 3;
    cFxQuality* mQualityMark = nullptr; // the live-effect registry owns it
    std::shared_ptr<CV50::TSprite> mProgress;
    CV50::str mWorkSound;
    CV50::str mReadySound;
};
