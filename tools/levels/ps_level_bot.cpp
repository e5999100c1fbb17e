// TPSLevelBot: seating groups and choosing the heroine's next visit on the pirate ship.
#include "levels/ps_level_bot.h"

#include "levels/bot_mouse.h"
#include "render/animated_sprite.h"
#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/cola_st.h"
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
#include <map>
#include <vector>

namespace {

constexpr int kMoney = 1, kDirtyGlass = 2, kDirtyPlate = 3, kCola = 5, kColaIce = 6, kDessert = 9, kGlass = 10,
              kRawLeft = 12, kRawRight = 15, kRawBattered = 16, kPlate = 100, kLeftProduct = 1000,
              kRightProduct = 10000, kBatteredProduct = 20000, kSauceUnit = 1000000;
// The waiting line's places.
constexpr int kSlots = 3;
// Seconds the idle heroine stands with full hands and nothing worth a visit before she bins them.
constexpr float kStuckTime = 4.0f;

// The cooked product a raw item becomes at a fryer or grill (0: not a raw item).
int ProductOfRaw(int code)
{
    return code == kRawLeft ? kLeftProduct : code == kRawRight ? kRightProduct : code == kRawBattered ? kBatteredProduct : 0;
}

bool IsDish(int code)
{
    return code >= kPlate && code % 1000 == kPlate;
}

// The parts an item stands for or an order needs: a raw item its product, a cola on ice the cola
// and the glass of ice, a dish its cooked parts and its sauce.
std::list<int> Parts(int code)
{
    if (const int product = ProductOfRaw(code))
        return {product};
    if (code == kColaIce)
        return {kCola, kGlass};
    if (code == kCola || code == kGlass || code == kDessert)
        return {code};
    if (code < kPlate)
        return {};
    std::list<int> parts = TPSKitchenProcessor::Components(code);
    if (code >= kSauceUnit)
        parts.push_back(code / kSauceUnit * kSauceUnit);
    return parts;
}

} // namespace

TPSLevelBot::TPSLevelBot(TPSLevel& level, TMouseDoor& door) : mLevel(level), mDoor(door) {}

void TPSLevelBot::Step(float dt)
{
    if (dt <= 0.0f)
        return;
    mTime += dt;
    const bool dragging = !mDragged.empty() && !mDoor.Free();
    mDoor.Step(dt);
    if (dragging && mDoor.Free())
        DragDone();
    if (mAsked && mDoor.Free())
        ClickDone();
    if (!mDoor.Free())
        return;
    if (SeatAGroup())
        return;
    Serve();
}

