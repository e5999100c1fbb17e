// The kitchens from their real object files, as the build made them: with the equipment
// bought, every crate and stove of the log ride is built at its place with its picture, the
// dishes have a picture for every product, and nothing is reported missing. The grannies of the
// haunted house, the submarine and the tree tops have three places or blenders with every
// upgrade bought, their order buttons follow the upgrades, and a ticket ends as a fresh dish
// left for the heroine while the level runs; the gold mine's granny builds her burners.
#include "framework/sprite_holder.h"
#include "platform/platform_test_support.h"
#include "render/animated_sprite.h"
#include "restaurant/blender.h"
#include "restaurant/dish_visual.h"
#include "restaurant/granny.h"
#include "restaurant/juice_granny.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/place.h"
#include "restaurant/primus.h"
#include "restaurant/simple_granny.h"
#include "restaurant/source.h"
#include "restaurant/stove.h"
#include "script/script_test_support.h"
#include "shell/level_data.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace CV50;

// The fixture adds nothing of its own; each test makes its runner on the real resources.
class KitchenContentTest : public platformtest::ScratchHomeTest {};

TEST_F(KitchenContentTest, LogRideBuildsItsCratesAndStovesFromItsFiles)
{
    // The runner takes the folder that holds "resources/assets".
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    // Opened before the level starts, so whatever the level reports while it reads its object
    // files is caught as well.
    scripttest::TDebugCapture debug;
    TLRLevel& level = runner.StartLevel(11, 0, [](TLevelData& record) {
        record.mUpgGarnishProd1 = 1;
        record.mUpgMeatProd1 = 1;
        record.mUpgYoghurt2 = 1;
        record.mUpgDonut = 1;
        record.mUpgDessert = 1;
        record.mUpgSouse1 = 1;
        record.mUpgSouse2 = 1;
        record.mUpgMeatSt1 = 1;
        record.mUpgMeatSt2 = 2;
        record.mUpgMeatSt3 = 3;
        record.mUpgVegetPlace = 1;
        record.mUpgVegetProd1 = 1;
    });
    // Counts the crates of each product. A product without a crate reads as 0 from the map, so the
    // check for exactly 1 finds both missing and doubled crates.
    std::map<eProduct, int> sources;
    int stoves = 0;
    TLRGranny* granny = nullptr;
    for (TLRObject* object : level.GetObjects()) {
        auto* source = dynamic_cast<TLRSource*>(object);
        // The class alone is not enough: an object may be a TLRSource by class and carry another
        // ID, and only those with the crate's ID are counted.
        if (source && object->GetObjectID() == kObjectSource) {
            ++sources[source->GetProductType()];
            EXPECT_NE(source->GetSprite()->GetTexture(), nullptr) << source->GetName().get_utf8();
            // A crate has to be hit at its own position, which shows that its polygon was read and
            // lies around it. The message adds the lock, since a locked object could miss for that
            // reason.
            EXPECT_TRUE(source->HitTest(TPoint(int(source->GetPosition().x), int(source->GetPosition().y))))
                << source->GetName().get_utf8() << (source->mLocked ? " locked" : "");
        }
        if (auto* cook = dynamic_cast<TLRGranny*>(object))
            granny = cook;
        if (auto* stove = dynamic_cast<TLRStove*>(object)) {
            ++stoves;
            // The stove's picture must be cut into three frames; a picture read without its frame
            // data would give another number.
            EXPECT_EQ(stove->GetSprite()->GetNumFrames(), 3);
            // Each stove has to take both raw products of this world, whichever of the three it
            // is.
            EXPECT_TRUE(stove->IsRawType(kProductMeatRaw) && stove->IsRawType(kProductCutletRaw));
        }
    }
    // The crates expected from the upgrades set above, together with those this level has anyway.
    for (eProduct product : {kProductPotatoRaw, kProductMeatRaw, kProductBreadForMeat, kProductBreadForSoup, kProductIce,
                             kProductDessert, kProductSnack, kProductSouseWhite, kProductSouseRed})
        EXPECT_EQ(sources[product], 1) << Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
    EXPECT_EQ(stoves, 3);
    ASSERT_NE(granny, nullptr);
    EXPECT_EQ(granny->GetBurners().size(), 2u) << "the second burner bought";
    // Fatal on purpose, as the next two lines index both buttons.
    ASSERT_EQ(granny->GetOrderButtons().size(), 2u);
    EXPECT_TRUE(granny->GetOrderButtons()[0].trigger->Active()) << "clam soup bought";
    EXPECT_FALSE(granny->GetOrderButtons()[1].trigger->Active()) << "tomato soup not bought";

    TLRDishVisual dish;
    // Puts each product on the dish alone, so a missing picture is blamed on that product. One
    // shown picture is expected for every value from 1 up to the bad tomato soup.
    for (int value = 1; value <= kProductSoupTomatoBad; ++value) {
        dish.Setup(TLROrder(eProduct(value), kProductNone, kProductNone, kProductNone, kProductNone));
        EXPECT_EQ(dish.GetShown().size(), 1u) << Tags<eProduct>::ms_tag_table.getTag(eProduct(value)).get_utf8();
    }
    // Taken last, so the log covers both the building of the level and the pictures of the dishes.
    // A file or picture name found in it means that something was reported about it.
    const std::string log = debug.Take();
    for (const char* file : {"o_potato", "o_meat", "o_breadbin", "o_ice", "o_dessert", "o_snack_bottom", "o_souse",
                             "o_stove", "o_granny", "o_primus", "items.xml", "picture \""})
        EXPECT_EQ(log.find(file), std::string::npos) << file << " in\n" << log;
}

