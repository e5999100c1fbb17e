// HeldRecords: the shop's lines grouped by the record fields their purchases change, each group's
// visits walked level by level.
#include "levels/held_records.h"

#include "levels/story_world.h"
#include "shell/user_data.h"
#include "shop/shop_file.h"
#include "shop/upgrade_lines.h"
#include "shop/upgrades.h"
#include "shop/upgrades_list.h"

#include <algorithm>
#include <set>

namespace {

// The record fields the walk tells records apart by: the saved ones, and the apprentice's
// presence, which a line's requirement reads.
bool Same(const TLevelData& a, const TLevelData& b)
{
    for (const TLevelData::TSavedField& field : TLevelData::SavedFields())
        if (a.*field.mField != b.*field.mField)
            return false;
    return a.mApprenticeMax == b.mApprenticeMax;
}

void AddDistinct(std::vector<TLevelData>& records, const TLevelData& record)
{
    for (const TLevelData& held : records)
        if (Same(held, record))
            return;
    records.push_back(record);
}

// The saved fields (their index) the line's owning reads and its purchases change.
std::set<size_t> Fields(const TSHLine& line)
{
    std::vector<int> ids;
    std::vector<int32_t TLevelData::*> owned;
    if (line.mDecoration) {
        ids = {line.mBase, line.mBase + 1, line.mBase + 2};
        owned.push_back(line.mDecorationField);
    }
    for (const TSHLineStep& step : line.mSteps) {
        ids.push_back(step.mId);
        owned.push_back(step.mField);
    }
    std::set<size_t> fields;
    const std::span<const TLevelData::TSavedField> saved = TLevelData::SavedFields();
    for (size_t i = 0; i < saved.size(); ++i) {
        bool touched = false;
        for (const auto field : owned)
            touched = touched || field == saved[i].mField;
        for (const int id : ids) {
            const TLevelData before;
            TLevelData after(before);
            TSHUpgradesList::ApplyPurchase(after, id);
            touched = touched || after.*saved[i].mField != before.*saved[i].mField;
        }
        if (touched)
            fields.insert(i);
    }
    return fields;
}

// Lines whose purchases share record fields, and those fields.
struct sGroup {
    std::set<size_t> fields;
    std::vector<const TSHLine*> lines;
};

std::vector<sGroup> Groups(const std::vector<TSHLine>& lines)
{
    std::vector<sGroup> groups;
    for (const TSHLine& line : lines) {
        sGroup joined{Fields(line), {&line}};
        for (auto group = groups.begin(); group != groups.end();) {
            bool shares = false;
            for (const size_t field : group->fields)
                shares = shares || joined.fields.count(field);
            if (!shares) {
                ++group;
                continue;
            }
            joined.fields.insert(group->fields.begin(), group->fields.end());
            joined.lines.insert(joined.lines.begin(), group->lines.begin(), group->lines.end());
            group = groups.erase(group);
        }
        groups.push_back(std::move(joined));
    }
    return groups;
}

bool Sold(int id)
{
    return shopfile::Cost(shopfile::Upgrade(id)) != TSHUpgrades::kNotSold;
}

// What a visit offers of each line over the record: the ids of which one may be bought (the
// line's next step, or a decoration's variants).
std::vector<std::vector<int>> Offers(const std::vector<const TSHLine*>& lines, const TLevelData& record,
                                     unsigned storyLevel)
{
    std::vector<std::vector<int>> offers;
    for (const TSHLine* line : lines) {
        std::vector<int> ids;
        if (line->mDecoration) {
            if (record.*line->mDecorationField == 0)
                for (const int id : {line->mBase + 1, line->mBase + 2})
                    if (Sold(id))
                        ids.push_back(id);
        } else {
            size_t owned = 0;
            while (owned < line->mSteps.size() && line->mSteps[owned].IsOwned(record))
                ++owned;
            if (owned < line->mSteps.size() && storyLevel >= line->mFromLevel && line->IsReachable(owned, record) &&
                Sold(line->mSteps[owned].mId))
                ids.push_back(line->mSteps[owned].mId);
        }
        if (!ids.empty())
            offers.push_back(std::move(ids));
    }
    return offers;
}

// The records after a visit before the story level: each as it was, or with any choice of the
// offers bought.
std::vector<TLevelData> Visit(const std::vector<TLevelData>& records, const std::vector<const TSHLine*>& lines,
                              unsigned storyLevel)
{
    std::vector<TLevelData> after;
    for (const TLevelData& record : records) {
        std::vector<TLevelData> bought{record};
        for (const std::vector<int>& offer : Offers(lines, record, storyLevel)) {
            std::vector<TLevelData> more;
            for (const TLevelData& held : bought)
                for (const int id : offer) {
                    TLevelData buying(held);
                    TSHUpgradesList::ApplyPurchase(buying, id);
                    more.push_back(buying);
                }
            for (const TLevelData& buying : more)
                bought.push_back(buying);
        }
        for (const TLevelData& held : bought)
            AddDistinct(after, held);
    }
    return after;
}

} // namespace

THeldRecords HeldRecords(int world, int mode)
{
    THeldRecords held;
    const TUserData* user = TUserData::GetInstance();
    if (!user)
        return held;
    const TWorldScope scope(world, mode);
    const TPackLevels pack(world, mode);
    const std::vector<TSHLine> lines = shoplines::Load(world);
    std::vector<sGroup> groups = Groups(lines);
    if (groups.empty())
        groups.emplace_back();
    const unsigned first = unsigned(world - 1) * 10 + 1;
    // Each group's records by level, the first of each level the one that bought nothing.
    std::vector<THeldRecords> walks;
    for (const sGroup& group : groups) {
        THeldRecords& walk = walks.emplace_back();
        std::vector<TLevelData> records{user->mDefaultRecord};
        for (int level = 1; level <= 10; ++level) {
            if (level > 1)
                records = Visit(records, group.lines, first + unsigned(level - 1));
            for (const TLevelData& record : records)
                walk[size_t(level)].push_back(record);
            std::vector<TLevelData> ended;
            for (const TLevelData& record : records) {
                TLevelData granted(record);
                GrantLevel(world, granted, pack.Level(level));
                AddDistinct(ended, granted);
            }
            records = std::move(ended);
        }
    }
    // The groups' records side by side: the n-th record of a level holds each group's n-th (its
    // last, where it has fewer) in that group's fields; the fields no group changes are the
    // grants', alike in all.
    for (size_t level = 1; level <= 10; ++level) {
        size_t most = 0;
        for (const THeldRecords& walk : walks)
            most = std::max(most, walk[level].size());
        for (size_t n = 0; n < most; ++n) {
            TLevelData record(walks[0][level][std::min(n, walks[0][level].size() - 1)]);
            for (size_t g = 1; g < groups.size(); ++g) {
                const TLevelData& own = walks[g][level][std::min(n, walks[g][level].size() - 1)];
                for (const size_t field : groups[g].fields) {
                    const auto member = TLevelData::SavedFields()[field].mField;
                    record.*member = own.*member;
                }
            }
            AddDistinct(held[level], record);
        }
    }
    return held;
}