bool TPSLevelBot::SeatAGroup()
{
    // A locked line only lets no one else come; a group waiting in it may still be seated.
    TPSCustomerQueue* queue = mLevel.GetQueue();
    if (!queue)
        return false;
    const std::vector<TPSCustomerPlace*>& seats = mLevel.GetSeats();
    for (int slot = 0; slot < kSlots; ++slot) {
        TPSCustomerGroup* group = queue->GetSlot(slot);
        if (!group || group->mLocked)
            continue;
        const std::vector<TPSCustomer*>& members = group->GetCustomers();
        if (members.empty() || !std::all_of(members.begin(), members.end(),
                                            [](const TPSCustomer* c) { return c->GetState() == TPSCustomer::kWait; }))
            continue;
        if (!mDoor.Seen(group))
            continue;
        // The first table (two seats side by side) with room for the whole group; a single
        // guest takes any free seat, one of its colour first.
        TPSCustomerPlace* target = nullptr;
        const size_t size = members.size();
        for (size_t i = 0; i < seats.size() && !target; ++i) {
            if (seats[i]->GetCustomer() || !mDoor.Seen(seats[i]))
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
                if (!seat->GetCustomer() && mDoor.Seen(seat)) {
                    target = seat;
                    break;
                }
        if (!target)
            return false;
        // From the first member's body to the seat's chair.
        CV50::TRect body, chair;
        if (!TBotAim::Rect(members.front()->GetBody(), body) || !TBotAim::Rect(target->GetChairSprite(), chair) ||
            !mDoor.Drag(group, TBotAim::Try(body, 0), target, TBotAim::Try(chair, 0)))
            return false;
        mDragged.assign(members.begin(), members.end());
        return true;
    }
    return false;
}

void TPSLevelBot::DragDone()
{
    for (const TPSCustomerPlace* seat : mLevel.GetSeats())
        mSeated += std::count(mDragged.begin(), mDragged.end(), seat->GetCustomer()) > 0;
    mDragged.clear();
}

bool TPSLevelBot::Serve()
{
    TPSTansy* tansy = mLevel.GetTansy();
    if (!tansy)
        return false;
    // Her errands: where she goes and the clicks queued behind it, as her marks show.
    std::vector<const TPSGameObject*> errands(tansy->GetChain().begin(), tansy->GetChain().end());
    if (tansy->GetTarget())
        errands.push_back(tansy->GetTarget());
    const bool walking = !mDoor.HeroineIdle();
    if (walking) {
        mStuckSince = mTime;
        // A player who clicks ahead adds errands while she walks; the fast one waits.
        if (errands.empty() || int(errands.size()) > mDoor.GetPace().queueAhead)
            return false;
    } else if (!mDoor.HeroineSeenIdle()) {
        return false; // a person sees her stand still before sending her on
    }
    const sPSItemInfo first = tansy->GetItem(0), second = tansy->GetItem(1);
    ReadOrders();
    TPSGameObject* best = nullptr;
    TPSGameObject* bin = nullptr;
    int bestWorth = 0;
    for (TPSGameObject* object : mLevel.GetObjects()) {
        if (object->mLocked || std::find(errands.begin(), errands.end(), object) != errands.end())
            continue;
        if (object->GetObjectID() == kPSTrash)
            bin = object;
        const int worth = Worth(object, first, second);
        if (worth > bestWorth) {
            bestWorth = worth;
            best = object;
        }
    }
    if (!best && !walking && first.code != 0 && second.code != 0) {
        // Both hands full, nothing to do with them and nothing on its way for them: a person
        // empties them into the bin.
        if (mTime - mStuckSince < kStuckTime || Awaited(first) || Awaited(second))
            return false;
        best = bin;
    }
    if (!walking)
        mStuckSince = mTime;
    return best && Click(best);
}

void TPSLevelBot::ReadOrders()
{
    mOrders.clear();
    mUrgency.clear();
    const auto add = [this](int code, int hearts) {
        mOrders.push_back(code);
        mUrgency.push_back(std::max(0, TPSCustomer::kMaxHearts - hearts));
    };
    for (TPSCustomerPlace* seat : mLevel.GetSeats())
        if (const TPSCustomer* guest = seat->GetCustomer()) {
            if (guest->GetState() == TPSCustomer::kWaitDish)
                add(seat->GetItem().code, guest->GetHearts());
            else if (guest->GetState() == TPSCustomer::kWaitDessert)
                add(kDessert, guest->GetHearts());
        }
    if (TPSCarPlace* window = mLevel.GetCarPlace(); window && CarWaits(*window))
        for (const sPSItemInfo& order : {window->GetItem(), window->GetItem2(), window->GetItem3()})
            if (order.code != 0)
                add(order.code, window->GetCar()->GetHearts());
}

bool TPSLevelBot::CarWaits(TPSCarPlace& window)
{
    const TPSCar* car = window.GetCar();
    return car && (car->GetState() == TPSCar::kAtWindow ||
                   (car->GetState() == TPSCar::kGlad && car->GetOldState() == TPSCar::kAtWindow));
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
        // A dirty dish taken: into a hand, or, with the juggler bought, straight into the bin
        // (her hands stay as they were).
        if (done && static_cast<TPSCustomerPlace*>(object)->DirtyPlate())
            return 50 + gain;
        if (!guest || !done)
            return 0;
        const int state = guest->GetState();
        // Serving: the more impatient the guest, the more the dish handed over was worth.
        if ((state == TPSCustomer::kWaitDish || state == TPSCustomer::kWaitDessert) && handsChanged)
            return 100 - gain;
        // A guest who wants a dessert waits for it to be fetched (and pays when tired of waiting).
        if (state == TPSCustomer::kWaitDessert)
            return 0;
        if (state == TPSCustomer::kWaitPay)
            return 80;
        if (state == TPSCustomer::kPhoto)
            return 60;
        return handsChanged ? 50 + gain : 0;
    }
    case kPSCarPlace: {
        // The window's check says only whether the car takes something: the hands it would
        // empty are those holding a code the car's bubble shows.
        if (!done)
            return 0;
        std::vector<int> wanted;
        const TPSCar* car = static_cast<TPSCarPlace*>(object)->GetCar();
        if (car)
            wanted.assign(car->GetOrders().begin(), car->GetOrders().end());
        a = first;
        b = second;
        for (sPSItemInfo* hand : {&a, &b})
            if (auto order = std::find(wanted.begin(), wanted.end(), hand->code); order != wanted.end()) {
                wanted.erase(order);
                hand->Clear();
            }
        if (a == first && b == second)
            return 0;
        return 100 - (HandsValue(a, b) - HandsValue(first, second));
    }
    case kPSMainStation: {
        const auto* station = static_cast<TPSMainSt*>(object);
        if (station->IsRequestPending())
            return 70;
        if (!done || !handsChanged)
            return 0;
        if (station->GetState() == TPSMainSt::kEmpty) {
            // A raw fish meant for a battered order gets its batter first.
            const int fishBefore = (first.code == kRawRight) + (second.code == kRawRight);
            const int fishAfter = (a.code == kRawRight) + (b.code == kRawRight);
            if (fishAfter < fishBefore && Lacking(kRightProduct) + fishBefore <= 0)
                return 0;
            return 25 + gain;
        }
        return 30 + gain;
    }
    case kPSCola: {
        const int state = static_cast<TPSColaSt*>(object)->GetState();
        if (state == TPSColaSt::kEmpty)
            return done && Lacking(kCola) > 0 ? 20 : 0;
        return done && handsChanged && gain > 0 ? 15 + gain : 0;
    }
    case kPSSupply: {
        const int item = object->GetItem().code;
        if (item == 100000 || item == 200000) {
            const TPSCook* cook = mLevel.GetCook();
            return done && Lacking(item) > 0 && cook && cook->GetOrders().size() < 2 ? 20 : 0;
        }
        // A raw fish is fetched for a grilled or a battered one.
        const std::list<int> parts = Parts(item);
        const bool lacking = item == kRawRight ? Lacking(kRightProduct) > 0 || Lacking(kBatteredProduct) > 0
                                               : std::all_of(parts.begin(), parts.end(),
                                                             [this](int part) { return Lacking(part) > 0; });
        if (!lacking || !done || !handsChanged)
            return 0;
        // Battering the fish in hand for a battered order beats grilling it plain.
        if (item == kRawBattered)
            return FreeStationTakes(a, b) ? 30 : 0;
        if (gain <= 0)
            return 0;
        // Something else fetched keeps a hand free for the raw items and products still to
        // come, unless the hands then hold only finished orders.
        const bool handWasFree = first.code == 0 || second.code == 0;
        if (!ProductOfRaw(item) && handWasFree && a.code != 0 && b.code != 0 && !(Ordered(a.code) && Ordered(b.code)))
            return 0;
        // A raw item is fetched only for a free fryer or grill, one at a time: a hand kept
        // waiting with it serves nobody.
        if (ProductOfRaw(item) && (ProductOfRaw(first.code) || ProductOfRaw(second.code) || !FreeStationTakes(a, b)))
            return 0;
        return 15 + gain;
    }
    case kPSTrash: {
        if (!done || !handsChanged || gain <= 0)
            return 0;
        // Binning only what nobody wants frees a hand for the orders: worth a walk soon.
        // (The bin takes the waste alone when there is some, both hands otherwise.)
        const auto wanted = [this](const sPSItemInfo& hand) {
            return hand.code != 0 && HandsValue(hand, sPSItemInfo()) >= 0;
        };
        const bool emptied = a.code == 0 && b.code == 0;
        return emptied && (wanted(first) || wanted(second)) ? gain : 30 + gain;
    }
    default:
        // Taking a ready part some order needs (the cook's place, the holder) comes before
        // fetching more.
        return done && handsChanged && gain > 0 ? 30 + gain : 0;
    }
}

