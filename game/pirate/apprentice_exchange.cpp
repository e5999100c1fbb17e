// TPSTansyApprentice: the visit and the exchange, twins of the heroine's rules over four slots.
#include "pirate/apprentice.h"

#include "framework/fx_support.h"
#include "pirate/main_st.h"
#include "pirate/tansy.h"

#include <algorithm>
#include <utility>

namespace {

// Carries out the apprentice's visit to an object and decides what changes hands there. Action
// copies his two hands into slots a and b, adds two empty slots and passes all four to
// ProcessObject, which first lets the object do its own exchange and otherwise takes what it holds
// through TakeItem. TakeItem picks the receiving slot with Stackable, which asks whether a part
// fits on a dish, and ItemIsOrdered, which asks whether the result leads to an order. SyncHands
// then writes a and b back to the displays, unless the call is only a check.
bool HoldsDirtOrMoney(int code)
{
    return code == PSCode::kMoney || code == PSCode::kDirtyGlass || code == PSCode::kDirtyPlate;
}

// Filled slots first, in their order.
void Compact(std::array<sPSItemInfo*, 4>& slots)
{
    // Values are copied out before any slot is written, since the slots are read and written
    // through the same pointers. Codes 0, 5, 0, 7 become 5, 7, 0, 0.
    std::array<sPSItemInfo, 4> values;
    size_t filled = 0;
    for (sPSItemInfo* slot : slots)
        if (slot->code != 0)
            values[filled++] = *slot;
    for (size_t i = 0; i < slots.size(); ++i)
        *slots[i] = i < filled ? values[i] : sPSItemInfo();
}

int ApprenticeDigit(int code, int unit)
{
    // Picks one decimal digit of a dish code: 21000 with unit 1000 gives 21 % 10 = 1, with unit
    // 10000 it gives 2.
    return (code / unit) % 10;
}

} // namespace

sPSItemInfo TPSTansyApprentice::GetItem(int hand) const
{
    // Any hand number other than 0 or 1 gives an empty item, whereas SetHand folds the number with
    // & 1, so 2 means hand 0 there.
    return hand == 0 || hand == 1 ? mHands[size_t(hand)]->GetItem() : sPSItemInfo();
}

void TPSTansyApprentice::SetHand(int hand, const sPSItemInfo& item)
{
    TPSItem& display = *mHands[size_t(hand & 1)];
    display.SetItem(sPSItemInfo());
    display.SetItem(item);
    SetState(mPose);
}

void TPSTansyApprentice::SyncHands(const sPSItemInfo& a, const sPSItemInfo& b)
{
    const sPSItemInfo* records[2] = {&a, &b};
    bool changed = false;
    for (int hand = 0; hand < 2; ++hand) {
        TPSItem& display = *mHands[size_t(hand)];
        sPSItemInfo plated = *records[hand];
        // A record above kPlate that is a whole multiple of 1000 counts as already shown when the
        // display holds it with kPlate added. Without this adjustment such a dish would look
        // changed on each visit and restart the pose.
        if (plated.code > PSCode::kPlate && plated.code % 1000 == 0)
            plated.code += PSCode::kPlate;
        if (!(display.GetItem() == plated)) {
            display.SetItem(sPSItemInfo());
            display.SetItem(*records[hand]);
            changed = true;
        }
    }
    if (changed)
        SetState(mPose);
}

bool TPSTansyApprentice::Ready(TPSGameObject* object)
{
    // A station with a pending request is worth a visit even when it is not AI-ready. The cast
    // relies on the object ID checked just before it.
    if (object->GetObjectID() == kPSMainStation)
        return object->IsAIReady() || static_cast<TPSMainSt*>(object)->IsRequestPending();
    return object->IsAIReady();
}

void TPSTansyApprentice::Action()
{
    // The next planned object no longer ready: the whole plan is abandoned.
    if (!mTasks.empty() && mTasks.front() && !Ready(mTasks.front())) {
        // Leaves before the exchange, so the hands keep what they hold and the current target is
        // not served.
        mTarget = nullptr;
        mTasks.clear();
        return;
    }
    // Slots c and d start empty here; only a and b come from the displays and go back to them.
    sPSItemInfo a = mHands[0]->GetItem(), b = mHands[1]->GetItem(), c, d;
    // A null target also ends up here as false, so a failed or missing visit drops the rest of the
    // plan.
    if (!ProcessObject(mTarget, a, b, c, d, false))
        mTasks.clear();
    mTarget = nullptr;
    SetPosition(mPosition);
}

