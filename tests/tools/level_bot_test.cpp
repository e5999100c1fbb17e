// The level bot on the game's own levels, headless through the level runner: it wins world 2's
// first level in both modes through the mouse door at a human rate, one errand at a time, and
// the same seed replays the same game, also in a runner that played a level before; on levels of
// worlds 3 to 6 it works each world's kitchen and the drive-through window and wins them too, and
// it plays their tutorial chains with a scripted hand. Plays where it once stood still while
// guests left keep it moving: a dirty table behind a seated guest, a raw product in hand, a
// finished dish whose guest hears a noise, a plate a cook's button can still complete, an order
// whose wait a noise interrupts, a cook's burner held by what nobody wants, the money of a guest
// making a noise. On world 3's ninth level a plate of spaghetti, meatballs and red sauce, built
// through the level's mouse, takes the eyes its guest wants and is served.
#include "framework/random.h"
#include "game/restaurant/level_by_hand.h"
#include "levels/bot_mouse.h"
#include "levels/level_bot.h"
#include "levels/mouse_door.h"
#include "levels/person_context.h"
#include "platform/platform_test_support.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/source.h"
#include "restaurant/station.h"
#include "restaurant/tansy.h"
#include "restaurant/trashbin.h"
#include "restaurant/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The level's mouse, noting the frame of every press.
class TRecordingMouse : public TLevelMouse {
public:
    TRecordingMouse(TLRLevel& level, const long& frame) : TLevelMouse(level), mFrame(frame) {}
    void Press(const CV50::TPoint& point) override
    {
        mPresses.push_back(mFrame);
        TLevelMouse::Press(point);
    }
    std::vector<long> mPresses;

private:
    const long& mFrame;
};

// The first level's 180 s, the minute its tutorial holds the clock, and time for the last
// guests to pay and leave.
constexpr long kLevelFrames = 60L * 60 * 5;
// The longer levels of worlds 3 to 6 (up to 200 s) and their last guests.
constexpr long kLongLevelFrames = 60L * 60 * 6;

// How long the heroine's hands have stood full and unchanged, at most, frame after frame.
class TFullHands {
public:
    void Watch(const TLRTansy& tansy)
    {
        const bool same = tansy.GetHand(0).GetOrder().Compare(mHeld[0]) && tansy.GetHand(1).GetOrder().Compare(mHeld[1]);
        const bool full = !tansy.GetHand(0).GetOrder().empty() && !tansy.GetHand(1).GetOrder().empty();
        mFullFor = full && same ? mFullFor + TLRLevelRunner::kFrameTime : 0;
        mLongest = std::max(mLongest, mFullFor);
        mHeld[0] = tansy.GetHand(0).GetOrder();
        mHeld[1] = tansy.GetHand(1).GetOrder();
    }
    float Longest() const { return mLongest; }

private:
    TLROrder mHeld[2];
    float mFullFor = 0, mLongest = 0;
};

class LevelBotTest : public platformtest::ScratchHomeTest {
protected:
    // The runner takes the folder that holds "resources/assets": the built game's.
    std::string BuiltRoot() const { return std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(); }

    // Plays the level's casual story as a person finds it (its tutorial followed) at the pace,
    // calling `watch` with the level after every frame.
    TBotResult PlayWatched(unsigned levelNumber, uint32_t seed, const TPace& pace, long frames,
                           const std::function<void(const TLRLevel&)>& watch)
    {
        TLRLevelRunner runner(BuiltRoot(), seed);
        cRandom::Seed(seed);
        PreparePersonLevel(runner, levelNumber, 0);
        const TLRLevel& level = *runner.GetLevel();
        return PlayPersonLevel(runner, pace, seed, frames, [&] { watch(level); });
    }
};

} // namespace

