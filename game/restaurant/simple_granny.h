// TLRSimpleGranny: the granny of the haunted house and the tree tops. She takes the order
// tickets as the granny at the burners does, prepares each dish at her table and sets it down,
// finished, on the first empty place of her row (TLRPlace), where the heroine takes it while it
// is fresh. With every place full she keeps the dish in her hands. She owns her places and
// order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/granny_base.h"
#include "restaurant/granny_stands.h"
#include "restaurant/order.h"

#include <memory>
#include <vector>

class TLRPlace;

class TLRSimpleGranny : public TLRGrannyBase {
public:
    enum eWorkState { kIdle = 0, kPreparing = 1, kReady = 2, kToPlace = 3, kSettingDown = 4, kBack = 5, kNew = 6 };
    using sPlace = TGrannyStands<TLRPlace>::sStand;

    // The preparing time is read from "cooking_time<number>".
    explicit TLRSimpleGranny(int timeIndex);
    ~TLRSimpleGranny() override;

    eObjectID GetObjectID() const override { return kObjectSimpleGranny; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSimpleGranny; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Each place, then the order buttons.
    void GetChildObjects(std::vector<TLRObject*>& children) override;

    // Keeps the products that no ticket and no place holds.
    void FilterProducts(TLROrder& order) const;

    eWorkState GetWorkState() const { return mWorkState; }
    const std::vector<sPlace>& GetPlaces() const { return mPlaces.Get(); }

private:
    void SetWorkState(eWorkState state);
    void UpdateWork(float dt);

    TGrannyStands<TLRPlace> mPlaces;
    CV50::TVec2 mWorkOffset;
    eWorkState mWorkState = kNew;
    sTimeInterval mPreparing;
    sTimeInterval mSettingDown;
    const sPlace* mTargetPlace = nullptr;
    int mTimeIndex;
};
