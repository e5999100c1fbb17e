// What the level tools read of a world's story as the game reads it: the player data turned to a
// world and mode while a TWorldScope lives (the shop file and the world's folders follow it), the
// level elements of the world's pack, and a level element's grants raised into a record as the
// level's start raises them. Main thread only.
#pragma once
#include "fs/xml.h"

#include <cstdint>

class TLevelData;
class TUserData;
class TiXmlElement;

// The user data reads the shop file and the world's folders of this world and mode while it lives.
class TWorldScope {
public:
    TWorldScope(int world, int mode);
    ~TWorldScope();
    TWorldScope(const TWorldScope&) = delete;
    TWorldScope& operator=(const TWorldScope&) = delete;

private:
    TUserData* mUser;
    int32_t mWorld = 1, mMode = 0;
};

// The level elements of the world's pack in the mode, levels 1 to 10 (null where missing).
class TPackLevels {
public:
    TPackLevels(int world, int mode);
    const TiXmlElement* Level(int level) const { return level >= 1 && level <= 10 ? mLevels[level] : nullptr; }
    // The guests the level brings (its lines' groups, each of "count" guests).
    int Guests(int level) const;

private:
    CV50::TXmlDocument mDocument;
    const TiXmlElement* mLevels[11] = {};
};

// The upgrades the level element of the world grants, raised into the record as the level does at
// its start.
void GrantLevel(int world, TLevelData& record, const TiXmlElement* level);
