// The hidden objects' level generator (tools/minigames/hog_levels.py) over its real design
// table: as shipped it writes every level file; a row the game could not run, or a scene it
// could not show, stops it with an "ERROR: " line naming the fault and writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kSource(FRYHAVEN_SOURCE_ROOT);

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HogLevelsGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() /
                  ("fryhaven_hog_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    // Runs the generator over the design text; its exit status, its error output in mErrors.
    int Generate(const std::string& design)
    {
        std::ofstream(mFolder / "design.json") << design;
        const std::string command = "/usr/bin/python3 " + (kSource / "tools/minigames/hog_levels.py").string() + " " +
                                    (mFolder / "design.json").string() + " " +
                                    (kSource / "assets/art/minigame_hog/objects.json").string() + " " +
                                    (mFolder / "out").string() + " 2> " + (mFolder / "errors.txt").string();
        const int status = std::system(command.c_str());
        mErrors = ReadFile(mFolder / "errors.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path mFolder;
    std::string mErrors;
};

} // namespace

TEST_F(HogLevelsGeneratorTest, TheShippedTableWritesEveryLevel)
{
    ASSERT_EQ(Generate(ReadFile(kSource / "tools/minigames/hog_design.json")), 0) << mErrors;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "out"))
        files += entry.path().extension() == ".xml";
    EXPECT_EQ(files, 13) << "the default and two levels of each of the six worlds";
    // A busy scene of its own on every level: many more pictures than objects to find, in other
    // poses too, and never a picture of a name on the list that is not one to find (the clutter
    // and covers are unlisted names); the tutorial's first object in plain sight as it stands.
    const auto pictures = [](const std::string& text, const std::string& kind, bool listed) {
        std::multiset<std::string> names;
        const std::regex element("<" + kind + " [^>]*enabled=\"(\\d)\"[^>]*objects/([a-z]+)(_[a-z]+)?\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it)
            if (((*it)[1] == "1") == listed)
                names.insert((*it)[2].str() + (*it)[3].str());
        return names;
    };
    const auto bare = [](const std::string& picture) { return picture.substr(0, picture.find('_')); };
    std::set<std::string> scenes;
    for (const char* file : {"level105.xml", "level109.xml", "level205.xml", "level609.xml"}) {
        const std::string level = ReadFile(mFolder / "out" / file);
        const auto listed = pictures(level, "object", true);
        const auto clutter = pictures(level, "scenery", false);
        EXPECT_GE(clutter.size(), 4 * listed.size()) << file;
        std::set<std::string> listedNames, poses;
        for (const std::string& picture : listed)
            listedNames.insert(bare(picture));
        for (const std::string& picture : clutter) {
            EXPECT_EQ(listedNames.count(bare(picture)), 0u) << file << ": " << picture;
            poses.insert(picture.substr(bare(picture).size()));
        }
        EXPECT_GE(poses.size(), 4u) << file << ": pictures at other sizes and angles";
        scenes.insert(level.substr(level.find("<object")));
    }
    EXPECT_EQ(scenes.size(), 4u) << "each level lays its own scene";
    const std::string tutorial = ReadFile(mFolder / "out/level105.xml");
    const std::smatch first = [&] {
        std::smatch match;
        std::regex_search(tutorial, match, std::regex("<object [^>]*enabled=\"1\"[^>]*objects/([a-z_]+)\""));
        return match;
    }();
    EXPECT_EQ(first[1].str().find('_'), std::string::npos) << first[1];
}

TEST_F(HogLevelsGeneratorTest, DataTheGameCannotRunStopsTheBuild)
{
    const std::string design = ReadFile(kSource / "tools/minigames/hog_design.json");
    struct Case {
        const char* pattern; // a regular expression over the design text
        const char* replacement; // $01 is the pattern's group
        const char* fault;
    };
    for (const Case& c : {
             Case{"(\"default\": \\{[^}]*\"per_dish\": )3", "$010", "per_dish must be 1 or more"},
             Case{"(\"109\": \\{[^}]*\"find\": )12", "$012", "never make a dish of 3"},
             Case{"(\"205\": \\{[^}]*\"time\": )100", "$010", "time and combo time must be positive"},
             Case{"(\"105\": \\{[^}]*\"dish\": )21100", "$0127", "dish 27 is not on the menu"},
             Case{"\"105\": \\{", "\"106\": {", "level 105 is missing"},
             Case{"\\[6, 714, 756\\]", "[6, 714, 790]", "leaves the play area"},
             Case{"\"core\": 0.5", "\"core\": 2.5", "no free place"},
             Case{"\"lying\"\\]", "\"flat\"]", "pose flat is not in poses.json"},
         }) {
        const std::string broken = std::regex_replace(design, std::regex(c.pattern), c.replacement,
                                                      std::regex_constants::format_first_only);
        ASSERT_NE(broken, design) << c.pattern;
        std::filesystem::remove_all(mFolder / "out");
        EXPECT_EQ(Generate(broken), 1) << c.fault;
        EXPECT_NE(mErrors.find("ERROR: "), std::string::npos) << c.fault;
        EXPECT_NE(mErrors.find(c.fault), std::string::npos) << mErrors;
        EXPECT_TRUE(!std::filesystem::exists(mFolder / "out") || std::filesystem::is_empty(mFolder / "out")) << c.fault;
    }
}
