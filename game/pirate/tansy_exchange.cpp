// TPSTansy: her hands, the order tests, the stacking rules and the exchange with an object. The
// rules work on two hand records and write what else should happen into a list of effects, which
// only a real visit carries out: a check-only pass changes nothing but its two records.
#include "pirate/tansy.h"

#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_support.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "pirate/car.h"
#include "pirate/car_place.h"
#include "pirate/customer.h"
#include "pirate/customer_place.h"
#include "pirate/holder_st.h"
#include "restaurant/level_sources.h"

#include <algorithm>
#include <utility>

namespace {

// Lets the heroine trade with the object she visits, working on two hand records. ProcessObject
// runs Exchange, which first offers her items to the object; only if it declines can TakeItem or
// ExchangeWithHolder move the object's item into the records. Dish codes are decimal digits added
// together, so stacking is an addition that Stackable must allow first, while ItemIsOrdered steers
// which hand receives. A real visit ends with Apply and SyncHands, and SetOrdersBlink replays the
// queued visits check-only to foresee which orders she can fill.
constexpr int kFlyTextLayer = 1000;

// Integer division drops the lower digits and the remainder drops the higher ones: Digit(2011000,
// 10000) is 201 % 10, which gives 1.
int Digit(int code, int unit)
{
    return (code / unit) % 10;
}

// The sauce digit has no upper bound.
int SauceDigit(int code)
{
    return code / 1000000;
}

bool IsDirtyCode(int code)
{
    return code == PSCode::kDirtyGlass || code == PSCode::kDirtyPlate;
}

// An empty glass counts too: with one of these in each hand, TakeItem has no hand free for a
// separate cola.
bool IsDrinkOrGlass(int code)
{
    return code == PSCode::kCola || code == PSCode::kColaIce || code == PSCode::kColaEmpty;
}

// Plates with only a centre item and a sauce: a cooked component joining them sets its own flag.
bool IsCookedBasis(int code)
{
    switch (code) {
    // An empty hand counts as well, so the first component put into it brings its own flag.
    case 0:
    case 100100:
    case 200100:
    case 1000100:
    case 1100100:
    case 1200100:
    case 2000100:
    case 2100100:
    case 2200100:
        return true;
    default:
        return false;
    }
}

CV50::str StringText(const char* key)
{
    // Without a platform or a loaded string table the key itself is returned.
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    return platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(CV50::str(key))
                                                       : CV50::str(key);
}

} // namespace

// ---- hands ----

void TPSTansy::WithPlate(sPSItemInfo& item)
{
    // The remainder test makes this repeatable: 11000 becomes 11000 + kPlate, whose remainder is
    // no longer 0, so a second call changes nothing. An empty hand's 0 is left alone.
    if (item.code > PSCode::kPlate && item.code % 1000 == 0)
        item.code += PSCode::kPlate;
}

bool TPSTansy::HasItem(int code) const
{
    return mHands[0]->GetItem().code == code || mHands[1]->GetItem().code == code;
}

bool TPSTansy::HaveDirtyItems() const
{
    return HasItem(PSCode::kDirtyPlate) || HasItem(PSCode::kDirtyGlass);
}

sPSItemInfo TPSTansy::GetItem(int hand) const
{
    // Another index yields an empty record, whereas SetHand maps it to 0 or 1 by its lowest bit.
    return hand == 0 || hand == 1 ? mHands[size_t(hand)]->GetItem() : sPSItemInfo();
}

int TPSTansy::ItemCount(bool noDirty) const
{
    int count = 0;
    for (const auto& hand : mHands) {
        const int code = hand->GetItem().code;
        if (code != 0 && !(noDirty && IsDirtyCode(code)))
            ++count;
    }
    return count;
}

void TPSTansy::SetHand(int hand, const sPSItemInfo& item)
{
    TPSItem& display = *mHands[size_t(hand & 1)];
    display.SetItem(sPSItemInfo());
    display.SetItem(item);
    SetState(mPose);
}

void TPSTansy::SyncHands(const sPSItemInfo& first, const sPSItemInfo& second)
{
    const sPSItemInfo* records[2] = {&first, &second};
    bool changed = false;
    for (int hand = 0; hand < 2; ++hand) {
        TPSItem& display = *mHands[size_t(hand)];
        const sPSItemInfo& record = *records[hand];
        sPSItemInfo plated = record;
        // An unplated record counts as equal to the plated item on show, so 11000 against 11000 +
        // kPlate does not rewrite the hand.
        WithPlate(plated);
        if (!(display.GetItem() == plated)) {
            display.SetItem(sPSItemInfo());
            display.SetItem(record);
            changed = true;
        }
    }
    // The pose's picture shows how many hands are full.
    if (changed)
        SetState(mPose);
}

