// TLRCustomerQueue: the schedule, the arrivals, the line and the mouse.
#include "restaurant/customer_queue.h"

#include "core/debug.h"
#include "fs/xml.h"
#include "framework/audio_manager.h"
#include "framework/level_files.h"
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "restaurant/car.h"
#include "restaurant/customer.h"
#include "restaurant/customer_group.h"
#include "restaurant/customer_place.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/order_codes.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace {

constexpr const char* kLineFile = "config/{world}/c_customers_queue.xml";
// Lines 1 to 6 bring walking guests; line 7 is the drive-through's.
constexpr int kWalkingLineCount = 6;
constexpr int kCarLine = 7;
constexpr int kMaxCustomersInLine = 100;
// Guest colours the schedule may bring.
constexpr int kMaxScheduleColor = 5;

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

TLRCustomerQueue::~TLRCustomerQueue()
{
    for (TLRCustomerGroup* group : mSlots)
        delete group;
}

void TLRCustomerQueue::Init()
{
    CV50::str file(kLineFile);
    TResourceManager::ReplaceWorldName(file);
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::TXmlDocument* document = resources ? resources->GetXml(file) : nullptr;
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    int places = kitchenXml::Int(root, "num_places_in_queue");
    if (!root || places < 1) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s has no customers_queue with num_places_in_queue of 1 or more; "
                                                 "the line has one place",
                                                 file));
        places = 1;
    }
    // More places than guests a line can ever hold would only cost memory (the file's number
    // can be anything up to 2^31).
    if (places > kMaxCustomersInLine) {
        CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: %s: num_places_in_queue %d is above %d; the line has %d places",
                                                 file, places, kMaxCustomersInLine, kMaxCustomersInLine));
        places = kMaxCustomersInLine;
    }
    mSlotPositions.assign(size_t(places), CV50::TVec2());
    mSlotScales.assign(size_t(places), 0.0f);
    mSlots.assign(size_t(places), nullptr);
    for (int i = 0; i < places; ++i) {
        const auto name = [i](const char* key) { return CV50::str::getFormatted("%s%d", CV50::str(key), i + 1); };
        mSlotPositions[i] = CV50::TVec2(kitchenXml::Float(root, name("pos_x").get_utf8()),
                                        kitchenXml::Float(root, name("pos_y").get_utf8()));
        mSlotScales[i] = kitchenXml::Float(root, name("scale").get_utf8());
    }
    InitCustomersList();
}

void TLRCustomerQueue::InitCustomersList()
{
    mSchedule.clear();
    mCarSchedule.clear();
    const TUserData* user = TUserData::GetInstance();
    const TiXmlElement* level = user ? user->mLevelElement : nullptr;
    for (int line = 1; level && line <= kCarLine; ++line) {
        const TiXmlElement* lineElement = level->FirstChildElement(CV50::str::getFormatted("line%d", line).get_utf8());
        for (int i = 1; lineElement && i <= kMaxCustomersInLine; ++i) {
            const TiXmlElement* customer =
                lineElement->FirstChildElement(CV50::str::getFormatted("customer%d", i).get_utf8());
            if (!customer)
                break;
            using namespace kitchenXml;
            sCustomerInfo info;
            info.type = ConverCustomerType(Int(customer, "type"));
            info.color = Int(customer, "color");
            info.count = Int(customer, "count");
            for (int order = 0; order < 5; ++order)
                info.order[order] = Int(customer, CV50::str::getFormatted("order_%d", order + 1).get_utf8());
            info.time = Float(customer, "time");
            info.countdown = info.time;
            info.abs_time = Float(customer, "abs_time");
            info.bonus = Int(customer, "bonus");
            // Every car comes, whatever its colour; colour 0 is a VIP.
            if (line == kCarLine) {
                mCarSchedule.insert(info);
                continue;
            }
            if (info.color < 0) {
                // The seats' colour tables have no room for it.
                CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: line%d customer%d has colour %d; it never comes", line,
                                                         i, info.color));
                continue;
            }
            // A guest without colour never comes.
            if (info.color != 0)
                mSchedule.insert(info);
        }
    }
    if (level)
        levelFiles::ReportUnknownOrders(level, user->mWorld, user->mModeIndex, user->mLevelInWorld,
                                        [](int world, int code) { return !orderCodes::CustomerOrder(world, code).empty(); });
    mNext = mSchedule.begin();
    mNextCar = mCarSchedule.begin();
}