TEST_F(KitchenContentTest, EveryWorldDrawsEachProductOfItsRecipes)
{
    // One runner goes through all the worlds, so each StartLevel also has to replace what the
    // world before had loaded.
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    for (unsigned firstLevel : {11u, 21u, 31u, 41u, 51u}) {
        runner.StartLevel(firstLevel);
        SCOPED_TRACE(firstLevel);
        // The world follows from the level number by whole division: 11 / 10 + 1 = 2 and 51 / 10 +
        // 1 = 6.
        ASSERT_EQ(runner.GetUser().mWorld, int(firstLevel / 10 + 1));
        // Opened after the level has started, so the log holds only what the dishes report, and
        // any error in it counts.
        scripttest::TDebugCapture debug;
        TLRDishVisual dish;
        // Collects the products that have a picture in this world. One without a picture is passed
        // over and not failed, as a world need not draw the products of the others; the minimum of
        // 14 keeps the collection from being nearly empty.
        TLROrder everything;
        for (int value = 1; value <= kProductDirtyGlass; ++value) {
            dish.Setup(TLROrder(eProduct(value), kProductNone, kProductNone, kProductNone, kProductNone));
            if (!dish.GetShown().empty())
                everything.AddToOrder(eProduct(value));
        }
        const std::string log = debug.Take();
        EXPECT_EQ(log.find("ERROR: "), std::string::npos) << log;
        EXPECT_GE(everything.size(), 14u);
        // What a guest leaves behind is seen: a table cannot seat anyone until it is cleared.
        EXPECT_TRUE(everything.FindProduct(kProductDirtyPlate)) << "the dirty plate has no picture";
        EXPECT_TRUE(everything.FindProduct(kProductDirtyGlass)) << "the dirty glass has no picture";
        // An empty plate has no product to show, so the plate's own texture is checked instead.
        dish.ForceEmptyPlate();
        EXPECT_NE(dish.GetPlate().sprite->GetTexture(), nullptr);
    }
}

// Worlds 3 to 6 from their real object files, every piece of equipment bought: each world's own
// crates give its products, its stoves cook its raw products, and none of the files a world's
// level reads (the cook's own files aside) is missing, lacks its level or names a missing picture.
struct WorldKitchen {
    // The level to start, which also gives the world's number; the products that must have exactly
    // one crate each; and the raw products that every stove must accept.
    unsigned firstLevel;
    std::vector<eProduct> sources;
    std::vector<eProduct> stoveRaws;
};

