// The apprentice in a running level with real kitchen objects: a log-ride kitchen with a raw
// meat crate, a meat chopper that makes cutlet_raw, its tray, a stove that turns cutlet_raw into
// a cutlet, the help caller and the dish of the day, on a floor where every cell is walkable.
// She is called, plans her errands from the open orders, walks, acts, runs out of time and
// leaves, all in frames of 1/60 s.
#include "restaurant/apprentice.h"

#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "game/restaurant/kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/dish_of_the_day.h"
#include "restaurant/granny.h"
#include "restaurant/help_caller.h"
#include "restaurant/kitchen_art.h"
#include "restaurant/meat_chopper.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"
#include "restaurant/stove.h"
#include "restaurant/tansy.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <algorithm>

using namespace CV50;

namespace kitchentest {

namespace {

// 8 pixels a frame: she crosses a cell in two frames.
constexpr float kSpeed = 480.0f;

// Keeps the expected orders below short; the products are added one by one in the order listed.
TLROrder Order(std::initializer_list<eProduct> products)
{
    TLROrder order;
    for (eProduct product : products)
        order.AddToOrder(product);
    return order;
}

// Screen position of a cell's centre, from the same conversion that turns the files' control
// points, given in cells, into places to stand.
TVec2 Centre(TPoint cell)
{
    return CalcNetToScreen(cell);
}

// Compares without tolerance, so it holds only when she stands exactly on the cell's centre; a
// point on the way between two cells fails. As an assertion result it prints both the point and
// the cell when it fails.
testing::AssertionResult OnCell(const TVec2& point, TPoint cell)
{
    const TVec2 centre = Centre(cell);
    if (point.x == centre.x && point.y == centre.y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << point.x << ", " << point.y << ") is not the centre of cell (" << cell.x
                                       << ", " << cell.y << ")";
}

// Where her walk ends, or her own place when she stands.
TVec2 WalkEnd(TLRApprentice& apprentice)
{
    // Lets a test check where she is heading a frame or two after she sets off, without waiting
    // for her to arrive.
    return apprentice.GetRoute().Empty() ? apprentice.GetPosition() : apprentice.GetRoute().Points().back();
}

} // namespace

// The tests write the kitchen's files, start the level, open an order with Cooking() and only then
// call her, so that her first plan already sees the order. What she does is then read from her
// tasks, her route, her hands and the kitchen objects after some frames.
class ApprenticeTest : public KitchenTest {
protected:
    // The kitchen and her file; she works the given seconds per call.
    void Kitchen(float workTime)
    {
        // The path file is built from the grid's own size, so every cell stays listed if the grid
        // changes.
        std::string path = "<path>";
        for (int y = 0; y < TWalkGrid::kRows; ++y)
            for (int x = 0; x < TWalkGrid::kColumns; ++x)
                path += "<c x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
        AddFile("config/levels/path2.xml", path + "</path>");
        // The two helper layers decide her depth: with thresholds 300 and 2000, a y of 435 is past
        // the first and takes layer 60 from the second. The speed and the working time come from
        // the constants and the argument, so the walking times below follow from them.
        AddFile("config/log_ride/c_tansy.xml",
                "<tansy speed=\"" + std::to_string(kSpeed) + "\" apprentice_time=\"" + std::to_string(workTime) +
                    R"(" upg_apprentice_time="90" layer="40" layer2="41" hand_pos_off_x="2" hand_pos_off_y="-30" )"
                    R"(center_pos_off_y="-5"><stand right_hand_pos_off_x="10"/><up right_hand_pos_off_x="0"/>)"
                    R"(<down right_hand_pos_off_x="1"/><left right_hand_pos_off_x="-12"/><right right_hand_pos_off_x="12"/>)"
                    R"(<helper_layers><layer1 y="300" layer="30"/><layer2 y="2000" layer="60"/></helper_layers></tansy>)");
        AddFile("config/log_ride/recipes.xml",
                R"(<recipes><recipe><stage product="bread_for_meat"/><stage product="cutlet"/></recipe>)"
                R"(<recipe><stage product="meat_raw"/></recipe><recipe><stage product="cutlet_raw"/></recipe></recipes>)");
        // The crate stands by cell (5, 5) and the chopper by cell (60, 40): 55 columns and 35
        // rows, 90 cells along the grid. At two frames a cell that is 180 frames, or three
        // seconds. The test in which her time runs out while carrying relies on this distance, so
        // moving either control point changes its timing.
        AddObjectFile("o_meat", R"(pos="96 96" control_pnt="5 5" product="meat_raw" name="meat")", kBox);
        AddObjectFile("o_meat_chopper", R"(pos="960 640" control_pnt="60 40" name="chopper")",
                      std::string(kBox) + R"(<work raw="meat_raw" product="cutlet_raw" time="1"/>)");
        // The tray has its own control point, two cells from the chopper's, and room for two
        // portions. One chopped piece of raw meat fills it, which the chopper test sees as a count
        // of 2.
        AddObjectFile("o_minced_meat", R"(pos="1000 640" control_pnt="62 40" product="cutlet_raw" capacity="2" name="tray")",
                      kBox);
        // Both quality delays are 0, so the stove asks for quality one frame after it is given
        // cutlet_raw, and it then waits 30 seconds, long enough for her to walk there. The
        // trigger's control point (31, 10) differs from the stove's (30, 10), so a test can tell
        // which of the two she went to.
        AddFile("config/log_ride/o_stove.xml",
                R"(<o_stove time_coals="0 0"><center><level1 pos="480 160" control_pnt="30 10" cooking_delay="30" )"
                R"(quality_delay_time_min="0" quality_delay_time_max="0" quality_wait_time="30">)"
                R"(<work raw="cutlet_raw" product="cutlet" time="1"/><trigger control_pnt="31 10">)" +
                    std::string(kBox) + "</trigger></level1></center></o_stove>");
        AddObjectFile("o_dish_of_the_day_1", R"(pos="700 100" control_pnt="44 6")", kBox);
        AddAnimation("restaurants/help_caller", 3,
                     R"(<timeline name="fill"><keyframe frame="1"/></timeline><timeline name="ready"><keyframe frame="2"/></timeline>)"
                     R"(<timeline name="work"><keyframe frame="3"/></timeline>)");
        AddAnimation("restaurants/help_timer", 4);
        AddPicture("restaurants/help_gauge", 8, 40);
        AddObjectFile("o_help_caller",
                      R"(texture="restaurants/help_caller" texture_progress="restaurants/help_gauge" )"
                      R"(texture_progress_back="restaurants/help_gauge" progress_pos="10 -30" texture_timer="restaurants/help_timer" )"
                      R"(timer_pos="0 -40" timer_layer="2" pos="400 300" layer="10" control_pnt="25 18")",
                      kBox);
        // The help caller is ready at five points; the test that calls her through it sets the
        // progress to exactly this number, so the two must change together.
        AddLevelAttributes(R"(apprentice_points="5")");
    }

