// The restaurant's real content of worlds 2 to 6, as the build made it, through the resource
// manager: every order of a world's order table can be built from empty hands on its recipes,
// every plate the kitchen lets be built can still end as a dish, the raw items stand alone in a
// first stage, and its scores pay and punish as they should.
#include "restaurant/cooking_manager.h"
#include "restaurant/level_start.h"
#include "restaurant/order_codes.h"
#include "restaurant/score_sys.h"

#include "framework/resource_manager.h"
#include "framework/shell_links.h"
#include "fs/file.h"
#include "online/prefs_test_support.h"
#include "script/script_test_support.h"
#include "shell/player_progress.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct World {
    int number;
    const char* folder;
    int orders;
};
constexpr World kWorlds[] = {
    {2, "log_ride", 25}, {3, "haunted_house", 17}, {4, "submarine", 17}, {5, "tree_top", 27}, {6, "gold_mine", 30},
};

using THands = std::pair<std::vector<eProduct>, std::vector<eProduct>>;

TLRDish DishOf(const std::vector<eProduct>& products)
{
    TLRDish dish;
    for (eProduct product : products)
        dish.AddToOrder(product);
    return dish;
}

// Whether the heroine, starting with empty hands and picking up one product of the order at a
// time in any sequence, can end with a hand holding exactly the order.
bool Reachable(TLRCookingManager& manager, const TLROrder& order)
{
    std::set<THands> seen{{}};
    std::vector<THands> next{{}};
    while (!next.empty()) {
        const THands hands = next.back();
        next.pop_back();
        for (eProduct product : order) {
            TLRDish first = DishOf(hands.first), second = DishOf(hands.second);
            if (!manager.PerformAction(first, second, product, false))
                continue;
            if (first.GetOrder().Compare(order) || second.GetOrder().Compare(order))
                return true;
            const THands after{first.GetProducts(), second.GetProducts()};
            if (seen.insert(after).second)
                next.push_back(after);
        }
    }
    return false;
}

// Every plate the cooking manager permits, built from an empty plate one product at a time in any
// sequence, from which no further permitted products make exactly some recipe's products: each by
// its products' tag names in the order they went on.
std::vector<std::string> DeadPlates(const TLRCookingManager& manager)
{
    std::set<TLROrder> dishes;
    for (const TLRRecipe& recipe : manager.GetRecipes())
        dishes.insert(TLROrder(recipe));
    // Every permitted plate, and the plates one more product makes of it.
    std::map<std::vector<eProduct>, std::vector<std::vector<eProduct>>> following;
    std::vector<std::vector<eProduct>> waiting{{}};
    while (!waiting.empty()) {
        const std::vector<eProduct> plate = waiting.back();
        waiting.pop_back();
        if (following.count(plate))
            continue;
        const TLRDish dish = DishOf(plate);
        auto& after = following[plate];
        for (int code = kProductNone + 1; code <= kProductDirtyGlass; ++code)
            if (manager.Permit(dish, eProduct(code), manager.GetRecipes())) {
                after.push_back(plate);
                after.back().push_back(eProduct(code));
                waiting.push_back(after.back());
            }
    }
    std::set<std::vector<eProduct>> alive;
    for (const auto& [plate, after] : following)
        if (dishes.count(DishOf(plate).GetOrder()))
            alive.insert(plate);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [plate, after] : following)
            if (!alive.count(plate) &&
                std::any_of(after.begin(), after.end(), [&](const auto& next) { return alive.count(next); })) {
                alive.insert(plate);
                grew = true;
            }
    }
    std::vector<std::string> dead;
    for (const auto& [plate, after] : following)
        if (!plate.empty() && !alive.count(plate)) {
            std::string names;
            for (eProduct product : plate)
                names += (names.empty() ? "" : ", ") + std::string(Tags<eProduct>::ms_tag_table.getTag(product).get_utf8());
            dead.push_back(names);
        }
    return dead;
}

class RestaurantContentTest : public prefstest::PrefsTest {
protected:
    void SetUp() override
    {
        prefstest::PrefsTest::SetUp();
        std::filesystem::create_directories(mRoot / "assets");
        std::filesystem::create_directory_symlink(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config",
                                                  mRoot / "assets/config");
        CV50::TFile::ScanForResources();
        TResourceManager::Create();
        mData = TUserData::Create(nullptr);
        TShellLinks::SetPlayerProgress(&mProgress);
    }
    void TearDown() override
    {
        TShellLinks::SetPlayerProgress(nullptr);
        TUserData::Delete();
        TResourceManager::Delete();
        prefstest::PrefsTest::TearDown();
    }

    TUserData* mData = nullptr;
    TPlayerProgressLink mProgress;
};

