// The pirate ship's files in the built content and its whole level build, for the fuzz targets
// pirate_level (a few seconds of play) and pirate_level_long (five). The input's first byte picks
// a file (a station's, the cook's centre station, the heroine's, the room's, the seats', the
// line's, the window's, the items', the scores', the level pack or the walk grid) and a level of
// the ship (1 to 10); the rest of the input stands as that file. The level is built as the game
// builds it, on services kept for the whole process, levels of odd number with no purchase (the
// level's grants alone), levels 4 and 8 with each purchase at its first step and the others with
// every purchase at its top (the coffee station and the warmers come with upgrades; a station's
// variants with its steps), levels of even number with a dish of the day, level 5 with the second
// right grill a level's grant brings, and played
// while a pointer presses on one guest or object after the other and lets go over the next
// (level_pointer.h): no crash, no hang. The ship's tutorial target (ship_tutorial) plays its
// levels on the same runner. Either calls the first guests in as the level starts: a short play
// then reads the guests' file too, and a tutorial that waits for the first guest goes on; the
// level target calls the first car in too (in a level that has cars), so that it reads the
// drive-through window's file, in levels 7 to 9 as a kind of its own (FirstCarKind).
#pragma once
#include "framework/random.h"
#include "pirate/customer_group.h"
#include "pirate/customer_queue.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "fuzz_built_world.h"
#include "kept_services.h"
#include "level_equipment.h"
#include "level_pointer.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <functional>
#include <iterator>

namespace pirateplay {

const char* const kFiles[] = {
    "config/pirate_ship/o_main_center.xml",     "config/pirate_ship/o_main_left.xml",
    "config/pirate_ship/o_main_right.xml",      "config/pirate_ship/o_supply_st.xml",
    "config/pirate_ship/o_coffee_st.xml",       "config/pirate_ship/o_cola_st.xml",
    "config/pirate_ship/o_food_holder_st.xml",  "config/pirate_ship/o_trashbin.xml",
    "config/pirate_ship/c_tansy.xml",           "config/pirate_ship/interior.xml",
    "config/pirate_ship/c_customer_tables.xml", "config/pirate_ship/c_customers_queue.xml",
    "config/pirate_ship/c_car_window.xml",      "config/pirate_ship/c_customers.xml",
    "config/pirate_ship/items.xml",             "config/pirate_ship/scores.xml",
    "config/levels/pack1.xml",                  "config/levels/path1.xml",
};

// The guests called in as a level starts.
constexpr int kGuests = 2;

// The runner every ship target plays on, made at its first use.
inline TPSLevelRunner& Runner()
{
    static TPSLevelRunner& runner = fuzzkept::Keep(std::make_unique<TPSLevelRunner>(fuzzbuilt::Resources(), 7));
    return runner;
}

// Builds the level with the bytes in place of the file, the working record prepared by prepare
// (none: as the player's), calls the first guests in and then start(level), and plays it for at
// most that many frames, calling step(level, frame) after each.
template <class Start, class Step>
void PlayLevel(const char* file, uint8_t const* data, size_t size, unsigned levelNumber,
               const std::function<void(TLevelData&)>& prepare, int frames, Start&& start, Step&& step)
{
    TPSLevelRunner& runner = Runner();
    fuzzbuilt::WithFile(file, data, size, [&] {
        cRandom::Seed(7);
        TPSLevel& level = runner.StartLevel(levelNumber, 0, prepare);
        level.ForceNextCustomer(kGuests);
        start(level);
        for (int frame = 0; frame < frames && !level.Finished(); ++frame) {
            runner.Frame();
            step(level, frame);
        }
        runner.EndLevel();
        runner.ClearSounds();
    });
}

// The ship's dishes of the day, as its mini-games stock them: one on each level of even number, so
// that each one's supply station stands in some level (and level 8's tutorial, which teaches it,
// runs).
constexpr int32_t kDayDishes[] = {11100, 21100, 100100, 1011100, 20100};

inline void StockDayDish(TLevelData& record, unsigned levelNumber)
{
    if (levelNumber % 2 != 0)
        return;
    record.mDishDay1Type = kDayDishes[levelNumber / 2 - 1];
    record.mDishDay1Count = 3;
}

// The purchases of a level: none on a level of odd number, each at its first step on levels 4 and
// 8, every one at its top on the others.
inline levelequipment::eStage Stage(unsigned levelNumber)
{
    if (levelNumber % 2 == 1)
        return levelequipment::eStage::kNone;
    return levelNumber % 4 == 0 ? levelequipment::eStage::kFirstStep : levelequipment::eStage::kTop;
}

// The level that has the second right grill as a level granting "is_main_right_st2" has it: two
// grills without the third, which the ship's shop never sells apart (their own places,
// station201 and station202).
constexpr unsigned kSecondRightStationLevel = 5;

// The kind of the first car a level calls in (-1: the one its schedule sends first). Levels 9, 8
// and 7 read the window's offsets and the gong time of kinds 0 and 1 and of the kind no shipped
// level sends by car ("customer8", the file's type 3 on the ship), whatever order a redesign of
// the ship's levels brings their cars in.
inline int FirstCarKind(unsigned levelNumber)
{
    switch (levelNumber) {
    case 9:
        return 0;
    case 8:
        return 1;
    case 7:
        return 7;
    default:
        return -1;
    }
}

// Builds the level the input picks with the input in place of its file and plays it for at most
// that many frames.
inline int Play(uint8_t const* data, size_t size, int frames)
{
    if (size < 1)
        return 0;
    const char* file = kFiles[data[0] % std::size(kFiles)];
    const unsigned levelNumber = 1 + unsigned(data[0] / std::size(kFiles)) % 10;
    PlayLevel(
        file, data + 1, size - 1, levelNumber,
        [levelNumber](TLevelData& record) {
            levelequipment::Equip(record, Stage(levelNumber));
            if (levelNumber == kSecondRightStationLevel)
                record.mUpgMeatSt2 = 1;
            StockDayDish(record, levelNumber);
        },
        frames,
        [levelNumber](TPSLevel& level) {
            level.ForceNextCar(FirstCarKind(levelNumber));
        },
        [](TPSLevel& level, int frame) { levelpointer::Point(level, frame); });
    return 0;
}

} // namespace pirateplay

FRYHAVEN_XML_MUTATOR(std::size(pirateplay::kFiles))
