// The upgrade list over real player data and the world's shop file, in the running program:
// the cash and the lines it offers from the records, the new marks, buying, committing, the
// button groups, and the catalogue and shop files every world ships.
#include "game/shop/shop_test_support.h"

#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "fs/xml.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "shop/buttons_group.h"
#include "shop/shop_button.h"
#include "shop/shop_file.h"
#include "shop/shop_object.h"
#include "shop/shop_sprites.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"
#include "script/script_test_support.h"

#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace CV50;

namespace {

class UpgradesListTest : public shoptest::ShopProgramTest {
protected:
    // The list the shop makes, for the current world.
    std::unique_ptr<TSHUpgradesList> MakeList()
    {
        TSHUpgrades::Init();
        shopfile::ResetReports();
        return std::make_unique<TSHUpgradesList>();
    }
    static int Cost(int id) { return shopfile::Cost(shopfile::Upgrade(id)); }
    // Sets an attribute of an upgrade's element (or of "shop" for -1) in the cached shop file.
    static void SetShopAttribute(int id, const char* name, int value)
    {
        TiXmlElement* shop = TResourceManager::GetInstance()->GetXml(shopfile::FileName())->FirstChildElement("shop");
        TiXmlElement* element = id < 0 ? shop : shop->FirstChildElement(std::string(TSHUpgrades::msXmlTag[id].view()).c_str());
        element->SetAttribute(name, value);
    }
    static std::vector<int> Strip(TSHUpgradesList const& list)
    {
        std::vector<int> ids;
        for (TSHButtonsGroup const* group : list.GetGroups())
            ids.push_back(group->GetMainButton()->GetId());
        return ids;
    }
    static bool Offers(TSHUpgradesList const& list, int id)
    {
        const std::vector<int> ids = Strip(list);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    static TSHButtonsGroup* Group(TSHUpgradesList const& list, int id)
    {
        for (TSHButtonsGroup* group : list.GetGroups())
            if (group->GetButtonByUpgradeId(id))
                return group;
        return nullptr;
    }
    // The pointer on a button of the strip (rolled into sight first), as the player points.
    static void Hover(TSHUpgradesList& list, int id)
    {
        while (!Group(list, id)->GetMainButton()->IsVisible())
            list.RollLeft();
        TSHButtonsGroup* group = Group(list, id);
        const TVec2 main = group->GetMainButton()->GetPosition();
        list.OnMouseMove(TPoint(int(main.x), int(main.y)));
        const TVec2 at = group->GetButtonByUpgradeId(id)->GetPosition();
        list.OnMouseMove(TPoint(int(at.x), int(at.y)));
    }
};

TEST_F(UpgradesListTest, TheCashIsTheWorldsBestScoresLessWhatWasBoughtSinceItsStart)
{
    struct Case {
        const char* what;
        void (*set)(TLevelData& played, TLevelData& start);
        std::vector<int> charged;
    };
    const Case cases[] = {
        {"nothing bought", [](TLevelData&, TLevelData&) {}, {}},
        {"juggler and speed", [](TLevelData& played, TLevelData&) { played.mUpgTansy = 3; }, {36, 0}},
        {"both owned at the start", [](TLevelData& played, TLevelData& start) { played.mUpgTansy = start.mUpgTansy = 3; }, {}},
        {"the first wall", [](TLevelData& played, TLevelData&) { played.mUpgWall = 1; }, {17}},
        {"heart keeper", [](TLevelData& played, TLevelData&) { played.mUpgVegetPlace = played.mUpgMcFreshBox = 1; }, {3, 33}},
        {"both cola steps", [](TLevelData& played, TLevelData&) { played.mUpgCola = 2; }, {37, 47}},
        {"a grinder without an object", [](TLevelData& played, TLevelData&) { played.mUpgMeatChopper = 2; }, {27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUserData* player = TUserData::GetInstance();
        for (TLevelData& record : player->mModes[0].mLevels)
            record = TLevelData();
        PlayAt(5, {1000, 1000, 1000, 1000});
        c.set(Played(), player->mModes[0].mLevels[1]);
        player->SetCurrLevelNum(5);
        TSHUpgrades::Init();
        // World 1 has no grinder, yet an owned one is charged at its file's price.
        SetShopAttribute(27, "cost", 500);
        int expected = 4000;
        for (int id : c.charged)
            expected -= Cost(id);
        EXPECT_EQ(MakeList()->GetCash(), expected);
    }
}

TEST_F(UpgradesListTest, OwnedStepsShowBoughtAndTheNextStepsAreOffered)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    Played().mUpgTansy = 3;
    Played().mUpgWall = 1;
    Played().mUpgCoffee = 1;
    TUserData::GetInstance()->SetCurrLevelNum(5);
    auto list = MakeList();
    // The heroine's line is complete; the wall's variant shows bought, its group is gone.
    EXPECT_FALSE(Offers(*list, 36));
    EXPECT_FALSE(Offers(*list, 0));
    EXPECT_EQ(list->GetObject(0)->GetState(), TSHShopObject::kUpgraded);
    EXPECT_FALSE(Offers(*list, 16));
    EXPECT_EQ(list->GetObject(17)->GetState(), TSHShopObject::kUpgraded);
    EXPECT_TRUE(Offers(*list, 19)) << "the kitchen floor is still offered";
    // The coffee station owned: its power-up is next.
    EXPECT_FALSE(Offers(*list, 12));
    EXPECT_TRUE(Offers(*list, 2));
    // Not sold in world 1: the jukebox.
    EXPECT_FALSE(Offers(*list, 10));
    // Owned pictures keep the dimming; an idle object is dimmed, a hovered one is not.
    TSHShopObject* heater = list->GetObject(31);
    EXPECT_EQ(heater->GetSprite()->GetDrawSpec().mColor.r, 0.5f);
    Hover(*list, 31);
    list->Update(0.05f);
    EXPECT_EQ(heater->GetState(), TSHShopObject::kHighlighted);
    EXPECT_EQ(heater->GetSprite()->GetDrawSpec().mColor.r, 1.0f);
}

TEST_F(UpgradesListTest, AStepNewWithThePreviousLevelIsMarkedAndComesFirst)
{
    struct Case {
        unsigned level;
        bool heaterNew;
        bool coffeeNew;
    };
    // Level 12 is the log ride's first shop visit; the coffee station is new at level 7 only.
    for (const Case& c : {Case{12, false, false}, Case{13, true, false}, Case{7, true, true}, Case{8, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TUserData* player = TUserData::GetInstance();
        for (TLevelData& record : player->mModes[0].mLevels)
            record = TLevelData();
        PlayAt(c.level, {500, 500});
        Played().mUpgHeater = 1; // the warmer came with the level just played
        player->SetCurrLevelNum(c.level);
        auto list = MakeList();
        TSHButtonsGroup* twoPlaces = Group(*list, 29);
        ASSERT_NE(twoPlaces, nullptr);
        EXPECT_EQ(twoPlaces->GetMainButton()->HasNewMark(), c.heaterNew);
        if (c.heaterNew) {
            EXPECT_TRUE(list->GetGroups().front()->GetMainButton()->HasNewMark());
        }
        EXPECT_EQ(list->HasNew(), c.heaterNew || c.coffeeNew);
        TSHButtonsGroup* coffee = Group(*list, 12);
        if (c.level < 10) {
            ASSERT_NE(coffee, nullptr);
            EXPECT_EQ(coffee->GetMainButton()->HasNewMark(), c.coffeeNew);
        }
    }
}

// Every button reads the strip's offsets from the shop file: a float too large for a text box is
// named once for the visit and held within the screen's terms, so the box is cast safely.
TEST_F(UpgradesListTest, AShopNumberBeyondItsRangeIsNamedOnceAsWrittenAndAPriceIsNeverNegative)
{
    PlayAt(2, {1000});
    TSHUpgrades::Init();
    TiXmlElement* shop = TResourceManager::GetInstance()->GetXml(shopfile::FileName())->FirstChildElement("shop");
    shop->SetAttribute("button_cost_off_x", "1e30");
    shop->FirstChildElement("button_bbox")->SetAttribute("x1", "2147483647");
    shop->FirstChildElement(std::string(TSHUpgrades::msXmlTag[12].view()).c_str())->SetAttribute("cost", "-100");
    scripttest::TDebugCapture debug;
    auto list = MakeList();
    const std::string log = debug.Take();
    ASSERT_GT(list->GetGroups().size(), 1u);
    // Every button reads the strip's numbers: each is named once a visit.
    for (const std::string line : {": shop button_cost_off_x is 1e30, out of its range -100000 to 100000; 100000 is used",
                                   ": button_bbox x1 is 2147483647, out of its range -100000 to 100000; 100000 is used",
                                   ": coffee cost is -100, out of its range 0 to 99999; 0 is used"}) {
        ASSERT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << "named once: " << log;
    }
    for (TSHButtonsGroup const* group : list->GetGroups()) {
        const TSHShopButton& button = *group->GetMainButton();
        EXPECT_LT(button.GetCostText()->mLeft, int(button.GetPosition().x) + 100000 + 1) << button.GetId();
        EXPECT_GT(button.GetCostText()->mLeft, int(button.GetPosition().x) + 100000 - 200) << button.GetId();
    }
    // A price written below 0 costs nothing: buying it never adds cash.
    shop->FirstChildElement("button_bbox")->SetAttribute("x1", "-36");
    list = MakeList();
    list->SetEnableUpgrades(true);
    Hover(*list, 12);
    list->Upgrade();
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgCoffee, 1);
    EXPECT_EQ(list->GetCash(), 1000);
}

TEST_F(UpgradesListTest, BuyingSpendsTheCashOnlyWhereItCoversThePrice)
{
    PlayAt(2, {Cost(12)});
    auto list = MakeList();
    ASSERT_EQ(list->GetCash(), Cost(12));
    // A price equal to the cash can be bought, by the layout and by the enabling alike.
    list->SetEnableUpgrades(true);
    EXPECT_EQ(Group(*list, 12)->GetMainButton()->GetState(), TSHShopButton::kNormal);
    EXPECT_EQ(Group(*list, 36)->GetMainButton()->GetState(), TSHShopButton::kDisabled);
    Hover(*list, 12);
    list->Upgrade();
    EXPECT_EQ(list->GetCash(), 0);
    EXPECT_TRUE(list->IsBought());
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgCoffee, 1);
    EXPECT_FALSE(Offers(*list, 12));
    for (TSHButtonsGroup const* group : list->GetGroups())
        EXPECT_EQ(group->GetMainButton()->GetState(), TSHShopButton::kDisabled);
    // Nothing hovered: nothing bought.
    list->ClearParams();
    list->Upgrade();
    EXPECT_EQ(list->GetCash(), 0);
}

TEST_F(UpgradesListTest, ADecorationsVariantIsBoughtFromItsRowAndADearOneIsRefused)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    SetShopAttribute(40, "cost", 90000);
    auto list = MakeList();
    const int cash = list->GetCash();
    // Hovering the base reveals the two variants in a row under it.
    TSHButtonsGroup* group = Group(*list, 38);
    Hover(*list, 39);
    EXPECT_TRUE(group->GetButtonByUpgradeId(39)->IsVisible());
    EXPECT_TRUE(group->GetButtonByUpgradeId(40)->IsVisible());
    // Dearer than the cash: refused, with a word of why.
    Hover(*list, 40);
    testing::internal::CaptureStderr();
    list->Upgrade();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(list->GetCash(), cash);
    EXPECT_TRUE(Offers(*list, 38));
    // The base itself, when it is the hovered id, counts as the first variant.
    Hover(*list, 38);
    list->Upgrade();
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgInterior01, 1);
    EXPECT_FALSE(Offers(*list, 38));
    EXPECT_EQ(list->GetCash(), cash - Cost(38));
}

TEST_F(UpgradesListTest, ACommittedPurchaseIsPartOfTheNextLevelAndNotChargedTwice)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    auto list = MakeList();
    Hover(*list, 12);
    list->Upgrade();
    list->SaveChanges();
    list.reset();
    TUserData* player = TUserData::GetInstance();
    EXPECT_EQ(player->mModes[0].mLevels[5].mUpgCoffee, 1);
    EXPECT_EQ(player->mCurrentRecord.mUpgCoffee, 1);
    // Level 5 won: the next shop neither offers the station nor returns its price.
    player->mModes[0].mLevels[5].mLevelHighScore = 1000;
    player->SetCurrLevelNum(6);
    auto next = MakeList();
    EXPECT_FALSE(Offers(*next, 12));
    EXPECT_TRUE(Offers(*next, 2));
    EXPECT_EQ(next->GetCash(), 5000 - Cost(12));
}

