// TPSLevelBot: seating groups and choosing the heroine's next visit on the pirate ship.
#include "levels/ps_level_bot.h"

#include "pirate/cook.h"
#include "pirate/customer.h"
#include "pirate/customer_group.h"
#include "pirate/customer_place.h"
#include "pirate/customer_queue.h"
#include "pirate/item_info.h"
#include "pirate/item_place.h"
#include "pirate/kitchen_processor.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "pirate/main_st.h"
#include "pirate/supply_st.h"
#include "pirate/tansy.h"
#include "shell/user_data.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMoney = 1, kDirtyGlass = 2, kDirtyPlate = 3, kPlate = 100;
// The waiting line's places.
constexpr int kSlots = 3;

// The cooked product a raw item becomes at a fryer or grill (0: not a raw item).
int ProductOfRaw(int code)
{
    return code == 12 ? 1000 : code == 15 ? 10000 : code == 16 ? 20000 : 0;
}

// The products an item stands for: a raw item its product, a dish its parts.
std::list<int> Parts(int code)
{
    if (const int product = ProductOfRaw(code))
        return {product};
    return TPSKitchenProcessor::Components(code);
}

bool IsDish(int code)
{
    return code >= kPlate && code % 1000 == kPlate;
}

} // namespace

TPSLevelBot::TPSLevelBot(TPSLevel& level) : mLevel(level) {}

void TPSLevelBot::Pressed()
{
    ++mClicks;
    mNextPress = mTime + kClickGap;
}

void TPSLevelBot::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    mTime += dt;
    if (!HandFree())
        return;
    if (SeatAGroup())
        return;
    Serve();
}

bool TPSLevelBot::SeatAGroup()
{
    TPSCustomerQueue* queue = mLevel.GetQueue();
    if (!queue || queue->mLocked)
        return false;
    // A group seated or gone is forgotten: a new group can be made at its address.
    std::erase_if(mFirstSeen, [queue](const auto& entry) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (queue->GetSlot(slot) == entry.first)
                return false;
        return true;
    });
    const std::vector<TPSCustomerPlace*>& seats = mLevel.GetSeats();
    for (int slot = 0; slot < kSlots; ++slot) {
        TPSCustomerGroup* group = queue->GetSlot(slot);
        if (!group)
            continue;
        const std::vector<TPSCustomer*>& members = group->GetCustomers();
        if (members.empty() || !std::all_of(members.begin(), members.end(),
                                            [](const TPSCustomer* c) { return c->GetState() == TPSCustomer::kWait; }))
            continue;
        auto seen = mFirstSeen.try_emplace(group, mTime).first;
        if (mTime - seen->second < kReaction)
            continue;
        // The first table (two seats side by side) with room for the whole group; a single
        // guest takes any free seat, one of its colour first.
        TPSCustomerPlace* target = nullptr;
        const size_t size = members.size();
        for (size_t i = 0; i < seats.size() && !target; ++i) {
            if (seats[i]->GetCustomer())
                continue;
            if (size == 1) {
                if (seats[i]->GetColor() == members.front()->GetColor())
                    target = seats[i];
            } else if (i % 2 == 0 && i + 1 < seats.size() && !seats[i + 1]->GetCustomer()) {
                target = seats[i];
            }
        }
        if (!target && size == 1)
            for (TPSCustomerPlace* seat : seats)
                if (!seat->GetCustomer()) {
                    target = seat;
                    break;
                }
        if (!target)
            return false;
        const CV50::TVec2 feet = members.front()->GetPosition();
        const CV50::TPoint from(int(feet.x), int(feet.y) - 60);
        mLevel.OnMouseMove(from);
        if (!queue->CustomerOver())
            return false;
        mLevel.OnMouseDown(from);
        const CV50::TVec2& place = target->GetCustomerPosition();
        const CV50::TPoint to(int(place.x), int(place.y) - 60);
        mLevel.OnMouseMove(to);
        mLevel.OnMouseUp(to);
        Pressed();
        if (target->GetCustomer())
            mSeated += int(size);
        return true;
    }
    return false;
}

bool TPSLevelBot::Serve()
{
    TPSTansy* tansy = mLevel.GetTansy();
    if (!tansy || !tansy->GetQueue().empty() || tansy->GetTarget() || !tansy->GetPath().empty())
        return false;
    const sPSItemInfo first = tansy->GetItem(0), second = tansy->GetItem(1);
    TPSGameObject* best = nullptr;
    int bestWorth = 0;
    for (TPSGameObject* object : mLevel.GetObjects()) {
        if (object->mLocked)
            continue;
        const int worth = Worth(object, first, second);
        if (worth > bestWorth) {
            bestWorth = worth;
            best = object;
        }
    }
    return best && Click(best);
}

int TPSLevelBot::Worth(TPSGameObject* object, const sPSItemInfo& first, const sPSItemInfo& second)
{
    TPSTansy* tansy = mLevel.GetTansy();
    const int kind = object->GetObjectID();
    if (kind == kPSTansy || kind == kPSRoom || kind == kPSCustomerQueue || kind == kPSCook)
        return 0;
    sPSItemInfo a = first, b = second;
    const bool done = tansy->ProcessObject(object, a, b, true);
    const bool handsChanged = !(a == first && b == second);
    const int gain = HandsValue(a, b) - HandsValue(first, second);
    switch (kind) {
    case kPSCustomerPlace: {
        const TPSCustomer* guest = static_cast<TPSCustomerPlace*>(object)->GetCustomer();
        if (!guest || !done)
            return 0;
        const int state = guest->GetState();
        if (state == TPSCustomer::kWaitOrder && handsChanged)
            return 100 + gain;
        if (state == TPSCustomer::kPay || state == TPSCustomer::kWaitDessert)
            return 80;
        return handsChanged ? 50 + gain : 0;
    }
    case kPSMainStation: {
        const auto* station = static_cast<TPSMainSt*>(object);
        if (station->IsRequestPending())
            return 70;
        if (!done || !handsChanged)
            return 0;
        if (station->GetState() == TPSMainSt::kEmpty)
            return 25 + gain;
        return 30 + gain;
    }
    case kPSSupply: {
        const int item = object->GetItem().code;
        if (item == 100000 || item == 200000) {
            const TPSCook* cook = mLevel.GetCook();
            return done && Lacking(item) > 0 && cook && cook->GetOrders().size() < 2 ? 20 : 0;
        }
        const int product = ProductOfRaw(item);
        if (!done || !handsChanged || (product && Lacking(product) <= 0))
            return 0;
        return 15 + gain;
    }
    default: return done && handsChanged ? gain : 0;
    }
}

