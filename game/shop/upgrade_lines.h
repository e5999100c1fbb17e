// The shop's upgrade lines, read from "config/shop_lines.xml": for the current world, which
// upgrades each line offers one after the other, when a line opens, which bought pictures leave
// the scene, and the order in which the lines fill the strip. A line the file gets wrong is
// reported with an "ERROR: " line naming the file and the line, and left out; without the file
// there are no lines, so the shop offers nothing and shows no upgrade pictures.
#pragma once
#include "shell/level_data.h"

#include <cstdint>
#include <string>
#include <vector>

struct TSHLineStep {
    // When an owned step's picture leaves the scene.
    enum THide { kNever, kOwned, kNextOwned, kNext };

    int mId = 0;
    int32_t TLevelData::*mField = nullptr;
    int mAt = 0;             // owned once the field is at least this
    THide mHide = kNever;
    bool mNeverNew = false;  // never carries the new mark
    bool mFront = false;     // offered at the front of the strip
    int mNewAtLevel = 0;     // a first step: new at this story level only (0: no such level)

    bool IsOwned(TLevelData const& record) const { return record.*mField >= mAt; }
};

struct TSHLine {
    std::string mName;
    std::vector<TSHLineStep> mSteps;
    bool mNeedsApprentice = false; // offered only where the level has an apprentice
    unsigned mFromLevel = 0;
    // A decoration: the base id and its two variants, chosen by the value of its field.
    bool mDecoration = false;
    int mBase = 0;
    int32_t TLevelData::*mDecorationField = nullptr;

    // Step n of the line can be bought over the record: the steps before it are owned, its
    // field stands at least one below its level, and the line's requirement holds.
    bool IsReachable(size_t n, TLevelData const& record) const;
};

namespace shoplines {

constexpr const char* kFileName = "config/shop_lines.xml";

// The lines of a world (1 to 6), in strip order.
std::vector<TSHLine> Load(int world);

} // namespace shoplines
