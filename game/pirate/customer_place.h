// TPSCustomerPlace: one seat of a two-seat table of the pirate ship: a chair and a tray in one of
// seven colours, a counter of the colour-match streak, a "reserved" tablet and at most one seated
// guest, whom the seat owns, runs every frame and deletes once gone. Seats 2k-1 and 2k share a
// table; the even seat is drawn mirrored. A guest sitting at a table of its own colour earns the
// colour bonus; one of another colour repaints the table. The heroine serves and clears here.
// Its layout is the "set6" place of "config/{world}/c_customer_tables.xml". Main thread only.
#pragma once
#include "pirate/game_object.h"
#include "restaurant/customer_place_base.h"

class TPSCustomer;

class TPSCustomerPlace : public TCustomerPlaceBase<TPSGameObject> {
public:
    TPSCustomerPlace();
    ~TPSCustomerPlace() override;

    int GetObjectID() const override { return kPSCustomerPlace; }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    bool SetItem(sPSItemInfo item) override;
    sPSItemInfo GetItem() override;
    // Chair and tray take the colour's pictures; colours outside 0 to 6 are refused.
    void SetColor(int colour) override;
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    void SetTint(CV50::TColor color) override { TintSprites(color); }
    // Reads the layout of place `index` (from 1); called after SetColor, SetControlPoint and
    // SetNumber. A missing place element is reported and leaves the seat at the origin.
    virtual void Init(int count, int index);

    // Moves the seat and everything drawn with it (chair, tray, marks, the guest's place) by that
    // much, its hit boxes staying: the shop's still scene, where nothing clicks a seat, stands the
    // ship's seats clear of its frame.
    void MoveBy(const CV50::TVec2& by);

    // Seats the guest (who then belongs to the seat) and scores a colour match.
    void SetCustomer(TPSCustomer* customer);
    TPSCustomer* GetCustomer() const { return mCustomer; }
    // The seated guest has gone and left a dirty dish.
    bool DirtyPlate() const;
    void SetOrderBlink(bool on);
    bool HitTestBBoxSitting(const CV50::TPoint& point) const;

protected:
    bool HasCustomer() const override { return mCustomer != nullptr; }

private:
    using TPSGameObject::SetItem;

    TPSCustomer* mCustomer = nullptr;
    sBounds mBBoxEmpty;
    sBounds mBBoxBusy;
    sBounds mBBoxSitting;
    bool mPhotoPose = false;
};
