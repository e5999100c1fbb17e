// The shop rooms: a piece whose condition fails keeps a sprite without a picture; a missing
// interior file or element is reported and leaves its pieces out.
#include "shop/shop_rooms.h"

#include "framework/build_read.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "fs/xml.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/room_props.h"
#include "shell/user_data.h"
#include "shop/shop_file.h"
#include "shop/shop_object.h"

#include <tinyxml.h>

using CV50::str;

namespace {

// The pieces every room has, first.
const std::vector<TSHRoom::TPiece> kBorders = {
    {"shop_border_bottom", "shop/border_bottom", TSHRoom::kAlways, false},
    {"shop_border_top", "shop/border_top", TSHRoom::kAlways, false},
    {"shop_border_left", "shop/border_left", TSHRoom::kAlways, false},
    {"shop_border_right", "shop/border_right", TSHRoom::kAlways, false},
};
// All three rows name the same picture; they differ in the interior element, which gives the
// place, and in the seat count that switches the picture on. With three seats the first two tables
// get a picture and the third stays bare.
const std::vector<TSHRoom::TPiece> kCustomerTables = {
    {"customer_table01", "restaurants/{world}/chairs/table01", TSHRoom::kSeatsOver0},
    {"customer_table02", "restaurants/{world}/chairs/table01", TSHRoom::kSeatsOver2},
    {"customer_table03", "restaurants/{world}/chairs/table01", TSHRoom::kSeatsOver4},
};

// Worlds 2 to 6 draw their centre table as the level does: the plain one, or the one with the
// second work place once the previous level had it, each at its own element.
const TSHRoom::TPiece kCentreTables[2] = {
    {"center_table_w1", "restaurants/{world}/interior/center_table_w1", TSHRoom::kNoVegetPlace},
    {"center_table_w2", "restaurants/{world}/interior/center_table_w2", TSHRoom::kVegetPlace},
};

// Fixes the order for every room: borders, the room's own pieces, customer tables. The constructor
// adds the sprites to the holder in this same order.
std::vector<TSHRoom::TPiece> Pieces(std::vector<TSHRoom::TPiece> const& own)
{
    std::vector<TSHRoom::TPiece> pieces = kBorders;
    pieces.insert(pieces.end(), own.begin(), own.end());
    pieces.insert(pieces.end(), kCustomerTables.begin(), kCustomerTables.end());
    return pieces;
}

// The seats of the level just played: the child elements of its "places".
int PreviousSeats()
{
    // Each missing link (no player, no previous level, no "places") gives zero seats, so no
    // customer table gets a picture then.
    TUserData* player = TUserData::GetInstance();
    const TiXmlElement* level = player ? player->mPrevLevelElement : nullptr;
    const TiXmlElement* places = level ? level->FirstChildElement("places") : nullptr;
    int seats = 0;
    for (const TiXmlElement* seat = places ? places->FirstChildElement() : nullptr; seat;
         seat = seat->NextSiblingElement())
        ++seats;
    return seats;
}

// The upgrade conditions read the record of the previous level, while the shutters go by the
// current level number. Without a player the upgrade tests fail, except kNoVegetPlace: it is the
// exact opposite of kVegetPlace, so one of the two centre tables always has its condition met and
// never both.
bool Holds(TSHRoom::eCondition condition)
{
    TUserData* player = TUserData::GetInstance();
    switch (condition) {
    case TSHRoom::kAlways: return true;
    case TSHRoom::kMeatProd2: return player && player->mPreviousRecord.mUpgMeatProd2 != 0;
    case TSHRoom::kNoVegetPlace: return !player || player->mPreviousRecord.mUpgVegetPlace == 0;
    case TSHRoom::kVegetPlace: return player && player->mPreviousRecord.mUpgVegetPlace != 0;
    case TSHRoom::kShutters: return player && player->GetCurrLevelNum() <= 6;
    case TSHRoom::kSeatsOver0: return PreviousSeats() > 0;
    case TSHRoom::kSeatsOver2: return PreviousSeats() > 2;
    case TSHRoom::kSeatsOver4: return PreviousSeats() > 4;
    }
    // Reached only by a value outside the enumeration; a new condition needs its own case above or
    // its pieces stay without a picture.
    return false;
}

} // namespace

// Init runs in the base constructor, so the bodies of the derived constructors already find every
// listed piece built and in the holder. Init also sets mProps whether or not the interior was
// found, which is why it is used below without a check.
TSHRoom::TSHRoom(const char* interiorFile, std::vector<TPiece> pieces) : mPieces(std::move(pieces))
{
    Init(interiorFile);
    // The props first: on the layer of what hangs on the wall, they pass behind it.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        for (auto const& sprite : mProps->GetSprites())
            holder->AddChild(sprite);
        for (auto const& sprite : mSprites)
            holder->AddChild(sprite);
    }
}

