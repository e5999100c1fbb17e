// The pirate ship's files in the built content and its whole level build, for the fuzz targets
// pirate_level (a few seconds of play) and pirate_level_long (ten). The input's first byte picks
// a file (a station's, the cook's centre station, the heroine's, the room's, the seats', the
// line's, the window's, the items', the scores', the level pack or the walk grid) and a level of
// the ship (1 to 10); the rest of the input stands as that file. The level is built as the game
// builds it, on services kept for the whole process, and played while a pointer presses on one
// object after the other and lets go over the next: no crash, no hang.
#pragma once
#include "framework/random.h"
#include "pirate/game_object.h"
#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "fuzz_built_world.h"
#include "fuzz_xml_mutator.h"

#include <cstdint>
#include <iterator>
#include <vector>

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

inline CV50::TPoint At(TPSGameObject& object)
{
    const CV50::TVec2& position = object.GetPosition();
    return CV50::TPoint(int(position.x), int(position.y));
}

// Every 12 frames a press on the next object, a move and a release over the one after it.
inline void Point(TPSLevel& level, int frame)
{
    const std::vector<TPSGameObject*> objects(level.GetObjects().begin(), level.GetObjects().end());
    if (objects.empty() || frame % 4 != 0)
        return;
    const size_t n = size_t(frame / 12);
    const CV50::TPoint from = At(*objects[n % objects.size()]), to = At(*objects[(n + 1) % objects.size()]);
    switch (frame % 12) {
    case 0:
        level.OnMouseMove(from);
        level.OnMouseDown(from);
        break;
    case 4:
        level.OnMouseMove(to);
        break;
    case 8:
        level.OnMouseUp(to);
        break;
    }
}

// Builds the level the input picks with the input in place of its file and plays it for at most
// that many frames.
inline int Play(uint8_t const* data, size_t size, int frames)
{
    if (size < 1)
        return 0;
    static TPSLevelRunner runner(fuzzbuilt::Resources(), 7);
    const char* file = kFiles[data[0] % std::size(kFiles)];
    const unsigned levelNumber = 1 + unsigned(data[0] / std::size(kFiles)) % 10;
    fuzzbuilt::WithFile(file, data + 1, size - 1, [levelNumber, frames] {
        cRandom::Seed(7);
        TPSLevel& level = runner.StartLevel(levelNumber);
        for (int frame = 0; frame < frames && !level.Finished(); ++frame) {
            runner.Frame();
            Point(level, frame);
        }
        runner.EndLevel();
        runner.ClearSounds();
    });
    return 0;
}

} // namespace pirateplay

FRYHAVEN_XML_MUTATOR(std::size(pirateplay::kFiles))
