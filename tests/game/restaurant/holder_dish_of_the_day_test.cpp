// The dish holder and the dish-of-the-day counter in a level: the holder's polygon anchored at
// "hit_pos", parking and taking back a dish; the counter standing on the room's board (the
// fixture's interior puts it at (725, 112)), its portions, text and empty plate, and the
// apprentice's filter.
#include "restaurant/dish_of_the_day.h"
#include "restaurant/holder.h"

#include "framework/sprite_text.h"
#include "game/restaurant/kitchen_test_support.h"
#include "render/sprite.h"
#include "shell/statistics.h"
#include "text/text_graphic.h"

using namespace CV50;

namespace kitchentest {

// A 20-pixel square around (0, 0).
const char* const kAnchoredBox = R"(<bbox x1="-10" y1="-10" x2="10" y2="-10" x3="10" y3="10" x4="-10" y4="10"/>)";

// Adds the products one at a time in list order. The tests also build their expected orders with
// it, so both sides of a Compare are made the same way.
TLRDish Dish(std::initializer_list<eProduct> products)
{
    TLRDish dish;
    for (eProduct product : products)
        dish.AddToOrder(product);
    return dish;
}

class HolderTest : public KitchenTest {
protected:
    void SetUp() override
    {
        KitchenTest::SetUp();
        AddPicture("restaurants/items/cutlet", 8, 8);
        AddPicture("restaurants/items/plate", 8, 8);
        // Only the cutlet and the plate get a picture, so the one shown picture expected after a
        // cutlet is parked is the cutlet's own.
        AddFile("config/log_ride/items.xml", R"(<items><item type="cutlet" texture="restaurants/items/cutlet"/>)"
                                             R"(<plate texture="restaurants/items/plate" layer="-1"/></items>)");
        // pos and hit_pos differ on purpose, so a hit shows which of the two the polygon hangs on.
        // Around (310, 180) the box covers x 300 to 320 and y 170 to 190, which leaves out (300,
        // 200).
        AddObjectFile("o_food_holder_1", R"(pos="300 200" hit_pos="310 180")", kAnchoredBox);
        AddObjectFile("o_dish_of_the_day_1", R"(pos="600 200" text_offset="-50 -80")", kAnchoredBox);
        Start([](TLevelData& record) {
            record.mUpgHeater = 1;
            record.mDishDay1Type = 1;
            record.mDishDay1Count = 3;
        });
        // Both objects belong to the started level, so they can be looked up only after Start; the
        // fixture keeps plain pointers and frees nothing.
        mHolder = Find<TLRHolder>();
        mCounter = Find<TLRDishOfTheDay>();
        // A fatal failure inside SetUp makes the framework skip the test body, so the tests use
        // both pointers without checking them again.
        ASSERT_NE(mHolder, nullptr);
        ASSERT_NE(mCounter, nullptr);
    }