TSHRoom::~TSHRoom()
{
    // Undoes the constructor's additions. The cook's two sprites leave here as well, since AddCook
    // appends them to mSprites.
    if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) {
        for (auto const& sprite : mProps->GetSprites())
            holder->RemoveChild(sprite);
        for (auto const& sprite : mSprites)
            holder->RemoveChild(sprite);
    }
}

void TSHRoom::Init(const char* interiorFile)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(str(interiorFile)) : nullptr;
    const TiXmlElement* interior = document ? document->FirstChildElement("interior") : nullptr;
    // A missing interior is reported once here; the check on each piece below asks for the
    // interior first, so it does not repeat the report for every piece.
    if (!interior)
        shopfile::ReportMissing(str(interiorFile), str("interior"));
    // Made even from a null element, because the constructor, the destructor, SetTint and GetProps
    // all dereference it.
    mProps = std::make_unique<TRoomProps>(interior);
    for (TPiece const& piece : mPieces) {
        // The sprite and its flag are pushed before anything can skip the piece, so mPieces,
        // mSprites and mShown stay aligned by index. A piece whose element is missing therefore
        // still has a sprite, only without picture or place.
        std::shared_ptr<CV50::TSprite> sprite = CV50::TSprite::Create(0, nullptr);
        mSprites.push_back(sprite);
        mShown.push_back(false);
        // Looked up before the condition is tested, so a missing element is reported even when its
        // piece would not be shown.
        const TiXmlElement* element = interior ? interior->FirstChildElement(piece.mElement) : nullptr;
        if (interior && !element)
            shopfile::ReportMissing(str(interiorFile), str(piece.mElement));
        if (!element)
            continue;
        // The customer tables are placed whatever the seats; only their picture depends on them.
        if (Holds(piece.mCondition)) {
            sprite->SetTexture(shopfile::Picture(str(piece.mTexture)));
            mShown.back() = true;
        } else if (piece.mCondition < kSeatsOver0) {
            // Relies on the order of eCondition: the three seat conditions come last, so
            // everything below kSeatsOver0 is skipped unplaced. A new condition belongs before
            // kSeatsOver0 unless its pieces should be placed while bare.
            continue;
        }
        // Replaces the whole draw specification, colour included, so a tint has to be applied
        // after Init and not before.
        sprite->GetDrawSpec() = CV50::TDrawSpec(
            CV50::TVec2(shopfile::Float(element, "pos_x", contentNumber::kCoordinate), shopfile::Float(element, "pos_y", contentNumber::kCoordinate)), 1, 1, 0);
        sprite->SetLayer(shopfile::Int(element, "layer", contentNumber::kLayer), false);
    }
}

