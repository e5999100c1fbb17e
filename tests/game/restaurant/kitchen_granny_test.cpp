// The granny at the burners with one or two burners read from their file, stepped alone in
// frames of 1/60 s: her tickets, her walk, her work cycle and the apprentice's order filter.
#include "kitchen_test_support.h"
#include "render/sprite.h"
#include "restaurant/granny.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"
#include "script/script_test_support.h"

#include <sstream>
#include <string>
#include <vector>

using namespace CV50;

// Builds a granny from XML text and drives her by hand: a button press puts in a ticket, and
// repeated Update calls carry her through preparing, kReady, kToBurner, kInstalling and kBack to
// kIdle. The tests time the stages by counting frames from one state to the next, so they wait for
// the states in that order. Burners are set from outside with Run, Complete and Take, which lets a
// test keep one busy or free it at a chosen moment.
class GrannyTest : public kitchentest::KitchenTest {
protected:
    void SetUp() override
    {
        kitchentest::KitchenTest::SetUp();
        // The quality delay has 0 as both minimum and maximum, so nothing about it is random and a
        // running burner offers its quality button after a single step. The quality click test
        // needs that.
        AddFile("config/log_ride/o_primus.xml",
                "<primus><quality_button x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"10\" y3=\"10\"/>"
                "<level0 cooking_delay=\"100\" quality_delay_time_min=\"0\" quality_delay_time_max=\"0\" "
                "quality_wait_time=\"50\"><work raw=\"soup_clam_raw\" product=\"soup_clam\" time=\"10\"/>"
                "<work raw=\"soup_tomato_raw\" product=\"soup_tomato\" time=\"10\"/></level0></primus>");
    }

    // A granny at (100, 300) with the burners at the offsets, preparing for 1 s, installing for
    // 0.5 s and walking 120 pixels a second.
    std::unique_ptr<TLRGranny> Granny(const std::vector<int>& burnerOffsets)
    {
        std::string burners;
        // The elements follow the order of the offsets, so index 1 in GetBurners is the second
        // offset given. An offset counts from the granny: 120 puts a burner at 100 + 120 = 220.
        for (int x : burnerOffsets)
            burners += "<primus file=\"config/log_ride/o_primus.xml\" offset=\"" + std::to_string(x) + " 0\"/>";
        // The order of the button elements fixes the index that Order takes: 0 asks for clam soup,
        // 1 for tomato soup.
        return Make<TLRGranny>(
            "TLRGranny",
            "<o_granny max_order_count=\"3\" cooking_time=\"1\" install_time=\"0.5\" quality_time=\"1\" move_speed=\"120\" "
            "moved_soup_clam_raw=\"restaurants/items/soup\">"
            "<order_button product=\"soup_clam_raw\" offset=\"-40 0\"/><order_button product=\"soup_tomato_raw\" "
            "offset=\"-80 0\"/><level1 pos=\"100 300\">" +
                burners + "</level1></o_granny>");
    }

    static void Order(TLRGranny& granny, size_t button)
    {
        // The ticket is in the list as soon as Interact returns, with no Update in between.
        granny.GetOrderButtons()[button].trigger->Interact();
    }