int TLRCustomerQueue::ConverCustomerType(int code) const
{
    // Rows: the file's codes 0 to 5; columns: worlds 2 to 6.
    static constexpr int kKinds[6][5] = {{0, 0, 3, 3, 3}, {1, 1, 4, 4, 1}, {2, 2, 0, 5, 5},
                                         {7, 7, 7, 1, 7}, {8, 8, 8, 8, 8}, {0, 6, 6, 6, 6}};
    const int world = QueueWorld();
    if (world < 2 || world > 6)
        return 0;
    if (code < 0 || code > 5)
        code = 0;
    return kKinds[code][world - 2];
}

bool TLRCustomerQueue::Paused()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetTimer(TUtils::kGameTimer).IsPaused();
}

void TLRCustomerQueue::Update(float dt)
{
    UpdateCustomers(dt);
    UpdateCars(dt);
    const TUserData* user = TUserData::GetInstance();
    if (user && user->GetLevelTime() > 0.0f) {
        AddCustomer(dt, false);
        AddCar(dt);
    }
}

void TLRCustomerQueue::MoveGroup(int from, int to)
{
    mSlots[to] = mSlots[from];
    mSlots[from] = nullptr;
    mSlots[to]->SetQueuePosition(mSlotPositions[to]);
    mSlots[to]->SetQueueScale(mSlotScales[to]);
}

void TLRCustomerQueue::IncCustomerIterator()
{
    if (mNext != mSchedule.end())
        ++mNext;
}

