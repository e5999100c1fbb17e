// TLRSimpleGranny: the granny of the haunted house and the tree tops. She takes the order
// tickets as the granny at the burners does, prepares each dish at her table and sets it down,
// finished, on the first empty place of her row (TLRPlace), where the heroine takes it while it
// is fresh. With every place full she keeps the dish in her hands. She owns her places and
// order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/place.h"
#include "restaurant/stand_granny.h"

class TLRSimpleGranny : public TLRStandGranny<TLRPlace> {
public:
    enum eWorkState { kIdle = kCarryIdle, kPreparing = kCarryPreparing, kReady = kCarryReady, kToPlace = kCarryTo,
                      kSettingDown = kCarrySettingDown, kBack = kCarryBack, kNew = 6 };

    // The preparing time is read from "cooking_time<number>".
    explicit TLRSimpleGranny(int timeIndex);
    ~TLRSimpleGranny() override;

    eObjectID GetObjectID() const override { return kObjectSimpleGranny; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSimpleGranny; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;

    eWorkState GetWorkState() const { return mWorkState; }

private:
    void SetWorkState(eWorkState state);
    void UpdateWork(float dt);

    CV50::TVec2 mWorkOffset;
    eWorkState mWorkState = kNew;
    sTimeInterval mPreparing;
    sTimeInterval mSettingDown;
    const sPlace* mTargetPlace = nullptr;
};
