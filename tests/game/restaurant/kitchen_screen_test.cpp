// The kitchens of worlds 3 to 6 and the rollercoaster as the running program draws them: the
// game-loop window over the built content (game_loop_screen_fixture.h), frames compared with
// golden pictures of tests/fixtures/restaurant_screens (FRYHAVEN_UPDATE_GOLDEN writes new ones)
// or read back from the shown frame.
#include "game/restaurant/game_loop_screen_fixture.h"

#include "framework/ini.h"
#include "framework/resource_manager.h"
#include "framework/fx_support.h"
#include "render/sprite.h"
#include "restaurant/blender.h"
#include "restaurant/cooking_manager.h"
#include "restaurant/dish_visual.h"
#include "restaurant/granny.h"
#include "restaurant/juice_granny.h"
#include "restaurant/kitchen_parts.h"
#include "restaurant/level.h"
#include "restaurant/place.h"
#include "restaurant/primus.h"
#include "restaurant/product_names.h"
#include "restaurant/rollercoaster.h"
#include "restaurant/simple_granny.h"
#include "restaurant/source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace CV50;

namespace kitchenscreen {

using gameloopscreen::GameLoopScreenTest;

// The box of the magenta pixels of the frame (right < 0: none).
struct Box {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};
Box MagentaIn(const testsupport::Picture& shown)
{
    Box box;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const uint8_t* p = &shown.bgra[(size_t(y) * size_t(shown.width) + size_t(x)) * 4];
            if (p[0] > 230 && p[1] < 25 && p[2] > 230) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

// A magenta picture of w by h as "<name>.png".
void AddMagentaPicture(const std::filesystem::path& assets, const std::string& name, int w, int h)
{
    testsupport::Picture picture{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        picture.bgra.insert(picture.bgra.end(), {255, 0, 255, 255});
    std::filesystem::create_directories((assets / name).parent_path());
    testsupport::SavePng(picture, assets / (name + ".png"));
}

// The cook of a world and what she is doing, whichever of the three grannies she is.
struct Cook {
    TLRGrannyBase* base = nullptr;

    bool Carrying() const
    {
        if (auto* granny = dynamic_cast<TLRGranny*>(base))
            return granny->GetWorkState() == TLRGranny::kToBurner;
        if (auto* simple = dynamic_cast<TLRSimpleGranny*>(base))
            return simple->GetWorkState() == TLRSimpleGranny::kToPlace;
        auto* juice = dynamic_cast<TLRJuiceGranny*>(base);
        return juice && juice->GetWorkState() == TLRJuiceGranny::kToBlender;
    }
    // The dish where she left it: cooking on a burner with its request up, on a place, in a blender.
    bool DishDone() const
    {
        if (TLRPrimus* burner = Burner())
            return burner->GetState() == TLRHotStation::kCooking && burner->GetRequestState() == TLRHotStation::kRequesting;
        if (auto* simple = dynamic_cast<TLRSimpleGranny*>(base))
            return std::any_of(simple->GetPlaces().begin(), simple->GetPlaces().end(),
                               [](const auto& place) { return place.object->GetProductType() != kProductNone; });
        auto* juice = dynamic_cast<TLRJuiceGranny*>(base);
        return juice && std::any_of(juice->GetPlaces().begin(), juice->GetPlaces().end(), [](const auto& blender) {
                   return blender.object->GetProductType() != kProductNone;
               });
    }
    TLRPrimus* Burner() const
    {
        auto* granny = dynamic_cast<TLRGranny*>(base);
        return granny && !granny->GetBurners().empty() ? granny->GetBurners()[0].primus.get() : nullptr;
    }
};

struct KitchenWorld {
    int world;
    const char* name;
    eProduct product; // the cook's first order button
};

const KitchenWorld kKitchenWorlds[] = {
    {3, "haunted_house", kProductSaladGreen},
    {4, "submarine", kProductOrangeJuice},
    {5, "tree_top", kProductSaladGreen},
    {6, "gold_mine", kProductBeans1Raw},
};

void PrintTo(const KitchenWorld& world, std::ostream* out)
{
    *out << world.name;
}

class KitchenWorldScreenTest : public GameLoopScreenTest, public ::testing::WithParamInterface<KitchenWorld> {};

// Each world's cook takes a ticket from her first order button, carries the dish to where it is
// made, and leaves it there; the burners' soup of the gold mine is left until it burns.
TEST_P(KitchenWorldScreenTest, TheCookCarriesTheDishAndLeavesItWhereItIsMade)
{
    const KitchenWorld& world = GetParam();
    ASSERT_NE(StartThroughTheLoader(unsigned(world.world - 1) * 10 + 1), nullptr);
    PlayFromTheStartPanel();
    Cook cook;
    for (TLRObject* object : GameLoop()->GetLevel()->GetObjects())
        if (auto* granny = dynamic_cast<TLRGrannyBase*>(object))
            cook.base = granny;
    ASSERT_NE(cook.base, nullptr);
    ASSERT_FALSE(cook.base->GetOrderButtons().empty());
    cook.base->ActivateProductTrigger(world.product, true);
    cook.base->GetOrderButtons()[0].trigger->Interact();
    ASSERT_EQ(cook.base->GetTickets().size(), 1u);
    const std::string name = std::string("kitchen_") + world.name;
    ASSERT_TRUE(StepUntil([&] { return cook.Carrying(); }));
    ASSERT_NE(cook.base->GetCarried(), nullptr);
    EXPECT_TRUE(cook.base->GetCarried()->IsVisible()) << "the dish in her hands";
    ExpectLooksAsGolden(name + "_carrying");
    ASSERT_TRUE(StepUntil([&] { return cook.DishDone(); }, 1200));
    ExpectLooksAsGolden(name + "_dish");
    if (TLRPrimus* burner = cook.Burner()) {
        ASSERT_TRUE(StepUntil([&] { return burner->GetState() == TLRHotStation::kBurnt; }, 1800));
        ExpectLooksAsGolden(name + "_burnt");
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, KitchenWorldScreenTest, ::testing::ValuesIn(kKitchenWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

// A car and a bar in magenta, and the car's curves and rollercoaster file.
class KitchenScreenTest : public GameLoopScreenTest {
protected:
    void AddTestContent(const std::filesystem::path& assets) override
    {
        AddMagentaPicture(assets, "kitchentest/car", 80, 40);
        AddMagentaPicture(assets, "kitchentest/bar", 20, 60);
        std::filesystem::create_directories(assets / "config/kitchentest");
        std::ofstream(assets / "config/kitchentest/car_pose.xml")
            << "<Curves folder_count=\"0\" count=\"2\">"
               "<Curve1 name=\"scale\" point_count=\"2\"><Point1 position=\"0 50\"/><Point2 position=\"1000 50\"/></Curve1>"
               "<Curve2 name=\"scale_x\" point_count=\"2\"><Point1 position=\"0 200\"/><Point2 position=\"1000 200\"/>"
               "</Curve2></Curves>";
        std::ofstream(assets / "config/kitchentest/rollercoaster.ini")
            << "[COMMON]\nquantity_of_cars_in_group_range = 1, 1\ndelay_between_car_groups_range = 0.1, 0.1\n"
               "[CAR]\nalpha = 256\nposition = 700, 120\nscale = 1, 1\nlayer = 5000\n"
               "curve = config/kitchentest/car_pose.xml\ntexture1 = kitchentest/car\n";
    }
};

// A rollercoaster car whose curves scale it to 50 % and its width to 200 % is drawn at its
// picture's width and half its height: the car, a magenta picture of 80 by 40 on top of the
// room, is measured in the shown frame.
TEST_F(KitchenScreenTest, ARollercoasterCarIsDrawnAtItsCurvesScale)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    PlayFromTheStartPanel();
    TResourceManager::GetInstance()->GetTexture(str("kitchentest/car"), true);
    const TIni* ini = TResourceManager::GetInstance()->GetIni(str("config/kitchentest/rollercoaster.ini"));
    ASSERT_NE(ini, nullptr);

    // The room's own cars go; this one sends a car every few frames, all in the same pose.
    TStorage<TEnvObject, 0>::DestroyAll();
    new TEnvRollercoaster(ini, str("config/kitchentest/rollercoaster.ini"));
    ASSERT_TRUE(StepUntil([] {
        return std::any_of(TStorage<TEnvObject, 0>::Live().begin(), TStorage<TEnvObject, 0>::Live().end(),
                           [](TEnvObject* object) { return dynamic_cast<TEnvRollercoasterCar*>(object) != nullptr; });
    }));
    const Box car = MagentaIn(testsupport::ShownFrame(*mDisplay));
    ASSERT_GE(car.right, 0) << "no car in the frame";
    EXPECT_NEAR(car.Width(), 80, 1) << "its picture's width";
    EXPECT_NEAR(car.Height(), 20, 1) << "half its picture's height";
    EXPECT_NEAR((car.left + car.right + 1) / 2.0, 700.0, 1.0);
    EXPECT_NEAR((car.top + car.bottom + 1) / 2.0, 120.0, 1.0);
}

// A station's bar shows the lower share of its picture, growing upward from a fixed foot: a
// magenta bar of 20 by 60 centred at (300, 150) at the shares 0, 0.5, 1 and a held 1.3.
TEST_F(KitchenScreenTest, AStationsBarGrowsUpwardFromItsFootAndStaysFullPastItsTime)
{
    ASSERT_NE(StartThroughTheLoader(11), nullptr);
    PlayFromTheStartPanel();
    const std::shared_ptr<TSprite> bar = TSprite::Create(0, fx::Texture(str("kitchentest/bar"), true));
    bar->SetLayer(5000);
    fx::AddSprite(bar);
    struct Case {
        float share;
        int height;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 30}, Case{1.0f, 60}, Case{1.3f, 60}}) {
        SCOPED_TRACE(c.share);
        kitchen::ShowLowerShare(*bar, c.share, true);
        bar->GetDrawSpec().mMatrix = fx::Transform(1.0f, 1.0f, 0.0f, TVec2(300, 150));
        Step();
        const Box drawn = MagentaIn(testsupport::ShownFrame(*mDisplay));
        if (c.height == 0) {
            EXPECT_LT(drawn.right, 0) << "nothing of the bar";
            continue;
        }
        ASSERT_GE(drawn.right, 0);
        EXPECT_NEAR(drawn.Width(), 20, 1);
        EXPECT_NEAR(drawn.Height(), c.height, 1);
        EXPECT_NEAR(drawn.bottom + 1, 180, 1) << "the foot stays";
    }
    fx::RemoveSprite(bar);
}

// Every dish of a world's recipes as the dish visual draws it from the world's items.xml, in
// rows over the room.
class DishesScreenTest : public GameLoopScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(DishesScreenTest, EveryRecipesDishIsDrawnFromTheWorldsItems)
{
    const int world = GetParam();
    ASSERT_NE(StartThroughTheLoader(unsigned(world - 1) * 10 + 1), nullptr);
    PlayFromTheStartPanel();
    const TiXmlElement* recipes = TLRCookingManager::RecipesRoot();
    ASSERT_NE(recipes, nullptr);
    std::vector<std::unique_ptr<TLRDishVisual>> dishes;
    for (const TiXmlElement* recipe = recipes->FirstChildElement("recipe"); recipe;
         recipe = recipe->NextSiblingElement("recipe")) {
        TLROrder order;
        int products = 0;
        // A stage names its product as "product", or its products in any order as "product1", ...
        for (const TiXmlElement* stage = recipe->FirstChildElement("stage"); stage;
             stage = stage->NextSiblingElement("stage"))
            for (const TiXmlAttribute* named = stage->FirstAttribute(); named; named = named->Next())
                if (std::string_view(named->Name()).starts_with("product"))
                    if (const auto product = productNames::Parse(str(named->Value()), *stage, named->Name())) {
                        order.AddToOrder(*product);
                        ++products;
                    }
        if (products < 2)
            continue; // a product picked up alone
        const int n = int(dishes.size());
        dishes.push_back(std::make_unique<TLRDishVisual>());
        dishes.back()->Setup(order);
        dishes.back()->SetLayer(5000);
        dishes.back()->SetPosition(TVec2(float(70 + n % 9 * 110), float(110 + n / 9 * 100)));
    }
    ASSERT_GE(dishes.size(), 4u);
    ExpectLooksAsGolden(std::string("dishes_") + gameloopscreen::kRoomWorlds[world - 2]);
}

INSTANTIATE_TEST_SUITE_P(Worlds, DishesScreenTest, ::testing::Range(2, 7),
                         [](const auto& info) { return std::string(gameloopscreen::kRoomWorlds[info.param - 2]); });

} // namespace kitchenscreen
