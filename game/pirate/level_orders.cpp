// TPSLevel: every order the level's guests may place can be made by the galley as built. What a
// hand can get is worked out from the objects as the heroine uses them, and what her hands make
// of it is her own exchange rule (TPSTansy::TakeItem: a raw fish in batter, cola over ice, the
// parts of a dish on one plate): a supply station hands out its item, but a raw centre item goes
// to the cook it is linked to, who lays it ready on her item places; a cola tap fills cola and the
// coffee station coffee; a main station cooks what it makes of a raw item a hand can carry to it.
// An order is made when a hand can hold its item.
#include "pirate/level.h"

#include "pirate/customer_queue.h"
#include "pirate/dish_day_supply_st.h"
#include "pirate/main_st.h"
#include "pirate/tansy.h"

#include <algorithm>
#include <list>
#include <set>

namespace {

// The item a hand holds for the code: a dish with its plate.
int Held(int code)
{
    sPSItemInfo item(code);
    TPSTansy::WithPlate(item);
    return item.code;
}

// Whether the held item is the part, or a dish holding it.
bool Holds(int held, int part)
{
    if (held == part)
        return true;
    if (held <= PSCode::kPlate)
        return false;
    const sPSDishParts parts = SplitItemCode(held);
    return part == parts.sauce || part == parts.centre || part == parts.tenThousands || part == parts.thousands;
}

// What the built galley hands out and what a hand can come to hold, grown until nothing is added.
class TGalleyMakes {
public:
    TGalleyMakes(const std::list<TPSGameObject*>& objects, TPSTansy& heroine) : mHeroine(heroine)
    {
        for (size_t before = size_t(-1); before != mGiven.size() + mHeld.size();) {
            before = mGiven.size() + mHeld.size();
            for (TPSGameObject* object : objects)
                Add(*object);
            Take();
        }
    }

    // Why the item cannot be made, or an empty text when it can.
    CV50::str Why(int item) const
    {
        if (mHeld.count(Held(item)))
            return CV50::str();
        std::list<int> parts;
        DecomposeOrder(parts, item);
        for (int part : parts)
            if (std::none_of(mHeld.begin(), mHeld.end(), [part](int held) { return Holds(held, part); }))
                return CV50::str::getFormatted("nothing built gives part %d", part);
        return CV50::str("its parts do not go together in one hand");
    }

private:
    void Add(TPSGameObject& object)
    {
        switch (object.GetObjectID()) {
        case kPSSupply: {
            const int item = object.GetItem().code;
            if (item != PSCode::kCentre1 && item != PSCode::kCentre2) {
                mGiven.insert(item);
                break;
            }
            // Her order goes to the cook, who lays it ready on her item places.
            for (const TPSGameObject* cook : object.mLinkedObjects)
                if (cook->GetObjectID() == kPSCook && !cook->mLinkedObjects.empty())
                    mGiven.insert(item);
            break;
        }
        case kPSCola: mGiven.insert(PSCode::kCola); break;
        case kPSCoffee: mGiven.insert(PSCode::kCoffee); break;
        case kPSMainStation:
            for (int raw : mHeld)
                if (const int cooked = static_cast<const TPSMainSt&>(object).Cooks(raw))
                    mGiven.insert(cooked);
            break;
        default: break;
        }
        mGiven.erase(PSCode::kNone);
    }
    // An empty hand, or one holding what a hand can hold, takes each item handed out.
    void Take()
    {
        std::set<int> held{PSCode::kNone};
        held.insert(mHeld.begin(), mHeld.end());
        for (int code : held)
            for (int item : mGiven) {
                sPSItemInfo first(code);
                sPSItemInfo second;
                if (!mHeroine.TakeItem(first, second, sPSItemInfo(item)))
                    continue;
                for (const sPSItemInfo& hand : {first, second})
                    if (hand.code != PSCode::kNone)
                        mHeld.insert(Held(hand.code));
            }
    }

    TPSTansy& mHeroine;
    std::set<int> mGiven;
    std::set<int> mHeld;
};

} // namespace

void TPSLevel::CheckOrders()
{
    if (!mTansy || !mQueue)
        return;
    const TGalleyMakes makes(mObjects, *mTansy);
    const int dayDish = mDishOfTheDay && mDishOfTheDay->GetItemQuantity() > 0 ? mDishOfTheDay->GetItem().code : 0;
    bool missed = false;
    mQueue->ForEachOrder(dayDish, [&](const CV50::str& element, const CV50::str& what, int item) {
        if (missed)
            return;
        if (const CV50::str why = makes.Why(item); why.bytes()) {
            OrderMissed(element, what + CV50::str::getFormatted(" (item %d) cannot be made: ", item) + why);
            missed = true;
        }
    });
}
