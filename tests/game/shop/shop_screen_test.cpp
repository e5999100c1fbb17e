// The shop screen in the running program, entered as the game enters it after a won level:
// the first visit of the casual story with its tutorial and a purchase that reaches the next
// level, the way back to the menu that drops purchases, and each world's look against golden
// pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#include "game/shop/shop_test_support.h"

#include "core/platform.h"
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "shop/buttons_group.h"
#include "shop/panel_buy.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_button.h"
#include "shop/shop_loop.h"
#include "shop/shop_object.h"
#include "shop/upgrades_list.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "ui/widgets/text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace CV50;

namespace {

constexpr int kCoffee = 12;

class ShopScreenTest : public shoptest::ShopProgramTest {
protected:
    TSHShopLoop* Open()
    {
        TSHShopLoop* shop = EnterShop<TSHShopLoop>();
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // The strip's groups by their main button's upgrade.
    static std::vector<int> Strip(TSHUpgradesList const& list)
    {
        std::vector<int> ids;
        for (TSHButtonsGroup const* group : list.GetGroups())
            ids.push_back(group->GetMainButton()->GetId());
        return ids;
    }
    static TSHShopButton* Button(TSHUpgradesList const& list, int id)
    {
        for (TSHButtonsGroup const* group : list.GetGroups())
            if (TSHShopButton* button = group->GetButtonByUpgradeId(id))
                return button;
        return nullptr;
    }
    void CompareWithGolden(const char* name)
    {
        const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "shopscreen" / name;
        if (testsupport::UpdatingGoldenPictures())
            testsupport::SavePng(shown, golden);
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }
};

TEST_F(ShopScreenTest, AWinnerOfTheThirdLevelBuysTheCoffeeStationThroughTheTutorial)
{
    PlayAt(4, {400, 500, 600});
    TSHShopLoop* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->GetList(), nullptr);
    TSHUpgradesList& list = *shop->GetList();
    EXPECT_EQ(CV50::TPlatform::GetConfig(str("qn_context")), str("_shop"));
    EXPECT_EQ(list.GetCash(), 1500);
    // Black at first, clear after 0.5 s of 50 ms frames.
    EXPECT_GT(shop->GetFadeAlpha(), 0.5f);
    Step(11);
    EXPECT_EQ(shop->GetFadeAlpha(), 0.0f);

    // The tutorial: the leave buttons off, the strip rolled twice, the upgrades locked.
    TSHPanelTutorial* tutorial = shop->GetTutorialPanel();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->IsShown());
    EXPECT_FALSE(Enabled("continue"));
    EXPECT_FALSE(Enabled("tomainmenu"));
    const std::vector<int> unrolled = {36, 1, 3, 37, 11, 12, 31, 4, 19, 22, 13, 16, 38, 41, 44};
    std::vector<int> rolled(unrolled.begin() + 2, unrolled.end());
    rolled.push_back(36);
    rolled.push_back(1);
    EXPECT_EQ(Strip(list), rolled);
    EXPECT_EQ(Button(list, kCoffee)->GetState(), TSHShopButton::kDisabled);

    // Six frames are the player's to skip; the seventh waits for a purchase. The second
    // points at the strip.
    Lua("SkipSHFrame()");
    Step(3);
    CompareWithGolden("golden_tutorial.png");
    for (int skip = 1; skip < 6; ++skip)
        Lua("SkipSHFrame()");
    Step();
    EXPECT_EQ(tutorial->GetTutorial()->GetCurrentFrame(), 7);
    Lua("SkipSHFrame()");
    Step();
    EXPECT_EQ(tutorial->GetTutorial()->GetCurrentFrame(), 7);
    TSHShopButton* coffee = Button(list, kCoffee);
    ASSERT_NE(coffee, nullptr);
    EXPECT_EQ(coffee->GetState(), TSHShopButton::kNormal);

    // Hovering previews the station at full brightness; a click opens the buy panel.
    const TVec2 at = coffee->GetPosition();
    MoveTo(int(at.x), int(at.y));
    EXPECT_EQ(coffee->GetObject()->GetState(), TSHShopObject::kHighlighted);
    Click(int(at.x), int(at.y));
    TSHPanelBuy* panel = nullptr;
    for (int frame = 0; frame < 20 && !panel; ++frame, Step())
        panel = TWindow::GetCast<TSHPanelBuy>(Find("panelbuy"));
    ASSERT_NE(panel, nullptr);
    for (int frame = 0; frame < 20 && !panel->IsStill(); ++frame)
        Step();
    CompareWithGolden("golden_buy_panel.png");
    const int cost = coffee->GetCost();
    ClickOn("buy");
    EXPECT_EQ(list.GetCash(), 1500 - cost);
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgCoffee, 1);
    EXPECT_EQ(list.GetObject(kCoffee)->GetState(), TSHShopObject::kUpgraded);
    EXPECT_EQ(Button(list, kCoffee), nullptr);
    for (int frame = 0; frame < 20 && Find("panelbuy"); ++frame)
        Step();
    EXPECT_EQ(Find("panelbuy"), nullptr) << "the panel closes after its exit curve";
    EXPECT_EQ(TWindow::GetCast<TSHShopLoop>(Find("shop")), shop);
    // The station stands where the galley has it.
    CompareWithGolden("golden_bought_coffee.png");

    // The purchase moves the tutorial on to frame 9, whose skip lets the player leave.
    Step(2);
    EXPECT_EQ(tutorial->GetTutorial()->GetCurrentFrame(), 9);
    EXPECT_FALSE(Enabled("continue"));
    Lua("SkipSHFrame()");
    Step();
    EXPECT_EQ(tutorial->GetTutorial()->GetCurrentFrame(), 10);
    EXPECT_TRUE(Enabled("continue"));
    EXPECT_TRUE(Enabled("tomainmenu"));

    // Continue commits the purchase into level 4, the level about to be played.
    ClickOn("continue");
    EXPECT_EQ(TUserData::GetInstance()->mModes[0].mLevels[4].mUpgCoffee, 1);
    EXPECT_EQ(TUserData::GetInstance()->mCurrentRecord.mUpgCoffee, 1) << "level 4's kitchen has the station";
    for (int frame = 0; frame < 30 && Find("shop"); ++frame)
        Step();
    EXPECT_EQ(Find("shop"), nullptr) << "the shop left for the mini-game step";
}