void TPSTansy::AddCustomerPlace(TPSGameObject* place)
{
    // The loops over mOrderHolders dereference its entries untested, so null must be kept out
    // here.
    if (place)
        mOrderHolders.push_back(place);
}

// ---- order tests ----

bool TPSTansy::DoCheckItemIsOrdered(int order, int sum)
{
    if (order == 0)
        return false;
    if (order == sum)
        return true;
    // From here on, sum passes if it could still grow into order: a digit present in sum must
    // equal the order's, and a zero digit is a part still to come. For order 1011000, a sum of
    // 11000 passes with the sauce still open, but 12000 fails on the 1000 digit. The three lowest
    // digits, where the plate sits, are not compared.
    if (SauceDigit(sum) != 0 && SauceDigit(sum) != SauceDigit(order))
        return false;
    for (int unit : {100000, 10000, 1000})
        if (Digit(sum, unit) != 0 && Digit(sum, unit) != Digit(order, unit))
            return false;
    return true;
}

bool TPSTansy::ItemIsOrdered(int sum)
{
    // A bare plate has no digit to compare and would match every order that isn't 0, so it is
    // turned away first.
    if (sum == PSCode::kPlate)
        return false;
    if (mCarPlace)
        for (const sPSItemInfo& order : {mCarPlace->GetItem(), mCarPlace->GetItem2(), mCarPlace->GetItem3()})
            if (DoCheckItemIsOrdered(order.code, sum))
                return true;
    for (TPSGameObject* holder : mOrderHolders)
        if (DoCheckItemIsOrdered(holder->GetItem().code, sum))
            return true;
    return false;
}

bool TPSTansy::OrdersNeedRaw(const std::list<TPSGameObject*>& holders, int raw)
{
    for (TPSGameObject* holder : holders) {
        const int code = holder->GetItem().code;
        if (code <= PSCode::kPlate)
            continue;
        // The remainder drops the sauce, while tens keeps the 100000 digit beside the 10000 one:
        // 1021000 gives rest 21000 and tens 20000, but 121000 gives 120000.
        const int rest = (code - PSCode::kPlate) % 1000000;
        const int tens = rest / 10000 * 10000;
        if ((raw == PSCode::kRawLeft && Digit(rest, 1000) == 1) ||
            (raw == PSCode::kRawRight && tens == PSCode::kRightProduct) ||
            (raw == PSCode::kRawBattered && tens == PSCode::kBatteredProduct))
            return true;
    }
    return false;
}

// ---- stacking and taking ----

bool TPSTansy::Stackable(const sPSItemInfo& base, const sPSItemInfo& offered)
{
    // Chili is kept outside the code, so it is settled before the digits. Alone it cannot go into
    // an empty hand, and a dish above kPlate takes it only once.
    if (offered.chili > 0) {
        if (base.code > PSCode::kPlate) {
            if (offered.code == 0)
                return base.chili == 0;
            if (base.code == 1000100 || base.code == 2000100)
                return false;
            // For an offer with both a code and chili the digits alone decide. The inner call sees
            // offered.chili as 0 and skips this branch, so it goes no deeper.
            sPSItemInfo plainBase = base;
            sPSItemInfo plainOffered = offered;
            plainBase.chili = plainOffered.chili = 0;
            return Stackable(plainBase, plainOffered);
        }
        if (base.code == 0)
            return offered.code != 0;
    } else if (base.code == 0) {
        return true;
    }
    if (base.code >= 1 && base.code <= 99)
        return false;
    // The base is read without its plate, then the offer is peeled from the highest digit down. A
    // base of 10000 + kPlate accepts 1001000: the sauce digit is free, and the remaining 1000
    // finds neither a 1000 part nor a centre item.
    const int plain = base.code - PSCode::kPlate;
    int code = offered.code;
    if (code >= 2 && code <= 23)
        return false;
    const bool sauce = SauceDigit(plain) != 0;
    const bool centre = Digit(plain, 100000) != 0;
    const bool tens = Digit(plain, 10000) != 0;
    const bool thousands = Digit(plain, 1000) != 0;
    if (code >= 1000000) {
        if (sauce)
            return false;
        code %= 1000000;
    }
    // A centre item can share a plate with a sauce but not with the 10000 or 1000 parts, which is
    // why their tests below look at centre too.
    if (code >= 100000) {
        if (centre || tens || thousands)
            return false;
        code %= 100000;
    }
    if (code >= 10000) {
        if (tens || centre)
            return false;
        code %= 10000;
    }
    if (code >= 1000 && (thousands || centre))
        return false;
    return true;
}

