// The shop scenes. A missing object file, root or "level<n>" element, supply element or "places"
// element leaves that object (or the seats) out with one "ERROR: " line; the shop still opens.
#include "shop/shop_level.h"

#include "core/debug.h"
#include "core/str.h"
#include "framework/content_number.h"
#include "framework/level_effects.h"
#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "pirate/customer_place.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "pirate/supply_st.h"
#include "pirate/trash_st.h"
#include "restaurant/customer_place.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/trashbin.h"
#include "shell/user_data.h"
#include "shop/shop_object.h"
#include "shop/shop_rooms.h"

#include <algorithm>
#include <tinyxml.h>

using CV50::str;

namespace {

using L = TLevelData;
using TRow = TSHRestaurantLevel::TRow;

const TLevelData& Previous()
{
    static const TLevelData kNone;
    TUserData* player = TUserData::GetInstance();
    return player ? player->mPreviousRecord : kNone;
}

// One seat of the level just played: its control point and its colour, 0 (grey) for a "type"
// outside 2 to 7.
struct TSeat {
    int mX = 0;
    int mY = 0;
    int mColour = 0;
};

// Reads the seats from the element of the level just played, in the order of the file. That order
// becomes the seat numbers in both kinds of scene. A missing player, level or "places" gives an
// empty list and one line in the log.
std::vector<TSeat> PreviousSeats()
{
    TUserData* player = TUserData::GetInstance();
    const TiXmlElement* level = player ? player->mPrevLevelElement : nullptr;
    const TiXmlElement* places = level ? level->FirstChildElement("places") : nullptr;
    if (!places) {
        CV50::qnWriteDbg("ERROR: the level just played has no element places; the shop shows no seats");
        return {};
    }
    std::vector<TSeat> seats;
    // Takes every child element, whatever its name.
    for (const TiXmlElement* place = places->FirstChildElement(); place; place = place->NextSiblingElement()) {
        using namespace contentNumber;
        const int type = Int(place, "type", kSmallCount);
        // Types 2 to 7 become colours 1 to 6; type 8, for one, becomes 0. Coordinates out of range
        // are moved to the nearer end, so the seat is still shown.
        seats.push_back({Int(place, "x", kCoordinate, 0, eOutOfRange::kClamp), Int(place, "y", kCoordinate, 0, eOutOfRange::kClamp),
                         type >= 2 && type <= 7 ? type - 1 : 0});
    }
    return seats;
}

std::unique_ptr<TLRObject> NewObject(TSHRestaurantLevel::eKind kind)
{
    // Create uses the result without a check, so a new kind of object needs its case here.
    switch (kind) {
    case TSHRestaurantLevel::kSource: return std::make_unique<TLRSource>();
    case TSHRestaurantLevel::kStation: return std::make_unique<TLRStation>();
    case TSHRestaurantLevel::kTrashbin: return std::make_unique<TLRTrashbin>();
    }
    return nullptr;
}

// The sources every world 2 to 6 has, in their order, then the world's own rows.
std::vector<TRow> Rows(std::vector<TRow> const& own)
{
    // Each condition points to a field of the level record, which Create reads to decide whether
    // the object appears and at which level.
    std::vector<TRow> rows = {
        {TSHRestaurantLevel::kSource, "config/{world}/o_ice.xml", &L::mUpgYoghurt2},
        {TSHRestaurantLevel::kSource, "config/{world}/o_snack_bottom.xml", &L::mUpgDonut},
        {TSHRestaurantLevel::kSource, "config/{world}/o_dessert.xml", &L::mUpgDessert},
        {TSHRestaurantLevel::kSource, "config/{world}/o_souse_1.xml", &L::mUpgSouse1},
        {TSHRestaurantLevel::kSource, "config/{world}/o_souse_2.xml", &L::mUpgSouse2},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    // The bin comes after the world's own rows and has no condition, so it does not depend on an
    // upgrade.
    rows.push_back({TSHRestaurantLevel::kTrashbin, "config/{world}/o_trashbin.xml"});
    return rows;
}

} // namespace

// Builds the scene in one go: the room first, then an object for each row whose upgrade is owned,
// and last the seats and the tint in Init. The list owns the room as well, and mRoom only points
// to it. Rows that Create turns down leave no gap in the list.
TSHRestaurantLevel::TSHRestaurantLevel(TSHRoom* room, std::vector<TRow> const& rows) : mRoom(room)
{
    mObjects.push_back(room);
    const TLevelData& previous = Previous();
    for (TRow const& row : rows)
        if (std::unique_ptr<TLRObject> object = Create(row, previous))
            mObjects.push_back(object.release());
    // Runs once the list is filled, because Init tints whatever is in it.
    Init();
}

TSHRestaurantLevel::~TSHRestaurantLevel()
{
    // Deletes the room and the seats too, as they are in the same list; nothing else may delete
    // them.
    for (TLRObject* object : mObjects)
        delete object;
    mObjects.clear();
    // A still scene runs no effects: the stations' quality marks, left in the level effects'
    // registries for a clean-up that never comes, end with it as they do with a level.
    TLevelEffects::DestroyAll();
}

std::unique_ptr<TLRObject> TSHRestaurantLevel::Create(TRow const& row, TLevelData const& previous)
{
    // The record's number serves both as the condition and as the level: 0 leaves the object out,
    // 2 takes the element "level2". A row without a condition counts as level 1.
    const int owned = row.mCondition ? previous.*row.mCondition : 1;
    if (owned == 0)
        return nullptr;
    // For rows marked this way the upgrade decides only whether the object is there; even an
    // upgrade at level 3 shows "level1".
    const int level = row.mFirstLevel ? 1 : owned;
    str file(row.mFile);
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    // The root is taken whatever its name; only the "level" element under it is looked up by name.
    const TiXmlElement* root = document ? document->FirstChildElement() : nullptr;
    const str name = str::getFormatted("level%d", level);
    const TiXmlElement* element = root ? root->FirstChildElement(name.get_utf8()) : nullptr;
    if (!element) {
        CV50::qnWriteDbg("ERROR: the shop finds no " + (root ? "element " + name + " in " : str("file ")) + file +
                         "; its object is not shown");
        return nullptr;
    }
    std::unique_ptr<TLRObject> object = NewObject(row.mKind);
    // Init gets the root besides the level's own element; the position is then read from the level
    // element.
    object->Init(element, root);
    object->SetupPos(element);
    return object;
}

void TSHRestaurantLevel::Init()
{
    std::vector<TLRCustomerPlace*> seats;
    for (TSeat const& place : PreviousSeats()) {
        auto* seat = new TLRCustomerPlace;
        // Seats go in before the room, the latest one foremost: three seats leave the list as 3,
        // 2, 1, room, then the objects.
        mObjects.push_front(seat);
        seats.push_back(seat);
        seat->SetColor(eCustomerColor(place.mColour));
        seat->SetControlPoint(CV50::TPoint(place.mX, place.mY));
        seat->SetNumber(int(seats.size()));
    }
    // A second pass, since each seat's Init takes the total number, which is known only after the
    // last seat is made. Three seats get (3, 1), (3, 2) and (3, 3).
    for (size_t i = 0; i < seats.size(); ++i)
        seats[i]->Init(int(seats.size()), int(i) + 1);
    // Covers the room and the seats as well, so the whole scene starts dimmed.
    for (TLRObject* object : mObjects)
        if (object)
            object->SetTint(TSHShopObject::kDimmed);
}

// The potato and the meat depend on their upgrades, while the two bread bins have no condition and
// are shown at level 1. With the shared sources and the bin this makes ten rows.
TLRSHLevel::TLRSHLevel()
    : TSHRestaurantLevel(new TSHRoomLogRide, Rows({
                                                 {kSource, "config/{world}/o_potato.xml", &L::mUpgGarnishProd1},
                                                 {kSource, "config/{world}/o_meat.xml", &L::mUpgMeatProd1},
                                                 {kSource, "config/{world}/o_breadbin1.xml"},
                                                 {kSource, "config/{world}/o_breadbin2.xml"},
                                             }))
{
}

// The two stations appear once the meat upgrade is owned but stay at their first level, while the
// meatballs, tied to the same field, follow its level.
THHSHLevel::THHSHLevel()
    : TSHRestaurantLevel(new TSHRoom02, Rows({
                                            {kSource, "config/{world}/o_spaghetti.xml", &L::mUpgGarnishProd1},
                                            {kSource, "config/{world}/o_meatballs.xml", &L::mUpgMeatProd1},
                                            {kStation, "config/{world}/o_brown_eyes.xml", &L::mUpgMeatProd1, true},
                                            {kStation, "config/{world}/o_pink_eyes.xml", &L::mUpgMeatProd1, true},
                                        }))
{
}

// All six of these sources depend on an upgrade, each on a field of its own, so with none of them
// owned only the shared rows can appear.
TSUBSHLevel::TSUBSHLevel()
    : TSHRestaurantLevel(new TSHRoom02, Rows({
                                            {kSource, "config/{world}/o_meat.xml", &L::mUpgMeatProd1},
                                            {kSource, "config/{world}/o_ham.xml", &L::mUpgMeatProd2},
                                            {kSource, "config/{world}/o_greenbin1.xml", &L::mUpgVegetProd1},
                                            {kSource, "config/{world}/o_greenbin2.xml", &L::mUpgVegetProd2},
                                            {kSource, "config/{world}/o_breadbin1.xml", &L::mUpgGarnishProd1},
                                            {kSource, "config/{world}/o_breadbin2.xml", &L::mUpgGarnishProd2},
                                        }))
{
}

// The batter station and the meat share one field and follow it together: at level 2 both take
// their "level2" element.
TTTSHLevel::TTTSHLevel()
    : TSHRestaurantLevel(new TSHRoom02, Rows({
                                            {kSource, "config/{world}/o_rice.xml", &L::mUpgGarnishProd1},
                                            {kSource, "config/{world}/o_meat.xml", &L::mUpgMeatProd1},
                                            {kStation, "config/{world}/o_batter.xml", &L::mUpgMeatProd1},
                                        }))
{
}

// Only the bread bin is there without an upgrade.
TGMSHLevel::TGMSHLevel()
    : TSHRestaurantLevel(new TSHRoomLogRide, Rows({
                                                 {kSource, "config/{world}/o_egg.xml", &L::mUpgGarnishProd1},
                                                 {kSource, "config/{world}/o_meat.xml", &L::mUpgMeatProd1},
                                                 {kSource, "config/{world}/o_breadbin.xml"},
                                             }))
{
}

// This world uses its own object classes and looks its supplies up by name instead of by rows. Its
// room is held by mRoom and is not in the object list, so it is tinted and deleted apart from the
// rest.
TPSSHLevel::TPSSHLevel() : mRoom(std::make_unique<TSHRoom01>())
{
    if (std::unique_ptr<TPSTrashSt> trash = TPSTrashSt::Create())
        mObjects.push_back(trash.release());
    const TLevelData& p = Previous();
    // With both sauces owned the pair "souse_1" and "souse_2" is shown; with the first alone
    // "souse_1_single" takes their place, so the single and the pair never appear together.
    const bool bothSauces = p.mUpgSouse1 != 0 && p.mUpgSouse2 != 0;
    const std::pair<const char*, bool> kSupplies[] = {
        {"snack_bottom", p.mUpgDonut != 0},        {"cola_ice01", p.mUpgYoghurt2 != 0},
        {"dessert", p.mUpgDessert != 0},           {"raw_center_1", p.mUpgVegetProd1 != 0},
        {"raw_center_2", p.mUpgVegetProd2 != 0},   {"raw_left_1", p.mUpgGarnishProd1 != 0},
        {"raw_left_2", p.mUpgGarnishProd2 != 0},   {"raw_left_3", p.mUpgGarnishProd3 != 0},
        {"raw_right_1", p.mUpgMeatProd1 != 0},     {"raw_right_2", p.mUpgMeatProd2 != 0},
        {"raw_right_3", p.mUpgMeatProd3 != 0},     {"souse_1", bothSauces},
        {"souse_2", bothSauces},                   {"souse_1_single", p.mUpgSouse1 != 0 && p.mUpgSouse2 == 0},
    };
    for (auto const& [name, owned] : kSupplies)
        if (owned)
            if (std::unique_ptr<TPSSupplySt> supply = TPSSupplySt::Create(str(name)))
                mObjects.push_back(supply.release());
    Init();
}

TPSSHLevel::~TPSSHLevel()
{
    // The seats are in this list as well as in mSeats, so they are deleted here once and mSeats is
    // only emptied.
    for (TPSGameObject* object : mObjects)
        delete object;
    mObjects.clear();
    mSeats.clear();
}

void TPSSHLevel::Init()
{
    // Each seat goes into two lists: mObjects, which owns it, and mSeats, which keeps the file's
    // order for numbering and for ClearFrame.
    for (TSeat const& place : PreviousSeats()) {
        auto* seat = new TPSCustomerPlace;
        mObjects.push_front(seat);
        mSeats.push_back(seat);
        seat->SetColor(place.mColour);
        seat->SetControlPoint(CV50::TPoint(place.mX, place.mY));
        seat->SetNumber(int(mSeats.size()));
    }
    int index = 0;
    for (TPSCustomerPlace* seat : mSeats) {
        seat->Init(int(mSeats.size()), ++index);
        seat->SetTint(TSHShopObject::kDimmed);
    }
    // Must come after the seats' Init, because it measures the chairs' sprites where they now
    // stand.
    ClearFrame();
    mRoom->SetTint(TSHShopObject::kDimmed);
    for (TPSGameObject* object : mObjects)
        if (object)
            object->SetTint(TSHShopObject::kDimmed);
}

// Finds the leftmost chair edge and moves all seats and the three tables by one common distance,
// so their places relative to each other stay the same.
void TPSSHLevel::ClearFrame()
{
    // The ship's first chair stands at the deck's very edge, where the shop's frame covers it:
    // the guests' side of the deck, seats and tables, moves right until every chair clears it.
    constexpr float kFrameInnerX = 16.0f;
    constexpr float kMargin = 4.0f;
    // Starts at the limit of 20, so only a chair reaching beyond it counts; with no seats, or none
    // too far left, the shift comes out as 0.
    float left = kFrameInnerX + kMargin;
    for (TPSCustomerPlace* seat : mSeats) {
        CV50::TSprite& chair = seat->GetChairSprite();
        const float width = chair.GetTexture() ? float(chair.GetTexture()->GetWidth()) : 0.0f;
        // The matrix holds the x of the chair's middle, so half the width is taken off to get its
        // left edge. A chair without a texture counts as having no width.
        left = std::min(left, chair.GetDrawSpec().mMatrix.m[2][0] - width / 2);
    }
    // A chair at x 30 that is 64 wide has its edge at -2, which gives a shift of 22; it then
    // stands at 52 with its edge at 20.
    const float shift = kFrameInnerX + kMargin - left;
    if (shift <= 0)
        return;
    for (TPSCustomerPlace* seat : mSeats)
        seat->MoveBy(CV50::TVec2(shift, 0));
    // The tables belong to the room, not to the seats, and have to be moved separately or the
    // chairs would leave them behind. A piece the room lacks is passed over.
    for (const char* table : {"customer_table01", "customer_table02", "customer_table03"})
        if (CV50::TSprite* piece = mRoom->GetPiece(table))
            piece->GetDrawSpec().mMatrix.m[2][0] += shift;
}

// Builds a new scene that belongs to the caller. The constructors read the previous level's record
// at once, so it has to be in place before this call. A world outside 1 to 6 gives null, which the
// caller must expect.
std::unique_ptr<TSHLevel> MakeShopLevel(int world)
{
    switch (world) {
    case 1: return std::make_unique<TPSSHLevel>();
    case 2: return std::make_unique<TLRSHLevel>();
    case 3: return std::make_unique<THHSHLevel>();
    case 4: return std::make_unique<TSUBSHLevel>();
    case 5: return std::make_unique<TTTSHLevel>();
    case 6: return std::make_unique<TGMSHLevel>();
    default: return nullptr;
    }
}
