// TLRRoom01: the pictures by upgrade, the seat count's tables, the board, the closed sign and
// the rollercoaster behind the room.
// A missing interior file or "closed_rest_text" element is reported; the room is then drawn
// without the layout it lacks, and the level still runs.
#include "restaurant/room.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "framework/bezier_function_union.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/storage.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/room_props.h"
#include "shell/user_data.h"

#include <tinyxml.h>

using CV50::str;

namespace {

constexpr const char* kInteriorFile = "config/{world}/interior.xml";
constexpr const char* kBlinkCurve = "config/curves/fx_item_blink.xml";
constexpr const char* kBoardOn = "restaurants/{world}/interior/dish_of_the_day_on";
constexpr const char* kBoardOff = "restaurants/{world}/interior/dish_of_the_day_off";
constexpr float kGlowAlpha = 0.5f;
// The closed text's layout box and the rectangle it is drawn in around its element's point.
constexpr int kClosedBoxWidth = 100, kClosedBoxHeight = 50;
constexpr unsigned kClosedLineHeight = 20;
constexpr int kClosedHalfWidth = 60, kClosedHalfHeight = 20;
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

float RoomAttr(const TiXmlElement* element, const char* name)
{
    double value = 0;
    return element && element->QueryDoubleAttribute(name, &value) == TIXML_SUCCESS ? float(value) : 0.0f;
}

// Places the sprite by the element's child of that name (by the element itself for an empty
// name): position, scale 1, alpha 1, no flags, and its layer. Nothing without such a child.
void SetRoomParams(const TiXmlElement* element, const char* name, CV50::TSprite& sprite)
{
    if (element && *name)
        element = element->FirstChildElement(name);
    if (!element)
        return;
    const int32_t blend = sprite.GetDrawSpec().mBlendMode;
    sprite.GetDrawSpec() = CV50::TDrawSpec(CV50::TVec2(RoomAttr(element, "pos_x"), RoomAttr(element, "pos_y")), 1, 1, 0);
    sprite.GetDrawSpec().mBlendMode = blend;
    sprite.SetLayer(int(RoomAttr(element, "layer")));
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

// The seats of the current level: the children of its "places" element.
int SeatCount()
{
    const TiXmlElement* level = TUserData::GetInstance()->mLevelElement;
    const TiXmlElement* places = level ? level->FirstChildElement("places") : nullptr;
    int count = 0;
    for (const TiXmlElement* place = places ? places->FirstChildElement() : nullptr; place;
         place = place->NextSiblingElement())
        ++count;
    return count;
}

} // namespace

TLRRoom01::TLRRoom01()
{
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mBlink.reset(resources->GetBezierUnion(str(kBlinkCurve)));
    if (mBlink)
        mBlink->Start(false);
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
                                   mClosedSign,         mClosedText,         mFoodHolderTables[0], mFoodHolderTables[1],
                                   mCustomerTables[0],  mCustomerTables[1],  mCustomerTables[2], mGreenBin,
                                   mBoard,              mTrashBinFront,      mCentreTable,       mFreshBox});
    return sprites;
}