    // Log-ride level 2 with the crate, the chopper and its tray, and the stove when asked.
    TLRApprentice& Open(float workTime, bool stove, const std::function<void(TLevelData&)>& prepare = {})
    {
        // The files must be written before the level starts, because the level reads them while it
        // opens.
        Kitchen(workTime);
        // The caller's changes run last, so a test can add to or override the upgrades set here.
        Start([&](TLevelData& record) {
            record.mUpgMeatProd1 = 1;
            record.mUpgMeatChopper = 1;
            record.mUpgMeatPlace = 1;
            record.mUpgMeatSt1 = stove ? 1 : 0;
            if (prepare)
                prepare(record);
        });
        TLRApprentice* apprentice = Runner().GetLevel()->GetApprentice();
        EXPECT_NE(apprentice, nullptr);
        return *apprentice;
    }

    // A reference to the live record: tests change the game's state through it as well as read it.
    TLevelData& Record() { return TUserData::GetInstance()->mCurrentRecord; }
    TLRCookingManager& Cooking() { return *TLRCookingManager::GetInstance(); }
    // The raw meat crate (the stove's quality trigger is a source too).
    TLRObject* Meat()
    {
        // The crate is recognised by its product and not by its type alone; the first match is
        // returned, or null when the level has none.
        for (TLRObject* object : Runner().GetLevel()->GetObjects())
            if (auto* source = dynamic_cast<TLRSource*>(object); source && source->GetProductType() == kProductMeatRaw)
                return source;
        return nullptr;
    }

    // Frames until the condition holds, at most limit; true when it came.
    template <class F>
    bool FramesUntil(F condition, int limit = 2000)
    {
        // The condition is checked before each frame, so one that already holds runs no frame at
        // all. The default limit of 2000 frames is a little over 33 seconds of play.
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Runner().Frame();
        }
        // The last frame allowed may have brought the condition about, so it is checked once more.
        return condition();
    }
};

