// TPSRoom01.
#include "pirate/room.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "pirate/sprites.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/room_level_parts.h"
#include "shell/user_data.h"

namespace {

constexpr const char* kRoomFolder = "restaurants/pirate_ship/";
constexpr const char* kBoardOn = "restaurants/pirate_ship/interior/dish_of_the_day_on";
constexpr const char* kBoardOff = "restaurants/pirate_ship/interior/dish_of_the_day_off";

const TLevelData& RoomRecord()
{
    // The fallback is static because the function returns a reference; a local record would be
    // gone by the time the caller read it. Without player data the room is thus built from a
    // default record.
    static const TLevelData kNone;
    const TUserData* user = TUserData::GetInstance();
    return user ? user->mCurrentRecord : kNone;
}

// The place and layer of a room piece's picture: its centre, and with neither the origin on
// layer 0, as a picture of the room only shows.
CV50::TVec2 PiecePlace(const TiXmlElement* place)
{
    // Each coordinate has its own default: pos_x 12 without pos_y gives (12, 0).
    return CV50::TVec2(buildRead::Float(place, "pos_x", buildRead::kOffset, buildRead::Or{0.0f}),
                       buildRead::Float(place, "pos_y", buildRead::kOffset, buildRead::Or{0.0f}));
}

int PieceLayer(const TiXmlElement* place)
{
    return buildRead::Int(place, "layer", buildRead::kLayer, buildRead::Or{0});
}

// A sprite with the picture (none for a null name) placed by the named element (left at the
// origin on layer 0 for a null name; a missing element is a fault).
std::shared_ptr<CV50::TSprite> RoomPiece(const TiXmlElement* interior, const char* picture, const char* element)
{
    // A null picture still gives a sprite, just without a texture. Callers can therefore list and
    // place a piece that isn't bought without a special case.
    auto sprite = CV50::TSprite::Create(0, picture ? fx::Texture(CV50::str(picture), true) : nullptr);
    if (const TiXmlElement* place = element ? buildRead::Child(interior, element) : nullptr) {
        PSSprites::Place(*sprite, PiecePlace(place));
        sprite->SetLayer(PieceLayer(place), false);
    }
    return sprite;
}

CV50::str RoomPicture(const char* name)
{
    // The string is returned by value, so a get_utf8() pointer taken from it lasts until the end
    // of the full expression. Passing it straight to RoomPiece is fine; keeping it in a variable
    // for a later statement would leave it dangling.
    return CV50::str(kRoomFolder) + name;
}

// Upgrade level 1 or 2 chooses the first or second picture with its own element; others none.
std::shared_ptr<CV50::TSprite> Choice(const TiXmlElement* interior, int upgrade, const char* first, const char* firstElement,
                                      const char* second, const char* secondElement)
{
    // For example, a kitchen floor upgrade of 2 shows floor_kitchen02 at the element
    // "floor_kitchen".
    if (upgrade == 1)
        return RoomPiece(interior, RoomPicture(first).get_utf8(), firstElement);
    if (upgrade == 2)
        return RoomPiece(interior, RoomPicture(second).get_utf8(), secondElement);
    // Level 0, or one above 2, gives a sprite without picture at the origin.
    return RoomPiece(interior, nullptr, nullptr);
}

} // namespace

TPSRoom01::TPSRoom01()
{
    // Init makes the dish board and all the sprites, so the board update and the registration have
    // to follow it.
    Init();
    UpdateDishOfTheDay();
    for (const auto& sprite : Sprites())
        fx::AddSprite(sprite);
    // The cars passing behind the room; the environment registry owns them.
    new TEnvRollercoaster();
    // The holder may be absent; the room is then built without telling it.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        holder->MarkDirty();
}

TPSRoom01::~TPSRoom01()
{
    // This empties the whole environment storage and not just the rollercoaster made in the
    // constructor, so other objects kept there go with the room.
    TStorage<TEnvObject, 0>::DestroyAll();
    for (const auto& sprite : Sprites())
        fx::RemoveSprite(sprite);
}

std::vector<std::shared_ptr<CV50::TSprite>> TPSRoom01::Sprites() const
{
    // The constructor adds and the destructor removes exactly this list, so a new room sprite has
    // to be entered here, at its place in the drawing order. The board's glow is not in it. The
    // entries share ownership with the members, and the call needs the board and the closed sign
    // that Init creates.
    return {mFloor,           mWall,           mCentreTable,    mCentreTableTop, mRightTable,       mLeftTable,
            mCounter,         mKitchenFloor,   mFloorDecoration, mDecorations[0], mDecorations[1],  mDecorations[2],
            GetClosedSign(),  GetClosedText(), mFoodHolderTables[0], mFoodHolderTables[1], mCustomerTables[0],
            mCustomerTables[1], mCustomerTables[2], mGreenBin, GetBoard(),      mTrashBinFront};
}

