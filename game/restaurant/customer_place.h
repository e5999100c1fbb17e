// TLRCustomerPlace: one seat of a restaurant table in worlds 2 to 6. Its chair slides away from
// the table while the seat is free and back when it is taken; its tray and chair show the seat's
// colour, and a number shows the colour chain the next guest of that colour scores with. The
// seat owns its seated guest, updates it every frame and deletes it once it has gone.
// The layout comes from "config/{world}/c_customer_tables.xml" (its "customer_places" element,
// child "set6", child "place<number>"). Odd seats face right, even ones are mirrored.
// Main thread only.
#pragma once
#include "restaurant/customer.h"
#include "restaurant/object.h"

#include <array>
#include <memory>

class TLRDish;
class TSpriteText;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

class TLRCustomerPlace : public TLRObject {
public:
    static constexpr int kColors = 7;
    static constexpr int kMaxChain = 4;
    // Chair states.
    static constexpr int kChairTaken = 0;
    static constexpr int kChairFree = 1;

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
    // Both place the sprites from the layout; the argument is not used.
    void SetLayer(int layer) override;
    void SetPosition(const CV50::TVec2& position) override;
    void SetTint(const CV50::TColor& colour) override;
    void SetControlPoint(const CV50::TPoint& point) override { TLRObject::SetControlPoint(point); }

    // Reads the seat's layout (the seat count is not used). A missing file, set or place is
    // reported and leaves the seat unusable: it is never hit.
    void Init(int seatCount, int number);
    // Before Init: odd numbers face right, even ones are mirrored.
    void SetNumber(int number);
    int GetNumber() const { return mNumber; }
    // Colours 0 to 6; any other value is reported and the colour kept.
    void SetColor(eCustomerColor colour);
    eCustomerColor GetColor() const { return mColor; }
    // Seats the guest for good: it faces the table, reads the menu, and a guest of the seat's
    // colour scores the colour chain; another colour restarts the chain and recolours the seat.
    void SetCustomer(TLRCustomer* customer);
    TLRCustomer* GetCustomer() const { return mCustomer.get(); }
    // 0 the chair stands at the table, 1 it is pulled away (the seat is free).
    void SetChairState(int state);
    int GetChairState() const { return mChairState; }
    void UpdateChairPos(float dt);
    void UpdateNumsFrame(bool show);
    void SetVisibleTablet(bool visible);
    void SetActiveTablet(bool active);
    // The drop outline, where a dragged group is seated; false while locked.
    bool HitTestBBoxSitting(const CV50::TPoint& point) const;

    // ---- what the heroine asks ----
    bool HaveDirtyItem() const;
    bool IsNeedGetMoney() const;
    bool IsNeedDessert() const;
    TLROrder GetDirtyItem();
    bool PutCustomerOrder(const TLRDish& dish);

    bool IsMirrored() const { return mMirrored; }
    bool IsUsable() const { return mUsable; }
    int GetChain() const { return mChain; }
    const CV50::TVec2& GetCustomerPos() const { return mCustomerPos; }
    int GetCustomerLayer() const { return mCustomerLayer; }
    const CV50::TVec2& GetChairOffset() const { return mChairOffset; }
    const CV50::TVec2& GetChairRest() const { return mChairRest; }
    const CV50::TSprite& GetChairSprite() const { return *mChair; }
    const CV50::TSprite& GetTraySprite() const { return *mTray; }
    CV50::TAnimatedSprite& GetNumberSprite() const { return *mNumbers; }

private:
    std::array<std::shared_ptr<CV50::TTexture>, kColors> mChairTextures;
    std::array<std::shared_ptr<CV50::TTexture>, kColors> mTrayTextures;
    std::shared_ptr<CV50::TSprite> mChair, mTray;
    std::shared_ptr<CV50::TAnimatedSprite> mNumbers;
    std::shared_ptr<CV50::TSprite> mTablet, mTabletBig;
    std::shared_ptr<TSpriteText> mLabel, mLabelBig;
    int mChairState = kChairFree;
    int mNumber = 0;
    CV50::TVec2 mChairPos, mChairRest, mChairOffset;
    float mChairSpeed = 0;
    CV50::TVec2 mTrayPos, mCounterPos;
    int mChairLayer = 0, mTrayLayer = 0;
    std::unique_ptr<TLRCustomer> mCustomer;
    CV50::TVec2 mCustomerPos;
    int mCustomerLayer = 0;
    int mChain = 1;
    Poly mFree, mBusy, mSitting;
    bool mTabletVisible = false;
    bool mMirrored = false;
    bool mUsable = false;
    eCustomerColor mColor = kColorGray;
};
