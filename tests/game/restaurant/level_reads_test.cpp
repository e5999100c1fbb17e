// What the builders of worlds 2 to 6 can do without: the values they read with a default, left
// out of the built content, start the level without a line and play it as before. (The values
// they cannot do without refuse the level: level_start_screen_test.cpp's read cases.)
#include "framework/random.h"
#include "framework/world_orders.h"
#include "levels/level_bot.h"
#include "levels/person_context.h"
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "script/script_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The log ride's fifth level, which brings a car to the window.
constexpr unsigned kLevel = 15;
constexpr uint32_t kSeed = 101;

class LevelReadsTest : public platformtest::ScratchHomeTest {
protected:
    // The folder that holds the built game's "resources/assets".
    static fs::path BuiltRoot() { return fs::path(FRYHAVEN_RESOURCES).parent_path(); }

    // The level judged as the game's level start judges it, then played by the bot as
    // fryhaven_bot plays it.
    static TBotResult Play(const fs::path& root)
    {
        TLRLevelRunner runner(root.string(), kSeed);
        EXPECT_EQ(std::string(runner.LevelProblem(kLevel, 0, &worldOrders::IsOrderOfWorld).get_utf8()), "");
        cRandom::Seed(kSeed);
        PreparePersonLevel(runner, kLevel, 0);
        return PlayPersonLevel(runner, TPace::Fast(), kSeed, 60L * 60 * 6);
    }

    // The built file copied into the scratch game and edited there.
    void Edit(const char* file, const std::function<void(TiXmlElement& root)>& edit)
    {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile((Copy() / "resources/assets" / file).c_str())) << file;
        edit(*document.RootElement());
        ASSERT_TRUE(document.SaveFile((Copy() / "resources/assets" / file).c_str())) << file;
    }
    // The scratch game the edited content stands in.
    fs::path Copy() const { return mRoot / "copy"; }
};

TEST_F(LevelReadsTest, ALevelWithoutTheValuesItCanDoWithoutPlaysAsBefore)
{
    const TBotResult before = Play(BuiltRoot());

    // The built game with a copy of its configuration: its pictures and sounds as they are.
    fs::create_directories(Copy() / "resources/assets");
    for (const fs::directory_entry& entry : fs::directory_iterator(BuiltRoot() / "resources/assets")) {
        const fs::path target = Copy() / "resources/assets" / entry.path().filename();
        if (entry.path().filename() == "config")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), target);
    }
    // The score table's cost indexes, the window's bell and car back offsets, the guests' ear
    // steam, the heroine's full-hands hint time, the room's props' layers.
    Edit("config/log_ride/scores.xml", [](TiXmlElement& root) {
        for (int i = 1; i <= 6; ++i)
            root.RemoveAttribute(("cost_index" + std::to_string(i)).c_str());
    });
    Edit("config/log_ride/c_car_window.xml", [](TiXmlElement& root) {
        for (const char* name : {"gong_off_x", "gong_off_y", "back_off"})
            root.RemoveAttribute(name);
    });
    Edit("config/log_ride/c_customers.xml", [](TiXmlElement& root) {
        for (TiXmlElement* kind = root.FirstChildElement(); kind; kind = kind->NextSiblingElement())
            for (const char* name : {"steam_off_x", "steam_off_y", "sit_steam_off_x", "sit_steam_off_y", "steam_rotation"})
                kind->RemoveAttribute(name);
    });
    Edit("config/log_ride/c_tansy.xml",
         [](TiXmlElement& root) { root.RemoveChild(root.FirstChildElement("full_hands_display")); });
    Edit("config/log_ride/interior.xml", [](TiXmlElement& root) {
        for (TiXmlElement* prop = root.FirstChildElement("prop"); prop; prop = prop->NextSiblingElement("prop"))
            prop->RemoveAttribute("layer");
    });

    scripttest::TDebugCapture debug;
    const TBotResult after = Play(Copy());
    const std::string log = debug.Take();
    EXPECT_EQ(log.find("ERROR: config/"), std::string::npos) << log;
    EXPECT_TRUE(before.Won());
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.seated, before.seated);
    EXPECT_EQ(after.clicks, before.clicks);
    EXPECT_EQ(after.frames, before.frames);
}

} // namespace