TEST_F(LevelBotTest, SeatsTheLineThroughTheMouseNoMoreThanThreeTimesASecond)
{
    TLRLevelRunner runner(BuiltRoot(), 7);
    TLRLevel& level = runner.StartLevel(11);
    long frame = 0;
    TRecordingMouse mouse(level, frame);
    TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
    TLevelBot bot(level, door);
    int mostSeated = 0;
    size_t mostErrands = 0;
    for (; frame < kLevelFrames && !level.Finished(); ++frame) {
        bot.Step(TLRLevelRunner::kFrameTime);
        runner.Frame();
        int seated = 0;
        for (const TLRCustomerPlace* seat : level.GetSeats())
            seated += seat->GetCustomer() != nullptr;
        mostSeated = std::max(mostSeated, seated);
        const TLRTansy& tansy = *level.GetTansy();
        mostErrands = std::max(mostErrands, tansy.GetChain().size() + (tansy.GetTarget() ? 1 : 0));
    }
    EXPECT_TRUE(level.Finished());
    EXPECT_GT(bot.GetSeated(), 0);
    EXPECT_GT(mostSeated, 1) << "guests sat at the tables";
    // The fast bot sends her on one errand at a time, each chosen from the hands she has then.
    EXPECT_EQ(mostErrands, 1u);
    ASSERT_FALSE(mouse.mPresses.empty());
    EXPECT_EQ(int(mouse.mPresses.size()), bot.GetClicks());
    for (size_t i = 1; i < mouse.mPresses.size(); ++i)
        EXPECT_GE(mouse.mPresses[i] - mouse.mPresses[i - 1], 20) << "press " << i;
    // Paused, the bot waits with the game.
    const int clicks = bot.GetClicks();
    for (int i = 0; i < 120; ++i)
        bot.Step(0.0f);
    EXPECT_EQ(bot.GetClicks(), clicks);
}

// A play is won at its goal once its day is over, and lost below it; a finished level whose pack
// gave no goal (missing or broken) counts as lost, so a content fault never passes as a win. A play
// stopped at its frame limit before its day was over is cut, whatever its score, and a level never
// played (the game refused it) is lost.
TEST(LevelBotResult, APlayIsWonOrLostOnlyWhenItsDayIsOver)
{
    const struct {
        bool finished;
        long frames;
        unsigned goal, score;
        const char* outcome;
    } cases[] = {{true, 100, 100, 100, "won"}, {true, 100, 100, 99, "lost"}, {true, 100, 0, 100, "lost"},
                 {false, 100, 100, 150, "cut"}, {false, 100, 100, 50, "cut"}, {false, 0, 0, 0, "lost"}};
    for (const auto& c : cases) {
        TBotResult result;
        result.finished = c.finished;
        result.frames = c.frames;
        result.goal = c.goal;
        result.score = c.score;
        EXPECT_STREQ(result.Outcome(), c.outcome)
            << "finished " << c.finished << ", " << c.frames << " frames, score " << c.score << " of " << c.goal;
        EXPECT_EQ(result.Won(), std::string(c.outcome) == "won");
        EXPECT_EQ(result.Cut(), std::string(c.outcome) == "cut");
    }
}

TEST_F(LevelBotTest, WinsWorldTwosFirstLevelInBothModesAndTheSameSeedReplaysItAfterAnotherLevel)
{
    TBotResult alone[2];
    for (int mode : {0, 1}) {
        TLRLevelRunner runner(BuiltRoot(), 7);
        // The level as a person finds it, its tutorial on in the story (the goals are set for it).
        PreparePersonLevel(runner, 11, mode);
        alone[mode] = PlayPersonLevel(runner, TPace::Fast(), 7, kLevelFrames);
        EXPECT_TRUE(alone[mode].Won()) << "mode " << mode << ": score " << alone[mode].score << ", goal "
                                       << alone[mode].goal;
        std::printf("level 11 %s: score %u goal %u expert %u margin %+ld\n", mode ? "expert" : "casual",
                    alone[mode].score, alone[mode].goal, alone[mode].expert, alone[mode].Margin());
    }
    // As fryhaven_bot plays a world: one runner, the generator seeded again before each level.
    // The first replays its fresh run; the second does so after a whole level of frames.
    TLRLevelRunner runner(BuiltRoot(), 7);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        cRandom::Seed(7);
        PreparePersonLevel(runner, 11, mode);
        const TBotResult again = PlayPersonLevel(runner, TPace::Fast(), 7, kLevelFrames);
        EXPECT_EQ(again.score, alone[mode].score);
        EXPECT_EQ(again.seated, alone[mode].seated);
        EXPECT_EQ(again.clicks, alone[mode].clicks);
        EXPECT_EQ(again.frames, alone[mode].frames);
    }
}

