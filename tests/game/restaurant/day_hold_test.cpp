// The lesson's hold of the day in worlds 2 to 6, on the built game through the level runner: every
// step of "config/levels/tutorial2.xml" (the root's and each world's context hints), started on
// its chain's level with a dish cooked on a burner or a stove, the juke box resting and a guest in
// line. A step that is read or acted on holds the day for 20 s of frames (or until the lesson lets
// go of the level, as a closing hint does on its timer): the dish is still cooked and as fresh,
// the juke box rests as long, the level's clock stands, no guest loses a heart. The steps that
// wait on the kitchen's own work let the day run,
// and so does a step that waits for a request to answer while none is open; with a request open
// (the dish still cooking) it holds, the cooking and the request's answer time stand. A guest's
// own reading of the menu ends the step that waits for it while the day is held; the bonus hint
// opens only the guest whose bonus is up; the celebrity's wait, which leaves the level to the
// player, holds until the player acts.
#include "game/restaurant/level_by_hand.h"
#include "platform/platform_test_support.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/customer_queue.h"
#include "restaurant/hot_station.h"
#include "restaurant/jukebox.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/primus.h"
#include "restaurant/source.h"
#include "restaurant/stove.h"
#include "restaurant/tutorial_manager.h"
#include "framework/resource_manager.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dayhold {

using namespace CV50;

constexpr int kHeldFrames = 60 * 20;

// The steps that wait on the kitchen's own work (a station finishing, a request rising): the
// kitchen must run for them to end.
const std::set<std::string> kKitchenWaits = {
    "lr_soup_wait",  "lr_soup_wait2",  "lr_sandwich_wait_meat", "lr_sandwich_wait", "lr_sandwich_wait2",
    "hh_eyes_wait",  "hh_eyes_wait2",  "hh_pasta_wait",         "hh_pasta_wait2",   "sub_wait",
    "sub_wait2",     "tt_wait_meat",   "tt_wait",               "tt_wait2",         "gm_wait",
    "gm_wait2"};
// The steps that end when the player answers a request: they hold only while one is open.
const std::set<std::string> kRequestSteps = {"lr_soup_season", "lr_sandwich_turn", "hh_eyes_turn", "hh_pasta_turn",
                                             "sub_turn",       "tt_turn",          "tt_turn2",     "gm_turn"};

// The level each step is played on: its chain's (the context hints on the third level of the
// world whose element holds them, 0 for the root's).
unsigned LevelOf(eTutorial step, int world)
{
    if (step >= kTutorialCoffeeHint && step <= kTutorialChiliHint)
        return unsigned(world - 2) * 10 + 13;
    const struct {
        eTutorial last;
        unsigned level;
    } chains[] = {{kTutorialLrSandwichEnd, 11}, {kTutorialHhPastaEnd, 21}, {kTutorialSubEnd, 31},
                  {kTutorialTtToCustomer, 41}, {kTutorialGmToCustomer, 51}, {kTutorialCelebrityBonus, 12},
                  {kTutorialCustomerFemaleCelebrity3, 18}, {kTutorialCustomerMascot3, 22},
                  {kTutorialCustomerStudent3, 36}, {kTutorialCustomerCellguy3, 32},
                  {kTutorialCustomerBookworm3, 42}};
    for (const auto& chain : chains)
        if (step <= chain.last)
            return chain.level;
    return 0;
}

// What of the day a held step must leave alone.
struct sDay {
    TLRHotStation::eState dish;
    TLRHotStation::eRequestState request;
    float cooking;
    float cookedWait;
    bool quality;
    float qualityLeft;
    float jukeBoxRest;
    float levelTime;
    std::map<const TLRCustomer*, int> hearts;
};

