// The level-file check: a level needs a seat, a guest and orders its world knows, and the heroine
// must find a way on the walk grid from her start to every seat of the level and every control
// point of the world's kitchen objects and window, on small in-memory files (both families); and
// every level the game ships passes.
#include "framework/level_files.h"
#include "framework/walk_grid.h"
#include "fs/file.h"
#include "pirate/world_orders.h"
#include "script/script_test_support.h"
#include "shell/headless_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <utility>
#include <vector>

using CV50::str;

namespace {

// Row 15 walkable from column 0 to 40 (every heroine's start lies on it), and one cell, (60, 40),
// walkable but cut off from it.
std::string Floor()
{
    std::string path = "<path>";
    for (int x = 0; x <= 40; ++x)
        path += "<p x=\"" + std::to_string(x) + "\" y=\"15\"/>";
    return path + "<p x=\"60\" y=\"40\"/></path>";
}

std::string Pack(const std::string& secondSeat)
{
    return "<levels><level1 level_time=\"60\" goal=\"10\" expert=\"20\" apprentice_points=\"0\"><places>"
           "<place x=\"10\" y=\"15\"/>" + secondSeat + "</places><line1><customer1 color=\"1\" count=\"1\" "
           "order_1=\"5\"/></line1></level1></levels>";
}

struct RouteCase {
    const char* name;
    int world;
    std::string secondSeat;
    std::vector<std::pair<std::string, std::string>> worldFiles; // name under config/<world>/, text
    std::string problem;
};

const std::string kNoRoute2 = "cell 60 40 has no route from the heroine's start 23 15 in config/levels/path2.xml";
const std::string kReachable = "<place x=\"30\" y=\"15\"/>";

const RouteCase kRouteCases[] = {
    {"reached", 2, kReachable,
     {{"o_stove.xml", "<stove><stove1 control_pnt=\"32, 15\"/></stove>"},
      {"c_car_window.xml", "<car_window control_pnt=\"60, 40\" control_pnt_x=\"5\" control_pnt_y=\"15\"/>"},
      {"interior.xml", "<interior><wall control_pnt=\"60, 40\"/></interior>"}},
     ""},
    {"seat_cut_off", 2, "<place x=\"60\" y=\"40\"/>", {},
     "ERROR: config/levels/pack2.xml: level 1: level1/places/place[2]: " + kNoRoute2},
    {"object_cut_off", 2, kReachable,
     {{"o_stove.xml", "<stove><stove1 control_pnt=\"32, 15\"/><stove2 control_pnt=\"60, 40\"/></stove>"}},
     "ERROR: config/log_ride/o_stove.xml: level 1: stove/stove2: " + kNoRoute2},
    // "1e30" is a number beyond every grid, held at the coordinates' end as the objects read it
    // (not the 1 and 30 of a whole-number read).
    {"object_far_beyond_the_grid", 2, kReachable,
     {{"o_stove.xml", "<stove><stove1 control_pnt=\"1e30, 15\"/></stove>"}},
     "ERROR: config/log_ride/o_stove.xml: level 1: stove/stove1: cell 100000 15 has no route from the heroine's "
     "start 23 15 in config/levels/path2.xml"},
    {"ship_window_cut_off", 1, kReachable,
     {{"o_supply_st.xml", "<supply><raw control_pnt_x=\"9\" control_pnt_y=\"15\"/></supply>"},
      {"c_car_window.xml", "<car_window control_pnt_x=\"60\" control_pnt_y=\"40\"/>"}},
     "ERROR: config/pirate_ship/c_car_window.xml: level 1: car_window: cell 60 40 has no route from the heroine's "
     "start 29 15 in config/levels/path1.xml"},
};

// Stands in-memory files in for the built ones.
class LevelFilesTest : public ::testing::Test {
protected:
    void Stand(const std::string& name, const std::string& text)
    {
        mFiles.emplace_back(name, text);
        CV50::TFile::AddMemoryFile(str(name.c_str()), mFiles.back().second.data(), uint32_t(text.size()));
    }
    void TearDown() override
    {
        for (const auto& file : mFiles)
            CV50::TFile::AddMemoryFile(str(file.first.c_str()), nullptr, 0);
    }

private:
    std::list<std::pair<std::string, std::string>> mFiles; // a list: the texts stay where they are
};

class LevelFilesRouteTest : public LevelFilesTest, public ::testing::WithParamInterface<RouteCase> {};

} // namespace

