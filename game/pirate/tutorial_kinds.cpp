// The pirate ship's tutorials as tables. A kind is its timer, the moves of its start and end and
// one row per frame: what the frame waits for, the hint it reports (its text number and the
// clicks it asked for), how far it goes (on, twice, or back), the countdown it arms and the
// moves on the level that follow. "Hands" is the number of the heroine's occupied hands. A frame
// that stops time holds the day (TDayClock) unless a row of it waits on the day's own work; a
// frame that leaves that work to the player holds it until the player first acts in it.
#include "pirate/tutorial_kinds.h"

#include "framework/utils.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/tansy.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

// The tables' words; a namespace of their own, as the sources are built in batches.
namespace pstutorial {

using L = TPSLevel;
using Query = bool (L::*)() const;
using Switch = void (L::*)(bool);
using SwitchSome = void (L::*)(bool, int);

// A frame that teaches what to do and ends on its own stays long enough for a slow reader to read
// it and act (its button goes on sooner); frames that only praise or say what is happening keep
// their few seconds.
constexpr float kTeachingFrame = 30.0f;

// What a row waits for: a test of the level, and how the countdown takes part.
struct sWait {
    enum eTest { kAlways, kQuery, kOrdered, kHands, kCleanHands };
    // kRuns: lowered, not tested; kOverBelowZero: as kOver, with the bound below 0 whatever the
    // kind's bound.
    enum eCountdown { kNoCountdown, kOver, kOverBelowZero, kOverOr, kRuns };
    eTest mTest = kAlways;
    Query mQuery = nullptr;
    int mArg = 0;
    bool mWant = true;
    eCountdown mCountdown = kNoCountdown;
    // What the row waits for is the day's own work (the kitchen cooking or asking, a guest or a
    // car arriving, a service played out): its frame lets the day run while time is stopped, as
    // the wait would never end with the day held.
    bool mOnTheDay = false;
    // The frame leaves the level to the player, whose service starts that work: its hint is read
    // on a held day, which runs from the player's first act in the frame (the heroine sent, a
    // guest lifted).
    bool mOnceActed = false;

    sWait With(eCountdown countdown) const
    {
        sWait wait = *this;
        wait.mCountdown = countdown;
        return wait;
    }
    sWait OnTheDay() const
    {
        sWait wait = *this;
        wait.mOnTheDay = true;
        return wait;
    }
    sWait OnTheDayOnceActed() const
    {
        sWait wait = OnTheDay();
        wait.mOnceActed = true;
        return wait;
    }
};

sWait Always() { return {}; }
sWait Countdown() { return {.mCountdown = sWait::kOver}; }
sWait Is(Query query) { return {.mTest = sWait::kQuery, .mQuery = query}; }
sWait Not(Query query) { return {.mTest = sWait::kQuery, .mQuery = query, .mWant = false}; }
sWait Ordered(int code) { return {.mTest = sWait::kOrdered, .mArg = code}; }
sWait NotOrdered(int code) { return {.mTest = sWait::kOrdered, .mArg = code, .mWant = false}; }
sWait Hands(int n) { return {.mTest = sWait::kHands, .mArg = n}; }
sWait HandsNot(int n) { return {.mTest = sWait::kHands, .mArg = n, .mWant = false}; }
sWait CleanHands(int n) { return {.mTest = sWait::kCleanHands, .mArg = n}; }

// One move on the level.
struct sMove {
    enum eKind { kSwitch, kSwitchSome, kTimeStopped, kForceCustomer, kRemovePlanks, kAdvanceIf };
    eKind mKind = kSwitch;
    Switch mSwitch = nullptr;
    SwitchSome mSwitchSome = nullptr;
    Query mQuery = nullptr;
    bool mOn = false;
    int mCount = 0;
    bool mOpens = false; // a lock lifted: the player may use what it held
};

sMove On(Switch f) { return {.mSwitch = f, .mOn = true}; }
sMove Off(Switch f) { return {.mSwitch = f}; }
// The level's locks (its SetLock hooks), set and lifted.
sMove Lock(Switch f) { return On(f); }
sMove Unlock(Switch f) { return {.mSwitch = f, .mOpens = true}; }
sMove Lock(SwitchSome f, int n) { return {.mKind = sMove::kSwitchSome, .mSwitchSome = f, .mOn = true, .mCount = n}; }
sMove Unlock(SwitchSome f, int n)
{
    return {.mKind = sMove::kSwitchSome, .mSwitchSome = f, .mCount = n, .mOpens = true};
}
sMove StopTime() { return {.mKind = sMove::kTimeStopped, .mOn = true}; }
sMove RunTime() { return {.mKind = sMove::kTimeStopped}; }
sMove Force(int n) { return {.mKind = sMove::kForceCustomer, .mCount = n}; }
sMove RemovePlanks() { return {.mKind = sMove::kRemovePlanks}; }
// One frame further when the query answers true (after the row's own advance).
sMove AdvanceIf(Query query) { return {.mKind = sMove::kAdvanceIf, .mQuery = query}; }

// A row of a kind's table, written {frame, wait, report, clicks, advance, countdown, moves, go on}
// with the later fields left at their defaults.
struct sStep {
    int mFrame = 0;
    sWait mWait;
    int mReport = 0; // the hint's text number; 0 reports nothing
    int mClicks = 1;
    int mAdvance = 1; // frames on; -1 back; 0 the row stays and the frame's next row is tried
    std::optional<float> mCountdown{};
    std::vector<sMove> mMoves{};
    bool mGoOn = false; // the next frame's rows run in the same call
};

} // namespace pstutorial