TEST_F(UpgradesListTest, TheStripRollsAndAnEmptyOneStaysEmpty)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    {
        auto list = MakeList();
        const std::vector<int> order = Strip(*list);
        list->RollLeft();
        EXPECT_EQ(Strip(*list).back(), order.front());
        list->RollRight();
        EXPECT_EQ(Strip(*list), order);
        // Only the first groups are shown.
        int shown = 0;
        for (TSHButtonsGroup const* group : list->GetGroups())
            shown += group->GetMainButton()->IsVisible() ? 1 : 0;
        EXPECT_EQ(shown, list->GetMaxButtons());
    }
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id)
        SetShopAttribute(id, "cost", TSHUpgradesList::kNotSold);
    auto list = MakeList();
    EXPECT_TRUE(list->GetGroups().empty());
    list->RollLeft();
    list->RollRight();
    EXPECT_TRUE(list->GetGroups().empty());
    EXPECT_EQ(list->GetCash(), 4000);
}

TEST_F(UpgradesListTest, AnUpgradeTheShopFileLacksIsReportedOnceAndNotSold)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    TSHUpgrades::Init();
    TiXmlElement* shop = TResourceManager::GetInstance()->GetXml(shopfile::FileName())->FirstChildElement("shop");
    shop->RemoveChild(shop->FirstChildElement("coffee"));
    testing::internal::CaptureStderr();
    auto list = MakeList();
    const std::string output = testing::internal::GetCapturedStderr();
    const std::string line = "ERROR: The shop finds no element \"coffee\" in config/pirate_ship/shop.xml";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find(line), output.rfind(line)) << "once";
    EXPECT_FALSE(Offers(*list, 12));
    EXPECT_TRUE(Offers(*list, 36));
    // Without the file nothing is sold, and the list still stands.
    TResourceManager::GetInstance()->GetXml(shopfile::FileName())->Clear();
    auto empty = MakeList();
    EXPECT_TRUE(empty->GetGroups().empty());
    EXPECT_EQ(empty->GetCash(), 4000);
}