bool TPSTansy::TakeItem(sPSItemInfo& first, sPSItemInfo& second, sPSItemInfo offered)
{
    sPSItemInfo* hands[2] = {&first, &second};
    const int code = offered.code;
    // True with both hands untouched: money is collected without being carried, and Exchange then
    // clears the object.
    if (code == PSCode::kMoney)
        return true;
    // The dirty dish bypasses her hands as well; Exchange sends it to the bin through flyToBin.
    if (IsDirtyCode(code) && mAutoTrash)
        return true;
    // Cola meeting an empty glass makes kColaIce. This happens at once if ItemIsOrdered accepts
    // the result, and otherwise only when both hands hold drinks or glasses, so that no hand could
    // take the cola separately.
    if (code == PSCode::kCola) {
        const auto toIce = [&offered](sPSItemInfo& hand) {
            hand.code = PSCode::kColaIce;
            hand.chili = 0;
            hand.wellCooked = false;
            hand.bonus = 0;
            // The quality is the cola's either way: copied from the offer here, and left as it is
            // in the hand when the empty glass arrives second.
            hand.quality = offered.quality;
            return true;
        };
        const bool iceOrdered = ItemIsOrdered(PSCode::kColaIce);
        if (first.code == PSCode::kColaEmpty && iceOrdered)
            return toIce(first);
        if (second.code == PSCode::kColaEmpty && iceOrdered)
            return toIce(second);
        if (first.code == PSCode::kColaEmpty && IsDrinkOrGlass(second.code))
            return toIce(first);
        if (IsDrinkOrGlass(first.code) && second.code == PSCode::kColaEmpty)
            return toIce(second);
    } else if (code == PSCode::kColaEmpty) {
        for (sPSItemInfo* hand : hands)
            if (hand->code == PSCode::kCola) {
                hand->code = PSCode::kColaIce;
                hand->chili = 0;
                hand->wellCooked = false;
                hand->bonus = 0;
                return true;
            }
    } else if (code == PSCode::kRawBattered) {
        // Batter only coats a raw 15 in hand.
        for (sPSItemInfo* hand : hands)
            if (hand->code == PSCode::kRawRight) {
                hand->code = PSCode::kRawBattered;
                hand->chili = offered.chili;
                hand->quality = offered.quality;
                hand->wellCooked = false;
                hand->bonus = 0;
                return true;
            }
        // Returning here skips the free-hand search below, so this item never goes into an empty
        // hand.
        return false;
    }
    // These codes do not stack, so only an empty hand will do, the first before the second.
    if (code >= 2 && code <= 99) {
        for (sPSItemInfo* hand : hands)
            if (hand->code == 0) {
                *hand = offered;
                hand->wellCooked = false;
                hand->bonus = 0;
                return true;
            }
        return false;
    }
    // Codes 0 and 1 and a bare plate have nothing to add. With chili the same record goes on,
    // since chili may join a dish.
    if ((code == 0 || code == PSCode::kPlate || code < 2) && offered.chili <= 0)
        return false;

    // A composed item (or a chili): into the hand whose dish it suits best.
    int plateAdd[2];
    // Must be worked out before the plate is stripped below. An unplated part needs a plate in its
    // sum when the hand is empty. A plated offer gets 0 here, loses its plate, and gets it back
    // from WithPlate in ProcessObject.
    for (int hand = 0; hand < 2; ++hand)
        plateAdd[hand] = hands[hand]->code == 0 && offered.code % 1000 == 0 ? PSCode::kPlate : 0;
    // Otherwise 1000 + kPlate added to 10000 + kPlate would count the plate twice.
    if (offered.code % 1000 == PSCode::kPlate)
        offered.code -= PSCode::kPlate;
    const bool cookedOffer = offered.code >= 1000 && offered.code <= 200000;
    // Taken before the hand's code grows, since afterwards the hand may no longer be a basis.
    bool cookedBasis[2];
    for (int hand = 0; hand < 2; ++hand)
        cookedBasis[hand] = IsCookedBasis(hands[hand]->code) && (!cookedOffer || offered.wellCooked);

    int receiver = -1;
    bool withPlate = false;
    // First choice: a hand where the sum still fits an order. The digit must be free too, as 1000
    // added to 1000 would read as a different part, 2000.
    for (int hand = 0; hand < 2 && receiver < 0; ++hand)
        if (ItemIsOrdered(hands[hand]->code + offered.code + plateAdd[hand]) && Stackable(*hands[hand], offered)) {
            receiver = hand;
            withPlate = true;
        }
    // Second choice: a hand whose present dish fits no order, which spares the dishes that do. For
    // an unplated offer an empty hand qualifies, because its sum is just kPlate and ItemIsOrdered
    // refuses that.
    for (int hand = 0; hand < 2 && receiver < 0; ++hand)
        if (Stackable(*hands[hand], offered) && !ItemIsOrdered(hands[hand]->code + plateAdd[hand])) {
            receiver = hand;
            withPlate = true;
        }
    // Last choice: any hand with free digits, even if that spoils a dish that fitted an order.
    for (int hand = 0; hand < 2 && receiver < 0; ++hand)
        if (Stackable(*hands[hand], offered))
            receiver = hand;
    if (receiver < 0)
        return false;

    sPSItemInfo& hand = *hands[receiver];
    // Must be read before the code grows: an empty hand takes over the offered quality, a filled
    // one combines it through AddQuality.
    const bool wasEmpty = hand.code == 0;
    hand.code += offered.code + (withPlate ? plateAdd[receiver] : 0);
    // On a basis the new part's own flag is taken over; after that each further part must be well
    // cooked too. Hand 1000100 given a well-cooked 10000 becomes well cooked, and a 1000 that is
    // not then clears the flag. A lone sauce or chili leaves it unchanged.
    if (offered.code >= 1000 && offered.code <= 999999)
        hand.wellCooked = (hand.wellCooked && offered.wellCooked) || cookedBasis[receiver];
    if (wasEmpty)
        hand.quality = offered.quality;
    else
        hand.AddQuality(offered.quality);
    if (hand.chili == 0)
        hand.chili = offered.chili;
    return true;
}