struct sPSTutorialKind {
    TPSTutorial::eCountdownTimer mTimer = TPSTutorial::kInterfaceTimer;
    bool mBelowZero = false; // the countdown's bound: below 0, or 0 and less
    bool mFrameTime = true;  // the base's Process runs first, so reports carry the frame's time
    bool mCountsClicks = true; // the base's OnStart and OnEnd count the player's clicks
    std::optional<float> mCountdown{}; // armed by OnStart
    std::vector<pstutorial::sMove> mOnStart{};
    std::vector<pstutorial::sMove> mOnEnd{};
    std::vector<pstutorial::sStep> mSteps{};
};

namespace pstutorial {

// The first day's service. Its second group is the kind's own (TPSTutorial_General). The day stays
// held while its hints are read, running only on the frames that wait on the day's own work, so a
// slow reader starts the rest of the day with all of it left.
const sPSTutorialKind kGeneral{
    .mTimer = TPSTutorial::kGameTimer,
    .mBelowZero = true,
    .mOnStart = {Lock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue), Lock(&L::SetLockTansy),
                 On(&L::SetLeftStDenyOverCook), On(&L::SetRightStDenyOverCook), StopTime(),
                 Lock(&L::SetLockCustomerPlaces, 2), On(&L::SetLeftStDenyLoseHeart), On(&L::SetRightStDenyLoseHeart),
                 On(&L::SetDenyGrandmaHearts)},
    .mOnEnd = {Unlock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue), Unlock(&L::SetLockTansy),
               Off(&L::SetLeftStDenyOverCook), Off(&L::SetRightStDenyOverCook), Off(&L::SetLeftStDenyLoseHeart),
               Off(&L::SetRightStDenyLoseHeart), Off(&L::SetCustomersDenyDecreaseMood),
               Unlock(&L::SetLockCustomersInQueue, 2), RunTime(), Unlock(&L::SetLockCustomerPlaces, 2),
               Off(&L::SetDenyGrandmaHearts)},
    .mSteps = {
        {0, Not(&L::IsCustomerQueueEmpty).OnTheDay(), 0, 1, 1, {},
         {Lock(&L::SetLockCustomerQueue), On(&L::SetCustomersDenyDecreaseMood)}},
        {1, Is(&L::IsCustomerGrabbed), 1, 1, 1, {}, {Unlock(&L::SetLockCustomerPlaces, 1)}},
        {2, Is(&L::IsCustomerSitting), 2, 1, 1, 7, {Lock(&L::SetLockCustomerPlaces, 1)}},
        // Let go without a seat: back to the first hint.
        {2, Not(&L::IsCustomerGrabbed), 2, 1, -1, {}, {Lock(&L::SetLockCustomerPlaces, 1)}},
        {3, Countdown(), 3},
        {4, Ordered(100100), 4, 1, 1, {}, {Unlock(&L::SetLockCookPizza)}},
        {5, Is(&L::IsVovarCooking), 5, 1, 1, {}, {Lock(&L::SetLockCookPizza)}},
        {6, Is(&L::IsPizzaReady).OnTheDay(), 6, 1, 1, {}, {Unlock(&L::SetLockTakePizza)}},
        {7, Hands(1), 7, 1, 1, {}, {Lock(&L::SetLockTakePizza), Unlock(&L::SetLockCustomers)}},
        {8, Hands(0), 8, 1, 1, {}, {Lock(&L::SetLockCustomers)}},
        {9, Is(&L::CustomersFinishedEating), 9, 1, 1, {}, {Unlock(&L::SetLockCustomers)}},
        {10, Is(&L::CustomersPayed), 10, 1, 1, 10, {Lock(&L::SetLockCustomers)}},
        // The countdown runs all the time.
        {11, Is(&L::CustomersGone).With(sWait::kOver), 11, 1, 1, {}, {Unlock(&L::SetLockDirtyPlates)}},
        {12, Hands(1), 12, 1, 1, {}, {Lock(&L::SetLockAll), Unlock(&L::SetLockTrashbin)}},
        {13, Hands(0), 13, 1, 1, {}, {Lock(&L::SetLockTrashbin)}},
        {14, Always(), 0, 1, 0, {}, {Unlock(&L::SetLockCustomersInQueue, 1)}},
        {14, Is(&L::IsCustomerGrabbed), 14, 1, 1, {}, {Unlock(&L::SetLockCustomerPlaces, 2)}},
        // A group at a table of its colour hears of the match instead.
        {15, Is(&L::IsCustomerQueueEmpty), 15, 1, 1, 7,
         {Lock(&L::SetLockCustomerPlaces, 2), AdvanceIf(&L::IsCustomerColorMatch)}},
        {15, Not(&L::IsCustomerGrabbed), 15, 1, -1, {}, {Lock(&L::SetLockCustomerPlaces, 2)}},
        {16, Countdown(), 16, 1, 2},
        {17, Countdown(), 17},
        {18, Ordered(10100), 0, 1, 1, {}, {Unlock(&L::SetLockRawMeat)}},
        {19, Hands(1), 18, 1, 1, {}, {Lock(&L::SetLockRawMeat), Unlock(&L::SetLockRightSt)}},
        {20, Hands(0), 19, 1, 1, {}, {Lock(&L::SetLockRightSt), Unlock(&L::SetLockRawMeat)}},
        {21, Hands(1), 20, 1, 1, {}, {Lock(&L::SetLockRawMeat), Unlock(&L::SetLockBatter)}},
        {22, Is(&L::IsRawRight2Taken), 21, 1, 1, {}, {Lock(&L::SetLockBatter), Unlock(&L::SetLockLeftSt)}},
        {23, Hands(0), 22, 1, 1, {}, {Lock(&L::SetLockLeftSt)}},
        {24, Is(&L::IsRightOperationRequested).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockRightSt)}},
        {25, Not(&L::IsRightOperationRequested), 23, 1, 1, 9, {Lock(&L::SetLockRightSt)}},
        {26, Countdown(), 24, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {27, Is(&L::IsLeftOperationRequested).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockLeftSt)}},
        {28, Not(&L::IsLeftOperationRequested), 25, 1, 1, 0, {Lock(&L::SetLockLeftSt)}},
        {29, Countdown(), 0, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {30, Is(&L::IsMeatReady).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockRightSt)}},
        {31, Hands(1), 26, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {32, Is(&L::IsRiceReady).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockLeftSt)}},
        {33, Hands(2), 26, 1, 1, 6, {Lock(&L::SetLockLeftSt)}},
        {34, Countdown(), 27, 1, 1, {}, {Unlock(&L::SetLockCustomers)}},
        {35, Hands(1), 0, 1, 0, {}, {Lock(&L::SetLockEatingCustomers)}},
        {35, Hands(0), 28, 2, 1, {}, {Lock(&L::SetLockCustomers), Lock(&L::SetLockEatingCustomers)}},
        {36, Always(), 0, 1, 0, {}, {Lock(&L::SetLockCustomers)}},
        {36, Is(&L::CustomersFinishedEating), 29, 2},
        {37, Always(), 0, 1, 0, {}, {Lock(&L::SetLockCustomers), Unlock(&L::SetLockPayingCustomers)}},
        // The plates one by one, the first table's left one first: she took the money last at
        // the right-hand seat and stands in front of its plate.
        {37, Is(&L::CustomersPayed), 30, 2, 1, {}, {Lock(&L::SetLockCustomers), Unlock(&L::SetLockCustomerPlaces, 1)}},
        {38, Hands(1), 31, 1, 1, {}, {Unlock(&L::SetLockCustomerPlaces, 2)}},
        {39, Hands(2), 0, 1, 1, {}, {Lock(&L::SetLockAll), Unlock(&L::SetLockTrashbin)}},
        {40, Hands(0), 0, 1, 1, 9, {Lock(&L::SetLockAll)}},
        {41, Countdown(), 32},
    },
};