int TPSLevelBot::HandsValue(const sPSItemInfo& first, const sPSItemInfo& second) const
{
    std::vector<int> orders;
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (const TPSCustomer* guest = seat->GetCustomer(); guest && guest->GetState() == TPSCustomer::kWaitOrder)
            orders.push_back(seat->GetItem().code);
    int value = 0;
    for (const sPSItemInfo* hand : {&first, &second}) {
        const int code = hand->code;
        if (code == 0)
            continue;
        if (code == kMoney || code == kDirtyGlass || code == kDirtyPlate) {
            value -= 3;
            continue;
        }
        int best = -5; // nobody wants it
        for (int order : orders) {
            if (code == order)
                best = std::max(best, 40);
            else if (IsDish(code) && TPSTansy::DoCheckItemIsOrdered(order, code))
                best = std::max(best, 10 * int(Parts(code).size()));
            else if (!IsDish(code)) {
                const std::list<int> wanted = Parts(order);
                for (int part : Parts(code))
                    if (std::find(wanted.begin(), wanted.end(), part) != wanted.end())
                        best = std::max(best, 8);
            }
        }
        value += best;
    }
    return value;
}

int TPSLevelBot::Lacking(int product) const
{
    int count = 0;
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (const TPSCustomer* guest = seat->GetCustomer(); guest && guest->GetState() == TPSCustomer::kWaitOrder)
            for (int part : Parts(seat->GetItem().code))
                count += part == product;
    const auto held = [&](int code) {
        for (int part : Parts(code))
            count -= part == product;
    };
    if (const TPSTansy* tansy = mLevel.GetTansy())
        for (int hand : {0, 1})
            held(tansy->GetItem(hand).code);
    for (TPSGameObject* object : mLevel.GetObjects()) {
        const int kind = object->GetObjectID();
        if (kind == kPSMainStation && static_cast<TPSMainSt*>(object)->GetState() != TPSMainSt::kBad)
            held(object->GetItem().code);
        else if (kind == kPSItemPlace)
            held(object->GetItem().code);
    }
    if (TPSCook* cook = mLevel.GetCook()) {
        for (int code : cook->GetOrders())
            held(code);
        held(cook->GetItem().code);
    }
    return count;
}

bool TPSLevelBot::Click(TPSGameObject* object)
{
    CV50::TPoint point;
    if (!PointOn(object, point))
        return false;
    mLevel.OnMouseMove(point);
    mLevel.OnMouseDown(point);
    mLevel.OnMouseUp(point);
    Pressed();
    return true;
}

bool TPSLevelBot::PointOn(TPSGameObject* object, CV50::TPoint& point)
{
    // A seat's outline changes with its guest; other objects keep the point found first.
    const bool seat = object->GetObjectID() == kPSCustomerPlace;
    if (auto known = mPoints.find(object); !seat && known != mPoints.end()) {
        mLevel.OnMouseMove(known->second);
        if (mLevel.GetHovered() == object) {
            point = known->second;
            return true;
        }
    }
    const CV50::TVec2 centre = seat ? static_cast<TPSCustomerPlace*>(object)->GetCustomerPosition() : object->GetPosition();
    const CV50::TPoint base(int(centre.x), int(centre.y) - (seat ? 60 : 0));
    std::vector<CV50::TPoint> offsets;
    for (int dy = -64; dy <= 64; dy += 8)
        for (int dx = -48; dx <= 48; dx += 8)
            offsets.emplace_back(dx, dy);
    // Nearest first, so the press lands well inside the object.
    std::stable_sort(offsets.begin(), offsets.end(), [](const CV50::TPoint& p, const CV50::TPoint& q) {
        return std::abs(p.x) + std::abs(p.y) < std::abs(q.x) + std::abs(q.y);
    });
    for (const CV50::TPoint& offset : offsets) {
        const CV50::TPoint candidate(base.x + offset.x, base.y + offset.y);
        mLevel.OnMouseMove(candidate);
        if (mLevel.GetHovered() == object) {
            point = candidate;
            if (!seat)
                mPoints[object] = candidate;
            return true;
        }
    }
    return false;
}

TBotResult TPSLevelBot::Play(TPSLevelRunner& runner, long maxFrames)
{
    TBotResult result;
    TPSLevel* level = runner.GetLevel();
    if (!level)
        return result;
    TPSLevelBot bot(*level);
    for (; result.frames < maxFrames && !level->Finished(); ++result.frames) {
        runner.Frame();
        bot.Step(TPSLevelRunner::kFrameTime);
    }
    const TUserData& user = runner.GetUser();
    result.finished = level->Finished();
    result.score = unsigned(std::max(0, int(user.mCurrentRecord.mLevelScore)));
    result.goal = user.GetLevelGoal();
    result.expert = user.GetLevelExpert();
    result.clicks = bot.GetClicks();
    result.seated = bot.GetSeated();
    return result;
}
