// The level-file check: a level needs a seat, a guest and orders its world knows, and the heroine
// must find a way on the walk grid from her start to every seat of the level and every control
// point of the world's kitchen objects and window, on small in-memory files (both families); a
// number read otherwise than written is named once between the reading and the check; every level
// the game ships passes.
#include "framework/level_files.h"
#include "framework/content_number.h"
#include "framework/utils.h"
#include "framework/walk_grid.h"
#include "framework/world_orders.h"
#include "fs/file.h"
#include "fs/xml.h"
#include "restaurant/level_sources.h"
#include "script/script_test_support.h"
#include "shell/headless_game.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <tinyxml.h>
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

// A level nobody can play to its end, or not as its file means it: no seat, no guest for the
// seats, a guest the line never reaches, an order no kitchen of its world makes (the ship's codes
// are 1 to 25; the log ride's 1 to 25, the gold mine's up to 30), goals that play holds otherwise than written, guests that cannot come
// before the level's time is up. Numbers are read as play reads them and named as written.
TEST_F(LevelFilesTest, ALevelThatCannotBePlayedIsRefused)
{
    const std::string timed = "level_time=\"60\" apprentice_points=\"0\" ";
    const std::string goals = timed + "goal=\"10\" expert=\"20\"";
    const std::string seat = "<places><place x=\"10\" y=\"15\"/></places>";
    const auto line = [](int n, const std::string& guests) {
        return "<line" + std::to_string(n) + ">" + guests + "</line" + std::to_string(n) + ">";
    };
    // A guest of colour 1, alone, ordering 5, but for what the attributes say.
    const auto guest = [](int i, std::string attributes) {
        for (const auto& [name, value] : {std::pair{"color", "1"}, {"count", "1"}, {"order_1", "5"}})
            if (attributes.find(std::string(name) + "=") == std::string::npos)
                attributes += std::string(" ") + name + "=\"" + value + "\"";
        return "<customer" + std::to_string(i) + " " + attributes + "/>";
    };
    const struct {
        int world;
        std::string attributes;
        std::string level;
        std::string problem; // after "ERROR: config/levels/pack<w>.xml: level 1: level1/"; empty: it plays
    } cases[] = {
        {1, goals, line(1, guest(1, "")), "places: no seat"},
        {2, goals, seat, "line1: no guest on lines 1 to 6 to take the seats"},
        {2, goals, seat + line(7, "<customer1 order_1=\"2\"/>"), "line1: no guest on lines 1 to 6 to take the seats"},
        // The line is read from its first guest up to the first one missing.
        {2, goals, seat + line(1, guest(2, "") + guest(3, "")), "line1/customer1: missing, and the 2 written after it would never come"},
        {2, goals, seat + line(1, guest(1, "") + guest(3, "")), "line1/customer2: missing, and the 1 written after it would never come"},
        {1, goals, seat + line(1, guest(1, "order_2=\"26\"")), "line1/customer1/order_2: order 26 is no order of world 1"},
        {2, goals, seat + line(1, guest(1, "order_1=\"-3\"")), "line1/customer1/order_1: order -3 is no order of world 2"},
        {6, goals, seat + line(1, guest(1, "order_1=\"30\" order_5=\"99\"")) +
                       line(7, "<customer1 order_1=\"25\" order_5=\"31\"/>"),
         "line7/customer1/order_5: order 31 is no order of world 6"},
        {2, goals, seat + line(1, guest(1, "")) + line(7, "<customer1 order_1=\"2\" order_4=\"2147483648\"/>"),
         "line7/customer1/order_4: order 2147483648 is no order of world 2"},
        {6, goals, seat + line(1, guest(1, "color=\"0\"")), "line1/customer1: color 0 is not 1 to 5"},
        // Numbers are held as play holds them (framework/level_numbers.h), named as written too.
        {1, goals, seat + line(1, guest(1, "count=\"1e9\"")), "line1/customer1: count 100 (written 1e9) is not 1 or 2"},
        {1, timed + "expert=\"20\"", seat + line(1, guest(1, "")), "goal: no score above 0"},
        {2, "level_time=\"60\" goal=\"10\" expert=\"20\"", seat + line(1, guest(1, "")),
         "apprentice_points: missing or no number"},
        // Both clamped to the points' end in play: the expert score is not above the goal there.
        {2, timed + "goal=\"2000000\" expert=\"3000000\"", seat + line(1, guest(1, "")),
         "expert: 1000000 (written 3000000) is not above the goal 1000000 (written 2000000)"},
        {2, timed + "goal=\"500000\" expert=\"3000000\"", seat + line(1, guest(1, "")), ""},
        // In worlds 2 to 6 the first group comes a second after the start, whatever its time;
        // each later one its own time after the one before; a pair takes its second member's
        // entry with it, whose time is not waited.
        {2, goals, seat + line(1, guest(1, "time=\"500\" count=\"2\"") + guest(2, "time=\"500\"") + guest(3, "time=\"58\"")),
         ""},
        {2, goals, seat + line(1, guest(1, "time=\"500\"") + guest(2, "time=\"59\"")),
         "line1/customer2: arrives at 60 s, not before the level's 60 s are up"},
        // On the ship the first group waits its own time too; the lines come in by abs_time.
        {1, goals, seat + line(1, guest(1, "time=\"1\" abs_time=\"5\"")) + line(2, guest(1, "time=\"1e30\" abs_time=\"1\"")),
         "line2/customer1: arrives at 100000 s, not before the level's 60 s are up"},
        // The line reads no more than 100 guests: those beyond would never come.
        {2, goals, seat + line(3, [&] {
             std::string guests;
             for (int i = 1; i <= 101; ++i)
                 guests += guest(i, "time=\"0\"");
             return guests;
         }()),
         "line3: 101 guests, more than the 100 a line brings"},
        {1, goals, seat + line(1, guest(1, "")) +
                       line(7, "<customer1 time=\"30\" order_1=\"2\"/><customer2 time=\"30\" order_1=\"2\"/>"),
         "line7/customer2: arrives at 60 s at the earliest, not before the level's 60 s are up"},
    };
    for (const auto& c : cases) {
        const std::string world = std::to_string(c.world);
        Stand("config/levels/pack" + world + ".xml", "<levels><level1 " + c.attributes + ">" + c.level + "</level1></levels>");
        Stand("config/levels/path" + world + ".xml", Floor());
        const std::string expected =
            c.problem.empty() ? "" : "ERROR: config/levels/pack" + world + ".xml: level 1: level1/" + c.problem;
        EXPECT_EQ(std::string(levelFiles::Problem(c.world, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()), expected);
    }
}

// What the level is built from is missing, or nothing could check its orders.
TEST_F(LevelFilesTest, ALevelWithoutItsFilesOrAnOrderCheckIsRefused)
{
    const std::string level = "<level1 level_time=\"60\" goal=\"10\" expert=\"20\" apprentice_points=\"0\">"
                              "<places><place x=\"10\" y=\"15\"/></places><line1><customer1 color=\"1\" "
                              "count=\"1\" order_1=\"5\"/></line1></level1>";
    Stand("config/levels/pack2.xml", "<levels>" + level + "</levels>");
    const std::string pack = "ERROR: config/levels/pack2.xml: level ";
    EXPECT_EQ(std::string(levelFiles::Problem(2, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()),
              "ERROR: config/levels/path2.xml: level 1: path: missing or not opened");
    Stand("config/levels/path2.xml", Floor());
    EXPECT_EQ(std::string(levelFiles::Problem(2, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()), "");
    EXPECT_EQ(std::string(levelFiles::Problem(2, 0, 1, nullptr).get_utf8()),
              pack + "1: orders: no order table is installed to check them against");
    EXPECT_EQ(std::string(levelFiles::Problem(2, 0, 2, &worldOrders::IsOrderOfWorld).get_utf8()), pack + "2: level2: missing");
    EXPECT_EQ(std::string(levelFiles::Problem(2, 1, 1, &worldOrders::IsOrderOfWorld).get_utf8()),
              "ERROR: config/levels/pack_expert2.xml: level 1: levels: missing or not opened");
    // What keeps the pack from its levels is named once, in the refusal: the reader stays quiet.
    const struct {
        std::string text;
        std::string fault;
    } broken[] = {
        {"<levels>" + level, "Error reading Element value. (row 0, column 0)"},
        {"<level>" + level + "</level>", "has no <levels>"},
        {"<levels>" + level + std::string(contentNumber::kFileMaxBytes, ' ') + "</levels>",
         std::to_string(contentNumber::kFileMaxBytes + level.size() + 17) + " bytes, more than the " +
             std::to_string(contentNumber::kFileMaxBytes) + " it may hold"},
    };
    for (const auto& b : broken) {
        Stand("config/levels/pack2.xml", b.text);
        scripttest::TDebugCapture debug;
        EXPECT_EQ(std::string(levelFiles::Problem(2, 0, 1, &worldOrders::IsOrderOfWorld).get_utf8()),
                  pack + "1: levels: " + b.fault);
        EXPECT_EQ(debug.Take(), "");
    }
}

// A number of a level read otherwise than written is named once between the player data's
// reading and the level start's check. One that keeps the level from being played (a clock or goal
// that is no number, "1,5" or "1 5", or clamped to no time or score above 0; an apprentice, a
// guest's count) is named by the refusal alone, as written; one it plays with is named by the
// reading alone. The built pack's first level of the ship and of the log ride, as the case writes
// its attributes.
TEST_F(LevelFilesTest, ALevelNumberReadOtherwiseThanWrittenIsNamedOnce)
{
    THeadlessGame game(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    const struct {
        int world;
        std::vector<std::pair<const char*, const char*>> attributes; // of level1; "count" of its first guest
        std::string refusal; // after "ERROR: config/levels/pack<w>.xml: level 1: level1/"; empty: it plays
        std::string line;    // the reading's, after "ERROR: config/levels/pack<w>.xml: level1 "
    } cases[] = {
        {2, {{"goal", "1,5"}}, "goal: 0 (written 1,5) is no score above 0", ""},
        {1, {{"goal", "1 5"}}, "goal: 0 (written 1 5) is no score above 0", ""},
        {2, {{"goal", "-3000000"}}, "goal: -1000000 (written -3000000) is no score above 0", ""},
        {2, {{"level_time", "1,5"}}, "level_time: 0 (written 1,5) is no time above 0", ""},
        {1, {{"level_time", "-5"}}, "level_time: 0 (written -5) is no time above 0", ""},
        {2, {{"goal", "10"}, {"expert", "1.5x"}}, "expert: 0 (written 1.5x) is not above the goal 10", ""},
        {2, {{"goal", "2000000"}, {"expert", "3000000"}},
         "expert: 1000000 (written 3000000) is not above the goal 1000000 (written 2000000)", ""},
        {2, {{"apprentice_points", "1,5"}}, "apprentice_points: missing or no number", ""},
        {2, {{"count", "1,5"}}, "line1/customer1: count 0 (written 1,5) is not 1 or 2", ""},
        // Two numbers at fault: the refusal names the first rule's, the reading the other.
        {2, {{"level_time", "1,5"}, {"goal", "abc"}}, "level_time: 0 (written 1,5) is no time above 0",
         "goal is \"abc\", no number; the value is refused"},
        // Played as read.
        {2, {{"min_goal", "1,5"}}, "", "min_goal is \"1,5\", no number; the value is refused"},
        {1, {{"level_time", "200000"}}, "", "level_time is 200000, out of its range 0 to 100000; 100000 is used"},
        {2, {{"goal", " 10"}, {"expert", "2e1 "}}, "", ""},
    };
    for (const auto& c : cases) {
        const std::string pack = "config/levels/pack" + std::to_string(c.world) + ".xml";
        std::ifstream built(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets" / pack, std::ios::binary);
        CV50::TXmlDocument document;
        ASSERT_TRUE(document.LoadText(std::string(std::istreambuf_iterator<char>(built), {})));
        TiXmlElement* level = document.RootElement()->FirstChildElement("level1");
        for (const auto& [name, value] : c.attributes)
            (std::string(name) == "count" ? level->FirstChildElement("line1")->FirstChildElement("customer1") : level)
                ->SetAttribute(name, value);
        Stand(pack, document.AsString().get_utf8());
        game.NewPlayer();

        scripttest::TDebugCapture debug;
        game.GetUser().SetCurrLevelNum(unsigned(10 * (c.world - 1) + 1));
        const std::string refusal = levelSources::CurrentLevelProblem(&worldOrders::IsOrderOfWorld).get_utf8();
        const std::string where = "ERROR: " + pack + ": ";
        EXPECT_EQ(refusal, c.refusal.empty() ? "" : where + "level 1: level1/" + c.refusal);
        EXPECT_EQ(debug.Take(), c.line.empty() ? "" : where + "level1 " + c.line + "\n") << c.refusal;
    }
}

// Every level the game ships passes its start, as the player data holds it to be played, with
// every file it is built from.
TEST(LevelFilesBuiltTest, EveryLevelOfEveryWorldAndStoryPasses)
{
    THeadlessGame game(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    TUserData& user = game.GetUser();
    for (int mode = 0; mode <= 1; ++mode) {
        user.mGameMode = user.mModeIndex = mode;
        for (unsigned level = 1; level <= TUserData::kLastLevel; ++level) {
            user.SetCurrLevelNum(level);
            EXPECT_EQ(std::string(levelSources::CurrentLevelProblem(&worldOrders::IsOrderOfWorld).get_utf8()), "");
        }
    }
}