TEST_F(ApprenticeTest, ReadsHerKeysAndStandsOffTheScreenUntilCalled)
{
    TLRApprentice& apprentice = Open(20.0f, false);
    EXPECT_EQ(apprentice.GetWorkTime(), 20.0f);
    EXPECT_EQ(apprentice.GetTimeLeft(), 20.0f);
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TLRApprentice::kInactiveCell));
    ASSERT_EQ(apprentice.GetLayers().Get().size(), 2u);
    EXPECT_EQ(apprentice.GetLayer(), 60) << "y 435 lies above the first threshold (300), below the second";
    EXPECT_EQ(apprentice.GetSprite()->GetLayer(), 54);
    // Her size shrinks with her distance above y 585. Her cell's centre lies at y 440, which gives
    // 1 - 145 * 0.0005 = 0.9275. The next check finds the body at 435 because center_pos_off_y is
    // -5.
    EXPECT_FLOAT_EQ(apprentice.GetSprite()->GetDrawSpec().mMatrix.m[0][0], 1.0f - (585.0f - 440.0f) * 0.0005f);
    EXPECT_EQ(apprentice.GetSprite()->GetDrawSpec().mMatrix.m[2][1], 435.0f) << "her body 5 pixels higher";

    // Two seconds of play: a running clock would show 18 here.
    Frames(120);
    EXPECT_EQ(apprentice.GetTimeLeft(), 20.0f) << "uncalled, her time does not run";
    EXPECT_TRUE(apprentice.GetTasks().empty());
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TLRApprentice::kInactiveCell));
}

TEST_F(ApprenticeTest, WithNoOrdersSheWaitsAtHomeWhileHerTimeRuns)
{
    TLRApprentice& apprentice = Open(20.0f, true);
    TUserData::GetInstance()->StartApprentice();
    // 240 frames are four seconds, so 16 of her 20 seconds are left and the dial shows 16 / 20 =
    // 0.8. The time is compared with a tolerance because it is taken off in 240 small float steps.
    Frames(240);
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TLRApprentice::kHomeCell));
    EXPECT_EQ(apprentice.GetState(), 0);
    EXPECT_TRUE(apprentice.GetTasks().empty());
    EXPECT_EQ(apprentice.GetTarget(), nullptr);
    EXPECT_NEAR(apprentice.GetTimeLeft(), 16.0f, 1e-3f);
    EXPECT_NEAR(Record().mApprenticeWorkFraction, 0.8f, 1e-4f) << "the help caller's dial";
    EXPECT_TRUE(Record().mApprenticeActive);
}

TEST_F(ApprenticeTest, AnOpenStoveRequestIsAnsweredBeforeTheOrders)
{
    TLRApprentice& apprentice = Open(20.0f, true);
    auto* stove = Find<TLRStove>();
    ASSERT_NE(stove, nullptr);
    // The order is there to compete with the stove's request: without it the single task found
    // below would not show which of the two comes first.
    Cooking().AddOrder(Order({kProductBreadForMeat, kProductCutlet}));
    stove->Run(kProductCutletRaw);
    Frames(1);
    ASSERT_EQ(stove->GetRequestState(), TLRHotStation::kRequesting);

    TUserData::GetInstance()->StartApprentice();
    Frames(1);
    EXPECT_EQ(apprentice.GetTasks(), std::list<TLRObject*>{stove->GetQualityTrigger()}) << "the meat waits";
    EXPECT_TRUE(FramesUntil([&] { return stove->IsQuality(); }));
    EXPECT_EQ(stove->GetRequestState(), TLRHotStation::kRequestFinished);
    // She stands at the trigger's cell, not at the stove's own, one column away.
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), stove->GetQualityTrigger()->GetControlPoint()));
}