// The sixth level of each of worlds 3 to 6, which brings two cars to the window.
TEST_F(LevelBotTest, WinsALevelOfEachOfWorldsThreeToSixServingTheCarsToo)
{
    for (int world = 3; world <= 6; ++world) {
        SCOPED_TRACE(world);
        TLRLevelRunner runner(BuiltRoot(), 7);
        // The level as a person finds it (the goals are set for it), its tutorial skipped.
        PreparePersonLevel(runner, unsigned(world - 1) * 10 + 6, 0, eTutorialWay::kSkipped);
        TLRLevel& level = *runner.GetLevel();
        long frame = 0;
        TRecordingMouse mouse(level, frame);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
        TLevelBot bot(level, door);
        int carsServed = 0;
        bool leavingHappy = false;
        for (; frame < kLongLevelFrames && !level.Finished(); ++frame) {
            bot.Step(TLRLevelRunner::kFrameTime);
            runner.Frame();
            const TLRCar* car = level.GetCarPlace() ? level.GetCarPlace()->GetCar() : nullptr;
            const bool happy = car && car->GetState() == TLRCar::kLeaveHappy;
            carsServed += happy && !leavingHappy;
            leavingHappy = happy;
        }
        const TBotView view = TBotView::Look(level);
        EXPECT_TRUE(level.Finished());
        EXPECT_GE(view.score, view.goal) << "world " << world << ": score " << view.score << ", goal " << view.goal;
        EXPECT_GE(carsServed, 1) << "a car served at the window";
        for (size_t i = 1; i < mouse.mPresses.size(); ++i)
            EXPECT_GE(mouse.mPresses[i] - mouse.mPresses[i - 1], 20) << "press " << i;
        std::printf("world %d: score %u goal %u, %d clicks, %d cars served\n", world, view.score, view.goal, bot.GetClicks(),
                    carsServed);
    }
}


// Each tutorial chain of worlds 3 to 6 runs on its world's first level to its last step, played
// through the mouse door: where a step's arrow points, a click there (once the heroine stands
// idle) must reach a usable object; the steps that seat a guest or serve a dish are the bot's,
// which can use only what the step leaves unlocked.
TEST_F(LevelBotTest, TheTutorialChainsOfWorldsThreeToSixPlayToTheirLastStep)
{
    const struct {
        unsigned level;
        eTutorial first, last;
    } chains[] = {{21, kTutorialHhEyesBegin, kTutorialHhPastaEnd},
                  {31, kTutorialSubHamBegin, kTutorialSubEnd},
                  {41, kTutorialTtBegin, kTutorialTtToCustomer},
                  {51, kTutorialGmBegin, kTutorialGmToCustomer}};
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.level);
        TLRLevelRunner runner(BuiltRoot(), 7);
        TLRLevel& level = runner.StartLevel(chain.level);
        TLRTutorialManager& tutorial = *TLRTutorialManager::GetInstance();
        tutorial.StartTutorial(int(chain.level));
        ASSERT_EQ(tutorial.GetCurrentStep(), chain.first);
        long frame = 0;
        TRecordingMouse mouse(level, frame);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
        TLevelBot bot(level, door);
        eTutorial clicked = kTutorialNone, reached = kTutorialNone;
        long lastClick = -60;
        bool handAsked = false;
        bool arrowed = false;
        for (; frame < kLevelFrames && tutorial.GetCurrentStep() != kTutorialNone; ++frame) {
            const eTutorial step = tutorial.GetCurrentStep();
            // Some time in a step whose arrow the hand follows, the arrow pointed at something usable.
            if (step != reached) {
                EXPECT_TRUE(!arrowed || clicked == reached) << "the arrow of step " << int(reached) << " points at nothing usable";
                arrowed = false;
            }
            reached = step;
            const auto& panel = tutorial.GetPanelDesc(step);
            const TLRTansy* tansy = level.GetTansy();
            // A gesture the bot began goes on to its end before the hand takes the mouse; the bot
            // begins none while an arrow shows where to click.
            const bool handsStep = panel.mArrow && !tutorial.GetLockDesc(step).mUnlockPickup;
            if (handsStep && (door.Free() || handAsked)) {
                const bool idle = !tansy->GetTarget() && tansy->GetChain().empty();
                arrowed = true;
                CV50::TPoint tip;
                eDirection direction = kDirectionDown;
                if (idle && door.Free() && frame - lastClick >= 60 && tutorial.GetShownArrow(tip, direction)) {
                    // What the shown arrow's tip lies on (it follows the open request), as the
                    // level finds it; the door presses there.
                    TLevelMouse(level).Move(tip);
                    TLRObject* target = level.GetPointedObject();
                    if (target)
                        clicked = step;
                    if (target && door.Click(target, tip)) {
                        lastClick = frame;
                        handAsked = true;
                    }
                }
                door.Step(TLRLevelRunner::kFrameTime);
                handAsked = handAsked && !door.Free();
            } else if (handsStep) {
                door.Step(TLRLevelRunner::kFrameTime);
            } else {
                bot.Step(TLRLevelRunner::kFrameTime);
            }
            runner.Frame();
        }
        EXPECT_EQ(reached, chain.last) << "the chain stopped at step " << int(reached);
        EXPECT_EQ(tutorial.GetCurrentStep(), kTutorialNone);
    }
}

