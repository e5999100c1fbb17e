// The step machines of the pirate ship's tutorials. Each case is a frame: what it waits for,
// then what it unlocks for the next hint and the advance. "Count" is the number of the
// heroine's occupied hands.
#include "pirate/tutorial_kinds.h"

#include "framework/utils.h"
#include "pirate/level.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

namespace {

constexpr bool kGameTimer = true;
constexpr bool kInterfaceTimer = false;
constexpr bool kBelowZero = true;
constexpr bool kAtZero = false;

} // namespace

// ---- general: the first day's service ----

void TPSTutorial_General::OnStart()
{
    TPSTutorial::OnStart();
    TPSLevel& l = Level();
    l.SetLockAll(true);
    l.SetLockCustomerQueue(false);
    l.SetLockTansy(true);
    l.SetLeftStDenyOverCook(true);
    l.SetRightStDenyOverCook(true);
    mSecondGroupForced = false;
    l.mTimeStopped = true;
    l.SetLockCustomerPlaces(true, 2);
    l.SetLeftStDenyLoseHeart(true);
    l.SetRightStDenyLoseHeart(true);
    l.SetDenyGrandmaHearts(true);
}

void TPSTutorial_General::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetLockCustomerQueue(false);
    l.SetLockTansy(false);
    l.SetLeftStDenyOverCook(false);
    l.SetRightStDenyOverCook(false);
    l.SetLeftStDenyLoseHeart(false);
    l.SetRightStDenyLoseHeart(false);
    l.SetCustomersDenyDecreaseMood(false);
    l.SetLockCustomersInQueue(false, 2);
    l.mTimeStopped = false;
    l.SetLockCustomerPlaces(false, 2);
    l.SetDenyGrandmaHearts(false);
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
    TPSLevel& l = Level();
    if (l.IsCustomerSpawnRequiredLvl1() && !mSecondGroupForced) {
        ForceSecondGroup();
        l.SetLockCustomersInQueue(true, 1);
    }
    const int count = l.ItemsTansyHas_Count(false);
    const auto countdown = [this] { return CountdownOver(kGameTimer, kBelowZero); };
    switch (mCurrentFrame) {
    case 0:
        if (!l.IsCustomerQueueEmpty()) {
            NextFrame();
            l.SetLockCustomerQueue(true);
            l.SetCustomersDenyDecreaseMood(true);
        }
        break;
    case 1:
        if (l.IsCustomerGrabbed()) {
            Report(1);
            NextFrame();
            l.SetLockCustomerPlaces(false, 1);
        }
        break;
    case 2:
        if (l.IsCustomerSitting()) {
            Report(2);
            NextFrame();
            mStepTimer = 7;
            l.SetLockCustomerPlaces(true, 1);
            l.mTimeStopped = false;
        } else if (!l.IsCustomerGrabbed()) {
            // The group was let go without a seat.
            Report(2);
            PrevFrame();
            l.SetLockCustomerPlaces(true, 1);
        }
        break;
    case 3:
        if (countdown()) {
            Report(3);
            NextFrame();
        }
        break;
    case 4:
        if (l.IsItemOrdered(100100)) {
            Report(4);
            NextFrame();
            l.SetLockCookPizza(false);
        }
        break;
    case 5:
        if (l.IsVovarCooking()) {
            Report(5);
            NextFrame();
            l.SetLockCookPizza(true);
        }
        break;
    case 6:
        if (l.IsPizzaReady()) {
            Report(6);
            NextFrame();
            l.SetLockTakePizza(false);
        }
        break;
    case 7:
        if (count == 1) {
            Report(7);
            NextFrame();
            l.SetLockTakePizza(true);
            l.SetLockCustomers(false);
        }
        break;
    case 8:
        if (count == 0) {
            Report(8);
            NextFrame();
            l.SetLockCustomers(true);
        }
        break;
    case 9:
        if (l.CustomersFinishedEating()) {
            Report(9);
            NextFrame();
            l.SetLockCustomers(false);
        }
        break;
    case 10:
        if (l.CustomersPayed()) {
            Report(10);
            NextFrame();
            l.SetLockCustomers(true);
            mStepTimer = 10;
        }
        break;
    case 11:
        // The countdown runs all the time.
        if (countdown() && l.CustomersGone()) {
            Report(11);
            NextFrame();
            l.SetLockDirtyPlates(false);
        }
        break;
    case 12:
        if (count == 1) {
            Report(12);
            NextFrame();
            l.SetLockAll(true);
            l.SetLockTrashbin(false);
        }
        break;
    case 13:
        if (count == 0) {
            Report(13);
            NextFrame();
            l.SetLockTrashbin(true);
            if (!mSecondGroupForced)
                ForceSecondGroup();
        }
        break;
    case 14:
        l.SetLockCustomersInQueue(false, 1);
        if (l.IsCustomerGrabbed()) {
            Report(14);
            NextFrame();
            l.SetLockCustomerPlaces(false, 2);
        }
        break;
    case 15:
        if (l.IsCustomerQueueEmpty()) {
            Report(15);
            mStepTimer = 7;
            NextFrame();
            l.SetLockCustomerPlaces(true, 2);
            // A group at a table of its colour hears of the match instead.
            if (l.IsCustomerColorMatch())
                NextFrame();
        } else if (!l.IsCustomerGrabbed()) {
            Report(15);
            PrevFrame();
            l.SetLockCustomerPlaces(true, 2);
        }
        break;
    case 16:
        if (countdown()) {
            Report(16);
            NextFrame();
            NextFrame();
        }
        break;
    case 17:
        if (countdown()) {
            Report(17);
            NextFrame();
        }
        break;
    case 18:
        if (l.IsItemOrdered(10100)) {
            NextFrame();
            l.SetLockRawMeat(false);
        }
        break;
    case 19:
        if (count == 1) {
            Report(18);
            NextFrame();
            l.SetLockRawMeat(true);
            l.SetLockRightSt(false);
        }
        break;
    case 20:
        if (count == 0) {
            Report(19);
            NextFrame();
            l.SetLockRightSt(true);
            l.SetLockRawMeat(false);
        }
        break;
    case 21:
        if (count == 1) {
            Report(20);
            NextFrame();
            l.SetLockRawMeat(true);
            l.SetLockBatter(false);
        }
        break;
    case 22:
        if (l.IsRawRight2Taken()) {
            Report(21);
            NextFrame();
            l.SetLockBatter(true);
            l.SetLockLeftSt(false);
        }
        break;
    case 23:
        if (count == 0) {
            Report(22);
            NextFrame();
            l.SetLockLeftSt(true);
        }
        break;
    case 24:
        if (l.IsRightOperationRequested()) {
            NextFrame();
            l.SetLockRightSt(false);
        }
        break;
    case 25:
        if (!l.IsRightOperationRequested()) {
            Report(23);
            NextFrame();
            l.SetLockRightSt(true);
            mStepTimer = 9;
        }
        break;
    case 26:
        if (countdown()) {
            Report(24);
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 27:
        if (l.IsLeftOperationRequested()) {
            NextFrame();
            l.SetLockLeftSt(false);
        }
        break;
    case 28:
        if (!l.IsLeftOperationRequested()) {
            Report(25);
            NextFrame();
            l.SetLockLeftSt(true);
            mStepTimer = 0;
        }
        break;
    case 29:
        if (countdown()) {
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 30:
        if (l.IsMeatReady()) {
            NextFrame();
            l.SetLockRightSt(false);
        }
        break;
    case 31:
        if (count == 1) {
            Report(26);
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 32:
        if (l.IsRiceReady()) {
            NextFrame();
            l.SetLockLeftSt(false);
        }
        break;
    case 33:
        if (count == 2) {
            Report(26);
            NextFrame();
            l.SetLockLeftSt(true);
            mStepTimer = 6;
        }
        break;
    case 34:
        if (countdown()) {
            Report(27);
            NextFrame();
            l.SetLockCustomers(false);
        }
        break;
    case 35:
        if (count == 1)
            l.SetLockEatingCustomers(true);
        if (count == 0) {
            Report(28, 2);
            NextFrame();
            l.SetLockCustomers(true);
            l.SetLockEatingCustomers(true);
        }
        break;
    case 36:
        l.SetLockCustomers(true);
        if (l.CustomersFinishedEating()) {
            Report(29, 2);
            NextFrame();
        }
        break;
    case 37:
        l.SetLockCustomers(true);
        l.SetLockPayingCustomers(false);
        if (l.CustomersPayed()) {
            l.SetLockCustomers(false);
            Report(30, 2);
            NextFrame();
        }
        break;
    case 38:
        if (count == 2) {
            Report(31, 2);
            NextFrame();
            l.SetLockAll(true);
            l.SetLockTrashbin(false);
        }
        break;
    case 39:
        if (count == 0) {
            NextFrame();
            l.SetLockAll(true);
            mStepTimer = 9;
        }
        break;
    case 40:
        if (countdown()) {
            Report(32);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- dessert ----

void TPSTutorial_Dessert::OnStart()
{
    TPSTutorial::OnStart();
    Level().SetLockAll(true);
    Level().mTimeStopped = true;
    mStepTimer = 2;
}

void TPSTutorial_Dessert::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetCustomersDenyDecreaseMood(false);
    l.SetLockCustomerQueue(false);
    l.mTimeStopped = false;
}

void TPSTutorial_Dessert::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    switch (mCurrentFrame) {
    case 0:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            l.SetLockCustomerQueue(false);
            l.ForceNextCustomer(1);
            l.SetLockCustomerQueue(true);
            l.SetCustomersDenyDecreaseMood(true);
            // Only the second seat is open.
            l.SetLockCustomerPlaces(false, 2);
            l.SetLockCustomerPlaces(true, 1);
            NextFrame();
        }
        break;
    case 1:
        if (l.IsCustomerSitting()) {
            Report(1);
            l.SetLockAll(true);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsItemOrdered(100100)) {
            NextFrame();
            mStepTimer = 7;
        }
        break;
    case 3:
        if (CountdownOver(kInterfaceTimer, kBelowZero)) {
            Report(2);
            l.SetLockCookPizza(false);
            l.SetLockTakePizza(false);
            l.SetLockCustomers(false);
            NextFrame();
        }
        break;
    case 4:
        if (l.IsItemOrdered(9)) {
            NextFrame();
            l.SetDessertCustomerWantDessert(true);
            l.SetLockCustomers(false);
            l.SetLockDessert(false);
        } else if (!l.IsItemOrdered(100100)) {
            l.SetLockAll(true);
        }
        break;
    case 5:
        CountdownOver(kInterfaceTimer, kAtZero);
        if (!l.IsItemOrdered(9)) {
            Report(3);
            l.SetLockAll(true);
            NextFrame();
            mStepTimer = 5;
        }
        break;
    case 6:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            Report(4);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- objects: what the shop sold since the last level ----

namespace {

// The four objects: their upgrade and their shown flag of the story mode.
struct sObject {
    int32_t TLevelData::*mUpgrade;
    int32_t sModeInfo::*mShowed;
};
constexpr sObject kObjects[4] = {
    {&TLevelData::mUpgCoffee, &sModeInfo::mCoffeeTutorialShowed},
    {&TLevelData::mUpgJukebox, &sModeInfo::mJukeboxTutorialShowed},
    {&TLevelData::mUpgChili, &sModeInfo::mChiliTutorialShowed},
    {&TLevelData::mUpgHeater, &sModeInfo::mHeaterTutorialShowed},
};

} // namespace

void TPSTutorial_Coffee::OnStart()
{
    TPSLevel& l = Level();
    l.SetLockAll(true);
    mStepTimer = 2;
    l.SetLockCustomerQueue(true);
    for (bool& show : mShow)
        show = false;
    TUserData* user = TUserData::GetInstance();
    const unsigned level = user ? user->GetCurrLevelNum() : 0;
    if (user && user->mLevelInWorld > 1 && level >= 1 && level <= sModeInfo::kLevels) {
        const sModeInfo& mode = user->mModes[user->mModeIndex];
        const TLevelData& now = mode.mLevels[level];
        const TLevelData& before = mode.mLevels[level - 1];
        for (int i = 0; i < 4; ++i)
            mShow[i] = now.*kObjects[i].mUpgrade != before.*kObjects[i].mUpgrade && mode.*kObjects[i].mShowed != 1;
    }
    l.mTimeStopped = true;
}

void TPSTutorial_Coffee::OnEnd()
{
    TPSLevel& l = Level();
    l.SetLockCustomerQueue(false);
    l.mTimeStopped = false;
    l.SetLockAll(false);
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
    if (mCurrentFrame > 4 || !CountdownOver(kInterfaceTimer, kAtZero))
        return;
    const int shown = mCurrentFrame;
    mStepTimer = 9;
    AdvanceOverHidden();
    TUserData* user = TUserData::GetInstance();
    if (shown >= 1 && user)
        user->mModes[user->mModeIndex].*kObjects[shown - 1].mShowed = 1;
}

// ---- celebrity ----

void TPSTutorial_Celebrity::OnStart()
{
    TPSLevel& l = Level();
    l.SetLockAll(true);
    l.mTimeStopped = true;
    l.SetLockCustomerPlaces(true, 6);
    l.SetCustomersDenyDecreaseMood(true);
    l.SetCustomersDenyOrder(true);
    l.SetLockCustomerQueue(true);
    mStepTimer = 2;
}

void TPSTutorial_Celebrity::OnEnd()
{
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.mTimeStopped = false;
    l.SetLockCustomerPlaces(false, 6);
    l.SetLockCustomerQueue(false);
    l.SetCustomersDenyOrder(false);
    l.SetCustomersDenyDecreaseMood(false);
}

void TPSTutorial_Celebrity::Process()
{
    TPSLevel& l = Level();
    switch (mCurrentFrame) {
    case 0:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            l.SetLockCustomerPlaces(false, 2);
            l.SetLockCustomerQueue(false);
            l.ForceNextCustomer(2);
            l.SetCustomersDenyOrder(true);
            l.SetLockCustomerQueue(true);
            l.SetCustomersDenyDecreaseMood(true);
            NextFrame();
        }
        break;
    case 1:
        if (l.IsCustomerQueueEmpty()) {
            Report(1);
            l.SetLockCustomerQueue(true);
            l.SetLockAll(true);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsRequestingPhoto()) {
            l.SetLockCustomerPlaces(false, 2);
            NextFrame();
        }
        break;
    case 3:
        if (!l.IsRequestingPhoto()) {
            Report(2);
            l.SetLockAll(false);
            l.SetCustomersDenyOrder(false);
            l.SetLockCustomerQueue(true);
            l.SetCustomersDenyDecreaseMood(true);
            NextFrame();
        }
        break;
    case 4:
        if (l.CelebrityPowerUp()) {
            l.SetLockAll(true);
            l.SetLockCustomerPlaces(false, 2);
            NextFrame();
        }
        break;
    case 5:
        if (!l.CelebrityPowerUp()) {
            Report(3);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- car ----

void TPSTutorial_Car::OnStart()
{
    TPSTutorial::OnStart();
    Level().SetLockAll(true);
    Level().mTimeStopped = true;
    Level().SetLockCustomerQueue(true);
    mStepTimer = 1;
}

void TPSTutorial_Car::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetCustomersDenyDecreaseMood(false);
    l.mTimeStopped = false;
    l.SetLockCustomerQueue(false);
}

void TPSTutorial_Car::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    switch (mCurrentFrame) {
    case 0:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            mStepTimer = 5;
            l.RemovePlanks();
            NextFrame();
        }
        break;
    case 1:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            Report(1);
            l.SetLockCustomerQueue(false);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsCarAppeared()) {
            Report(2);
            mStepTimer = 5;
            l.SetLockCustomerQueue(true);
            NextFrame();
        }
        break;
    case 3:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            Report(3);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- cola ----

void TPSTutorial_Cola::OnStart()
{
    TPSTutorial::OnStart();
    mStepTimer = 1;
    Level().SetLockAll(true);
    Level().SetLockCustomerQueue(false);
}

void TPSTutorial_Cola::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetCustomersDenyDecreaseMood(false);
    l.mTimeStopped = false;
    l.SetLockCustomerQueue(false);
    l.SetLockCustomers(false);
    l.SetLockCustomersInQueue(false, 1);
}

void TPSTutorial_Cola::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    const int count = l.ItemsTansyHas_Count(false);
    const auto countdown = [this] { return CountdownOver(kInterfaceTimer, kAtZero); };
    switch (mCurrentFrame) {
    case 0:
        if (!l.IsCustomerQueueEmpty()) {
            l.mTimeStopped = true;
            l.SetLockCustomerQueue(true);
            l.SetLockCustomersInQueue(true, 1);
            l.SetCustomersDenyDecreaseMood(true);
            l.SetLockCustomerPlaces(true, 3);
            mStepTimer = 7;
            NextFrame();
        }
        break;
    case 1:
        if (countdown()) {
            Report(1);
            mStepTimer = 7;
            NextFrame();
        }
        break;
    case 2:
        if (countdown()) {
            Report(2);
            mStepTimer = 7;
            l.SetLockCustomerPlaces(false, 2);
            l.SetLockCustomersInQueue(false, 1);
            NextFrame();
        }
        break;
    case 3:
        if (countdown() || l.IsCustomerQueueEmpty()) {
            Report(3);
            NextFrame();
        }
        break;
    case 4:
        if (l.IsItemOrdered(5)) {
            mStepTimer = 7;
            l.SetLockCustomers(true);
            NextFrame();
        }
        break;
    case 5:
        if (countdown()) {
            Report(4);
            NextFrame();
            l.SetLockCola(false);
        }
        break;
    case 6:
    case 9:
        if (l.IsColaPreparing()) {
            Report(mCurrentFrame == 6 ? 5 : 8);
            NextFrame();
            l.SetLockCola(true);
        }
        break;
    case 7:
    case 10:
        if (l.IsColaReady()) {
            Report(mCurrentFrame == 7 ? 6 : 9);
            NextFrame();
            l.SetLockCola(false);
        }
        break;
    case 8:
        if (count == 1) {
            Report(7);
            NextFrame();
            l.SetLockCola(false);
        }
        break;
    case 11:
        if (count == 2) {
            Report(10);
            NextFrame();
            l.SetLockCola(true);
            l.SetLockIce(false);
        }
        break;
    case 12:
        if (l.IsIceTaken()) {
            Report(11);
            NextFrame();
            l.SetLockIce(true);
            l.SetLockCustomers(false);
        }
        break;
    case 13:
        if (l.ItemsTansyHas_Count(true) == 0) {
            Report(12);
            NextFrame();
            l.SetLockCustomers(true);
            mStepTimer = 5;
        }
        break;
    case 14:
        if (countdown()) {
            Report(13);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- dish of the day ----

void TPSTutorial_DayDish::OnStart()
{
    TPSTutorial::OnStart();
    mStepTimer = 1;
    TPSLevel& l = Level();
    l.SetLockAll(true);
    l.mTimeStopped = true;
    l.SetCustomersDenyDecreaseMood(true);
}

void TPSTutorial_DayDish::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.mTimeStopped = false;
    l.SetCustomersDenyDecreaseMood(false);
}

void TPSTutorial_DayDish::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    switch (mCurrentFrame) {
    case 0:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            mStepTimer = 5;
            l.SetLockCustomerQueue(false);
            l.ForceNextCustomer(1);
            l.SetLockCustomerQueue(true);
            l.SetLockCustomerPlaces(false, 4);
            l.SetCustomersDenyDecreaseMood(true);
            NextFrame();
        }
        break;
    case 1:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            Report(1);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsItemOrdered(20100)) {
            l.SetLockDishDay(false);
            NextFrame();
        }
        break;
    case 3:
        if (l.ItemsTansyHas_Count(false) != 0)
            NextFrame();
        break;
    default: break;
    }
}

// ---- sauce ----

void TPSTutorial_Sauce::OnStart()
{
    TPSTutorial::OnStart();
    mStepTimer = 1;
}

void TPSTutorial_Sauce::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetLockCustomerQueue(false);
    l.mTimeStopped = false;
    l.SetCustomersDenyDecreaseMood(false);
}

