// TResourceManager's scene lists: what each screen the loading window leads to needs in
// memory, and which asset map the previous screen's assets stay in.
#include "framework/resource_manager.h"

#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/shell_links.h"

using CV50::str;

namespace {

// One row of a scene's asset table. The name is kept as a bare pointer, so it has to outlive the
// call that reads the row; the string literals used here do.
struct sSceneEntry {
    const char* name;
    // kFile names a single resource, kFlat takes only what lies directly in the folder, and
    // kRecursive takes its subfolders too.
    enum { kFile, kFlat, kRecursive } how;
};

// Only adds to the queue, so a scene that must start afresh calls ClearQueue first. The order of
// the rows does not set the loading order, because LoadData works through the queue by name.
void EnqueueScene(TResourceManager& manager, std::initializer_list<sSceneEntry> entries)
{
    for (const sSceneEntry& entry : entries) {
        if (entry.how == sSceneEntry::kFile)
            manager.EnqueueFile(str(entry.name));
        else
            manager.EnqueueDirectory(str(entry.name), entry.how == sSceneEntry::kRecursive);
    }
}

// The enumeration has no name of its own, hence auto.
constexpr auto kSceneFile = sSceneEntry::kFile;
constexpr auto kSceneFlat = sSceneEntry::kFlat;
constexpr auto kSceneRec = sSceneEntry::kRecursive;

} // namespace

// The swap keeps the assets of the screen being left in the previous scene's map, while this scene
// loads into the map just emptied.
void TResourceManager::CreateMenuData()
{
    SwapSceneMaps();
    ClearQueue();
    // A flat "ui" does not reach "ui/buttons" or "ui/surfaces", so the buttons have their own row
    // and the surfaces needed are named one by one.
    EnqueueScene(*this, {{"map", kSceneRec},
                         {"trophy", kSceneRec},
                         {"mainmenu", kSceneRec},
                         {"ui/buttons", kSceneRec},
                         {"ui", kSceneFlat},
                         {"hiscore", kSceneRec},
                         {"ui/surfaces/fullscreendialog", kSceneFile},
                         {"ui/surfaces/largedialog", kSceneFile},
                         {"ui/surfaces/panel", kSceneFile},
                         {"ui/surfaces/textfield", kSceneFile},
                         {"ui/surfaces/timer", kSceneFile},
                         {"help", kSceneRec}});
    // Each figure's happy pose and its mask (figure 07 has none).
    for (int figure = 1; figure <= 9; ++figure) {
        // Figure 4 gives "customers/04/stand_happy" and its mask; the whole loop asks for 9 poses
        // and 8 masks, 17 names.
        EnqueueFile(str::getFormatted("customers/%02d/stand_happy", figure));
        if (figure != 7)
            EnqueueFile(str::getFormatted("customers/%02d/stand_happy_mask", figure));
    }
}

// Leaves the list empty when there is no player data or the world is outside 1 to 6.
void TResourceManager::CreateCustomersList()
{
    // Row 0 belongs to world 1, so world 4 reads row 3: figures 4, 5, 1, 8, 9 and 7. A new world
    // needs a row here and a wider range check below.
    static const std::vector<int> kFigures[] = {
        {1, 2, 3}, {1, 2, 3, 8, 9}, {1, 2, 3, 8, 9, 7}, {4, 5, 1, 8, 9, 7}, {4, 5, 6, 2, 9, 7}, {4, 2, 6, 8, 9, 7}};
    mCustomers.clear();
    const IPlayerProgress* player = TShellLinks::Player();
    const int world = player ? player->GetWorld() : 0;
    if (world >= 1 && world <= 6)
        mCustomers = kFigures[world - 1];
}

void TResourceManager::CreateWorldData()
{
    SwapSceneMaps();
    ClearQueue();
    EnqueueScene(*this, {{"ui", kSceneRec},
                         {"progress", kSceneFlat},
                         {"restaurants", kSceneFlat},
                         {"restaurants/common", kSceneRec},
                         {"restaurants/{world}", kSceneFlat},
                         {"restaurants/{world}/chairs", kSceneRec},
                         {"restaurants/{world}/items", kSceneRec},
                         {"restaurants/{world}/environment", kSceneRec},
                         {"customers", kSceneFlat}});
    // Must run before the loop, which would otherwise queue the figures of the world that was
    // listed last. With an empty list no figure's folder is queued.
    CreateCustomersList();
    for (int figure : mCustomers)
        EnqueueDirectory(str::getFormatted("customers/%02d/", figure), true);
    EnqueueScene(*this, {{"chef/{world}", kSceneRec},
                         {"chef", kSceneFlat},
                         {"tansy", kSceneRec},
                         {"helper1", kSceneRec},
                         {"help", kSceneRec},
                         {"restaurants/timer", kSceneFile}});
}