TEST_F(UpgradesListTest, AGroupsExtrasStandInARowAndOnlyTheyCanBeBought)
{
    PlayAt(5, {100, 100, 100, 100});
    SetShopAttribute(-1, "buttons_off_x", 80);
    SetShopAttribute(-1, "buttons_off_y", 90);
    auto list = MakeList();
    TSHButtonsGroup* group = Group(*list, 13);
    group->SetPosition(TVec2(400, 600));
    group->Show();
    for (auto [id, x] : {std::pair{14, 360.0f}, std::pair{15, 440.0f}}) {
        EXPECT_EQ(group->GetButtonByUpgradeId(id)->GetPosition().x, x) << id;
        EXPECT_EQ(group->GetButtonByUpgradeId(id)->GetPosition().y, 690.0f) << id;
    }
    // Pressing and releasing the base opens nothing; a variant does.
    const TDrawSpec spec;
    group->SetState(TSHShopButton::kNormal);
    group->HitTest(TPoint(400, 600), spec);
    group->MouseDown();
    EXPECT_FALSE(group->MouseUp());
    group->HitTest(TPoint(440, 690), spec);
    group->MouseDown();
    EXPECT_TRUE(group->MouseUp());
    // A disabled button stays grey under the pointer (it never looks affordable) and takes no press.
    TSHShopButton* button = group->GetMainButton();
    group->SetState(TSHShopButton::kDisabled);
    group->HitTest(TPoint(400, 600), spec);
    group->Update(0.05f);
    EXPECT_EQ(button->GetState(), TSHShopButton::kDisabled);
    EXPECT_FALSE(button->MouseDown());
    group->HitTest(shopsprites::kFarAway, spec);
    group->Update(0.05f);
    EXPECT_EQ(button->GetState(), TSHShopButton::kDisabled);
    // The extras hide once the reveal time after the last hover has passed.
    for (int frame = 0; frame < 15; ++frame)
        group->Update(0.05f);
    EXPECT_FALSE(group->GetButtonByUpgradeId(14)->IsVisible());
}