// The heroine never stands long with both hands full of dishes nothing can go onto: on busy late
// levels of worlds 3, 5 and 6 her hands change within a few seconds whenever both are full (the
// bot once built two halves of one order, or a base in each hand for products only a free hand
// could fetch, and waited until the guests left).
TEST_F(LevelBotTest, NeverStandsLongWithBothHandsFull)
{
    constexpr float kLongest = 18.0f;
    const struct {
        unsigned level;
        int mode;
    } busy[] = {{27, 0}, {29, 1}, {49, 1}, {59, 0}};
    for (const auto& played : busy) {
        SCOPED_TRACE(played.level);
        TLRLevelRunner runner(BuiltRoot(), 7);
        TLRLevel& level = runner.StartLevel(played.level, played.mode);
        TLevelMouse mouse(level);
        TMouseDoor door(mouse, TBotSight::Of(level), TPace::Fast(), 7);
        TLevelBot bot(level, door);
        TFullHands hands;
        for (long frame = 0; frame < kLongLevelFrames && !level.Finished(); ++frame) {
            bot.Step(TLRLevelRunner::kFrameTime);
            runner.Frame();
            hands.Watch(*level.GetTansy());
        }
        EXPECT_TRUE(level.Finished());
        EXPECT_LT(hands.Longest(), kLongest) << "both hands full and unchanged for " << hands.Longest() << " s";
        std::printf("level %u mode %d: both hands full at most %.1f s\n", played.level, played.mode,
                    double(hands.Longest()));
    }
}

// Full hands that wait on a cook's ticket do not wait while her burner holds burnt food: its
// tickets bring nothing until a hand clears it. On world 2's ninth level (the person-like player,
// its lesson followed, seed 111) she once stood 76 s holding a half-made plate and the bread for
// the cook's soup, the burner burnt, while five guests left.
TEST_F(LevelBotTest, DoesNotWaitOnACooksBurntBurnerWithBothHandsFull)
{
    constexpr float kLongest = 18.0f;
    TFullHands hands;
    const TBotResult result = PlayWatched(19, 111, TPace::Person(), kLongLevelFrames,
                                          [&](const TLRLevel& level) { hands.Watch(*level.GetTansy()); });
    EXPECT_TRUE(result.finished);
    EXPECT_LT(hands.Longest(), kLongest) << "both hands full and unchanged for " << hands.Longest() << " s";
}

// A table left dirty behind a guest seated in front is cleared where it shows beside the guest:
// on world 2's seventh level (the person-like player as a person finds it, seed 3) the presses
// meant for the dirty table of seat 2 once found the guest of seat 5 in front and sent the
// heroine there, the table stayed dirty for the rest of the day, and the pairs in line left for
// want of a whole table.
TEST_F(LevelBotTest, ClearsATableLeftDirtyBehindTheGuestInFront)
{
    constexpr float kLongest = 30.0f;
    std::map<const TLRCustomerPlace*, float> dirtyFor;
    float longest = 0;
    const TLRCustomerPlace* longestSeat = nullptr;
    const TBotResult result = PlayWatched(17, 3, TPace::Person(), kLongLevelFrames, [&](const TLRLevel& level) {
        for (const TLRCustomerPlace* seat : level.GetSeats()) {
            float& dirty = dirtyFor[seat];
            dirty = seat->HaveDirtyItem() ? dirty + TLRLevelRunner::kFrameTime : 0.0f;
            if (dirty > longest)
                longest = dirty, longestSeat = seat;
        }
    });
    EXPECT_TRUE(result.finished);
    EXPECT_LT(longest, kLongest) << "the table of seat " << (longestSeat ? longestSeat->GetNumber() : 0)
                                 << " stayed dirty " << longest << " s";
}

