// TLRJuiceGranny: the granny of the submarine. For each order ticket she carries the fruit to
// the first empty blender (TLRBlender), works it until the juice is done, leaves the juice in
// it and walks back; the heroine takes the juice from the blender while it is fresh. The ticket
// stays at the head of the queue until its juice is done. With every blender full she waits.
// She owns her blenders and order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/blender.h"
#include "restaurant/stand_granny.h"

class TLRJuiceGranny : public TLRStandGranny<TLRBlender> {
public:
    enum eWorkState { kIdle = 0, kWorking = 1, kToBlender = 2, kBack = 3, kNew = 4 };

    // The working time is read from "cooking_time<number>".
    explicit TLRJuiceGranny(int timeIndex);
    ~TLRJuiceGranny() override;

    // The same kind as the simple granny.
    eObjectID GetObjectID() const override { return kObjectSimpleGranny; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSimpleGranny; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;

    eWorkState GetWorkState() const { return mWorkState; }

private:
    void SetWorkState(eWorkState state);
    void UpdateWork(float dt);

    eWorkState mWorkState = kNew;
    sTimeInterval mWorking;
    TLRBlender* mTargetBlender = nullptr;
};
