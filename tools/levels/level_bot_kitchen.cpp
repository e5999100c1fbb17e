// TLevelBot: the heroine's errands. Whenever she stands idle (no target, no check mark left) the
// bot sends her on one errand, the most pressing first: throw away what nobody wants, serve a
// finished dish, take a cooked product onto a dish on its way to an order before it burns, clear
// a burnt stove, collect money, clear a dirty table, fetch the base a cooking product goes onto,
// and keep the stations cooking what the waiting orders still lack. It weighs a pick-up by the
// kitchen's own rules (the cooking manager says which hand takes a product and whether it may),
// as a player knows them.
#include "levels/level_bot.h"

#include "levels/bot_mouse.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/station.h"

#include <algorithm>
#include <string>

namespace {

// How far around an object's position a point that points at it is looked for, and in what steps.
constexpr int kPointReach = 120;
constexpr int kPointStep = 6;
// A dish finished for an order counts this much more than its products.
constexpr int kFinishedBonus = 10;

bool Dirty(const TLRDish& dish)
{
    return dish.GetOrder().FindProduct(kProductDirtyPlate) || dish.GetOrder().FindProduct(kProductDirtyGlass);
}

// What the bin takes: dirty plates and glasses, and burnt food.
bool ForTheBin(const TLRDish& dish)
{
    if (Dirty(dish))
        return true;
    for (const eProduct product : dish.GetOrder()) {
        const std::string name = Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "_bad") == 0)
            return true;
    }
    return false;
}

// The hands after taking the product by the kitchen's rules; false when she may not take it.
bool Take(const TLRDish (&hands)[2], eProduct product, TLRDish (&after)[2])
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    after[0] = hands[0];
    after[1] = hands[1];
    return cooking && product != kProductNone && cooking->PerformAction(after[0], after[1], product, false);
}

const TLRStation* Station(const TBotKitchenView& seen)
{
    return seen.role == TBotKitchenView::kStation ? dynamic_cast<const TLRStation*>(seen.object) : nullptr;
}

} // namespace

int TLevelBot::Value(const TBotView& view, const TLRDish (&hands)[2])
{
    int value = 0;
    for (const TLRDish& hand : hands) {
        int best = 0;
        for (const TBotSeatView& seat : view.seats)
            if (!hand.GetOrder().empty() && !seat.order.empty() && seat.order.Contain(hand.GetOrder()))
                best = std::max(best, int(hand.GetOrder().size()) +
                                          (seat.order.Compare(hand.GetOrder()) ? kFinishedBonus : 0));
        value += best;
    }
    return value;
}

bool TLevelBot::Wanted(const TBotView& view, const TLRDish& dish)
{
    if (dish.GetOrder().empty() || Dirty(dish))
        return false;
    for (const TBotSeatView& seat : view.seats)
        if (!seat.order.empty() && seat.order.Contain(dish.GetOrder()))
            return true;
    // A raw product alone is on its way into a station.
    if (dish.GetOrder().size() == 1)
        for (const TBotKitchenView& seen : view.kitchen)
            if (const TLRStation* station = Station(seen))
                if (station->IsRawType(*dish.GetOrder().begin()))
                    return true;
    return false;
}

bool TLevelBot::Serve(const TBotView& view)
{
    const TLRDish(&hands)[2] = view.hands;
    const bool freeHand = hands[0].GetOrder().empty() || hands[1].GetOrder().empty();
    const auto find = [&view](TBotKitchenView::eRole role) -> const TBotKitchenView* {
        for (const TBotKitchenView& seen : view.kitchen)
            if (seen.role == role)
                return &seen;
        return nullptr;
    };

    // Dirty items and burnt food that nobody wants go into the bin (it takes nothing else).
    if (const TBotKitchenView* bin = find(TBotKitchenView::kTrashbin))
        for (const TLRDish& hand : hands)
            if (ForTheBin(hand) && !Wanted(view, hand))
                return Send(bin->object);
    // A finished dish to the guest who has waited with the fewest hearts.
    const TBotSeatView* serve = nullptr;
    for (const TBotSeatView& seat : view.seats)
        for (const TLRDish& hand : hands)
            if (!seat.order.empty() && seat.order.Compare(hand.GetOrder()) && (!serve || seat.hearts < serve->hearts))
                serve = &seat;
    if (serve)
        return Send(serve->seat);
    // A cooked product onto a dish on its way to an order, before it burns.
    const int now = Value(view, hands);
    for (const TBotKitchenView& seen : view.kitchen) {
        TLRDish after[2];
        if (seen.ready && Take(hands, seen.product, after) && Value(view, after) > now)
            return Send(seen.object);
    }
    if (freeHand)
        for (const TBotKitchenView& seen : view.kitchen)
            if (seen.burnt)
                return Send(seen.object); // the burnt product off the stove, then into the bin
    // Both hands full: a raw product goes into a free station that cooks it, so a hand is free.
    if (!freeHand)
        for (const TLRDish& hand : hands)
            for (const TBotKitchenView& seen : view.kitchen)
                if (const TLRStation* station = Station(seen); station && hand.GetOrder().size() == 1 &&
                                                               !seen.working && station->IsEmpty() &&
                                                               station->IsRawType(*hand.GetOrder().begin()))
                    return Send(seen.object);
    for (const TBotSeatView& seat : view.seats)
        if (seat.waitPay)
            return Send(seat.seat);
    if (freeHand)
        for (const TBotSeatView& seat : view.seats)
            if (seat.dirty)
                return Send(seat.seat);
    // The base a cooked or cooking product goes onto, while no held dish waits for it. With a
    // hand already full only for a product cooked now: a base cannot be thrown away, and two
    // bases waiting for products that burn meanwhile would leave no hand to clear the stove.
    const bool handsEmpty = hands[0].GetOrder().empty() && hands[1].GetOrder().empty();
    for (const TBotKitchenView& coming : view.kitchen) {
        if (!freeHand || !(coming.ready || (coming.working && handsEmpty)) || coming.product == kProductNone)
            continue;
        TLRDish with[2];
        if (Take(hands, coming.product, with) && Value(view, with) > now)
            continue; // a held dish takes it already
        for (const TBotKitchenView& source : view.kitchen) {
            TLRDish based[2], finished[2];
            if (source.role == TBotKitchenView::kSource && Take(hands, source.product, based) &&
                Value(view, based) > now && Take(based, coming.product, finished) && Value(view, finished) > Value(view, based))
                return Send(source.object);
        }
    }
    return Produce(view, freeHand);
}