void TPSTutorial_Sauce::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    switch (mCurrentFrame) {
    case 0:
        l.SetLockAll(true);
        l.SetLockCustomerQueue(false);
        if (!l.IsCustomerQueueEmpty()) {
            l.SetLockCustomerQueue(true);
            l.mTimeStopped = true;
            l.SetCustomersDenyDecreaseMood(true);
            l.SetLockCustomerPlaces(false, 4);
            NextFrame();
        }
        break;
    case 1:
        if (l.IsCustomerSitting()) {
            Report(1);
            l.SetLockAll(true);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsItemOrdered(1010100)) {
            mStepTimer = 7;
            NextFrame();
        }
        break;
    case 3:
        if (CountdownOver(kInterfaceTimer, kAtZero)) {
            Report(2);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- complex dish: two main parts ----

void TPSTutorial_ComplexDish::OnStart()
{
    TPSTutorial::OnStart();
    TPSLevel& l = Level();
    l.SetLockAll(true);
    l.mTimeStopped = true;
    l.SetLockCustomerQueue(false);
    l.SetLockCustomerPlaces(false, 3);
    l.SetLeftStDenyOverCook(true);
    l.SetRightStDenyOverCook(true);
    mStepTimer = 1;
}

void TPSTutorial_ComplexDish::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockAll(false);
    l.SetCustomersDenyDecreaseMood(false);
    l.mTimeStopped = false;
    l.SetLockCustomerQueue(false);
    l.SetLockCustomers(false);
    l.SetLeftStDenyOverCook(false);
    l.SetRightStDenyOverCook(false);
    l.SetLeftStDenyLoseHeart(false);
    l.SetRightStDenyLoseHeart(false);
}

void TPSTutorial_ComplexDish::Process()
{
    TPSTutorial::Process();
    TPSLevel& l = Level();
    const int count = l.ItemsTansyHas_Count(false);
    switch (mCurrentFrame) {
    case 0:
        if (!l.IsCustomerQueueEmpty()) {
            l.SetCustomersDenyDecreaseMood(true);
            l.SetLockCustomerQueue(true);
            NextFrame();
        }
        break;
    case 1:
        if (l.IsCustomerSitting()) {
            l.SetLockCustomerPlaces(true, 3);
            NextFrame();
        }
        break;
    case 2:
        if (l.IsItemOrdered(11100)) {
            mStepTimer = 5;
            NextFrame();
        }
        break;
    case 3:
        // Only the skip-frame button ends this frame: nothing lowers the countdown.
        if (mStepTimer <= 0) {
            Report(1);
            NextFrame();
            l.SetLockRawRice(false);
        }
        break;
    case 4:
        if (count == 1) {
            Report(2);
            NextFrame();
            l.SetLockRawRice(true);
            l.SetLockRawMeat(false);
        }
        break;
    case 5:
        if (count == 2) {
            Report(3);
            NextFrame();
            l.SetLockRawMeat(true);
            l.SetLockLeftSt(false);
            l.SetRightStDenyLoseHeart(true);
        }
        break;
    case 6:
        if (count == 1) {
            Report(4);
            NextFrame();
            l.SetLockLeftSt(true);
            l.SetLeftStDenyLoseHeart(true);
            l.SetLockRightSt(false);
        }
        break;
    case 7:
        if (count == 0) {
            Report(5);
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 8:
        if (l.IsLeftOperationRequested()) {
            NextFrame();
            l.SetLockLeftSt(false);
        }
        break;
    case 9:
        if (!l.IsLeftOperationRequested()) {
            Report(6);
            NextFrame();
            l.SetLockLeftSt(true);
        }
        break;
    case 10:
        if (l.IsRightOperationRequested()) {
            NextFrame();
            l.SetLockRightSt(false);
        }
        break;
    case 11:
        if (!l.IsRightOperationRequested()) {
            Report(6);
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 12:
        if (l.IsMeatReady()) {
            NextFrame();
            l.SetLockRightSt(false);
        }
        break;
    case 13:
        if (l.IsMainRightEmpty()) {
            Report(7);
            NextFrame();
            l.SetLockRightSt(true);
        }
        break;
    case 14:
        if (l.IsRiceReady()) {
            NextFrame();
            l.SetLockLeftSt(false);
            l.SetLockCustomerPlaces(false, 3);
        }
        break;
    case 15:
        if (l.IsMainLeftEmpty()) {
            Report(8);
            NextFrame();
        }
        break;
    default: break;
    }
}

// ---- senior: the level time keeps running ----

void TPSTutorial_Senior::OnStart()
{
    TPSTutorial::OnStart();
    Level().SetLockAll(true);
    Level().SetLockCustomerQueue(false);
}

void TPSTutorial_Senior::OnEnd()
{
    TPSTutorial::OnEnd();
    TPSLevel& l = Level();
    l.SetLockCustomerQueue(false);
    l.SetLockAll(false);
    l.SetLockCustomersInQueue(false, 1);
    l.SetCustomersDenyDecreaseMood(false);
}

void TPSTutorial_Senior::Process()
{
    TPSLevel& l = Level();
    if (mCurrentFrame == 0 && !l.IsCustomerQueueEmpty()) {
        l.SetLockCustomerQueue(true);
        l.SetLockCustomersInQueue(true, 1);
        l.SetCustomersDenyDecreaseMood(true);
        mStepTimer = 7;
        NextFrame();
    }
    if (mCurrentFrame < 1 || mCurrentFrame > 3 || !CountdownOver(kGameTimer, kBelowZero))
        return;
    Report(mCurrentFrame);
    if (mCurrentFrame == 3)
        l.SetLockCustomersInQueue(false, 1);
    else
        mStepTimer = 7;
    NextFrame();
}

// ---- shop ----

void TPSTutorial_Shop::OnStart()
{
    mFrameDuration = kFrameDuration;
    mStepTimer = mFrameDuration;
}

void TPSTutorial_Shop::OnEnd() {}

void TPSTutorial_Shop::Process()
{
    const bool timed = mCurrentFrame >= 1 && mCurrentFrame <= 10 && mCurrentFrame != 7 && mCurrentFrame != 8;
    if (timed && !CountdownOver(kInterfaceTimer, kBelowZero))
        return;
    if (mCurrentFrame > 10)
        return;
    if (mCurrentFrame >= 1)
        mStepTimer = mFrameDuration;
    NextFrame();
    if (mCurrentFrame == 10)
        RunScreenLua(CV50::str("EnableContinue();"));
}
