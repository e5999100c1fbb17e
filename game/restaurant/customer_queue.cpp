// TLRCustomerQueue: the schedule, the arrivals, the line and the mouse.
#include "restaurant/customer_queue.h"

#include "core/debug.h"
#include "framework/audio_manager.h"
#include "framework/build_read.h"
#include "framework/content_number.h"
#include "framework/level_files.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "restaurant/car.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/day_clock.h"
#include "restaurant/level_sources.h"
#include "restaurant/order_codes.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the level's arrival schedule into groups of waiting guests and drive-through cars.
// Building the queue reads the line's places first, then the schedule, with kinds converted for
// the current world. Each frame moves the waiting groups and the car first, so a place or car that
// goes away makes room in the same frame, and only then counts down the next arrivals. Two
// iterators mark the next entries of the foot and car schedules; entries stay in their sets after
// use, and their mutable countdowns hold the progress.
constexpr const char* kLineFile = levelSources::kQueue.mFile;

// Gives 0 without user data, a world for which ConverCustomerType answers kind 0.
int QueueWorld()
{
    const TUserData* user = TUserData::GetInstance();
    return user ? user->mWorld : 0;
}

void PlayArrivalSound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(CV50::str(name));
}

} // namespace

TLRCustomerQueue::TLRCustomerQueue()
{
    Init();
}

void TLRCustomerQueue::Init()
{
    const TiXmlElement* root = buildRead::Root(CV50::str(kLineFile), "customers_queue");
    // More places than guests a line can ever hold would only cost memory.
    static_assert(kMaxEntriesPerLine == int(buildRead::kCount.mRange.mMax));
    // Without a place nobody comes on foot: a fault of the build, and outside one a line of one
    // place.
    const int places = std::max(1, buildRead::Int(root, "num_places_in_queue", buildRead::kCount));
    std::vector<CV50::TVec2> positions(static_cast<size_t>(places));
    std::vector<float> scales(static_cast<size_t>(places));
    // The file numbers its places from 1 and the vectors from 0, so pos_x1, pos_y1 and scale1 fill
    // slot 0, where new groups come in.
    for (int i = 0; i < places; ++i) {
        const auto name = [i](const char* key) { return CV50::str::getFormatted("%s%d", CV50::str(key), i + 1); };
        positions[i] = buildRead::BoardPlace(root, name("pos_x").get_utf8(), name("pos_y").get_utf8());
        scales[i] = buildRead::Float(root, name("scale").get_utf8(), buildRead::kScale);
    }
    // Empties every slot as well, so calling Init again drops the groups in line.
    InitSlots(std::move(positions), std::move(scales));
    InitCustomersList();
}

// Without a level element both schedules end up empty and their iterators stand at the end, so
// nobody comes.
void TLRCustomerQueue::InitCustomersList()
{
    const TUserData* user = TUserData::GetInstance();
    const TiXmlElement* level = user ? user->mLevelElement : nullptr;
    // The pack's numbers: the level check holds them to their ranges before the level is built.
    const auto readInt = [](const TiXmlElement* element, const char* name, const contentNumber::sRange& range) {
        return buildRead::Int(element, name, buildRead::sMeaning{range}, buildRead::Or{0});
    };
    const auto readFloat = [](const TiXmlElement* element, const char* name, const contentNumber::sRange& range) {
        return buildRead::Float(element, name, buildRead::sMeaning{range}, buildRead::Or{0.0f});
    };
    // The type is converted before the entry is stored, since elements of a multiset are const and
    // only color and countdown are mutable.
    ReadSchedules(level, readInt, readFloat, [this](sCustomerInfo& entry, int line, int k) {
        entry.type = ConverCustomerType(entry.type);
        // Every car comes, whatever its colour; colour 0 is a VIP.
        if (line == kCarLine) {
            mCarSchedule.insert(entry);
        } else if (entry.color != 0) {
            // A guest without colour never comes.
            mSchedule.insert(entry);
        }
    });
    NeedKinds([](int kind, bool car) {
        if (car)
            TLRCar::JudgeKind(kind);
        else
            TLRCustomer::JudgeKind(kind);
    });
    // A code counts as known when it gives a non-empty order in this world. A non-null level
    // implies a non-null user, so user needs no check here.
    if (level)
        levelFiles::ReportUnknownOrders(level, user->mWorld, user->mModeIndex, user->mLevelInWorld,
                                        [](int world, int code) { return !orderCodes::CustomerOrder(world, code).empty(); });
}

