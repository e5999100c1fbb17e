// TLRRoom01: the pictures by upgrade, the seat count's tables, the board, the closed sign and
// the rollercoaster behind the room.
// The interior file's root is a fault of the build when missing; each picture's element may be
// left out (the picture is then unplaced, or stands at 0 on layer 0 where its values are), and a
// missing "closed_rest_text" is named once a run: the closed sign has no text.
#include "restaurant/room.h"

#include "assets/asset_faults.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "render/sprite.h"
#include "restaurant/level_sources.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/room_level_parts.h"
#include "restaurant/room_props.h"
#include "shell/user_data.h"

using CV50::str;

namespace {

constexpr const char* kInteriorFile = levelSources::kInterior.mFile;
constexpr const char* kBoardOn = "restaurants/{world}/interior/dish_of_the_day_on";
constexpr const char* kBoardOff = "restaurants/{world}/interior/dish_of_the_day_off";
constexpr const char* kClosedFont = "fonts/vagrounded.mvec";

str RoomWorldName(const char* name)
{
    str text(name);
    TResourceManager::ReplaceWorldName(text);
    return text;
}

std::shared_ptr<CV50::TTexture> RoomTexture(const char* name)
{
    return fx::Texture(RoomWorldName(name), true);
}

TLevelData& RoomRecord()
{
    return TUserData::GetInstance()->mCurrentRecord;
}

// The element's "pos_x" and "pos_y", on the screen or near it (0 when left out).
CV50::TVec2 RoomPosition(const TiXmlElement* element)
{
    return CV50::TVec2(buildRead::Float(element, "pos_x", buildRead::kOffset, buildRead::Or{0.0f}),
                       buildRead::Float(element, "pos_y", buildRead::kOffset, buildRead::Or{0.0f}));
}

int RoomLayer(const TiXmlElement* element)
{
    return buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0});
}

// Places the sprite by the element's child of that name (by the element itself for an empty
// name): position, scale 1, alpha 1, no flags, and its layer. Nothing without such a child.
void SetRoomParams(const TiXmlElement* element, const char* name, CV50::TSprite& sprite)
{
    if (*name)
        element = buildRead::OptionalChild(element, str(name));
    if (!element)
        return;
    const int32_t blend = sprite.GetDrawSpec().mBlendMode;
    sprite.GetDrawSpec() = CV50::TDrawSpec(RoomPosition(element), 1, 1, 0);
    sprite.GetDrawSpec().mBlendMode = blend;
    sprite.SetLayer(RoomLayer(element));
}

// A picture on layer 0 with the texture (none for a null name), placed by the element when one
// is named.
std::shared_ptr<CV50::TSprite> RoomPicture(const TiXmlElement* root, const char* texture, const char* element)
{
    auto sprite = CV50::TSprite::Create(0, texture ? RoomTexture(texture) : nullptr);
    sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    if (element)
        SetRoomParams(root, element, *sprite);
    return sprite;
}

// An upgrade's picture by its level: the texture and element of levels 1 and 2; any other
// level leaves the picture empty and unplaced.
std::shared_ptr<CV50::TSprite> UpgradePicture(const TiXmlElement* root, int level, const char* texture1,
                                       const char* element1, const char* texture2, const char* element2)
{
    if (level == 1)
        return RoomPicture(root, texture1, element1);
    if (level == 2)
        return RoomPicture(root, texture2, element2);
    return RoomPicture(root, nullptr, nullptr);
}

} // namespace

TLRRoom01::TLRRoom01()
{
    Init();
    UpdateDishOfTheDay();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        for (const auto& sprite : Sprites())
            holder->AddChild(sprite);
    // The cars passing behind the room; the environment registry owns them.
    new TEnvRollercoaster();
}

TLRRoom01::~TLRRoom01()
{
    TStorage<TEnvObject, 0>::DestroyAll();
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
        for (const auto& sprite : Sprites())
            holder->RemoveChild(sprite);
}

std::vector<std::shared_ptr<CV50::TSprite>> TLRRoom01::Sprites() const
{
    // The props come right after the wall: on the layer of what hangs on it, they pass behind it.
    std::vector<std::shared_ptr<CV50::TSprite>> sprites = {mFloor, mWall};
    sprites.insert(sprites.end(), mProps->GetSprites().begin(), mProps->GetSprites().end());
    sprites.insert(sprites.end(), {mRightRawTable,      mLeftRawTable,       mCounter,           mKitchenFloor,
                                   mFloorDecoration,    mDecorations[0],     mDecorations[1],    mDecorations[2],
                                   GetClosedSign(),     GetClosedText(),     mFoodHolderTables[0], mFoodHolderTables[1],
                                   mCustomerTables[0],  mCustomerTables[1],  mCustomerTables[2], mGreenBin,
                                   GetBoard(),          mTrashBinFront,      mCentreTable,       mFreshBox});
    return sprites;
}

