// TPSCustomerGroup: a party of pirate-ship guests that arrives together, stands in one slot of
// the waiting line and is dragged by the player onto the seats of a table. While held it follows
// the cursor, or shows its members already seated on the seats they would take, or a hint saying
// why the seats under the cursor do not fit. Releasing over fitting seats hands each member to
// its seat. The queue owns the group; the group owns its members until they are seated.
// Main thread only.
#pragma once
#include "pirate/game_object.h"

#include <list>
#include <memory>
#include <vector>

class TPSCustomer;
class TPSCustomerPlace;
class TSpriteText;

class TPSCustomerGroup : public TPSGameObject {
public:
    enum eHint { kNeed1Seat, kNeed2Seats, kClearDishes, kNeedNumber, kHints };

    TPSCustomerGroup();
    ~TPSCustomerGroup() override;

    int GetObjectID() const override { return kPSCustomerGroup; }
    // The spacing of members in line and while dragged, from "config/{world}/c_customers_queue.xml".
    void Init() override;
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    void SetScale(float scale) override;

    // The group owns the member until it is seated; null is ignored.
    void AddCustomer(TPSCustomer* customer);
    void AddPlace(TPSCustomerPlace* place);
    void SetQueuePosition(const CV50::TVec2& position);
    void SetQueueScale(float scale);
    void ResetOverCustomer();
    void OnMouseDown();
    // place: the seat under the cursor, or null.
    void OnMouseMove(const CV50::TPoint& point, TPSCustomerPlace* place);
    void OnMouseUp();

    bool CustomersLeave() const;
    bool NeedDelete() const;
    void SetCustomersState(int state);
    void ChangeCustomersMood(int points);
    void SetDenyDecreaseMood(bool deny);
    void SetDenyOrder(bool deny);
    bool DirectorNoiseStarted() const;
    void DirectorNoiseProcessed();
    void DirectorDecreaseMood();

    // The seat that shares the table with the given one, or null.
    TPSCustomerPlace* GetPrevPlace(TPSCustomerPlace* place) const;
    TPSCustomerPlace* GetNextPlace(TPSCustomerPlace* place) const;
    bool CustomersSeating(TPSCustomerPlace* place);
    void SetStateForCurrPlates(int chairState, bool clear);
    void FillCustomersFromPattern();
    void FillCustomersFromGrabPattern();
    void SetPositionAndLayer();

    const std::vector<TPSCustomer*>& GetCustomers() const { return mCustomers; }
    const std::list<TPSCustomerPlace*>& GetCurrPlates() const { return mCurrPlates; }
    int GetGrabCustomer() const { return mGrabCustomer; }
    int GetOverCustomer() const { return mOverCustomer; }
    bool IsHintShown(eHint hint) const;
    const TSpriteText& GetHint(eHint hint) const { return *mHints[hint]; }

private:
    void HideHints();

    CV50::TVec2 mQueueOffset;
    CV50::TVec2 mDragOffset;
    std::vector<TPSCustomer*> mCustomers;
    // Owned: the members in their line order; emptied when the group is seated.
    std::vector<TPSCustomer*> mPattern;
    std::vector<TPSCustomer*> mGrabPattern;
    std::list<TPSCustomerPlace*> mPlaces;
    std::list<TPSCustomerPlace*> mCurrPlates;
    CV50::TVec2 mQueuePosition;
    CV50::TVec2 mDragPosition;
    int mOverCustomer = -1;
    int mGrabCustomer = -1;
    float mQueueScale = 1.0f;
    std::shared_ptr<TSpriteText> mHints[kHints];
    bool mClearDishes = false;
    bool mNeedNumber = false;
};
