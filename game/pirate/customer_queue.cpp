// TPSCustomerQueue: the schedule, arrivals, the line's slots and the relays to the groups.
#include "pirate/customer_queue.h"

#include "core/debug.h"
#include "framework/build_read.h"
#include "framework/fx_support.h"
#include "framework/level_files.h"
#include "framework/utils.h"
#include "framework/world_orders.h"
#include "pirate/car.h"
#include "pirate/cloud.h"
#include "pirate/config.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "shell/user_data.h"

#include <algorithm>

namespace {

// A group's size in a place of the line: above 0, or it cannot be seen.
constexpr buildRead::sMeaning kLineScale{{0.0, contentNumber::kScale.mMax}, true};

} // namespace

TPSCustomerQueue::TPSCustomerQueue()
{
    Init();
}

void TPSCustomerQueue::Init()
{
    InitLine(buildRead::Root(levelSources::kShipQueue.mFile, levelSources::kShipQueue.mRoot));
    const TUserData* user = TUserData::GetInstance();
    InitCustomersList(user ? user->mLevelElement : nullptr);
}

// Reads the places of the line and creates one slot for each. Names count from 1 and the lists
// from 0, so pos_x1, pos_y1 and scale1 describe index 0.
void TPSCustomerQueue::InitLine(const TiXmlElement* line)
{
    // Without a place in line nobody comes on foot.
    const int slots = buildRead::Int(line, "num_places_in_queue", buildRead::sMeaning{contentNumber::kLinePlaces, true});
    // Each place, numbered from 1, where a group stands and at what size.
    std::vector<CV50::TVec2> positions;
    std::vector<float> scales;
    for (int k = 1; k <= slots; ++k) {
        const CV50::str x = CV50::str::getFormatted("pos_x%d", k);
        const CV50::str y = CV50::str::getFormatted("pos_y%d", k);
        positions.push_back(buildRead::BoardPlace(line, x.get_utf8(), y.get_utf8()));
        scales.push_back(buildRead::Float(line, CV50::str::getFormatted("scale%d", k).get_utf8(), kLineScale));
    }
    InitSlots(std::move(positions), std::move(scales));
}

// Sorts the level's entries into three lists: cars, coloured guests and guests of colour 0.
// Inserting at the end keeps the order of reading, which AddCustomer depends on when it takes
// neighbouring entries as one group.
void TPSCustomerQueue::InitCustomersList(const TiXmlElement* level)
{
    mUncolored.clear();
    ReadSchedules(level, PSConfig::Int, PSConfig::Float, [this](sCustomerInfo& entry, int line, int) {
        // Converted before filing, so the rest of the queue compares entry.type directly with the
        // kinds of TPSCustomer and TPSCar.
        entry.type = GetType(entry.type);
        if (line == kCarLine) {
            mCarSchedule.insert(mCarSchedule.end(), entry);
        } else if (entry.color > 0) {
            mSchedule.insert(mSchedule.end(), entry);
        } else {
            // Colour 0 never comes.
            entry.line = line;
            entry.countdown = entry.abs_time;
            mUncolored.insert(mUncolored.end(), entry);
        }
    });
    NeedKinds([](int kind, bool car) {
        if (car)
            TPSCar::JudgeKind(kind);
        else
            TPSCustomer::JudgeKind(kind);
    });
    const TUserData* user = TUserData::GetInstance();
    if (level)
        levelFiles::ReportUnknownOrders(level, 1, user ? user->mModeIndex : 0, user ? user->mLevelInWorld : 0,
                                        &worldOrders::IsOrderOfWorld);
}

// Turns a level's guest code into a kind. In world 2, code 4 reads row 1, column 3 and gives 8; in
// world 1 the same code gives 0. Codes outside the table also give 0, and without user data world
// 1 is assumed.
int TPSCustomerQueue::GetType(int type)
{
    const TUserData* user = TUserData::GetInstance();
    const int world = user ? user->mWorld : 1;
    // Code 0 is the first kind; codes 1 to 5 by the world's row.
    static constexpr int kTypes[4][int(levelNumbers::kGuestTypes.mMax)] = {
        {1, 2, 7, 0, 0}, {1, 2, 7, 8, 0}, {1, 2, 7, 8, 6}, {1, 2, 5, 3, 4}};
    if (type < 1 || type > int(levelNumbers::kGuestTypes.mMax))
        return 0;
    // Worlds 1 to 3 have their own rows; any other number uses the last.
    const int row = world >= 1 && world <= 3 ? world - 1 : 3;
    return kTypes[row][type - 1];
}