TEST_F(UpgradesListTest, EveryWorldsCatalogueAndShopFilesAgree)
{
    const char* kFolders[] = {"pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};
    TSHUpgrades::InitWorld(3);
    TSHUpgrades::InitWorld(6);
    EXPECT_EQ(TSHUpgrades::msIconTextures[1], str("shop/gold_mine/icons/vovar/upg02"));
    TSHUpgrades::InitWorld(7);
    EXPECT_EQ(TSHUpgrades::msIconTextures[1], str("shop/gold_mine/icons/vovar/upg02")) << "no such world";
    TSHUpgrades::InitWorld(5);
    EXPECT_EQ(TSHUpgrades::msBlinkTextures[4], str("shop/{world}/objects/main_left/upg02"));
    EXPECT_EQ(TSHUpgrades::msUpgradeTextures[4], str("shop/{world}/objects/main_right/upg02"));
    TSHUpgrades::InitWorld(1);
    EXPECT_EQ(TSHUpgrades::msBaseTextures[4], str("shop/pirate_ship/objects/main_left/upg01"));

    for (int world = 1; world <= 6; ++world) {
        TSHUpgrades::InitWorld(world);
        for (const char* file : {"shop.xml", "shop_expert.xml"}) {
            const str name = str("config/") + str(kFolders[world - 1]) + str("/") + str(file);
            SCOPED_TRACE(std::string(name.view()));
            CV50::TXmlDocument* document = TResourceManager::GetInstance()->GetXml(name);
            ASSERT_NE(document, nullptr);
            const TiXmlElement* shop = document->FirstChildElement("shop");
            ASSERT_NE(shop, nullptr);
            auto cost = [&](int id) {
                const TiXmlElement* element = shop->FirstChildElement(std::string(TSHUpgrades::msXmlTag[id].view()).c_str());
                EXPECT_NE(element, nullptr) << id;
                return shopfile::Cost(element);
            };
            for (int id = 0; id < TSHUpgrades::kUpgrades; ++id) {
                const bool noIcon = TSHUpgrades::msIconTextures[id] == str("ui/empty");
                EXPECT_EQ(TSHUpgrades::msIconDisTextures[id],
                          noIcon ? str("ui/empty") : TSHUpgrades::msIconTextures[id] + str("_d")) << id;
                if (noIcon) {
                    EXPECT_EQ(cost(id), TSHUpgradesList::kNotSold) << id;
                }
            }
            for (int base : {13, 16, 19, 22, 38, 41, 44})
                EXPECT_GE(cost(base), std::max(cost(base + 1), cost(base + 2))) << base;
        }
        // Every picture of an upgrade the world can show is in the content (the bakeware never shows).
        auto const& catalogue = TResourceManager::GetInstance()->GetCatalogue();
        for (int id = 0; id < TSHUpgrades::kUpgrades; ++id) {
            if (TSHUpgrades::msIconTextures[id] == str("ui/empty") || id == 35)
                continue;
            for (str name : {TSHUpgrades::msBaseTextures[id], TSHUpgrades::msBlinkTextures[id], TSHUpgrades::msUpgradeTextures[id],
                             TSHUpgrades::msIconTextures[id], TSHUpgrades::msIconDisTextures[id]}) {
                if (!name.bytes() || name == str("ui/empty"))
                    continue;
                std::string path(name.view());
                if (const size_t at = path.find("{world}"); at != std::string::npos)
                    path.replace(at, 7, kFolders[world - 1]);
                EXPECT_TRUE(catalogue.count(str(path.c_str()))) << "world " << world << ", upgrade " << id << ": " << path;
            }
        }
    }
}

// The mean colour of a built picture's opaque pixels inside a circle around its centre, and the
// share of the circle they cover.
struct TMean {
    std::array<double, 3> mColour{};
    double mOpaque = 0;
};
TMean MeanColour(std::string const& name, double share)
{
    const testsupport::Picture picture =
        testsupport::LoadPng(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / (name + ".png"));
    EXPECT_GT(picture.width, 0) << name;
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    const double radius = share * std::min(picture.width, picture.height) / 2.0;
    TMean mean;
    double inside = 0, count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* bgra = &picture.bgra[size_t(y * picture.width + x) * 4];
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius)
                continue;
            ++inside;
            if (bgra[3] < 128)
                continue;
            for (int c = 0; c < 3; ++c)
                mean.mColour[size_t(c)] += bgra[2 - c];
            ++count;
        }
    for (double& channel : mean.mColour)
        channel /= std::max(count, 1.0);
    mean.mOpaque = count / std::max(inside, 1.0);
    return mean;
}

