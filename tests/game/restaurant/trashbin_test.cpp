// The trash bin out of a level: what each throw takes from the two hands, the penalties it
// passes to the score (read back from the level score and the flying message's key), the
// sound, and the fill picture moving a frame a throw until its last frame empties it.
#include "restaurant/trashbin.h"

#include "game/restaurant/kitchen_test_support.h"
#include "render/animated_sprite.h"
#include "restaurant/dish.h"
#include "restaurant/score_sys.h"
#include "shell/user_data.h"

#include <vector>

using namespace CV50;

namespace kitchentest {

// Adds the products in list order. An empty list gives a dish whose order is empty, which is how
// the cases below spell an empty hand.
TLRDish DishOf(std::initializer_list<eProduct> products)
{
    TLRDish dish;
    for (eProduct product : products)
        dish.AddToOrder(product);
    return dish;
}

// The animation, object and score files are added before Start(), and the bin is looked up only
// after it. A failed ASSERT in SetUp makes gtest skip the test body, so the tests use mBin without
// checking it.
class TrashbinTest : public KitchenTest {
protected:
    void SetUp() override
    {
        KitchenTest::SetUp();
        AddAnimation("restaurants/bin", 3, R"(<timeline name="main" frametime="100"><keyframe frame="1"/></timeline>)");
        AddObjectFile("o_trashbin", R"(texture="restaurants/bin" name="bin" pos="500 600")");
        AddFile("config/log_ride/scores.xml", R"(<scores food_loss="-20"/>)");
        Start();
        TUserData::GetInstance()->mCurrentRecord.mLevelScore = 1000; // room for the penalties
        mBin = Find<TLRTrashbin>();
        ASSERT_NE(mBin, nullptr);
        // Drops sounds from the start, so the empty-hands test can expect an empty list.
        Runner().ClearSounds();
    }

    TLRTrashbin* mBin = nullptr;
};

TEST_F(TrashbinTest, EachThrowTakesTheFirstChanceItemsOrBothHandsAndChargesThePenalisedOnes)
{
    const str kSound("audio/sfx/game/tansy_throw_out.ogg");
    // Must match food_loss in the scores.xml that SetUp adds.
    const int kLoss = -20;
    // penalties counts charges, not points or products: the soup with bread against the meat is
    // three products in two hands, so 2 charges and -40.
    struct Case {
        const char* name;
        std::initializer_list<eProduct> first, second;
        bool firstGoes, secondGoes;
        int penalties;
    };
    const Case cases[] = {
        {"a dirty plate goes before a good dish, free", {kProductDirtyPlate}, {kProductCutlet}, true, false, 0},
        {"a spoilt cutlet goes before a good one", {kProductCutletBad}, {kProductCutlet}, true, false, 1},
        {"a good dish with an empty hand", {kProductCutlet}, {}, true, false, 1},
        {"two good dishes both go", {kProductSoupClam, kProductBreadForSoup}, {kProductMeat}, true, true, 2},
        {"a skewer and a dirty glass both go, free", {kProductSkewer}, {kProductDirtyGlass}, true, true, 0},
        {"two spoilt products in one hand are no first-chance item",
         {kProductCutletBad, kProductMeatBad}, {kProductDirtyPlate}, false, true, 0},
    };
    // All rows throw into the same bin and the score runs on, so the score and the sounds are
    // taken afresh for each row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLRDish first = DishOf(c.first);
        TLRDish second = DishOf(c.second);
        const unsigned before = TUserData::GetInstance()->GetLevelScore();
        Runner().ClearSounds();
        EXPECT_TRUE(mBin->PutItems(first, second));
        EXPECT_EQ(first.GetOrder().empty(), c.firstGoes);
        // An empty second hand is empty after the throw too, though secondGoes is false for it.
        EXPECT_EQ(second.GetOrder().empty(), c.secondGoes || c.second.size() == 0);
        // The score is unsigned: the casts make 980 - 1000 come out as -20 instead of wrapping.
        EXPECT_EQ(int(TUserData::GetInstance()->GetLevelScore()) - int(before), c.penalties * kLoss);
        EXPECT_EQ(Runner().GetSounds(), std::vector<str>{kSound});
    }
}

TEST_F(TrashbinTest, EmptyHandsThrowNothingAndTheLastFrameEmptiesTheBin)
{
    TLRDish first, second;
    EXPECT_FALSE(mBin->PutItems(first, second));
    EXPECT_TRUE(Runner().GetSounds().empty());
    EXPECT_EQ(mBin->GetSprite()->GetCurrentFrame(), 0) << "no throw, no frame";

    // Each throw empties its dish, so every turn needs a new plate. The picture steps without its
    // timeline playing.
    for (int expected : {1, 2}) {
        TLRDish plate = DishOf({kProductDirtyPlate});
        mBin->PutItems(plate, second);
        EXPECT_EQ(mBin->GetSprite()->GetCurrentFrame(), expected);
        EXPECT_FALSE(mBin->GetSprite()->IsPlaying(0));
    }
    // The third throw finds the bin on frame 2, the last of its three.
    TLRDish plate = DishOf({kProductDirtyPlate});
    mBin->PutItems(plate, second);
    EXPECT_TRUE(mBin->GetSprite()->IsPlaying(0)) << "the last frame plays \"main\"";
}

TEST(TrashbinRules, FirstChanceAndPenaltyNeedExactlyOneProduct)
{
    EXPECT_TRUE(TLRTrashbin::FirstChanceDrop(DishOf({kProductBeans1Bad}).GetOrder()));
    EXPECT_FALSE(TLRTrashbin::FirstChanceDrop(DishOf({kProductSkewer, kProductDirtyPlate}).GetOrder()));
    EXPECT_FALSE(TLRTrashbin::FirstChanceDrop(TLROrder()));
    EXPECT_FALSE(TLRTrashbin::IsPenalized(DishOf({kProductDirtyGlass}).GetOrder()));
    // Each of these is free alone; together they are charged.
    EXPECT_TRUE(TLRTrashbin::IsPenalized(DishOf({kProductDirtyGlass, kProductSkewer}).GetOrder()));
    // So PutItems must pass over an empty hand itself: the cutlet thrown beside one costs 1
    // charge, not 2.
    EXPECT_TRUE(TLRTrashbin::IsPenalized(TLROrder())) << "the empty order counts, only thrown dishes are charged";
}

} // namespace kitchentest