int TPSCustomerQueue::GetItem(int order)
{
    return worldOrders::ShipItem(order);
}

// Calls visit for the orders the schedule can bring, without creating anybody. It repeats the
// choices of AddCustomer, AddCar and the guest's EndMeal, so a change to how those pick orders has
// to be made here as well.
void TPSCustomerQueue::ForEachOrder(int dayDish, const TOrderVisit& visit) const
{
    // The visitor gets the element, a label with the raw code from the level, and the item that
    // code stands for. Elements count from 1, orders from 0.
    const auto codeOrder = [&](const sCustomerInfo& entry, int order) {
        const int code = entry.order[order];
        visit(EntryElement(entry, order + 1), CV50::str::getFormatted("order %d", code),
              GetItem(code));
    };
    for (const sCustomerInfo& entry : mSchedule) {
        // The fourth order is the guest's dish of the day; it is visited only if it differs from
        // the given dish.
        if (dayDish && entry.order[3] != 0 && GetItem(entry.order[3]) != dayDish)
            codeOrder(entry, 3);
        // What follows a meal comes only to a guest who ordered one.
        const int order = FirstOrder(entry);
        if (order < 0)
            continue;
        codeOrder(entry, order);
        if (entry.order[4] == 1)
            visit(EntryElement(entry, 5), CV50::str("the dessert"), PSCode::kDessert);
        // The second order is drawn at random during play, so each possible draw is visited.
        for (int draw = 0; entry.type == TPSCustomer::kBig && draw < TPSCustomer::kSecondOrders; ++draw)
            visit(EntryElement(entry), CV50::str("a second order"), TPSCustomer::SecondOrder(draw));
    }
    for (const sCustomerInfo& entry : mCarSchedule) {
        int orders = 0;
        // Codes without an item are passed over and do not use up one of the car's places, just as
        // in AddCar.
        for (int order = 0; order < 5 && orders < TPSCarCloud::kMaxOrders; ++order)
            if (GetItem(entry.order[order]) != 0) {
                codeOrder(entry, order);
                ++orders;
            }
    }
}




// Gives the used entry its full countdown back, then steps on. mNextEntry must not be at the end
// of the schedule.
void TPSCustomerQueue::IncCustomerIterator()
{
    mNextEntry->countdown = mNextEntry->time;
    ++mNextEntry;
}

void TPSCustomerQueue::IncCarIterator()
{
    mNextCarEntry->countdown = mNextCarEntry->time;
    ++mNextCarEntry;
}


// Groups and the car are updated with the plain dt before newcomers are added, so a new arrival
// gets its first update in the next frame. Arrivals use the day clock's share of dt instead, and
// stop when the level time has run out.
void TPSCustomerQueue::Update(float dt)
{
    UpdateCustomers(dt);
    UpdateCars(dt);
    const TUserData* user = TUserData::GetInstance();
    // Guests and cars come on the day's schedule.
    if (user && user->GetLevelTime() > 0.0f) {
        AddCustomer(TDayClock::Share(dt));
        AddCar(TDayClock::Share(dt));
    }
}