double Distance(std::array<double, 3> const& a, std::array<double, 3> const& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// A look's icon in the strip shows the look its purchase delivers, not the other look of its
// line: the middle of the icon's disc is nearer the middle of the delivered picture than that of
// the other look, and has its colours where the picture covers its middle (a decoration on
// the wall is drawn over the disc).
TEST_F(UpgradesListTest, EachLooksIconShowsTheLookItsPurchaseDelivers)
{
    const char* kFolders[] = {"pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};
    for (int world = 1; world <= 6; ++world) {
        TSHUpgrades::InitWorld(world);
        const auto built = [&](str const& name) {
            std::string path(name.view());
            if (const size_t at = path.find("{world}"); at != std::string::npos)
                path.replace(at, 7, kFolders[world - 1]);
            return path;
        };
        // The two looks of each line with looks: floor, wall, kitchen floor, floor and wall decorations.
        for (int first : {14, 17, 20, 23, 39, 42, 45}) {
            SCOPED_TRACE(std::string(kFolders[world - 1]) + " " + std::string(TSHUpgrades::msXmlTag[first].view()));
            std::array<double, 3> icons[2], looks[2];
            bool opaque[2];
            for (int i = 0; i < 2; ++i) {
                icons[i] = MeanColour(built(TSHUpgrades::msIconTextures[first + i]), 0.45).mColour;
                const TMean look = MeanColour(built(TSHUpgrades::msUpgradeTextures[first + i]), 0.7);
                looks[i] = look.mColour;
                opaque[i] = look.mOpaque > 0.95;
            }
            for (int i = 0; i < 2; ++i) {
                if (opaque[i]) {
                    EXPECT_LT(Distance(icons[i], looks[i]), 60) << "look " << i + 1 << "'s icon is not its picture";
                }
                if (Distance(looks[0], looks[1]) > 60) {
                    EXPECT_LT(Distance(icons[i], looks[i]), Distance(icons[i], looks[1 - i]))
                        << "look " << i + 1 << "'s icon shows the other look";
                }
            }
        }
    }
}

TEST_F(UpgradesListTest, EveryStepTheLineTableOffersIsOwnedOnceBought)
{
    // A step whose field or level disagrees with what buying it does would be offered again.
    for (int world = 1; world <= 6; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        TUserData* player = TUserData::GetInstance();
        for (TLevelData& record : player->mModes[0].mLevels)
            record = TLevelData();
        const unsigned first = unsigned(10 * (world - 1) + 1);
        std::vector<int> bought;
        for (unsigned level = first + 1; level <= first + 9; ++level) {
            PlayAt(level, std::vector<int>(9, 100000));
            auto list = MakeList();
            for (int id : bought) {
                EXPECT_EQ(Group(*list, id), nullptr) << id << " offered again at level " << level;
                TSHShopObject* object = list->GetObject(id);
                EXPECT_TRUE(!object || object->GetState() == TSHShopObject::kUpgraded) << id;
            }
            std::vector<int> offered;
            for (TSHButtonsGroup const* group : list->GetGroups()) {
                TSHShopButton const* main = group->GetMainButton();
                offered.push_back(main->IsDecorative() ? main->GetId() + 1 : main->GetId());
            }
            for (int id : offered) {
                Hover(*list, id);
                list->Upgrade();
                EXPECT_EQ(Group(*list, id), nullptr) << id;
                bought.push_back(id);
            }
            list->SaveChanges();
        }
        EXPECT_GE(bought.size(), 10u);
    }
}

TEST_F(UpgradesListTest, ABadLineOfTheTableIsLeftOutAndNoTableOffersNothing)
{
    PlayAt(5, {1000, 1000, 1000, 1000});
    struct Case {
        const char* line;
        const char* attribute;
        const char* value;
        std::string error;
        int gone;
    };
    const Case cases[] = {
        {"chili", "field", "upgchilly",
         "The shop leaves out the line \"chili\" of config/shop_lines.xml: no record field \"upgchilly\"", 11},
        {"coffee", "id", "36",
         "The shop leaves out the line \"coffee\" of config/shop_lines.xml: upgrade 36 belongs to an earlier line", 12},
        {"warmer", "at", "1.5",
         "The shop leaves out the line \"warmer\" of config/shop_lines.xml: \"at\" is not a whole number: \"1.5\"", 31},
        // A number the ranged reader refuses is named by its line alone, once while the table
        // stands: the next visit leaves the line out without naming it again.
        {"warmer", "at", "99999999999",
         "config/shop_lines.xml: step at is 99999999999, out of its range 0 to 100; the value is refused; the shop "
         "leaves out the line \"warmer\"",
         31},
        {"warmer", "at", "one", "config/shop_lines.xml: step at is \"one\", no number", 31},
        {"warmer", "at", "1O", "config/shop_lines.xml: step at is \"1O\", no number", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TResourceManager::GetInstance()->ReloadConfig();
        TiXmlElement* table = TResourceManager::GetInstance()->GetXml(str("config/shop_lines.xml"))->FirstChildElement("shop_lines");
        for (TiXmlElement* line = table->FirstChildElement(); line; line = line->NextSiblingElement())
            if (std::string(line->Attribute("name")) == c.line)
                line->FirstChildElement("step")->SetAttribute(c.attribute, c.value);
        testing::internal::CaptureStderr();
        auto list = MakeList();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("ERROR: " + c.error), std::string::npos) << output;
        EXPECT_EQ(output.find("ERROR: ", output.find("ERROR: ") + 1), std::string::npos) << "one line: " << output;
        testing::internal::CaptureStderr();
        list = MakeList();
        const std::string again = testing::internal::GetCapturedStderr();
        if (c.error.rfind("The shop leaves out", 0) != 0)
            EXPECT_EQ(again.find("ERROR: "), std::string::npos) << again;
        EXPECT_FALSE(Offers(*list, c.gone));
        EXPECT_EQ(list->GetObject(c.gone), nullptr);
        EXPECT_TRUE(Offers(*list, 36)) << "the other lines stand";
    }
    // Without the table the shop offers nothing and shows no upgrade, and still stands.
    TResourceManager::GetInstance()->GetXml(str("config/shop_lines.xml"))->Clear();
    testing::internal::CaptureStderr();
    auto list = MakeList();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("ERROR: The shop finds no element \"shop_lines\" in config/shop_lines.xml"), std::string::npos) << output;
    EXPECT_TRUE(list->GetGroups().empty());
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id)
        EXPECT_EQ(list->GetObject(id), nullptr) << id;
    EXPECT_EQ(list->GetCash(), 4000);
}

} // namespace
