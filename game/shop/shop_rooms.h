// The shop rooms: the part of the shop's still restaurant that purchases never change: the
// four border strips of the frame, the counter, the centre table, the raw-ingredient tables,
// the green bin, the dish-of-the-day stand switched off, one customer table per two seats of
// the level just played (at most three) and a few pieces of some worlds only (the ship's
// trash-bin overlay and shutters, the cook of the log ride and the gold mine), and the room's
// props (restaurant/room_props.h) held where they start, as the scene is still. Each piece is a
// sprite of the global sprite holder placed by the world's interior file; the borders (and the
// pirate ship's trash-bin overlay and shutters) keep full colour while the rest is dimmed.
// TSHRoom01 is the pirate ship's, TSHRoom02 the haunted house's, the submarine's and the tree
// tops', TSHRoomLogRide the log ride's and the gold mine's. Main thread only.
#pragma once
#include "core/color.h"
#include "core/str.h"
#include "restaurant/object.h"

#include <memory>
#include <vector>

class TRoomProps;
namespace CV50 {
class TSprite;
}

class TSHRoom : public TLRObject {
public:
    // When a piece gets its picture.
    enum eCondition { kAlways, kMeatProd2, kNoVegetPlace, kVegetPlace, kShutters, kSeatsOver0, kSeatsOver2, kSeatsOver4 };
    struct TPiece {
        const char* mElement;
        const char* mTexture;
        eCondition mCondition = kAlways;
        bool mTinted = true;
    };

    ~TSHRoom() override;

    eObjectID GetObjectID() const override { return kObjectRoom; }
    bool IsObjectID(eObjectID id) const override { return id == kObjectRoom; }
    // Every tinted piece takes the colour; the borders keep theirs.
    virtual void SetTint(CV50::TColor colour);

    // The piece of that element ("counter1", "shop_border_top" ...); null for none.
    CV50::TSprite* GetPiece(const char* element) const;
    // Whether the piece got its picture: its condition held and its element was found.
    bool IsShown(const char* element) const;
    const TRoomProps& GetProps() const { return *mProps; }

protected:
    // Builds every piece from the interior file; the pieces go into the sprite holder.
    TSHRoom(const char* interiorFile, std::vector<TPiece> pieces);
    // The cook at her table ("granny_table", "granny"), from the file and the level element the
    // kitchen builds her from, standing still.
    void AddCook();

private:
    void Init(const char* interiorFile);

    std::vector<TPiece> mPieces;
    std::vector<std::shared_ptr<CV50::TSprite>> mSprites;
    std::vector<bool> mShown;
    std::unique_ptr<TRoomProps> mProps;
};

// Dimmed by the pirate ship's scene, which tints every object of it.
class TSHRoom01 : public TSHRoom {
public:
    TSHRoom01();
    void SetTint(const CV50::TColor& colour) override { TSHRoom::SetTint(CV50::TColor(colour)); }
};

// Dims itself; the scene's tint of every object leaves it as it is.
class TSHRoom02 : public TSHRoom {
public:
    TSHRoom02();
};

class TSHRoomLogRide : public TSHRoom {
public:
    TSHRoomLogRide();
};
