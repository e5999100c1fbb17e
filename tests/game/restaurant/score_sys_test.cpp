// The score system in the assembled engine with the game's resource manager, player data,
// statistics, blackboard and audio: values from a world's scores.xml, points into the working
// record, and every message read back from the registry of flying texts. The test's string
// table writes each message as its key and arguments, and its three message curves hold the
// text 100 (left), 200 (centre) or 300 (right) pixels right of its anchor, so a text's place
// tells its curve and offset.
#include "restaurant/score_sys.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "core/game_state.h"
#include "framework/audio_manager.h"
#include "framework/data_container.h"
#include "framework/extended_sound.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/moution.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/sound_player.h"
#include "framework/sprite_holder.h"
#include "framework/sprite_text.h"
#include "framework/utils.h"
#include "game/shell/shell_test_support.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "script/script_test_support.h"
#include "shell/player_progress.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "sound/sound_test_support.h"
#include "support/held_process_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// The first eighteen attributes stand in the order of the cost indexes, so index 0 is donut, 6 is
// deliver and 17 is vip_penalty, as the first test's list shows. cost_index1 follows them with the
// value 11 and has no index: GetCost(18) must give 0, not 11. The points and message texts
// expected further down are worked out from these numbers, so a change here means changing them
// too.
constexpr const char* kScores = R"(<scores donut="3" cola="2" coffee="4" smoothie="6" dish="15" dessert="25"
    deliver="10" clear="8" penalty="-30" color="5" extra_tips="1" tips_min="5" tips_max="55" max_mood="50"
    good_cooking="7" food_loss="-4" food_well_spiced="9" vip_penalty="-60" cost_index1="11"/>)";
// One path serves three places that must agree: the entry in sounds.xml, the sound file copied
// under the assets, and the lookup in the star test, which expects a delivery to queue this very
// sound.
constexpr const char* kSound = "audio/sfx/game_interface/prep_mode_available.ogg";

// A message as a player sees it: its text and where its curves hold it.
struct Shown {
    std::string text;
    int x, y;
    bool operator==(const Shown&) const = default;
    // Orders by text alone, so two messages with the same text would come out in no fixed order.
    // The expectations that hold several messages use different texts.
    bool operator<(const Shown& other) const { return text < other.text; }
};
// gtest finds this operator beside Shown and prints a failed comparison as text and place instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << "\"" << shown.text << "\" at (" << shown.x << ", " << shown.y << ")";
}

// Gives each curve two points of equal value, at 0 and 10, so a text has the same offset wherever
// between them the curve is read. CurveFile(100) writes off_x as "0 100" and "10 100", with off_y
// held at 0 and alpha at 1; a text's measured place then does not depend on its age.
std::string CurveFile(int offX)
{
    auto curve = [](int index, const char* name, int value) {
        return "<Curve" + std::to_string(index) + " name=\"" + name + "\" point_count=\"2\"><Point1 position=\"0 " +
               std::to_string(value) + "\"/><Point2 position=\"10 " + std::to_string(value) + "\"/></Curve" +
               std::to_string(index) + ">";
    };
    return "<Curves folder_count=\"0\" count=\"3\">" + curve(1, "off_x", offX) + curve(2, "off_y", 0) +
           curve(3, "alpha", 1) + "</Curves>";
}

} // namespace

class ScoreSysTest : public platformtest::ScratchHomeTest {
protected:
    // The files are written before the services and managers that read them are made. The score
    // system comes last, and its Init runs after mWorld is set, since the costs come from that
    // world's file.
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        AddFile("config/log_ride/scores.xml", kScores);
        AddFile("config/curves/fx_message_left.xml", CurveFile(100));
        AddFile("config/curves/fx_message_center.xml", CurveFile(200));
        AddFile("config/curves/fx_message_right.xml", CurveFile(300));
        AddFile("config/sounds.xml", std::string("<sounds><sound path=\"") + kSound +
                                         "\" max_instances=\"3\" volume=\"90\" delay=\"50\"/></sounds>");
        std::filesystem::create_directories((mRoot / "resources/assets" / kSound).parent_path());
        std::filesystem::copy_file(soundtest::TestSound("short_44k_stereo"), mRoot / "resources/assets" / kSound);
        std::string strings = "<Workbook><Table>";
        for (const char* row : {"deliver_combo %1%", "deliver_combo_m %1% %2%", "deliver_good_cooking %1%",
                                "pay_dessert %1%", "pay_money %1%", "pay_money_m %1% %2%", "pay_max_mood %1%",
                                "pay_tips %1%", "clear_combo %1%", "clear_combo_m %1% %2%", "color_combo %1% %2%",
                                "color_combo_m %1% %2% %3%", "customer_left %1%", "trash_penalty %1%",
                                "trash_penalty_m %1%"}) {
            const std::string text(row);
            // The key is the row up to its first space and the text is the whole row, so a shown
            // message names its own key: the row for deliver_combo_m comes out as "deliver_combo_m
            // 2 20". A test can thus see which string was chosen and with which arguments.
            strings += "<Row><Data>" + text.substr(0, text.find(' ')) + "</Data><Data>" + text + "</Data></Row>";
        }
        AddFile("strings.xml", strings + "</Table></Workbook>");

