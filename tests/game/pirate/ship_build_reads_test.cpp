// The ship's builders judge its files by their reads: a value a builder cannot do without, taken
// out of the real content or set out of its meaning, refuses the level in one line naming the
// file, the element and the attribute; values with a default may go and the level plays as
// before.
#include "framework/random.h"
#include "framework/world_orders.h"
#include "levels/level_bot.h"
#include "levels/person_context.h"
#include "pirate/level_runner.h"
#include "platform/platform_test_support.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TEdit = std::function<void(TiXmlElement&)>;

TEdit Remove(const char* attribute)
{
    return [attribute](TiXmlElement& element) { element.RemoveAttribute(attribute); };
}

TEdit Set(const char* attribute, const char* value)
{
    return [attribute, value](TiXmlElement& element) { element.SetAttribute(attribute, value); };
}

TEdit RemoveChild(const char* child)
{
    return [child](TiXmlElement& element) { element.RemoveChild(element.FirstChildElement(child)); };
}

// Every point of the click area at its first: an area of no size.
TEdit Point()
{
    return [](TiXmlElement& element) {
        const std::string x = element.Attribute("x1"), y = element.Attribute("y1");
        for (TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            a->SetValue(a->Name()[0] == 'x' ? x : y);
    };
}

// Every point of the click area moved 5000 pixels to the left.
TEdit OffTheBoard()
{
    return [](TiXmlElement& element) {
        for (TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            if (a->Name()[0] == 'x')
                a->SetIntValue(a->IntValue() - 5000);
    };
}

// The built content in a scratch folder, its configuration copied to be edited there and the
// rest linked.
class ShipBuildReadsTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        const fs::path built = fs::path(FRYHAVEN_RESOURCES) / "assets";
        mAssets = mRoot / "copy/resources/assets";
        fs::create_directories(mAssets);
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "config")
                fs::create_symlink(entry.path(), mAssets / entry.path().filename());
        fs::copy(built / "config", mAssets / "config", fs::copy_options::recursive);
    }

    std::string CopyRoot() const { return (mRoot / "copy").string(); }

    // The element at the path below the file's root ("" the root itself) edited.
    void Edit(const std::string& file, const std::string& path, const TEdit& edit)
    {
        const std::string name = (mAssets / file).string();
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(name.c_str())) << file;
        TiXmlElement* element = document.RootElement();
        for (size_t at = 0; element && at < path.size();) {
            const size_t end = std::min(path.find('/', at), path.size());
            element = element->FirstChildElement(path.substr(at, end - at).c_str());
            at = end + 1;
        }
        ASSERT_NE(element, nullptr) << file << ": " << path;
        edit(*element);
        ASSERT_TRUE(document.SaveFile(name.c_str()));
    }

    fs::path mAssets;
};

// The last level of world 1 with every galley object a record can have: the coffee, a cola tap,
// both warmers and the dish of the day.
void EquipTheGalley(TLevelData& record)
{
    record.mUpgCoffee = 1;
    record.mUpgYoghurt1 = 1;
    record.mUpgHeater = 2;
    record.mDishDay1Type = 11100;
    record.mDishDay1Count = 1;
    record.mUpgGarnishProd1 = 1;
}

