// The shop's still restaurant and its tutorial in the running program: the scene of each world
// built from the level just played (its owned sources and stations, trash bin and seats with
// their colours), the rooms' pieces, their dimming, and the tutorial's answers to odd data and
// calls.
#include "game/shop/shop_test_support.h"

#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "pirate/customer_place.h"
#include "pirate/supply_st.h"
#include "pirate/trash_st.h"
#include "render/animated_sprite.h"
#include "restaurant/customer_place.h"
#include "restaurant/room_props.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/trashbin.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "shop/panel_buy.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_file.h"
#include "shop/shop_level.h"
#include "shop/shop_loop.h"
#include "shop/shop_rooms.h"
#include "shop/tutorial_shop.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace CV50;

namespace {

// Builds the shop's scenes, rooms and screen inside the running program and checks which objects
// they hold, in what order, how bright and where. A scene takes its content from shared user data,
// so a test first picks the world with PlayAt, then writes the owned upgrades and the seats of the
// level just played, and only then constructs the scene. Expected positions are read from the
// config files or from freshly created objects, not written into the tests. Error cases empty or
// edit the XML documents that the resource manager holds before the shop reads them, and capture
// stderr around the call. The last tests enter the whole shop and drive it by frames and Lua
// calls.
class ShopSceneTest : public shoptest::ShopProgramTest {
protected:
    // The level just played with this many seats.
    void PlayedWithSeats(int seats)
    {
        // Only the number of seats matters here, so the places share one position and one type.
        // PlayedWithSeats(2) gives two identical place elements; 0 gives an empty "places"
        // element, which is not the same as having none.
        std::string text = "<level><places>";
        for (int i = 0; i < seats; ++i)
            text += "<place x='100' y='100' type='2'/>";
        text += "</places></level>";
        // Replacing the document destroys the one of an earlier call together with its elements,
        // so the user data must be pointed at the new "level" element before anything reads it.
        mLevelFile = std::make_unique<TXmlDocument>();
        mLevelFile->LoadText(text);
        TUserData::GetInstance()->mPrevLevelElement = mLevelFile->FirstChildElement("level");
    }
    // The level just played with these seats, given as their "type" attributes ("" for none).
    void PlayedWithSeatTypes(std::vector<std::string> const& types)
    {
        std::string text = "<level><places>";
        // Every seat gets its own x, 10 plus its index, so a test can tell which place a seat came
        // from: three seats stand at x 10, 11 and 12. An empty type leaves the attribute out
        // instead of writing an empty one.
        for (size_t i = 0; i < types.size(); ++i)
            text += "<place x='" + std::to_string(10 + i) + "' y='20'" +
                    (types[i].empty() ? std::string() : " type='" + types[i] + "'") + "/>";
        text += "</places></level>";
        mLevelFile = std::make_unique<TXmlDocument>();
        mLevelFile->LoadText(text);
        TUserData::GetInstance()->mPrevLevelElement = mLevelFile->FirstChildElement("level");
    }
    // Every upgrade that brings a source or station to the scene, at this level (0: none).
    static void Owning(int level)
    {
        // A reference, so the loop writes into the shared record itself. All thirteen fields are
        // set on each call, which lets Owning(0) also wipe what an earlier case left behind.
        TLevelData& p = TUserData::GetInstance()->mPreviousRecord;
        for (int32_t TLevelData::*field :
             {&TLevelData::mUpgDonut, &TLevelData::mUpgYoghurt2, &TLevelData::mUpgDessert, &TLevelData::mUpgSouse1,
              &TLevelData::mUpgSouse2, &TLevelData::mUpgVegetProd1, &TLevelData::mUpgVegetProd2,
              &TLevelData::mUpgGarnishProd1, &TLevelData::mUpgGarnishProd2, &TLevelData::mUpgGarnishProd3,
              &TLevelData::mUpgMeatProd1, &TLevelData::mUpgMeatProd2, &TLevelData::mUpgMeatProd3})
            p.*field = level;
    }
    // Drops the fractions, as FilePos does, so that positions from the scene and from the files
    // compare as whole pixels.
    static TPoint At(TVec2 const& position) { return TPoint(int(position.x), int(position.y)); }
    // The "pos" of an object file's level element.
    static TPoint FilePos(const char* file, const char* level)
    {
        // The result is used without null checks: the file, its root, the level element and its
        // "pos" must all exist. With {world} in the path the answer depends on the world that is
        // set at the time of the call.
        const TiXmlElement* element =
            TResourceManager::GetInstance()->GetXml(str(file))->RootElement()->FirstChildElement(level);
        // sscanf leaves a number it cannot read untouched, so the zeros are what such a coordinate
        // comes out as.
        float x = 0, y = 0;
        sscanf(element->Attribute("pos"), "%f %f", &x, &y);
        return TPoint(int(x), int(y));
    }
    static bool Drawn(TSHRoom const& room, const char* piece) { return room.IsShown(piece); }

