// TPSRoom01: the pirate ship's room, the first picture layer of every world-1 level: deck floor,
// walls, the galley's tables and counter, the bins, the dish-of-the-day board, the decorations
// the player has bought and one customer table per two seats of the level, placed by
// "config/pirate_ship/interior.xml". In play it lights the board while portions of the dish of
// the day are left (glowing while highlighted), shows the closed sign once the level's time is
// up, and runs the rollercoaster behind the room. It is never clicked. Main thread only.
#pragma once
#include "pirate/game_object.h"
#include "restaurant/level_sources.h"

#include <memory>
#include <vector>

class TClosedSign;
class TDishBoard;
class TSpriteText;
namespace CV50 {
class TSprite;
}

class TPSRoom01 : public TPSGameObject {
public:
    static constexpr const char* kFile = levelSources::kShipInterior.mFile;

    TPSRoom01();
    ~TPSRoom01() override;

    int GetObjectID() const override { return kPSRoom; }
    void Init() override;
    void Update(float dt) override;
    // The board's glow, while portions are left.
    void HighLight(bool on) override;
    // The board's picture follows the dish-of-the-day count.
    virtual void UpdateDishOfTheDay();

    const std::shared_ptr<CV50::TSprite>& GetWall() const { return mWall; }
    const std::shared_ptr<CV50::TSprite>& GetFloor() const { return mFloor; }
    const std::shared_ptr<CV50::TSprite>& GetCounter() const { return mCounter; }
    const std::shared_ptr<CV50::TSprite>& GetCustomerTable(int n) const { return mCustomerTables[n]; }
    const std::shared_ptr<CV50::TSprite>& GetFoodHolderTable(int n) const { return mFoodHolderTables[n]; }
    const std::shared_ptr<CV50::TSprite>& GetBoard() const;
    const std::shared_ptr<CV50::TSprite>& GetBoardGlow() const;
    const std::shared_ptr<CV50::TSprite>& GetClosedSign() const;
    const std::shared_ptr<TSpriteText>& GetClosedText() const;

private:
    // The sprites the room adds to the sprite holder, in drawing order within a layer.
    std::vector<std::shared_ptr<CV50::TSprite>> Sprites() const;

    std::shared_ptr<CV50::TSprite> mFloor, mWall, mCentreTable, mCentreTableTop, mRightTable, mLeftTable, mCounter,
        mKitchenFloor, mFloorDecoration, mFoodHolderTables[2], mCustomerTables[3], mGreenBin, mTrashBinFront,
        mDecorations[3];
    std::unique_ptr<TDishBoard> mDishBoard;
    std::unique_ptr<TClosedSign> mClosedSign;
};