const sPSTutorialKind kDessert{
    .mCountdown = 2,
    .mOnStart = {Lock(&L::SetLockAll), StopTime()},
    .mOnEnd = {Unlock(&L::SetLockAll), Off(&L::SetCustomersDenyDecreaseMood), Unlock(&L::SetLockCustomerQueue),
               RunTime()},
    .mSteps = {
        // Only the second seat is open.
        {0, Countdown(), 0, 1, 1, {},
         {Unlock(&L::SetLockCustomerQueue), Force(1), Lock(&L::SetLockCustomerQueue),
          On(&L::SetCustomersDenyDecreaseMood), Unlock(&L::SetLockCustomerPlaces, 2),
          Lock(&L::SetLockCustomerPlaces, 1)}},
        {1, Is(&L::IsCustomerSitting), 1, 1, 1, {}, {Lock(&L::SetLockAll)}},
        {2, Ordered(100100), 0, 1, 1, 7},
        {3, Always().With(sWait::kOverBelowZero), 2, 1, 1, {},
         {Unlock(&L::SetLockCookPizza), Unlock(&L::SetLockTakePizza), Unlock(&L::SetLockCustomers)}},
        // A seated guest now wants the dessert; until then, the level stays locked between orders.
        {4, Ordered(9).OnTheDayOnceActed(), 0, 1, 1, {},
         {On(&L::SetDessertCustomerWantDessert), Unlock(&L::SetLockCustomers), Unlock(&L::SetLockDessert)}},
        {4, NotOrdered(100100), 0, 1, 0, {}, {Lock(&L::SetLockAll)}},
        {5, NotOrdered(9).With(sWait::kRuns), 3, 1, 1, 5, {Lock(&L::SetLockAll)}},
        {6, Countdown(), 4},
    },
};