// ---- the exchange ----

bool TPSTansy::ProcessObject(TPSGameObject* object, sPSItemInfo& first, sPSItemInfo& second, bool checkOnly)
{
    if (!object)
        return false;
    sEffects effects;
    const bool result = Exchange(object, first, second, checkOnly, effects);
    // An item left alone in the second record moves to the first, on check-only passes too, so a
    // replay ends with the same hand order as a visit.
    if (first.code == 0)
        std::swap(first, second);
    WithPlate(first);
    WithPlate(second);
    // This also runs when result is false, because Exchange may have swapped the records on the
    // way.
    if (!checkOnly) {
        Apply(object, effects);
        SyncHands(first, second);
    }
    return result;
}

bool TPSTansy::Exchange(TPSGameObject* object, sPSItemInfo& first, sPSItemInfo& second, bool checkOnly,
                        sEffects& effects)
{
    // A raw item that some order needs is offered first.
    if (OrdersContainRawItem(second.code) && !OrdersContainRawItem(first.code))
        std::swap(first, second);
    // The object has first claim on her items, and if it takes something, nothing is collected in
    // the same visit. The records can change even with checkOnly set, as they do at the trash bin.
    if (object->AquireTansyItem(first, second, checkOnly))
        return true;
    const sPSItemInfo held = object->GetItem();
    const int kind = object->GetObjectID();
    const bool collectsOnly = kind == kPSCustomerPlace || kind == kPSCarPlace || kind == kPSHolder;
    // What a customer place or car place holds is otherwise its order, not goods, so only money
    // and dirty dishes may be picked up there.
    if (collectsOnly && held.code != PSCode::kMoney && !IsDirtyCode(held.code))
        return kind == kPSHolder && ExchangeWithHolder(held, first, second, effects);

    if (first.code == 0)
        std::swap(first, second);
    // A dirty dish on a holder that finds no room may still be swapped for what she carries.
    if (!TakeItem(first, second, held))
        return kind == kPSHolder && ExchangeWithHolder(held, first, second, effects);

    effects.clearObject = true;
    effects.bonus = held.bonus;
    effects.sound = held.bonus != 0 && IsDirtyCode(held.code) ? kPowerUpSound : kTakeSound;
    // TakeItem left the hands alone in this case, so without this the dish would simply vanish
    // when the object is cleared.
    if (IsDirtyCode(held.code) && mAutoTrash)
        effects.flyToBin = held.code;
    return true;
}

