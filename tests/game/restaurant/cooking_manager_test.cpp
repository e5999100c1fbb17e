// The cooking manager over small recipe files: what a hand may take, which recipes answer the
// open orders, the orders-changed event, the kebab rule and the choice between two hands.
#include "restaurant/cooking_manager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds the products one at a time in list order. An empty list gives an empty dish, which the
// tests use as an empty hand.
TLRDish Dish(std::initializer_list<eProduct> products)
{
    TLRDish dish;
    for (eProduct product : products)
        dish.AddToOrder(product);
    return dish;
}

// Goes through a dish so that the order is built by the same AddToOrder calls as a hand's
// contents. The result is returned by value and does not depend on the temporary dish.
TLROrder Order(std::initializer_list<eProduct> products)
{
    return Dish(products).GetOrder();
}

class CookingManagerTest : public testing::Test {
protected:
    // The recipes given as the root's children.
    void Recipes(const std::string& recipes)
    {
        // TinyXML's Parse appends to what the document already holds. A test that calls Recipes
        // twice would otherwise still get the first set, because RootElement returns the first
        // element.
        mDocument.Clear();
        mDocument.Parse(("<recipes>" + recipes + "</recipes>").c_str());
        // The manager is given a pointer into mDocument. The document is declared before the
        // manager, so it is destroyed after it.
        mManager.Init(mDocument.RootElement());
    }
    // The stages of every priority recipe, as the order each makes.
    std::vector<TLROrder> Priority() const
    {
        // Copies the list, so that a test can look at it by index as plain orders. Both iterators
        // must come from the same container, so the getter has to return a reference.
        return std::vector<TLROrder>(mManager.GetPriorityRecipes().begin(), mManager.GetPriorityRecipes().end());
    }
    void CountChanges() { ++mChanges; }

    TiXmlDocument mDocument;
    TLRCookingManager mManager;
    int mChanges = 0;
};

// Two stages: the bread has to come first, then meat and lettuce in either order, because they
// share a stage.
constexpr const char* kBurger = R"(<recipe><stage product="bread_for_meat"/>
                                   <stage product1="meat" product2="lettuce"/></recipe>)";

// The fixture only constructs its member, so construction alone must register the instance that
// GetInstance returns.
TEST_F(CookingManagerTest, IsTheSingleInstanceWhileItLives)
{
    EXPECT_EQ(TLRCookingManager::GetInstance(), &mManager);
}

TEST_F(CookingManagerTest, PermitsFollowTheStagesOfTheRecipes)
{
    Recipes(kBurger);
    const auto& all = mManager.GetRecipes();
    struct Case {
        const char* what;
        // What the hand already holds when the product is offered.
        TLRDish hand;
        eProduct product;
        bool permitted;
    };
    // With bread in the hand the first stage is complete, so meat and lettuce are both open. With
    // bread and meat only lettuce is left, and an empty hand can start with nothing but the bread.
    const Case cases[] = {
        {"empty hand, first stage", Dish({}), kProductBreadForMeat, true},
        {"empty hand, second stage", Dish({}), kProductMeat, false},
        {"empty hand, no recipe", Dish({}), kProductCola, false},
        {"bread, then meat", Dish({kProductBreadForMeat}), kProductMeat, true},
        {"bread, then lettuce", Dish({kProductBreadForMeat}), kProductLettuce, true},
        {"bread twice", Dish({kProductBreadForMeat}), kProductBreadForMeat, false},
        {"half-built, last product", Dish({kProductBreadForMeat, kProductMeat}), kProductLettuce, true},
        {"a dish no recipe makes", Dish({kProductCola}), kProductBreadForMeat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mManager.Permit(c.hand, c.product, all), c.permitted);
    }
    // The same hand and product were permitted against all recipes above. The list passed in
    // decides, and it is empty until an order is added.
    EXPECT_FALSE(mManager.Permit(Dish({}), kProductBreadForMeat, mManager.GetPriorityRecipes()))
        << "no order open: no priority recipes";
}

