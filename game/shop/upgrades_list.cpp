// TSHUpgradesList: the strip, the mouse, the purchase and its commitment.
#include "shop/upgrades_list.h"

#include "core/debug.h"
#include "framework/audio_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "render/draw_spec.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "shop/buttons_group.h"
#include "shop/shop_button.h"
#include "shop/shop_file.h"
#include "shop/shop_sprites.h"
#include "shop/shop_object.h"

#include <algorithm>
#include <lua.hpp>

using CV50::str;

namespace {

// OnMouseMove puts the hovered button's cost in the %d, and GetUpgradeCost hands the finished
// markup to the script.
constexpr const char* kCostMarkup = "<b><outline color='000000' size='1'>%d</b>";
// UnpublishLua walks this list, so it must name the same getters that PublishLua binds; one left
// out here would stay bound after the list is destroyed.
constexpr const char* kLuaGetters[] = {"GetUpgradeImage", "GetUpgradeCost", "GetUpgradeDescription",
                                       "GetLastSelectedUpgradeDescription", "GetUpgradeId"};

// The item names of the purchase metrics, with the names of worlds 2 and 6 where they differ.
struct TMetricName {
    const char* mName;
    // Null means the item goes by mName in worlds 2 and 6 as well.
    const char* mPrimusName = nullptr;
};
constexpr const char* kErrorName = "error name";
// Indexed by upgrade id, so the order is fixed and a place must be kept even for an id without a
// name. Id 33, for instance, is reported as "primus safe flames" in world 2 and as "fresh box for
// grandma" in world 1.
constexpr TMetricName kMetricNames[TSHUpgrades::kUpgrades] = {
    {"tansy speed"}, {"grandma speed", "primus speed"}, {"coffee power-up"},
    {"grandma double place", "second primus"}, {"second fryer"}, {"stove speed"}, {"second stove"},
    {"third stove"}, {"stove speed"}, {kErrorName}, {"jukebox"}, {"chili"}, {"coffee"}, {kErrorName},
    {"floor"}, {"floor"}, {kErrorName}, {"wall"}, {"wall"}, {kErrorName}, {"kitchen floor"},
    {"kitchen floor"}, {kErrorName}, {"decor floor"}, {"decor floor"}, {"chili power-up"},
    {"jukebox power-up"}, {"meat grinder speed"}, {"meat grinder capacity"}, {"double heater"},
    {"helper time"}, {"heater"}, {kErrorName}, {"fresh box for grandma", "primus safe flames"},
    {"stove safe flames"}, {kErrorName}, {"tansy juggler"}, {"double cola"}, {kErrorName}, {"interior 1"},
    {"interior 1"}, {kErrorName}, {"interior 2"}, {"interior 2"}, {kErrorName}, {"interior 3"},
    {"interior 3"}, {"cola speed"},
};

// The main button speaks for its whole group; a group without one counts as functional.
bool IsDecorativeGroup(TSHButtonsGroup const* group)
{
    return group->GetMainButton() && group->GetMainButton()->IsDecorative();
}

// A group without a main button is priced as not sold, so RemoveUnsold takes it off the strip.
int MainCost(TSHButtonsGroup const* group)
{
    return group->GetMainButton() ? group->GetMainButton()->GetCost() : TSHUpgradesList::kNotSold;
}

} // namespace

// The order matters: Init charges owned upgrades against mCash, so the cash must be set first, and
// the Lua getters are published last, when the list they read is complete. Copying the previous
// record over the working one discards any purchase that was not committed.
TSHUpgradesList::TSHUpgradesList()
{
    TUserData* player = TUserData::GetInstance();
    if (player) {
        // Never below 0, so that a dear purchase cannot wrap the cash round.
        mCash = std::max(player->GetCash(), 0);
        player->mCurrentRecord = player->mPreviousRecord;
    }
    Init();
    ClearParams();
    PublishLua();
}

// The getters go first, so that no script can call into a list whose objects are already deleted.
TSHUpgradesList::~TSHUpgradesList()
{
    UnpublishLua();
    for (TSHShopObject*& object : mObjects) {
        delete object;
        object = nullptr;
    }
    for (TSHButtonsGroup* group : mGroups)
        delete group;
}