void TLRRoom01::Init()
{
    const str file = RoomWorldName(kInteriorFile);
    const TiXmlElement* root = buildRead::Root(file, "interior");
    const TLevelData& r = RoomRecord();

    const str wall = str::getFormatted("restaurants/{world}/interior/wall0%d", r.mUpgWall + 1);
    const str floor = str::getFormatted("restaurants/{world}/interior/floor0%d", r.mUpgFloor + 1);
    mWall = RoomPicture(root, wall.get_utf8(), "wall");
    mFloor = RoomPicture(root, floor.get_utf8(), "floor");
    mProps = std::make_unique<TRoomProps>(root);
    mGreenBin = RoomPicture(root, "restaurants/{world}/interior/greenbin01", "greenbin");
    mTrashBinFront = RoomPicture(root, "restaurants/{world}/interior/trashbin_over", "trashbin_over");
    mDishBoard = std::make_unique<TDishBoard>(RoomPicture(root, kBoardOn, "dish_of_the_day_on"), str(kBoardOn), str(kBoardOff));
    mRightRawTable = RoomPicture(root, "restaurants/{world}/interior/right_table_raw", "right_table_raw01");
    mLeftRawTable = RoomPicture(root, "restaurants/{world}/interior/left_table_raw", "left_table_raw01");
    mClosedSign = std::make_unique<TClosedSign>(RoomPicture(root, "restaurants/{world}/interior/closed_rest", "closed_rest"));
    mCounter = RoomPicture(root, "restaurants/{world}/interior/counter1", "counter1");

    mKitchenFloor = UpgradePicture(root, r.mUpgFloorKitchen, "restaurants/{world}/interior/floor_kitchen01", nullptr,
                            "restaurants/{world}/interior/floor_kitchen02", nullptr);
    SetRoomParams(root, "floor_kitchen", *mKitchenFloor);
    mDecorations[0] = UpgradePicture(root, r.mUpgInterior01, "restaurants/{world}/interior/decor101", "interior01_1",
                              "restaurants/{world}/interior/decor102", "interior01_2");
    mDecorations[1] = UpgradePicture(root, r.mUpgInterior02, "restaurants/{world}/interior/decor201", "interior02_1",
                              "restaurants/{world}/interior/decor202", "interior02_2");
    mDecorations[2] = UpgradePicture(root, r.mUpgInterior03, "restaurants/{world}/interior/decor301", "interior03_1",
                              "restaurants/{world}/interior/decor302", "interior03_2");
    mFloorDecoration = UpgradePicture(root, r.mUpgFloorDecor, "restaurants/{world}/interior/floor_decor01", nullptr,
                               "restaurants/{world}/interior/floor_decor02", nullptr);
    SetRoomParams(root, "floor_decor", *mFloorDecoration);

    const char* holder1 = r.mUpgHeater != 0 ? "restaurants/{world}/objects/food_holder_st/food_holder01" : nullptr;
    const char* holder2 = r.mUpgHeater > 1 ? "restaurants/{world}/objects/food_holder_st/food_holder02" : nullptr;
    mFoodHolderTables[0] = RoomPicture(root, holder1, holder1 ? "food_holder_table01" : nullptr);
    mFoodHolderTables[1] = RoomPicture(root, holder2, holder2 ? "food_holder_table02" : nullptr);
    mCentreTable = r.mUpgVegetPlace != 0 ? RoomPicture(root, "restaurants/{world}/interior/center_table_w2", "center_table_w2")
                                         : RoomPicture(root, "restaurants/{world}/interior/center_table_w1", "center_table_w1");
    const bool freshBox = r.mUpgMcFreshBox == 1;
    mFreshBox = RoomPicture(root, freshBox ? "restaurants/{world}/interior/fresh_box" : nullptr,
                        freshBox ? "mc_heart_keep" : nullptr);

    const int tables = CustomerTableCount();
    for (int n = 0; n < 3; ++n)
        mCustomerTables[n] =
            RoomPicture(root, n < tables ? "restaurants/{world}/chairs/table01" : nullptr, kCustomerTableElements[n]);

    const TiXmlElement* closed = buildRead::OptionalChild(root, "closed_rest_text");
    if (!closed) {
        if (root)
            CV50::qnWriteFaultOnce("ERROR: " + file + ": closed_rest_text: missing; the closed sign has no text");
        return;
    }
    mClosedSign->SetText(RoomLayer(closed), RoomPosition(closed), kClosedFont);
}

const std::shared_ptr<CV50::TSprite>& TLRRoom01::GetBoard() const
{
    return mDishBoard->GetBoard();
}

const std::shared_ptr<CV50::TSprite>& TLRRoom01::GetBoardGlow() const
{
    return mDishBoard->GetGlow();
}

const std::shared_ptr<CV50::TSprite>& TLRRoom01::GetClosedSign() const
{
    return mClosedSign->GetSign();
}

const std::shared_ptr<TSpriteText>& TLRRoom01::GetClosedText() const
{
    return mClosedSign->GetLabel();
}

void TLRRoom01::Update(float dt)
{
    TEnvObject::Process(dt);
    mProps->Update(dt);
    mClosedSign->Update();
    mDishBoard->Update(dt);
}

void TLRRoom01::UpdateDishOfTheDay()
{
    mDishBoard->UpdateDishOfTheDay();
}

void TLRRoom01::HighLight(bool on)
{
    // Here the blink starts over each time the board lights up; on the ship it goes on where it was.
    if (on)
        mDishBoard->RestartBlink();
    mDishBoard->HighLight(on);
    TLRObject::HighLight(on);
}