class DayHoldTest : public platformtest::ScratchHomeTest {
protected:
    // The runner takes the folder that holds "resources/assets": the built game's.
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }

    void Start(unsigned level)
    {
        mRunner.reset();
        mRunner = std::make_unique<TLRLevelRunner>(BuiltRoot(), 7);
        mLevel = &mRunner->StartLevel(level, 0, [](TLevelData& record) { record.mUpgJukebox = 1; });
        mTutorial = TLRTutorialManager::GetInstance();
        mJukeBox = dynamic_cast<TLRJukeBox*>(mLevel->GetJukeBox());
        ASSERT_NE(mJukeBox, nullptr) << "level " << level << " has the juke box it bought";
        mDish = nullptr;
        for (TLRObject* object : mLevel->GetObjects())
            if (auto* station = dynamic_cast<TLRHotStation*>(object); station && !mDish)
                mDish = station;
        ASSERT_NE(mDish, nullptr) << "level " << level << " has a burner or a stove";
        mLevel->ForceNextCustomer(1);
        Frames(60 * 3);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            mRunner->Frame();
    }

    // The player answers the station's request: the stove's trigger, or the burner's button,
    // which sends the cook to season it.
    void Answer(TLRHotStation& station)
    {
        if (auto* stove = dynamic_cast<TLRStove*>(&station))
            static_cast<TLRTrigger*>(stove->GetQualityTrigger())->Interact();
        else if (auto* primus = dynamic_cast<TLRPrimus*>(&station))
            primus->GetQualityButton().Click();
        EXPECT_TRUE(mRunner->FramesUntil(
            [&] { return station.GetRequestState() != TLRHotStation::kRequesting; }, 60 * 10));
    }

    // The station cooks its first recipe; its request, once up, is answered: the dish comes
    // with its quality mark.
    void Cook(TLRHotStation& station, TLRHotStation::eState until)
    {
        std::set<eProduct> products;
        station.GetWorkProducts(products);
        station.Take();
        for (eProduct raw : products)
            if (station.IsRawType(raw)) {
                station.Run(raw);
                break;
            }
        ASSERT_TRUE(mRunner->FramesUntil(
            [&] {
                if (station.GetRequestState() == TLRHotStation::kRequesting && until != TLRHotStation::kCooking)
                    Answer(station);
                return until == TLRHotStation::kCooking ? station.GetRequestState() == TLRHotStation::kRequesting
                                                         : station.GetState() == until;
            },
            60 * 60));
    }

    TLRHotStation& Dish() { return *mDish; }

    // The juke box has just played: it rests its whole time.
    void RestTheJukeBox()
    {
        mJukeBox->SetState(iLRJukeBox::kReady);
        mJukeBox->SetState(iLRJukeBox::kWorking);
    }

    sDay Look()
    {
        sDay day{Dish().GetState(),   Dish().GetRequestState(), Dish().GetElapsed(),
                 Dish().GetCookedWait().mElapsed, Dish().IsQuality(), Dish().GetQualityLeft(),
                 mJukeBox->GetCountdown(), mRunner->GetUser().GetLevelTime(), {}};
        for (const TLRCustomerPlace* seat : mLevel->GetSeats())
            if (const TLRCustomer* guest = seat->GetCustomer())
                day.hearts[guest] = guest->GetHearts();
        const TLRCustomerQueue* queue = mLevel->GetQueue();
        for (int slot = 0; queue && slot < queue->GetSlotCount(); ++slot)
            if (const TLRCustomerGroup* group = queue->GetSlot(slot))
                for (const TLRCustomer* guest : group->GetCustomers())
                    day.hearts[guest] = guest->GetHearts();
        return day;
    }

    void ExpectHeld(const sDay& before, const sDay& now, const std::string& step)
    {
        EXPECT_EQ(now.dish, before.dish) << step << ": the dish is as cooked";
        EXPECT_EQ(now.request, before.request) << step;
        EXPECT_EQ(now.cooking, before.cooking) << step << ": the dish cooked on";
        EXPECT_EQ(now.cookedWait, before.cookedWait) << step << ": the cooked dish waited on";
        EXPECT_EQ(now.quality, before.quality) << step;
        EXPECT_EQ(now.qualityLeft, before.qualityLeft) << step << ": the dish is as fresh";
        EXPECT_EQ(now.jukeBoxRest, before.jukeBoxRest) << step << ": the juke box rested on";
        EXPECT_EQ(now.levelTime, before.levelTime) << step << ": the day stands";
        for (const auto& [guest, hearts] : before.hearts)
            if (now.hearts.count(guest)) {
                EXPECT_EQ(now.hearts.at(guest), hearts) << step << ": a guest lost a heart";
            }
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
    TLRLevel* mLevel = nullptr;
    TLRTutorialManager* mTutorial = nullptr;
    TLRHotStation* mDish = nullptr;
    TLRJukeBox* mJukeBox = nullptr;
};