// Counts down the next entry and, once it is due and the line has room, brings a group. Returns
// true only if a group came. Only one entry counts down at a time, so a delayed group also delays
// those behind it.
bool TPSCustomerQueue::AddCustomer(float dt)
{
    // An entry of count 0 would bring a group without members: it is skipped.
    while (mNextEntry != mSchedule.end() && mNextEntry->count <= 0) {
        CV50::qnWriteDbg(CV50::str::getFormattedUnsafe("ERROR: an arrival of count %d (abs_time %g) brings nobody; skipped.",
                                                       mNextEntry->count, double(mNextEntry->abs_time)));
        IncCustomerIterator();
    }
    // While the queue is locked the countdown stands still.
    if (mLocked || mNextEntry == mSchedule.end() || mSlots.empty())
        return false;
    mNextEntry->countdown -= dt;
    if (mNextEntry->countdown > 0.0f)
        return false;
    // With the last slot taken the group waits. Its countdown goes on below 0, so it comes in the
    // first frame in which that slot is free.
    if (mSlots.back())
        return false;
    // Clears slot 0 for the new group, so it must come before PlaceInSlot.
    MakeRoomAtFront();

    auto group = std::make_unique<TPSCustomerGroup>();
    for (TPSCustomerPlace* place : mPlaces)
        group->AddPlace(place);
    // The size is taken from the first entry, and each member uses up one entry. A count of 3
    // takes this entry and the two after it, whose own counts are not read; the fourth then starts
    // its countdown.
    int count = mNextEntry->count;
    if (count > kMaxGroup) {
        CV50::qnWriteDbg(CV50::str::getFormattedUnsafe("ERROR: a group of %d (abs_time %g) does not fit a table; %d come.",
                                                       count, double(mNextEntry->abs_time), kMaxGroup));
        count = kMaxGroup;
    }
    for (int i = 0; i < count; ++i) {
        // Cannot happen for the first member, since the end was ruled out above, so the group has
        // at least one guest.
        if (mNextEntry == mSchedule.end()) {
            CV50::qnWriteDbg(CV50::str::getFormattedUnsafe(
                "ERROR: the schedule ends inside a group of %d; the group comes with %d.", count, i));
            break;
        }
        const sCustomerInfo& entry = *mNextEntry;
        auto* customer = new TPSCustomer;
        customer->SetCustomerType(entry.type);
        customer->mLine = entry.line;
        // Only the two celebrity kinds carry a power-up.
        customer->mBonus = (entry.type == TPSCustomer::kCelebrity || entry.type == TPSCustomer::kCelebrityF) ? entry.bonus : kBonusNone;
        // In line only the first member counts for the penalty; SetCustomer switches it on again
        // for each guest at the table.
        if (i > 0)
            customer->mCountsPenalty = false;
        customer->SetColor(std::min(entry.color, kMaxEntryColour));
        // A negative index means the entry has no first order, and mOrder is left as it was.
        if (const int order = FirstOrder(entry); order >= 0)
            customer->mOrder = GetItem(entry.order[order]);
        if (entry.order[3] != 0)
            customer->mDayDishOrder = GetItem(entry.order[3]);
        customer->mWantsDessert = entry.order[4] == 1;
        // A group makes its sound once, with the second member, instead of one sound per guest.
        if (count == 1)
            fx::PlaySound(CV50::str("audio/sfx/game/person_appears.ogg"));
        else if (i == 1)
            fx::PlaySound(CV50::str("audio/sfx/game/person_appears2.ogg"));
        group->AddCustomer(customer);
        IncCustomerIterator();
        // Runs after the type, colour and orders are set and the guest has joined its group.
        customer->Init();
        customer->SetState(TPSCustomer::kAppear);
    }
    PlaceInSlot(0, std::move(group));
    return true;
}

// Brings the next car, one at a time. Unlike a group, a car takes a single entry and all its
// orders come from that entry.
void TPSCustomerQueue::AddCar(float dt)
{
    if (mLocked || mNextCarEntry == mCarSchedule.end())
        return;
    mNextCarEntry->countdown -= dt;
    // The countdown runs on below 0: the next car comes as soon as this one has left.
    if (mNextCarEntry->countdown > 0.0f || mCar)
        return;
    const sCustomerInfo& entry = *mNextCarEntry;
    mCar = std::make_unique<TPSCar>();
    // A forced kind replaces the scheduled one for this car only; -1 hands the choice back to the
    // schedule.
    mCar->SetCustomerType(mForcedCarKind >= 0 ? mForcedCarKind : entry.type);
    mForcedCarKind = -1;
    mCar->SetColor(std::min(entry.color, kMaxEntryColour));
    int orders = 0;
    for (int code : entry.order) {
        if (GetItem(code) == 0)
            continue;
        // Checked after codes without an item are skipped, so the error is reported only for a
        // real order too many.
        if (orders == TPSCarCloud::kMaxOrders) {
            CV50::qnWriteDbg(CV50::str::getFormattedUnsafe(
                "ERROR: a car orders more than %d items (abs_time %g); it takes the first %d.", TPSCarCloud::kMaxOrders,
                double(entry.abs_time), TPSCarCloud::kMaxOrders));
            break;
        }
        mCar->AddOrder(GetItem(code));
        ++orders;
    }
    IncCarIterator();
    mCar->Init();
    mCar->SetState(TPSCar::kDriveIn);
}