// The objects' own frames are TPSTutorial_Coffee's.
const sPSTutorialKind kObjects{
    .mFrameTime = false,
    .mCountsClicks = false,
    .mCountdown = 2,
    .mOnStart = {Lock(&L::SetLockAll), Lock(&L::SetLockCustomerQueue), StopTime()},
    .mOnEnd = {Unlock(&L::SetLockCustomerQueue), RunTime(), Unlock(&L::SetLockAll)},
};

// Reports 0 ms and no extra clicks: the clicks are not counted.
const sPSTutorialKind kCelebrity{
    .mFrameTime = false,
    .mCountsClicks = false,
    .mCountdown = 2,
    .mOnStart = {Lock(&L::SetLockAll), StopTime(), Lock(&L::SetLockCustomerPlaces, 6),
                 On(&L::SetCustomersDenyDecreaseMood), On(&L::SetCustomersDenyOrder), Lock(&L::SetLockCustomerQueue)},
    .mOnEnd = {Unlock(&L::SetLockAll), RunTime(), Unlock(&L::SetLockCustomerPlaces, 6),
               Unlock(&L::SetLockCustomerQueue), Off(&L::SetCustomersDenyOrder),
               Off(&L::SetCustomersDenyDecreaseMood)},
    .mSteps = {
        {0, Countdown(), 0, 1, 1, {},
         {Unlock(&L::SetLockCustomerPlaces, 2), Unlock(&L::SetLockCustomerQueue), Force(2),
          On(&L::SetCustomersDenyOrder), Lock(&L::SetLockCustomerQueue), On(&L::SetCustomersDenyDecreaseMood)}},
        {1, Is(&L::IsCustomerQueueEmpty), 1, 1, 1, {}, {Lock(&L::SetLockCustomerQueue), Lock(&L::SetLockAll)}},
        {2, Is(&L::IsRequestingPhoto), 0, 1, 1, {}, {Unlock(&L::SetLockCustomerPlaces, 2)}},
        {3, Not(&L::IsRequestingPhoto), 2, 1, 1, {},
         {Unlock(&L::SetLockAll), Off(&L::SetCustomersDenyOrder), Lock(&L::SetLockCustomerQueue),
          On(&L::SetCustomersDenyDecreaseMood)}},
        {4, Is(&L::CelebrityPowerUp).OnTheDayOnceActed(), 0, 1, 1, {},
         {Lock(&L::SetLockAll), Unlock(&L::SetLockCustomerPlaces, 2)}},
        {5, Not(&L::CelebrityPowerUp), 3},
    },
};

const sPSTutorialKind kCar{
    .mCountdown = 1,
    .mOnStart = {Lock(&L::SetLockAll), StopTime(), Lock(&L::SetLockCustomerQueue)},
    .mOnEnd = {Unlock(&L::SetLockAll), Off(&L::SetCustomersDenyDecreaseMood), RunTime(),
               Unlock(&L::SetLockCustomerQueue)},
    .mSteps = {
        // The car window opens.
        {0, Countdown(), 0, 1, 1, 5, {RemovePlanks()}},
        {1, Countdown(), 1, 1, 1, {}, {Unlock(&L::SetLockCustomerQueue)}},
        {2, Is(&L::IsCarAppeared).OnTheDay(), 2, 1, 1, kTeachingFrame, {Lock(&L::SetLockCustomerQueue)}},
        {3, Countdown(), 3},
    },
};

