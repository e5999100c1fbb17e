// The simple granny with her places, stepped alone in frames of 1/60 s: the preparing time the
// speed upgrade picks, the walk to the first empty place and back to the working offset, a
// full row of places, the tutorial's freeze and the apprentice's order filter.
#include "kitchen_test_support.h"
#include "render/sprite.h"
#include "restaurant/place.h"
#include "restaurant/simple_granny.h"
#include "restaurant/source.h"
#include "restaurant/tutorial_manager.h"
#include "shell/user_data.h"

using namespace CV50;

// Tests a cook built from a few lines of XML, with no level around her. A test clicks an order
// button, then steps her frame by frame until a wanted work state shows, so frame counts stand for
// seconds at 60 to one. An order takes her through kPreparing, kReady, kToPlace, kSettingDown and
// kBack to kIdle, and the tests check the places' products and her position between those states.
// The tests order the steps with care, as filling a place or holding the day acts on the state she
// is in at that moment.
class SimpleGrannyTest : public kitchentest::KitchenTest {
protected:
    // A granny at (100, 300) with places at the offsets (y 50); preparing 1, 2 or 0.5 s by
    // the speed upgrade, setting down 0.5 s, walking 120 pixels a second; working offset (0, 50).
    std::unique_ptr<TLRSimpleGranny> Granny(const std::vector<int>& placeOffsets)
    {
        // The places keep the order of the vector, which is the order in which she looks for an
        // empty one.
        std::string places;
        for (int x : placeOffsets)
            places += "<place quality_time=\"20\" offset=\"" + std::to_string(x) + " 50\"/>";
        return Make<TLRSimpleGranny>(
            "TLRSimpleGranny",
            "<o_granny max_order_count=\"3\" cooking_time0=\"1\" cooking_time1=\"2\" cooking_time2=\"0.5\" "
            "install_time=\"0.5\" move_speed=\"120\" offset_granny_work=\"0 50\" "
            "moved_salad_green=\"restaurants/items/salad\">"
            "<order_button product=\"salad_green\" offset=\"-40 0\"/><order_button product=\"salad_red\" "
            "offset=\"-80 0\"/><level1 pos=\"100 300\">" +
                places + "</level1></o_granny>");
    }

    // Button 0 is the green salad and button 1 the red one, as in the XML of Granny().
    static void Order(TLRSimpleGranny& granny, size_t button)
    {
        granny.GetOrderButtons()[button].trigger->Interact();
    }

    // Counts the updates made, so it gives 0 if she is already in the state. The limit ends the
    // loop when the state never comes; callers that drop the count rely on their later checks to
    // notice that.
    static int FramesUntil(TLRSimpleGranny& granny, TLRSimpleGranny::eWorkState state, int limit = 1000)
    {
        int frames = 0;
        while (granny.GetWorkState() != state && frames < limit) {
            granny.Update(TLRLevelRunner::kFrameTime);
            ++frames;
        }
        return frames;
    }
};

TEST_F(SimpleGrannyTest, TheSpeedUpgradePicksThePreparingTime)
{
    // The seconds times 60 plus one frame: 2 s gives 121, 0.5 s gives 31.
    const struct {
        int darla;
        int frames;
    } cases[] = {{0, 61}, {1, 121}, {2, 31}};
    Runner();
    for (const auto& c : cases) {
        TUserData::GetInstance()->mCurrentRecord.mUpgVovar = c.darla;
        // The factory's number is the preparing-time index, as the level passes the upgrade.
        TiXmlDocument document;
        // No place is needed, since the run stops at kReady, before she looks to set the dish
        // down.
        document.Parse("<o_granny max_order_count=\"3\" cooking_time0=\"1\" cooking_time1=\"2\" cooking_time2=\"0.5\">"
                       "<order_button product=\"salad_green\"/><level1/></o_granny>");
        // Declared after the document, so in each pass the object is destroyed before the XML it
        // was built from.
        std::unique_ptr<TLRObject> object = mRunner->GetFactory().Make(
            str("TLRSimpleGranny"), *document.RootElement()->FirstChildElement("level1"), document.RootElement(), c.darla);
        auto* granny = dynamic_cast<TLRSimpleGranny*>(object.get());
        ASSERT_TRUE(granny);
        Order(*granny, 0);
        EXPECT_NEAR(FramesUntil(*granny, TLRSimpleGranny::kReady), c.frames, 1) << "upgrade " << c.darla;
    }
}