// Brings up to n groups at once through the normal arrival code. A countdown of 12 is cut to one
// step, and AddCustomer takes that step off, leaving 0, which is due. Entries with a count of 0
// are skipped on the way and do not count towards n.
void TPSCustomerQueue::ForceCustomer(int n)
{
    int added = 0;
    while (added < n && mNextEntry != mSchedule.end()) {
        // In these cases AddCustomer would refuse each time, and without the break the loop would
        // not end.
        if (mLocked || mSlots.empty() || mSlots.back())
            break;
        // Repeated steps of 0.1 s bring the entry due within this frame.
        if (mNextEntry->count > 0)
            mNextEntry->countdown = std::min(mNextEntry->countdown, kForceStep);
        if (AddCustomer(kForceStep))
            ++added;
    }
}

// Makes the next car due but does not create it: AddCar does that, and still waits for a present
// car to leave. A negative kind keeps the scheduled one.
void TPSCustomerQueue::ForceCar(int kind)
{
    if (mNextCarEntry == mCarSchedule.end())
        return;
    mNextCarEntry->countdown = std::min(mNextCarEntry->countdown, 0.0f);
    mForcedCarKind = kind;
}

// Updates each group once a frame and passes noise to its neighbours. Slot 0 is updated first and
// each pass then updates the slot after it, so both groups of a pair are up to date when compared.
void TPSCustomerQueue::UpdateCustomers(float dt)
{
    const int slots = GetSlotCount();
    if (slots == 0)
        return;
    if (mSlots[0])
        mSlots[0]->Update(dt);
    TPSCustomerGroup* noiseSource = nullptr;
    for (int i = 0; i < slots; ++i) {
        TPSCustomerGroup* next = i + 1 < slots ? mSlots[size_t(i + 1)].get() : nullptr;
        TPSCustomerGroup* group = mSlots[size_t(i)].get();
        // An empty or finished slot still has to update the next one, or that group would miss
        // this frame.
        if (!group || group->NeedDelete()) {
            mSlots[size_t(i)].reset();
            if (next)
                next->Update(dt);
            continue;
        }
        if (next)
            next->Update(dt);
        // Noise is looked for in both directions. If the group in slot 1 starts it, the pass for
        // slot 0 lowers the mood there, and the pass for slot 1 lowers it in slot 2.
        if (next && next->DirectorNoiseStarted()) {
            group->DirectorDecreaseMood();
            noiseSource = next;
        }
        if (group->DirectorNoiseStarted()) {
            if (next)
                next->DirectorDecreaseMood();
            noiseSource = group;
        }
    }
    // Marked as processed only after the loop, because the neighbours on both sides must still see
    // the noise.
    if (noiseSource)
        noiseSource->DirectorNoiseProcessed();
    // Comes last, since moving groups during the loop would upset its indices.
    CloseGaps();
}


bool TPSCustomerQueue::HitTest(const CV50::TPoint& point, const CV50::TDrawSpec& parent)
{
    return HitGroups([&](TPSCustomerGroup& group) { return group.HitTest(point, parent); });
}









// The car is not in a slot, so the base class call is followed by one for the car.
void TPSCustomerQueue::SetCustomersDenyDecreaseMood(bool deny)
{
    TCustomerQueueBase::SetCustomersDenyDecreaseMood(deny);
    if (mCar)
        mCar->mDenyDecreaseMood = deny;
}


// Locks or frees the groups in the first n slots; an n above the slot count is harmless. The car
// follows whatever n is. The queue's own mLocked is not touched, so arrivals go on.
void TPSCustomerQueue::SetLockCustomers(bool lock, int n)
{
    for (int i = 0; i < n && i < GetSlotCount(); ++i)
        if (mSlots[size_t(i)])
            mSlots[size_t(i)]->mLocked = lock;
    if (mCar)
        mCar->mLocked = lock;
}