bool TPSTansyApprentice::ProcessObject(TPSGameObject* object, sPSItemInfo& a, sPSItemInfo& b, sPSItemInfo& c,
                                       sPSItemInfo& d, bool checkOnly)
{
    // The slots are changed in place even with checkOnly, which spares just the object and the
    // hand displays. A caller that only wants an answer must therefore pass copies.
    if (!object)
        return false;
    std::array<sPSItemInfo*, 4> slots = {&a, &b, &c, &d};
    bool result = false;
    if (!Ready(object)) {
        // Arrived too late: what hand 1 held is dropped.
        a.Clear();
        if (!checkOnly)
            SyncHands(a, b);
        return true;
    }
    const auto needed = [this](int code) { return TPSTansy::OrdersNeedRaw(mOrderHolders, code); };
    // Brings the first raw item that orders still need into slot a, unless a already holds a
    // needed one. Only a and b are offered to AquireTansyItem, so a needed item in c or d would
    // otherwise not reach the object.
    for (sPSItemInfo* other : {&b, &c, &d})
        if (needed(other->code) && !needed(a.code)) {
            std::swap(a, *other);
            break;
        }
    if (object->AquireTansyItem(a, b, checkOnly)) {
        // The object has done the whole exchange itself, so nothing is taken from it below.
        result = true;
    } else if (object->GetObjectID() == kPSCustomerPlace && !HoldsDirtOrMoney(object->GetItem().code)) {
        // At a customer's place only money and dirty dishes may be picked up; whatever else
        // GetItem reports there must not land in his hands.
        result = false;
    } else {
        const sPSItemInfo held = object->GetItem();
        // A station with a cooked item takes the matching raw item in exchange.
        sPSItemInfo spare;
        // The raw item leaves its slot before TakeItem runs, so the cooked one can use the room.
        // With both hands full, one of them raw, the swap still works.
        for (sPSItemInfo* slot : slots) {
            const bool left = slot->code == PSCode::kRawLeft && held.code == PSCode::kLeftProduct;
            const bool right = (slot->code == PSCode::kRawRight || slot->code == PSCode::kRawBattered) &&
                               (held.code == PSCode::kRightProduct || held.code == PSCode::kBatteredProduct);
            if (left || right) {
                spare = *slot;
                slot->Clear();
                break;
            }
        }
        // Closes the gap left by the raw item, so TakeItem's searches, which start at a, fill the
        // hands before c and d.
        Compact(slots);
        result = TakeItem(a, b, c, d, held);
        if (result && !checkOnly) {
            // The object is emptied before the raw item goes in, so the spare does not meet the
            // cooked item still lying there.
            object->SetItem(sPSItemInfo());
            if (spare.code != 0)
                object->SetItem(spare);
            fx::PlaySound(CV50::str(TPSTansy::kTakeSound));
        }
    }
    Compact(slots);
    if (!checkOnly)
        SyncHands(a, b);
    return result;
}

bool TPSTansyApprentice::Stackable(const sPSItemInfo& base, const sPSItemInfo& offered)
{
    // Chili goes only on a dish above kPlate that has none yet; a plate with nothing but sauce
    // (1000100 or 2000100) is refused.
    if (offered.chili > 0)
        return base.code > PSCode::kPlate && base.code != 1000100 && base.code != 2000100 && base.chili == 0;
    if (base.code == 0)
        return true;
    // Codes 1 to 99 are separate items, not dishes, and nothing is stacked on them.
    if (base.code >= 1 && base.code <= 99)
        return false;
    // The digit at the offered part's unit must still be 0. For unit 1000, plain 20000 gives 20000
    // % 10000 = 0 and passes, while 21000 gives 1000 and fails. Parts sharing a unit exclude each
    // other, so a dish takes one of the two sauces.
    const int plain = base.code - PSCode::kPlate;
    int unit = 1;
    if (offered.code == PSCode::kLeftProduct)
        unit = 1000;
    else if (offered.code == PSCode::kRightProduct || offered.code == PSCode::kBatteredProduct)
        unit = 10000;
    else if (offered.code == PSCode::kSauce1 || offered.code == PSCode::kSauce2)
        unit = 1000000;
    return plain % (10 * unit) < unit;
}

