// Orders, dishes and recipes as the cooking rules use them: set arithmetic and ordering of
// orders, the product list of a dish, and recipes read from small XML elements and consumed
// stage by stage.
#include "restaurant/dish.h"
#include "restaurant/order.h"
#include "restaurant/recipe.h"

#include "script/script_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// The int codes are cast straight to eProduct and added one at a time, so duplicates and zeros in
// the list go through the same AddToOrder rules as products in the game.
TLROrder Order(std::initializer_list<int> codes)
{
    TLROrder order;
    for (int code : codes)
        order.AddToOrder(eProduct(code));
    return order;
}

// Codes come out in the order's own ascending sequence, not the sequence of adding, so expected
// vectors must be written in ascending code order. The cast to int also lets a failed comparison
// print numbers.
std::vector<int> Codes(const TLROrder& order)
{
    return std::vector<int>(order.begin(), order.end());
}

// The first element of the text, in a document that lives as long as the reader.
class XmlText {
public:
    explicit XmlText(const std::string& text, const char* file = "config/test/recipes.xml")
    {
        // The document's value serves as the file name that the reader quotes in its ERROR lines;
        // without it the log checks below would not find their path.
        mDocument.SetValue(file);
        mDocument.Parse(text.c_str());
    }
    // The reference points into mDocument, so the XmlText must outlive its use. The text must hold
    // an element, because RootElement gives null when there is none.
    const TiXmlElement& Root() const { return *mDocument.RootElement(); }

private:
    TiXmlDocument mDocument;
};

TEST(LROrder, ContainCompareAndOrderingFollowTheSetsOfCodes)
{
    const TLROrder empty, a12 = Order({1, 2}), a123 = Order({1, 2, 3}), a15 = Order({1, 5}), a23 = Order({2, 3});
    struct Case {
        const char* what;
        TLROrder left, right;
        bool contain, compare, less;
    };
    // Contain asks whether the left order has every code of the right one, so anything contains
    // the empty order. In the {1,5} and {2,3} rows the sizes are equal and the lowest code
    // decides: 1 comes before 2, although 5 is greater than 3.
    const Case cases[] = {
        {"{} with {}", empty, empty, true, true, false},
        {"{1,2} with {}", a12, empty, true, false, false},
        {"{} with {1,2}", empty, a12, false, false, true},
        {"{1,2} with {1,2,3}", a12, a123, false, false, true},
        {"{1,2,3} with {1,2}", a123, a12, true, false, false},
        {"{1,5} with {2,3}", a15, a23, false, false, true},
        {"{2,3} with {1,5}", a23, a15, false, false, false},
        {"{4} with {4}", Order({4}), Order({4}), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.left.Contain(c.right), c.contain);
        EXPECT_EQ(c.left.Compare(c.right), c.compare);
        EXPECT_EQ(c.left < c.right, c.less);
    }
}

TEST(LROrder, FiveProductsDropZerosAndRepeats)
{
    EXPECT_TRUE(TLROrder(kProductNone, kProductNone, kProductNone, kProductNone, kProductNone).empty());
    const TLROrder drink(kProductCola, kProductNone, kProductCola, kProductNone, kProductIce);
    EXPECT_EQ(Codes(drink), (std::vector<int>{kProductCola, kProductIce}));
    TLROrder same = drink;
    same.AddToOrder(kProductNone);
    EXPECT_TRUE(same.Compare(drink));
}

TEST(LROrder, InitReadsProductAttributesAndReportsNamesThatAreNoProduct)
{
    // An attribute counts by the start of its name, whatever suffix follows: product_2 and
    // productX are both read, while size adds nothing.
    XmlText xml(R"(<plate product="cola" product_2="none" productX="ice" size="3" product9="colla"/>)",
                "config/test/plates.xml");
    // The capture has to be in place before Init, which writes the error while it reads.
    scripttest::TDebugCapture debug;
    TLROrder order;
    order.Init(xml.Root());
    EXPECT_EQ(Codes(order), (std::vector<int>{kProductCola, kProductIce})) << "\"none\" adds nothing";
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/test/plates.xml: plate: \"colla\" in product9 is no product"),
              std::string::npos)
        << log;
}

