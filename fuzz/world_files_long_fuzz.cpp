// Fuzz target: worlds 2 to 6's files (world_files_play.h) as the whole level reads them: the
// level is built with the input in place of its file, three guests are called in at once, the
// cook is given an order of every button and each recipe's dish is cooked, and two seconds are
// played while the pointer goes from guest to object (level_pointer.h); then every scoring event
// scores once: no crash, no hang. Its seeds are world_files'.
#include "restaurant/customer_group.h"
#include "restaurant/customer_queue.h"
#include "restaurant/level.h"
#include "level_pointer.h"
#include "world_files_play.h"

namespace {

constexpr int kFrames = 2 * 60;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    TLRLevelRunner& runner = worldfiles::Runner();
    const worldfiles::sPick pick = worldfiles::Pick(data[0]);
    fuzzbuilt::WithFile(pick.name, data + 1, size - 1, [&runner, &pick] {
        cRandom::Seed(7);
        TLRLevel& level = runner.StartLevel(pick.level, 0,
                                            [&pick](TLevelData& record) { worldfiles::Equip(pick.level, record); });
        level.ForceNextCustomer(3);
        for (TLRObject* object : level.GetObjects())
            if (auto* granny = dynamic_cast<TLRGrannyBase*>(object))
                worldfiles::OrderFromCook(*granny);
        if (TLRCookingManager* cooking = TLRCookingManager::GetInstance())
            worldfiles::CookEveryRecipe(*cooking);
        for (int frame = 0; frame < kFrames && !level.Finished(); ++frame) {
            runner.Frame();
            levelpointer::Point(level, frame);
        }
        worldfiles::ScoreEveryEvent(*TLRScoreSys::GetInstance(), 1 + int(pick.level) % 6);
        runner.Frame();
        runner.EndLevel();
        runner.ClearSounds();
    });
    return 0;
}
