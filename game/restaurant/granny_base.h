// TLRGrannyBase: what the three grannies share (the cook at the burners, the simple granny and
// the juice granny): her table, her sprite and the dish in her hands, the order buttons the
// heroine or the apprentice presses, the queue of order tickets shown beside the table, and
// her walk, and the work cycle of the two who carry a prepared dish to a burner or a place.
// Each granny adds what she does on entering a state of her work and what she works at
// (burners, places or blenders). Main thread only.
#pragma once
#include "framework/time_interval.h"
#include "restaurant/kitchen_roles.h"
#include "restaurant/object.h"
#include "restaurant/order.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class TLRTrigger;
namespace CV50 {
class TAnimatedSprite;
class TAnimatedTexture;
class TSprite;
class TTexture;
} // namespace CV50

class TLRGrannyBase : public TLRObject, public iLRCook {
public:
    // The work cycle of the grannies who prepare a dish at the table and carry it to a burner or
    // a place; their work states take these numbers.
    enum eCarryState { kCarryIdle = 0, kCarryPreparing = 1, kCarryReady = 2, kCarryTo = 3, kCarrySettingDown = 4, kCarryBack = 5 };
    struct sTrigger {
        std::unique_ptr<TLRTrigger> trigger;
        CV50::TVec2 offset;
    };

    TLRGrannyBase();
    ~TLRGrannyBase() override;

    // Switches the product's order buttons; an inactive one is put out of reach.
    void ActivateProductTrigger(eProduct product, bool active) override;
    // A press of an order button queues a ticket unless the queue is full.
    void OnOrderTrigger(eProduct product);
    // What she makes ready (Ready) of each active order button's product.
    void Serves(std::set<eProduct>& ready) const override;

    const std::vector<eProduct>& GetTickets() const { return mTickets; }
    const CV50::TVec2& GetGrannyPosition() const { return mGrannyPos; }
    const std::vector<sTrigger>& GetOrderButtons() const { return mTriggers; }
    const std::shared_ptr<CV50::TSprite>& GetCarried() const { return mCarried; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetGrannySprite() const { return mGranny; }
    eProduct GetCurrentProduct() const { return mCurProduct; }

protected:
    // Adds what the heroine finds ready where the granny leaves a ticket for the product.
    virtual void Ready(eProduct ticket, std::set<eProduct>& ready) const = 0;
    // The keys every granny reads from her file's root: order buttons, tickets, the pictures
    // and sounds per product, her sprites, offsets and walking speed. Her buttons (each with its
    // product and place), her ticket count, her table and looks and her speed are needed
    // (buildRead); the pictures per product, offsets, layers and scale can be done without.
    void ReadGranny(const TiXmlElement* root);
    // Table, granny, order buttons and tickets at the object's position p.
    void PlaceGranny(const CV50::TVec2& p);
    void LayerGranny(int layer, int buttonLayer, int ticketLayer);
    void AppendOrderButtons(std::vector<TLRObject*>& children) const;
    bool HasTicket(eProduct product) const;
    // One step towards the walk target; true on arrival.
    bool MoveGranny(float dt);
    // One frame of the work cycle in the state given: the state to enter now, or the same one to
    // stay. standFree: a burner or place is free for the ready dish.
    int NextCarryState(int state, float dt, sTimeInterval& preparing, sTimeInterval& settingDown, bool standFree);
    // Advances a working time on the day (it stands while the day is held); true once it has elapsed.
    static bool WorkDone(sTimeInterval& time, float dt);
    void UpdateWorkTickets();
    void ShowGranny(const std::shared_ptr<CV50::TAnimatedTexture>& animation, const char* timeline);
    // The carried sprite gets the product's picture (none without one).
    void CarryPicture(eProduct product);
    // The product's sound from the map, when it has one.
    static void PlayProductSound(const std::map<eProduct, CV50::str>& sounds, eProduct product);
    static CV50::TVec2 Plus(const CV50::TVec2& a, const CV50::TVec2& b) { return CV50::TVec2(a.x + b.x, a.y + b.y); }
    // The shop's speed upgrade of the granny (0 to 2): 2 or more works fast.
    static int Darla();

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
    std::map<eProduct, CV50::str> mReadySounds;
    std::shared_ptr<CV50::TSprite> mTable;
    std::shared_ptr<CV50::TAnimatedSprite> mGranny;
    std::shared_ptr<CV50::TAnimatedSprite> mPrepared;
    std::shared_ptr<CV50::TSprite> mCarried;
    std::shared_ptr<CV50::TAnimatedTexture> mStand, mWork, mBring, mReturn;
    CV50::TVec2 mGrannyOffset;
    eProduct mCurProduct = kProductNone;
    float mSpeed = 0.0f;
    CV50::TVec2 mTarget;
    CV50::TVec2 mGrannyPos;
};
