// TSHShopObject: the picture of one upgrade in the shop's still restaurant: the idle look
// dimmed, the highlighted look at full brightness while the upgrade's button is under the
// mouse, the bought look once bought. TSHCounters is the counters' object (id 9): it names its
// own pictures and keeps a second sprite at a place of its own. Both are sprites of the global
// sprite holder, placed and priced by the world's shop file. Main thread only.
#pragma once
#include "core/color.h"
#include "core/vec.h"

#include <array>
#include <memory>

namespace CV50 {
class TSprite;
class TTexture;
} // namespace CV50

class TSHShopObject {
public:
    enum eState { kIdle = 0, kHighlighted = 1, kUpgraded = 2, kUnset = 3 };
    // The dimming of the shop's picture.
    static const CV50::TColor kDimmed;

    explicit TSHShopObject(int id);
    virtual ~TSHShopObject();
    TSHShopObject(const TSHShopObject&) = delete;
    TSHShopObject& operator=(const TSHShopObject&) = delete;

    // In the highlighted state the blink hook runs; nothing else moves.
    virtual void Update(float dt);
    virtual void SetLayer(int layer);
    virtual void SetPosition(CV50::TVec2 const& position);
    // The picture of the state; 1 brightens, 0 dims, 2 keeps the tint it had.
    virtual void SetState(int state);
    // Pictures from the catalogue; place, layer and cost from the id's element.
    virtual void Init();
    virtual void SetTint(CV50::TColor color);
    virtual void BlinkUpdate(float dt) {}

    int GetId() const { return mId; }
    int GetState() const { return mState; }
    int GetCost() const { return mCost; }
    CV50::TSprite* GetSprite() const { return mSprite.get(); }

protected:
    // Place and layer through the virtual setters, so a subclass places its other sprites too.
    void Place(CV50::TVec2 const& position, int layer);

    int mId;
    int mState = kUnset;
    std::array<std::shared_ptr<CV50::TTexture>, 3> mPictures;
    int mCost = 0;
    std::shared_ptr<CV50::TSprite> mSprite;
};

class TSHCounters : public TSHShopObject {
public:
    explicit TSHCounters(int id);
    ~TSHCounters() override;

    void SetLayer(int layer) override;
    void SetPosition(CV50::TVec2 const& position) override;
    void SetState(int state) override;
    void Init() override;
    void SetTint(CV50::TColor color) override;

    CV50::TSprite* GetSecondSprite() const { return mSecondSprite.get(); }

private:
    std::array<std::shared_ptr<CV50::TTexture>, 3> mSecondPictures;
    std::shared_ptr<CV50::TSprite> mSecondSprite;
    CV50::TVec2 mSecondPosition;
    int mSecondLayer = 0;
};