// Builds every scene object before the lines are walked, because BuildLines changes their states,
// reads their prices and deletes the ones nothing shows. Without a shop file the layout fields
// keep their defaults.
void TSHUpgradesList::Init()
{
    const TiXmlElement* shop = shopfile::Root();
    if (shop) {
        mMaxButtons = shopfile::Int(shop, "max_num_buttons_in_list", contentNumber::kSmallCount);
        mFirstPosition = CV50::TVec2(shopfile::Float(shop, "first_button_pos_x", contentNumber::kCoordinate), shopfile::Float(shop, "first_button_pos_y", contentNumber::kCoordinate));
        mStep = CV50::TVec2(shopfile::Float(shop, "buttons_off_x", contentNumber::kCoordinate), shopfile::Float(shop, "buttons_off_y", contentNumber::kCoordinate));
        mRollSpeed = shopfile::Float(shop, "roll_speed", contentNumber::kSpeed);
    }
    TUserData* player = TUserData::GetInstance();
    const int world = player ? player->mWorld : 1;
    for (int id = 0; id < TSHUpgrades::kUpgrades; ++id) {
        // The skipped ids keep a null slot in mObjects: 27 and 28 in worlds 1, 3 and 4, 6 and 8 in
        // world 1, and 35 everywhere. GetObject returns null for them and CostOf takes the price
        // from the shop file instead.
        const bool noGrinder = (id == 27 || id == 28) && (world == 1 || world == 3 || world == 4);
        const bool noRightStove = (id == 6 || id == 8) && world == 1;
        if (id == 35 || noGrinder || noRightStove)
            continue;
        TSHShopObject* object = id == 9 ? new TSHCounters(id) : new TSHShopObject(id);
        object->Init();
        object->SetState(TSHShopObject::kIdle);
        mObjects[size_t(id)] = object;
    }
    if (player) {
        // Number of the world's first record, ten to a world: world 3 gives 10 * 2 + 1 = 21. The
        // call below caps it at kLastLevel to stay inside mLevels.
        const unsigned first = player->mWorld >= 1 ? unsigned(10 * (player->mWorld - 1) + 1) : 1u;
        const TLevelData previous = player->mPreviousRecord;
        BuildLines(previous, player->mModes[player->mModeIndex].mLevels[std::min(first, TUserData::kLastLevel)]);
    }
    // Must come before the "new" flag and the offer counts are taken, so that groups not on sale
    // count in neither.
    RemoveUnsold();
    mHasNew = std::any_of(mGroups.begin(), mGroups.end(), [](TSHButtonsGroup const* group) {
        return group->GetMainButton() && group->GetMainButton()->HasNewMark();
    });
    // Taken after BuildLines has charged the upgrades already owned, so the metrics compare only
    // what this visit spends.
    mEntryCash = mCash;
    for (TSHButtonsGroup const* group : mGroups)
        ++(IsDecorativeGroup(group) ? mDecorativeOffered : mFunctionalOffered);
    UpdateButtonsList();
}

// The range check also covers kNoUpgrade, which is 48 and would index one past the end.
TSHShopObject* TSHUpgradesList::GetObject(int id) const
{
    return id >= 0 && id < TSHUpgrades::kUpgrades ? mObjects[size_t(id)] : nullptr;
}

// Each group put in front goes before those already there, so of two new upgrades offered in turn
// the later one stands first.
void TSHUpgradesList::Offer(int id, bool newMark, bool front)
{
    auto* button = new TSHShopButton(id, newMark);
    button->SetObject(GetObject(id));
    auto* group = new TSHButtonsGroup;
    group->AddButton(button, true);
    if (newMark || front)
        mGroups.push_front(group);
    else
        mGroups.push_back(group);
}

