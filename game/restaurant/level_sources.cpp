// levelSources: the files of a level, and the level start's check of them.
#include "restaurant/level_sources.h"

#include "framework/loader.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "restaurant/kitchen_plan.h"
#include "restaurant/level_start.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

namespace levelSources {

namespace {

using levelFiles::sSourceFile;

// Adds the file unless it is listed already.
void Add(std::vector<sSourceFile>& files, const CV50::str& file, const char* root)
{
    for (const sSourceFile& listed : files)
        if (listed.mFile == file)
            return;
    files.push_back({file, root});
}

// The kitchen plan's side that builds nothing and lists the file each object would be read from.
class TFileLister : public kitchenPlan::iBuilder {
public:
    explicit TFileLister(std::vector<sSourceFile>& files) : mFiles(files) {}
    TLRObject* Object(const char*, int level, const char* name) override
    {
        if (level >= 1)
            List(name);
        return nullptr;
    }
    TLRObject* Stove(int level, const char*) override
    {
        if (level >= 1)
            List("o_stove");
        return nullptr;
    }
    TLRObject* Cook(const char*, int, eProduct, bool, eProduct, bool) override
    {
        List("o_granny");
        return nullptr;
    }

private:
    void List(const char* name) { Add(mFiles, CV50::str("config/{world}/") + name + ".xml", nullptr); }

    std::vector<sSourceFile>& mFiles;
};

} // namespace

std::vector<sSourceFile> Files(int world, const TLevelData& record, const TiXmlElement* level)
{
    std::vector<sSourceFile> files;
    if (world == 1) {
        for (const sSource& source : {kShipHeroine, kShipGuests, kShipQueue, kShipSeats, kShipWindow, kShipInterior,
                                      kShipItems, kShipScores, kShipGuestBoxes, kShipSupply, kShipCola, kShipCoffee,
                                      kShipTrash, kShipHolders, kShipCentre, kShipLeft, kShipRight})
            Add(files, CV50::str(source.mFile), source.mRoot);
        return files;
    }
    for (const sSource& source :
         {kHeroine, kRecipes, kGuests, kQueue, kSeats, kWindow, kInterior, kItems, kScores, kGuestBoxes})
        Add(files, CV50::str(source.mFile), source.mRoot);
    // The kitchen as the level will build it: with the level's grants. Its apprentice is not read
    // here: the check names a number of it that keeps the level from being played.
    TLevelData withGrants = record;
    levelStart::InitEquipment(withGrants, level);
    TFileLister lister(files);
    kitchenPlan::Build(world, withGrants, lister);
    return files;
}

CV50::str CurrentLevelProblem(levelFiles::TOrderKnown known)
{
    TUserData* user = TUserData::GetInstance();
    if (!user)
        return CV50::str("ERROR: a level needs the player data");
    return user->CurrentLevelProblem(known, Files(user->mWorld, user->mCurrentRecord, user->mLevelElement));
}

void ToMiniGameBeforeLevel()
{
    if (const CV50::str problem = CurrentLevelProblem(TShellLinks::OrderCheck()); problem.bytes()) {
        TFHLoader::ShowRefusal(problem);
        return;
    }
    if (TUtils* utils = TUtils::GetInstance())
        utils->ToMiniGame();
}

} // namespace levelSources
