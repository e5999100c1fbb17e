// TLRJuiceGranny: the granny of the submarine. For each order ticket she carries the fruit to
// the first empty blender (TLRBlender), works it until the juice is done, leaves the juice in
// it and walks back; the heroine takes the juice from the blender while it is fresh. The ticket
// stays at the head of the queue until its juice is done. With every blender full she waits.
// She owns her blenders and order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/granny_base.h"
#include "restaurant/granny_stands.h"
#include "restaurant/order.h"

#include <memory>
#include <vector>

class TLRBlender;

class TLRJuiceGranny : public TLRGrannyBase {
public:
    enum eWorkState { kIdle = 0, kWorking = 1, kToBlender = 2, kBack = 3, kNew = 4 };
    using sPlace = TGrannyStands<TLRBlender>::sStand;

    // The working time is read from "cooking_time<number>".
    explicit TLRJuiceGranny(int timeIndex);
    ~TLRJuiceGranny() override;

    // The same kind as the simple granny.
    eObjectID GetObjectID() const override { return kObjectSimpleGranny; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectSimpleGranny; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Each blender, then the order buttons.
    void GetChildObjects(std::vector<TLRObject*>& children) override;

    // Keeps the products that no ticket and no blender holds.
    void FilterProducts(TLROrder& order) const;

    eWorkState GetWorkState() const { return mWorkState; }
    const std::vector<sPlace>& GetBlenders() const { return mBlenders.Get(); }

private:
    void SetWorkState(eWorkState state);
    void UpdateWork(float dt);

    TGrannyStands<TLRBlender> mBlenders;
    eWorkState mWorkState = kNew;
    sTimeInterval mWorking;
    TLRBlender* mTargetBlender = nullptr;
    int mTimeIndex;
};