const sPSTutorialKind kCola{
    .mCountdown = 1,
    .mOnStart = {Lock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue)},
    .mOnEnd = {Unlock(&L::SetLockAll), Off(&L::SetCustomersDenyDecreaseMood), RunTime(),
               Unlock(&L::SetLockCustomerQueue), Unlock(&L::SetLockCustomers), Unlock(&L::SetLockCustomersInQueue, 1)},
    .mSteps = {
        {0, Not(&L::IsCustomerQueueEmpty).OnTheDay(), 0, 1, 1, 7,
         {StopTime(), Lock(&L::SetLockCustomerQueue), Lock(&L::SetLockCustomersInQueue, 1),
          On(&L::SetCustomersDenyDecreaseMood), Lock(&L::SetLockCustomerPlaces, 3)}},
        {1, Countdown(), 1, 1, 1, 7},
        {2, Countdown(), 2, 1, 1, kTeachingFrame,
         {Unlock(&L::SetLockCustomerPlaces, 2), Unlock(&L::SetLockCustomersInQueue, 1)}},
        {3, Is(&L::IsCustomerQueueEmpty).With(sWait::kOverOr), 3},
        // A seated guest ordered cola.
        {4, Ordered(5), 0, 1, 1, 7, {Lock(&L::SetLockCustomers)}},
        {5, Countdown(), 4, 1, 1, {}, {Unlock(&L::SetLockCola)}},
        {6, Is(&L::IsColaPreparing), 5, 1, 1, {}, {Lock(&L::SetLockCola)}},
        {7, Is(&L::IsColaReady).OnTheDay(), 6, 1, 1, {}, {Unlock(&L::SetLockCola)}},
        {8, Hands(1), 7, 1, 1, {}, {Unlock(&L::SetLockCola)}},
        {9, Is(&L::IsColaPreparing), 8, 1, 1, {}, {Lock(&L::SetLockCola)}},
        {10, Is(&L::IsColaReady).OnTheDay(), 9, 1, 1, {}, {Unlock(&L::SetLockCola)}},
        {11, Hands(2), 10, 1, 1, {}, {Lock(&L::SetLockCola), Unlock(&L::SetLockIce)}},
        {12, Is(&L::IsIceTaken), 11, 1, 1, {}, {Lock(&L::SetLockIce), Unlock(&L::SetLockCustomers)}},
        {13, CleanHands(0), 12, 1, 1, 5, {Lock(&L::SetLockCustomers)}},
        {14, Countdown(), 13},
    },
};

const sPSTutorialKind kDayDish{
    .mCountdown = 1,
    .mOnStart = {Lock(&L::SetLockAll), StopTime(), On(&L::SetCustomersDenyDecreaseMood)},
    .mOnEnd = {Unlock(&L::SetLockAll), RunTime(), Off(&L::SetCustomersDenyDecreaseMood)},
    .mSteps = {
        {0, Countdown(), 0, 1, 1, 5,
         {Unlock(&L::SetLockCustomerQueue), Force(1), Lock(&L::SetLockCustomerQueue),
          Unlock(&L::SetLockCustomerPlaces, 4), On(&L::SetCustomersDenyDecreaseMood)}},
        {1, Countdown(), 1},
        {2, Ordered(20100), 0, 1, 1, {}, {Unlock(&L::SetLockDishDay)}},
        {3, HandsNot(0)},
    },
};

// Nothing is locked before the first guest comes.
const sPSTutorialKind kSauce{
    .mCountdown = 1,
    .mOnEnd = {Unlock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue), RunTime(),
               Off(&L::SetCustomersDenyDecreaseMood)},
    .mSteps = {
        {0, Always(), 0, 1, 0, {}, {Lock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue)}},
        {0, Not(&L::IsCustomerQueueEmpty).OnTheDay(), 0, 1, 1, {},
         {Lock(&L::SetLockCustomerQueue), StopTime(), On(&L::SetCustomersDenyDecreaseMood),
          Unlock(&L::SetLockCustomerPlaces, 4)}},
        {1, Is(&L::IsCustomerSitting), 1, 1, 1, {}, {Lock(&L::SetLockAll)}},
        {2, Ordered(1010100), 0, 1, 1, kTeachingFrame},
        {3, Countdown(), 2},
    },
};