bool TPSLevelBot::Ordered(int code) const
{
    return std::find(mOrders.begin(), mOrders.end(), code) != mOrders.end();
}

bool TPSLevelBot::Awaited(const sPSItemInfo& hand) const
{
    const auto fits = [&](int part) {
        if (part == 0 || !TPSTansy::Stackable(hand, sPSItemInfo(part)))
            return false;
        return std::any_of(mOrders.begin(), mOrders.end(),
                           [&](int order) { return TPSTansy::DoCheckItemIsOrdered(order, hand.code + part); });
    };
    for (TPSGameObject* object : mLevel.GetObjects()) {
        const int kind = object->GetObjectID();
        if (kind == kPSMainStation) {
            // Only a part still cooking is worth the wait: a ready one the hands could take would
            // be worth a visit already, so one they cannot take is waited for in vain.
            const int code = object->GetItem().code;
            if (static_cast<TPSMainSt*>(object)->GetState() == TPSMainSt::kCooking &&
                fits(ProductOfRaw(code) ? ProductOfRaw(code) : code))
                return true;
        } else if (kind == kPSCola && hand.code == kGlass &&
                   static_cast<TPSColaSt*>(object)->GetState() != TPSColaSt::kEmpty) {
            return true;
        }
    }
    // A cook who stands with her dish done and no free place for it brings nothing until a
    // place is emptied: her orders are not worth the wait then.
    if (const TPSCook* cook = mLevel.GetCook(); cook && cook->GetState() != TPSCook::kReady)
        return std::any_of(cook->GetOrders().begin(), cook->GetOrders().end(), fits);
    return false;
}