TEST_F(DayHoldTest, EveryStepReadOrActedOnHoldsTheDayAndTheKitchenWaitsRunIt)
{
    // The file's steps, the root's first, each with the world whose element holds it.
    std::vector<std::pair<std::string, int>> steps;
    {
        TLRLevelRunner reader(BuiltRoot(), 7);
        str fault;
        const TiXmlElement* root = TResourceManager::GetInstance()->XmlRoot(str("config/levels/tutorial2.xml"), fault);
        ASSERT_NE(root, nullptr) << fault.get_utf8();
        for (const TiXmlElement* step = root->FirstChildElement("step"); step; step = step->NextSiblingElement("step"))
            steps.emplace_back(step->Attribute("name"), 0);
        for (int world = 2; world <= 6; ++world) {
            const TiXmlElement* hints = root->FirstChildElement(("world_" + std::to_string(world)).c_str());
            ASSERT_NE(hints, nullptr) << world;
            for (const TiXmlElement* step = hints->FirstChildElement("step"); step; step = step->NextSiblingElement("step"))
                steps.emplace_back(step->Attribute("name"), world);
        }
    }
    TagTable<eTutorial> names;
    tutorialSteps::InitTags(names);
    unsigned playing = 0;
    int held = 0, running = 0;
    for (const auto& [name, world] : steps) {
        const eTutorial step = names.parse(str(name.c_str()));
        const unsigned level = LevelOf(step, world);
        ASSERT_NE(level, 0u) << name;
        if (level != playing) {
            Start(level);
            if (HasFatalFailure())
                return;
            playing = level;
        }
        mTutorial->SkipTutorial();
        // A request step is played with the dish cooking and its request up; any other with it cooked.
        const bool request = kRequestSteps.count(name) != 0;
        if (request)
            Cook(Dish(), TLRHotStation::kCooking);
        else if (Dish().GetState() != TLRHotStation::kCooked)
            Cook(Dish(), TLRHotStation::kCooked);
        RestTheJukeBox();
        const sDay before = Look();
        mTutorial->StartStep(step);
        if (kKitchenWaits.count(name)) {
            ++running;
            Frames(60);
            const sDay now = Look();
            EXPECT_LT(now.levelTime, before.levelTime) << name << ": the day runs while the kitchen works";
            EXPECT_GT(now.cookedWait, before.cookedWait) << name;
            EXPECT_LT(now.jukeBoxRest, before.jukeBoxRest) << name;
            continue;
        }
        ++held;
        // Up to the frame in which the lesson lets go of the level (a closing hint's timer).
        sDay after = before;
        for (int frame = 0; frame < kHeldFrames; ++frame) {
            mRunner->Frame();
            if (mTutorial->GetCurrentStep() == kTutorialNone)
                break;
            after = Look();
        }
        ExpectHeld(before, after, name);
        if (request) {
            EXPECT_EQ(Dish().GetRequestState(), TLRHotStation::kRequesting) << name << ": the request waits";
            Answer(Dish());
            mTutorial->StartStep(step);
            const float time = mRunner->GetUser().GetLevelTime();
            Frames(1);
            EXPECT_LT(mRunner->GetUser().GetLevelTime(), time) << name << ": with no request open it waits on the kitchen";
        }
    }
    EXPECT_EQ(running, int(kKitchenWaits.size()));
    EXPECT_EQ(held, int(steps.size() - kKitchenWaits.size()));
}