// Nothing lowers the countdown: only the skip-frame button ends frame 3.
const sPSTutorialKind kComplexDish{
    .mTimer = TPSTutorial::kNoTimer,
    .mCountdown = 1,
    .mOnStart = {Lock(&L::SetLockAll), StopTime(), Unlock(&L::SetLockCustomerQueue),
                 Unlock(&L::SetLockCustomerPlaces, 3), On(&L::SetLeftStDenyOverCook), On(&L::SetRightStDenyOverCook)},
    .mOnEnd = {Unlock(&L::SetLockAll), Off(&L::SetCustomersDenyDecreaseMood), RunTime(),
               Unlock(&L::SetLockCustomerQueue), Unlock(&L::SetLockCustomers), Off(&L::SetLeftStDenyOverCook),
               Off(&L::SetRightStDenyOverCook), Off(&L::SetLeftStDenyLoseHeart), Off(&L::SetRightStDenyLoseHeart)},
    .mSteps = {
        {0, Not(&L::IsCustomerQueueEmpty).OnTheDay(), 0, 1, 1, {},
         {On(&L::SetCustomersDenyDecreaseMood), Lock(&L::SetLockCustomerQueue)}},
        {1, Is(&L::IsCustomerSitting), 0, 1, 1, {}, {Lock(&L::SetLockCustomerPlaces, 3)}},
        {2, Ordered(11100), 0, 1, 1, 5},
        {3, Countdown(), 1, 1, 1, {}, {Unlock(&L::SetLockRawRice)}},
        {4, Hands(1), 2, 1, 1, {}, {Lock(&L::SetLockRawRice), Unlock(&L::SetLockRawMeat)}},
        {5, Hands(2), 3, 1, 1, {},
         {Lock(&L::SetLockRawMeat), Unlock(&L::SetLockLeftSt), On(&L::SetRightStDenyLoseHeart)}},
        {6, Hands(1), 4, 1, 1, {},
         {Lock(&L::SetLockLeftSt), On(&L::SetLeftStDenyLoseHeart), Unlock(&L::SetLockRightSt)}},
        {7, Hands(0), 5, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {8, Is(&L::IsLeftOperationRequested).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockLeftSt)}},
        {9, Not(&L::IsLeftOperationRequested), 6, 1, 1, {}, {Lock(&L::SetLockLeftSt)}},
        {10, Is(&L::IsRightOperationRequested).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockRightSt)}},
        {11, Not(&L::IsRightOperationRequested), 6, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {12, Is(&L::IsMeatReady).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockRightSt)}},
        {13, Is(&L::IsMainRightEmpty), 7, 1, 1, {}, {Lock(&L::SetLockRightSt)}},
        {14, Is(&L::IsRiceReady).OnTheDay(), 0, 1, 1, {}, {Unlock(&L::SetLockLeftSt), Unlock(&L::SetLockCustomerPlaces, 3)}},
        {15, Is(&L::IsMainLeftEmpty), 8},
    },
};

// The level time keeps running; frame 1's countdown starts in the call that leaves frame 0.
const sPSTutorialKind kSenior{
    .mTimer = TPSTutorial::kGameTimer,
    .mBelowZero = true,
    .mFrameTime = false,
    .mOnStart = {Lock(&L::SetLockAll), Unlock(&L::SetLockCustomerQueue)},
    .mOnEnd = {Unlock(&L::SetLockCustomerQueue), Unlock(&L::SetLockAll), Unlock(&L::SetLockCustomersInQueue, 1),
               Off(&L::SetCustomersDenyDecreaseMood)},
    .mSteps = {
        {0, Not(&L::IsCustomerQueueEmpty).OnTheDay(), 0, 1, 1, 7,
         {Lock(&L::SetLockCustomerQueue), Lock(&L::SetLockCustomersInQueue, 1), On(&L::SetCustomersDenyDecreaseMood)},
         true},
        {1, Countdown(), 1, 1, 1, 7},
        {2, Countdown(), 2, 1, 1, 7},
        {3, Countdown(), 3, 1, 1, {}, {Unlock(&L::SetLockCustomersInQueue, 1)}},
    },
};

void Apply(TPSLevel& level, TPSTutorial& tutorial, const sMove& move)
{
    switch (move.mKind) {
    case sMove::kSwitch: (level.*move.mSwitch)(move.mOn); break;
    case sMove::kSwitchSome: (level.*move.mSwitchSome)(move.mOn, move.mCount); break;
    case sMove::kTimeStopped: level.mTimeStopped = move.mOn; break;
    case sMove::kForceCustomer: level.ForceNextCustomer(move.mCount); break;
    case sMove::kRemovePlanks: level.RemovePlanks(); break;
    case sMove::kAdvanceIf:
        if ((level.*move.mQuery)())
            tutorial.NextFrame();
        break;
    }
}

} // namespace pstutorial

// ---- a kind run from its table ----

void TPSStepTutorial::OnStart()
{
    if (mLevel)
        mLevel->SetLesson(this);
    if (mKind.mCountsClicks)
        TPSTutorial::OnStart();
    for (const pstutorial::sMove& move : mKind.mOnStart)
        pstutorial::Apply(Level(), *this, move);
    if (mKind.mCountdown)
        mStepTimer = *mKind.mCountdown;
    mFollowedFrame = -1;
    FollowTheDay();
}

void TPSStepTutorial::OnEnd()
{
    if (mKind.mCountsClicks)
        TPSTutorial::OnEnd();
    for (const pstutorial::sMove& move : mKind.mOnEnd)
        pstutorial::Apply(Level(), *this, move);
    Level().mAwaitsTheDay = false;
    if (mLevel && mLevel->GetLesson() == this)
        mLevel->SetLesson(nullptr);
}

void TPSStepTutorial::FollowTheDay()
{
    const int frame = mCurrentFrame;
    if (frame != mFollowedFrame) {
        mFollowedFrame = frame;
        mActed = false;
    }
    mActed = mActed || Level().PlayerActs();
    Level().mAwaitsTheDay =
        std::any_of(mKind.mSteps.begin(), mKind.mSteps.end(), [this, frame](const pstutorial::sStep& step) {
            return step.mFrame == frame && step.mWait.mOnTheDay && (!step.mWait.mOnceActed || mActed);
        });
}

