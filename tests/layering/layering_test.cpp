// The layering test: the engine's and the game's includes follow engine/layers.txt, and the
// check finds the arrows against it in a small fixture tree; every GL entry point the engine
// calls goes through the debug build's check of the GL lock.
#include "layering/layer_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using layertest::TLayerTable;

namespace {

std::string LayeringReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TLayerTable LayeringReadTable(const std::filesystem::path& file)
{
    TLayerTable table;
    std::string error;
    EXPECT_TRUE(layertest::ParseLayerTable(LayeringReadFile(file), table, error)) << error;
    return table;
}

} // namespace

// A GL call that the debug build does not check could run without the GL lock unseen. The
// fence's wait is the one call made without the lock on purpose; GLX calls are not GL's.
TEST(Layering, EveryGLCallOfTheEngineGoesThroughTheLockCheck)
{
    const std::filesystem::path root = FRYHAVEN_SOURCE_ROOT;
    const std::string header = LayeringReadFile(root / "engine/render/gl/gl_headers.h");
    std::set<std::string> checked;
    const std::regex define(R"re(#define (gl[A-Z]\w*)\(\.\.\.\) \(::CV50::qnGLCheckLockHeld\("(\w+)"\), (\w+)\(__VA_ARGS__\)\))re");
    for (std::sregex_iterator it(header.begin(), header.end(), define), end; it != end; ++it) {
        EXPECT_EQ((*it)[1], (*it)[2]);
        EXPECT_EQ((*it)[1], (*it)[3]);
        checked.insert((*it)[1]);
    }
    ASSERT_GT(checked.size(), 50u);
    const std::regex call(R"(\b(gl[A-Z]\w*)\s*\()");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "engine")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = LayeringReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (name.rfind("glX", 0) == 0 || name == "glClientWaitSync")
                continue;
            EXPECT_TRUE(checked.count(name)) << entry.path().lexically_relative(root).string() << " calls " << name
                                             << ", which engine/render/gl/gl_headers.h does not check";
        }
    }
}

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

// A level is judged by the reads that build it: a builder that read its file by itself would
// build from a value nobody judged.
TEST(Layering, TheLevelBuildersReadOnlyThroughTheReader)
{
    for (const std::string& bypass : layertest::FindBuilderBypasses(FRYHAVEN_SOURCE_ROOT))
        ADD_FAILURE() << bypass << ": read it through buildRead (game/framework/build_read.h)";
}

TEST(Layering, FindsReadsThatBypassTheReader)
{
    const std::string text = "#include <tinyxml.h>\n"
                             "#include \"framework/build_read.h\"\n"
                             "float speed = contentNumber::Float(root, \"speed\", contentNumber::kSpeed);\n"
                             "const TiXmlElement* seat = root->FirstChildElement(\"set6\");\n"
                             "const char* file = element->Attribute(\"file\");\n"
                             "float fine = buildRead::Float(root, \"speed\", buildRead::kSpeed); // ->Attribute(\n"
                             "TIni ini(name);\n";
    const std::vector<std::string> expected = {
        "x.cpp:1: #include <tinyxml.h>",
        "x.cpp:3: contentNumber::Float(",
        "x.cpp:4: ->FirstChildElement(",
        "x.cpp:5: ->Attribute(",
        "x.cpp:7: TIni ini(",
    };
    EXPECT_EQ(layertest::FindBypassingReads("x.cpp", text), expected);
}