TEST_F(ApprenticeTest, CutletRawComesFromRawMeatThroughTheChopperAndGoesOnTheStove)
{
    TLRApprentice& apprentice = Open(60.0f, true);
    auto* chopper = Find<TLRMeatChopper>();
    auto* tray = Find<TLRMincedMeat>();
    auto* stove = Find<TLRStove>();
    ASSERT_TRUE(chopper && tray && stove);
    Cooking().AddOrder(Order({kProductBreadForMeat, kProductCutlet}));
    TUserData::GetInstance()->StartApprentice();
    // One frame is enough for her to plan the whole errand, both the fetching and the delivery.
    Frames(1);
    // The stove needs cutlet_raw, which nothing holds yet: the chopper makes it from raw meat.
    EXPECT_EQ(apprentice.GetTasks(), (std::list<TLRObject*>{Meat(), chopper}));

    ASSERT_TRUE(FramesUntil([&] { return apprentice.GetDish().GetOrder().Compare(Order({kProductMeatRaw})); }));
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TPoint(5, 5)));
    EXPECT_EQ(apprentice.GetSprite()->GetTexture(), kitchenArt::Animation(str("helper1/stand1"), false))
        << "her carrying picture";
    // The chopper starts in the same step that empties her hands, so both can be checked without
    // another frame.
    ASSERT_TRUE(FramesUntil([&] { return chopper->IsWork(); }));
    EXPECT_TRUE(apprentice.GetDish().GetOrder().empty());
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TPoint(60, 40)));

    // While it chops nothing more is needed: she heads home.
    Frames(2);
    EXPECT_TRUE(apprentice.GetTasks().empty());
    // She has only just set off, so the end of her route is checked and not her position.
    EXPECT_TRUE(OnCell(WalkEnd(apprentice), TLRApprentice::kHomeCell));

    ASSERT_TRUE(FramesUntil([&] { return tray->GetCount() == 2; }));
    // The finished chopping gives her a new errand without a new call: from the tray to the stove.
    // Both the product and the working state are checked, so the meat must really be cooking.
    ASSERT_TRUE(FramesUntil([&] { return stove->GetProductType() == kProductCutletRaw && stove->IsWork(); }));
    EXPECT_EQ(tray->GetCount(), 1) << "one portion went on the stove";
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TPoint(30, 10)));
}

