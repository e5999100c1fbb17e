// TLevelBot: the heroine's errands. Whenever she stands idle (no target, no check mark left) the
// bot sends her on one errand, the most pressing first: throw away what nobody wants, spice and
// serve a finished dish (at a seat or at the car's window), take the dish of the day or a shelf's
// dish where an order wants it, take a cooked product or a crate's, place's or blender's onto a
// dish on its way to an order before it burns or spoils, clear a burnt stove, answer a stove's
// quality request, start what a car's order lacks once it has waited half its patience, collect
// money, clear a dirty table, call the apprentice, play the juke box for
// unhappy guests, fetch the base a cooking product goes onto, keep the stations and the cooks'
// tickets going for what the waiting orders still lack (the parts nothing supplies yet first; a
// raw product already in hand into its station before anything else is fetched),
// and park a dish on a free shelf when both hands are full; hands full of dishes nothing can come
// onto are emptied into the bin after a moment, unless a guest waits for one of them. Each hand
// works toward an order of its own. A burner's request is answered by a click alone, whatever
// she is doing. It weighs a pick-up by the
// kitchen's own rules (the cooking manager says which hand takes a product and whether it may; a
// station she visits takes a raw product she holds that it cooks before it gives its own), as a
// player knows them.
#include "levels/level_bot.h"

#include "levels/bot_mouse.h"
#include "render/animated_sprite.h"
#include "restaurant/car.h"
#include "restaurant/car_place.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/customer.h"
#include "restaurant/customer_place.h"
#include "restaurant/level.h"
#include "restaurant/primus.h"
#include "restaurant/quality_request.h"
#include "restaurant/tansy.h"
#include "restaurant/station.h"

#include <algorithm>
#include <string>

