// TLRGranny: the cook at the burners of the log ride and the gold mine. The heroine (or the
// apprentice) presses her order buttons; each press queues a ticket. She prepares the oldest
// dish at her table, waits for a free burner, carries the dish there, installs it (the burner
// starts cooking) and walks back. A click on a burner's quality request sends her to give that
// dish its quality; her work stands still meanwhile and resumes as it was. She owns her burners
// and order buttons; the level lists them after her. Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <map>
#include <memory>
#include <vector>

class TLRButton;
class TLRPrimus;
class TLRTrigger;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
class TTexture;
} // namespace CV50

class TLRGranny : public TLRObject, public iLRCook {
public:
    enum eWorkState { kIdle = 0, kPreparing = 1, kReady = 2, kToBurner = 3, kInstalling = 4, kBack = 5, kNew = 6 };
    enum eQualityState { kNoErrand = 0, kToQuality = 1, kAtQuality = 2, kFromQuality = 3 };
    struct sPrimus {
        std::unique_ptr<TLRPrimus> primus;
        CV50::TVec2 offset;
    };
    struct sTrigger {
        std::unique_ptr<TLRTrigger> trigger;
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
    // Switches the product's order buttons; an inactive one is put out of reach.
    void ActivateProductTrigger(eProduct product, bool active) override;

    // Keeps the products that may still be ordered from her now.
    void FilterProducts(TLROrder& order) const;
    void OnOrderTrigger(eProduct product);
    void OnPrimusButton(TLRButton* button);

    eWorkState GetWorkState() const { return mWorkState; }
    eQualityState GetQualityState() const { return mQualityState; }
    const std::vector<eProduct>& GetTickets() const { return mTickets; }
    const CV50::TVec2& GetGrannyPosition() const { return mGrannyPos; }
    const std::vector<sPrimus>& GetBurners() const { return mBurners; }
    const std::vector<sTrigger>& GetOrderButtons() const { return mTriggers; }
    const std::shared_ptr<CV50::TSprite>& GetCarried() const { return mCarried; }

private:
    // One step towards the walk target; true on arrival.
    bool MoveGranny(float dt);
    TLRPrimus* GetFreePrimus() const;
    void UpdateWorkTickets();
    void SetWorkState(eWorkState state, bool appearanceOnly);
    void SetQualityState(eQualityState state);
    void UpdateWork(float dt);
    void UpdateQuality(float dt);
    void ShowGranny(const std::shared_ptr<CV50::TAnimatedTexture>& animation, const char* timeline);

    std::vector<sPrimus> mBurners;
    std::vector<sTrigger> mTriggers;
    CV50::TVec2 mFirstTicket;
    CV50::TVec2 mNextTicket;
    unsigned mCapacity = 0;
    std::vector<eProduct> mTickets;
    std::vector<std::shared_ptr<CV50::TSprite>> mTicketSprites;
    std::map<eProduct, std::shared_ptr<CV50::TTexture>> mTicketTextures;
    std::map<eProduct, std::shared_ptr<CV50::TAnimatedTexture>> mPreparedTextures;
    std::map<eProduct, std::shared_ptr<CV50::TTexture>> mCarriedTextures;
    std::map<eProduct, CV50::str> mPreparingSounds;
    std::shared_ptr<CV50::TSprite> mTable;
    std::shared_ptr<CV50::TAnimatedSprite> mGranny;
    std::shared_ptr<CV50::TAnimatedSprite> mPrepared;
    std::shared_ptr<CV50::TSprite> mCarried;
    std::shared_ptr<CV50::TAnimatedTexture> mStand, mWork, mBring, mReturn;
    CV50::TVec2 mGrannyOffset;
    eWorkState mWorkState = kNew;
    eQualityState mQualityState = kNoErrand;
    eProduct mCurProduct = kProductNone;
    TLRPrimus* mInstallPrimus = nullptr;
    TLRPrimus* mQualityPrimus = nullptr;
    sTimeInterval mPreparing;
    sTimeInterval mInstalling;
    sTimeInterval mQualityTime;
    float mSpeed = 0.0f;
    CV50::TVec2 mTarget;
    CV50::TVec2 mGrannyPos;
    int mBurnerLevel;
};
