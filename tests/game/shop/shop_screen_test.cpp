// The shop screen in the running program, entered as the game enters it after a won level:
// the first visit of the casual story with its tutorial and a purchase that reaches the next
// level, the way back to the menu that drops purchases, and each world's look against golden
// pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones from the run).
#include "game/shop/shop_test_support.h"
#include "game/hint_fit.h"

#include "core/platform.h"
#include "framework/fly_text.h"
#include "framework/resource_manager.h"
#include "framework/sprite_text.h"
#include "fs/xml.h"
#include "shop/buttons_group.h"
#include "shop/panel_buy.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_button.h"
#include "shop/shop_loop.h"
#include "shop/shop_object.h"
#include "shop/tutorial_shop.h"
#include "shop/upgrades_list.h"
#include "render/animated_sprite.h"
#include "support/golden_picture.h"
#include "support/hint_geometry.h"
#include "support/shown_frame.h"
#include "ui/widgets/text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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
    // Where a window of the shop screen is drawn.
    static TRect ScreenRect(TWindow const& window)
    {
        TRect const& rect = window.GetRect();
        TPoint origin(0, 0);
        window.ClientToScreen(&origin);
        return {origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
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
    EXPECT_TRUE(list.IsLocked());
    EXPECT_EQ(Button(list, kCoffee)->GetState(), TSHShopButton::kNormal) << "locked, but not grey: the cash covers it";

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

// The purchase frame points once, as it begins: a player who rolls the strip to read the other
// upgrades finds it where he put it frame after frame, also with the one upgrade his cash covers
// out of view, and the arrow stays where it pointed.
TEST_F(ShopScreenTest, ThePlayerRollsTheStripAtThePurchaseFrame)
{
    PlayAt(4, {0, 0, 300}); // the cheapest upgrade's price
    TSHShopLoop* shop = Open();
    ASSERT_NE(shop, nullptr);
    TSHUpgradesList& list = *shop->GetList();
    ASSERT_NE(shop->GetTutorialPanel()->GetTutorial(), nullptr);
    TTutorial& tutorial = *shop->GetTutorialPanel()->GetTutorial();
    Step(11);
    for (int frame = 1; frame < TTutorial_Shop::kPurchaseFrame; ++frame)
        ClickOn("skip_frame");
    ASSERT_EQ(tutorial.GetCurrentFrame(), TTutorial_Shop::kPurchaseFrame);
    const TVec2 aim = tutorial.GetArrows().mFirstEnd;
    const auto affordableShown = [&] {
        for (TSHButtonsGroup const* group : list.GetGroups())
            if (group->GetMainButton()->IsVisible() && group->GetMainButton()->GetCost() <= list.GetCash())
                return true;
        return false;
    };

    // Where the player puts the strip: a roll to the right brings the last upgrade to the front.
    std::vector<int> put = Strip(list);
    bool lookedAway = false;
    for (const bool right : {true, true, false, false, false}) {
        SCOPED_TRACE(right ? "to the right" : "to the left");
        for (int roll = 0; roll < list.GetMaxButtons(); ++roll) {
            ClickOn(right ? "right_arrow" : "left_arrow");
            if (right)
                std::rotate(put.rbegin(), put.rbegin() + 1, put.rend());
            else
                std::rotate(put.begin(), put.begin() + 1, put.end());
        }
        Step(20);
        EXPECT_EQ(Strip(list), put) << "the strip rolled back under the player";
        lookedAway = lookedAway || !affordableShown();
        EXPECT_EQ(tutorial.GetCurrentFrame(), TTutorial_Shop::kPurchaseFrame);
        EXPECT_EQ(tutorial.GetArrows().mFirstEnd.x, aim.x);
    }
    EXPECT_TRUE(lookedAway) << "the player never rolled the affordable upgrade out of view";
}

// A newcomer who reads each frame of the tutorial, looks where its arrows point and goes on with
// the mouse: Next where the frame offers it, the pointed upgrade and Buy where it asks for a
// purchase, and a press on a grey upgrade on the way. Played at the ship's first visit, where the
// story shows it, with the cash a person brings there (after level 3 alone, as a profile seeded
// at level 3 has it, after levels 1 to 3, exactly the cheapest upgrade's price, nothing), and at
// the other worlds' first visits with a person's first level, started as the shop starts it. Each
// arrow aims at what the frame's text names, clear of the hint box; the purchase frame's at an
// upgrade the cash covers; nothing the cash covers is grey and nothing it does not looks
// otherwise, under the mouse too; with nothing to afford the lesson says so and ends. Each frame's
// text, and texts of other lengths, show in the hint with cream on both sides.
TEST_F(ShopScreenTest, EachTutorialFramePointsAtWhatItNamesAndGreysOnlyWhatTheCashCannotBuy)
{
    struct LessonCase {
        const char* name;
        unsigned level; // the level the visit comes before: each world's first shop
        std::vector<int> scores;
        bool buys; // the cash covers an upgrade
    };
    const LessonCase kCases[] = {
        {"ship after level 3 alone", 4, {0, 0, 480}, true},
        {"ship after a person's levels 1 to 3", 4, {585, 530, 445}, true},
        {"ship with the cheapest upgrade's price", 4, {0, 0, 300}, true},
        {"ship with nothing won", 4, {0, 0, 0}, false},
        // Beyond the log ride a person's first level pays for no upgrade of the world's first visit.
        {"log ride", 12, {490}, true},
        {"haunted house", 22, {435}, false},
        {"submarine", 32, {615}, false},
        {"tree tops", 42, {898}, false},
        {"gold mine", 52, {698}, false},
    };
    // What each arrow of a frame names: "upgrade" any shown upgrade, "affordable" one the cash
    // covers, otherwise a window of the screen.
    const std::map<int, std::vector<std::string>> kTargets = {
        {2, {"upgrade"}},     {3, {"upgrade"}},    {4, {"cash"}},      {5, {"left_arrow", "right_arrow"}},
        {6, {"right_arrow"}}, {7, {"affordable"}}, {10, {"continue"}}, {11, {"cash"}}};
    bool firstCase = true;
    for (LessonCase const& lesson : kCases) {
        SCOPED_TRACE(lesson.name);
        PlayAt(lesson.level, lesson.scores);
        TSHShopLoop* shop = Open();
        ASSERT_NE(shop, nullptr);
        TSHUpgradesList& list = *shop->GetList();
        TSHPanelTutorial& panel = *shop->GetTutorialPanel();
        if (lesson.level != 4) {
            EXPECT_EQ(panel.GetTutorial(), nullptr) << "the story shows the lesson at its first visit only";
            panel.SetupShopTutorial(str("shop"), &list);
        }
        Step(11);
        ASSERT_NE(panel.GetTutorial(), nullptr);
        TTutorial& tutorial = *panel.GetTutorial();
        const int cash = list.GetCash();
        int paid = 0;
        const auto groupOf = [&](TSHShopButton const* button) -> TSHButtonsGroup const* {
            for (TSHButtonsGroup const* owner : list.GetGroups())
                if (owner->GetButtonByUpgradeId(button->GetId()) == button)
                    return owner;
            return nullptr;
        };
        // The shown upgrade under a point.
        const auto upgradeAt = [&](TPoint at) -> TSHShopButton* {
            for (TSHButtonsGroup const* group : list.GetGroups()) {
                TSHShopButton* button = group->GetMainButton();
                if (button->GetRootSprite()->IsVisible() &&
                    button->GetRootSprite()->GetRect(TDrawSpec(), TSprite::kWholeTree).Contains(at))
                    return button;
            }
            return nullptr;
        };
        std::vector<int> seen;
        bool refused = false;
        for (int wait = 0; wait < 50 && panel.IsShown(); ++wait) {
            const int frame = tutorial.GetCurrentFrame();
            SCOPED_TRACE("frame " + std::to_string(frame));
            seen.push_back(frame);
            Step(20); // a second to read it
            for (TSHButtonsGroup const* group : list.GetGroups()) {
                TSHShopButton const* button = group->GetMainButton();
                EXPECT_EQ(button->GetState() == TSHShopButton::kDisabled, button->GetCost() > list.GetCash())
                    << "upgrade " << button->GetId() << " at " << button->GetCost() << " with " << list.GetCash();
            }
            const TRect hint = ScreenRect(*Find("hintsh"));
            if (firstCase) {
                hintfit::ExpectHintFitsItsText(hintfit::ScreenOf(mBoot, *mDisplay), *Find("hintsh"),
                                               *TWindow::GetCast<TText>(Find("tutorialtext")), panel.GetHintBox(),
                                               "the shop's hint");
                if (seen.size() == 1)
                    hintfit::ExpectSampleTextsFit(hintfit::ScreenOf(mBoot, *mDisplay), *Find("hintsh"),
                                                  *TWindow::GetCast<TText>(Find("tutorialtext")), *Find("skip_frame"),
                                                  panel.GetHintBox());
            }
            const TTutorial::sArrows arrows = tutorial.GetArrows();
            const std::vector<std::string> names =
                kTargets.count(frame) ? kTargets.at(frame) : std::vector<std::string>{};
            EXPECT_EQ(size_t(arrows.mFirst) + size_t(arrows.mSecond), names.size()) << "the frame's arrows";
            TPoint purchase(-1, -1);
            for (size_t index = 0; index < names.size() && index < 2; ++index) {
                const bool present = index == 0 ? arrows.mFirst : arrows.mSecond;
                if (!present)
                    continue;
                const TVec2 end = index == 0 ? arrows.mFirstEnd : arrows.mSecondEnd;
                const int direction = index == 0 ? arrows.mFirstDirection : arrows.mSecondDirection;
                const TPoint aim = testsupport::ArrowAim(TPoint(int(end.x), int(end.y)), testsupport::eArrowWay(direction));
                TRect target(0, 0, 0, 0);
                if (names[index] == "upgrade" || names[index] == "affordable") {
                    TSHShopButton* button = upgradeAt(aim);
                    ASSERT_NE(button, nullptr) << "arrow " << index + 1 << " aims at no upgrade";
                    target = button->GetRootSprite()->GetRect(TDrawSpec(), TSprite::kWholeTree);
                    if (names[index] == "affordable") {
                        EXPECT_LE(button->GetCost(), list.GetCash()) << "the arrow asks for a purchase the cash cannot pay";
                        EXPECT_NE(button->GetState(), TSHShopButton::kDisabled);
                        EXPECT_TRUE(groupOf(button) && groupOf(button)->GetExtraButtons().empty())
                            << "the arrow aims at a decoration's base, which a click does not buy";
                        for (TSHButtonsGroup const* other : list.GetGroups()) {
                            if (other->GetExtraButtons().empty() && other->GetMainButton()->IsVisible() &&
                                other->GetMainButton()->GetCost() <= list.GetCash()) {
                                EXPECT_GE(other->GetMainButton()->GetCost(), button->GetCost())
                                    << "the arrow passes over the cheaper upgrade " << other->GetMainButton()->GetId();
                            }
                        }
                        paid = button->GetCost();
                        purchase = aim;
                    }
                } else {
                    ASSERT_NE(Find(names[index].c_str()), nullptr);
                    target = ScreenRect(*Find(names[index].c_str()));
                    EXPECT_TRUE(target.Contains(aim)) << "arrow " << index + 1 << " aims at (" << aim.x << ", " << aim.y
                                                      << "), not at " << names[index] << " " << testsupport::Describe(target);
                }
                EXPECT_FALSE(testsupport::Meet(hint, target))
                    << "the hint " << testsupport::Describe(hint) << " covers " << names[index];
                const TRect drawn = panel.GetArrow(int(index))->GetRect(TDrawSpec(), TSprite::kWholeTree);
                EXPECT_FALSE(testsupport::Meet(hint, drawn))
                    << "arrow " << index + 1 << " " << testsupport::Describe(drawn) << " covers the hint "
                    << testsupport::Describe(hint);
            }
            if (HasFatalFailure())
                return;
            if (frame == TTutorial_Shop::kPurchaseFrame || frame == TTutorial_Shop::kNothingToBuyFrame) {
                // A press on a shown grey upgrade: it stays grey under the mouse, opens nothing and
                // says why.
                for (TSHButtonsGroup const* group : list.GetGroups()) {
                    TSHShopButton* button = group->GetMainButton();
                    if (refused || !button->IsVisible() || button->GetCost() <= list.GetCash())
                        continue;
                    refused = true;
                    const TVec2 at = button->GetPosition();
                    MoveTo(int(at.x), int(at.y));
                    Step(2);
                    EXPECT_EQ(button->GetState(), TSHShopButton::kDisabled) << "a grey upgrade lit under the mouse";
                    Click(int(at.x), int(at.y));
                    Step(5);
                    EXPECT_EQ(Find("panelbuy"), nullptr) << "a press on a grey upgrade opened the buy panel";
                    ASSERT_EQ(TStorage<TFHFlyText>::Live().size(), 1u) << "a press on a grey upgrade says nothing";
                    const std::string said(TStorage<TFHFlyText>::Live().front()->GetSprite()->mText->GetText().get_utf8());
                    EXPECT_NE(said.find(std::to_string(button->GetCost())), std::string::npos) << said;
                    EXPECT_NE(said.find(std::to_string(list.GetCash())), std::string::npos) << said;
                    MoveTo(1, 1);
                    Step(3);
                }
            }
            if (purchase.x >= 0) {
                // The pointed upgrade, then Buy.
                Click(purchase.x, purchase.y);
                TSHPanelBuy* buy = nullptr;
                for (int step = 0; step < 20 && !buy; ++step, Step())
                    buy = TWindow::GetCast<TSHPanelBuy>(Find("panelbuy"));
                ASSERT_NE(buy, nullptr) << "the click on the pointed upgrade opens the buy panel";
                for (int step = 0; step < 20 && !buy->IsStill(); ++step)
                    Step();
                ClickOn("buy");
                for (int step = 0; step < 20 && Find("panelbuy"); ++step)
                    Step();
            } else if (tutorial.AllowSkipFrame()) {
                if (frame == 2) {
                    // Before the purchase frame the strip previews but sells nothing.
                    TSHShopButton const* first = list.GetGroups().front()->GetMainButton();
                    Click(int(first->GetPosition().x), int(first->GetPosition().y));
                    Step(5);
                    EXPECT_EQ(Find("panelbuy"), nullptr) << "the locked strip opened the buy panel";
                }
                ClickOn("skip_frame");
                EXPECT_NE(tutorial.GetCurrentFrame(), frame) << "Next did not move the tutorial on";
            } else {
                ADD_FAILURE() << "the frame waits with nothing to press";
                break;
            }
            Step();
        }
        EXPECT_FALSE(panel.IsShown()) << "the tutorial ended";
        EXPECT_EQ(seen, lesson.buys ? (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10})
                                    : (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 10}));
        EXPECT_EQ(list.IsBought(), lesson.buys);
        EXPECT_EQ(list.GetCash(), cash - paid);
        EXPECT_TRUE(Enabled("continue"));
        EXPECT_FALSE(list.IsLocked());
        firstCase = false;
        Lua("ToMenu()");
        for (int frame = 0; frame < 30 && Find("shop"); ++frame)
            Step();
    }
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
        // The level just played had its ice, snack, dessert, sauce and first garnish and meat.
        TLevelData& played = TUserData::GetInstance()->mModes[0].mLevels[level - 1];
        for (int32_t TLevelData::*field : {&TLevelData::mUpgYoghurt2, &TLevelData::mUpgDonut, &TLevelData::mUpgDessert,
                                           &TLevelData::mUpgSouse1, &TLevelData::mUpgGarnishProd1,
                                           &TLevelData::mUpgMeatProd1})
            played.*field = 1;
        // Every picture the world's catalogue names is in the content.
        testing::internal::CaptureStderr();
        TSHShopLoop* shop = Open();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(output.find("finds no picture"), std::string::npos) << output;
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
