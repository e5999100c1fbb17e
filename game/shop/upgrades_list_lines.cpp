// TSHUpgradesList's lines: from the previous record D, each line of upgrades shows what is
// owned, offers its next step and drops the objects nothing shows. An owned upgrade that the
// world's first record did not own is charged from the cash (unless it is not sold). A line's
// next step carries the "new" mark when its key field changed with the previous level, never
// at a world's first shop visit; new groups go to the front of the strip.
#include "shop/upgrades_list.h"

#include "restaurant/score_sys.h"
#include "shell/level_data.h"
#include "shell/user_data.h"
#include "shop/buttons_group.h"
#include "shop/shop_button.h"
#include "shop/shop_object.h"

#include <array>

namespace {

using TField = int32_t TLevelData::*;

// What buying an id does: set a field to a value, or raise fields by one up to a cap.
struct TPurchase {
    std::array<TField, 3> mFields{}; // unused places are null
    int mCap = 0;      // raise each field while the result stays at most this
    int mValue = -1;   // set the first field to this instead
};

// The decoration lines: their base id and the field that records the variant bought.
struct TDecoration {
    int mBase;
    TField mField;
};
constexpr TDecoration kDecorations[] = {
    {19, &TLevelData::mUpgFloorKitchen}, {22, &TLevelData::mUpgFloorDecor}, {13, &TLevelData::mUpgFloor},
    {16, &TLevelData::mUpgWall},         {38, &TLevelData::mUpgInterior01}, {41, &TLevelData::mUpgInterior02},
    {44, &TLevelData::mUpgInterior03},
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
    TLevelData const& last = record(level - 1);
    TLevelData const& beforeLast = level >= 2 ? record(level - 2) : kNone;
    // The line's key field moved with the previous level.
    auto isNew = [&](TField field) { return !firstVisit && last.*field != beforeLast.*field; };

    // Heroine: the juggler, then the speed.
    switch (d.mUpgTansy) {
    case 1: Offer(36, false); Drop(0); break;
    case 2: Offer(0, isNew(&TLevelData::mUpgTansy)); Own(36, s.mUpgTansy < 2); Drop(36); break;
    case 3: Own(36, s.mUpgTansy < 2); Drop(36); Own(0, s.mUpgTansy != 3); break;
    default: break;
    }
    // Apprentice time, from level 15 on where the level has an apprentice.
    if (d.mUpgApprentice == 0) {
        if (d.mApprenticeMax != TLRScoreSys::kNoApprentice && level >= 15)
            Offer(30, !firstVisit && beforeLast.mApprenticeMax == TLRScoreSys::kNoApprentice);
        else
            Drop(30);
    } else if (d.mUpgApprentice == 1) {
        Own(30, s.mUpgApprentice != 1);
    }
    // Centre table and cook: worlds 2, 4 and 6 stack them, 1, 3 and 5 offer them side by side.
    if (world == 2 || world == 4 || world == 6) {
        if (d.mUpgVegetPlace == 0)
            Offer(3, false);
        if (d.mUpgVegetPlace == 1) {
            Own(3, s.mUpgVegetPlace != 1);
            if (d.mUpgVovar == 1)
                Offer(1, isNew(&TLevelData::mUpgVegetPlace));
            if (d.mUpgVovar == 2)
                Own(1, s.mUpgVovar != 2);
        } else {
            Drop(1);
        }
        if (d.mUpgVovar == 2 && d.mUpgMcFreshBox == 0)
            Offer(33, isNew(&TLevelData::mUpgVovar));
        if (d.mUpgVovar != 2)
            Drop(33);
    } else {
        if (d.mUpgVovar == 1)
            Offer(1, false);
        if (d.mUpgVovar == 2)
            Own(1, s.mUpgVovar != 2);
        if (d.mUpgVegetPlace == 0)
            Offer(3, false);
        if (d.mUpgVegetPlace == 1) {
            Own(3, s.mUpgVegetPlace != 1);
            if (d.mUpgMcFreshBox == 0)
                Offer(33, isNew(&TLevelData::mUpgVegetPlace));
        } else {
            Drop(33);
        }
    }
    // The heart keeper, where the line above kept its object.
    if (d.mUpgMcFreshBox == 1 && mObjects[33])
        Own(33, s.mUpgMcFreshBox != 1);
    // Meat grinder: speed and capacity.
    switch (d.mUpgMeatChopper) {
    case 0: Drop(27); break;
    case 1: Offer(27, isNew(&TLevelData::mUpgMeatChopper)); break;
    case 2: Own(27, s.mUpgMeatChopper < 2); break;
    default: break;
    }
    switch (d.mUpgMeatPlace) {
    case 0: Drop(28); break;
    case 1: Offer(28, isNew(&TLevelData::mUpgMeatPlace)); break;
    case 2: Own(28, s.mUpgMeatPlace < 2); break;
    default: break;
    }
    // Cola: the second tap, then the speed.
    switch (d.mUpgCola) {
    case 0: Offer(37, false); Drop(47); break;
    case 1: Own(37, s.mUpgCola != 2); Offer(47, false, true); Drop(37); break;
    case 2: Own(37, s.mUpgCola != 2); Own(47, s.mUpgCola != 2); Drop(37); break;
    default: break;
    }
    // Chili, jukebox and coffee: the station, then its power-up.
    struct TStationLine {
        TField mField;
        int mStation, mPowerUp;
    };
    for (TStationLine line : {TStationLine{&TLevelData::mUpgChili, 11, 25}, TStationLine{&TLevelData::mUpgJukebox, 10, 26},
                              TStationLine{&TLevelData::mUpgCoffee, 12, 2}}) {
        const int value = d.*line.mField;
        const bool coffee = line.mStation == 12;
        if (value == 0) {
            Offer(line.mStation, coffee && level == 7 && !firstVisit);
            Drop(line.mPowerUp);
        } else if (value == 1) {
            Offer(line.mPowerUp, isNew(line.mField));
            Own(line.mStation, s.*line.mField == 0);
            Drop(line.mStation);
        } else if (value == 2) {
            Own(line.mStation, s.*line.mField == 0);
            Drop(line.mStation);
            Own(line.mPowerUp, s.*line.mField != 2);
        }
    }
    // Food warmer: one place, then two.
    switch (d.mUpgHeater) {
    case 0: Offer(31, false); Drop(29); break;
    case 1: Offer(29, isNew(&TLevelData::mUpgHeater)); Own(31, s.mUpgHeater == 0); break;
    case 2: Own(31, s.mUpgHeater == 0); Own(29, s.mUpgHeater != 2); break;
    default: break;
    }
    // Cooking stations: world 1's left station, the other worlds' right stoves.
    if (world == 1) {
        for (int id : {6, 8, 7})
            Drop(id);
        switch (d.mUpgGarnishSt2) {
        case 0: Offer(4, false); Drop(5); break;
        case 1: Offer(5, isNew(&TLevelData::mUpgGarnishSt2)); Own(4, s.mUpgGarnishSt2 == 0); break;
        case 2: Own(5, s.mUpgGarnishSt2 != 2); Own(4, s.mUpgGarnishSt2 == 0); Drop(4); break;
        default: break;
        }
    } else {
        Drop(4);
        Drop(5);
        if (d.mUpgMeatSt2 == 0) {
            Offer(6, false);
            Drop(8);
            Drop(7);
        } else {
            Own(6, s.mUpgMeatSt2 == 0);
            if (d.mUpgMeatSt3 == 0) {
                Offer(7, isNew(&TLevelData::mUpgMeatSt2));
                Drop(6);
                Drop(8);
            } else {
                Own(7, s.mUpgMeatSt3 == 0);
                if (d.mUpgMeatSt1 == 1) {
                    Offer(8, isNew(&TLevelData::mUpgMeatSt3));
                    Drop(6);
                    Drop(7);
                } else if (d.mUpgMeatSt1 == 2) {
                    Own(8, s.mUpgMeatSt1 == 0);
                }
            }
        }
    }
    // Safe flames, once the stations are at full speed.
    const TField speedField = world == 1 ? &TLevelData::mUpgGarnishSt2 : &TLevelData::mUpgMeatSt1;
    if (d.mUpgStoveSafeFlames == 1) {
        Own(34, s.mUpgStoveSafeFlames != 1);
        for (int id : {6, 7, 8})
            Drop(id);
    } else if (d.*speedField == 2 && CostOf(34) != kNotSold) {
        Offer(34, isNew(speedField));
        for (int id : {6, 7, 8})
            Drop(id);
    } else {
        Drop(34);
    }
    Drop(32);
    Drop(35);
    // Decorations: the base with its two variants until one is bought.
    for (TDecoration line : kDecorations) {
        const int value = d.*line.mField;
        if (value == 0)
            OfferDecoration(line.mBase);
        else if (value == 1)
            Own(line.mBase + 1, s.*line.mField != 1);
        else if (value == 2)
            Own(line.mBase + 2, s.*line.mField != 2);
    }
    // The counters always show as bought.
    Own(9, s.mCounters != 2);
}

void TSHUpgradesList::UpdateUpgradesParams(int id)
{
    TUserData* player = TUserData::GetInstance();
    if (!player || id < 0 || id >= TSHUpgrades::kUpgrades)
        return;
    using L = TLevelData;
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
    TLevelData& working = player->mCurrentRecord;
    const TPurchase& purchase = kPurchases[id];
    if (purchase.mValue >= 0) {
        working.*purchase.mFields[0] = purchase.mValue;
        return;
    }
    for (TField field : purchase.mFields)
        if (field && working.*field + 1 <= purchase.mCap)
            ++(working.*field);
}