// The three consecutive ids share one group with the base as its main button: base 13 gives 13 as
// main and 14 and 15 as its variants.
void TSHUpgradesList::OfferDecoration(int base)
{
    auto* group = new TSHButtonsGroup;
    for (int id = base; id < base + 3; ++id) {
        auto* button = new TSHShopButton(id, false);
        button->SetObject(GetObject(id));
        group->AddButton(button, id == base);
    }
    mGroups.push_back(group);
}

// Shows the upgrade as bought and, when asked, takes its price from the cash, stopping at 0: a
// price of 700 against 500 leaves 0. A price of kNotSold is skipped, since subtracting 99999 would
// wipe out the cash for something that was never on sale.
void TSHUpgradesList::Own(int id, bool charge)
{
    if (TSHShopObject* object = GetObject(id))
        object->SetState(TSHShopObject::kUpgraded);
    const int cost = CostOf(id);
    if (charge && cost != kNotSold)
        mCash = std::max(mCash - cost, 0);
}

// BuildLines calls this only for ids it has not marked as shown, and it marks every offered id, so
// no button on the strip is left pointing at a deleted object. Clearing the slot lets Update skip
// it and keeps the destructor from deleting it twice.
void TSHUpgradesList::Drop(int id)
{
    if (id < 0 || id >= TSHUpgrades::kUpgrades)
        return;
    delete mObjects[size_t(id)];
    mObjects[size_t(id)] = nullptr;
}

int TSHUpgradesList::CostOf(int id) const
{
    if (TSHShopObject const* object = GetObject(id))
        return object->GetCost();
    const TiXmlElement* element = shopfile::Upgrade(id);
    return shopfile::Cost(element);
}

void TSHUpgradesList::RemoveUnsold()
{
    for (auto it = mGroups.begin(); it != mGroups.end();) {
        if (MainCost(*it) == kNotSold) {
            delete *it;
            // erase returns the next position, so the loop must not advance again after a removal.
            it = mGroups.erase(it);
        } else {
            ++it;
        }
    }
}

void TSHUpgradesList::Update(float dt)
{
    for (TSHShopObject* object : mObjects)
        if (object)
            object->Update(dt);
    for (TSHButtonsGroup* group : mGroups)
        group->Update(dt);
}

// Starts from cleared values, so over empty space mCurrentId stays kNoUpgrade. The loop does not
// stop at a hit: each group has to see the new pointer position, and if two are hit the later one
// supplies the values.
int TSHUpgradesList::OnMouseMove(CV50::TPoint const& point)
{
    ClearParams();
    const CV50::TDrawSpec spec;
    TSHButtonsGroup* hit = nullptr;
    for (TSHButtonsGroup* group : mGroups) {
        if (!group->HitTest(point, spec))
            continue;
        hit = group;
        TSHShopButton const* button = group->GetHoveredButton();
        mCurrentDescription = mLastDescription = button->GetDescription();
        mCurrentCost = str::getFormatted(str(kCostMarkup), button->GetCost());
        mCurrentImage = button->GetIconName();
        mCurrentId = button->GetId();
    }
    // Resets the other groups' reveal timers only when some group is hit; moving over empty space
    // leaves them alone.
    if (hit)
        for (TSHButtonsGroup* group : mGroups)
            if (group != hit)
                group->SetRevealTimer(0);
    return 1;
}

int TSHUpgradesList::OnMouseDown(CV50::TPoint const& /*point*/)
{
    // Runs before the lock check, so a press on a grey upgrade is explained even while the strip
    // is locked.
    for (TSHButtonsGroup const* group : mGroups)
        if (TSHShopButton const* button = group->GetHoveredButton(); button && button->IsDisabled())
            Refuse(*button);
    // With the strip locked the groups never receive the press.
    if (mLocked)
        return 1;
    for (TSHButtonsGroup* group : mGroups)
        group->MouseDown();
    return 1;
}

void TSHUpgradesList::Refuse(TSHShopButton const& button) const
{
    shopsprites::ShowMessage(shopfile::String(str("shop_too_dear"), str::getFormatted("%d", button.GetCost()),
                                              str::getFormatted("%d", mCash)),
                             shopsprites::kMessageLow);
}