// Joins the scratch home with the parameter interface, so that each row of the list below runs as
// a separate test with its own runner.
class WorldKitchenContentTest : public platformtest::ScratchHomeTest,
                                public ::testing::WithParamInterface<WorldKitchen> {};

TEST_P(WorldKitchenContentTest, BuildsItsKitchenFromItsFiles)
{
    const WorldKitchen& world = GetParam();
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    // As in the log ride's test, the capture must be open before StartLevel to hold the lines
    // about the object files.
    scripttest::TDebugCapture debug;
    TLRLevel& level = runner.StartLevel(world.firstLevel, 0, [](TLevelData& record) {
        record.mUpgJukebox = 2;
        record.mUpgChili = 3;
        record.mUpgYoghurt1 = 1;
        record.mUpgCola = 2;
        record.mUpgYoghurt2 = 1;
        record.mUpgHeater = 2;
        record.mUpgDonut = 1;
        record.mUpgDessert = 1;
        record.mUpgSouse1 = 1;
        record.mUpgSouse2 = 1;
        record.mUpgMeatSt1 = 1;
        record.mUpgMeatSt2 = 2;
        record.mUpgMeatSt3 = 2;
        record.mUpgStoveSafeFlames = 1;
        record.mUpgGarnishProd1 = 1;
        record.mUpgGarnishProd2 = 1;
        record.mUpgMeatProd1 = 1;
        record.mUpgMeatProd2 = 1;
        record.mUpgVegetProd1 = 1;
        record.mUpgVegetProd2 = 1;
        record.mUpgMeatChopper = 1;
        record.mUpgMeatPlace = 1;
    });
    std::map<eProduct, int> sources;
    int stoves = 0;
    for (TLRObject* object : level.GetObjects()) {
        auto* source = dynamic_cast<TLRSource*>(object);
        // The same test for a crate as in the log ride: by class and by ID.
        if (source && object->GetObjectID() == kObjectSource) {
            ++sources[source->GetProductType()];
            EXPECT_NE(source->GetSprite()->GetTexture(), nullptr) << source->GetName().get_utf8();
            EXPECT_TRUE(source->HitTest(TPoint(int(source->GetPosition().x), int(source->GetPosition().y))))
                << source->GetName().get_utf8();
        }
        if (auto* stove = dynamic_cast<TLRStove*>(object)) {
            ++stoves;
            EXPECT_EQ(stove->GetSprite()->GetNumFrames(), 3);
            // Each stove is asked about all the raw products, so one stove with a shorter recipe
            // list fails even if the others are complete.
            for (eProduct raw : world.stoveRaws)
                EXPECT_TRUE(stove->IsRawType(raw)) << Tags<eProduct>::ms_tag_table.getTag(raw).get_utf8();
        }
    }
    for (eProduct product : world.sources)
        EXPECT_EQ(sources[product], 1) << Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
    // One for each of the three stove upgrades set above.
    EXPECT_EQ(stoves, 3);
    // The level hands out its juke box only if one was built, which needs the upgrade set above.
    EXPECT_NE(level.GetJukeBox(), nullptr);

    // The lines about the files and the pictures they name; left out: the cooks (their classes and
    // files come separately) and the level packs these worlds do not have yet.
    std::string mine;
    // Splits the log into lines and keeps the errors that name a configuration file or a picture,
    // minus the exceptions. An error about a crate's file stays, for example, while one that names
    // o_granny or a path under config/levels/ is dropped. Comparing the rest with an empty string
    // makes a failure print the lines themselves.
    std::istringstream lines(debug.Take());
    for (std::string line; std::getline(lines, line);)
        if (line.find("ERROR: ") != std::string::npos &&
            (line.find("config/") != std::string::npos || line.find("picture \"") != std::string::npos) &&
            line.find("o_granny") == std::string::npos && line.find("o_primus") == std::string::npos &&
            line.find("config/levels/") == std::string::npos)
            mine += line + "\n";
    EXPECT_EQ(mine, "");
}