TEST_P(LevelFilesRouteTest, NamesTheFirstPlaceTheHeroineCannotWalkTo)
{
    const RouteCase& test = GetParam();
    const std::string world = std::to_string(test.world);
    const char* const folders[] = {"pirate_ship", "log_ride"};
    Stand("config/levels/pack" + world + ".xml", Pack(test.secondSeat));
    Stand("config/levels/path" + world + ".xml", Floor());
    for (const auto& [name, text] : test.worldFiles)
        Stand(std::string("config/") + folders[test.world - 1] + "/" + name, text);
    scripttest::TDebugCapture debug;
    EXPECT_EQ(std::string(levelFiles::Problem(test.world, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()),
              test.problem);
    // The objects name their numbers when they read them: the check names only the level's fault.
    EXPECT_EQ(debug.Take().find("ERROR: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Floors, LevelFilesRouteTest, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A level nobody can play to its end: no seat, no guest or car, or an order no kitchen of its
// world makes (the ship's codes are 1 to 25; the log ride's 1 to 25, the gold mine's up to 30).
TEST_F(LevelFilesTest, ALevelThatCannotBePlayedIsRefused)
{
    const std::string head = "<levels><level1 level_time=\"60\" goal=\"10\" expert=\"20\" apprentice_points=\"0\">";
    const std::string seat = "<places><place x=\"10\" y=\"15\"/></places>";
    const auto guest = [](const char* orders) {
        return std::string("<line1><customer1 color=\"1\" count=\"1\" ") + orders + "/></line1>";
    };
    const struct {
        int world;
        std::string level;
        std::string problem; // after "ERROR: config/levels/pack<w>.xml: level 1: level1/"
    } cases[] = {
        {1, guest("order_1=\"5\""), "places: no seat"},
        {2, seat, "line1: no guest on lines 1 to 6 and no car on line 7"},
        {1, seat + guest("order_1=\"5\" order_2=\"26\""), "line1/customer1/order_2: order 26 is no order of world 1"},
        {2, seat + guest("order_1=\"-3\""), "line1/customer1/order_1: order -3 is no order of world 2"},
        {6, seat + guest("order_1=\"30\" order_5=\"99\"") +
                "<line7><customer1 order_1=\"25\" order_5=\"31\"/></line7>",
         "line7/customer1/order_5: order 31 is no order of world 6"},
        {2, seat + "<line7><customer1 order_1=\"2\" order_4=\"2147483648\"/></line7>",
         "line7/customer1/order_4: order 2147483648 is no order of world 2"},
    };
    for (const auto& c : cases) {
        const std::string world = std::to_string(c.world);
        Stand("config/levels/pack" + world + ".xml", head + c.level + "</level1></levels>");
        Stand("config/levels/path" + world + ".xml", Floor());
        EXPECT_EQ(std::string(levelFiles::Problem(c.world, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()),
                  "ERROR: config/levels/pack" + world + ".xml: level 1: level1/" + c.problem);
    }
}

// Goals beyond the scores' range are played at its end: judged there, an expert goal written
// above the goal may be none.
TEST_F(LevelFilesTest, GoalsAreJudgedAsTheyArePlayed)
{
    Stand("config/levels/pack1.xml", "<levels><level1 level_time=\"60\" goal=\"2000000\" expert=\"3000000\" "
                                     "apprentice_points=\"0\"><places><place x=\"10\" y=\"15\"/></places>"
                                     "<line1><customer1 color=\"1\" count=\"1\" order_1=\"5\"/></line1>"
                                     "</level1></levels>");
    Stand("config/levels/path1.xml", Floor());
    const std::string problem = levelFiles::Problem(1, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8();
    EXPECT_NE(problem.find("expert: not above the goal 1000000"), std::string::npos) << problem;
}

TEST(LevelFilesBuiltTest, EveryLevelOfEveryWorldAndStoryPasses)
{
    THeadlessGame game(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    for (int world = 1; world <= 6; ++world)
        for (int mode = 0; mode <= 1; ++mode)
            for (int level = 1; level <= 10; ++level)
                EXPECT_EQ(std::string(levelFiles::Problem(world, mode, level, &worldOrders::IsOrderOfWorld).get_utf8()),
                          "");
}