TEST_F(ApprenticeTest, NothingOnItsWayIsFetchedAgain)
{
    TLRApprentice& apprentice = Open(60.0f, true, [](TLevelData& record) {
        record.mDishDay1Type = 7; // bread_for_meat and a cutlet
        record.mDishDay1Count = 2;
    });
    auto* chopper = Find<TLRMeatChopper>();
    auto* stove = Find<TLRStove>();
    auto* counter = Find<TLRDishOfTheDay>();
    TLRTansy* heroine = Runner().GetLevel()->GetTansy();
    ASSERT_TRUE(chopper && stove && counter && heroine);
    // Every product of the chain together, so each case shows exactly which ones FilterProducts
    // takes out.
    const TLROrder all = Order({kProductMeatRaw, kProductCutletRaw, kProductCutlet, kProductBreadForMeat});
    TLRDish meat;
    meat.AddToOrder(kProductMeatRaw);
    // Each case starts from what the one before left (the first from the level's dish of the
    // day) and clears it afterwards.
    const struct {
        const char* what;
        std::function<void()> setup;
        TLROrder left;
    } cases[] = {
        {"the dish of the day, portions left", [] {}, Order({kProductMeatRaw, kProductCutletRaw})},
        {"the chopper chopping raw meat", [&] { chopper->Run(kProductMeatRaw); },
         Order({kProductCutlet, kProductBreadForMeat})},
        {"the stove cooking cutlet_raw", [&] { stove->Run(kProductCutletRaw); },
         Order({kProductMeatRaw, kProductBreadForMeat})},
        {"the heroine holding raw meat", [&] { heroine->SetHand(0, meat); },
         Order({kProductCutletRaw, kProductCutlet, kProductBreadForMeat})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        TLROrder order = all;
        // The order is changed in place, hence the fresh copy for each case. A station at work
        // covers both what went in and what will come out: the chopper running on meat_raw removes
        // meat_raw and cutlet_raw, leaving the cutlet and the bread. Raw meat in the heroine's
        // hand covers only itself, and the dish of the day covers its two parts.
        apprentice.FilterProducts(order);
        EXPECT_TRUE(order.Compare(c.left)) << order.size();
        // All four places are emptied whichever case ran, so no case sees another's products. The
        // planning check after the loop needs this too: leftover portions of the dish of the day
        // would cover the cutlet by themselves.
        counter->AddDishes(TLRDish(), 0);
        chopper->Take();
        stove->Take();
        heroine->SetHand(0, TLRDish());
    }

    // Chopping already under way: with an order for a cutlet she plans nothing and goes home.
    Cooking().AddOrder(Order({kProductBreadForMeat, kProductCutlet}));
    // The raw meat is already in the chopper when she is called, so the cutlet_raw that the stove
    // needs is on its way and there is nothing to fetch.
    chopper->Run(kProductMeatRaw);
    TUserData::GetInstance()->StartApprentice();
    Frames(1);
    EXPECT_TRUE(apprentice.GetTasks().empty());
    EXPECT_TRUE(OnCell(WalkEnd(apprentice), TLRApprentice::kHomeCell));
}

TEST_F(ApprenticeTest, WhenHerTimeRunsOutWhileCarryingSheFinishesThenLeavesAndTheCallerFillsFromZero)
{
    // From the crate to the chopper is a walk of three seconds: four seconds run out on the way.
    TLRApprentice& apprentice = Open(4.0f, false);
    auto* chopper = Find<TLRMeatChopper>();
    auto* caller = Find<TLRHelpCaller>();
    ASSERT_TRUE(chopper && caller);
    // Five points are what the level asks for; the caller notices them on its next update, hence
    // the frame before its state is checked.
    Record().SetApprenticeProgress(5);
    Frames(1);
    ASSERT_EQ(caller->GetState(), TLRHelpCaller::kReady);
    Cooking().AddOrder(Order({kProductBreadForMeat, kProductCutlet}));
    // She is called through the help caller and not straight through the user data, because its
    // return to filling is checked at the end.
    caller->Call();
    // Sounds from before the call are dropped, so the count of the end sound below covers this one
    // call.
    Runner().ClearSounds();

    ASSERT_TRUE(FramesUntil([&] { return !apprentice.GetDish().GetOrder().empty(); }));
    // The carrying walk alone takes three of her four seconds, so the clock reaches zero on the
    // way if she picks the meat up more than a second after the call.
    ASSERT_TRUE(FramesUntil([&] { return apprentice.GetTimeLeft() <= 0.0f; }));
    EXPECT_TRUE(apprentice.GetDish().GetOrder().Compare(Order({kProductMeatRaw}))) << "still carrying";
    EXPECT_TRUE(Record().mApprenticeActive);
    ASSERT_TRUE(FramesUntil([&] { return chopper->IsWork(); })) << "she puts it in all the same";

    // Running out of time does not end the call while her hands are full; it ends after the
    // delivery. Progress and dial then go to 0 and her time is set back to the full four seconds.
    ASSERT_TRUE(FramesUntil([&] { return !Record().mApprenticeActive; }));
    EXPECT_EQ(Record().mApprenticeProgress, 0);
    EXPECT_EQ(Record().mApprenticeWorkFraction, 0.0f);
    EXPECT_EQ(apprentice.GetTimeLeft(), 4.0f) << "ready for the next call";
    // The conversion makes the lambda return a plain bool, not an assertion result with its
    // message.
    ASSERT_TRUE(FramesUntil([&] { return bool(OnCell(apprentice.GetPosition(), TLRApprentice::kInactiveCell)); }));
    const auto& sounds = Runner().GetSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), str(TLRApprentice::kEndSound)), 1);
    EXPECT_EQ(caller->GetState(), TLRHelpCaller::kFilling) << "the caller fills again from 0";
}

TEST_F(ApprenticeTest, WhileLockedHerTimeStandsAndSheWaitsAtHomeThenResumesHerErrand)
{
    TLRApprentice& apprentice = Open(60.0f, false);
    Cooking().AddOrder(Order({kProductBreadForMeat, kProductCutlet}));
    TUserData::GetInstance()->StartApprentice();
    // Half a second covers at most 240 pixels: enough to plan and set off, but not to reach the
    // crate.
    Frames(30);
    ASSERT_EQ(apprentice.GetTarget(), Meat()) << "on her way to the crate";
    const float left = apprentice.GetTimeLeft();

    Runner().GetLevel()->LockAll();
    // Ten seconds under the lock give her time to get home. The exact comparison that follows
    // shows that not a single frame was taken off her time.
    Frames(600);
    EXPECT_EQ(apprentice.GetTimeLeft(), left);
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TLRApprentice::kHomeCell));
    EXPECT_EQ(apprentice.GetTasks().front(), Meat()) << "the errand waits";

    Runner().GetLevel()->UnlockAll();
    // Her hands fill only after the lock is lifted, and by the task kept at the front of her
    // queue; her time has to be running again as well.
    ASSERT_TRUE(FramesUntil([&] { return !apprentice.GetDish().GetOrder().empty(); }));
    EXPECT_TRUE(OnCell(apprentice.GetPosition(), TPoint(5, 5))) << "she walked to the crate again";
    EXPECT_LT(apprentice.GetTimeLeft(), left);
}