TEST_F(ShipBuildReadsTest, AValueABuilderCannotDoWithoutRefusesTheLevelInOneLine)
{
    const struct {
        const char* file;
        const char* element;
        TEdit edit;
        const char* problem; // after "ERROR: config/<file>: level 10: "
    } cases[] = {
        {"o_supply_st.xml", "raw_left_1", RemoveChild("bbox"), "raw_left_1/bbox: missing"},
        {"o_supply_st.xml", "raw_left_1/bbox", Point(), "raw_left_1/bbox: a click area of no size"},
        {"o_supply_st.xml", "raw_left_1", Remove("item"), "raw_left_1: no item"},
        {"o_supply_st.xml", "raw_left_1", Remove("control_pnt_x"), "raw_left_1: no control_pnt_x"},
        {"o_main_center.xml", "cook", Remove("speed"), "cook: no speed"},
        {"o_main_center.xml", "cook", Set("max_num_orders", "0"), "cook: max_num_orders 0 is not above 0 and at most 16"},
        {"o_main_center.xml", "", RemoveChild("item_place101"), "item_place101: missing"},
        {"o_main_left.xml", "common", Remove("cook_time_item01"), "common: no cook_time_item01"},
        {"o_cola_st.xml", "level_1", Set("work_time", "-40"), "level_1: work_time -40 is not above 0 and at most 100000"},
        {"o_coffee_st.xml", "", Set("pos_x", "-5000"), "coffee_st: pos_x -5000 is not 0 to 1024"},
        {"o_food_holder_st.xml", "food_holder_st_2", Remove("sprite_texture"), "food_holder_st_2: no sprite_texture"},
        {"interior.xml", "", RemoveChild("dish_of_the_day_on"), "dish_of_the_day_on: missing"},
        {"c_tansy.xml", "", Remove("apprentice_time"), "tansy: no apprentice_time"},
        {"c_customers_queue.xml", "", Remove("scale1"), "customers_queue: no scale1"},
        {"c_customer_tables.xml", "set6/place1/bbox_empty", OffTheBoard(),
         "set6/place1/bbox_empty: a click area off the board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.element);
        const fs::path file = mAssets / "config/pirate_ship" / c.file;
        const fs::path kept = mRoot / "kept.xml";
        fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        Edit(std::string("config/pirate_ship/") + c.file, c.element, c.edit);
        {
            TPSLevelRunner runner(CopyRoot(), 7);
            EXPECT_EQ(std::string(runner.LevelProblem(10, 0, &worldOrders::IsOrderOfWorld, EquipTheGalley).get_utf8()),
                      std::string("ERROR: config/pirate_ship/") + c.file + ": level 10: " + c.problem);
        }
        fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
    }
    // The untouched copy builds whole.
    TPSLevelRunner runner(CopyRoot(), 7);
    EXPECT_EQ(std::string(runner.LevelProblem(10, 0, &worldOrders::IsOrderOfWorld, EquipTheGalley).get_utf8()), "");
}

// The fast bot's play of a level of the copy by a new player, from the seed.
TBotResult Played(const std::string& root, unsigned level)
{
    TPSLevelRunner runner(root, 7);
    runner.NewPlayer();
    cRandom::Seed(101);
    PreparePersonLevel(runner, level, 0, eTutorialWay::kSkipped);
    return PlayPersonLevel(runner, TPace::Fast(), 101);
}

TEST_F(ShipBuildReadsTest, ValuesWithADefaultMayGoAndTheLevelPlaysAsBefore)
{
    const TBotResult before = Played(CopyRoot(), 4);
    ASSERT_TRUE(before.Won()) << before.score << " of " << before.goal << (before.finished ? "" : ", unfinished");
    // The offsets and layers of an item's pictures, the stations' and the trash bin's pictures
    // and the cook's order tickets. The quality badge's place stays: the bot aims, as a person
    // does, at the pictures that move with an object, and a badge over the item moves its aim.
    Edit("config/pirate_ship/items.xml", "", [](TiXmlElement& items) {
        std::vector<std::string> names;
        for (const TiXmlAttribute* attribute = items.FirstAttribute(); attribute; attribute = attribute->Next())
            if (std::string(attribute->Name()).rfind("quality_pos", 0) != 0)
                names.push_back(attribute->Name());
        for (const std::string& name : names)
            items.RemoveAttribute(name.c_str());
    });
    for (const char* station : {"station101", "station201", "station202"})
        Edit("config/pirate_ship/o_main_left.xml", station, [](TiXmlElement& place) {
            for (const char* name : {"bakeware_pos_off_x", "steam_pos_off_y", "quality_off_x", "cloud_off_y"})
                place.RemoveAttribute(name);
        });
    Edit("config/pirate_ship/o_trashbin.xml", "", Remove("water_off_x"));
    Edit("config/pirate_ship/o_trashbin.xml", "", Remove("water_layer"));
    Edit("config/pirate_ship/o_main_center.xml", "cook", Remove("order_off_x"));
    Edit("config/pirate_ship/o_main_center.xml", "cook", Remove("cooked_prod_layer"));
    {
        TPSLevelRunner runner(CopyRoot(), 7);
        EXPECT_EQ(std::string(runner.LevelProblem(4, 0, &worldOrders::IsOrderOfWorld).get_utf8()), "");
    }
    const TBotResult after = Played(CopyRoot(), 4);
    ASSERT_TRUE(after.finished);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.clicks, before.clicks);
}

} // namespace