bool TPSTansy::ExchangeWithHolder(const sPSItemInfo& held, sPSItemInfo& first, sPSItemInfo& second,
                                  sEffects& effects)
{
    // An empty holder that refused her hands has nothing to give.
    if (held.code == 0)
        return false;
    // Sums use the code without its plate, as the dish in hand already counts one.
    const int plain = held.code % 1000 == PSCode::kPlate ? held.code - PSCode::kPlate : held.code;
    sPSItemInfo plainItem = held;
    plainItem.code = plain;
    // Unlike TakeItem's later choices, stacking here requires that the sum fits an order. A
    // refusal leaves the hand unchanged, so the other hand can be tried next.
    const auto grows = [&](sPSItemInfo& hand) {
        if (!Stackable(hand, plainItem) || !ItemIsOrdered(hand.code + plain))
            return false;
        hand.code += plain;
        return true;
    };
    effects.clearObject = true;
    if (first.code == 0) {
        first = held;
        return true;
    }
    if (second.code == 0) {
        if (!grows(first))
            second = held;
        return true;
    }
    if (grows(first) || grows(second))
        return true;
    // Both hands full and nothing stacks: hand 1's item goes onto the holder in exchange, but
    // only an item the holder keeps, so that nothing is lost.
    if (!TPSHolderSt::Takes(first.code)) {
        effects.clearObject = false;
        return false;
    }
    // With A and B in her hands and C on the holder, the holder ends up with A and she with B and
    // C. A must be saved before first is overwritten.
    effects.holderSwap = true;
    effects.holderTakes = first;
    first = second;
    second = held;
    return true;
}

void TPSTansy::Apply(TPSGameObject* object, const sEffects& effects)
{
    if (effects.bonus == 1) {
        ShowFlyText("powerup_hearts");
        IncreaseMood(4);
    } else if (effects.bonus == 2) {
        ShowFlyText("powerup_tansy_speed");
        StartSpeedBonus();
    }
    if (effects.clearObject)
        object->SetItem(sPSItemInfo());
    // Has to follow the clearing above, which would otherwise wipe the item just handed over.
    if (effects.holderSwap) {
        sPSItemInfo given = effects.holderTakes;
        sPSItemInfo none;
        object->AquireTansyItem(given, none, false);
    }
    if (effects.sound)
        fx::PlaySound(CV50::str(effects.sound));
    // The bin gets the dish as a real throw, with its sound and lid step, and the empty record
    // stands in for the second hand.
    if (effects.flyToBin && mTrashBin) {
        sPSItemInfo dirty(effects.flyToBin);
        sPSItemInfo none;
        mTrashBin->AquireTansyItem(dirty, none, false);
        const CV50::TVec2 bin = mTrashBin->GetPosition();
        const char* picture = effects.flyToBin == PSCode::kDirtyPlate ? "restaurants/pirate_ship/items/dirty_plate01"
                                                                       : "restaurants/pirate_ship/items/dirty_glass01";
        new cFxFlyPlate(CV50::str(picture), mPosition, CV50::TVec2(bin.x, bin.y - 50.0f), CV50::str(), CV50::str(),
                        nullptr, 0, 0.0f);
    }
}

void TPSTansy::ShowFlyText(const char* key)
{
    new TFHFlyText(kFlyTextLayer, StringText(key), CV50::TVec2(mPosition.x - 20.0f, mPosition.y - 90.0f),
                   CV50::str(levelSources::kEveryPowerUpCurves.mFile), CV50::TVec2(300, 200));
}

void TPSTansy::IncreaseMood(int hearts)
{
    // The id test makes the cast valid, and a place without a customer is skipped.
    for (TPSGameObject* holder : mOrderHolders)
        if (holder->GetObjectID() == kPSCustomerPlace)
            if (TPSCustomer* customer = static_cast<TPSCustomerPlace*>(holder)->GetCustomer())
                customer->IncreaseMood(hearts, false);
}

void TPSTansy::FilterApprenticeList(std::list<int>& wanted)
{
    // Each part that DecomposeOrder finds in her hands is struck from the list, so a composed dish
    // can cancel several entries.
    for (const auto& hand : mHands) {
        std::list<int> parts;
        DecomposeOrder(parts, hand->GetItem().code);
        for (int part : parts)
            ExcludeItemFromList(part, wanted);
    }
}

// ---- order blinking ----

