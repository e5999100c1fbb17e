// kitchenPlan: what the kitchens of worlds 2 to 6 are built of, the one list of their objects at
// the upgrade levels the working record gives them, each from "config/{world}/<name>.xml". The
// level builds through it (TLRLevel), and the level start walks it to learn the files the
// kitchen will read before anything is built (levelSources), so the two never list differently.
#pragma once
#include "framework/game_tags.h"

class TLevelData;
class TLRObject;

namespace kitchenPlan {

// The level's side: each call builds one object (or only notes its file) and returns it, or
// null when none was built.
class iBuilder {
public:
    virtual ~iBuilder() = default;
    // An object of the class at upgrade level n from "<name>.xml"'s "level<n>"; nothing below 1.
    virtual TLRObject* Object(const char* className, int level, const char* name) = 0;
    // A stove from the side ("center", "left", "right") of "o_stove.xml"; nothing below 1.
    virtual TLRObject* Stove(int level, const char* side) = 0;
    // The world's cook, of the number its upgrades give, from "o_granny.xml" (always read), and
    // its two order triggers.
    virtual TLRObject* Cook(const char* className, int number, eProduct trigger1, bool active1, eProduct trigger2,
                            bool active2) = 0;
};

// The objects the level wires up once the kitchen stands; null where none was built.
struct sWired {
    TLRObject* mJukeBox = nullptr;
    TLRObject* mDishOfTheDay = nullptr;
    TLRObject* mTrashbin = nullptr;
    TLRObject* mMeatChopper = nullptr;
    TLRObject* mMincedMeat = nullptr;
};

// Builds the world's kitchen (2 to 6; others have none) through the builder in list order: what
// every world's kitchen has, then the world's own objects.
sWired Build(int world, const TLevelData& record, iBuilder& builder);
// What every world's kitchen has: the drinks, the extras, the stoves, the dish of the day, the bin.
void BuildGeneral(const TLevelData& record, iBuilder& builder, sWired& wired);
// The world's own objects (2 to 6; others have none): its cook, sources and chopper.
void BuildOwn(int world, const TLevelData& record, iBuilder& builder, sWired& wired);

} // namespace kitchenPlan