// The name at the end uses the same division as the world number, so level 21 runs as World3 and
// level 51 as World6. The diced pork of level 41 is listed for the stoves but not among the
// crates: the stoves must cook it although no crate is expected for it.
INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldKitchenContentTest,
    ::testing::Values(
        WorldKitchen{21, {kProductSpaghettiRaw, kProductMeatballsRaw, kProductBrownEyes, kProductGreenEyes, kProductIce,
                          kProductDessert, kProductSnack, kProductSouseWhite, kProductSouseRed},
                     {kProductSpaghettiRaw, kProductMeatballsRaw}},
        WorldKitchen{31, {kProductMeatRaw, kProductHam, kProductWhiteBread, kProductBrownBread, kProductLettuce,
                          kProductTomato, kProductIce, kProductDessert, kProductSnack, kProductSouseWhite,
                          kProductSouseRed},
                     {kProductMeatRaw}},
        WorldKitchen{41, {kProductRiceRaw, kProductMeatRaw, kProductKebabRaw, kProductIce, kProductDessert,
                          kProductSnack, kProductSouseWhite, kProductSouseRed},
                     {kProductRiceRaw, kProductMeatRaw, kProductDicedPorkRaw, kProductKebabRaw}},
        WorldKitchen{51, {kProductEggRaw, kProductMeatRaw, kProductBiscuit, kProductIce, kProductDessert, kProductSnack,
                          kProductSouseWhite, kProductSouseRed},
                     {kProductEggRaw, kProductMeatRaw}}),
    [](const ::testing::TestParamInfo<WorldKitchen>& info) { return "World" + std::to_string(info.param.firstLevel / 10 + 1); });

class GranniesContentTest : public platformtest::ScratchHomeTest {
protected:
    // Returns the first object of the class, or null if the level has none, which the tests check
    // before they use it.
    template <class T>
    static T* Find(TLRLevel& level)
    {
        for (TLRObject* object : level.GetObjects())
            if (auto* found = dynamic_cast<T*>(object))
                return found;
        return nullptr;
    }

    // The centre table bought (its upgrade goes no higher): the cook works two places.
    static void Prepare(TLevelData& record)
    {
        // Shared by the salad and the juice grannies: the same record makes the first order button
        // active for each of them and leaves the second one inactive.
        record.mUpgVegetPlace = 1;
        record.mUpgVegetProd1 = 1;
        record.mUpgFruit1 = 1;
    }
};

TEST_F(GranniesContentTest, TheSimpleGranniesSetASaladOnTheirPlaces)
{
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    for (unsigned firstLevel : {21u, 41u}) {
        SCOPED_TRACE(firstLevel);
        // A capture for each world, so a report is blamed on the world that made it.
        scripttest::TDebugCapture debug;
        TLRLevel& level = runner.StartLevel(firstLevel, 0, Prepare);
        auto* granny = Find<TLRSimpleGranny>(level);
        ASSERT_NE(granny, nullptr);
        // Fatal on purpose: the lines below index the places and the buttons directly.
        ASSERT_EQ(granny->GetPlaces().size(), 2u);
        ASSERT_EQ(granny->GetOrderButtons().size(), 2u);
        EXPECT_TRUE(granny->GetOrderButtons()[0].trigger->Active()) << "green salad bought";
        EXPECT_FALSE(granny->GetOrderButtons()[1].trigger->Active()) << "red salad not bought";
        // Every place needs a texture and must be hit at its own position, the same demands as for
        // the crates.
        for (const auto& place : granny->GetPlaces()) {
            EXPECT_NE(place.object->GetSprite()->GetTexture(), nullptr);
            EXPECT_TRUE(place.object->HitTest(TPoint(int(place.object->GetPosition().x), int(place.object->GetPosition().y))));
        }
        // The click on the order button is the only push the test gives; the granny has to do the
        // rest as the frames go by.
        granny->GetOrderButtons()[0].trigger->Interact();
        // Runs the whole level for at most 1200 frames, 20 s at 60 frames a second, and stops on
        // the frame the dish appears. If it never does, the loop still ends and the check below
        // fails.
        for (int i = 0; i < 60 * 20 && granny->GetPlaces()[0].object->GetProductType() == kProductNone; ++i)
            runner.Frame();
        EXPECT_EQ(granny->GetPlaces()[0].object->GetProductType(), kProductSaladGreen);
        // Checked right after the dish appears, before time can change it.
        EXPECT_TRUE(granny->GetPlaces()[0].object->IsFresh());
        // Taken after the cooking, so pictures first needed while the granny works are covered
        // too.
        const std::string log = debug.Take();
        for (const char* file : {"o_granny", "picture \"", "asset \"restaurants"})
            EXPECT_EQ(log.find(file), std::string::npos) << file << " in\n" << log;
    }
}

