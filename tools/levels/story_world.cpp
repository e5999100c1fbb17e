// The world's story as the level tools read it: the player data's world and mode, the pack's
// level elements, the level start's grants.
#include "levels/story_world.h"

#include "framework/content_number.h"
#include "framework/level_files.h"
#include "framework/level_numbers.h"
#include "pirate/level.h"
#include "restaurant/level_start.h"
#include "shell/user_data.h"
#include "shop/upgrades.h"

#include <tinyxml.h>

using CV50::str;

TWorldScope::TWorldScope(int world, int mode) : mUser(TUserData::GetInstance())
{
    if (!mUser)
        return;
    mWorld = mUser->mWorld;
    mMode = mUser->mGameMode;
    mUser->mWorld = world;
    mUser->mGameMode = mode;
    TSHUpgrades::InitWorld(world);
}

TWorldScope::~TWorldScope()
{
    if (!mUser)
        return;
    mUser->mWorld = mWorld;
    mUser->mGameMode = mMode;
}

TPackLevels::TPackLevels(int world, int mode)
{
    mDocument.SetQuiet(true); // a pack that cannot be read is the level check's to name
    const TiXmlElement* root = mDocument.LoadFile(levelFiles::PackFile(world, mode)) ? mDocument.RootElement() : nullptr;
    const TiXmlElement* levels =
        root && str(root->Value()) == str("levels") ? root : root ? root->FirstChildElement("levels") : nullptr;
    for (int level = 1; level <= 10; ++level)
        mLevels[level] = levels ? levels->FirstChildElement(str::getFormatted("level%d", level).get_utf8()) : nullptr;
}

int TPackLevels::Guests(int level) const
{
    int guests = 0;
    if (const TiXmlElement* element = Level(level))
        for (const TiXmlElement* line = element->FirstChildElement(); line; line = line->NextSiblingElement())
            for (const TiXmlElement* group = line->FirstChildElement(); group; group = group->NextSiblingElement())
                if (str(group->Value()).find(str("customer")) == 0) {
                    // As the queue reads it; the game names a count at fault, not the person.
                    const levelNumbers::sNumber& count = levelNumbers::kGuestCount;
                    guests += contentNumber::Int(group, count.mName, count.mRange, 0, contentNumber::eOutOfRange::kClamp,
                                                 contentNumber::eNaming::kQuiet);
                }
    return guests;
}

void GrantLevel(int world, TLevelData& record, const TiXmlElement* level)
{
    if (world == 1) // the pirate ship
        TPSLevel::InitRecord(record, level);
    else
        levelStart::InitLevelData(record, level);
}