    static int FramesUntil(TLRGranny& granny, TLRGranny::eWorkState state, int limit = 1000)
    {
        int frames = 0;
        // The state is tested before the step, so a granny already there gives 0 frames. Running
        // into the limit, 1000 frames or about 16.7 s, does not fail by itself: the caller's next
        // expectation has to notice.
        while (granny.GetWorkState() != state && frames < limit) {
            granny.Update(TLRLevelRunner::kFrameTime);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GrannyTest, AFourthTicketAtCapacityIsIgnoredUntilTheFirstDishIsReady)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    // i % 2 presses buttons 0, 1, 0, 1: clam, tomato and clam fill the three places and the last
    // tomato is dropped.
    for (int i = 0; i < 4; ++i)
        Order(*granny, i % 2);
    EXPECT_EQ(granny->GetTickets(),
              (std::vector<eProduct>{kProductSoupClamRaw, kProductSoupTomatoRaw, kProductSoupClamRaw}));
    EXPECT_NEAR(FramesUntil(*granny, TLRGranny::kReady), 61, 1) << "one frame to start, a second to prepare";
    // The dish's ticket leaves the list when she reaches kReady, before she has installed
    // anything, and that makes room for one more.
    EXPECT_EQ(granny->GetTickets().size(), 2u);
    Order(*granny, 1);
    EXPECT_EQ(granny->GetTickets().size(), 3u);
}

// Her burners' file gone, cut short or a folder: no burner is built, and one line names the file
// and why, however many of her burners it describes (in a level's build, the line that refuses it).
TEST_F(GrannyTest, ABurnerFileSheCannotReadIsNamedOnceForAllItsBurners)
{
    const std::filesystem::path file = mRoot / "resources/assets/config/log_ride/o_primus.xml";
    const struct {
        const char* text; // null: no file; "/": a folder
        const char* fault;
    } cases[] = {
        {nullptr, "missing or not opened"},
        {"<primus><level0>", "Error reading Element value. (row 0, column 0)"},
        {"/", "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        // The runner is stopped before the file is swapped and started again before the capture
        // opens, so the log holds what building the granny writes and not what the start writes.
        StopRunner();
        // remove_all copes with a file, a folder or nothing at the path, whatever the case before
        // left behind.
        std::filesystem::remove_all(file);
        if (c.text && std::string(c.text) == "/")
            std::filesystem::create_directory(file);
        else if (c.text)
            AddFile("config/log_ride/o_primus.xml", c.text);
        Runner();
        scripttest::TDebugCapture debug;
        // Two burners share the file, so a report per burner would show up as a second line.
        auto granny = Granny({120, 200});
        ASSERT_TRUE(granny);
        EXPECT_TRUE(granny->GetBurners().empty());
        std::vector<std::string> lines;
        std::istringstream log(debug.Take());
        for (std::string line; std::getline(log, line);)
            if (line.find("o_primus") != std::string::npos)
                lines.push_back(line);
        EXPECT_EQ(lines, std::vector<std::string>{std::string("ERROR: config/log_ride/o_primus.xml: file: ") + c.fault});
    }
}

TEST_F(GrannyTest, AHugeTicketCountIsCappedAndNamed)
{
    scripttest::TDebugCapture debug;
    auto granny = Make<TLRGranny>("TLRGranny", "<o_granny max_order_count=\"2000000000\" cooking_time=\"1\">"
                                               "<order_button product=\"soup_clam_raw\" offset=\"-40 0\"/>"
                                               "<level1 pos=\"100 300\"/></o_granny>");
    ASSERT_TRUE(granny);
    // She is not stepped between the presses, so no ticket is used up: 20 presses against a limit
    // of 16 must leave 16.
    for (int i = 0; i < 20; ++i)
        Order(*granny, 0);
    EXPECT_EQ(granny->GetTickets().size(), 16u);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("o_granny: max_order_count 2000000000 is not above 0 and at most 16"), std::string::npos) << log;
}

TEST_F(GrannyTest, SheWalksToAFreeBurnerInstallsTheDishAndWalksBack)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    std::vector<TLRObject*> children;
    granny->GetChildObjects(children);
    ASSERT_EQ(children.size(), 4u) << "the burner, its quality button, two order buttons";
    TLRPrimus& burner = *granny->GetBurners()[0].primus;
    EXPECT_EQ(burner.GetPosition().x, 220.0f);
    Order(*granny, 0);
    // This wait takes in the preparing and kReady, so the next count starts with her walk.
    FramesUntil(*granny, TLRGranny::kToBurner);
    // 120 pixels at 120 pixels a second.
    EXPECT_NEAR(FramesUntil(*granny, TLRGranny::kInstalling), 60, 1);
    EXPECT_EQ(granny->GetGrannyPosition().x, 220.0f);
    EXPECT_NEAR(FramesUntil(*granny, TLRGranny::kBack), 30, 1);
    EXPECT_TRUE(burner.IsWork());
    EXPECT_EQ(burner.GetProductType(), kProductSoupClamRaw);
    EXPECT_NEAR(FramesUntil(*granny, TLRGranny::kIdle), 60, 1);
    EXPECT_EQ(granny->GetGrannyPosition().x, 100.0f);
}