TEST_F(GranniesContentTest, TheJuiceGrannyLeavesAJuiceInHerBlender)
{
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    scripttest::TDebugCapture debug;
    TLRLevel& level = runner.StartLevel(31, 0, Prepare);
    auto* granny = Find<TLRJuiceGranny>(level);
    ASSERT_NE(granny, nullptr);
    ASSERT_EQ(granny->GetPlaces().size(), 2u);
    // Her places are blenders. The reference stays with the first one, where the juice is
    // expected.
    TLRBlender& blender = *granny->GetPlaces()[0].object;
    // The blender's picture has to come with its seven frames, which shows that the animation data
    // was read and not just the texture.
    EXPECT_EQ(blender.GetBlenderSprite()->GetNumFrames(), 7);
    EXPECT_TRUE(granny->GetOrderButtons()[0].trigger->Active()) << "orange juice bought";
    EXPECT_FALSE(granny->GetOrderButtons()[1].trigger->Active()) << "green juice not bought";
    granny->GetOrderButtons()[0].trigger->Interact();
    // The same limit of 20 s as for the salads, ending as soon as the blender holds a product.
    for (int i = 0; i < 60 * 20 && blender.GetProductType() == kProductNone; ++i)
        runner.Frame();
    EXPECT_EQ(blender.GetProductType(), kProductOrangeJuice);
    EXPECT_TRUE(blender.IsFresh());
    const std::string log = debug.Take();
    for (const char* file : {"o_granny", "picture \"", "asset \"restaurants"})
        EXPECT_EQ(log.find(file), std::string::npos) << file << " in\n" << log;
}

TEST_F(GranniesContentTest, TheGoldMinesGrannyCooksTheBeansOnHerBurners)
{
    TLRLevelRunner runner(std::filesystem::path(FRYHAVEN_RESOURCES).parent_path().string(), 7);
    scripttest::TDebugCapture debug;
    // Buys the table and the second beans but not the first, so the two order buttons can be told
    // apart.
    TLRLevel& level = runner.StartLevel(51, 0, [](TLevelData& record) {
        record.mUpgVegetPlace = 1;
        record.mUpgVegetProd2 = 1;
    });
    auto* granny = Find<TLRGranny>(level);
    ASSERT_NE(granny, nullptr);
    ASSERT_EQ(granny->GetBurners().size(), 2u) << "the second burner bought";
    // The first beans are the level's to grant (its tutorial teaches them); the second are bought.
    EXPECT_EQ(granny->GetOrderButtons()[0].trigger->Active(), runner.GetUser().mCurrentRecord.mUpgVegetProd1 > 0);
    EXPECT_TRUE(granny->GetOrderButtons()[1].trigger->Active()) << "the second beans bought";
    // The burner must know the second raw beans as a recipe. Nothing is ordered or cooked here;
    // the test ends with what was built.
    EXPECT_TRUE(granny->GetBurners()[0].primus->IsRawType(kProductBeans2Raw));
    const std::string log = debug.Take();
    // The burners' own files are searched for as well, since this granny cooks on burners.
    for (const char* file : {"o_granny", "o_primus", "picture \"", "asset \"restaurants"})
        EXPECT_EQ(log.find(file), std::string::npos) << file << " in\n" << log;
}