// Works after the constructor has filled the holder, so it adds its own two sprites there. A tint
// reaches them only if SetTint is called afterwards.
void TSHRoom::AddCook()
{
    str file("config/{world}/o_granny.xml");
    // The name is changed in place, so the lookup and any report below both use the resolved path.
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    TUserData* player = TUserData::GetInstance();
    // The level element follows the second work place of the previous level: "level0" without a
    // player or without the upgrade, "level1" when the field is 1.
    const str level = str::getFormatted("level%d", player ? player->mPreviousRecord.mUpgVegetPlace : 0);
    const TiXmlElement* element = root ? root->FirstChildElement(level.get_utf8()) : nullptr;
    // Also taken when the file itself is missing. Nothing has been created yet, so GetPiece gives
    // null for both "granny_table" and "granny".
    if (!element) {
        shopfile::ReportMissing(file, level);
        return;
    }
    // Her table, and her on its layer plus one at her offset, as the kitchen stands them.
    const CV50::TVec2 at = buildRead::Pair(element, "pos", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    const int layer = buildRead::Int(element, "layer", buildRead::kLayer, buildRead::Or{0});
    // The pictures come from the root and the place from the level element, so every level shares
    // the same art and only moves it.
    std::shared_ptr<CV50::TSprite> table =
        CV50::TSprite::Create(layer, shopfile::Picture(buildRead::Text(root, "texture_table", buildRead::Or{""})));
    kitchenArt::Place(*table, at);
    std::shared_ptr<CV50::TAnimatedSprite> cook = CV50::TAnimatedSprite::Create(layer + 1);
    if (resources)
        cook->SetTexture(resources->GetAnimTexture(buildRead::Text(root, "texture_granny_stand", buildRead::Or{""}), false));
    cook->Play(str("idle"));
    // Relative to the table: a table at (300, 200) with an offset of (10, -40) puts her at (310,
    // 160).
    const CV50::TVec2 offset = buildRead::Pair(root, "offset_granny", buildRead::kOffset, buildRead::kOffset, buildRead::Or{CV50::TVec2()});
    kitchenArt::Place(*cook, CV50::TVec2(at.x + offset.x, at.y + offset.y));
    // The cook's pointer is converted to the base type so that both fit one list; the shared
    // pointers kept in mSprites hold the sprites alive after this method returns.
    for (std::shared_ptr<CV50::TSprite> sprite : {table, std::shared_ptr<CV50::TSprite>(cook)}) {
        // The texture name stays empty because Init, its only reader, has already run. The
        // defaults of TPiece make both pieces tinted, so SetTint dims them with the room.
        mPieces.push_back({sprite == table ? "granny_table" : "granny", ""});
        mSprites.push_back(sprite);
        mShown.push_back(true);
        if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
            holder->AddChild(sprite);
    }
}

void TSHRoom::SetTint(CV50::TColor colour)
{
    // The props have no exemption from the tint. For the pieces the colour is assigned, not
    // multiplied, so calling this again replaces the earlier tint instead of darkening it further.
    mProps->SetTint(colour);
    for (size_t i = 0; i < mPieces.size(); ++i)
        if (mPieces[i].mTinted)
            mSprites[i]->GetDrawSpec().mColor = colour;
}

// Compares the text of the names, not the pointers, so the name passed in must not be null. The
// room keeps ownership: the result is valid only as long as the room lives.
CV50::TSprite* TSHRoom::GetPiece(const char* element) const
{
    for (size_t i = 0; i < mPieces.size(); ++i)
        if (std::string_view(mPieces[i].mElement) == element)
            return mSprites[i].get();
    return nullptr;
}

bool TSHRoom::IsShown(const char* element) const
{
    // False covers both an unknown name and a known piece left without a picture; GetPiece tells
    // the two apart.
    for (size_t i = 0; i < mPieces.size(); ++i)
        if (std::string_view(mPieces[i].mElement) == element)
            return mShown[i];
    return false;
}

// Both raw-ingredient tables on the right use one picture, and the second appears only with the
// kMeatProd2 upgrade. The element named "dish_of_the_day_on" deliberately gets the "off" picture,
// since only its place is taken from the element. This constructor applies no tint.
TSHRoom01::TSHRoom01()
    : TSHRoom("config/pirate_ship/interior.xml",
              Pieces({
                  {"counter1", "restaurants/pirate_ship/interior/counter1"},
                  {"center_table01", "restaurants/pirate_ship/interior/center_table01"},
                  {"right_table_raw01", "restaurants/pirate_ship/interior/right_table_raw"},
                  {"left_table_raw01", "restaurants/pirate_ship/interior/left_table_raw"},
                  {"trashbin_over", "restaurants/pirate_ship/interior/trashbin_over", kAlways, false},
                  {"right_table_raw02", "restaurants/pirate_ship/interior/right_table_raw", kMeatProd2},
                  {"greenbin", "restaurants/pirate_ship/interior/greenbin01"},
                  {"dish_of_the_day_on", "restaurants/pirate_ship/interior/dish_of_the_day_off"},
                  {"shutters", "restaurants/pirate_ship/interior/shutters", kShutters, false},
              }))
{
}

// Both centre tables are listed, and their opposite conditions leave one of them bare. Both
// elements still have to exist in the interior file, or the absent one is reported.
TSHRoom02::TSHRoom02()
    : TSHRoom("config/{world}/interior.xml",
              Pieces({
                  {"counter1", "restaurants/{world}/interior/counter1"},
                  kCentreTables[0],
                  kCentreTables[1],
                  {"right_table_raw01", "restaurants/{world}/interior/right_table_raw"},
                  {"left_table_raw01", "restaurants/{world}/interior/left_table_raw"},
                  {"greenbin", "restaurants/{world}/interior/greenbin01"},
                  {"dish_of_the_day_on", "restaurants/{world}/interior/dish_of_the_day_off"},
              }))
{
    // Runs after the base constructor, once the pieces exist; the borders are marked untinted and
    // keep their colour.
    SetTint(TSHShopObject::kDimmed);
}

// Differs from TSHRoom02 by the second raw-ingredient table on the right, tied to kMeatProd2, and
// by the cook.
TSHRoomLogRide::TSHRoomLogRide()
    : TSHRoom("config/{world}/interior.xml",
              Pieces({
                  {"counter1", "restaurants/{world}/interior/counter1"},
                  kCentreTables[0],
                  kCentreTables[1],
                  {"right_table_raw01", "restaurants/{world}/interior/right_table_raw"},
                  {"right_table_raw02", "restaurants/{world}/interior/right_table_raw", kMeatProd2},
                  {"left_table_raw01", "restaurants/{world}/interior/left_table_raw"},
                  {"greenbin", "restaurants/{world}/interior/greenbin01"},
                  {"dish_of_the_day_on", "restaurants/{world}/interior/dish_of_the_day_off"},
              }))
{
    // Has to come before the tint, or the cook and her table would stay at full colour.
    AddCook();
    SetTint(TSHShopObject::kDimmed);
}
