// levelSources: the files of a level, and the level start's check of them.
#include "restaurant/level_sources.h"

#include "framework/ini.h"
#include "framework/loader.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/utils.h"
#include "restaurant/kitchen_plan.h"
#include "restaurant/kitchen_xml.h"
#include "restaurant/level_start.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <tinyxml.h>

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

// The kitchen plan's side that builds nothing and lists the file each object would be read from,
// and which element of the cook's file holds burners.
class TFileLister : public kitchenPlan::iBuilder {
public:
    TFileLister(std::vector<sSourceFile>& files, const TLevelData& record) : mFiles(files), mRecord(record) {}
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
    TLRObject* Cook(const char* className, int, eProduct, bool, eProduct, bool) override
    {
        List("o_granny");
        // Only the cook at the burners reads them, from the element the cook is built from.
        if (CV50::str(className) == CV50::str("TLRGranny"))
            mBurnerLevel = CV50::str::getFormatted("level%d", mRecord.mUpgVegetPlace);
        return nullptr;
    }
    // The element of "o_granny.xml" whose "primus" name burner files; empty for none.
    const CV50::str& BurnerLevel() const { return mBurnerLevel; }

private:
    void List(const char* name) { Add(mFiles, CV50::str("config/{world}/") + name + ".xml", nullptr); }

    std::vector<sSourceFile>& mFiles;
    const TLevelData& mRecord;
    CV50::str mBurnerLevel;
};

// The file's name with the world's folder for "{world}".
CV50::str InWorld(const char* file, int world)
{
    CV50::str name(file);
    name.replace(CV50::str("{world}"), WorldFolderName(world), CV50::str::kAll);
    return name;
}

// Adds a file another one names, unless the name is empty (its reader names that).
void AddNamed(std::vector<sSourceFile>& files, const CV50::str& file, const char* root)
{
    if (file.bytes())
        Add(files, file, root);
}

// The files that the world's files read, as they stand, name: those that cannot be read are
// listed themselves and refused first.
void AddNamedFiles(std::vector<sSourceFile>& files, int world, const CV50::str& burnerLevel)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    if (!resources)
        return;
    if (const TIni* rollercoaster = resources->GetIni(InWorld(kRollercoaster.mFile, world)))
        AddNamed(files, rollercoaster->Get(CV50::str("CAR"), CV50::str("curve")), kCurvesRoot);
    CV50::str fault;
    if (world != 1)
        if (const TiXmlElement* window = resources->XmlRoot(InWorld(kWindow.mFile, world), fault))
            AddNamed(files, kitchenXml::Text(window, "curve"), kCurvesRoot);
    const TiXmlElement* cook =
        burnerLevel.bytes() ? resources->XmlRoot(InWorld("config/{world}/o_granny.xml", world), fault) : nullptr;
    const TiXmlElement* level = cook ? cook->FirstChildElement(burnerLevel.get_utf8()) : nullptr;
    for (const TiXmlElement* burner = level ? level->FirstChildElement(kBurnerElement) : nullptr; burner;
         burner = burner->NextSiblingElement(kBurnerElement))
        AddNamed(files, kitchenXml::Text(burner, "file"), nullptr);
}

} // namespace

std::vector<sSourceFile> Files(int world, const TLevelData& record, const TiXmlElement* level)
{
    std::vector<sSourceFile> files;
    if (world == 1) {
        for (const sSource& source : {kShipHeroine, kShipGuests, kShipQueue, kShipSeats, kShipWindow, kShipInterior,
                                      kShipItems, kShipScores, kShipGuestBoxes, kShipSupply, kShipCola, kShipCoffee,
                                      kShipTrash, kShipHolders, kShipCentre, kShipLeft, kShipRight,
                                      kShipRollercoaster})
            Add(files, CV50::str(source.mFile), source.mRoot);
        AddNamedFiles(files, world, CV50::str());
        return files;
    }
    for (const sSource& source : {kHeroine, kRecipes, kGuests, kQueue, kSeats, kWindow, kInterior, kItems, kScores,
                                  kGuestBoxes, kRollercoaster})
        Add(files, CV50::str(source.mFile), source.mRoot);
    // The kitchen as the level will build it: with the level's grants. Its apprentice is not read
    // here: the check names a number of it that keeps the level from being played.
    TLevelData withGrants = record;
    levelStart::InitEquipment(withGrants, level);
    TFileLister lister(files, withGrants);
    kitchenPlan::Build(world, withGrants, lister);
    AddNamedFiles(files, world, lister.BurnerLevel());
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