void TResourceManager::CreateShopData()
{
    // No swap: the restaurant's assets stay beside the shop's.
    ClearQueue();
    // "restaurants/{world}" is recursive here, so its single row also covers the chairs, items and
    // environment folders that CreateWorldData lists separately.
    EnqueueScene(*this, {{"ui", kSceneRec},
                         {"progress", kSceneFlat},
                         {"restaurants", kSceneFlat},
                         {"restaurants/common", kSceneRec},
                         {"restaurants/{world}", kSceneRec},
                         {"shop", kSceneFlat},
                         {"shop/common", kSceneRec},
                         {"shop/{world}", kSceneRec}});
}

void TResourceManager::CreateCutsceneData()
{
    // Neither swapped nor emptied: what waits in the queue loads with the cutscene.
    EnqueueScene(*this, {{"ui/buttons", kSceneRec}, {"ui", kSceneFlat}});
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const int cutscene = blackboard ? blackboard->GetInt(str("current_cutscene"), 0, contentNumber::kCutscene) : 0;
    // Cutscene 3 queues "cutscenes/03" with its subfolders plus the files directly in "cutscenes".
    // At 0, which is also the result without a blackboard, the whole "cutscenes" tree is queued
    // instead.
    if (cutscene > 0) {
        EnqueueDirectory(str::getFormatted("cutscenes/0%d", cutscene), true);
        EnqueueDirectory(str("cutscenes"), false);
    } else {
        EnqueueDirectory(str("cutscenes"), true);
    }
}

// Swaps the maps and clears the queue, so each mini-game calls it before queuing its own folders;
// called afterwards, it would drop them.
void TResourceManager::EnqueueMiniGameCommon(bool withRunningTansy)
{
    SwapSceneMaps();
    ClearQueue();
    EnqueueFile(str("ui/surfaces/timer"));
    if (withRunningTansy)
        EnqueueFile(str("tansy/run_r"));
    EnqueueScene(*this, {{"ui", kSceneFlat},
                         {"ui/buttons", kSceneRec},
                         {"ui/levelintro/tansy_wink", kSceneFile},
                         {"ui/surfaces/largedialog", kSceneFile},
                         {"ui/surfaces/panel", kSceneFile},
                         {"ui/surfaces/panel_score", kSceneFile},
                         {"ui/surfaces/timer", kSceneFile},
                         {"ui/surfaces/panel_fade", kSceneFile},
                         {"ui/surfaces/progress_score", kSceneFile},
                         {"ui/surfaces/progress_score_expert", kSceneFile},
                         {"ui/surfaces/progress_score_back", kSceneFile},
                         {"ui/surfaces/panel_tutorial", kSceneFile},
                         {"ui/surfaces/fullscreendialog", kSceneFile},
                         {"ui/surfaces/arrow", kSceneFile},
                         {"ui/surfaces/panel_lamps", kSceneFile}});
}

void TResourceManager::CreateMGHogData()
{
    EnqueueMiniGameCommon(true);
    // The game's folder is flat and only the current world's subfolder is recursive, which keeps
    // the other worlds' pictures out of memory.
    EnqueueScene(*this, {{"minigame_hog", kSceneFlat}, {"minigame_hog/{world}", kSceneRec}});
}

void TResourceManager::CreateMGFpData()
{
    EnqueueMiniGameCommon(true);
    EnqueueScene(*this, {{"minigame", kSceneRec},
                         {"minigame_flip_the_plate", kSceneFlat},
                         {"minigame_flip_the_plate/{world}", kSceneRec}});
}

void TResourceManager::CreateMGUaData()
{
    EnqueueMiniGameCommon(true);
    EnqueueScene(*this, {{"minigame", kSceneRec},
                         {"minigame_up_in_the_air", kSceneFlat},
                         {"minigame_up_in_the_air/{world}", kSceneRec}});
}

void TResourceManager::CreateMGStackerData()
{
    // The stacker is the one mini-game that goes without "tansy/run_r".
    EnqueueMiniGameCommon(false);
    // The flat "minigame_stacker" row stops short of "products", which therefore needs its own row
    // whatever the world.
    EnqueueScene(*this, {{"minigame", kSceneRec},
                         {"minigame_stacker", kSceneFlat},
                         {"minigame_stacker/products", kSceneRec},
                         {"minigame_stacker/{world}", kSceneRec}});
}