        // The timers start their clocks: held at the frames' time, a clock set and then read
        // gains none of the real milliseconds a busy machine spends in between.
        mHeldClock.emplace();
        TDisplay::GetInstance();
        mBoot.AssembleServices();
        TResourceManager::Create();
        TUtils::Create([this] {
            // TUtils gets its clocks through this factory, and keeping each one lets Frame set
            // them. The audio manager's clock is made apart from these and is not in the list.
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
        TSpriteHolder::Create();
        mAudio = TAudioManager::Create(TClock::Create());
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str("scoretest"));
        mPrefs = std::make_unique<TPrefsDB>(true);
        cDataContainer::Create(mPrefs.get());
        mData = TUserData::Create(nullptr);
        mData->mWorld = 2;
        TShellLinks::SetPlayerProgress(&mProgress);
        TStatistics::GetInstance()->ClearData();
        mScores = TLRScoreSys::Create();
        mScores->Init();
        // Switches the apprentice off, so that deliveries fly no stars; the star test sets a
        // maximum of its own.
        Record().mApprenticeMax = TLRScoreSys::kNoApprentice;
    }

    void TearDown() override
    {
        // The effect registries are static, so texts and stars left by one test would still be
        // live in the next. They go first, while the sprite holder and the managers still exist.
        TStorage<TFHFlyText>::DestroyAll();
        TStorage<cFxFlyImage>::DestroyAll();
        TStorage<cFxMoution>::DestroyAll();
        TLRScoreSys::Delete();
        TStatistics::Delete();
        // The link points to mProgress, a member of this fixture, so it is cleared before the
        // fixture goes.
        TShellLinks::SetPlayerProgress(nullptr);
        TUserData::Delete();
        cDataContainer::Delete();
        mPrefs.reset();
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str(""));
        TAudioManager::Delete();
        TSpriteHolder::Delete();
        TUtils::Delete();
        TResourceManager::Delete();
        mBoot.DestroyServices();
        mHeldClock.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // A new scores file for the world, read again.
    void Scores(const std::string& text)
    {
        AddFile("config/log_ride/scores.xml", text);
        TResourceManager::GetInstance()->ReloadConfig();
        mScores->Init();
    }

    TLevelData& Record() { return mData->mCurrentRecord; }

    // One frame of 1/60 s on the game timer for the flying effects.
    void Frame()
    {
        ++mFrames;
        // The time is worked out from the frame count and not added up, so the rounding does not
        // build up: frame 1 is at 17 ms, frame 3 at 50 and frame 60 at 1000, where adding 17 each
        // time would reach 1020.
        const unsigned ms = unsigned(std::lround(mFrames * 1000.0 / 60.0));
        mHeldClock->At(ms);
        for (const auto& clock : mClocks)
            clock->SetTime(ms);
        // The timers take the clocks' new time before the effects are updated; the other way
        // round, the effects would run a frame behind.
        TUtils::GetInstance()->UpdateTimers();
        TStorage<TFHFlyText>::ForEach(&TFHFlyText::Update);
        TStorage<cFxFlyImage>::ForEach(&cFxFlyImage::Update);
    }