TEST_F(CookingManagerTest, PriorityRecipesAnswerOrdersExactlyElseByMoreAndOutliveThem)
{
    // Both recipes could start an order of rice, but only the first makes exactly that, so the
    // second must stay out of the priority list.
    Recipes(R"(<recipe><stage product="rice"/></recipe>
               <recipe><stage product="rice"/><stage product="souse_red"/></recipe>)");
    mManager.AddOrder(Order({kProductRice}));
    ASSERT_EQ(Priority().size(), 1u);
    EXPECT_TRUE(Priority()[0].Compare(Order({kProductRice}))) << "the exact recipe only";
    mManager.RemoveOrder(Order({kProductRice}));
    EXPECT_EQ(Priority().size(), 1u) << "kept after serving";

    // Loading again removes the exact recipe. The order for rice alone now has to fall back on the
    // recipe that makes rice with souse_red.
    Recipes(R"(<recipe><stage product="rice"/><stage product="souse_red"/></recipe>)");
    mManager.AddOrder(Order({kProductRice}));
    ASSERT_EQ(Priority().size(), 1u);
    EXPECT_TRUE(Priority()[0].Compare(Order({kProductRice, kProductSouseRed}))) << "a recipe making more";
}

TEST_F(CookingManagerTest, OnlyTheLastRemovalOfEqualOrdersFiresAndSubscribersSeeTheChange)
{
    Recipes(kBurger);
    // Each event stores the number of open orders at that moment. The values therefore show both
    // how often the event fired and that the list was already updated when it did.
    std::vector<size_t> seen;
    struct Reader {
        TLRCookingManager* manager;
        std::vector<size_t>* seen;
        void Read() { seen->push_back(manager->GetOrders().size()); }
    } reader{&mManager, &seen};
    // The delegate is bound to the address of the local reader, which has to stay alive through
    // all the additions and removals below.
    mManager.GetOrdersChanged().Subscribe(MakeDelegate(&reader, &Reader::Read));

    const TLROrder burger = Order({kProductBreadForMeat, kProductMeat, kProductLettuce});
    mManager.AddOrder(burger);
    // The same products in another sequence make an equal order, yet it is counted as a second
    // open one: the event reads 2.
    mManager.AddOrder(Order({kProductLettuce, kProductMeat, kProductBreadForMeat}));
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2}));
    mManager.RemoveOrder(burger);
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2})) << "an equal order is still open";
    // One product of an open order is enough for a match; the dish need not be complete.
    EXPECT_TRUE(mManager.ContainOrder(Dish({kProductMeat})));
    // The second removal takes away the last equal order. The subscriber reads 0 and never a 1 in
    // between, because the first removal was silent.
    mManager.RemoveOrder(burger);
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0}));
    mManager.RemoveOrder(burger);
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0, 0})) << "removing what is not open fires too";
    EXPECT_FALSE(mManager.FindInOrders(kProductMeat));
}

TEST_F(CookingManagerTest, PorkAndASkewerMakeARawKebabWhateverTheRecipes)
{
    // No recipe here mentions a skewer or a kebab, so the result can only come from the built-in
    // rule.
    Recipes(R"(<recipe><stage product="diced_pork_raw"/></recipe>)");
    TLRDish pork = Dish({kProductDicedPorkRaw});
    // Both values are set away from their defaults so that the checks below prove the new kebab
    // starts plain: no chili and quality 0.
    pork.mChili = true;
    pork.mQuality = 3;
    TLRDish other = Dish({kProductCola});
    // The pork is passed as the second hand, so the rule must look past the first one, whose cola
    // stays untouched.
    ASSERT_TRUE(mManager.PerformAction(other, pork, kProductSkewer, false));
    EXPECT_EQ(pork.GetProducts(), (std::vector<eProduct>{kProductKebabRaw}));
    EXPECT_TRUE(pork.GetOrder().Compare(Order({kProductKebabRaw})));
    EXPECT_FALSE(pork.mChili);
    EXPECT_EQ(pork.mQuality, 0);
    EXPECT_EQ(other.GetProducts(), (std::vector<eProduct>{kProductCola}));

    // The other way round, and not on a hand holding more than the pork.
    TLRDish skewer = Dish({kProductSkewer}), empty;
    EXPECT_TRUE(mManager.PerformAction(skewer, empty, kProductDicedPorkRaw, false));
    EXPECT_EQ(skewer.GetProducts(), (std::vector<eProduct>{kProductKebabRaw}));
    // The spare hand is empty, but no recipe starts with a skewer, so neither hand can take it and
    // the call must change nothing.
    TLRDish more = Dish({kProductDicedPorkRaw, kProductCola}), none;
    EXPECT_FALSE(mManager.PerformAction(more, none, kProductSkewer, false));
    EXPECT_EQ(more.GetProducts().size(), 2u);
    EXPECT_TRUE(none.GetProducts().empty());
}