    // Owns the elements that the user data's mPrevLevelElement points into, so it has to stay
    // alive while a scene or room is being built from them.
    std::unique_ptr<TXmlDocument> mLevelFile;
};

// Goes through the scene's object list by position, because the order is part of what is checked:
// seats at 0 to 2, the room at 3, the sources and stations after it, and the trash bin at the end.
TEST_F(ShopSceneTest, EachWorldsSceneHoldsWhatTheLevelJustPlayedOwnedDimmed)
{
    // "owned" is the level given to every upgrade in Owning; "sources" and "stations" are the
    // counts expected from it. The rows owning 0 show what a world has without any upgrade, such
    // as the two bread bins at level 15.
    struct Case {
        unsigned level;
        int owned;
        size_t sources, stations;
    };
    // Worlds 2 to 6: five common sources and the world's own; the bread bins of the log ride and
    // the gold mine are always there.
    for (const Case& c : {Case{15, 0, 2, 0}, Case{15, 1, 9, 0}, Case{25, 0, 0, 0}, Case{25, 1, 7, 2},
                          Case{35, 0, 0, 0}, Case{35, 2, 11, 0}, Case{45, 0, 0, 0}, Case{45, 1, 7, 1},
                          Case{55, 0, 1, 0}, Case{55, 1, 8, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " owning " + std::to_string(c.owned));
        PlayAt(c.level, {100, 100, 100, 100});
        Owning(c.owned);
        PlayedWithSeatTypes({"2", "3", "4"});
        std::unique_ptr<TSHLevel> level = MakeShopLevel(TUserData::GetInstance()->mWorld);
        // The factory returns the common base. Worlds 2 to 6 give a TSHRestaurantLevel, while the
        // pirate ship has a class of its own and would fail this cast.
        auto* scene = dynamic_cast<TSHRestaurantLevel*>(level.get());
        ASSERT_NE(scene, nullptr);
        std::vector<TLRObject*> objects(scene->GetObjects().begin(), scene->GetObjects().end());
        // For level 25 owning 1 this is 3 + 1 + 7 + 2 + 1 = 14. It must stop the test on a
        // mismatch, since the fixed indexes below rely on the count.
        ASSERT_EQ(objects.size(), 3 + 1 + c.sources + c.stations + 1) << "seats, room, sources, stations, bin";
        // The seats first, the last of the file in front; then the room; the bin last.
        for (size_t i = 0; i < 3; ++i) {
            auto* seat = dynamic_cast<TLRCustomerPlace*>(objects[i]);
            ASSERT_NE(seat, nullptr);
            // Seats come in reverse file order. At i = 0 stands the third place: number 3, x 12,
            // and type "4", which gives colour 3.
            EXPECT_EQ(seat->GetNumber(), int(3 - i));
            EXPECT_EQ(seat->GetColor(), eCustomerColor(3 - i));
            EXPECT_EQ(seat->GetControlPoint(), TPoint(int(12 - i), 20));
            EXPECT_TRUE(seat->IsUsable());
            // Half brightness is how dimming shows in a draw colour. The red channel stands for
            // the whole colour, and 0.5 is exact in a float, so plain equality works.
            EXPECT_EQ(seat->GetTraySprite().GetDrawSpec().mColor.r, 0.5f);
        }
        EXPECT_EQ(objects[3], scene->GetRoom());
        // The sources and stations are counted by their class and not by index, so their order
        // among themselves is left open.
        size_t sources = 0, stations = 0;
        for (TLRObject* object : objects) {
            if (auto* source = dynamic_cast<TLRSource*>(object)) {
                ++sources;
                EXPECT_EQ(source->GetSprite()->GetDrawSpec().mColor.r, 0.5f) << source->GetName().get_utf8();
            }
            stations += dynamic_cast<TLRStation*>(object) != nullptr;
        }
        EXPECT_EQ(sources, c.sources);
        EXPECT_EQ(stations, c.stations);
        auto* bin = dynamic_cast<TLRTrashbin*>(objects.back());
        ASSERT_NE(bin, nullptr);
        EXPECT_EQ(bin->GetSprite()->GetDrawSpec().mColor.r, 0.5f);
        // Placed by the same file the level reads.
        EXPECT_EQ(At(bin->GetPosition()), FilePos("config/{world}/o_trashbin.xml", "level1"));
        // Running the scene for a moment must not move anything; the position is compared with the
        // file again afterwards.
        level->Update(0.05f);
        EXPECT_EQ(At(bin->GetPosition()), FilePos("config/{world}/o_trashbin.xml", "level1")) << "the scene is still";
    }
    // Sources take the level the record owns; the haunted house's eye stations stay at level 1.
    PlayAt(25, {100, 100, 100, 100});
    Owning(2);
    PlayedWithSeatTypes({});
    THHSHLevel haunted;
    // The objects are recognised by where they stand: a position equal to a file's "level1" or
    // "level2" entry tells which level of the object was built.
    std::vector<TPoint> places;
    for (TLRObject* object : haunted.GetObjects())
        if (dynamic_cast<TLRStation*>(object) || dynamic_cast<TLRSource*>(object))
            places.push_back(At(object->GetPosition()));
    // The record owns level 2 of everything here, so finding the eyes at their level 1 place shows
    // that the record's level was not used for them, while the ice below did follow it.
    EXPECT_NE(std::find(places.begin(), places.end(), FilePos("config/{world}/o_brown_eyes.xml", "level1")),
              places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), FilePos("config/{world}/o_ice.xml", "level2")), places.end());
}

