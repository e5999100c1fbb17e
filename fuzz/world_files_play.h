// Worlds 2 to 6's files in the built content, for the fuzz targets world_files (each file's
// readers built on their own, a second of their work per input) and world_files_long (the whole
// level built and two seconds played): the heroine's and the apprentice's ("c_tansy.xml"), the
// recipes ("recipes.xml"), the scores ("scores.xml"), the cook's ("o_granny.xml": the granny at
// the burners of the log ride and the gold mine, the simple granny of the haunted house and the
// tree tops, the juice granny of the submarine) and the guests' hit boxes
// ("config/c_customers_boxes.xml"). The input's first byte picks the file and a level of worlds 2
// to 6 (11 to 60); the rest stands as the file. Levels of odd number are played fully equipped
// (every purchase at its top: the apprentice, the cook's order buttons), but a world's third level
// with each purchase at its first step, the others as bought nothing. Both run on services kept for the whole process.
#pragma once
#include "framework/random.h"
#include "framework/utils.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/granny_base.h"
#include "restaurant/level_runner.h"
#include "restaurant/score_sys.h"
#include "restaurant/source.h"
#include "shell/level_data.h"
#include "fuzz_built_world.h"
#include "kept_services.h"
#include "level_equipment.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace worldfiles {

enum eFile { kTansy, kRecipes, kScores, kGranny, kBoxes };
// "{world}" is the level's world folder.
const char* const kFiles[] = {"config/{world}/c_tansy.xml", "config/{world}/recipes.xml", "config/{world}/scores.xml",
                              "config/{world}/o_granny.xml", "config/c_customers_boxes.xml"};
// Orders placed at once from the recipes, as many as the seats of a level hold.
constexpr size_t kOrders = 8;

struct sPick {
    eFile file;
    unsigned level;
    std::string name;
};

inline sPick Pick(uint8_t selector)
{
    const auto file = eFile(selector % std::size(kFiles));
    const unsigned level = 11 + unsigned(selector / std::size(kFiles)) % 50;
    std::string name = kFiles[file];
    if (const size_t world = name.find("{world}"); world != std::string::npos)
        name.replace(world, 7, WorldFolderName(int(level - 1) / 10 + 1).get_utf8());
    return {file, level, name};
}

// The purchases the level is played with: each at its first step on the third level of a world
// (the cook's middle speed), all on the other levels of odd number, none on the others.
inline void Equip(unsigned level, TLevelData& record)
{
    levelequipment::Equip(record, level % 10 == 3   ? levelequipment::eStage::kFirstStep
                                  : level % 2 == 1 ? levelequipment::eStage::kTop
                                                   : levelequipment::eStage::kNone);
}

// Every order button of the cook within reach, pressed once.
inline void OrderFromCook(TLRGrannyBase& granny)
{
    for (const TLRGrannyBase::sTrigger& button : granny.GetOrderButtons())
        if (button.trigger->Active())
            button.trigger->Interact();
}

// Each recipe's dish is ordered and its products put into the hands one after the other, as the
// heroine takes them from the sources, then taken whole as from a holder, and the order served.
inline void CookEveryRecipe(TLRCookingManager& cooking)
{
    std::vector<TLROrder> orders;
    for (const TLRRecipe& recipe : cooking.GetRecipes()) {
        if (orders.size() == kOrders)
            break;
        orders.push_back(recipe);
        cooking.AddOrder(orders.back());
    }
    for (const TLROrder& order : orders) {
        TLRDish first, second;
        for (int value = 1; value <= kProductDirtyGlass; ++value)
            if (order.FindProduct(eProduct(value)))
                cooking.PerformAction(first, second, eProduct(value), false);
        TLRDish taken, other;
        cooking.PerformAction(taken, other, first);
        cooking.ContainOrder(taken);
        cooking.RemoveOrder(order);
    }
}

// Every scoring event once, in each mood.
inline void ScoreEveryEvent(TLRScoreSys& scores, int colour)
{
    const CV50::TVec2 at(500, 400);
    for (int mood = 0; mood <= 10; mood += 5) {
        scores.AddDeliver(at, mood / 5, mood == 10);
        scores.AddMoney(at, scores.GetCost(TLRScoreSys::kDish), mood);
        scores.AddClear(at);
    }
    scores.AddColor(colour, 2, at);
    scores.AddPenalty(at);
    scores.AddVipPenalty(at);
    scores.AddTrashPenalty(at, 3);
}

// The runner both targets keep for the whole process.
inline TLRLevelRunner& Runner()
{
    static TLRLevelRunner& runner = fuzzkept::Keep(std::make_unique<TLRLevelRunner>(fuzzbuilt::Resources(), 7));
    return runner;
}

} // namespace worldfiles

// Both targets' first byte picks the file, and with it the level.
FRYHAVEN_XML_MUTATOR(std::size(worldfiles::kFiles))
