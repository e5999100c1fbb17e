// The shop's still restaurant and its tutorial in the running program: the rooms' pieces by
// the level just played, their dimming, and the tutorial's answers to odd data and calls.
#include "game/shop/shop_test_support.h"

#include "framework/resource_manager.h"
#include "fs/xml.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "shop/panel_buy.h"
#include "shop/panel_tutorial.h"
#include "shop/shop_level.h"
#include "shop/shop_loop.h"
#include "shop/shop_rooms.h"
#include "shop/tutorial_shop.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace CV50;

namespace {

class ShopSceneTest : public shoptest::ShopProgramTest {
protected:
    // The level just played with this many seats.
    void PlayedWithSeats(int seats)
    {
        std::string text = "<level><places>";
        for (int i = 0; i < seats; ++i)
            text += "<place x='100' y='100' type='2'/>";
        text += "</places></level>";
        mLevelFile = std::make_unique<TXmlDocument>();
        mLevelFile->LoadText(text);
        TUserData::GetInstance()->mPrevLevelElement = mLevelFile->FirstChildElement("level");
    }
    static bool Drawn(TSHRoom const& room, const char* piece) { return room.IsShown(piece); }

    std::unique_ptr<TXmlDocument> mLevelFile;
};

TEST_F(ShopSceneTest, TheRoomShowsOneTableForEveryTwoSeatsOfTheLevelJustPlayed)
{
    PlayAt(15, {100, 100, 100, 100});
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
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(output.find("ERROR: The shop finds no element \"interior\" in config/haunted_house/interior.xml"), std::string::npos);
    EXPECT_NE(shop->GetList(), nullptr);
    Step(12);
    Lua("ToMenu()");
    for (int frame = 0; frame < 30 && Find("shop"); ++frame)
        Step();
    EXPECT_EQ(Find("shop"), nullptr);
}

TEST_F(ShopSceneTest, TheTutorialAnswersOddDataAndCalls)
{
    // Words it does not know point left, with a word of why.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTutorial::Direction(str("left")), TTutorial::kLeft);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    EXPECT_EQ(TTutorial::Direction(str("DOWN")), TTutorial::kDown);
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
    tutorial->SetAttribute("framescount", 0);
    shop->GetTutorialPanel()->SetupShopTutorial(str("shop"), shop->GetList());
    EXPECT_EQ(shop->GetTutorialPanel()->GetTutorial(), nullptr);
    Step(2);
    EXPECT_FALSE(shop->GetTutorialPanel()->IsShown());
    // Another name is no tutorial, even where the file has it.
    tutorial->SetAttribute("framescount", 10);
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
    EXPECT_TRUE(panel->IsLeaving());
    for (int frame = 0; frame < 20 && Find("panelbuy"); ++frame)
        Step();
    EXPECT_EQ(Find("panelbuy"), nullptr);
    EXPECT_EQ(TWindow::GetCast<TSHShopLoop>(Find("shop")), shop);
}

} // namespace