TEST_F(ShopScreenTest, LeavingForTheMenuDropsThePurchasesOfTheVisit)
{
    PlayAt(5, {400, 500, 600, 700});
    TSHShopLoop* shop = Open();
    ASSERT_NE(shop, nullptr);
    Step(11);
    TSHUpgradesList& list = *shop->GetList();
    const std::vector<int> offered = Strip(list);
    const int cash = list.GetCash();
    TSHShopButton* coffee = Button(list, kCoffee);
    ASSERT_NE(coffee, nullptr);
    MoveTo(int(coffee->GetPosition().x), int(coffee->GetPosition().y));
    Lua("Upgrade()");
    EXPECT_LT(list.GetCash(), cash);
    Lua("ToMenu()");
    for (int frame = 0; frame < 30 && Find("shop"); ++frame)
        Step();
    EXPECT_EQ(Find("shop"), nullptr);
    EXPECT_EQ(TUserData::GetInstance()->mModes[0].mLevels[5].mUpgCoffee, 0);

    TSHShopLoop* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetList()->GetCash(), cash);
    EXPECT_EQ(Strip(*again->GetList()), offered);
}

TEST_F(ShopScreenTest, AnEmptyStripSaysThatEverythingIsBought)
{
    for (bool sold : {true, false}) {
        SCOPED_TRACE(sold ? "upgrades for sale" : "nothing for sale");
        PlayAt(5, {400, 500, 600, 700});
        if (!sold) {
            TiXmlElement* shop = TResourceManager::GetInstance()->GetXml(str("config/pirate_ship/shop.xml"))->FirstChildElement("shop");
            for (TiXmlElement* upgrade = shop->FirstChildElement(); upgrade; upgrade = upgrade->NextSiblingElement())
                upgrade->SetAttribute("cost", TSHUpgradesList::kNotSold);
        }
        TSHShopLoop* shop = Open();
        ASSERT_NE(shop, nullptr);
        Step(11);
        EXPECT_EQ(shop->GetList()->GetGroups().empty(), !sold);
        // The one message of the visit: nothing new, so only the empty strip's.
        EXPECT_EQ(TStorage<TFHFlyText>::Live().size(), sold ? 0u : 1u);
        Lua("ToMenu()");
        for (int frame = 0; frame < 30 && Find("shop"); ++frame)
            Step();
    }
}

TEST_F(ShopScreenTest, EachWorldsShopLooksAsInItsGoldenPicture)
{
    const char* kFolders[] = {"pirate_ship", "log_ride", "haunted_house", "submarine", "tree_top", "gold_mine"};
    for (int world = 1; world <= 6; ++world) {
        SCOPED_TRACE(kFolders[world - 1]);
        // The world's fifth level, after four won ones: no tutorial.
        const unsigned level = unsigned(world - 1) * 10 + 5;
        PlayAt(level, {900, 1000, 1100, 1200});
        TSHShopLoop* shop = Open();
        ASSERT_NE(shop, nullptr);
        Step(12);
        ASSERT_NE(shop->GetList(), nullptr);
        EXPECT_FALSE(shop->GetTutorialPanel()->IsShown());
        EXPECT_TRUE(Enabled("continue"));
        const char* kContexts[] = {"_shop", "log_ride_shop", "haunted_house_shop", "submarine_shop", "tree_tops_shop", "gold_mine_shop"};
        EXPECT_EQ(CV50::TPlatform::GetConfig(str("qn_context")), str(kContexts[world - 1]));
        // The pointer on the first upgrade, which lights with its preview and description.
        TSHButtonsGroup const* first = shop->GetList()->GetGroups().front();
        const TVec2 at = first->GetMainButton()->GetPosition();
        MoveTo(int(at.x), int(at.y));
        Step(2);
        CompareWithGolden((std::string("golden_") + kFolders[world - 1] + ".png").c_str());
        Lua("ToMenu()");
        for (int frame = 0; frame < 30 && Find("shop"); ++frame)
            Step();
    }
}

} // namespace
