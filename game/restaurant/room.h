// TLRRoom01: the restaurant's room in worlds 2 to 6, the first object of every level. It lays
// out the static pictures of "config/{world}/interior.xml" (walls, floors, counter, tables,
// decorations) in the look of the upgrades bought for the world, moves its props (room_props.h),
// shows one customer table per two seats of the level, and changes three things in play: the dish-of-the-day board (lit
// while portions are left, glowing while an order asks for the dish), and the closed sign and
// its text once the level's time has run out. Main thread only.
#pragma once
#include "restaurant/object.h"

#include <memory>
#include <vector>

class TClosedSign;
class TDishBoard;
class TRoomProps;
class TSpriteText;
namespace CV50 {
class TSprite;
}

class TLRRoom01 : public TLRObject {
public:
    // Builds the room and puts its pictures into the sprite holder.
    TLRRoom01();
    ~TLRRoom01() override;

    eObjectID GetObjectID() const override { return kObjectRoom; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    // The board glows (blinking) while on; a glow without portions left goes out next frame.
    void HighLight(bool on) override;

    // The board's texture follows the dish-of-the-day count.
    void UpdateDishOfTheDay();

    // The pictures, for the tests: null where the world's file named no texture.
    const std::shared_ptr<CV50::TSprite>& GetWall() const { return mWall; }
    const std::shared_ptr<CV50::TSprite>& GetFloor() const { return mFloor; }
    const std::shared_ptr<CV50::TSprite>& GetCustomerTable(int n) const { return mCustomerTables[n]; }
    const std::shared_ptr<CV50::TSprite>& GetBoard() const;
    const std::shared_ptr<CV50::TSprite>& GetBoardGlow() const;
    const std::shared_ptr<CV50::TSprite>& GetClosedSign() const;
    const std::shared_ptr<TSpriteText>& GetClosedText() const;
    const std::shared_ptr<CV50::TSprite>& GetDecoration(int n) const { return mDecorations[n]; }
    const std::shared_ptr<CV50::TSprite>& GetKitchenFloor() const { return mKitchenFloor; }
    const TRoomProps& GetProps() const { return *mProps; }

private:
    // Lays out every picture from the interior file.
    void Init();
    // The pictures in the order the sprite holder draws layers of equal depth.
    std::vector<std::shared_ptr<CV50::TSprite>> Sprites() const;

    std::shared_ptr<CV50::TSprite> mFloor, mWall, mRightRawTable, mLeftRawTable, mCounter, mKitchenFloor,
        mFloorDecoration, mFoodHolderTables[2], mCustomerTables[3], mGreenBin, mTrashBinFront, mCentreTable,
        mDecorations[3], mFreshBox;
    std::unique_ptr<TDishBoard> mDishBoard;
    std::unique_ptr<TClosedSign> mClosedSign;
    std::unique_ptr<TRoomProps> mProps;
};