bool TPSLevelBot::FreeStationTakes(const sPSItemInfo& first, const sPSItemInfo& second)
{
    TPSTansy* tansy = mLevel.GetTansy();
    for (TPSGameObject* object : mLevel.GetObjects()) {
        if (object->mLocked || object->GetObjectID() != kPSMainStation ||
            static_cast<TPSMainSt*>(object)->GetState() != TPSMainSt::kEmpty)
            continue;
        sPSItemInfo a = first, b = second;
        if (tansy->ProcessObject(object, a, b, true) && !(a == first && b == second))
            return true;
    }
    return false;
}

int TPSLevelBot::HandsValue(const sPSItemInfo& first, const sPSItemInfo& second) const
{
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
        // The guest losing patience first counts most.
        for (size_t i = 0; i < mOrders.size(); ++i) {
            const int order = mOrders[i], urgency = mUrgency[i];
            if (code == order)
                best = std::max(best, 40 + 2 * urgency);
            else if (IsDish(code) && TPSTansy::DoCheckItemIsOrdered(order, code))
                best = std::max(best, 8 * int(Parts(code).size()) + urgency);
            else if (!IsDish(code)) {
                const std::list<int> wanted = Parts(order);
                const auto needs = [&wanted](int part) { return std::find(wanted.begin(), wanted.end(), part) != wanted.end(); };
                for (int part : Parts(code))
                    if (needs(part))
                        best = std::max(best, 8 + urgency);
                // A raw fish still to be battered is half way there.
                if (code == kRawRight && needs(kBatteredProduct))
                    best = std::max(best, 4 + urgency);
            }
        }
        value += best;
    }
    return value;
}

int TPSLevelBot::Lacking(int part) const
{
    int count = 0;
    for (int order : mOrders)
        for (int needed : Parts(order))
            count += needed == part;
    const auto held = [&](int code) {
        for (int has : Parts(code))
            count -= has == part;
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
        else if (kind == kPSCola && static_cast<TPSColaSt*>(object)->GetState() != TPSColaSt::kEmpty)
            held(kCola);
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
    // A seat's chair, the car at the window; any other object's own pictures.
    CV50::TRect drawn;
    const int kind = object->GetObjectID();
    TPSCar* car = kind == kPSCarPlace ? static_cast<TPSCarPlace*>(object)->GetCar() : nullptr;
    const bool shown = kind == kPSCustomerPlace ? TBotAim::Rect(static_cast<TPSCustomerPlace*>(object)->GetChairSprite(), drawn)
                       : car                    ? TBotAim::Rect(car->GetCarSprite(), drawn)
                                                : mAim.Drawn(object, object->GetPosition(),
                                                             [object](const CV50::TVec2& at) { object->SetPosition(at); }, drawn);
    if (!shown || !mDoor.Click(object, TBotAim::Try(drawn, mMisses[object])))
        return false;
    mAsked = object;
    mAskedPresses = mDoor.GetPresses();
    return true;
}

void TPSLevelBot::ClickDone()
{
    // A press takes when the heroine marks the object as an errand; one that did not is tried
    // elsewhere on the picture next time.
    const TPSTansy* tansy = mLevel.GetTansy();
    const bool took = tansy && (tansy->GetTarget() == mAsked ||
                                std::find(tansy->GetChain().begin(), tansy->GetChain().end(), mAsked) != tansy->GetChain().end());
    if (mDoor.GetPresses() > mAskedPresses && !took)
        ++mMisses[mAsked];
    mAsked = nullptr;
}

TBotResult TPSLevelBot::Play(TPSLevelRunner& runner, const TPace& pace, uint32_t seed, long maxFrames)
{
    TBotResult result;
    TPSLevel* level = runner.GetLevel();
    if (!level)
        return result;
    TPSLevelMouse mouse(*level);
    TMouseDoor door(mouse, TBotSight::Of(*level), pace, seed);
    TPSLevelBot bot(*level, door);
    for (; result.frames < maxFrames && !level->Finished(); ++result.frames) {
        runner.Frame();
        bot.Step(TPSLevelRunner::kFrameTime);
    }
    return bot.Result(result.frames);
}

TBotResult TPSLevelBot::Result(long frames) const
{
    TBotResult result;
    result.frames = frames;
    result.finished = mLevel.Finished();
    result.clicks = GetClicks();
    result.seated = GetSeated();
    if (const TUserData* user = TUserData::GetInstance()) {
        result.score = unsigned(std::max(0, int(user->mCurrentRecord.mLevelScore)));
        result.goal = user->GetLevelGoal();
        result.expert = user->GetLevelExpert();
    }
    result.TakeLosses();
    return result;
}
