// TPSCustomerPlace: one seat of a two-seat table of the pirate ship: a chair and a tray in one of
// seven colours, a counter of the colour-match streak, a "reserved" tablet and at most one seated
// guest, whom the seat owns, runs every frame and deletes once gone. Seats 2k-1 and 2k share a
// table; the even seat is drawn mirrored. A guest sitting at a table of its own colour earns the
// colour bonus; one of another colour repaints the table. The heroine serves and clears here.
// Its layout is the "set6" place of "config/{world}/c_customer_tables.xml". Main thread only.
#pragma once
#include "pirate/game_object.h"

#include <memory>

class TPSCustomer;
class TSpriteText;
namespace CV50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
} // namespace CV50

class TPSCustomerPlace : public TPSGameObject {
public:
    static constexpr int kColors = 7;
    static constexpr int kMaxColorChain = 4;
    enum eChairState : int { kChairTaken = 0, kChairFree = 1 };

    TPSCustomerPlace();
    ~TPSCustomerPlace() override;

    int GetObjectID() const override { return kPSCustomerPlace; }
    void Update(float dt) override;
    bool HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent) override;
    // The layers come from the layout; the argument is not used.
    void SetLayer(int layer) override;
    bool SetItem(sPSItemInfo item) override;
    sPSItemInfo GetItem() override;
    void SetControlPoint(const CV50::TPoint& point) override;
    // The position comes from the layout (the tray); the argument is not used.
    void SetPosition(const CV50::TVec2& position) override;
    // Chair and tray take the colour's pictures; colours outside 0 to 6 are refused.
    void SetColor(int colour) override;
    bool AquireTansyItem(sPSItemInfo& first, sPSItemInfo& second, bool checkOnly) override;
    void SetTint(CV50::TColor color) override;
    // Reads the layout of place `index` (from 1); called after SetColor, SetControlPoint and
    // SetNumber. A missing place element is reported and leaves the seat at the origin.
    virtual void Init(int count, int index);

    // Moves the seat and everything drawn with it (chair, tray, marks, the guest's place) by that
    // much, its hit boxes staying: the shop's still scene, where nothing clicks a seat, stands the
    // ship's seats clear of its frame.
    void MoveBy(const CV50::TVec2& by);

    void SetNumber(int number);
    int GetNumber() const { return mNumber; }
    bool IsMirrored() const { return mMirrored; }
    void SetChairState(int state);
    int GetChairState() const { return mChairState; }
    void UpdateNumsFrame(bool show);
    void SetVisibleTablet(bool on);
    void SetActiveTablet(bool active);
    // Seats the guest (who then belongs to the seat) and scores a colour match.
    void SetCustomer(TPSCustomer* customer);
    TPSCustomer* GetCustomer() const { return mCustomer; }
    // The seated guest has gone and left a dirty dish.
    bool DirtyPlate() const;
    void SetOrderBlink(bool on);
    bool HitTestBBoxSitting(const CV50::TPoint& point) const;
    void UpdateChairPos(float dt);

    const CV50::TVec2& GetCustomerPos() const { return mCustomerPos; }
    int GetCustomerLayer() const { return mCustomerLayer; }
    int GetColorChain() const { return mColorChain; }
    const CV50::TVec2& GetChairOffset() const { return mChairOffset; }
    const std::shared_ptr<CV50::TSprite>& GetChairSprite() const { return mChair; }
    const std::shared_ptr<CV50::TSprite>& GetTraySprite() const { return mTray; }
    const std::shared_ptr<CV50::TAnimatedSprite>& GetNumsSprite() const { return mNums; }

private:
    using TPSGameObject::SetItem;
    void PlaceChair();

    std::shared_ptr<CV50::TTexture> mChairTextures[kColors];
    std::shared_ptr<CV50::TTexture> mTrayTextures[kColors];
    std::shared_ptr<CV50::TSprite> mChair;
    std::shared_ptr<CV50::TSprite> mTray;
    std::shared_ptr<CV50::TAnimatedSprite> mNums;
    std::shared_ptr<CV50::TSprite> mTablet;
    std::shared_ptr<TSpriteText> mTabletText;
    std::shared_ptr<CV50::TSprite> mTabletBig;
    std::shared_ptr<TSpriteText> mTabletBigText;
    int mChairState = kChairFree;
    int mNumber = 0;
    CV50::TVec2 mChairPos;
    CV50::TVec2 mChairEmptyOffset;
    CV50::TVec2 mChairOffset;
    float mChairSpeed = 0;
    CV50::TVec2 mTrayPos;
    CV50::TVec2 mCounterPos;
    int mChairLayer = 0;
    int mTrayLayer = 0;
    TPSCustomer* mCustomer = nullptr;
    CV50::TVec2 mCustomerPos;
    int mCustomerLayer = 0;
    int mColorChain = 1;
    sBounds mBBoxEmpty;
    sBounds mBBoxBusy;
    sBounds mBBoxSitting;
    bool mPhotoPose = false;
    bool mTabletVisible = false;
    bool mMirrored = false;
};