TEST_F(ShopSceneTest, SeatsTakeTheirColourFromTheirTypeAndAnOddTypeIsGrey)
{
    // A restaurant has at most six seats.
    const std::vector<std::string> types = {"2", "7", "1", "8", "", "5"};
    // Types 2 to 7 give the colour one below the number, so "2" becomes 1 and "7" becomes 6. The
    // types "1" and "8" and a missing type all give 0, the grey.
    const std::vector<int> colours = {1, 6, 0, 0, 0, 4};
    // Level 5 is on the pirate ship and level 15 on the log ride. They build seats of unrelated
    // classes, yet both must read the types alike.
    for (unsigned level : {5u, 15u}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayAt(level, {100, 100, 100, 100});
        Owning(0);
        PlayedWithSeatTypes(types);
        std::unique_ptr<TSHLevel> scene = MakeShopLevel(TUserData::GetInstance()->mWorld);
        std::vector<int> seen;
        if (auto* ship = dynamic_cast<TPSSHLevel*>(scene.get())) {
            // GetSeats keeps the order of the file, although the object list starts with the last
            // seat, as checked below.
            for (TPSCustomerPlace* seat : ship->GetSeats()) {
                seen.push_back(seat->GetColor());
                EXPECT_EQ(seat->GetChairSprite().GetDrawSpec().mColor.r, 0.5f);
            }
            EXPECT_EQ(ship->GetObjects().front(), ship->GetSeats().back()) << "the last seat in front";
        } else {
            auto* restaurant = dynamic_cast<TSHRestaurantLevel*>(scene.get());
            ASSERT_NE(restaurant, nullptr);
            // The object list holds the seats last first, so walking it backwards gives them in
            // file order, ready to compare with the colours.
            for (auto it = restaurant->GetObjects().rbegin(); it != restaurant->GetObjects().rend(); ++it)
                if (auto* seat = dynamic_cast<TLRCustomerPlace*>(*it))
                    seen.push_back(seat->GetColor());
        }
        EXPECT_EQ(seen, colours);
    }
    // No seats: no seat is made, the rest stands.
    PlayedWithSeatTypes({});
    // The loop ended on level 15 with nothing owned, so this scene is still the log ride's and
    // only its permanent objects are expected.
    TLRSHLevel empty;
    for (TLRObject* object : empty.GetObjects())
        EXPECT_EQ(dynamic_cast<TLRCustomerPlace*>(object), nullptr);
    EXPECT_EQ(empty.GetObjects().size(), 4u) << "room, two bread bins, bin";
}