const pstutorial::sStep* TPSStepTutorial::CountdownRow() const
{
    using pstutorial::sWait;
    for (const pstutorial::sStep& step : mKind.mSteps)
        if (step.mFrame == mCurrentFrame && step.mAdvance != 0 &&
            (step.mWait.mCountdown == sWait::kOver || step.mWait.mCountdown == sWait::kOverBelowZero ||
             step.mWait.mCountdown == sWait::kOverOr))
            return &step;
    return nullptr;
}

bool TPSStepTutorial::WaitsForReader() const
{
    return !IsOver() && mCurrentFrame >= 1 && mShownFrame == mCurrentFrame && CountdownRow();
}

void TPSStepTutorial::Open(const std::vector<pstutorial::sMove>& moves)
{
    for (const pstutorial::sMove& move : moves)
        if (move.mOpens)
            pstutorial::Apply(Level(), *this, move);
}

void TPSStepTutorial::OpenNext(const std::function<void()>&)
{
    const pstutorial::sStep* row = CountdownRow();
    if (!row)
        return;
    Open(row->mMoves);
    if (mCurrentFrame + row->mAdvance > mFrameCount)
        Open(mKind.mOnEnd);
}

bool TPSStepTutorial::Read()
{
    const int frame = mCurrentFrame;
    SkipFrame();
    if (mCurrentFrame == frame)
        return false;
    // The panel ends the tutorial in its next frame; the press is taken in this one.
    if (IsOver())
        Open(mKind.mOnEnd);
    return true;
}

void TPSStepTutorial::Process()
{
    if (mKind.mFrameTime)
        TPSTutorial::Process();
    RunSteps();
}

void TPSStepTutorial::RunSteps()
{
    using pstutorial::sWait;
    TPSLevel& l = Level();
    const auto holds = [&](const sWait& wait) {
        bool over = false;
        if (wait.mCountdown != sWait::kNoCountdown)
            over = CountdownOver(mKind.mTimer, wait.mCountdown == sWait::kOverBelowZero || mKind.mBelowZero);
        bool test = true;
        switch (wait.mTest) {
        case sWait::kAlways: break;
        case sWait::kQuery: test = (l.*wait.mQuery)() == wait.mWant; break;
        case sWait::kOrdered: test = l.IsItemOrdered(wait.mArg) == wait.mWant; break;
        case sWait::kHands: test = (l.ItemsTansyHas_Count(false) == wait.mArg) == wait.mWant; break;
        case sWait::kCleanHands: test = l.ItemsTansyHas_Count(true) == wait.mArg; break;
        }
        switch (wait.mCountdown) {
        case sWait::kOver:
        case sWait::kOverBelowZero: return over && test;
        case sWait::kOverOr: return over || test;
        default: return test;
        }
    };
    bool goOn = true;
    while (goOn) {
        goOn = false;
        const int frame = mCurrentFrame;
        for (const pstutorial::sStep& step : mKind.mSteps) {
            if (step.mFrame != frame || !holds(step.mWait))
                continue;
            if (step.mReport)
                Report(step.mReport, step.mClicks);
            for (int i = 0; i < step.mAdvance; ++i)
                NextFrame();
            if (step.mAdvance < 0)
                PrevFrame();
            if (step.mCountdown)
                mStepTimer = *step.mCountdown;
            for (const pstutorial::sMove& move : step.mMoves)
                pstutorial::Apply(l, *this, move);
            if (step.mAdvance != 0) {
                goOn = step.mGoOn;
                break;
            }
        }
    }
    FollowTheDay();
}

// ---- general: the first day's service ----

TPSTutorial_General::TPSTutorial_General() : TPSStepTutorial(pstutorial::kGeneral) {}

void TPSTutorial_General::OnStart()
{
    mSecondGroupForced = false;
    TPSStepTutorial::OnStart();
}

void TPSTutorial_General::ForceSecondGroup()
{
    TPSLevel& l = Level();
    l.SetLockCustomerQueue(false);
    l.ForceNextCustomer(1);
    l.SetLockCustomerQueue(true);
    l.SetCustomersDenyDecreaseMood(true);
    mSecondGroupForced = true;
}

void TPSTutorial_General::Process()
{
    TPSTutorial::Process();
    // Late in the level the second group comes at once, and waits in line.
    if (Level().IsCustomerSpawnRequiredLvl1() && !mSecondGroupForced) {
        ForceSecondGroup();
        Level().SetLockCustomersInQueue(true, 1);
    }
    const bool atTheBin = mCurrentFrame == 13;
    RunSteps();
    if (atTheBin && mCurrentFrame == 14 && !mSecondGroupForced)
        ForceSecondGroup();
}

// ---- objects: what the shop sold since the last level ----

