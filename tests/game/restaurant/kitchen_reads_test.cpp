// The kitchens of worlds 2 to 6 built from the real content, each object reading its file through
// the one reader (buildRead): a value an object cannot do without, taken out of its file or out of
// its meaning's range, refuses the level before its first frame in exactly one line naming the
// file, the element and the attribute, however many objects meet it; values it can do without,
// taken out, leave the level built and played as before.
#include "framework/random.h"
#include "framework/resource_manager.h"
#include "framework/world_orders.h"
#include "fs/xml.h"
#include "levels/level_bot.h"
#include "platform/platform_test_support.h"
#include "restaurant/level_runner.h"
#include "script/script_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TEdit = std::function<void(TiXmlElement& root)>;

// The element's children whose tag begins with "level" (an object's upgrade levels).
void EachLevel(TiXmlElement* parent, const std::function<void(TiXmlElement&)>& edit)
{
    for (TiXmlElement* child = parent ? parent->FirstChildElement() : nullptr; child; child = child->NextSiblingElement())
        if (child->ValueStr().rfind("level", 0) == 0)
            edit(*child);
}

// Every level of the object loses the attribute.
TEdit WithoutAttribute(const char* name)
{
    return [name](TiXmlElement& root) { EachLevel(&root, [name](TiXmlElement& level) { level.RemoveAttribute(name); }); };
}

// Every level of the object gives the attribute the value.
TEdit WithValue(const char* name, const char* value)
{
    return [name, value](TiXmlElement& root) {
        EachLevel(&root, [name, value](TiXmlElement& level) { level.SetAttribute(name, value); });
    };
}

// Every level of each stove loses its child of the tag or its attribute.
TEdit EveryStove(const std::function<void(TiXmlElement&)>& edit)
{
    return [edit](TiXmlElement& root) {
        for (const char* side : {"center", "left", "right"})
            EachLevel(root.FirstChildElement(side), edit);
    };
}

void RemoveChildren(TiXmlElement& parent, const char* tag)
{
    while (TiXmlElement* child = parent.FirstChildElement(tag))
        parent.RemoveChild(child);
}

struct NeedCase {
    const char* name;
    unsigned level;
    const char* file;
    TEdit edit;
    std::string line; // the refusal, after "ERROR: <file>: level <n>: "
    std::function<void(TLevelData&)> prepare = {};
};