// The heroine takes a raw product she holds to the free station that cooks what a waiting order
// lacks: on world 2's first level (the fast bot, seed 3) she once stood by the bin for 18 s holding
// raw minced meat for the cutlet a guest waited for, the stove empty, until the next guests came.
TEST_F(LevelBotTest, TakesAHeldRawProductToTheStationThatCooksIt)
{
    constexpr float kLongest = 3.0f;
    float idleFor = 0, longest = 0;
    const TBotResult result = PlayWatched(11, 3, TPace::Fast(), kLevelFrames, [&](const TLRLevel& level) {
        const TLRTansy& tansy = *level.GetTansy();
        const TLROrder& hand = tansy.GetHand(0).GetOrder();
        bool waits = false;
        if (!tansy.GetTarget() && tansy.GetChain().empty() && tansy.GetHand(1).GetOrder().empty() && hand.size() == 1) {
            const TBotView view = TBotView::Look(level);
            for (const TLRObject* object : level.GetObjects())
                if (const auto* station = dynamic_cast<const TLRStation*>(object);
                    station && !station->IsWork() && station->IsEmpty() && station->IsRawType(*hand.begin()))
                    for (const TBotOrderView& order : view.orders)
                        waits = waits || order.order.FindProduct(station->WhatCook(*hand.begin()));
        }
        idleFor = waits ? idleFor + TLRLevelRunner::kFrameTime : 0.0f;
        longest = std::max(longest, idleFor);
    });
    EXPECT_TRUE(result.finished);
    EXPECT_LT(longest, kLongest) << "she stood " << longest << " s holding a raw product its free station cooks";
}

// A dish a seated guest waits for, or one a cook's button can still complete for it, is not
// binned, also while the guest makes or hears a noise. On world 2's last level (the person-like
// player, seed 6) she once carried a finished soup for the guest of seat 3 to the bin because the
// guest was listening to a neighbour's phone when both her hands had been full a few seconds; on
// world 6's seventh (seed 8) she binned a plate that lacked only the cook's beans, unordered.
TEST_F(LevelBotTest, KeepsADishAGuestWaitsForOrThatACookCanComplete)
{
    const struct {
        unsigned level;
        uint32_t seed;
    } plays[] = {{20, 6}, {57, 8}};
    for (const auto& played : plays) {
        SCOPED_TRACE(played.level);
        int binned = 0;
        const TBotResult result = PlayWatched(played.level, played.seed, TPace::Person(), kLongLevelFrames, [&](const TLRLevel& level) {
            const TLRTansy& tansy = *level.GetTansy();
            if (!tansy.GetTarget() || !tansy.GetTarget()->IsObjectID(kObjectTrashbin))
                return;
            // A lone dirty or burnt item goes into the bin alone: the other hand keeps its dish.
            if (TLRTrashbin::FirstChanceDrop(tansy.GetHand(0).GetOrder()) ||
                TLRTrashbin::FirstChanceDrop(tansy.GetHand(1).GetOrder()))
                return;
            // What the cooks' buttons bring: what a burner cooks from the ticket, else the ticket itself.
            const TBotView view = TBotView::Look(level);
            std::vector<eProduct> brought;
            for (const TBotKitchenView& ticket : view.kitchen) {
                if (ticket.role != TBotKitchenView::kTrigger)
                    continue;
                eProduct product = ticket.product;
                for (const TBotKitchenView& seen : view.kitchen)
                    if (const auto* burner = dynamic_cast<const TLRStation*>(seen.object);
                        seen.role == TBotKitchenView::kStation && burner && burner->IsRawType(ticket.product))
                        product = burner->WhatCook(ticket.product);
                brought.push_back(product);
            }
            for (const TLRCustomerPlace* seat : level.GetSeats()) {
                const TLRCustomer* guest = seat->GetCustomer();
                const int state = guest ? guest->GetState() : -1;
                if (state != TLRCustomer::kWaitDish && (state < TLRCustomer::kNoise || state > TLRCustomer::kPhoto))
                    continue;
                for (int hand = 0; hand < 2; ++hand) {
                    const TLROrder& dish = tansy.GetHand(hand).GetOrder();
                    if (dish.empty() || !guest->GetOrder().Contain(dish))
                        continue;
                    binned += std::all_of(guest->GetOrder().begin(), guest->GetOrder().end(), [&](eProduct product) {
                        return dish.FindProduct(product) || std::count(brought.begin(), brought.end(), product);
                    });
                }
            }
        });
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(binned, 0) << "frames on her way to the bin with a dish a guest waits for or a cook can complete";
    }
}