TEST(LRDish, TheProductListKeepsEveryPutWhileTheOrderKeepsTheSet)
{
    TLRDish dish;
    for (eProduct product : {kProductCola, kProductNone, kProductCola, kProductCoffee})
        dish.AddToOrder(product);
    EXPECT_EQ(Codes(dish.GetOrder()), (std::vector<int>{kProductCoffee, kProductCola}));
    EXPECT_EQ(dish.GetProducts(),
              (std::vector<eProduct>{kProductCola, kProductNone, kProductCola, kProductCoffee}));

    // SetOrder sorts the list and leaves the chili and the quality alone.
    dish.mChili = true;
    dish.mQuality = 2;
    // The four puts are replaced, not added to: the list shrinks to the two codes of the new
    // order, coffee before cola.
    dish.SetOrder(Order({kProductCola, kProductCoffee}));
    EXPECT_EQ(dish.GetProducts(), (std::vector<eProduct>{kProductCoffee, kProductCola}));
    EXPECT_TRUE(dish.mChili);
    EXPECT_EQ(dish.mQuality, 2);
}

TEST(LRRecipe, StagesAreConsumedInOrderThenEverythingIsRefused)
{
    // Meat is named twice in the second stage, yet one meat and one lettuce empty it below,
    // because a stage holds each product once.
    XmlText xml(R"(<recipe><stage product="bread_for_meat"/>
                   <stage product1="meat" product2="lettuce" product3="meat"/></recipe>)");
    TLRRecipe recipe;
    recipe.Init(xml.Root());
    EXPECT_FALSE(recipe.AddProduct(kProductMeat)) << "a later stage waits for the first";
    EXPECT_TRUE(recipe.AddProduct(kProductBreadForMeat));
    EXPECT_FALSE(recipe.AddProduct(kProductBreadForMeat));
    EXPECT_TRUE(recipe.AddProduct(kProductMeat));
    EXPECT_TRUE(recipe.AddProduct(kProductLettuce));
    // A stage is removed when its last product is taken, which is what lets the next one accept
    // products.
    EXPECT_TRUE(recipe.GetStages().empty());
    for (eProduct product : {kProductMeat, kProductBreadForMeat, kProductNone})
        EXPECT_FALSE(recipe.AddProduct(product));
    EXPECT_EQ(Codes(recipe), (std::vector<int>{kProductMeat, kProductBreadForMeat, kProductLettuce}))
        << "the order form keeps every product as read";
}

TEST(LRRecipe, AcceptsAnswersAsACopyGivenTheDoneProductsWould)
{
    XmlText xml(R"(<recipe><stage product="bread_for_meat"/>
                   <stage product1="meat" product2="lettuce"/><stage product="tomato"/></recipe>)");
    TLRRecipe recipe;
    recipe.Init(xml.Root());
    const eProduct products[] = {kProductBreadForMeat, kProductMeat, kProductLettuce, kProductTomato, kProductCola};
    // Every run of up to three products (repeats and products out of turn included), then each product.
    std::vector<std::vector<eProduct>> runs{{}};
    // Each pass extends only the runs of the current length; without the size check, shorter runs
    // would be extended again and repeated. The result is 1 + 5 + 25 + 125 = 156 runs, each tried
    // with five products.
    for (size_t length = 0; length < 3; ++length)
        for (size_t i = 0, n = runs.size(); i < n; ++i)
            for (eProduct product : products)
                if (runs[i].size() == length) {
                    runs.push_back(runs[i]);
                    runs.back().push_back(product);
                }
    for (const std::vector<eProduct>& done : runs)
        for (eProduct product : products) {
            // AddProduct consumes stages, so each pair needs a fresh copy. Refused products change
            // nothing: after meat, then bread, the early meat is ignored, the bread empties the
            // first stage, and meat is accepted. Accepts has to reach the same answer from the
            // list alone.
            TLRRecipe copy = recipe;
            for (eProduct given : done)
                copy.AddProduct(given);
            EXPECT_EQ(recipe.Accepts(done, product), copy.AddProduct(product))
                << "after " << done.size() << " products, product " << int(product);
        }
    EXPECT_EQ(recipe.GetStages().size(), 3u) << "the recipe itself is left as it is";
}

