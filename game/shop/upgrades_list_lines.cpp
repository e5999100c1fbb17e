// TSHUpgradesList's lines, as the line table (config/shop_lines.xml) gives them: from the
// previous record, each line shows what is owned, offers its next step and leaves out the
// pictures nothing shows. An owned upgrade that the world's first record did not own is charged
// from the cash (unless it is not sold). A line's next step carries the "new" mark when the
// previous level brought it within reach, never at a world's first shop visit; new groups go to
// the front of the strip.
#include "shop/upgrades_list.h"

#include "shell/level_data.h"
#include "shell/user_data.h"
#include "shop/buttons_group.h"
#include "shop/shop_button.h"
#include "shop/shop_object.h"
#include "shop/upgrade_lines.h"

#include <array>

namespace {

using TField = int32_t TLevelData::*;

// What buying an id does: set a field to a value, or raise fields by one up to a cap.
struct TPurchase {
    std::array<TField, 3> mFields{}; // unused places are null
    int mCap = 0;      // raise each field while the result stays at most this
    int mValue = -1;   // set the first field to this instead
};

} // namespace

void TSHUpgradesList::BuildLines(TLevelData const& d, TLevelData const& s)
{
    TUserData* player = TUserData::GetInstance();
    const unsigned level = player ? player->GetCurrLevelNum() : 1;
    const int world = player ? player->mWorld : 1;
    const bool firstVisit = player && player->mLevelInWorld == 2;
    static const TLevelData kNone;
    auto record = [&](unsigned n) -> TLevelData const& {
        return player && n >= 1 && n <= TUserData::kLastLevel ? player->mModes[player->mModeIndex].mLevels[n] : kNone;
    };
    TLevelData const& beforeLast = level >= 2 ? record(level - 2) : kNone;
    // The ids whose pictures stay in the scene; the others leave it.
    std::array<bool, TSHUpgrades::kUpgrades> shown{};

    for (TSHLine const& line : shoplines::Load(world)) {
        if (line.mDecoration) {
            const int value = d.*line.mDecorationField;
            if (value == 0)
                OfferDecoration(line.mBase);
            else if (value == 1 || value == 2)
                Own(line.mBase + value, s.*line.mDecorationField != value);
            for (int id = line.mBase; id < line.mBase + 3; ++id)
                shown[size_t(id)] = true;
            continue;
        }
        std::vector<TSHLineStep> const& steps = line.mSteps;
        size_t owned = 0;
        while (owned < steps.size() && steps[owned].IsOwned(d))
            ++owned;
        const bool offered = owned < steps.size() && level >= line.mFromLevel && line.IsReachable(owned, d);
        if (offered) {
            TSHLineStep const& step = steps[owned];
            bool newMark = false;
            if (firstVisit || step.mNeverNew)
                newMark = false;
            else if (step.mNewAtLevel > 0)
                newMark = level == unsigned(step.mNewAtLevel);
            else
                newMark = !line.IsReachable(owned, beforeLast);
            Offer(step.mId, newMark, step.mFront);
            shown[size_t(step.mId)] = true;
        }
        const bool nextForSale = offered && CostOf(steps[owned].mId) != kNotSold;
        for (size_t i = 0; i < owned; ++i) {
            TSHLineStep const& step = steps[i];
            Own(step.mId, !step.IsOwned(s));
            const bool nextOwned = i + 1 < owned;
            const bool hidden = step.mHide == TSHLineStep::kOwned || (step.mHide == TSHLineStep::kNextOwned && nextOwned) ||
                                (step.mHide == TSHLineStep::kNext && (nextOwned || (i + 1 == owned && nextForSale)));
            shown[size_t(step.mId)] = shown[size_t(step.mId)] || !hidden;
        }
    }
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id)
        if (!shown[size_t(id)])
            Drop(id);
}

void TSHUpgradesList::UpdateUpgradesParams(int id)
{
    if (TUserData* player = TUserData::GetInstance())
        ApplyPurchase(player->mCurrentRecord, id);
}

void TSHUpgradesList::ApplyPurchase(TLevelData& working, int id)
{
    if (id < 0 || id >= TSHUpgrades::kUpgrades)
        return;
    using L = TLevelData;
    // By id.
    static const TPurchase kPurchases[TSHUpgrades::kUpgrades] = {
        {{&L::mUpgTansy}, 0, 3},
        {{&L::mUpgVovar}, 2},
        {{&L::mUpgCoffee}, 2},
        {{&L::mUpgVegetPlace}, 1},
        {{&L::mUpgGarnishSt2}, 2},
        {{&L::mUpgGarnishSt1, &L::mUpgGarnishSt2}, 2},
        {{&L::mUpgMeatSt2}, 2},
        {{&L::mUpgMeatSt3}, 2},
        {{&L::mUpgMeatSt1, &L::mUpgMeatSt2, &L::mUpgMeatSt3}, 2},
        {{&L::mCounters}, 2},
        {{&L::mUpgJukebox}, 2},
        {{&L::mUpgChili}, 2},
        {{&L::mUpgCoffee}, 2},
        {{}},
        {{&L::mUpgFloor}, 0, 1},
        {{&L::mUpgFloor}, 0, 2},
        {{}},
        {{&L::mUpgWall}, 0, 1},
        {{&L::mUpgWall}, 0, 2},
        {{}},
        {{&L::mUpgFloorKitchen}, 0, 1},
        {{&L::mUpgFloorKitchen}, 0, 2},
        {{}},
        {{&L::mUpgFloorDecor}, 0, 1},
        {{&L::mUpgFloorDecor}, 0, 2},
        {{&L::mUpgChili}, 2},
        {{&L::mUpgJukebox}, 2},
        {{&L::mUpgMeatChopper}, 2},
        {{&L::mUpgMeatPlace}, 2},
        {{&L::mUpgHeater}, 2},
        {{&L::mUpgApprentice}, 1},
        {{&L::mUpgHeater}, 2},
        {{&L::mUpgMcFreshBox}, 1},
        {{&L::mUpgMcFreshBox}, 1},
        {{&L::mUpgStoveSafeFlames}, 1},
        {{&L::mUpgMrBakeware}, 1},
        {{&L::mUpgTansy}, 0, 2},
        {{&L::mUpgCola}, 2},
        {{&L::mUpgInterior01}, 2},
        {{&L::mUpgInterior01}, 0, 1},
        {{&L::mUpgInterior01}, 0, 2},
        {{}},
        {{&L::mUpgInterior02}, 0, 1},
        {{&L::mUpgInterior02}, 0, 2},
        {{}},
        {{&L::mUpgInterior03}, 0, 1},
        {{&L::mUpgInterior03}, 0, 2},
        {{&L::mUpgCola}, 2},
    };
    const TPurchase& purchase = kPurchases[id];
    if (purchase.mValue >= 0) {
        working.*purchase.mFields[0] = purchase.mValue;
        return;
    }
    for (TField field : purchase.mFields)
        if (field && working.*field + 1 <= purchase.mCap)
            ++(working.*field);
}