namespace pstutorial {

// The four objects: their upgrade and their shown flag of the story mode.
struct sObject {
    int32_t TLevelData::*mUpgrade;
    int32_t sModeInfo::*mShowed;
};
constexpr sObject kObjectList[4] = {
    {&TLevelData::mUpgCoffee, &sModeInfo::mCoffeeTutorialShowed},
    {&TLevelData::mUpgJukebox, &sModeInfo::mJukeboxTutorialShowed},
    {&TLevelData::mUpgChili, &sModeInfo::mChiliTutorialShowed},
    {&TLevelData::mUpgHeater, &sModeInfo::mHeaterTutorialShowed},
};

} // namespace pstutorial


TPSTutorial_Coffee::TPSTutorial_Coffee() : TPSStepTutorial(pstutorial::kObjects) {}

void TPSTutorial_Coffee::OnStart()
{
    TPSStepTutorial::OnStart();
    for (bool& show : mShow)
        show = false;
    TUserData* user = TUserData::GetInstance();
    const unsigned level = user ? user->GetCurrLevelNum() : 0;
    if (user && user->mLevelInWorld > 1 && level >= 1 && level <= sModeInfo::kLevels) {
        const sModeInfo& mode = user->mModes[user->mModeIndex];
        const TLevelData& now = mode.mLevels[level];
        const TLevelData& before = mode.mLevels[level - 1];
        for (int i = 0; i < 4; ++i) {
            const pstutorial::sObject& object = pstutorial::kObjectList[i];
            mShow[i] = now.*object.mUpgrade != before.*object.mUpgrade && mode.*object.mShowed != 1;
        }
    }
}

int TPSTutorial_Coffee::NextShown() const
{
    int next = mCurrentFrame + 1;
    while (next >= 1 && next <= 4 && !mShow[next - 1])
        ++next;
    return next;
}

bool TPSTutorial_Coffee::WaitsForReader() const
{
    return mCurrentFrame >= 1 && mCurrentFrame <= 4 && mShow[mCurrentFrame - 1] && mShownFrame == mCurrentFrame;
}

void TPSTutorial_Coffee::OpenNext(const std::function<void()>&)
{
    if (NextShown() > 4)
        Open(mKind.mOnEnd);
}

void TPSTutorial_Coffee::AdvanceOverHidden()
{
    NextFrame();
    while (mCurrentFrame >= 1 && mCurrentFrame <= 4 && !mShow[mCurrentFrame - 1])
        NextFrame();
}

void TPSTutorial_Coffee::Process()
{
    if (mCurrentFrame >= 1 && mCurrentFrame <= 4 && !mShow[mCurrentFrame - 1]) {
        AdvanceOverHidden();
        return;
    }
    if (mCurrentFrame > 4 || !CountdownOver(kInterfaceTimer, false))
        return;
    const int shown = mCurrentFrame;
    mStepTimer = pstutorial::kTeachingFrame;
    AdvanceOverHidden();
    TUserData* user = TUserData::GetInstance();
    if (shown >= 1 && user)
        user->mModes[user->mModeIndex].*pstutorial::kObjectList[shown - 1].mShowed = 1;
}

// ---- shop ----

void TPSTutorial_Shop::OnStart()
{
    mFrameDuration = kFrameDuration;
    mStepTimer = mFrameDuration;
}

void TPSTutorial_Shop::Process()
{
    const bool timed = mCurrentFrame >= 1 && mCurrentFrame <= 10 && mCurrentFrame != 7 && mCurrentFrame != 8;
    if (timed && !CountdownOver(kInterfaceTimer, true))
        return;
    if (mCurrentFrame > 10)
        return;
    if (mCurrentFrame >= 1)
        mStepTimer = mFrameDuration;
    NextFrame();
    if (mCurrentFrame == 10)
        RunScreenLua(CV50::str("EnableContinue();"));
}

// ---- the collection's kinds ----

const char* const kPSTutorialNames[11] = {"general", "shop",     "dessert", "objects",      "celebrity", "car",
                                           "cola",    "day_dish", "sauce",   "complex_dish", "senior"};

std::unique_ptr<TPSTutorial> NewPSTutorial(const char* name)
{
    const std::string_view n = name;
    if (n == "general")
        return std::make_unique<TPSTutorial_General>();
    if (n == "objects")
        return std::make_unique<TPSTutorial_Coffee>();
    if (n == "shop")
        return std::make_unique<TPSTutorial_Shop>();
    static const struct {
        const char* mName;
        const sPSTutorialKind* mKind;
    } kTables[] = {{"dessert", &pstutorial::kDessert},   {"celebrity", &pstutorial::kCelebrity},
                   {"car", &pstutorial::kCar},           {"cola", &pstutorial::kCola},
                   {"day_dish", &pstutorial::kDayDish},  {"sauce", &pstutorial::kSauce},
                   {"complex_dish", &pstutorial::kComplexDish}, {"senior", &pstutorial::kSenior}};
    for (const auto& table : kTables)
        if (n == table.mName)
            return std::make_unique<TPSStepTutorial>(*table.mKind);
    return nullptr;
}