bool TLRCustomerQueue::AddCustomer(float dt, bool force)
{
    if ((mLocked && !force) || mNext == mSchedule.end())
        return false;
    const sCustomerInfo& entry = *mNext;
    if (mFirstArrival) {
        entry.countdown = kFirstArrival;
        mFirstArrival = false;
    }
    entry.countdown -= dt;
    if (entry.countdown > 0.0f)
        return false;
    const int places = GetPlaceCount();
    if (mSlots[places - 1])
        return false;

    const int kind = entry.type;
    // A group of no one would never move the schedule on.
    const int size = std::max(entry.count, 1);
    for (int c = places - 1; c >= 1; --c)
        if (!mSlots[c] && mSlots[c - 1])
            MoveGroup(c - 1, c);

    auto* group = new TLRCustomerGroup;
    for (TLRCustomerPlace* seat : mPlaces)
        group->AddPlace(seat);
    const int world = QueueWorld();
    // Only the entries left when the schedule ends first.
    for (int i = 0; i < size && mNext != mSchedule.end(); ++i) {
        const sCustomerInfo& info = *mNext;
        auto* customer = new TLRCustomer;
        customer->SetCustomerType(kind);
        customer->mBonus = (kind == kCustomerCelebrity || kind == kCustomerCelebrityF) ? info.bonus : kBonusNone;
        // Of a group that gives up in line only the first is charged.
        if (size > 1 && i > 0)
            customer->mCountsPenalty = false;
        info.color = std::min(info.color, kMaxScheduleColor);
        customer->SetColor(eCustomerColor(info.color));
        for (int order = 0; order < 3; ++order)
            if (info.order[order] != 0) {
                customer->mOrder = orderCodes::CustomerOrder(world, info.order[order]);
                break;
            }
        if (info.order[3] != 0)
            customer->mDishDayOrder = orderCodes::CustomerOrder(world, info.order[3]);
        if (info.order[4] != 0)
            customer->mWantsDessert = true;
        if (kind == kCustomerPlain || kind == kCustomerReorders) {
            const int draw = int(std::floor(3.0 * double(cRandom::RandFloat())));
            customer->mSecondOrder = orderCodes::CustomerOrder(world, (world == 4 ? 1 : 2) + std::min(draw, 2));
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
    group->SetQueuePosition(mSlotPositions[0]);
    group->SetQueueScale(mSlotScales[0]);
    mSlots[0] = group;
    return true;
}

void TLRCustomerQueue::IncCarIterator()
{
    if (mNextCar != mCarSchedule.end())
        ++mNextCar;
}

bool TLRCustomerQueue::AddCar(float dt)
{
    if (mLocked || mNextCar == mCarSchedule.end())
        return false;
    const sCustomerInfo& entry = *mNextCar;
    entry.countdown -= dt;
    if (entry.countdown > 0.0f || mCar)
        return false;
    mCar = std::make_unique<TLRCar>();
    mCar->SetCustomerType(entry.type);
    entry.color = std::min(entry.color, kMaxScheduleColor);
    mCar->SetColor(eCustomerColor(entry.color));
    const int world = QueueWorld();
    for (int order : entry.order)
        if (order != 0)
            mCar->SetOrder(orderCodes::CustomerOrder(world, order));
    IncCarIterator();
    mCar->Init();
    mCar->SetState(TLRCar::kDriveIn);
    return true;
}

void TLRCustomerQueue::UpdateCars(float dt)
{
    if (!mCar)
        return;
    mCar->Update(dt);
    if (mCar->GetState() == TLRCar::kGone)
        mCar.reset();
}

void TLRCustomerQueue::ForceCustomer(int n)
{
    int made = 0;
    while (made < n && mNext != mSchedule.end()) {
        if (AddCustomer(kForceStep, true)) {
            ++made;
            continue;
        }
        // A due group that still finds no room would never come in this call.
        if (mNext != mSchedule.end() && mNext->countdown <= 0.0f)
            return;
    }
}

void TLRCustomerQueue::UpdateCustomers(float dt)
{
    const int places = GetPlaceCount();
    if (mSlots[0])
        mSlots[0]->Update(dt);
    for (int i = 0; i < places; ++i) {
        if (!mSlots[i])
            continue;
        if (mSlots[i]->NeedDelete()) {
            delete mSlots[i];
            mSlots[i] = nullptr;
        } else if (i + 1 < places && mSlots[i + 1]) {
            mSlots[i + 1]->Update(dt);
        }
    }
    for (int i = 1; i < places; ++i)
        if (!mSlots[i - 1] && mSlots[i])
            MoveGroup(i, i - 1);
}

void TLRCustomerQueue::AddCustomerPlace(TLRCustomerPlace* seat)
{
    if (!seat)
        return;
    mPlaces.push_back(seat);
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->AddPlace(seat);
}

bool TLRCustomerQueue::EmptyQueue() const
{
    return std::all_of(mSlots.begin(), mSlots.end(), [](const TLRCustomerGroup* group) { return !group; });
}

TLRCustomerPlace* TLRCustomerQueue::HitPlaces(const CV50::TPoint& point) const
{
    for (TLRCustomerPlace* seat : mPlaces)
        if (seat->HitTestBBoxSitting(point))
            return seat;
    return nullptr;
}

bool TLRCustomerQueue::HitTest(const CV50::TPoint& point)
{
    bool hit = false;
    for (auto group = mSlots.rbegin(); group != mSlots.rend(); ++group) {
        if (!*group)
            continue;
        if (hit || mDenyPickup)
            (*group)->ResetOverCustomer();
        else
            hit = (*group)->HitTest(point);
    }
    return hit;
}

void TLRCustomerQueue::OnMouseMove(const CV50::TPoint& point)
{
    if (Paused())
        return;
    TLRCustomerPlace* seat = HitPlaces(point);
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->OnMouseMove(point, seat);
}

void TLRCustomerQueue::OnMouseDown()
{
    if (Paused())
        return;
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->OnMouseDown();
}

void TLRCustomerQueue::OnMouseUp()
{
    if (Paused())
        return;
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->OnMouseUp();
}

bool TLRCustomerQueue::CustomerGrabbed() const
{
    return !Paused() && std::any_of(mSlots.begin(), mSlots.end(), [](const TLRCustomerGroup* group) {
               return group && group->GetGrabCustomer() != -1;
           });
}

bool TLRCustomerQueue::CustomerOver() const
{
    return !Paused() && std::any_of(mSlots.begin(), mSlots.end(), [](const TLRCustomerGroup* group) {
               return group && group->GetOverCustomer() != -1;
           });
}

void TLRCustomerQueue::JukeBoxIncMood()
{
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->JukeBoxIncMood();
    if (mCar)
        mCar->JukeBoxIncMood();
}

void TLRCustomerQueue::ChangeCustomersMood(int hearts)
{
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->ChangeCustomersMood(hearts);
    if (mCar) {
        if (hearts > 0)
            mCar->IncreaseMood(hearts, false);
        else
            mCar->DecreaseMood(-hearts);
    }
}

void TLRCustomerQueue::SetCustomersDenyDecreaseMood(bool deny)
{
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->SetDenyDecreaseMood(deny);
}

void TLRCustomerQueue::SetCustomersDenyOrder(bool deny)
{
    for (TLRCustomerGroup* group : mSlots)
        if (group)
            group->SetDenyOrder(deny);
}
