// TLRStove: the heroine's stove, a pan over glowing coals. It cooks as a burner does; its
// quality request is answered by the heroine through its quality trigger, its product, steam
// and cooking effect sit where each product wants them, its safe flame comes from the player's
// upgrade, and its coals brighten and dim in phases of random length. The level builds up to
// three ("center", "left", "right") from o_stove.xml; the stove owns its trigger, which the
// level lists as an object of its own. Main thread only.
#pragma once
#include "restaurant/hot_station.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/source.h"

#include <map>
#include <memory>

class TLRStove : public TLRHotStation, public iLRStove {
public:
    TLRStove();
    ~TLRStove() override;

    eObjectID GetObjectID() const override { return kObjectStove; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectStove || id == kObjectStation; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetCurProduct(eProduct product) override;
    TLRObject* GetQualityTrigger() override { return mTrigger.get(); }

    // The heroine used the trigger: the request ends and the dish gets its quality.
    void OnQualityTrigger(eProduct product);

    const std::shared_ptr<CV50::TSprite>& GetPan() const { return mPan; }
    const std::shared_ptr<CV50::TSprite>& GetCoals() const { return mCoals; }

protected:
    void SetAnswerActive(bool active) override { mTrigger->SetActive(active); }
    void SetAnswerShown(bool shown) override { mTrigger->SetShown(shown); }
    void OnStateEntered(eState state) override;

private:
    // Moves the sprite to the position plus the product's offset, when the map has one.
    void PlaceFor(CV50::TSprite& sprite, const std::map<eProduct, CV50::TVec2>& offsets, eProduct product);

    std::unique_ptr<TLRTrigger> mTrigger;
    std::shared_ptr<CV50::TSprite> mPan;
    std::shared_ptr<CV50::TSprite> mCoals;
    CV50::TVec2 mPanOffset;
    CV50::TVec2 mCoalsOffset;
    std::map<eProduct, CV50::TVec2> mSteamOffsets, mBadSteamOffsets, mProductOffsets, mCookEffectOffsets;
    sTimeInterval mCoalsTimer;
    bool mCoalsBrightening = false;
};
