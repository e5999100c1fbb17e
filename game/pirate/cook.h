// TPSCook: the centre cook of the pirate ship, who makes the centre items (100000 and 200000)
// ordered at the raw-centre boxes, one at a time in order, carries each to a free item place on
// the counter and walks back. The player never clicks her. Her order queue shows as a row of
// icons by her idle spot. Her numbers come from "cook" of "config/pirate_ship/o_main_center.xml";
// the level links the item places to her (mLinkedObjects, in order).
#pragma once
#include "pirate/game_object.h"
#include "restaurant/level_sources.h"

#include <array>
#include <list>
#include <map>
#include <memory>

namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
class TTexture;
} // namespace CV50

class TPSCook : public TPSGameObject {
public:
    // The simple granny's work cycle (restaurant/simple_granny.h) under the same names: she
    // prepares at her table, waits for a free place, carries the item there, sets it down and
    // walks back (kNew only while she is being made).
    enum eWorkState : int {
        kIdle = 0,
        kPreparing = 1,
        kReady = 2,
        kToPlace = 3,
        kSettingDown = 4,
        kBack = 5,
        kNew = 6
    };
    static constexpr const char* kFile = levelSources::kShipCentre.mFile;

    // Null, with an "ERROR: " line naming the file and the element, when the file or its "cook"
    // is missing.
    static std::unique_ptr<TPSCook> Create();
    explicit TPSCook(const TiXmlElement* cook);
    ~TPSCook() override;

    int GetObjectID() const override { return kPSCook; }
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Queues the item's code as an order; false when "max_num_orders" wait already.
    bool SetItem(sPSItemInfo item) override;
    // Removes one wanted code per queued order and per item lying on a place.
    void FilterApprenticeList(std::list<int>& wanted) override;

    void SetState(int state);
    // One walking step toward the target; true when she arrived.
    bool MoveTo(const CV50::TVec2& target, float dt);
    // Some linked place is empty.
    bool PlaceForItemExists();
    void UpdateOrderQueue();
    // Items placed from now on carry no heart (the general tutorial).
    void SetDenyGrandmaHearts(bool deny);
    // Both cook times shorter by "upg_time_decrease".
    void Upgrade();

    int GetState() const { return mState; }
    const std::list<int>& GetOrders() const { return mOrders; }
    float GetCookTime(int code) const;
    const std::shared_ptr<CV50::TAnimatedSprite>& GetBody() const { return mBody; }
    const std::shared_ptr<CV50::TSprite>& GetOrderQueue() const { return mOrderQueue; }
    const std::shared_ptr<CV50::TSprite>& GetCarried() const { return mCarried; }

private:
    void Init(const TiXmlElement* cook);
    // The first or, with last, the last empty place in list order; null when none is.
    TPSGameObject* EmptyPlace(bool last);
    void ShowCarried();

    int mState = kNew;
    std::array<std::shared_ptr<CV50::TAnimatedTexture>, 6> mStateTextures;
    std::shared_ptr<CV50::TAnimatedSprite> mBody;
    std::array<std::shared_ptr<CV50::TAnimatedSprite>, 2> mPreparing;
    std::shared_ptr<CV50::TSprite> mCarried;
    std::shared_ptr<CV50::TSprite> mOrderQueue;
    std::array<std::shared_ptr<CV50::TTexture>, 2> mIcons;
    std::map<int, float> mCookTimes;
    float mTimer = 0;
    float mTimeDecrease = 0;
    CV50::TVec2 mOrderQueuePos;
    CV50::TVec2 mOrderOffset;
    int mMaxOrders = 0;
    std::list<int> mOrders;
    float mApprenticeModifier = 1;
    CV50::TVec2 mIdlePos, mWorkPos, mSetupPos;
    float mSpeed = 0;
    float mSetupTime = 0;
};