TEST_F(ShopSceneTest, TheShipShowsTheSupplyBoxesOwnedAndTheSauceBoxesOfItsSauces)
{
    PlayAt(5, {100, 100, 100, 100});
    PlayedWithSeatTypes({"2", "2"});
    // "sauces" names the supply boxes expected for the two sauce upgrades. The first sauce alone
    // takes the single box, both together take the pair, and the second without the first shows no
    // box.
    struct Case {
        int souse1, souse2;
        std::vector<const char*> sauces;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{1, 0, {"souse_1_single"}}, Case{0, 1, {}},
                          Case{1, 1, {"souse_1", "souse_2"}}}) {
        SCOPED_TRACE(std::to_string(c.souse1) + " " + std::to_string(c.souse2));
        // Clears the upgrades of the previous case first, so that only the two sauces and the meat
        // decide which boxes appear.
        Owning(0);
        TLevelData& p = TUserData::GetInstance()->mPreviousRecord;
        p.mUpgSouse1 = c.souse1;
        p.mUpgSouse2 = c.souse2;
        p.mUpgMeatProd1 = 2;
        TPSSHLevel scene;
        std::vector<TPoint> supplies;
        size_t bins = 0;
        for (TPSGameObject* object : scene.GetObjects()) {
            if (auto* supply = dynamic_cast<TPSSupplySt*>(object)) {
                supplies.push_back(At(supply->GetPosition()));
                EXPECT_EQ(supply->GetSprite()->GetDrawSpec().mColor.r, 0.5f);
            }
            bins += dynamic_cast<TPSTrashSt*>(object) != nullptr;
        }
        EXPECT_EQ(bins, 1u);
        EXPECT_EQ(scene.GetSeats().size(), 2u);
        // With both sauces this is 2 + 1 + 1 + 2 = 6. Unlike in the other worlds, the ship's room
        // is not in the object list and so is not counted.
        EXPECT_EQ(scene.GetObjects().size(), 2 + 1 + 1 + c.sauces.size()) << "seats, bin, meat box, sauces";
        // Each expected box is created by its name just to learn its position. The vectors are
        // compared in order, so the meat box must come before the sauces.
        std::vector<TPoint> expected = {At(TPSSupplySt::Create(str("raw_right_1"))->GetPosition())};
        for (const char* sauce : c.sauces)
            expected.push_back(At(TPSSupplySt::Create(str(sauce))->GetPosition()));
        EXPECT_EQ(supplies, expected);
        EXPECT_EQ(scene.GetRoom()->GetPiece("counter1")->GetDrawSpec().mColor.r, 0.5f);
    }
}

TEST_F(ShopSceneTest, TheShipsChairsStandClearOfTheFrameAndTheirTablesMoveWithThem)
{
    PlayAt(5, {100, 100, 100, 100});
    PlayedWithSeatTypes({"2", "3", "4", "5", "6", "7"});
    TPSSHLevel scene;
    // The third row of the matrix holds the translation: [2][0] is x and [2][1] is y.
    const auto x = [](TSprite& sprite) { return sprite.GetDrawSpec().mMatrix.m[2][0]; };
    // Half the texture's width is the distance from centre to edge only for a centred sprite drawn
    // at its natural size, which the comparison below takes for granted.
    const auto halfWidth = [](TSprite& sprite) { return float(sprite.GetTexture()->GetWidth()) / 2; };
    TSprite& frame = *scene.GetRoom()->GetPiece("shop_border_left");
    for (TPSCustomerPlace* seat : scene.GetSeats()) {
        TSprite& chair = seat->GetChairSprite();
        // The chair's left edge may touch the right edge of the frame's left border but not pass
        // it.
        EXPECT_GE(x(chair) - halfWidth(chair), x(frame) + halfWidth(frame)) << "seat " << seat->GetNumber();
    }
    // The first table keeps its distance to its first chair as the restaurant's files give it.
    const TiXmlElement* places =
        TResourceManager::GetInstance()->GetXml(str("config/pirate_ship/c_customer_tables.xml"))->RootElement();
    const TiXmlElement* table = TResourceManager::GetInstance()
                                    ->GetXml(str("config/pirate_ship/interior.xml"))
                                    ->RootElement()
                                    ->FirstChildElement("customer_table01");
    // The chair's x in the files is the place's own value plus an offset common to all places;
    // "set6" is the layout used for six seats.
    const float chairX = std::stof(places->FirstChildElement("set6")->FirstChildElement("place1")->Attribute("chair_pos_x")) +
                         std::stof(places->Attribute("off_chair_empty_x"));
    // Distances are compared, not positions: a shift applied to both table and chair cancels out,
    // while moving only one of them would fail.
    EXPECT_FLOAT_EQ(x(*scene.GetRoom()->GetPiece("customer_table01")) - x(scene.GetSeats().front()->GetChairSprite()),
                    std::stof(table->Attribute("pos_x")) - chairX);
}