int TSHUpgradesList::OnMouseUp(CV50::TPoint const& /*point*/)
{
    bool clicked = false;
    for (TSHButtonsGroup* group : mGroups)
        clicked = group->MouseUp() || clicked;
    // Opens one panel however many groups report a click. Nothing is bought here; Upgrade does
    // that, using the mCurrentId left by OnMouseMove.
    if (clicked)
        RunScreenLua(str("DoModal('scripts/sh_panel_buy.lua')"));
    return 1;
}

// Testing a far-away point ends the hover in every group. The mCurrent values are not cleared, so
// the getters and Upgrade still refer to the last hovered upgrade.
int TSHUpgradesList::OnMouseLeave()
{
    const CV50::TDrawSpec spec;
    for (TSHButtonsGroup* group : mGroups)
        group->HitTest(shopsprites::kFarAway, spec);
    return 1;
}

// The hover is dropped first because the groups are about to move under the pointer. splice
// relinks the node without copying, so A B C becomes B C A and the group pointers stay valid.
void TSHUpgradesList::RollLeft()
{
    OnMouseLeave();
    if (mGroups.empty())
        return;
    mGroups.splice(mGroups.end(), mGroups, mGroups.begin());
    UpdateButtonsList();
}

void TSHUpgradesList::RollRight()
{
    OnMouseLeave();
    if (mGroups.empty())
        return;
    // A B C becomes C A B.
    mGroups.splice(mGroups.begin(), mGroups, std::prev(mGroups.end()));
    UpdateButtonsList();
}

// The id is copied before ClearParams resets it. Everything needed from the button is read before
// its group is deleted, and the strip is laid out again only after the cash has dropped, so groups
// that are now too dear turn grey.
void TSHUpgradesList::Upgrade()
{
    const int id = mCurrentId;
    ClearParams();
    auto owner = std::find_if(mGroups.begin(), mGroups.end(),
                              [id](TSHButtonsGroup const* group) { return group->GetButtonByUpgradeId(id) != nullptr; });
    if (owner == mGroups.end())
        return;
    TSHShopButton* button = (*owner)->GetButtonByUpgradeId(id);
    const int cost = button->GetCost();
    // A decoration's variant may cost more than its base, which set the group's state.
    if (cost > mCash) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The upgrade %d costs %d, more than the cash %d.", id, cost, mCash));
        return;
    }
    if (TSHShopObject* object = button->GetObject())
        object->SetState(TSHShopObject::kUpgraded);
    mCash -= cost;
    TUserData* player = TUserData::GetInstance();
    const int world = player ? player->mWorld : 1;
    const TMetricName& names = kMetricNames[id];
    const char* name = (world == 2 || world == 6) && names.mPrimusName ? names.mPrimusName : names.mName;
    TMetrics::PurchaseItem(str(name), player ? int(player->GetCurrLevelNum()) : 0, mCash, cost);
    // The whole group goes, so buying one variant of a decoration takes the others off the strip
    // too.
    delete *owner;
    mGroups.erase(owner);
    UpdateButtonsList();
    UpdateUpgradesParams(id);
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str("audio/sfx/shop/click_buy_button.ogg"));
    mBought = true;
}

// Until this runs, Upgrade has changed only the working record, which the next list to be
// constructed overwrites with the previous one.
void TSHUpgradesList::SaveChanges()
{
    TUserData* player = TUserData::GetInstance();
    if (!player)
        return;
    player->UpdateLevelData(true);
    player->SetCurrLevelNum(player->GetCurrLevelNum());
}

void TSHUpgradesList::DumpMetrics()
{
    // The starting value lies above any price on the strip, so a category with nothing left
    // reports that the cash does not cover it.
    int cheapestFunctional = 999999, cheapestDecorative = 999999;
    int functionalLeft = 0, decorativeLeft = 0;
    for (TSHButtonsGroup const* group : mGroups) {
        const bool decorative = IsDecorativeGroup(group);
        ++(decorative ? decorativeLeft : functionalLeft);
        int& cheapest = decorative ? cheapestDecorative : cheapestFunctional;
        cheapest = std::min(cheapest, MainCost(group));
    }
    TMetrics::InventoryExit(mEntryCash, mCash, mFunctionalOffered, functionalLeft, mDecorativeOffered, decorativeLeft,
                            mCash > cheapestFunctional ? 1 : 0, mCash > cheapestDecorative ? 1 : 0);
}

