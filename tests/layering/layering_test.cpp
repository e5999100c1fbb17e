// The layering test: the engine's and the game's includes follow engine/layers.txt, and the
// check finds the arrows against it in a small fixture tree.
#include "layering/layer_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using layertest::TLayerTable;

namespace {

TLayerTable LayeringReadTable(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    TLayerTable table;
    std::string error;
    EXPECT_TRUE(layertest::ParseLayerTable(text.str(), table, error)) << error;
    return table;
}

} // namespace

TEST(Layering, TheSourcesIncludeOnlyDownward)
{
    const std::filesystem::path root = FRYHAVEN_SOURCE_ROOT;
    const TLayerTable table = LayeringReadTable(root / "engine/layers.txt");
    ASSERT_TRUE(table.count("engine/core"));
    EXPECT_EQ(table.at("engine/core"), std::set<std::string>{"engine/core"});
    EXPECT_TRUE(table.at("engine/app").count("engine/ui"));
    EXPECT_FALSE(table.at("engine/ui").count("engine/app"));
    // The game's worlds stack on the shell; only main may include every one of them.
    EXPECT_TRUE(table.at("game/shop").count("game/pirate"));
    EXPECT_TRUE(table.at("game/pirate").count("game/restaurant"));
    EXPECT_FALSE(table.at("game/restaurant").count("game/pirate"));
    EXPECT_FALSE(table.at("game/shell").count("game/main"));
    for (const char* folder : {"game/shop", "game/minigames", "game/shell"})
        EXPECT_TRUE(table.at("game/main").count(folder)) << folder;
    for (const std::string& violation : layertest::FindLayerViolations(root, table))
        ADD_FAILURE() << violation;
}

TEST(Layering, FindsUpwardIncludesAndUnknownFolders)
{
    const TLayerTable table = LayeringReadTable(std::filesystem::path(FRYHAVEN_SOURCE_ROOT) / "engine/layers.txt");
    const std::vector<std::string> expected = {
        "engine/core/upward.h:4: engine/core -> engine/ui",
        "engine/stray/stray.h: engine/stray is an unknown folder",
        "game/framework/data.h:4: nowhere is an unknown folder",
        "game/framework/data.h:5: game/framework -> game/shell",
        "game/minigames/frame.h:4: game/minigames -> game/restaurant",
        "game/restaurant/level.h:4: game/restaurant -> game/pirate",
        "game/shop/scene.h:5: game/shop -> game/minigames",
    };
    EXPECT_EQ(layertest::FindLayerViolations(std::filesystem::path(FRYHAVEN_FIXTURES) / "layers", table), expected);
}

TEST(Layering, RefusesMalformedTables)
{
    const char* cases[] = {
        "engine/core\n",                             // no colon
        "core: \n",                                  // no tree
        "engine/core:\nengine/core:\n",              // a folder twice
        "engine/core:\nengine/fs: engine/render\n", // a target without its own line
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TLayerTable table;
        std::string error;
        EXPECT_FALSE(layertest::ParseLayerTable(text, table, error));
        EXPECT_FALSE(error.empty());
    }
}