// A guest of the first kind at the seat, as the queue seats one.
TLRCustomer* SeatAGuest(TLRCustomerPlace& seat)
{
    auto* guest = new TLRCustomer;
    guest->SetCustomerType(0);
    guest->Init();
    seat.SetCustomer(guest);
    return guest;
}

// A step that waits for a guest to choose holds the day, and the guest's own reading ends it.
TEST_F(DayHoldTest, AGuestReadsTheMenuAndOrdersWhileTheStepHoldsTheDay)
{
    Start(11);
    mTutorial->StartStep(kTutorialLrSoupBegin);
    TLRCustomer* guest = SeatAGuest(*mLevel->GetSeats().at(2));
    ASSERT_EQ(mTutorial->GetCurrentStep(), kTutorialLrSoupSit) << "a guest seated reads the menu";
    const float time = mRunner->GetUser().GetLevelTime();
    EXPECT_TRUE(mRunner->FramesUntil([&] { return mTutorial->GetCurrentStep() != kTutorialLrSoupSit; }, 60 * 20));
    EXPECT_EQ(guest->GetState(), TLRCustomer::kWaitDish) << "the guest ordered";
    EXPECT_EQ(mRunner->GetUser().GetLevelTime(), time) << "while the day stood";
}

// The celebrity's wait leaves the level to the player: its hint holds the day while it is read,
// until the player sends Tansy somewhere; then the day runs, and the guests' own mood keeps.
TEST_F(DayHoldTest, TheCelebritysWaitHoldsTheDayUntilThePlayerActs)
{
    Start(12);
    mTutorial->StartStep(kTutorialCelebrityWait);
    EXPECT_FALSE(mLevel->IsAllLocked());
    const float time = mRunner->GetUser().GetLevelTime();
    Frames(60 * 20);
    EXPECT_EQ(mRunner->GetUser().GetLevelTime(), time) << "its hint is read";
    bool clicked = false;
    for (TLRObject* object : mLevel->GetObjects())
        clicked = clicked || (object->IsObjectID(kObjectSource) && levelbyhand::Click(*mLevel, object));
    ASSERT_TRUE(clicked) << "a source the heroine is sent to";
    Frames(60);
    EXPECT_LT(mRunner->GetUser().GetLevelTime(), time - 0.9f) << "the player plays";
    EXPECT_EQ(mTutorial->GetCurrentStep(), kTutorialCelebrityWait);
}

// The bonus hint holds the day: only the guest whose bonus is up can be served then.
TEST_F(DayHoldTest, TheBonusHintOpensOnlyTheGuestWhoseBonusIsUp)
{
    Start(12);
    std::vector<TLRCustomer*> guests;
    for (size_t seat = 0; seat < 2; ++seat)
        guests.push_back(SeatAGuest(*mLevel->GetSeats().at(seat)));
    // The second waits for its dish; the first comes to pay and puts the speed bonus up, which
    // ends the celebrity's wait.
    guests[1]->SetState(TLRCustomer::kWaitDish);
    mTutorial->StartStep(kTutorialCelebrityWait);
    guests[0]->mBonus = kBonusSpeed;
    guests[0]->SetState(TLRCustomer::kWaitPay);
    ASSERT_EQ(mTutorial->GetCurrentStep(), kTutorialCelebrityBonus);
    Frames(1);
    EXPECT_TRUE(mTutorial->HoldsTheDay());
    EXPECT_FALSE(mLevel->GetSeats()[0]->mLocked) << "the guest whose bonus is up";
    EXPECT_TRUE(mLevel->GetSeats()[1]->mLocked) << "the guest who waits for a dish";
}

} // namespace dayhold