void TPSTansy::WantedCodes(TPSGameObject* holder, std::list<int>& codes)
{
    // A place without a car adds nothing, and SetOrdersBlink skips a holder whose list stays
    // empty.
    if (holder->GetObjectID() == kPSCarPlace) {
        if (const TPSCar* car = static_cast<TPSCarPlace*>(holder)->GetCar())
            for (int code : car->GetOrders())
                if (code != 0 && !IsDirtyCode(code))
                    codes.push_back(code);
        return;
    }
    const int code = holder->GetItem().code;
    if (code != 0 && !IsDirtyCode(code))
        codes.push_back(code);
}

void TPSTansy::SetHolderBlink(TPSGameObject* holder, bool on)
{
    if (holder->GetObjectID() == kPSCustomerPlace)
        static_cast<TPSCustomerPlace*>(holder)->SetOrderBlink(on);
    else if (holder->GetObjectID() == kPSCarPlace)
        static_cast<TPSCarPlace*>(holder)->SetOrderBlink(on);
}

// For each order holder, plays through the current target and then the chain on copies of both
// hands, and sets its blink by whether a dish it wants is expected in hand. Since the visits are
// check-only, each replay starts from the same state.
void TPSTansy::SetOrdersBlink()
{
    std::list<TPSGameObject*> visits;
    if (mTarget)
        visits.push_back(mTarget);
    visits.insert(visits.end(), mChain.begin(), mChain.end());
    for (TPSGameObject* holder : mOrderHolders) {
        std::list<int> wanted;
        WantedCodes(holder, wanted);
        if (wanted.empty())
            continue;
        const auto isWanted = [&wanted](int code) {
            return std::find(wanted.begin(), wanted.end(), code) != wanted.end();
        };
        sPSItemInfo first = mHands[0]->GetItem();
        sPSItemInfo second = mHands[1]->GetItem();
        int previous[2] = {first.code, second.code};
        bool blink = isWanted(first.code) || isWanted(second.code);
        for (TPSGameObject* visit : visits) {
            if (!visit)
                continue;
            // Her next serving visit delivers what she holds: what follows does not count.
            if (visit->GetObjectID() == kPSCustomerPlace && (isWanted(first.code) || isWanted(second.code)))
                break;
            // A trip to the bin cancels the blink, but the test at the end of the loop restores it
            // if a wanted item survives, as when only waste is thrown.
            if (blink && visit->GetObjectID() == kPSTrash)
                blink = false;
            ProcessObject(visit, first, second, true);
            // A dish that grew into another code no longer serves its old order: when 11000
            // becomes 1011000, orders for 11000 stop blinking. They are lit again if the other
            // hand still has that code, which also covers ProcessObject merely swapping the
            // records.
            if (second.code > PSCode::kPlate && second.code != previous[1]) {
                BlinkOff(previous[1]);
                blink = false;
                if (previous[1] == first.code)
                    BlinkOn(previous[1]);
            }
            if (first.code > PSCode::kPlate && first.code != previous[0]) {
                BlinkOff(previous[0]);
                blink = false;
                if (previous[0] == second.code)
                    BlinkOn(previous[0]);
            }
            previous[0] = first.code;
            previous[1] = second.code;
            if (isWanted(first.code) || isWanted(second.code))
                blink = true;
        }
        // Has the last word for this holder, whatever BlinkOff and BlinkOn did to it during its
        // replay.
        SetHolderBlink(holder, blink);
    }
}

void TPSTansy::BlinkOff(int code)
{
    for (TPSGameObject* holder : mOrderHolders) {
        if (holder->GetObjectID() == kPSCustomerPlace && holder->GetItem().code == code)
            SetHolderBlink(holder, false);
        else if (holder->GetObjectID() == kPSCarPlace && static_cast<TPSCarPlace*>(holder)->FindItem(code))
            SetHolderBlink(holder, false);
    }
}

void TPSTansy::BlinkOn(int code)
{
    for (TPSGameObject* holder : mOrderHolders) {
        // An empty place or a dirty dish could match the code too, but neither is an order, so
        // they must not blink.
        if (holder->GetObjectID() == kPSCustomerPlace && holder->GetItem().code == code && code != 0 &&
            !IsDirtyCode(code))
            SetHolderBlink(holder, true);
        else if (holder->GetObjectID() == kPSCarPlace && static_cast<TPSCarPlace*>(holder)->FindItem(code))
            SetHolderBlink(holder, true);
    }
}