TEST_F(SimpleGrannyTest, SheSetsTheDishOnTheFirstEmptyPlaceAndRestsAtTheWorkingOffset)
{
    auto granny = Granny({120, 240});
    ASSERT_TRUE(granny);
    std::vector<TLRObject*> children;
    granny->GetChildObjects(children);
    ASSERT_EQ(children.size(), 4u) << "two places, two order buttons";
    EXPECT_EQ(granny->GetOrderButtons()[0].trigger->GetLayer(), 3) << "her order buttons lie over her tickets";
    EXPECT_EQ(granny->GetPlaces()[0].object->GetLayer(), 10);
    TLRPlace& first = *granny->GetPlaces()[0].object;
    TLRPlace& second = *granny->GetPlaces()[1].object;
    // The place's offset is added to her own position: 100 + 240 and 300 + 50.
    EXPECT_EQ(second.GetPosition().x, 340.0f);
    EXPECT_EQ(second.GetPosition().y, 350.0f);

    // With the first place taken, the second is the first empty one, which gives the longer walk
    // measured below.
    first.SetProduct(kProductSaladRed);
    Order(*granny, 0);
    FramesUntil(*granny, TLRSimpleGranny::kToPlace);
    EXPECT_TRUE(granny->GetCarried()->IsVisible());
    // From (100, 300) to (340, 350) at 120 pixels a second.
    EXPECT_NEAR(FramesUntil(*granny, TLRSimpleGranny::kSettingDown), 123, 1);
    // The way is about 245.2 pixels at 2 a frame, not a whole number of steps, yet she must end
    // exactly on the place.
    EXPECT_EQ(granny->GetGrannyPosition().x, 340.0f);
    EXPECT_EQ(second.GetProductType(), kProductNone) << "not before the setting down is over";
    // Half a second of install_time is 30 frames; the dish is on the place once the state has
    // turned to kBack.
    EXPECT_NEAR(FramesUntil(*granny, TLRSimpleGranny::kBack), 30, 1);
    EXPECT_EQ(second.GetProductType(), kProductSaladGreen);
    EXPECT_TRUE(second.IsFresh());
    FramesUntil(*granny, TLRSimpleGranny::kIdle);
    EXPECT_EQ(granny->GetGrannyPosition().x, 100.0f);
    EXPECT_EQ(granny->GetGrannyPosition().y, 350.0f) << "she rests at the working offset";

    // The second place still holds the green salad, so emptying the first leaves just that one for
    // the red dish.
    EXPECT_EQ(first.Take(), kProductSaladRed);
    Order(*granny, 1);
    FramesUntil(*granny, TLRSimpleGranny::kBack);
    EXPECT_EQ(first.GetProductType(), kProductSaladRed) << "the emptied first place comes first";
}

TEST_F(SimpleGrannyTest, WithEveryPlaceFullSheHoldsTheDishAndTheFilterStillPassesOthers)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    TLRPlace& place = *granny->GetPlaces()[0].object;
    place.SetProduct(kProductSaladRed);
    Order(*granny, 0);
    FramesUntil(*granny, TLRSimpleGranny::kReady);
    // Five seconds, far more than the walk and the setting down would take, show that she really
    // waits.
    Step(*granny, 300);
    EXPECT_EQ(granny->GetWorkState(), TLRSimpleGranny::kReady);
    EXPECT_TRUE(granny->GetCarried()->IsVisible());

    // This click comes while her hands are full, so the red salad stays a ticket.
    Order(*granny, 1);
    TLROrder order(kProductSaladGreen, kProductSaladRed, kProductCola, kProductNone, kProductNone);
    granny->FilterProducts(order);
    EXPECT_TRUE(order.Compare(TLROrder(kProductSaladGreen, kProductCola, kProductNone, kProductNone, kProductNone)))
        << "the red salad waits as a ticket and lies on the place; the green one in her hands counts for neither";
    place.Take();
    // Stops at the first kIdle frame, while the red ticket is still to be made, so the place is
    // seen with the green salad.
    FramesUntil(*granny, TLRSimpleGranny::kIdle);
    EXPECT_EQ(place.GetProductType(), kProductSaladGreen);
}

TEST_F(SimpleGrannyTest, AHeldDayHoldsThePreparingButNotTheWalkOrTheSettingDown)
{
    // Offset 0 puts the place at (100, 350), straight below her start and at her working offset,
    // so the walk is a plain 50 pixels.
    auto granny = Granny({0});
    ASSERT_TRUE(granny);
    Order(*granny, 0);
    // One frame takes her into kPreparing before the day is held.
    Step(*granny, 1);
    HoldTheDay(true);
    // Ten seconds outlast even the longest preparing time of 2 s, so only the hold can keep her in
    // kPreparing.
    Step(*granny, 600);
    EXPECT_EQ(granny->GetWorkState(), TLRSimpleGranny::kPreparing);
    HoldTheDay(false);
    // The day has to run again for the preparing to end; it is held anew only once she walks.
    FramesUntil(*granny, TLRSimpleGranny::kToPlace);
    HoldTheDay(true);
    // 50 pixels down, then half a second setting down.
    EXPECT_NEAR(FramesUntil(*granny, TLRSimpleGranny::kBack), 25 + 30, 2);
    EXPECT_EQ(granny->GetPlaces()[0].object->GetProductType(), kProductSaladGreen);
    HoldTheDay(false);
}