bool TLevelBot::Produce(const TBotView& view, bool freeHand)
{
    const TLRDish(&hands)[2] = view.hands;
    const auto holdsOnly = [&hands](eProduct product) {
        for (const TLRDish& hand : hands)
            if (hand.GetOrder().size() == 1 && hand.GetOrder().FindProduct(product))
                return true;
        return false;
    };
    for (const TBotSeatView& seat : view.seats) {
        for (const eProduct product : seat.order) {
            // Products a crate gives are fetched when a dish needs them; the rest is cooked.
            const auto madeAt = std::find_if(view.kitchen.begin(), view.kitchen.end(), [&](const TBotKitchenView& seen) {
                const TLRStation* station = Station(seen);
                return station && station->IsProductType(product);
            });
            if (madeAt == view.kitchen.end())
                continue;
            // How many orders lack it, against what is held, cooking, cooked or ordered from a cook.
            int demand = 0, supply = 0;
            for (const TBotSeatView& other : view.seats)
                demand += other.order.FindProduct(product);
            for (const TLRDish& hand : hands)
                supply += hand.GetOrder().FindProduct(product) ||
                          (hand.GetOrder().size() == 1 && Station(*madeAt)->WhatNeed(product) == *hand.GetOrder().begin());
            for (const TBotKitchenView& seen : view.kitchen) {
                supply += seen.role == TBotKitchenView::kStation && seen.product == product;
                if (seen.role == TBotKitchenView::kTrigger && Station(*madeAt)->WhatNeed(product) == seen.product)
                    supply += seen.queued;
            }
            if (demand <= supply)
                continue;
            for (const TBotKitchenView& seen : view.kitchen) {
                const TLRStation* station = Station(seen);
                if (!station || !station->IsProductType(product) || seen.working || !station->IsEmpty())
                    continue;
                const eProduct raw = station->WhatNeed(product);
                if (holdsOnly(raw))
                    return Send(seen.object);
                if (Fetch(view, raw, freeHand))
                    return true;
            }
        }
    }
    return false;
}

bool TLevelBot::Fetch(const TBotView& view, eProduct raw, bool freeHand)
{
    for (const TBotKitchenView& seen : view.kitchen) {
        if (seen.product != raw)
            continue;
        // A cook's order button needs no hands.
        if (seen.role == TBotKitchenView::kTrigger)
            return Send(seen.object);
        if (freeHand && (seen.role == TBotKitchenView::kSource || (seen.role == TBotKitchenView::kTray && seen.portions > 0)))
            return Send(seen.object);
    }
    // An empty tray fills from its chopper: raw meat into it.
    for (const TBotKitchenView& tray : view.kitchen) {
        if (tray.role != TBotKitchenView::kTray || tray.product != raw || tray.portions > 0)
            continue;
        for (const TBotKitchenView& chopper : view.kitchen) {
            const TLRStation* station = Station(chopper);
            if (!station || !station->IsObjectID(kObjectMeatChopper) || chopper.working)
                continue;
            for (const TLRDish& hand : view.hands)
                if (hand.GetOrder().size() == 1 && station->IsRawType(*hand.GetOrder().begin()))
                    return Send(chopper.object);
            for (const TBotKitchenView& source : view.kitchen)
                if (freeHand && source.role == TBotKitchenView::kSource && station->IsRawType(source.product))
                    return Send(source.object);
        }
    }
    return false;
}

bool TLevelBot::Send(TLRObject* object)
{
    CV50::TPoint point;
    if (!ObjectPoint(object, point))
        return false;
    mMouse.Press(point);
    mMouse.Release(point);
    Pressed();
    return true;
}

bool TLevelBot::ObjectPoint(TLRObject* object, CV50::TPoint& point)
{
    const auto cached = mObjectPoints.find(object);
    if (cached != mObjectPoints.end()) {
        point = cached->second;
        mMouse.Move(point);
        if (mLevel.GetPointedObject() == object)
            return true;
    }
    // The point nearest the object's position where the level points at it.
    const CV50::TVec2 centre = object->GetPosition();
    bool found = false;
    int nearest = 0;
    for (int dy = -kPointReach; dy <= kPointReach; dy += kPointStep)
        for (int dx = -kPointReach; dx <= kPointReach; dx += kPointStep) {
            const int distance = dx * dx + dy * dy;
            if (found && distance >= nearest)
                continue;
            const CV50::TPoint p(int(centre.x) + dx, int(centre.y) + dy);
            mMouse.Move(p);
            if (mLevel.GetPointedObject() == object) {
                found = true;
                nearest = distance;
                point = p;
            }
        }
    if (!found)
        return false;
    mObjectPoints[object] = point;
    mMouse.Move(point);
    return true;
}
