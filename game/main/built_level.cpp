// BuiltLevelProblem: the family's score system and object factory stand for the judgement when
// no loop of the family holds them (the shop's continue), and the working record the build
// raises is put back as it was: the level's own start raises it again.
#include "main/built_level.h"

#include "pirate/level.h"
#include "pirate/score_sys.h"
#include "restaurant/kitchen_classes.h"
#include "restaurant/level.h"
#include "framework/build_read.h"
#include "restaurant/object_factory.h"
#include "restaurant/score_sys.h"
#include "shell/user_data.h"

#include <memory>
#include <optional>

namespace {

template <class TLevel, class TScoreSys>
CV50::str Judged(TUserData& user)
{
    const bool scoring = TScoreSys::GetInstance() != nullptr;
    if (!scoring)
        TScoreSys::Create();
    std::optional<TLRObjectFactory> factory;
    if (!TLRObjectFactory::GetInstance()) {
        factory.emplace();
        RegisterKitchenClasses(*factory);
    }
    const TLevelData record = user.mCurrentRecord;
    std::unique_ptr<TLevel> level;
    const CV50::str problem = buildRead::BuildJudged(level, int(user.mLevelInWorld), [] {
        TScoreSys::GetInstance()->Init();
        return std::make_unique<TLevel>();
    });
    level.reset();
    user.mCurrentRecord = record;
    if (!scoring)
        TScoreSys::Delete();
    return problem;
}

} // namespace

CV50::str BuiltLevelProblem()
{
    TUserData* user = TUserData::GetInstance();
    if (!user)
        return CV50::str("ERROR: a level needs the player data");
    return user->mWorld == 1 ? Judged<TPSLevel, TPSScoreSys>(*user) : Judged<TLRLevel, TLRScoreSys>(*user);
}