const NeedCase kNeedCases[] = {
    {"stove_cooking_delay", 11, "config/log_ride/o_stove.xml",
     EveryStove([](TiXmlElement& level) { level.RemoveAttribute("cooking_delay"); }), "center/level1: no cooking_delay"},
    {"stove_click_area", 11, "config/log_ride/o_stove.xml",
     EveryStove([](TiXmlElement& level) { RemoveChildren(level, "bbox"); }), "center/level1/bbox: missing"},
    {"stove_request_answer", 31, "config/submarine/o_stove.xml",
     EveryStove([](TiXmlElement& level) { RemoveChildren(level, "trigger"); }), "center/level1/trigger: missing"},
    {"object_place", 11, "config/log_ride/o_breadbin2.xml", WithoutAttribute("pos"), "level1: no pos"},
    {"object_place_off_the_board", 11, "config/log_ride/o_breadbin2.xml", WithValue("pos", "100 -5000"),
     "level1: pos 100 -5000 is not 0 to 1024 across and 0 to 768 down"},
    {"object_control_point", 21, "config/haunted_house/o_help_caller.xml", WithoutAttribute("control_pnt"),
     "level1: no control_pnt"},
    {"click_area_a_point", 11, "config/log_ride/o_breadbin2.xml",
     [](TiXmlElement& root) {
         EachLevel(&root, [](TiXmlElement& level) {
             for (const char* name : {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"})
                 level.FirstChildElement("bbox")->SetAttribute(name, "7");
         });
     },
     "level1/bbox: a click area of no size"},
    {"source_product", 41, "config/tree_top/o_ice.xml", WithValue("product", "nope"), "level1: product \"nope\" is no product",
     [](TLevelData& record) { record.mUpgYoghurt2 = 1; }},
    {"object_picture", 51, "config/gold_mine/o_trashbin.xml", WithoutAttribute("texture"), "level1: no texture"},
    {"station_work_time", 11, "config/log_ride/o_cola.xml",
     [](TiXmlElement& root) {
         EachLevel(&root, [](TiXmlElement& level) { level.FirstChildElement("work")->SetAttribute("time", "0"); });
     },
     "level1/work: time 0 is not above 0 and at most 100000", [](TLevelData& record) { record.mUpgYoghurt1 = 1; }},
    {"cook_speed", 11, "config/log_ride/o_granny.xml", [](TiXmlElement& root) { root.RemoveAttribute("move_speed"); },
     "o_granny: no move_speed"},
    {"cook_tickets", 21, "config/haunted_house/o_granny.xml",
     [](TiXmlElement& root) { root.RemoveAttribute("max_order_count"); }, "o_granny: no max_order_count"},
    {"cook_place_freshness", 41, "config/tree_top/o_granny.xml",
     [](TiXmlElement& root) {
         EachLevel(&root, [](TiXmlElement& level) {
             for (TiXmlElement* place = level.FirstChildElement("place"); place; place = place->NextSiblingElement("place"))
                 place->RemoveAttribute("quality_time");
         });
     },
     "level0/place: no quality_time"},
    {"burner_quality_button", 51, "config/gold_mine/o_primus.xml",
     [](TiXmlElement& root) { RemoveChildren(root, "quality_button"); }, "quality_button: missing"},
    {"burner_burnt_dish", 11, "config/log_ride/o_primus.xml",
     [](TiXmlElement& root) { root.RemoveAttribute("burnt_soup_clam"); }, "primus: no burnt_soup_clam"},
    {"minced_meat_capacity", 11, "config/log_ride/o_minced_meat.xml", WithValue("capacity", "0"),
     "level1: capacity 0 is not 1 to 100",
     [](TLevelData& record) {
         record.mUpgMeatChopper = 1;
         record.mUpgMeatPlace = 1;
     }},
    {"apprentice_time", 31, "config/submarine/c_tansy.xml",
     [](TiXmlElement& root) { root.RemoveAttribute("apprentice_time"); }, "tansy: no apprentice_time"},
    {"dish_picture", 11, "config/log_ride/items.xml",
     [](TiXmlElement& root) { root.FirstChildElement("item")->RemoveAttribute("texture"); }, "item: no texture"},
};

class KitchenReadsTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        mRunner = std::make_unique<TLRLevelRunner>(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    }
    void TearDown() override
    {
        mRunner.reset();
        platformtest::ScratchHomeTest::TearDown();
    }

    // The loaded file as the edit leaves it, until the returned guard puts it back.
    std::shared_ptr<void> Edited(const char* file, const TEdit& edit)
    {
        CV50::TXmlDocument* document = TResourceManager::GetInstance()->GetXml(CV50::str(file));
        EXPECT_NE(document, nullptr) << file;
        if (!document)
            return nullptr;
        TiXmlElement* root = document->RootElement();
        std::shared_ptr<TiXmlNode> saved(root->Clone());
        edit(*root);
        return std::shared_ptr<void>(nullptr, [document, saved](void*) {
            document->ReplaceChild(document->RootElement(), *saved);
        });
    }

    std::string Problem(unsigned level, const std::function<void(TLevelData&)>& prepare = {})
    {
        return mRunner->LevelProblem(level, 0, &worldOrders::IsOrderOfWorld, prepare).get_utf8();
    }

    // The level played by the bot from a new player, the generator seeded alike each time.
    TBotResult Played(unsigned level)
    {
        cRandom::Seed(101);
        mRunner->NewPlayer();
        mRunner->StartLevel(level);
        return TLevelBot::Play(*mRunner);
    }

    std::unique_ptr<TLRLevelRunner> mRunner;
};

class KitchenNeedTest : public KitchenReadsTest, public ::testing::WithParamInterface<NeedCase> {};

// The lines of the output that hold the needle.
std::vector<std::string> LinesWith(const std::string& output, const std::string& needle)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace

TEST_P(KitchenNeedTest, AValueTheKitchenCannotDoWithoutRefusesTheLevelInOneLine)
{
    const NeedCase& c = GetParam();
    ASSERT_EQ(Problem(c.level, c.prepare), "") << "the real content builds";
    const auto edited = Edited(c.file, c.edit);
    scripttest::TDebugCapture debug;
    const std::string expected =
        "ERROR: " + std::string(c.file) + ": level " + std::to_string((c.level - 1) % 10 + 1) + ": " + c.line;
    EXPECT_EQ(Problem(c.level, c.prepare), expected);
    // Kept by the level start's record, not written while the level is built.
    EXPECT_EQ(LinesWith(debug.Take(), "ERROR: " + std::string(c.file)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Reads, KitchenNeedTest, ::testing::ValuesIn(kNeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels, draw layers, the pictures of a carried dish and a warning's lead taken out of the log
// ride's kitchen files: the level is built and the bot plays it to the same score.
TEST_F(KitchenReadsTest, ValuesTheKitchenCanDoWithoutLeaveTheLevelPlayingAsBefore)
{
    const TBotResult before = Played(11);
    ASSERT_TRUE(before.Won());
    std::vector<std::shared_ptr<void>> edits;
    for (const char* object : {"o_potato", "o_meat", "o_breadbin1", "o_breadbin2", "o_cola", "o_trashbin",
                               "o_snack_bottom", "o_dessert", "o_help_caller"})
        edits.push_back(Edited(("config/log_ride/" + std::string(object) + ".xml").c_str(), WithoutAttribute("name")));
    edits.push_back(Edited("config/log_ride/o_stove.xml", [](TiXmlElement& root) {
        EveryStove([](TiXmlElement& level) {
            for (const char* name : {"burn_sound_lead", "quality_layer"})
                level.RemoveAttribute(name);
        })(root);
    }));
    edits.push_back(Edited("config/log_ride/o_granny.xml", [](TiXmlElement& root) {
        for (const char* name : {"moved_soup_clam_raw", "moved_soup_tomato_raw", "cooked_layer", "moved_layer"})
            root.RemoveAttribute(name);
    }));
    EXPECT_EQ(Problem(11), "");
    const TBotResult after = Played(11);
    EXPECT_TRUE(after.Won());
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.clicks, before.clicks);
}
