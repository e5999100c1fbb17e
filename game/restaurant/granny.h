// TLRGranny: the cook at the burners of the log ride and the gold mine. The heroine (or the
// apprentice) presses her order buttons; each press queues a ticket. She prepares the oldest
// dish at her table, waits for a free burner, carries the dish there, installs it (the burner
// starts cooking) and walks back. A click on a burner's quality request sends her to give that
// dish its quality; her work stands still meanwhile and resumes as it was. She owns her burners
// and order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/granny_base.h"
#include "restaurant/order.h"

#include <memory>
#include <vector>

class TLRButton;
class TLRPrimus;

class TLRGranny : public TLRGrannyBase {
public:
    enum eWorkState { kIdle = kCarryIdle, kPreparing = kCarryPreparing, kReady = kCarryReady, kToBurner = kCarryTo,
                      kInstalling = kCarrySettingDown, kBack = kCarryBack, kNew = 6 };
    enum eQualityState { kNoErrand = 0, kToQuality = 1, kAtQuality = 2, kFromQuality = 3 };
    struct sPrimus {
        std::unique_ptr<TLRPrimus> primus;
        CV50::TVec2 offset;
    };

    // The burners are built at the level of this number in their files.
    explicit TLRGranny(int burnerLevel);
    ~TLRGranny() override;

    eObjectID GetObjectID() const override { return kObjectGranny; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectGranny; }
    void Init(const TiXmlElement* level, const TiXmlElement* root) override;
    void Update(float dt) override;
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    // Each burner and its quality button, then the order buttons.
    void GetChildObjects(std::vector<TLRObject*>& children) override;

    // Keeps the products that may still be ordered from her now.
    void FilterProducts(TLROrder& order) const;
    void OnPrimusButton(TLRButton* button);

    eWorkState GetWorkState() const { return mWorkState; }
    eQualityState GetQualityState() const { return mQualityState; }
    const std::vector<sPrimus>& GetBurners() const { return mBurners; }

protected:
    // What her burners cook of the ticket.
    void Ready(eProduct ticket, std::set<eProduct>& ready) const override;

private:
    TLRPrimus* GetFreePrimus() const;
    void SetWorkState(eWorkState state, bool appearanceOnly);
    void SetQualityState(eQualityState state);
    void UpdateWork(float dt);
    void UpdateQuality(float dt);

    std::vector<sPrimus> mBurners;
    eWorkState mWorkState = kNew;
    eQualityState mQualityState = kNoErrand;
    TLRPrimus* mInstallPrimus = nullptr;
    TLRPrimus* mQualityPrimus = nullptr;
    sTimeInterval mPreparing;
    sTimeInterval mInstalling;
    sTimeInterval mQualityTime;
    int mBurnerLevel;
};