TEST_F(RestaurantContentTest, EveryOrderOfEachWorldCanBeBuiltFromEmptyHands)
{
    for (const World& world : kWorlds) {
        SCOPED_TRACE(world.folder);
        mData->mWorld = world.number;
        scripttest::TDebugCapture debug;
        TLRCookingManager manager;
        const TiXmlElement* recipes = TLRCookingManager::RecipesRoot();
        ASSERT_NE(recipes, nullptr);
        int orders = 0;
        for (int code = 1; code <= 40; ++code) {
            const TLROrder order = orderCodes::CustomerOrder(world.number, code);
            if (order.empty())
                continue;
            ++orders;
            manager.Init(recipes);
            manager.AddOrder(order);
            EXPECT_TRUE(Reachable(manager, order)) << "order " << code;
        }
        EXPECT_EQ(orders, world.orders);
        const TLROrder mixture(kProductCola, kProductDessert, kProductNone, kProductNone, kProductNone);
        manager.Init(recipes);
        manager.AddOrder(mixture);
        EXPECT_FALSE(Reachable(manager, mixture)) << "no recipe puts a dessert on a cola";
        EXPECT_EQ(debug.Take().find("ERROR"), std::string::npos);
    }
}

// The haunted house once let spaghetti, meatballs and red sauce onto a plate and then refused the
// eyes its guest wanted, so the plate could only go to the bin. The content validator's broken
// kitchen lets meat then cola onto a plate that no recipe finishes, and the cooking manager finds
// that plate and no other, as the validator does.
TEST_F(RestaurantContentTest, EveryPlateTheKitchenPermitsCanStillEndAsADish)
{
    for (const World& world : kWorlds) {
        SCOPED_TRACE(world.folder);
        mData->mWorld = world.number;
        TLRCookingManager manager;
        manager.Init(TLRCookingManager::RecipesRoot());
        ASSERT_GT(manager.GetRecipes().size(), 10u);
        EXPECT_EQ(DeadPlates(manager), std::vector<std::string>{});
    }
    TiXmlDocument broken((std::string(FRYHAVEN_FIXTURES) + "/content/broken/config/log_ride/recipes.xml").c_str());
    ASSERT_TRUE(broken.LoadFile());
    TLRCookingManager manager;
    manager.Init(broken.RootElement());
    EXPECT_EQ(DeadPlates(manager), std::vector<std::string>{"meat, cola"});
}

TEST_F(RestaurantContentTest, EveryRawItemAndCoffeeCanBePickedUpAlone)
{
    for (const World& world : kWorlds) {
        SCOPED_TRACE(world.folder);
        mData->mWorld = world.number;
        TLRCookingManager manager;
        manager.Init(TLRCookingManager::RecipesRoot());
        // The raw forms of what the world's customers order, and the coffee of the waiting line.
        TLROrder ordered, raw(kProductCoffee, kProductNone, kProductNone, kProductNone, kProductNone);
        for (int code = 1; code <= 40; ++code) {
            const TLROrder order = orderCodes::CustomerOrder(world.number, code);
            levelStart::ConvertToRaw(raw, order);
            for (eProduct product : order)
                ordered.AddToOrder(product);
        }
        int alone = 0;
        for (eProduct product : raw)
            if (!ordered.FindProduct(product)) {
                ++alone;
                EXPECT_TRUE(manager.Permit(TLRDish(), product, manager.GetRecipes()))
                    << Tags<eProduct>::ms_tag_table.getTag(product).get_utf8();
            }
        EXPECT_GE(alone, 2) << "coffee and at least one raw item";
    }
}

TEST_F(RestaurantContentTest, AWorldWithoutRecipesIsReportedAndRefusesEveryProduct)
{
    mData->mWorld = 1; // the pirate ship cooks by rules of its own
    scripttest::TDebugCapture debug;
    TLRCookingManager manager;
    manager.Init(TLRCookingManager::RecipesRoot());
    EXPECT_NE(debug.Take().find("ERROR: config/pirate_ship/recipes.xml: file: "), std::string::npos);
    manager.AddOrder(TLROrder(kProductCola, kProductNone, kProductNone, kProductNone, kProductNone));
    TLRDish first, second;
    EXPECT_FALSE(manager.PerformAction(first, second, kProductCola, false));
    EXPECT_TRUE(first.GetProducts().empty());
}

TEST_F(RestaurantContentTest, ScoresPayAndPunishMoreFromWorldToWorld)
{
    TLRScoreSys* scores = TLRScoreSys::Create();
    using S = TLRScoreSys;
    std::vector<int> before(S::kValueCount, 0);
    for (const World& world : kWorlds) {
        SCOPED_TRACE(world.folder);
        mData->mWorld = world.number;
        scripttest::TDebugCapture debug;
        scores->Init();
        EXPECT_EQ(debug.Take().find("ERROR"), std::string::npos);
        for (int value : {S::kDonut, S::kCola, S::kCoffee, S::kSmoothie, S::kDish, S::kDessert, S::kDeliver, S::kClear,
                          S::kColor, S::kMaxMood, S::kGoodCooking}) {
            EXPECT_GT(scores->GetCost(value), 0) << value;
            EXPECT_GE(scores->GetCost(value), before[value]) << value;
        }
        for (int value : {S::kPenalty, S::kFoodLoss, S::kVipPenalty}) {
            EXPECT_LT(scores->GetCost(value), 0) << value;
            EXPECT_LE(scores->GetCost(value), before[value]) << value;
        }
        EXPECT_LE(scores->GetCost(S::kTipsMin), scores->GetCost(S::kTipsMax));
        EXPECT_GE(scores->GetCost(S::kTipsMin), 0);
        for (int value = 0; value < S::kValueCount; ++value)
            before[value] = scores->GetCost(value);
    }
    TLRScoreSys::Delete();
}

} // namespace