// World 6's eighth level (the person-like player, seed 101), where she once earned nothing for
// most of the day. A guest's order is seen while a noise or a glad moment interrupts its wait (the
// bubble stays up and the game takes the dish then): the bot once saw no order for a guest making
// a noise and binned the half-made plate meant for it. A cook's tickets do not wait long behind
// her burner holding what no order wants: the cook once stood 20 s with the next beans while the
// burner held beans for a guest who had left, until they burnt.
TEST_F(LevelBotTest, SeesInterruptedOrdersAndEmptiesACooksBurnerNobodyWants)
{
    constexpr float kLongest = 12.0f;
    int interrupted = 0, unseen = 0;
    float blockedFor = 0, longest = 0;
    const TBotResult result = PlayWatched(58, 101, TPace::Person(), kLongLevelFrames, [&](const TLRLevel& level) {
        const TBotView view = TBotView::Look(level);
        for (const TBotSeatView& seat : view.seats) {
            if (!seat.guest || seat.state == TLRCustomer::kWaitDish || seat.state == TLRCustomer::kWaitDessert)
                continue;
            TLRDish dish;
            dish.SetOrder(seat.guest->GetOrder());
            if (!seat.guest->WaitsFor(dish))
                continue;
            ++interrupted;
            unseen += std::none_of(view.orders.begin(), view.orders.end(),
                                   [&](const TBotOrderView& order) { return order.at == seat.seat; });
        }
        const auto wanted = [&view](eProduct product) {
            return std::any_of(view.orders.begin(), view.orders.end(),
                               [product](const TBotOrderView& order) { return order.order.FindProduct(product); });
        };
        bool blocked = false;
        for (const TBotKitchenView& ticket : view.kitchen) {
            if (ticket.role != TBotKitchenView::kTrigger || ticket.queued == 0)
                continue;
            bool free = false, clogged = false;
            for (const TBotKitchenView& seen : view.kitchen) {
                const auto* burner = dynamic_cast<const TLRStation*>(seen.object);
                if (seen.role != TBotKitchenView::kStation || !burner || !burner->IsRawType(ticket.product))
                    continue;
                free = free || (burner->IsEmpty() && !seen.working);
                clogged = clogged || ((seen.ready || seen.burnt) && !wanted(seen.product));
            }
            blocked = blocked || (clogged && !free);
        }
        blockedFor = blocked ? blockedFor + TLRLevelRunner::kFrameTime : 0.0f;
        longest = std::max(longest, blockedFor);
    });
    EXPECT_TRUE(result.finished);
    EXPECT_GT(interrupted, 0) << "no guest's wait was interrupted: the play shows nothing";
    EXPECT_EQ(unseen, 0) << "frames in which a guest taking its dish showed an order the bot did not see";
    EXPECT_LT(longest, kLongest) << "a cook's tickets waited " << longest << " s behind a burner no order wants";
}

// What the heroine holds leaves her hands at a seat only for its guest, also when she takes the
// money of a guest who is making or hearing a noise: on world 5's fourth level (the person-like
// player, seed 104, as the level was then) the raw meat in her hand once went with such a guest's
// money, the stoves stood empty and four guests left while she fetched more. Seed 3 of the level
// as it is now (another draw of its guests since) brings her to such a guest.
TEST_F(LevelBotTest, KeepsWhatSheHoldsWhenAGuestPaysThroughANoise)
{
    int lost = 0, paidThroughANoise = 0;
    const TLRObject* target = nullptr;
    bool reacting = false; // the guest at her target waits to pay through a noise
    TLROrder held[2];
    const TBotResult result = PlayWatched(44, 3, TPace::Person(), kLongLevelFrames, [&](const TLRLevel& level) {
        const TLRTansy& tansy = *level.GetTansy();
        if (const auto* seat = dynamic_cast<const TLRCustomerPlace*>(target); seat && tansy.GetTarget() != target) {
            // She acted at the seat: a dish gone from her hands went to its guest.
            const TLRCustomer* guest = seat->GetCustomer();
            paidThroughANoise += reacting;
            for (const TLROrder& dish : held)
                lost += !dish.empty() && !tansy.GetHand(0).GetOrder().Compare(dish) &&
                        !tansy.GetHand(1).GetOrder().Compare(dish) && !(guest && guest->GetOrder().Compare(dish)) &&
                        !dish.FindProduct(kProductCoffee) && !dish.FindProduct(kProductDessert);
        }
        target = tansy.GetTarget();
        const auto* seat = dynamic_cast<const TLRCustomerPlace*>(target);
        const int state = seat && seat->GetCustomer() ? seat->GetCustomer()->GetState() : -1;
        reacting = seat && seat->IsNeedGetMoney() && state >= TLRCustomer::kNoise && state <= TLRCustomer::kHearHappyNoise;
        held[0] = tansy.GetHand(0).GetOrder();
        held[1] = tansy.GetHand(1).GetOrder();
    });
    EXPECT_TRUE(result.finished);
    EXPECT_GT(paidThroughANoise, 0) << "the play no longer takes such money: it shows nothing";
    EXPECT_EQ(lost, 0) << "dishes gone from her hands at a seat whose guest did not order them";
}