void TPSRoom01::Init()
{
    const TiXmlElement* interior = buildRead::Root(kFile, levelSources::kShipInterior.mRoot);
    // The upgrades are read here, while the room is built; Update doesn't look at them again, so a
    // later change in the record doesn't alter these pictures.
    const TLevelData& r = RoomRecord();
    // Picture numbers start at 1 and upgrades at 0: upgrade 0 shows wall01 and upgrade 2 shows
    // wall03. The zero in the name is fixed, so upgrade 9 would ask for wall010. The floor below
    // follows the same rule.
    mWall = RoomPiece(interior, CV50::str::getFormattedUnsafe("restaurants/pirate_ship/interior/wall0%d", r.mUpgWall + 1).get_utf8(),
                      "wall");
    mFloor = RoomPiece(interior,
                       CV50::str::getFormattedUnsafe("restaurants/pirate_ship/interior/floor0%d", r.mUpgFloor + 1).get_utf8(),
                       "floor");
    mGreenBin = RoomPiece(interior, RoomPicture("interior/greenbin01").get_utf8(), "greenbin");
    mTrashBinFront = RoomPiece(interior, RoomPicture("interior/trashbin_over").get_utf8(), "trashbin_over");
    // The board receives a sprite already placed and showing the lit picture, along with both
    // picture names to switch between.
    mDishBoard = std::make_unique<TDishBoard>(RoomPiece(interior, kBoardOn, "dish_of_the_day_on"), CV50::str(kBoardOn),
                                              CV50::str(kBoardOff));
    mCentreTable = RoomPiece(interior, RoomPicture("interior/center_table01").get_utf8(), "center_table01");
    // One name serves as both the picture and the element, so the two must stay equal in the files
    // and in interior.xml. Upgrade 0 takes center_table_w1, any other value center_table_w2.
    const char* top = r.mUpgVegetPlace == 0 ? "center_table_w1" : "center_table_w2";
    mCentreTableTop = RoomPiece(interior, RoomPicture((CV50::str("interior/") + top).get_utf8()).get_utf8(), top);
    mRightTable = RoomPiece(interior, RoomPicture("interior/right_table_raw").get_utf8(), "right_table_raw01");
    mLeftTable = RoomPiece(interior, RoomPicture("interior/left_table_raw").get_utf8(), "left_table_raw01");
    mClosedSign = std::make_unique<TClosedSign>(RoomPiece(interior, RoomPicture("interior/closed_rest").get_utf8(), "closed_rest"));
    // With two counters and more the counter is an empty picture.
    mCounter = RoomPiece(interior, r.mCounters >= 2 ? "ui/empty1" : RoomPicture("interior/counter1").get_utf8(), "counter1");
    // Both levels of the kitchen floor share one element, as do those of the floor decoration, so
    // an upgrade changes the picture but not the place. The three decorations below have an
    // element per level and may move.
    mKitchenFloor = Choice(interior, r.mUpgFloorKitchen, "interior/floor_kitchen01", "floor_kitchen",
                           "interior/floor_kitchen02", "floor_kitchen");
    mFloorDecoration = Choice(interior, r.mUpgFloorDecor, "interior/floor_decor01", "floor_decor",
                              "interior/floor_decor02", "floor_decor");
    mDecorations[0] = Choice(interior, r.mUpgInterior01, "interior/decor101", "interior01_1", "interior/decor102", "interior01_2");
    mDecorations[1] = Choice(interior, r.mUpgInterior02, "interior/decor201", "interior02_1", "interior/decor202", "interior02_2");
    mDecorations[2] = Choice(interior, r.mUpgInterior03, "interior/decor301", "interior03_1", "interior/decor302", "interior03_2");
    // The heater upgrade adds tables one by one: 0 shows none, 1 the first, 2 or more both.
    mFoodHolderTables[0] = r.mUpgHeater != 0 ? RoomPiece(interior, RoomPicture("objects/food_holder_st/food_holder01").get_utf8(),
                                                         "food_holder_table01")
                                             : RoomPiece(interior, nullptr, nullptr);
    mFoodHolderTables[1] = r.mUpgHeater >= 2 ? RoomPiece(interior, RoomPicture("objects/food_holder_st/food_holder02").get_utf8(),
                                                         "food_holder_table02")
                                             : RoomPiece(interior, nullptr, nullptr);
    // All three table sprites are created whatever the count. With 2 tables the third has no
    // picture but is still placed by its element, so interior.xml needs all three elements.
    const int tables = CustomerTableCount();
    for (int n = 0; n < 3; ++n)
        mCustomerTables[n] =
            RoomPiece(interior, n < tables ? RoomPicture("chairs/table01").get_utf8() : nullptr, kCustomerTableElements[n]);

    // The text needs the closed sign made above. Its layer and position come from its own element,
    // apart from the sign's; without that element no text is set.
    if (const TiXmlElement* closed = buildRead::Child(interior, "closed_rest_text"))
        mClosedSign->SetText(PieceLayer(closed), PiecePlace(closed), "fonts/arial.mvec");
}

const std::shared_ptr<CV50::TSprite>& TPSRoom01::GetBoard() const
{
    // The board exists from Init on, so this and the three getters below must not be called before
    // it.
    return mDishBoard->GetBoard();
}

const std::shared_ptr<CV50::TSprite>& TPSRoom01::GetBoardGlow() const
{
    return mDishBoard->GetGlow();
}

const std::shared_ptr<CV50::TSprite>& TPSRoom01::GetClosedSign() const
{
    return mClosedSign->GetSign();
}

const std::shared_ptr<TSpriteText>& TPSRoom01::GetClosedText() const
{
    return mClosedSign->GetLabel();
}

void TPSRoom01::HighLight(bool on)
{
    mDishBoard->HighLight(on);
}

void TPSRoom01::UpdateDishOfTheDay()
{
    // The constructor calls this while the object is still a TPSRoom01, so an override in a
    // derived class would not run at that point.
    mDishBoard->UpdateDishOfTheDay();
}

void TPSRoom01::Update(float dt)
{
    mClosedSign->Update();
    mDishBoard->Update(dt);
    // The environment objects get their time from the room's own update, so the cars stand still
    // while the room isn't updated, unless something else calls Process.
    TEnvObject::Process(dt);
}