TEST_F(ShopSceneTest, AMissingObjectFileOrPictureIsOneErrorAndTheRestStands)
{
    PlayAt(15, {100, 100, 100, 100});
    Owning(1);
    PlayedWithSeatTypes({"2"});
    // Emptying the document the resource manager holds makes the shop find nothing in it. Without
    // a root it is reported as a missing file; in the next one the root stays and only its
    // children go, so the missing element is reported instead.
    TResourceManager::GetInstance()->GetXml(str("config/log_ride/o_potato.xml"))->Clear();
    TResourceManager::GetInstance()->GetXml(str("config/log_ride/o_meat.xml"))->RootElement()->Clear();
    testing::internal::CaptureStderr();
    TLRSHLevel scene;
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("ERROR: the shop finds no file config/log_ride/o_potato.xml"), std::string::npos) << output;
    EXPECT_NE(output.find("ERROR: the shop finds no element level1 in config/log_ride/o_meat.xml"), std::string::npos)
        << output;
    // Owning level 1 the log ride has nine sources; the two emptied files take away two, which
    // leaves 1 + 1 + 7 + 1 = 10 objects.
    EXPECT_EQ(scene.GetObjects().size(), 1u + 1 + 7 + 1) << "seat, room, the other sources, bin";
    // A level just played without "places": no seats.
    TUserData::GetInstance()->mPrevLevelElement = nullptr;
    testing::internal::CaptureStderr();
    TLRSHLevel seatless;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: the level just played has no element places"),
              std::string::npos);
    EXPECT_EQ(seatless.GetObjects().size(), 1u + 7 + 1);
    // A picture the content lacks is one "ERROR: " line for the visit, and nothing else is
    // asked to load it.
    shopfile::ResetReports();
    testing::internal::CaptureStderr();
    EXPECT_EQ(shopfile::Picture(str("restaurants/{world}/interior/no_such_piece")), nullptr);
    EXPECT_EQ(shopfile::Picture(str("restaurants/{world}/interior/no_such_piece")), nullptr);
    // Comparing the whole output, not searching in it, proves that the second request stayed
    // silent. The message carries the path with {world} already replaced by the current world's
    // folder.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: The shop finds no picture \"restaurants/log_ride/interior/no_such_piece\".\n");
}

// The log ride's log lies in the flume, dimmed with the room, and stays where it is, as the whole
// scene does; the pirate ship's room has no props.
TEST_F(ShopSceneTest, TheLogRidesLogLiesStillInTheFlumeDimmedWithTheRoom)
{
    PlayAt(15, {100, 100, 100, 100});
    PlayedWithSeats(2);
    TLRSHLevel scene;
    const auto& props = scene.GetRoom()->GetProps().GetSprites();
    ASSERT_EQ(props.size(), 1u);
    const TDrawSpec& log = props[0]->GetDrawSpec();
    EXPECT_EQ(props[0]->GetTexture()->GetName(), str("restaurants/log_ride/interior/flume_log"));
    EXPECT_EQ(log.mColor.r, 0.5f);
    EXPECT_EQ(props[0]->GetLayer(), 2);
    // A copy of the position taken before Update, to compare with afterwards. The exact x is left
    // open as long as it lies on the 1024 pixel wide screen; only y is fixed.
    const float x = log.mMatrix.m[2][0];
    EXPECT_GT(x, 0.0f) << "on screen from the first frame";
    EXPECT_LT(x, 1024.0f);
    EXPECT_EQ(log.mMatrix.m[2][1], 17.0f) << "in the channel";
    scene.Update(1.0f);
    EXPECT_EQ(log.mMatrix.m[2][0], x) << "the shop's scene is still";
    EXPECT_EQ(log.mMatrix.m[2][1], 17.0f);

    PlayAt(5, {100, 100, 100, 100});
    TSHUpgrades::Init();
    TPSSHLevel ship;
    EXPECT_TRUE(ship.GetRoom()->GetProps().GetSprites().empty());
}