void TSHUpgradesList::SetEnableUpgrades(bool enable)
{
    // A locked strip looks as an open one (grey only where the cash falls short, as the tutorial
    // explains it): the lock only keeps clicks from opening the buy panel.
    mLocked = !enable;
    // Sets both states, whereas UpdateButtonsList only ever disables.
    for (TSHButtonsGroup* group : mGroups)
        group->SetState(MainCost(group) <= mCash ? TSHShopButton::kNormal : TSHShopButton::kDisabled);
}

// Places are counted from 1, so with a maximum of 6 the seventh group is the first hidden one.
// Hidden groups still get a position, one step after the last.
void TSHUpgradesList::UpdateButtonsList()
{
    CV50::TVec2 position = mFirstPosition;
    int k = 1;
    for (TSHButtonsGroup* group : mGroups) {
        if (mCash < MainCost(group))
            group->SetState(TSHShopButton::kDisabled);
        group->SetPosition(position);
        if (k > mMaxButtons)
            group->Hide();
        else
            group->Show();
        position.x += mStep.x;
        ++k;
    }
}

// Looks for the cheapest buyable group and the cheapest shown one in a single pass; at equal
// prices the one nearer the front wins.
TSHShopButton* TSHUpgradesList::ShowAffordable()
{
    // Only a group without variants sells its main button.
    const auto buyable = [this](TSHButtonsGroup const* group) {
        return group->GetExtraButtons().empty() && group->GetMainButton() && MainCost(group) <= mCash;
    };
    TSHButtonsGroup* cheapest = nullptr;
    TSHButtonsGroup* cheapestShown = nullptr;
    for (TSHButtonsGroup* group : mGroups) {
        if (!buyable(group))
            continue;
        if (!cheapest || MainCost(group) < MainCost(cheapest))
            cheapest = group;
        if (group->GetMainButton()->IsVisible() && (!cheapestShown || MainCost(group) < MainCost(cheapestShown)))
            cheapestShown = group;
    }
    if (cheapestShown)
        return cheapestShown->GetMainButton();
    if (!cheapest)
        return nullptr;
    // With 6 places shown and the cheapest in eighth place, two rolls bring it to the sixth and
    // into view. The limit of one full turn ends the loop if the button never becomes visible.
    for (size_t rolls = 0; rolls < mGroups.size() && !cheapest->GetMainButton()->IsVisible(); ++rolls)
        RollLeft();
    return cheapest->GetMainButton();
}

// mLastDescription is left alone, so GetLastSelectedUpgradeDescription still answers once the
// pointer has left the strip.
void TSHUpgradesList::ClearParams()
{
    mCurrentCost = mCurrentDescription = mCurrentImage = str();
    mCurrentId = TSHUpgrades::kNoUpgrade;
}

// Each name published here needs its entry in kLuaGetters, or UnpublishLua will not remove it.
void TSHUpgradesList::PublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    PublishMethod(L, this, "GetUpgradeImage", &TSHUpgradesList::GetUpgradeImage);
    PublishMethod(L, this, "GetUpgradeCost", &TSHUpgradesList::GetUpgradeCost);
    PublishMethod(L, this, "GetUpgradeDescription", &TSHUpgradesList::GetUpgradeDescription);
    PublishMethod(L, this, "GetLastSelectedUpgradeDescription", &TSHUpgradesList::GetLastSelectedUpgradeDescription);
    PublishMethod(L, this, "GetUpgradeId", &TSHUpgradesList::GetUpgradeId);
}

void TSHUpgradesList::UnpublishLua()
{
    lua_State* L = GameScriptState();
    if (!L)
        return;
    for (const char* name : kLuaGetters) {
        CV50::lua_unsetglobalof(L, name, *this);
    }
}