void TLRRoom01::Init()
{
    TResourceManager* resources = TResourceManager::GetInstance();
    const str file = RoomWorldName(kInteriorFile);
    CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->FirstChildElement("interior") : nullptr;
    if (!root)
        CV50::qnWriteDbg("ERROR: " + file + " is missing or has no element interior; the room has no layout");
    const TLevelData& r = RoomRecord();

    const str wall = str::getFormatted("restaurants/{world}/interior/wall0%d", r.mUpgWall + 1);
    const str floor = str::getFormatted("restaurants/{world}/interior/floor0%d", r.mUpgFloor + 1);
    mWall = RoomPicture(root, wall.get_utf8(), "wall");
    mFloor = RoomPicture(root, floor.get_utf8(), "floor");
    mProps = std::make_unique<TRoomProps>(root);
    mGreenBin = RoomPicture(root, "restaurants/{world}/interior/greenbin01", "greenbin");
    mTrashBinFront = RoomPicture(root, "restaurants/{world}/interior/trashbin_over", "trashbin_over");
    mBoardOff = RoomTexture(kBoardOff);
    mBoard = RoomPicture(root, kBoardOn, "dish_of_the_day_on");
    mBoardOn = mBoard->GetTexture();
    mBoardGlow = CV50::TSprite::Create(1, fx::Texture(RoomWorldName(kBoardOn), false));
    mBoardGlow->GetDrawSpec().mAlpha = kGlowAlpha;
    mBoardGlow->GetDrawSpec().mBlendMode = CV50::kBlendAdditiveAlpha;
    mBoardGlow->SetVisible(false);
    mBoard->AddChild(mBoardGlow);
    mRightRawTable = RoomPicture(root, "restaurants/{world}/interior/right_table_raw", "right_table_raw01");
    mLeftRawTable = RoomPicture(root, "restaurants/{world}/interior/left_table_raw", "left_table_raw01");
    mClosedSign = RoomPicture(root, "restaurants/{world}/interior/closed_rest", "closed_rest");
    mClosedSign->SetVisible(false);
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

    // One table for up to two seats: tables 1, 2 and 3 stand from 1, 3 and 5 seats on.
    const int seats = SeatCount();
    const char* const tableElements[3] = {"customer_table01", "customer_table02", "customer_table03"};
    for (int n = 0; n < 3; ++n)
        mCustomerTables[n] =
            RoomPicture(root, seats > 2 * n ? "restaurants/{world}/chairs/table01" : nullptr, tableElements[n]);

    mClosedText = TSpriteText::Create(0);
    mClosedText->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    mClosedText->SetVisible(false);
    const TiXmlElement* closed = root ? root->FirstChildElement("closed_rest_text") : nullptr;
    if (!closed) {
        CV50::qnWriteDbg("ERROR: " + file + " has no element closed_rest_text; the closed sign has no text");
        return;
    }
    mClosedText->SetLayer(int(RoomAttr(closed, "layer")));
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const str text = platform && platform->IsStringTableLoaded()
                         ? platform->GetStringTable()->GetString(str("closed_rest"))
                         : str("closed_rest");
    // Black unless the mark-up colours it.
    mClosedText->mText = CV50::TTextGraphic::Create(text, kClosedBoxWidth, kClosedBoxHeight,
                                                    CV50::TTextGraphic::kCenter | CV50::TTextGraphic::kVCenter,
                                                    str(kClosedFont), kClosedLineHeight, CV50::TColor(0, 0, 0, 1));
    const float x = RoomAttr(closed, "pos_x");
    const float y = RoomAttr(closed, "pos_y");
    mClosedText->mLeft = int(x - kClosedHalfWidth);
    mClosedText->mTop = int(y - kClosedHalfHeight);
    mClosedText->mRight = int(x + kClosedHalfWidth);
    mClosedText->mBottom = int(y + kClosedHalfHeight);
    mClosedText->GetDrawSpec().mAlpha = 1.0f;
}

void TLRRoom01::Update(float dt)
{
    TEnvObject::Process(dt);
    mProps->Update(dt);
    if (TUserData::GetInstance()->GetLevelTime() <= 0.0f) {
        mClosedSign->SetVisible(true);
        mClosedText->SetVisible(true);
    }
    if (mGlowing && mBlink) {
        mBlink->Advance(dt);
        mBoardGlow->GetDrawSpec().mAlpha = mBlink->getValue(str("alpha"), 0.0f);
        if (mBlink->IsComplete())
            mBlink->Start(false);
    }
    UpdateDishOfTheDay();
}

void TLRRoom01::UpdateDishOfTheDay()
{
    if (RoomRecord().mDishDay1Count != 0) {
        mBoard->SetTexture(mBoardOn);
    } else {
        mBoard->SetTexture(mBoardOff);
        mBoardGlow->SetVisible(false);
    }
}

void TLRRoom01::HighLight(bool on)
{
    if (on && !mGlowing && RoomRecord().mDishDay1Count != 0 && mBlink)
        mBlink->Start(false);
    mBoardGlow->SetVisible(on);
    mGlowing = on;
    TLRObject::HighLight(on);
}