TEST_F(GrannyTest, WithEveryBurnerBusySheHoldsTheDishAndTheFilterOffersNoButtonProduct)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    granny->GetBurners()[0].primus->Run(kProductSoupTomatoRaw);
    Order(*granny, 0);
    FramesUntil(*granny, TLRGranny::kReady);
    // 300 frames are 5 s, short of the 10 s the tomato soup takes, so the burner cannot come free
    // during the wait.
    Step(*granny, 300);
    EXPECT_EQ(granny->GetWorkState(), TLRGranny::kReady);
    EXPECT_TRUE(granny->GetCarried()->IsVisible());
    // Both soups go because she stands with a dish and has no burner for it. Cola belongs to
    // neither of her buttons and stays.
    TLROrder order(kProductSoupClamRaw, kProductSoupTomatoRaw, kProductCola, kProductNone, kProductNone);
    granny->FilterProducts(order);
    EXPECT_TRUE(order.Compare(TLROrder(kProductCola, kProductNone, kProductNone, kProductNone, kProductNone)));

    TLRPrimus& burner = *granny->GetBurners()[0].primus;
    burner.Complete(); // the tomato soup is done and taken
    burner.Take();
    FramesUntil(*granny, TLRGranny::kIdle);
    EXPECT_EQ(burner.GetProductType(), kProductSoupClamRaw) << "she installed it";
    // The burner is emptied again so that the waiting tomato ticket is the one reason left for the
    // filter to drop a product.
    burner.Complete();
    burner.Take();
    TLROrder again(kProductSoupClamRaw, kProductSoupTomatoRaw, kProductNone, kProductNone, kProductNone);
    Order(*granny, 1);
    granny->FilterProducts(again);
    EXPECT_TRUE(again.Compare(TLROrder(kProductSoupClamRaw, kProductNone, kProductNone, kProductNone, kProductNone)))
        << "a waiting ticket's dish is not asked for again";
}

TEST_F(GrannyTest, AQualityClickSendsHerToTheBurnerAndSheResumesHerWork)
{
    auto granny = Granny({120, 240});
    ASSERT_TRUE(granny);
    TLRPrimus& second = *granny->GetBurners()[1].primus;
    second.Run(kProductSoupClamRaw);
    Step(second, 1);
    ASSERT_TRUE(second.GetQualityButton().Active());
    Order(*granny, 0);
    FramesUntil(*granny, TLRGranny::kToBurner);
    // Ten frames at 120 / 60 = 2 pixels a frame take her to about x = 120, so the click catches
    // her between home and the free burner at 220.
    Step(*granny, 10);
    second.GetQualityButton().Click();
    EXPECT_EQ(granny->GetQualityState(), TLRGranny::kToQuality);
    int frames = 0;
    while (granny->GetQualityState() != TLRGranny::kNoErrand && frames < 1000) {
        granny->Update(TLRLevelRunner::kFrameTime);
        ++frames;
    }
    EXPECT_TRUE(second.IsQuality());
    EXPECT_EQ(granny->GetWorkState(), TLRGranny::kToBurner) << "the work state is kept";
    // If she had to walk the 120 pixels again, kInstalling would be about 60 frames away and this
    // single step would not reach it.
    Step(*granny, 1);
    EXPECT_EQ(granny->GetWorkState(), TLRGranny::kInstalling) << "back home she counts as arrived at once";
}