namespace {

// A dish finished for an order counts this much more than its products.
constexpr int kFinishedBonus = 10;
// A car's plate is served before a seated guest's with up to this many hearts fewer.
constexpr int kCarUrgency = 10;
// The juke box is played for a seated guest with this many hearts or fewer.
constexpr int kJukeboxHearts = 3;

bool Dirty(const TLRDish& dish)
{
    return dish.GetOrder().FindProduct(kProductDirtyPlate) || dish.GetOrder().FindProduct(kProductDirtyGlass);
}

// Burnt food: a product named "..._bad".
bool Burnt(const TLRDish& dish)
{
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

// The hands after taking a whole dish (a shelf's, the board's) by the kitchen's rules: onto a
// held dish, or into a free hand; false when she may not take it.
bool TakeDish(const TLRDish (&hands)[2], const TLRDish& dish, TLRDish (&after)[2])
{
    TLRCookingManager* cooking = TLRCookingManager::GetInstance();
    after[0] = hands[0];
    after[1] = hands[1];
    if (!cooking || dish.GetOrder().empty())
        return false;
    if (cooking->PerformAction(after[0], after[1], dish))
        return true;
    for (TLRDish& hand : after)
        if (hand.GetOrder().empty()) {
            hand = dish;
            return true;
        }
    return false;
}

int Filled(const TLRDish (&hands)[2])
{
    return int(!hands[0].GetOrder().empty()) + int(!hands[1].GetOrder().empty());
}

const TLRStation* Station(const TBotKitchenView& seen)
{
    return seen.role == TBotKitchenView::kStation ? dynamic_cast<const TLRStation*>(seen.object) : nullptr;
}

// The station makes of the raw product something a waiting order holds (the chopper feeds the
// stoves).
bool Cooks(const TBotView& view, const TLRStation& station, eProduct raw)
{
    if (station.IsObjectID(kObjectMeatChopper))
        return true;
    const eProduct cooked = station.WhatCook(raw);
    return std::any_of(view.orders.begin(), view.orders.end(),
                       [cooked](const TBotOrderView& wanted) { return wanted.order.FindProduct(cooked); });
}

// A station that makes the product and stands empty and idle, or null.
const TBotKitchenView* FreeStation(const TBotView& view, eProduct product)
{
    for (const TBotKitchenView& seen : view.kitchen)
        if (const TLRStation* station = Station(seen);
            station && station->IsProductType(product) && !seen.working && station->IsEmpty())
            return &seen;
    return nullptr;
}

// A visit to the idle station would put a raw product held alone into it (a station takes a
// raw product it cooks before it gives its own) that no waiting order wants cooked there.
bool Swallows(const TBotView& view, const TBotKitchenView& seen, const TLRDish (&hands)[2])
{
    const TLRStation* station = Station(seen);
    if (!station || seen.working)
        return false;
    for (const TLRDish& hand : hands)
        if (hand.GetOrder().size() == 1 && station->IsRawType(*hand.GetOrder().begin()) &&
            !Cooks(view, *station, *hand.GetOrder().begin()))
            return true;
    return false;
}

// An idle station that makes the product but holds what no waiting order wants (a cooked product
// nobody ordered, or burnt food), or null.
const TBotKitchenView* Clogged(const TBotView& view, eProduct product)
{
    const auto wanted = [&view](eProduct cooked) {
        return std::any_of(view.orders.begin(), view.orders.end(),
                           [cooked](const TBotOrderView& order) { return order.order.FindProduct(cooked); });
    };
    for (const TBotKitchenView& seen : view.kitchen)
        if (const TLRStation* station = Station(seen);
            station && station->IsProductType(product) && ((seen.ready && !wanted(seen.product)) || seen.burnt))
            return &seen;
    return nullptr;
}

// What a cook's ticket brings: the product a station (her burner) cooks from it, else the
// ticket's own product.
eProduct Brings(const TBotView& view, const TBotKitchenView& ticket)
{
    for (const TBotKitchenView& seen : view.kitchen)
        if (const TLRStation* station = Station(seen); station && station->IsRawType(ticket.product))
            return station->WhatCook(ticket.product);
    return ticket.product;
}

// Some waiting order is exactly this dish.
bool Finished(const TBotView& view, const TLRDish& dish)
{
    return !dish.GetOrder().empty() && std::any_of(view.orders.begin(), view.orders.end(), [&dish](const TBotOrderView& o) {
        return o.order.Compare(dish.GetOrder());
    });
}

// Some guest waits for exactly this dish: a waiting order, or the order of a guest who makes or
// hears a noise a moment (the bubble comes back after it).
bool Awaited(const TBotView& view, const TLRDish& dish)
{
    return Finished(view, dish) || std::any_of(view.seats.begin(), view.seats.end(), [&dish](const TBotSeatView& seen) {
               return seen.guest && seen.state >= TLRCustomer::kNoise && seen.state <= TLRCustomer::kPhoto &&
                      !dish.GetOrder().empty() && seen.guest->GetOrder().Compare(dish.GetOrder());
           });
}

} // namespace

int TLevelBot::Value(const TBotView& view, const TLRDish (&hands)[2])
{
    // What a hand's dish is worth toward one waiting order.
    const auto worth = [](const TLRDish& hand, const TBotOrderView& wanted) {
        if (hand.GetOrder().empty() || !wanted.order.Contain(hand.GetOrder()))
            return 0;
        return int(hand.GetOrder().size()) + (wanted.order.Compare(hand.GetOrder()) ? kFinishedBonus : 0);
    };
    // Each hand works toward an order of its own: two dishes begun for one guest feed only one.
    const size_t none = view.orders.size();
    int best = 0;
    for (size_t first = 0; first <= none; ++first)
        for (size_t second = 0; second <= none; ++second) {
            if (first == second && first != none)
                continue;
            const int value = (first != none ? worth(hands[0], view.orders[first]) : 0) +
                              (second != none ? worth(hands[1], view.orders[second]) : 0);
            best = std::max(best, value);
        }
    return best;
}

bool TLevelBot::Wanted(const TBotView& view, const TLRDish& dish)
{
    if (dish.GetOrder().empty() || Dirty(dish))
        return false;
    for (const TBotOrderView& wanted : view.orders)
        if (wanted.order.Contain(dish.GetOrder()))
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

    // Dirty items and burnt food go into the bin, and so does a dish no waiting order has wanted
    // for a while (a guest's bubble is hidden for a moment while she reacts to a dish). The bin
    // empties both hands unless one holds a lone dirty or burnt item: a dish some order wants
    // in the other hand is served first.
    bool unwanted = false;
    for (int h = 0; h < 2; ++h) {
        const TLRDish& hand = hands[h];
        if (hand.GetOrder().empty() || Wanted(view, hand))
            continue;
        unwanted = true;
        if (mUnwantedSince < 0.0f)
            mUnwantedSince = mTime;
        const bool alone = hand.GetOrder().size() == 1 && (Dirty(hand) || Burnt(hand));
        const TLRDish& other = hands[1 - h];
        const bool otherLost = other.GetOrder().empty() || !Wanted(view, other);
        if (const TBotKitchenView* bin = find(TBotKitchenView::kTrashbin);
            bin && (alone || (otherLost && (Dirty(hand) || Burnt(hand) || mTime - mUnwantedSince >= kUnwantedWait))))
            return Send(bin->object);
    }
    if (!unwanted)
        mUnwantedSince = -1.0f;
    // A finished dish gets the chili's spice when the shaker is ready, then goes to the guest (or
    // the car) who has waited with the fewest hearts.
    if (const TBotKitchenView* chili = find(TBotKitchenView::kChili); chili && mLevel.GetTansy())
        for (const TLRDish& hand : hands)
            if (Finished(view, hand) && mLevel.GetTansy()->CanTakeChili(hand))
                return Send(chili->object);
    const TBotOrderView* serve = nullptr;
    const auto urgency = [](const TBotOrderView& wanted) {
        // A car drives off with none of its plates paid: it comes first.
        return wanted.hearts - (wanted.at->GetObjectID() == kObjectCarPlace ? kCarUrgency : 0);
    };
    for (const TBotOrderView& wanted : view.orders)
        for (const TLRDish& hand : hands)
            if (wanted.order.Compare(hand.GetOrder()) && (!serve || urgency(wanted) < urgency(*serve)))
                serve = &wanted;
    if (serve)
        return Send(serve->at);
    // The board's dish of the day, or a shelf's dish, where a waiting order wants it.
    const int now = Value(view, hands);
    for (const TBotKitchenView& seen : view.kitchen) {
        TLRDish after[2];
        const bool offered = seen.role == TBotKitchenView::kHolder ||
                             (seen.role == TBotKitchenView::kDishOfTheDay && seen.portions > 0);
        // As a whole dish for an order, or joining a held one: a parked dish is not fetched back
        // only to be parked again.
        if (offered && TakeDish(hands, seen.dish, after) && Value(view, after) > now &&
            (Filled(after) == Filled(hands) || Finished(view, seen.dish)))
            return Send(seen.object);
    }
    // A cooked product onto a dish on its way to an order, before it burns; a crate's, place's or
    // blender's product when it finishes an order's dish or joins a held one.
    for (const TBotKitchenView& seen : view.kitchen) {
        TLRDish after[2];
        const bool fromSource = seen.role == TBotKitchenView::kSource && seen.product != kProductNone;
        if (!(seen.ready || fromSource) || !Take(hands, seen.product, after) || Value(view, after) <= now ||
            Swallows(view, seen, hands))
            continue;
        if (seen.ready || Filled(after) == Filled(hands) || Finished(view, after[0]) || Finished(view, after[1]))
            return Send(seen.object);
    }
    if (FreeTheHands(view) || FetchBase(view, true))
        return true;
    if (freeHand)
        for (const TBotKitchenView& seen : view.kitchen)
            if (seen.burnt)
                return Send(seen.object); // the burnt product off the stove, then into the bin
    // A stove's quality request, while it is up.
    if (const TBotKitchenView* request = find(TBotKitchenView::kRequest); request && !request->atOnce)
        return Send(request->object);
    // Both hands full: a raw product goes into a free station that cooks it into something an
    // order wants (the chopper fills the tray the stove cooks from), so a hand is free.
    if (!freeHand)
        for (const TLRDish& hand : hands)
            for (const TBotKitchenView& seen : view.kitchen)
                if (const TLRStation* station = Station(seen); station && hand.GetOrder().size() == 1 &&
                                                               !seen.working && station->IsEmpty() &&
                                                               station->IsRawType(*hand.GetOrder().begin()) &&
                                                               Cooks(view, *station, *hand.GetOrder().begin()))
                    return Send(seen.object);
    // A car drives off with none of its plates paid: once it has waited half its patience, what its
    // order still lacks is started before money is collected or a table cleared.
    if (freeHand) {
        TBotView forCar = view;
        std::erase_if(forCar.orders, [](const TBotOrderView& wanted) {
            return wanted.at->GetObjectID() != kObjectCarPlace || wanted.hearts > TLRCustomer::kMaxHearts / 2;
        });
        if (!forCar.orders.empty() && Produce(forCar, freeHand))
            return true;
    }
    for (const TBotSeatView& seat : view.seats)
        if (seat.waitPay)
            return Send(seat.seat);
    if (freeHand)
        for (const TBotSeatView& seat : view.seats)
            if (seat.dirty)
                return Send(seat.seat);
    // The apprentice while guests wait; the juke box when a guest is down to a few hearts.
    if (const TBotKitchenView* caller = find(TBotKitchenView::kHelpCaller); caller && !view.orders.empty())
        return Send(caller->object);
    if (const TBotKitchenView* jukebox = find(TBotKitchenView::kJukebox))
        for (const TBotSeatView& seat : view.seats)
            if (seat.guest && seat.hearts <= kJukeboxHearts)
                return Send(jukebox->object);
    // The base a cooked or cooking product goes onto, while no held dish waits for it.
    if (FetchBase(view, false))
        return true;
    return Produce(view, freeHand);
}

bool TLevelBot::FreeTheHands(const TBotView& view)
{
    // Both hands hold dishes that wait for a product only a free hand can fetch, and nothing
    // cooking or ordered will come onto them: rather than stand while the guests wait, she
    // orders what a cook's button brings onto them (it needs no hand), or else starts over (the
    // bin takes both). A dish a guest waits for is kept.
    bool stuck = Filled(view.hands) == 2 && !Awaited(view, view.hands[0]) && !Awaited(view, view.hands[1]);
    const int now = Value(view, view.hands);
    const TBotKitchenView* button = nullptr;
    for (const TBotKitchenView& seen : view.kitchen) {
        TLRDish after[2];
        // A cook's tickets count as what they bring, as soon as it comes onto a held dish, unless
        // the burner it goes onto holds what nobody wants (it comes only once a hand clears it).
        const bool ticket = seen.role == TBotKitchenView::kTrigger;
        const eProduct product = ticket ? Brings(view, seen) : seen.product;
        if (!(ticket || seen.working || seen.ready) || !Take(view.hands, product, after) || Value(view, after) <= now ||
            (ticket && !FreeStation(view, product) && Clogged(view, product)))
            continue;
        if (ticket && seen.queued == 0)
            button = button ? button : &seen;
        else
            stuck = false;
    }
    if (!stuck) {
        mStuckSince = -1.0f;
        return false;
    }
    if (button)
        return Send(button->object);
    if (mStuckSince < 0.0f)
        mStuckSince = mTime;
    for (const TBotKitchenView& seen : view.kitchen)
        if (seen.role == TBotKitchenView::kTrashbin && mTime - mStuckSince >= kStuckWait) {
            mStuckSince = -1.0f;
            return Send(seen.object);
        }
    return false;
}

bool TLevelBot::FetchBase(const TBotView& view, bool readyOnly)
{
    // With a hand already full only for a product cooked now: a base cannot be thrown away, and
    // two bases waiting for products that burn meanwhile would leave no hand to clear the stove.
    const TLRDish(&hands)[2] = view.hands;
    const bool freeHand = hands[0].GetOrder().empty() || hands[1].GetOrder().empty();
    const bool handsEmpty = hands[0].GetOrder().empty() && hands[1].GetOrder().empty();
    const int now = Value(view, hands);
    for (const TBotKitchenView& coming : view.kitchen) {
        if (!freeHand || !(coming.ready || (!readyOnly && coming.working && handsEmpty)) ||
            coming.product == kProductNone)
            continue;
        TLRDish with[2];
        if (Take(hands, coming.product, with) && Value(view, with) > now)
            continue; // a held dish takes it already
        for (const TBotKitchenView& source : view.kitchen) {
            TLRDish based[2], finished[2];
            // The product must go onto the base, not into a hand of its own.
            if (source.role == TBotKitchenView::kSource && Take(hands, source.product, based) &&
                Value(view, based) > now && Take(based, coming.product, finished) &&
                Filled(finished) == Filled(based) && Value(view, finished) > Value(view, based))
                return Send(source.object);
        }
    }
    return false;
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
    // Products nothing supplies yet come first, so the stations cook the parts of a dish side by
    // side rather than one part twice.
    for (const bool firstSupply : {true, false})
    for (const TBotOrderView& wanted : view.orders) {
        for (const eProduct product : wanted.order) {
            // Products a crate gives are fetched when a dish needs them; the rest is cooked at a
            // station or made by a cook from her ticket.
            const auto madeAt = std::find_if(view.kitchen.begin(), view.kitchen.end(), [&](const TBotKitchenView& seen) {
                const TLRStation* station = Station(seen);
                return station && station->IsProductType(product);
            });
            const auto ticket = std::find_if(view.kitchen.begin(), view.kitchen.end(), [&](const TBotKitchenView& seen) {
                return seen.role == TBotKitchenView::kTrigger &&
                       (seen.product == product ||
                        (madeAt != view.kitchen.end() && Station(*madeAt)->WhatNeed(product) == seen.product));
            });
            if (madeAt == view.kitchen.end() && ticket == view.kitchen.end())
                continue;
            const eProduct raw = madeAt != view.kitchen.end() ? Station(*madeAt)->WhatNeed(product) : product;
            // How many orders lack it, against what is held, cooking, cooked, lying on a cook's
            // place or ordered from a cook.
            int demand = 0, supply = 0, held = 0;
            for (const TBotOrderView& other : view.orders)
                demand += other.order.FindProduct(product);
            for (const TLRDish& hand : hands) {
                if (hand.GetOrder().FindProduct(product))
                    ++supply;
                else
                    held += raw != kProductNone && hand.GetOrder().size() == 1 && raw == *hand.GetOrder().begin();
            }
            const TBotKitchenView* station = FreeStation(view, product);
            // A cook's tickets wait while the burner they go onto holds what nobody wants: they
            // supply nothing until it is cleared.
            const TBotKitchenView* clogged = station ? nullptr : Clogged(view, product);
            for (const TBotKitchenView& seen : view.kitchen) {
                supply += (seen.role == TBotKitchenView::kStation || seen.role == TBotKitchenView::kSource) &&
                          seen.product == product;
                if (seen.role == TBotKitchenView::kTrigger && seen.product == raw && !clogged)
                    supply += seen.queued;
            }
            // A raw product in a hand supplies an order only once it cooks: it goes into the
            // station first, into one holding what nobody wants if none is free (she takes that
            // out as she puts the raw product in).
            if (const TBotKitchenView* into = station ? station : clogged; held > 0 && demand > supply && into)
                return Send(into->object);
            supply += held;
            if (demand <= supply || (firstSupply && supply > 0))
                continue;
            if (madeAt == view.kitchen.end()) {
                // The cook makes the finished product: her ticket.
                return Send(ticket->object);
            }
            // No station is free: one holding what nobody wants is emptied into a free hand (the
            // bin takes it after), so it cooks what the orders lack or the cook's tickets wait for.
            if (!station) {
                if (TLRDish after[2]; clogged && Take(hands, clogged->product, after) && Filled(after) > Filled(hands))
                    return Send(clogged->object);
                continue;
            }
            // A station that needs nothing (the drinks dispenser) starts with a click.
            if (raw == kProductNone || holdsOnly(raw))
                return Send(station->object);
            if (Fetch(view, raw, freeHand))
                return true;
        }
    }
    // A dish made from the crates alone (bread with sauce) is started from its first product.
    const int now = Value(view, hands);
    for (const TBotOrderView& wanted : view.orders) {
        const auto inACrate = [&view](eProduct product) {
            return std::any_of(view.kitchen.begin(), view.kitchen.end(), [product](const TBotKitchenView& seen) {
                return seen.role == TBotKitchenView::kSource && seen.product == product;
            });
        };
        if (!freeHand || !std::all_of(wanted.order.begin(), wanted.order.end(), inACrate))
            continue;
        for (const TBotKitchenView& source : view.kitchen) {
            TLRDish after[2];
            if (source.role == TBotKitchenView::kSource && wanted.order.FindProduct(source.product) &&
                Take(hands, source.product, after) && Value(view, after) > now)
                return Send(source.object);
        }
    }
    // Both hands full and nothing to do with them: a dish waits on a free shelf.
    if (!freeHand)
        for (const TBotKitchenView& shelf : view.kitchen)
            if (shelf.role == TBotKitchenView::kHolder && shelf.dish.GetOrder().empty())
                return Send(shelf.object);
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
    if (std::find(mErrands.begin(), mErrands.end(), object) != mErrands.end())
        return false;
    // A seat shows its guest, the things on its table and its chair, partly hidden behind the
    // guests of the seats nearer the front: the points tried are those of its pictures where no
    // such guest's figure is drawn (within its picture and the outline of its body, which is
    // narrower: the table behind shows beside a guest's head), then a round of every other
    // object's pictures.
    std::vector<CV50::TPoint> points;
    if (auto* seat = dynamic_cast<TLRCustomerPlace*>(object)) {
        std::vector<CV50::TRect> pictures;
        std::vector<std::pair<const TLRCustomer*, CV50::TRect>> covers;
        CV50::TRect rect;
        if (const TLRCustomer* guest = seat->GetCustomer(); guest && TBotAim::Rect(guest->GetBody(), rect))
            pictures.push_back(rect);
        if (TBotAim::Rect(seat->GetTraySprite(), rect))
            pictures.push_back(rect);
        if (TBotAim::Rect(seat->GetChairSprite(), rect))
            pictures.push_back(rect);
        // A table whose chair is hidden (its dishes and money drawn by their own) by all it shows.
        if (pictures.empty() && DrawnRect(object, rect))
            pictures.push_back(rect);
        for (const TLRCustomerPlace* other : mLevel.GetSeats())
            if (const TLRCustomer* guest = other->GetCustomer();
                guest && other != seat && other->GetCustomerPos().y > seat->GetCustomerPos().y && TBotAim::Rect(guest->GetBody(), rect))
                covers.emplace_back(guest, rect);
        const auto covered = [&covers](const CV50::TPoint& p) {
            return std::any_of(covers.begin(), covers.end(), [&p](const auto& cover) {
                const CV50::TRect& body = cover.second;
                return p.x >= body.left && p.x < body.right && p.y >= body.top && p.y < body.bottom &&
                       cover.first->InOutline(p);
            });
        };
        for (int attempt = 0; attempt < TBotAim::kTries; ++attempt)
            for (const CV50::TRect& picture : pictures)
                if (const CV50::TPoint p = TBotAim::Try(picture, attempt); !covered(p))
                    points.push_back(p);
        // Hidden everywhere: a press would find the guest in front. The seat is left a while.
        if (points.empty())
            mHiddenAt[object] = mTime;
    } else if (CV50::TRect rect; DrawnRect(object, rect)) {
        for (int attempt = 0; attempt < TBotAim::kTries; ++attempt)
            points.push_back(TBotAim::Try(rect, attempt));
    }
    if (points.empty() || GivenUp(object))
        return false;
    const int misses = mMisses[object];
    if (!mDoor.Click(object, points[size_t(misses) % points.size()]))
        return false;
    mAsked = object;
    mAskedPresses = mDoor.GetPresses();
    return true;
}

bool TLevelBot::GivenUp(const TLRObject* object) const
{
    // A seat hidden behind the guests in front is looked at again a moment later.
    if (const auto hidden = mHiddenAt.find(object); hidden != mHiddenAt.end() && mTime - hidden->second < kHiddenRetry)
        return true;
    // After a few presses that did not take, a player leaves the thing alone a while (and tries
    // the next points of its pictures after).
    const auto misses = mMisses.find(object);
    return misses != mMisses.end() && misses->second > 0 && misses->second % kMissRound == 0 &&
           mTime - mMissedAt.at(object) < kMissRetry;
}

void TLevelBot::ClickDone()
{
    // A press on anything but a burner's request takes when the heroine marks the object as an
    // errand; one that did not is tried elsewhere on the picture next time.
    const TLRTansy* tansy = mLevel.GetTansy();
    const bool took = mAsked->IsObjectID(kObjectButton) ||
                      (tansy && (tansy->GetTarget() == mAsked ||
                                 std::find(tansy->GetChain().begin(), tansy->GetChain().end(), mAsked) != tansy->GetChain().end()));
    if (mDoor.GetPresses() > mAskedPresses && !took) {
        ++mMisses[mAsked];
        mMissedAt[mAsked] = mTime;
    }
    mAsked = nullptr;
}

bool TLevelBot::DrawnRect(TLRObject* object, CV50::TRect& rect)
{
    // The car at the window, a seat's chair, a burner's request bubble; any other object's own pictures.
    if (object->IsObjectID(kObjectCarPlace))
        return static_cast<TLRCarPlace*>(object)->GetCar() &&
               TBotAim::Rect(static_cast<TLRCarPlace*>(object)->GetCar()->GetCarSprite(), rect);
    if (object->IsObjectID(kObjectButton)) {
        for (TLRObject* owner : mLevel.GetObjects())
            if (auto* burner = dynamic_cast<TLRPrimus*>(owner); burner && &burner->GetQualityButton() == object)
                return TBotAim::Rect(*burner->GetRequest().GetCloud(), rect);
        return false;
    }
    return mAim.Drawn(object, object->GetPosition(), [object](const CV50::TVec2& at) { object->SetPosition(at); }, rect);
}