    TLRHolder* mHolder = nullptr;
    TLRDishOfTheDay* mCounter = nullptr;
};

TEST_F(HolderTest, TheHolderIsHitAroundItsAnchorAndParksOneDishAtATime)
{
    EXPECT_TRUE(mHolder->HitTest(TPoint(310, 180)));
    // 8 pixels right of and below the anchor, still inside the half width of 10.
    EXPECT_TRUE(mHolder->HitTest(TPoint(318, 188)));
    EXPECT_FALSE(mHolder->HitTest(TPoint(300, 200))) << "not around its position";
    // The same point that was hit above is missed while the holder is locked, so the lock alone
    // makes the difference.
    mHolder->mLocked = true;
    EXPECT_FALSE(mHolder->HitTest(TPoint(310, 180)));
    mHolder->mLocked = false;

    EXPECT_TRUE(mHolder->IsEmpty());
    // The dish starts with a cola rather than empty, so a GetItem that cleared or replaced it on
    // an empty shelf would be noticed.
    TLRDish out = Dish({kProductCola});
    mHolder->GetItem(out);
    EXPECT_TRUE(out.GetOrder().Compare(Dish({kProductCola}).GetOrder())) << "an empty shelf gives nothing";

    // The second PutItem finds the shelf taken and leaves it as it was: the cutlet stays and the
    // meat is not parked.
    mHolder->PutItem(Dish({kProductCutlet}));
    mHolder->PutItem(Dish({kProductMeat}));
    EXPECT_TRUE(mHolder->GetDish()->GetOrder().FindProduct(kProductCutlet)) << "the first dish stays";
    EXPECT_EQ(mHolder->GetVisual().GetShown().size(), 1u);
    // Taking the dish hands over the cutlet and also clears the picture, so the shelf is empty
    // both for the logic and on the screen.
    mHolder->GetItem(out);
    EXPECT_TRUE(out.GetOrder().FindProduct(kProductCutlet));
    EXPECT_TRUE(mHolder->IsEmpty());
    EXPECT_TRUE(mHolder->GetVisual().GetShown().empty());
}

TEST_F(HolderTest, TheCounterCountsDownToAnEmptyPlateThatCannotBeClicked)
{
    const TLRDish dish = Dish({kProductCutlet, kProductBreadForMeat});
    mCounter->AddDishes(dish, 3);
    // Reads the text anew at each call, so the same lambda serves after every portion taken.
    auto text = [this] { return std::string(mCounter->GetText()->mText->GetText().get_utf8()); };
    EXPECT_TRUE(mCounter->GetText()->IsVisible());
    // Looks for the digit alone, which leaves the wording around the count free to change.
    EXPECT_NE(text().find('3'), std::string::npos) << text();
    EXPECT_EQ(mCounter->GetPosition().x, 725.0f) << "the counter stands on the board, not at its own place";
    EXPECT_EQ(mCounter->GetPosition().y, 112.0f);
    // 725 from the board plus the text_offset of -50 gives 675.
    EXPECT_EQ(mCounter->GetText()->mLeft, 675) << "the box's corner is the position plus the offset";

    // The cutlet and the bread are part of the dish of the day and are struck from the order; the
    // cola is not, so it is what remains.
    TLROrder order = Dish({kProductCutlet, kProductBreadForMeat, kProductCola}).GetOrder();
    mCounter->FilterProducts(order);
    EXPECT_TRUE(order.Compare(Dish({kProductCola}).GetOrder()));

    // The statistics are a singleton that may already hold a count, so the test compares with the
    // value found here and not with zero.
    const int used = TStatistics::GetInstance()->GetDishDayUsed();
    TLRDish out;
    // Three calls take the portions from 3 to 2, 1 and 0. The count shows 2 after the first and is
    // hidden after the second, while the dish itself stays visible until the third.
    mCounter->GetItem(out);
    EXPECT_TRUE(out.GetOrder().Compare(dish.GetOrder()));
    EXPECT_NE(text().find('2'), std::string::npos) << text();
    mCounter->GetItem(out);
    EXPECT_FALSE(mCounter->GetText()->IsVisible()) << "one portion: no count";
    EXPECT_FALSE(mCounter->GetBack()->IsVisible());
    EXPECT_FALSE(mCounter->GetVisual().GetShown().empty()) << "the dish still shows";
    // 8 pixels off the board position (725, 112) each way, inside the box. The same point is tried
    // again once the plate is empty, so only the missing portion explains the miss.
    EXPECT_TRUE(mCounter->HitTest(TPoint(733, 120)));
    mCounter->GetItem(out);
    EXPECT_EQ(TStatistics::GetInstance()->GetDishDayUsed(), used + 3);
    EXPECT_TRUE(mCounter->IsEmpty());
    EXPECT_TRUE(mCounter->GetVisual().GetShown().empty()) << "an empty plate";
    EXPECT_FALSE(mCounter->HitTest(TPoint(733, 120)));

    // As with the holder, a filled dish shows that taking from an empty counter changes neither
    // the dish nor the statistics.
    TLRDish untouched = Dish({kProductCola});
    mCounter->GetItem(untouched);
    EXPECT_TRUE(untouched.GetOrder().Compare(Dish({kProductCola}).GetOrder()));
    EXPECT_EQ(TStatistics::GetInstance()->GetDishDayUsed(), used + 3) << "nothing taken, nothing counted";
    // The cutlet would be struck if a portion were left; with none, both products stay in the
    // order.
    order = Dish({kProductCutlet, kProductCola}).GetOrder();
    mCounter->FilterProducts(order);
    EXPECT_EQ(order.size(), 2u) << "no portion left: the order stays";
}

} // namespace kitchentest