// Walks both whole schedules from their beginning, whatever has already arrived, and changes
// nothing. It has to follow the same rules as AddCustomer and AddCar, or it would list orders that
// cannot come.
void TLRCustomerQueue::ForEachOrder(const TLROrder* dayDish, const TOrderVisit& visit) const
{
    const int world = QueueWorld();
    const auto codeOrder = [&](const sCustomerInfo& entry, int order) {
        const int code = entry.order[order];
        visit(EntryElement(entry, order + 1), CV50::str::getFormatted("order %d", code),
              orderCodes::CustomerOrder(world, code));
    };
    // A group's members are of its first guest's kind, as they come.
    int kind = 0;
    int members = 0;
    // The first entry's count covers the entries after it: with a count of 3, its kind also holds
    // for the next two, and the fourth entry starts a new group.
    for (const sCustomerInfo& entry : mSchedule) {
        if (members == 0) {
            kind = entry.type;
            members = std::max(entry.count, 1);
        }
        --members;
        if (dayDish && entry.order[3] != 0 && !orderCodes::CustomerOrder(world, entry.order[3]).Compare(*dayDish))
            codeOrder(entry, 3);
        // What follows a meal comes only to a guest who ordered one.
        const int order = FirstOrder(entry);
        if (order < 0)
            continue;
        codeOrder(entry, order);
        if (entry.order[4] != 0)
            visit(EntryElement(entry, 5), CV50::str("the dessert"),
                  TLROrder(kProductDessert, kProductNone, kProductNone, kProductNone, kProductNone));
        // Lists every possible draw, because the real one is made only when the guest is created.
        for (int draw = 0; OrdersAgain(kind) && draw < kSecondOrders; ++draw) {
            const int code = SecondOrderCode(world, draw);
            visit(EntryElement(entry), CV50::str::getFormatted("a second order %d", code), orderCodes::CustomerOrder(world, code));
        }
    }
    for (const sCustomerInfo& entry : mCarSchedule)
        for (int order = 0; order < 5; ++order)
            if (entry.order[order] != 0)
                codeOrder(entry, order);
}

bool TLRCustomerQueue::OrdersAgain(int kind)
{
    return kind == kCustomerPlain || kind == kCustomerReorders;
}

// Draws 0 to 2 give codes 1 to 3 in world 4 and codes 2 to 4 in the others.
int TLRCustomerQueue::SecondOrderCode(int world, int draw)
{
    return (world == 4 ? 1 : 2) + draw;
}

int TLRCustomerQueue::ConverCustomerType(int code) const
{
    // Rows: the file's codes 0 to 5; columns: worlds 2 to 6.
    static constexpr int kKinds[int(levelNumbers::kGuestTypes.mMax) + 1][5] = {{0, 0, 3, 3, 3}, {1, 1, 4, 4, 1}, {2, 2, 0, 5, 5},
                                         {7, 7, 7, 1, 7}, {8, 8, 8, 8, 8}, {0, 6, 6, 6, 6}};
    const int world = QueueWorld();
    if (world < 2 || world > 6)
        return 0;
    // An unknown code is read as code 0, so in world 4 it gives kind 3. For a known one, code 3 in
    // world 5 takes row 3, column 3, which is kind 1.
    if (code < 0 || code > int(levelNumbers::kGuestTypes.mMax))
        code = 0;
    return kKinds[code][world - 2];
}


void TLRCustomerQueue::Update(float dt)
{
    UpdateCustomers(dt);
    UpdateCars(dt);
    const TUserData* user = TUserData::GetInstance();
    // Guests and cars come on the day's schedule.
    if (user && user->GetLevelTime() > 0.0f) {
        AddCustomer(TDayClock::Share(dt), false);
        AddCar(TDayClock::Share(dt));
    }
}


void TLRCustomerQueue::IncCustomerIterator()
{
    if (mNextEntry != mSchedule.end())
        ++mNextEntry;
}

