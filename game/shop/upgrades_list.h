// TSHUpgradesList: the shop's model and controller. It computes the cash the player may spend
// from the world's best scores, shows the upgrades the working record owns in the scene,
// offers the next upgrade of every line as a strip of button groups, rolls the strip, follows
// the mouse, buys the hovered upgrade into the working record and commits the record when the
// shop leaves for the game. The buy panel's script reads the hovered upgrade through five Lua
// getters. Owns its scene objects and groups. Main thread only.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "script/lua_bind.h"
#include "shop/upgrades.h"

#include <array>
#include <list>

class TLevelData;
class TSHButtonsGroup;
class TSHShopButton;
class TSHShopObject;

class TSHUpgradesList : public CV50::TLuaBindable {
public:
    static constexpr int kNotSold = TSHUpgrades::kNotSold;

    // Cash, the previous record copied into the working record, the scene objects and strip.
    TSHUpgradesList();
    ~TSHUpgradesList() override;
    TSHUpgradesList(const TSHUpgradesList&) = delete;
    TSHUpgradesList& operator=(const TSHUpgradesList&) = delete;

    void Update(float dt);
    int OnMouseMove(CV50::TPoint const& point);
    int OnMouseDown(CV50::TPoint const& point);
    // A click on a button opens the buy panel.
    int OnMouseUp(CV50::TPoint const& point);
    int OnMouseLeave();
    // The first group to the end, or the last to the front; an empty strip stays as it is.
    void RollLeft();
    void RollRight();
    // Buys the hovered upgrade when the cash covers it.
    void Upgrade();
    // What buying the id does to the working record.
    void UpdateUpgradesParams(int id);
    // What buying the id does to a record (an id outside 0 to 47 does nothing).
    static void ApplyPurchase(TLevelData& record, int id);
    // The working record into the current level's record, saved; the level entered again.
    void SaveChanges();
    void DumpMetrics();
    // False locks the strip: pointing still previews, clicks buy nothing. Either way the groups
    // the cash does not cover are grey and the others normal.
    void SetEnableUpgrades(bool enable);
    bool IsLocked() const { return mLocked; }
    // Lays the strip out and disables the groups the cash does not cover.
    void UpdateButtonsList();
    // The cheapest upgrade the cash covers that a click on it buys (a decoration's base button
    // buys nothing), the shown ones first; when none of them is shown the strip rolls until the
    // cheapest is. Null when the cash covers none.
    TSHShopButton* ShowAffordable();
    void ClearParams();

    CV50::str GetUpgradeImage() const { return mCurrentImage; }
    CV50::str GetUpgradeCost() const { return mCurrentCost; }
    CV50::str GetUpgradeDescription() const { return mCurrentDescription; }
    CV50::str GetLastSelectedUpgradeDescription() const { return mLastDescription; }
    int GetUpgradeId() const { return mCurrentId; }

    int GetCash() const { return mCash; }
    bool HasNew() const { return mHasNew; }
    bool IsBought() const { return mBought; }
    int GetMaxButtons() const { return mMaxButtons; }
    std::list<TSHButtonsGroup*> const& GetGroups() const { return mGroups; }
    TSHShopObject* GetObject(int id) const;

private:
    void Init();
    // The line walk: what the working record owns, offers and drops.
    void BuildLines(TLevelData const& previous, TLevelData const& start);
    void Offer(int id, bool newMark, bool front = false);
    void OfferDecoration(int base);
    void Own(int id, bool charge);
    void Drop(int id);
    // The id's price: its object's, or its element's when it has no object.
    int CostOf(int id) const;
    // Says why a press on a grey upgrade buys nothing.
    void Refuse(TSHShopButton const& button) const;
    void RemoveUnsold();
    void PublishLua();
    void UnpublishLua();

    int mCash = 0;
    bool mHasNew = false;
    int mMaxButtons = 6;
    CV50::TVec2 mFirstPosition;
    CV50::TVec2 mStep;
    float mRollSpeed = 0;
    std::array<TSHShopObject*, TSHUpgrades::kUpgrades> mObjects{};
    std::list<TSHButtonsGroup*> mGroups;
    bool mBought = false;
    bool mLocked = false;
    CV50::str mCurrentCost;
    CV50::str mCurrentDescription;
    CV50::str mLastDescription;
    CV50::str mCurrentImage;
    int mCurrentId = TSHUpgrades::kNoUpgrade;
    int mFunctionalOffered = 0;
    int mDecorativeOffered = 0;
    int mEntryCash = 0;
};