TEST_F(ApprenticeTest, AMissingFileIsNamedAndACallEndsAtOnce)
{
    Kitchen(20.0f);
    // The rest of the kitchen stays in place, so only her own file can cause the message and the
    // missing work time.
    std::filesystem::remove(mRoot / "resources/assets/config/log_ride/c_tansy.xml");
    // The capture has to exist before the level starts, since the message is written while the
    // level opens.
    scripttest::TDebugCapture debug;
    Start();
    TLRApprentice* apprentice = Runner().GetLevel()->GetApprentice();
    ASSERT_NE(apprentice, nullptr);
    const std::string text = debug.Take();
    EXPECT_NE(text.find("ERROR: config/log_ride/c_tansy.xml: file: missing or not opened"), std::string::npos) << text;
    TUserData::GetInstance()->StartApprentice();
    Frames(2);
    EXPECT_FALSE(Record().mApprenticeActive) << "no work time: she is done at once";
    EXPECT_TRUE(OnCell(apprentice->GetPosition(), TLRApprentice::kInactiveCell));
}

// The built content: every world's file gives her a working time, her start layer and her
// depth layers, and her pictures are catalogued.
class ApprenticeContentTest : public platformtest::ScratchHomeTest {};

TEST_F(ApprenticeContentTest, EveryWorldGivesHerTimeAndLayersAndHerPicturesExist)
{
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    for (unsigned level : {11u, 21u, 31u, 41u, 51u}) {
        SCOPED_TRACE(level);
        // A new capture for each level, made before it opens, so that a message is reported
        // against the level that caused it.
        scripttest::TDebugCapture debug;
        TLRApprentice* apprentice = runner.StartLevel(level).GetApprentice();
        const std::string text = debug.Take();
        ASSERT_NE(apprentice, nullptr);
        // Only messages that name her file count here; others do not fail this test.
        EXPECT_EQ(text.find("c_tansy"), std::string::npos) << text;
        EXPECT_GT(apprentice->GetWorkTime(), 0.0f);
        EXPECT_FALSE(apprentice->GetLayers().Get().empty());
        EXPECT_NE(apprentice->GetLayer(), 0);
    }
    const auto& catalogue = TResourceManager::GetInstance()->GetCatalogue();
    for (const char* name : {"helper1/stand", "helper1/stand1", "helper1/run_u", "helper1/run_u1", "helper1/run_d",
                             "helper1/run_d1", "helper1/run_r", "helper1/run_r1"})
        EXPECT_EQ(catalogue.count(str(name) + ".xml"), 1u) << name << ": an animation's description";
}

TEST_F(ApprenticeContentTest, AGrannysBurnerAskingForQualityIsQueuedAndItsButtonPressed)
{
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    TLRLevel& level = runner.StartLevel(11, 0, [](TLevelData& record) { record.mUpgVegetPlace = 1; });
    TLRGranny* granny = nullptr;
    TLRPrimus* burner = nullptr;
    for (TLRObject* object : level.GetObjects()) {
        // Each pointer keeps the first object of its type; once it is set, later objects are no
        // longer tried.
        granny = granny ? granny : dynamic_cast<TLRGranny*>(object);
        burner = burner ? burner : dynamic_cast<TLRPrimus*>(object);
    }
    ASSERT_TRUE(granny && burner);
    burner->Run(kProductSoupClamRaw);
    // Waits at most ten seconds for the request; the check after the loop tells a request that
    // came from a limit that ran out.
    for (int i = 0; i < 600 && burner->GetRequestState() != TLRHotStation::kRequesting; ++i)
        runner.Frame();
    ASSERT_EQ(burner->GetRequestState(), TLRHotStation::kRequesting);

    TLRApprentice& apprentice = *level.GetApprentice();
    // Planning and acting are called directly, with no call for help, no walk and no frame in
    // between, so the results come from these two methods alone.
    apprentice.PrepareQueue();
    // The burner itself is queued, unlike the stove, which is answered through its separate
    // quality trigger.
    EXPECT_EQ(apprentice.GetTasks(), std::list<TLRObject*>{burner});
    EXPECT_TRUE(apprentice.ProcessObject(burner));
    EXPECT_EQ(granny->GetQualityState(), TLRGranny::kToQuality) << "the granny goes to give it its quality";
}

} // namespace kitchentest