    // The messages shown since the last call, each placed by a frame, sorted by text; then
    // they are gone.
    std::vector<Shown> Messages()
    {
        // This also moves mFrames on. The star test counts frames from 0, so it clears its texts
        // with DestroyAll instead of calling Messages.
        Frame();
        std::vector<Shown> shown;
        for (TFHFlyText* text : TStorage<TFHFlyText>::Live()) {
            // For a delivery at (300, 400) the box is expected at left 290 and top 130. Then 290 +
            // 220 = 510, which is the anchor 310 plus the centre curve's 200, and 130 + 200 = 330,
            // which is 70 above the event.
            const TSpriteText& sprite = *text->GetSprite();
            EXPECT_EQ(sprite.GetLayer(), 900);
            EXPECT_EQ(sprite.mRight - sprite.mLeft, 200);
            EXPECT_EQ(sprite.mBottom - sprite.mTop, 200);
            // The box sits 120 left of and 100 above its point, centred on it.
            shown.push_back({sprite.mText ? sprite.mText->GetText().get_utf8() : "", sprite.mLeft + 220,
                             sprite.mTop + 200});
        }
        TStorage<TFHFlyText>::DestroyAll();
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    int Score() const { return mData->mCurrentRecord.mLevelScore; }

    TBootstrapper mBoot;
    std::optional<testsupport::HeldProcessClock> mHeldClock;
    std::vector<std::shared_ptr<TClock>> mClocks;
    long mFrames = 0;
    TAudioManager* mAudio = nullptr;
    std::unique_ptr<TPrefsDB> mPrefs;
    TUserData* mData = nullptr;
    TPlayerProgressLink mProgress;
    TLRScoreSys* mScores = nullptr;
};

TEST_F(ScoreSysTest, ValuesComeFromTheWorldsFileAndOnlyIndexesZeroToSeventeenHaveACost)
{
    const int expected[] = {3, 2, 4, 6, 15, 25, 10, 8, -30, 5, 1, 5, 55, 50, 7, -4, 9, -60};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(mScores->GetCost(i), expected[i]) << i;
    for (int index : {-1, 18, 24})
        EXPECT_EQ(mScores->GetCost(index), 0) << index;

    scripttest::TDebugCapture debug;
    // The tag is never closed, so the file cannot be parsed. The 10 written in it must not be
    // picked up and the earlier costs must not linger. The debug capture starts first, because the
    // error is logged during this call.
    Scores("<scores deliver=\"10\"");
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/log_ride/scores.xml: file: "), std::string::npos) << log;
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(mScores->GetCost(i), 0) << i;
}

TEST_F(ScoreSysTest, RunsOfDeliveriesMultiplyUpToSixAndAnyOtherScoringRestartsThem)
{
    const TVec2 at(300, 400);
    // Anchored 10 right of and 70 above the event, on the centre curve.
    const int x = 310 + 200, y = 330;
    struct Step {
        const char* what;
        bool pay;
        int points;
        Shown message;
    };
    // Each row depends on the ones before it. A delivery scores 10 times its place in the run,
    // with the place held at 6, so the seventh still scores 60. The payment cuts the first run off
    // at three, and the next delivery is worth 10 again.
    const Step steps[] = {
        {"first", false, 10, {"deliver_combo 10", x, y}},
        {"second", false, 20, {"deliver_combo_m 2 20", x, y}},
        {"third", false, 30, {"deliver_combo_m 3 30", x, y}},
        {"a payment", true, 40, {"pay_money 40", x - 100, y}},
        {"first again", false, 10, {"deliver_combo 10", x, y}},
        {"second", false, 20, {"deliver_combo_m 2 20", x, y}},
        {"third", false, 30, {"deliver_combo_m 3 30", x, y}},
        {"fourth", false, 40, {"deliver_combo_m 4 40", x, y}},
        {"fifth", false, 50, {"deliver_combo_m 5 50", x, y}},
        {"sixth", false, 60, {"deliver_combo_m 6 60", x, y}},
        {"seventh", false, 60, {"deliver_combo_m 6 60", x, y}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = Score();
        if (step.pay)
            mScores->AddMoney(at, 40, 5); // tips_min 5, step 5: a tip of 25 on the right curve
        else
            mScores->AddDeliver(at, 0, false);
        std::vector<Shown> expected{step.message};
        // The payment uses the left curve and its tip the right one, at x 410 and 610 here, so the
        // two texts stand apart.
        if (step.pay)
            expected.push_back({"pay_tips 25", x + 100, y});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(Score() - before, step.points + (step.pay ? 25 : 0));
        if (step.pay) {
            // The counters hold the multiplier of the next event: after one payment the next would
            // count double, while the next delivery is a first one again.
            EXPECT_EQ(mScores->GetPayCombo(), 2);
            EXPECT_EQ(mScores->GetDeliverCombo(), 1);
        }
    }

    // The runs of 2 to 6 deliveries reach the level statistics as combos 0 to 4.
    shelltest::StateLog states;
    // A new game state with the logging handler on it, so that the log holds what DumpData sends
    // and nothing from before.
    TGameState::Delete();
    TGameState::GetInstance();
    TGameState::RegisterHandler(new shelltest::StateLogHandler(states));
    TStatistics::GetInstance()->DumpData();
    ASSERT_EQ(states.size(), 19u);
    // The first run reached 2 and 3, the second 2, 3, 4, 5, 6 and 6. The entries therefore hold 2,
    // 2 and 1 for the twos, threes and four, and 3 for the fifth, sixth and seventh deliveries
    // together. Their sum, 8, is the number of multiplied deliveries.
    const std::vector<std::string> combos(states.begin() + 9, states.begin() + 13);
    EXPECT_EQ(combos, (std::vector<std::string>{"add-value=2", "add-value=2", "add-value=1", "add-value=3"}));
    // The handler writes into states, a local variable, so the game state must go before the test
    // returns.
    TGameState::Delete();
}

TEST_F(ScoreSysTest, QualityAndDessertAddMessagesOnTheRight)
{
    // Quality 2 pays 2 * 7 = 14 and the dessert 25. In company the delivery's own text moves to
    // the left curve, 100 + 10 + 100 = 210, where a lone one would stand at 310. The two extras
    // share the right curve at 410.
    mScores->AddDeliver(TVec2(100, 200), 2, true);
    EXPECT_EQ(Messages(), (std::vector<Shown>{{"deliver_combo 10", 210, 130},
                                              {"deliver_good_cooking 14", 410, 130},
                                              {"pay_dessert 25", 410, 130}}));
    EXPECT_EQ(Score(), 10 + 14 + 25);
}

TEST_F(ScoreSysTest, TipsFollowTheMoodInStepsOfFiveAndTheBestMoodPaysItsBonus)
{
    struct Case {
        int tipsMin, tipsMax, mood;
        std::vector<std::string> texts;
        int points;
    };
    // Mood 7 gives a tip of 35, while a mood of 3 gets no more than the minimum of 20. The best
    // mood, 10, pays the bonus of 50 in place of a tip. Mood 0 with a minimum of 0 leaves no tip,
    // and then no tip message is shown.
    const Case cases[] = {
        {5, 55, 7, {"pay_money 40", "pay_tips 35"}, 75},
        {20, 45, 3, {"pay_money 40", "pay_tips 20"}, 60},
        {20, 45, 10, {"pay_max_mood 50", "pay_money 40"}, 90},
        {0, 55, 0, {"pay_money 40"}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mood);
        // Scores runs Init again for each case, and each payment is expected as the first of a
        // run, pay_money 40 and not a multiplied pay_money_m.
        Scores("<scores max_mood=\"50\" tips_min=\"" + std::to_string(c.tipsMin) + "\" tips_max=\"" +
               std::to_string(c.tipsMax) + "\"/>");
        const int before = Score();
        mScores->AddMoney(TVec2(500, 500), 40, c.mood);
        std::vector<std::string> texts;
        for (const Shown& shown : Messages())
            texts.push_back(shown.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(Score() - before, c.points);
    }
}

TEST_F(ScoreSysTest, ClearingsColoursAndPenaltiesShowWhereTheySay)
{
    struct Case {
        const char* what;
        std::function<void()> event;
        Shown message;
        int points;
    };
    TLRScoreSys& s = *mScores;
    // The cases run in order on one score system, so the second clearing counts double because of
    // the first. A penalty at x 30 is anchored at 80 (80 + 200 = 280), one at 300 stays at 300,
    // and the VIP penalty at 30 is not moved (230). The trash text is anchored 40 left of and 20
    // above its event. An unknown colour gives an empty first argument, hence the two spaces.
    const Case cases[] = {
        {"a clearing", [&] { s.AddClear(TVec2(300, 300)); }, {"clear_combo 8", 510, 230}, 8},
        {"a second clearing", [&] { s.AddClear(TVec2(300, 300)); }, {"clear_combo_m 2 16", 510, 230}, 16},
        {"two blue seats", [&] { s.AddColor(3, 2, TVec2(300, 300)); }, {"color_combo_m 0000FF 2 10", 510, 230}, 10},
        {"an unknown colour", [&] { s.AddColor(7, 1, TVec2(300, 300)); }, {"color_combo  5", 510, 230}, 5},
        {"a penalty near the left edge", [&] { s.AddPenalty(TVec2(30, 300)); }, {"customer_left 30", 280, 240}, -30},
        {"a penalty", [&] { s.AddPenalty(TVec2(300, 300)); }, {"customer_left 30", 500, 240}, -30},
        {"a VIP penalty near the edge", [&] { s.AddVipPenalty(TVec2(30, 300)); }, {"customer_left 60", 230, 240}, -60},
        {"one item thrown away", [&] { s.AddTrashPenalty(TVec2(300, 300), 1); }, {"trash_penalty 4", 460, 280}, -4},
        {"two items", [&] { s.AddTrashPenalty(TVec2(300, 300), 2); }, {"trash_penalty_m 8", 460, 280}, -8},
    };
    // The score stops at 0, so the penalties need room to show their full size. From 0 the four
    // gains would make 39, the first penalty would leave 9, and the second could take 9 instead of
    // 30.
    Record().mLevelScore = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = Score();
        c.event();
        EXPECT_EQ(Messages(), std::vector<Shown>{c.message});
        EXPECT_EQ(Score() - before, c.points);
    }
    s.AddTrashPenalty(TVec2(300, 300), 0);
    EXPECT_TRUE(Messages().empty()) << "nothing thrown away, nothing shown";

    Record().mLevelScore = 20;
    s.AddPenalty(TVec2(300, 300));
    EXPECT_EQ(Score(), 0) << "the score never goes below 0";
}

TEST_F(ScoreSysTest, DeliveriesFlyStarsToTheApprenticeUntilHerPointsAreFull)
{
    cDataContainer::GetInstance()->SetFloat(str("apprentice_timer_end_x"), 700.0f);
    cDataContainer::GetInstance()->SetFloat(str("apprentice_timer_end_y"), 40.0f);
    TExtendedSound* sound = mAudio->GetSoundPlayer().Find(str(kSound));
    ASSERT_NE(sound, nullptr);
    // Deliveries without an apprentice still count towards the run, so the next one is a third and
    // sends three stars.
    for (int i = 0; i < 2; ++i)
        mScores->AddDeliver(TVec2(300, 400), 0, false);
    EXPECT_TRUE(TStorage<cFxFlyImage>::Live().empty()) << "no apprentice in this level";
    TStorage<TFHFlyText>::DestroyAll();

    // One point is missing, yet the delivery sends all its three stars; the progress stops at 10,
    // which makes the fraction 10 / 10. The three stars share a single sound.
    Record().mApprenticeMax = 10;
    Record().mApprenticeProgress = 9;
    mScores->AddDeliver(TVec2(300, 400), 0, false); // the third in a row
    ASSERT_EQ(TStorage<cFxFlyImage>::Live().size(), 3u);
    for (cFxFlyImage* star : TStorage<cFxFlyImage>::Live()) {
        EXPECT_EQ(star->GetPosition().x, 275.0f);
        EXPECT_EQ(star->GetPosition().y, 370.0f);
    }
    EXPECT_EQ(Record().mApprenticeProgress, 10);
    EXPECT_FLOAT_EQ(Record().mApprenticeWorkFraction, 1.0f);
    EXPECT_EQ(sound->GetPendingPlays(), 1);

    // They start 0.1 s apart.
    auto started = [] {
        return std::count_if(TStorage<cFxFlyImage>::Live().begin(), TStorage<cFxFlyImage>::Live().end(),
                             [](cFxFlyImage* star) { return star->IsStarted(); });
    };
    // Starts at 0.1 and 0.2 s fall on frames 6 and 12, and the checks keep clear of both: frame 5
    // is at 83 ms, 7 at 117, 11 at 183 and 13 at 217. A start that lands one rounding step early
    // or late does not matter.
    const std::pair<int, long> startedByFrame[] = {{1, 1}, {5, 1}, {7, 2}, {11, 2}, {13, 3}};
    for (const auto& [frame, count] : startedByFrame) {
        while (mFrames < frame)
            Frame();
        EXPECT_EQ(started(), count) << "frame " << frame;
    }

    // Full: no more stars, no more sound.
    mScores->AddDeliver(TVec2(300, 400), 0, false);
    EXPECT_EQ(TStorage<cFxFlyImage>::Live().size(), 3u);
    EXPECT_EQ(sound->GetPendingPlays(), 1);
}