// Returns true only when a group was created. Force passes over the lock, but not over the wait or
// a full line.
bool TLRCustomerQueue::AddCustomer(float dt, bool force)
{
    if ((mLocked && !force) || mNextEntry == mSchedule.end())
        return false;
    const sCustomerInfo& entry = *mNextEntry;
    if (mFirstArrival) {
        entry.countdown = kFirstArrival;
        mFirstArrival = false;
    }
    // The wait keeps running below zero while the last place is taken, so an overdue group comes
    // in the first call that finds it free.
    entry.countdown -= dt;
    if (entry.countdown > 0.0f)
        return false;
    if (mSlots.back())
        return false;

    const int kind = entry.type;
    // A group of no one would never move the schedule on.
    const int size = std::max(entry.count, 1);
    // Needs the last slot free, as checked above. Moving from the back, groups A, B and a free
    // slot become a free slot, A, B, which leaves slot 0 for the newcomers.
    MakeRoomAtFront();

    auto group = std::make_unique<TLRCustomerGroup>();
    for (TLRCustomerPlace* seat : mPlaces)
        group->AddPlace(seat);
    const int world = QueueWorld();
    // Only the entries left when the schedule ends first.
    for (int i = 0; i < size && mNextEntry != mSchedule.end(); ++i) {
        const sCustomerInfo& info = *mNextEntry;
        auto* customer = new TLRCustomer;
        customer->SetCustomerType(kind);
        customer->mBonus = (kind == kCustomerCelebrity || kind == kCustomerCelebrityF) ? info.bonus : kBonusNone;
        // Of a group that gives up in line only the first is charged.
        if (size > 1 && i > 0)
            customer->mCountsPenalty = false;
        info.color = std::min(info.color, kMaxEntryColour);
        customer->SetColor(eCustomerColor(info.color));
        // Only the first order written counts: with order_1 at 0, order_2 at 17 and order_3 at 12,
        // the guest wants 17.
        if (const int order = FirstOrder(info); order >= 0)
            customer->mOrder = orderCodes::CustomerOrder(world, info.order[order]);
        if (info.order[3] != 0)
            customer->mDayDishOrder = orderCodes::CustomerOrder(world, info.order[3]);
        if (info.order[4] != 0)
            customer->mWantsDessert = true;
        if (OrdersAgain(kind)) {
            // A random 0.5 gives floor(1.5), draw 1. The min below keeps a random value of exactly
            // 1 from giving draw 3, one past the last.
            const int draw = int(std::floor(double(kSecondOrders) * double(cRandom::RandFloat())));
            customer->mSecondOrder = orderCodes::CustomerOrder(world, SecondOrderCode(world, std::min(draw, kSecondOrders - 1)));
        }
        if (size == 1)
            PlayArrivalSound("audio/sfx/game/person_appears.ogg");
        else if (i == 1)
            PlayArrivalSound("audio/sfx/game/person_appears2.ogg");
        group->AddCustomer(customer);
        IncCustomerIterator();
        customer->Init();
        customer->SetState(TLRCustomer::kAppear);
    }
    PlaceInSlot(0, std::move(group));
    return true;
}

void TLRCustomerQueue::IncCarIterator()
{
    if (mNextCarEntry != mCarSchedule.end())
        ++mNextCarEntry;
}

bool TLRCustomerQueue::AddCar(float dt)
{
    if (mLocked || mNextCarEntry == mCarSchedule.end())
        return false;
    const sCustomerInfo& entry = *mNextCarEntry;
    // Runs before the check for a present car, so a car whose wait ended meanwhile follows as soon
    // as the old one is deleted.
    entry.countdown -= dt;
    if (entry.countdown > 0.0f || mCar)
        return false;
    mCar = std::make_unique<TLRCar>();
    mCar->SetCustomerType(entry.type);
    entry.color = std::min(entry.color, kMaxEntryColour);
    mCar->SetColor(eCustomerColor(entry.color));
    const int world = QueueWorld();
    // All five orders are plain orders for a car, unlike a guest's, where the fourth is the dish
    // of the day and the fifth asks for dessert.
    for (int order : entry.order)
        if (order != 0)
            mCar->SetOrder(orderCodes::CustomerOrder(world, order));
    IncCarIterator();
    mCar->Init();
    mCar->SetState(TLRCar::kDriveIn);
    return true;
}


void TLRCustomerQueue::ForceCustomer(int n)
{
    int made = 0;
    while (made < n && mNextEntry != mSchedule.end()) {
        if (AddCustomer(kForceStep, true)) {
            ++made;
            continue;
        }
        // A due group that still finds no room would never come in this call.
        if (mNextEntry != mSchedule.end() && mNextEntry->countdown <= 0.0f)
            return;
    }
}

// Slot 0 is updated first, and each remaining group then updates the one in the next slot. So
// NeedDelete is asked after a group's own update, and a group whose lower neighbour is empty or
// just deleted misses this frame's update before CloseGaps moves it down.
void TLRCustomerQueue::UpdateCustomers(float dt)
{
    const int places = GetSlotCount();
    if (mSlots[0])
        mSlots[0]->Update(dt);
    for (int i = 0; i < places; ++i) {
        if (!mSlots[i])
            continue;
        if (mSlots[i]->NeedDelete())
            mSlots[i].reset();
        else if (i + 1 < places && mSlots[i + 1])
            mSlots[i + 1]->Update(dt);
    }
    CloseGaps();
}




bool TLRCustomerQueue::HitTest(const CV50::TPoint& point)
{
    // While pick-ups are denied the callback returns false for every group, so HitGroups visits
    // them all and no old mark stays behind.
    return HitGroups([&](TLRCustomerGroup& group) {
        if (!mDenyPickup)
            return group.HitTest(point);
        group.ResetOverCustomer();
        return false;
    });
}






void TLRCustomerQueue::JukeBoxIncMood()
{
    for (const auto& group : mSlots)
        if (group)
            group->JukeBoxIncMood();
    if (mCar)
        mCar->JukeBoxIncMood();
}