TEST_F(ShopSceneTest, TheRoomShowsOneTableForEveryTwoSeatsOfTheLevelJustPlayed)
{
    PlayAt(15, {100, 100, 100, 100});
    // Table n appears once there are more than 2 * (n - 1) seats: 3 seats need the second table, 5
    // the third. Seven seats still show three, as there is no fourth.
    struct Case {
        int seats;
        bool tables[3];
    };
    for (const Case& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}}, Case{2, {true, false, false}},
                          Case{3, {true, true, false}}, Case{4, {true, true, false}}, Case{5, {true, true, true}},
                          Case{7, {true, true, true}}}) {
        SCOPED_TRACE(std::to_string(c.seats) + " seats");
        PlayedWithSeats(c.seats);
        TSHRoomLogRide room;
        EXPECT_EQ(Drawn(room, "customer_table01"), c.tables[0]);
        EXPECT_EQ(Drawn(room, "customer_table02"), c.tables[1]);
        EXPECT_EQ(Drawn(room, "customer_table03"), c.tables[2]);
        // Cleared before the next pass replaces mLevelFile, so the user data never points into a
        // destroyed document.
        TUserData::GetInstance()->mPrevLevelElement = nullptr;
    }
}

TEST_F(ShopSceneTest, TheFrameKeepsItsColourWhileTheRestIsDimmed)
{
    for (unsigned level : {6u, 7u}) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayAt(level, {100, 100});
        TSHUpgrades::Init();
        TPSSHLevel scene;
        TSHRoom const& room = *scene.GetRoom();
        // At level 7 the shutters are hidden, not removed: the loop below still gets the piece and
        // reads its colour.
        EXPECT_EQ(Drawn(room, "shutters"), level <= 6) << "the shutters go with level 7";
        for (const char* piece : {"shop_border_top", "shop_border_bottom", "shop_border_left", "shop_border_right",
                                  "trashbin_over", "shutters"})
            EXPECT_EQ(room.GetPiece(piece)->GetDrawSpec().mColor.r, 1.0f) << piece;
        for (const char* piece : {"counter1", "center_table01", "customer_table01"})
            EXPECT_EQ(room.GetPiece(piece)->GetDrawSpec().mColor.r, 0.5f) << piece;
        // Placed by the interior file.
        EXPECT_EQ(room.GetPiece("shop_border_top")->GetLayer(), 1000);
    }
    // Worlds 2 to 6 dim themselves; a tint through the objects' common operation leaves them.
    PlayAt(25, {100, 100});
    TSHUpgrades::Init();
    TSHRoom02 room;
    // The cast makes the call go through the base class, as code that handles any object would.
    // Had the tint taken effect, the red values below would be 0.1.
    static_cast<TLRObject&>(room).SetTint(TColor(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(room.GetPiece("counter1")->GetDrawSpec().mColor.r, 0.5f);
    EXPECT_EQ(room.GetPiece("shop_border_left")->GetDrawSpec().mColor.r, 1.0f);
}

TEST_F(ShopSceneTest, AMissingInteriorIsReportedAndTheShopStillOpens)
{
    PlayAt(25, {100, 100, 100, 100});
    TResourceManager::GetInstance()->GetXml(str("config/haunted_house/interior.xml"))->Clear();
    testing::internal::CaptureStderr();
    TSHShopLoop* shop = EnterShop<TSHShopLoop>();
    // The capture ends before the first assertion that can leave the test, so a failure there does
    // not leave stderr redirected.
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(output.find("ERROR: The shop finds no element \"interior\" in config/haunted_house/interior.xml"), std::string::npos);
    EXPECT_NE(shop->GetList(), nullptr);
    Step(12);
    Lua("ToMenu()");
    // Leaving takes some frames. The limit of 30 turns a shop that never closes into a failed
    // check instead of an endless loop.
    for (int frame = 0; frame < 30 && Find("shop"); ++frame)
        Step();
    EXPECT_EQ(Find("shop"), nullptr);
}

TEST_F(ShopSceneTest, TheTutorialAnswersOddDataAndCalls)
{
    // Words it does not know point left, with a word of why.
    testing::internal::CaptureStderr();
    // Only upper-case words are known here, so "left" itself is an unknown word. The right answer
    // comes from the fallback, and the error line is what shows it.
    EXPECT_EQ(TTutorial::Direction(str("left")), TTutorial::kLeft);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(TTutorial::Direction(str("DOWN")), TTutorial::kDown);
    // Up is a quarter turn, pi / 2 in radians.
    EXPECT_FLOAT_EQ(TSHPanelTutorial::DirectionAngle(TTutorial::kUp), 1.5707964f);

    // Without a tutorial (level 5), the next-frame call does nothing and the panel stays off.
    PlayAt(5, {100, 100, 100, 100});
    TSHShopLoop* shop = EnterShop<TSHShopLoop>();
    ASSERT_NE(shop, nullptr);
    Lua("SkipSHFrame()");
    Step(12);
    EXPECT_FALSE(shop->GetTutorialPanel()->IsShown());
    EXPECT_TRUE(Enabled("continue"));

    // A tutorial of no frames does not start, so it cannot lock the upgrades.
    TiXmlElement* tutorial = TResourceManager::GetInstance()
                                 ->GetXml(str("config/levels/tutorial.xml"))
                                 ->FirstChildElement("tutorials")
                                 ->FirstChildElement("shop");
    // Changes the document in memory; calling SetupShopTutorial again makes the panel read the new
    // count without reopening the shop.
    tutorial->SetAttribute("framescount", 0);
    shop->GetTutorialPanel()->SetupShopTutorial(str("shop"), shop->GetList());
    EXPECT_EQ(shop->GetTutorialPanel()->GetTutorial(), nullptr);
    Step(2);
    EXPECT_FALSE(shop->GetTutorialPanel()->IsShown());
    // Another name is no tutorial, even where the file has it.
    tutorial->SetAttribute("framescount", 10);
    // The frame count is valid again, so the name alone can be the reason for the refusal.
    shop->GetTutorialPanel()->SetupShopTutorial(str("levels"), shop->GetList());
    EXPECT_EQ(shop->GetTutorialPanel()->GetTutorial(), nullptr);
}

TEST_F(ShopSceneTest, TheBuyPanelClosesOnceAfterItsExitCurve)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    TSHShopLoop* shop = EnterShop<TSHShopLoop>();
    ASSERT_NE(shop, nullptr);
    Step(12);
    Lua("DoModal('scripts/sh_panel_buy.lua')");
    // The Lua call asks for the window; a frame is run before looking it up.
    Step();
    TSHPanelBuy* panel = TWindow::GetCast<TSHPanelBuy>(Find("panelbuy"));
    ASSERT_NE(panel, nullptr);
    // The entry curve ends without closing.
    for (int frame = 0; frame < 20; ++frame)
        Step();
    EXPECT_TRUE(panel->IsStill());
    EXPECT_EQ(TWindow::GetCast<TSHPanelBuy>(Find("panelbuy")), panel);
    // Asked twice, it leaves once: the shop stays under it.
    Lua("HideBuyPanel(); HideBuyPanel()");
    Step();
    // One frame after the request the panel must still exist and be on its exit curve, not be gone
    // at once.
    EXPECT_TRUE(panel->IsLeaving());
    for (int frame = 0; frame < 20 && Find("panelbuy"); ++frame)
        Step();
    EXPECT_EQ(Find("panelbuy"), nullptr);
    // If the second request had closed a window too, it would have been the one beneath, so the
    // same shop object must still be there.
    EXPECT_EQ(TWindow::GetCast<TSHShopLoop>(Find("shop")), shop);
}

} // namespace