// World 3's ninth level as a person's shop leaves it: the heroine cooks spaghetti and then
// meatballs on the level's stove, adds the red sauce and then the brown eyes, every step a click
// through the level's mouse, and the plate goes to the guest who ordered it. The kitchen once let
// the sauce onto spaghetti and meatballs and then refused the eyes, and the plate went to the bin.
TEST_F(LevelBotTest, BuildsSpaghettiMeatballsRedSauceThenEyesAndServesIt)
{
    TLRLevelRunner runner(BuiltRoot(), 5);
    cRandom::Seed(5);
    PreparePersonLevel(runner, 29, 0, eTutorialWay::kSkipped);
    TLRLevel& level = *runner.GetLevel();
    const TLRTansy& tansy = *level.GetTansy();
    const auto idle = [&] { return !tansy.GetTarget() && tansy.GetChain().empty() && tansy.GetPath().empty(); };
    const auto click = [&](TLRObject* object) {
        return levelbyhand::Click(level, object) && runner.FramesUntil(idle, 60 * 20);
    };
    const auto source = [&](eProduct product) -> TLRObject* {
        for (TLRObject* object : level.GetObjects())
            if (auto* found = dynamic_cast<TLRSource*>(object); found && found->GetProductType() == product)
                return found;
        return nullptr;
    };
    TLRStation* stove = nullptr;
    for (TLRObject* object : level.GetObjects())
        if (auto* found = dynamic_cast<TLRStation*>(object); !stove && found && found->IsObjectID(kObjectStove))
            stove = found;
    TLRObject* red = source(kProductSouseRed);
    TLRObject* eyes = source(kProductBrownEyes);
    ASSERT_TRUE(stove && source(kProductSpaghettiRaw) && source(kProductMeatballsRaw) && red && eyes);

    // The guest at the first seat, as the queue seats one, waits for its order.
    TLROrder order;
    for (eProduct product : {kProductSpaghetti, kProductSouseRed, kProductMeatballs, kProductBrownEyes})
        order.AddToOrder(product);
    TLRCustomerPlace* seat = level.GetSeats().at(0);
    TLRCustomer* guest = nullptr;
    ASSERT_TRUE(levelbyhand::SeatWaitingGuest(runner, *seat, order, guest, 60 * 30));

    for (eProduct raw : {kProductSpaghettiRaw, kProductMeatballsRaw}) {
        SCOPED_TRACE(int(raw));
        ASSERT_TRUE(click(source(raw)));
        ASSERT_TRUE(click(stove));
        ASSERT_TRUE(runner.FramesUntil([&] { return stove->GetProductType() == stove->WhatCook(raw); }, 60 * 30));
        ASSERT_TRUE(click(stove));
    }
    const std::vector<eProduct> cooked{kProductSpaghetti, kProductMeatballs};
    ASSERT_EQ(tansy.GetHand(0).GetProducts(), cooked);
    ASSERT_TRUE(click(red));
    ASSERT_TRUE(click(eyes));
    const std::vector<eProduct> built{kProductSpaghetti, kProductMeatballs, kProductSouseRed, kProductBrownEyes};
    EXPECT_EQ(tansy.GetHand(0).GetProducts(), built) << "the eyes go onto the sauced plate";
    ASSERT_TRUE(click(seat));
    EXPECT_TRUE(tansy.GetHand(0).GetOrder().empty());
    EXPECT_TRUE(guest->GetPlate().GetOrder().Compare(order)) << "the guest eats what it ordered";
    EXPECT_FALSE(TLRCookingManager::GetInstance()->ContainOrder(order));
}