TEST_F(CookingManagerTest, TheHandOnTheWayToAnOrderOrAnEmptySecondHandIsPreferred)
{
    // Bread is a finished dish of its own as well as the first stage of the burger, and cola is a
    // third dish. With only a cola ordered below, cola is the one product on the way to an order.
    Recipes(std::string(kBurger) + R"(<recipe><stage product="bread_for_meat"/></recipe>)"
                                   R"(<recipe><stage product="cola"/></recipe>)");
    mManager.AddOrder(Order({kProductCola}));
    struct Case {
        const char* what;
        TLRDish first, second;
        eProduct product;
        bool toSecond;
    };
    // In the first case no recipe adds cola to bread, so it goes to the empty hand. In the third,
    // bread helps no open order, so the first hand that may take it wins. In the last, meat fits
    // only on the bread in the second hand.
    const Case cases[] = {
        {"the first leads nowhere, the second is empty", Dish({kProductBreadForMeat}), Dish({}), kProductCola, true},
        {"the first is empty and on the way", Dish({}), Dish({}), kProductCola, false},
        {"neither is on the way: the first", Dish({}), Dish({kProductCola}), kProductBreadForMeat, false},
        {"only the second may take it", Dish({kProductCola}), Dish({kProductBreadForMeat}), kProductMeat, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PerformAction changes the hands it is given, so it works on copies and the untouched
        // case serves for the comparison below.
        TLRDish first = c.first, second = c.second;
        ASSERT_TRUE(mManager.PerformAction(first, second, c.product, false));
        EXPECT_EQ((c.toSecond ? second : first).GetOrder().FindProduct(c.product), true);
        EXPECT_EQ((c.toSecond ? first : second).GetProducts().size(), (c.toSecond ? c.first : c.second).GetProducts().size());
    }
    TLRDish first = Dish({kProductCola}), second = Dish({kProductCola});
    EXPECT_FALSE(mManager.PerformAction(first, second, kProductLettuce, false)) << "no hand may take it";
    EXPECT_FALSE(mManager.PerformAction(first, second, kProductBreadForMeat, true)) << "only a priority recipe counts";
}

TEST_F(CookingManagerTest, AWholeDishGoesIntoOneHandOrNone)
{
    Recipes(kBurger);
    mManager.AddOrder(Order({kProductBreadForMeat, kProductMeat, kProductLettuce}));
    const TLRDish burger = Dish({kProductBreadForMeat, kProductMeat, kProductLettuce});

    // This overload moves a whole dish. Bread already in the hand plus meat and lettuce gives
    // three products, and the hand keeps its own quality of 2.
    TLRDish bread = Dish({kProductBreadForMeat}), empty;
    bread.mQuality = 2;
    EXPECT_TRUE(mManager.PerformAction(bread, empty, Dish({kProductMeat, kProductLettuce})));
    EXPECT_EQ(bread.GetProducts().size(), 3u);
    EXPECT_EQ(bread.mQuality, 2) << "only the products travel";

    // Each hand holds bread already, so the bread in the burger is refused by both. The sizes must
    // stay at 2: a refused dish may not leave its meat or lettuce behind.
    TLRDish half = Dish({kProductBreadForMeat, kProductMeat}), alsoHalf = half;
    EXPECT_FALSE(mManager.PerformAction(half, alsoHalf, burger)) << "neither takes the bread again";
    EXPECT_EQ(half.GetProducts().size(), 2u);
    EXPECT_EQ(alsoHalf.GetProducts().size(), 2u);

    // No recipe continues from cola, while the empty second hand can go through bread, meat and
    // lettuce in turn.
    TLRDish cola = Dish({kProductCola}), second;
    EXPECT_TRUE(mManager.PerformAction(cola, second, burger)) << "the second hand takes what the first cannot";
    EXPECT_EQ(second.GetProducts().size(), 3u);
    EXPECT_TRUE(mManager.PerformAction(cola, second, TLRDish())) << "an empty dish always fits";
    EXPECT_EQ(cola.GetProducts().size(), 1u);
}

TEST_F(CookingManagerTest, WithoutRecipesEveryPermitIsRefused)
{
    // A null root must be accepted and leave the manager without recipes. Adding an order then has
    // nothing to match, and only the empty dish, which needs no permit, is still taken.
    mManager.Init(nullptr);
    mManager.AddOrder(Order({kProductCola}));
    TLRDish first, second;
    EXPECT_FALSE(mManager.PerformAction(first, second, kProductCola, false));
    EXPECT_TRUE(mManager.PerformAction(first, second, TLRDish()));
}

} // namespace
