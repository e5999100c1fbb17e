// levelSources: the files of a level, and the level start's check of them.
#include "restaurant/level_sources.h"

#include "framework/build_read.h"
#include "framework/loader.h"
#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "framework/tutorial_frames.h"
#include "framework/utils.h"
#include "restaurant/kitchen_plan.h"
#include "restaurant/level_start.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace levelSources {

// The ship's lessons are read by the framework's tutorial reader, which names its file itself.
static_assert(std::string_view(kShipLessons.mFile) == TTutorial::kFile);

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
    // The element the cook at the burners is built from ("{cook}" of the named sources); empty
    // for none.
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

// The names the rule finds in its file as that stands, "{cook}" the cook's element (empty: the
// rule does not hold). A file that cannot be read names nothing: it is listed and refused itself.
std::vector<CV50::str> NamedBy(const sNamedSource& rule, int world, const CV50::str& cook)
{
    std::vector<CV50::str> names;
    TResourceManager* resources = TResourceManager::GetInstance();
    const CV50::str file = InWorld(rule.mFile, world);
    if (!resources)
        return names;
    if (file.view().ends_with(".ini")) {
        const TIni* ini = resources->IniFault(file).bytes() ? nullptr : resources->GetIni(file);
        if (ini)
            names.push_back(buildRead::Text(*ini, rule.mElement, rule.mAttribute, buildRead::Or{""}));
        return names;
    }
    CV50::str path(rule.mElement);
    if (path.view().find("{cook}") != std::string_view::npos) {
        if (!cook.bytes())
            return names;
        path.replace(CV50::str("{cook}"), cook, CV50::str::kAll);
    }
    CV50::str fault;
    const TiXmlElement* element = resources->XmlRoot(file, fault);
    if (!path.bytes()) {
        if (element)
            names.push_back(buildRead::Text(element, rule.mAttribute, buildRead::Or{""}));
        return names;
    }
    // The first element of each name but the last, then every element of the last name.
    std::vector<std::string> steps;
    for (std::string_view rest = path.view(); !rest.empty();) {
        const size_t slash = rest.find('/');
        steps.emplace_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    for (size_t i = 0; element && i + 1 < steps.size(); ++i)
        element = buildRead::OptionalChild(element, CV50::str(steps[i].c_str()));
    for (element = buildRead::OptionalChild(element, CV50::str(steps.back().c_str())); element;
         element = buildRead::Next(element, steps.back().c_str()))
        names.push_back(buildRead::Text(element, rule.mAttribute, buildRead::Or{""}));
    return names;
}

// Adds the files the rules name, unless a name is empty (its reader names that).
void AddNamedFiles(std::vector<sSourceFile>& files, int world, std::initializer_list<sNamedSource> rules,
                   const CV50::str& cook)
{
    for (const sNamedSource& rule : rules)
        for (const CV50::str& name : NamedBy(rule, world, cook))
            if (name.bytes())
                Add(files, name, rule.mRoot);
}

// Adds each file of the table.
void AddSources(std::vector<sSourceFile>& files, std::initializer_list<sSource> sources)
{
    for (const sSource& source : sources)
        Add(files, CV50::str(source.mFile), source.mRoot);
}

// The curve sets the objects and effects of every world's level start.
void AddEveryWorldsSources(std::vector<sSourceFile>& files)
{
    AddSources(files, {kEveryBonusCurves, kEveryBigBonusCurves, kEveryItemBlinkCurves, kEveryProgressBlinkCurves,
                       kEveryWaveCurves, kEveryPowerUpCurves, kEveryNoiseCurves, kEveryNoteCurves,
                       kEveryTreeTopNoteCurves, kEverySnowflakeCurves, kEveryMessageCurves});
    for (const sSource& source : kEveryWorkSnowCurves)
        Add(files, CV50::str(source.mFile), source.mRoot);
    for (const sSource& source : kEveryHeartCurves)
        Add(files, CV50::str(source.mFile), source.mRoot);
}

} // namespace

std::vector<sSourceFile> Files(int world, const TLevelData& record, const TiXmlElement* level)
{
    std::vector<sSourceFile> files;
    if (world == 1) {
        AddSources(files, {kShipHeroine, kShipGuests, kShipQueue, kShipSeats, kShipWindow, kShipInterior, kShipItems,
                           kShipScores, kShipGuestBoxes, kShipSupply, kShipCola, kShipCoffee, kShipTrash, kShipHolders,
                           kShipCentre, kShipLeft, kShipRight, kShipRollercoaster, kShipCarCurves,
                           kShipCarPlanksCurves, kShipCarBellCurves, kShipStoveGlowCurves, kShipFlameCurves});
        AddEveryWorldsSources(files);
        AddNamedFiles(files, world, {kShipCarCurveRule}, CV50::str());
        return files;
    }
    AddSources(files, {kHeroine, kRecipes, kGuests, kQueue, kSeats, kWindow, kInterior, kItems, kScores, kGuestBoxes,
                       kRollercoaster, kPulseCurves, kScoreLeftCurves, kScoreCentreCurves,
                       kScoreRightCurves});
    AddEveryWorldsSources(files);
    // The kitchen as the level will build it: with the level's grants. Its apprentice is not read
    // here: the check names a number of it that keeps the level from being played.
    TLevelData withGrants = record;
    levelStart::InitEquipment(withGrants, level);
    TFileLister lister(files, withGrants);
    kitchenPlan::Build(world, withGrants, lister);
    AddNamedFiles(files, world, {kCarCurveRule, kWindowCurveRule, kBurnerRule}, lister.BurnerLevel());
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
    CV50::str problem = CurrentLevelProblem(TShellLinks::OrderCheck());
    if (const TShellLinks::TBuiltCheck built = TShellLinks::BuiltCheck(); !problem.bytes() && built)
        problem = built();
    if (problem.bytes()) {
        TFHLoader::ShowRefusal(problem);
        return;
    }
    if (TUtils* utils = TUtils::GetInstance())
        utils->ToMiniGame();
}

} // namespace levelSources
