// TLRCustomerPlace: one seat of a restaurant table in worlds 2 to 6. Its chair slides away from
// the table while the seat is free and back when it is taken; its tray and chair show the seat's
// colour, and a number shows the colour chain the next guest of that colour scores with. The
// seat owns its seated guest, updates it every frame and deletes it once it has gone.
// The layout comes from "config/{world}/c_customer_tables.xml" (its "customer_places" element,
// child "set6", child "place<number>"). Odd seats face right, even ones are mirrored.
// Main thread only.
#pragma once
#include "restaurant/customer.h"
#include "restaurant/customer_place_base.h"
#include "restaurant/object.h"

#include <memory>

class TLRDish;

class TLRCustomerPlace : public TCustomerPlaceBase<TLRObject> {
public:
    TLRCustomerPlace();
    ~TLRCustomerPlace() override;

    eObjectID GetObjectID() const override { return kObjectCustomerPlace; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    // The guest or the busy outline while a guest sits there (up to state 28), else the free
    // outline; false while locked.
    bool HitTest(const CV50::TPoint& point) override;
    // Whether the point lies on what is drawn of the guest sitting here (false while locked).
    bool HitTestGuest(const CV50::TPoint& point);
    void SetTint(const CV50::TColor& colour) override { TintSprites(colour); }

    // Reads the seat's layout (the seat count is not used). A missing file, set or place is
    // reported and leaves the seat unusable: it is never hit.
    void Init(int seatCount, int number);
    // Colours 0 to 6; any other value is reported and the colour kept.
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // Seats the guest for good: it faces the table, reads the menu, and a guest of the seat's
    // colour scores the colour chain; another colour restarts the chain and recolours the seat.
    void SetCustomer(TLRCustomer* customer);
    TLRCustomer* GetCustomer() const { return mCustomer.get(); }
    // The drop outline, where a dragged group is seated; false while locked.
    bool HitTestBBoxSitting(const CV50::TPoint& point) const;

    // ---- what the heroine asks ----
    bool HaveDirtyItem() const;
    bool IsNeedGetMoney() const;
    bool IsNeedDessert() const;
    TLROrder GetDirtyItem();
    bool PutCustomerOrder(const TLRDish& dish);

    bool IsUsable() const { return mUsable; }

protected:
    bool HasCustomer() const override { return mCustomer != nullptr; }

private:
    std::unique_ptr<TLRCustomer> mCustomer;
    Poly mBBoxEmpty, mBBoxBusy, mBBoxSitting;
    bool mUsable = false;
    eCustomerColor mColor = kColorGray;
};