TEST(LRRecipe, ReadingStopsAtTheFirstOtherNodeAndCountsNoneOnlyInStages)
{
    struct Case {
        const char* what;
        const char* xml;
        size_t stages;
        // Expected codes in ascending order, so meat stands before rice even where the rice stage
        // is read first.
        std::vector<int> order;
    };
    const Case cases[] = {
        {"a comment ends the stages", R"(<recipe><stage product="rice"/><!-- later --><stage product="meat"/></recipe>)",
         1, {kProductRice}},
        {"stages start at the first one", R"(<recipe><note/><stage product="rice"/><stage product="meat"/></recipe>)", 2,
         {kProductMeat, kProductRice}},
        {"a stage without products is dropped", R"(<recipe><stage/><stage other="rice"/><stage product="meat"/></recipe>)",
         1, {kProductMeat}},
        {"\"none\" is a product of its stage", R"(<recipe><stage product1="none" product2="cola"/></recipe>)", 1,
         {kProductCola}},
        {"no stages", R"(<recipe/>)", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlText xml(c.xml);
        TLRRecipe recipe;
        recipe.Init(xml.Root());
        EXPECT_EQ(recipe.GetStages().size(), c.stages);
        EXPECT_EQ(Codes(recipe), c.order);
    }
    XmlText none(R"(<recipe><stage product1="none" product2="cola"/></recipe>)");
    TLRRecipe recipe;
    recipe.Init(none.Root());
    // The stage counts both none and cola, whereas the recipe's order form holds cola alone. The
    // none must then be given like any other product before the stage can empty.
    EXPECT_EQ(recipe.GetStages().front().size(), 2u);
    EXPECT_TRUE(recipe.AddProduct(kProductNone));
}

TEST(LRRecipe, ANameThatIsNoProductIsReportedWithFileRecipeAndValueAndSkipped)
{
    XmlText xml(R"(<recipes><recipe><stage product="rice"/></recipe>
                   <recipe><stage product="rice" product2="meet"/></recipe></recipes>)");
    scripttest::TDebugCapture debug;
    TLRRecipe recipe;
    // The second recipe is read so that the path in the log shows a count from 1 among siblings of
    // the same name: recipe[2], then stage[1].
    recipe.Init(*xml.Root().FirstChildElement("recipe")->NextSiblingElement("recipe"));
    EXPECT_EQ(Codes(recipe), (std::vector<int>{kProductRice})) << "skipped, not read as none";
    // The order form drops none anyway, so only the stage's size shows that the unknown name was
    // skipped: read as none, it would make the size 2.
    EXPECT_EQ(recipe.GetStages().front().size(), 1u);
    const std::string log = debug.Take();
    EXPECT_NE(log.find("ERROR: config/test/recipes.xml: recipes/recipe[2]/stage[1]: \"meet\" in product2"),
              std::string::npos)
        << log;
}

TEST(LRRecipe, RecipesCompareByTheirStagesAlone)
{
    // The XML document is destroyed when the lambda returns, so the recipe handed back must not
    // depend on it.
    auto read = [](const char* text) {
        XmlText xml(text);
        TLRRecipe recipe;
        recipe.Init(xml.Root());
        return recipe;
    };
    const TLRRecipe one = read(R"(<recipe><stage product1="rice" product2="meat"/></recipe>)");
    const TLRRecipe two = read(R"(<recipe><stage product="rice"/><stage product="meat"/></recipe>)");
    const TLRRecipe small = read(R"(<recipe><stage product="rice"/><stage product="cola"/></recipe>)");
    // Both recipes have the same order form, meat and rice, so only the division into stages can
    // tell them apart: one stage against two.
    EXPECT_TRUE(one < two) << "fewer stages";
    EXPECT_FALSE(two < one);
    EXPECT_TRUE(small < two) << "cola (2) before meat (13) in the second stage";
    // A recipe is never less than itself, as sorting and ordered containers require of operator<.
    EXPECT_FALSE(two < two);
}

} // namespace