bool TPSTansyApprentice::ItemIsOrdered(int sum)
{
    // A bare plate has no part digits to compare and would match the first holder whatever its
    // order, so it is ruled out here.
    if (sum == PSCode::kPlate)
        return false;
    for (TPSGameObject* holder : mOrderHolders) {
        const int order = holder->GetItem().code;
        if (order == sum)
            return true;
        // A dish still being built matches when each part it already has agrees with the order;
        // zero digits are skipped as not added yet. Against order 1021000 the sum 21000 matches,
        // but 22000 fails at unit 1000, where 2 meets 1.
        bool matches = true;
        if (sum / 1000000 != 0 && sum / 1000000 != order / 1000000)
            matches = false;
        for (int unit : {100000, 10000, 1000})
            if (ApprenticeDigit(sum, unit) != 0 && ApprenticeDigit(sum, unit) != ApprenticeDigit(order, unit))
                matches = false;
        if (matches)
            return true;
    }
    return false;
}

bool TPSTansyApprentice::TakeItem(sPSItemInfo& a, sPSItemInfo& b, sPSItemInfo& c, sPSItemInfo& d,
                                  sPSItemInfo offered)
{
    sPSItemInfo* slots[4] = {&a, &b, &c, &d};
    const int code = offered.code;
    // Money is accepted without using a slot; ProcessObject then empties the object.
    if (code == PSCode::kMoney)
        return true;
    // Battering changes a raw item already held and needs no free slot; with no kRawRight in the
    // slots the offer is refused.
    if (code == PSCode::kRawBattered) {
        for (sPSItemInfo* slot : slots)
            if (slot->code == PSCode::kRawRight) {
                slot->code = PSCode::kRawBattered;
                slot->chili = offered.chili;
                slot->quality = offered.quality;
                slot->wellCooked = false;
                slot->bonus = 0;
                return true;
            }
        return false;
    }
    // Small codes need a slot of their own and are never stacked.
    if (code >= 2 && code <= 99) {
        for (sPSItemInfo* slot : slots)
            if (slot->code == 0) {
                *slot = offered;
                slot->wellCooked = false;
                slot->quality = 0;
                return true;
            }
        return false;
    }
    if ((code == 0 || code == PSCode::kPlate || code < 2 || code > 2000000) && offered.chili <= 0)
        return false;

    const bool cookedOffer = code >= 1000 && code <= 999999;
    int receiver = -1;
    bool withPlate = false;
    const auto plateAdd = [&](int slot) { return slots[slot]->code == 0 ? PSCode::kPlate : 0; };
    // First choice is a slot where the offer makes or continues an ordered dish. An empty slot is
    // counted with a plate, so the sum has the form of a plated dish.
    for (int slot = 0; slot < 4 && receiver < 0; ++slot)
        if (ItemIsOrdered(slots[slot]->code + code + plateAdd(slot)) && Stackable(*slots[slot], offered)) {
            receiver = slot;
            withPlate = true;
        }
    // Next comes a slot whose content matches no order, which keeps dishes begun for an order from
    // being spoiled. An empty slot qualifies, because a bare plate is never ordered.
    for (int slot = 0; slot < 4 && receiver < 0; ++slot)
        if (Stackable(*slots[slot], offered) && !ItemIsOrdered(slots[slot]->code + plateAdd(slot))) {
            receiver = slot;
            withPlate = true;
        }
    // Last resort is any dish that can hold the part. Empty slots that could take it were caught
    // by the search before, so no plate has to be added.
    for (int slot = 0; slot < 4 && receiver < 0; ++slot)
        if (Stackable(*slots[slot], offered))
            receiver = slot;
    if (receiver < 0)
        return false;

    sPSItemInfo& slot = *slots[receiver];
    // Both flags describe the slot before the part is added, so they must be worked out before
    // slot.code changes.
    const bool wasEmpty = slot.code == 0;
    const bool cookedBasis = (wasEmpty || slot.code == 1000100 || slot.code == 2000100) &&
                             (!cookedOffer || offered.wellCooked);
    slot.code += code + (withPlate ? plateAdd(receiver) : 0);
    // A dish stays well cooked only while each cooked part is. On an empty slot or a plate with
    // sauce alone, the first cooked part decides by itself; sauces leave the flag as it was.
    if (cookedOffer)
        slot.wellCooked = (slot.wellCooked && offered.wellCooked) || cookedBasis;
    if (wasEmpty)
        slot.quality = offered.quality;
    else
        slot.AddQuality(offered.quality);
    if (slot.chili == 0)
        slot.chili = offered.chili;
    return true;
}
