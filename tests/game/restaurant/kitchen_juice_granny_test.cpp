// The juice granny with her blenders, stepped alone in frames of 1/60 s: one juice per empty
// blender, the picture she carries, her layers, the blender's freshness and the order filter.
#include "kitchen_test_support.h"
#include "framework/quality.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "restaurant/blender.h"
#include "restaurant/juice_granny.h"
#include "restaurant/source.h"

using namespace CV50;

// Drives a juice granny built from XML text through kToBlender, kWorking, kBack and kIdle by
// calling her Update. Tickets come from the order buttons, the juice ends up in a blender, and
// taking it out is what lets the next ticket start. The blender is an object of its own: a test
// can fill it with Stop, empty it with Take or step it without her, which keeps the timing of
// freshness apart from her walk.
class JuiceGrannyTest : public kitchentest::KitchenTest {
protected:
    void SetUp() override
    {
        kitchentest::KitchenTest::SetUp();
        // The two pictures differ in width, 20 and 24 pixels, so the width of the carried texture
        // tells which juice she has in hand.
        AddPicture("restaurants/items/orange", 20, 20);
        AddPicture("restaurants/items/green", 24, 24);
    }

    // A granny at (100, 300) on layer 100 with blenders at the offsets; working 1 s, walking
    // 120 pixels a second; a juice stays fresh 8 s.
    std::unique_ptr<TLRJuiceGranny> Granny(const std::vector<int>& blenderOffsets)
    {
        std::string blenders;
        for (int x : blenderOffsets)
            blenders += "<place quality_time=\"8\" offset=\"" + std::to_string(x) + " 40\"/>";
        // Button 0 orders orange juice and button 1 green juice, after the order of their
        // elements.
        return Make<TLRJuiceGranny>(
            "TLRJuiceGranny",
            "<o_granny max_order_count=\"3\" cooking_time0=\"1\" move_speed=\"120\" "
            "moved_orange_juice=\"restaurants/items/orange\" moved_green_juice=\"restaurants/items/green\">"
            "<order_button product=\"orange_juice\" offset=\"-40 0\"/><order_button product=\"green_juice\" "
            "offset=\"-80 0\"/><level1 pos=\"100 300\" layer=\"100\">" +
                blenders + "</level1></o_granny>");
    }

    static void Order(TLRJuiceGranny& granny, size_t button)
    {
        granny.GetOrderButtons()[button].trigger->Interact();
    }

    static int FramesUntil(TLRJuiceGranny& granny, TLRJuiceGranny::eWorkState state, int limit = 1000)
    {
        int frames = 0;
        // The count starts at the call and does not include earlier frames, so walk and work can
        // be measured one after the other.
        while (granny.GetWorkState() != state && frames < limit) {
            granny.Update(TLRLevelRunner::kFrameTime);
            ++frames;
        }
        return frames;
    }
};

TEST_F(JuiceGrannyTest, OneBlenderMakesNoSecondJuiceUntilItIsEmptied)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    EXPECT_TRUE(granny->IsObjectID(kObjectSimpleGranny));
    TLRBlender& blender = *granny->GetPlaces()[0].object;
    EXPECT_TRUE(blender.IsObjectID(kObjectSource));
    Order(*granny, 1);
    Order(*granny, 0);
    // With an empty blender at hand one step is enough to leave kIdle. The picture is shown from
    // the walk out, before there is any juice.
    Step(*granny, 1);
    ASSERT_EQ(granny->GetWorkState(), TLRJuiceGranny::kToBlender);
    EXPECT_TRUE(granny->GetCarried()->IsVisible());
    EXPECT_EQ(granny->GetCarried()->GetTexture()->GetWidth(), 24u) << "the first ticket's juice, the green one";
    // 120 pixels at 120 pixels a second, then a second of work.
    EXPECT_NEAR(FramesUntil(*granny, TLRJuiceGranny::kWorking), 60, 1);
    EXPECT_EQ(blender.GetProductType(), kProductNone) << "still working";
    EXPECT_EQ(granny->GetTickets().size(), 2u) << "the ticket stays until the juice is done";
    EXPECT_NEAR(FramesUntil(*granny, TLRJuiceGranny::kBack), 60, 1);
    EXPECT_EQ(blender.GetProductType(), kProductGreenJuice);
    EXPECT_TRUE(blender.IsFresh());
    EXPECT_EQ(granny->GetTickets(), std::vector<eProduct>{kProductOrangeJuice});

    FramesUntil(*granny, TLRJuiceGranny::kIdle);
    // Five more seconds with a ticket waiting show that the full blender holds her back, and not a
    // delay that would run out.
    Step(*granny, 300);
    EXPECT_EQ(granny->GetWorkState(), TLRJuiceGranny::kIdle) << "the blender is full";
    TLROrder order(kProductOrangeJuice, kProductGreenJuice, kProductCola, kProductNone, kProductNone);
    granny->FilterProducts(order);
    EXPECT_TRUE(order.Compare(TLROrder(kProductCola, kProductNone, kProductNone, kProductNone, kProductNone)))
        << "the orange juice waits as a ticket, the green one stands in the blender";

    // Taking the juice clears its freshness and empties the blender, and the orange ticket starts
    // on the very next step.
    EXPECT_EQ(blender.Take(), kProductGreenJuice);
    EXPECT_FALSE(blender.IsFresh());
    Step(*granny, 1);
    EXPECT_EQ(granny->GetWorkState(), TLRJuiceGranny::kToBlender);
    EXPECT_EQ(granny->GetCarried()->GetTexture()->GetWidth(), 20u);
}

TEST_F(JuiceGrannyTest, OrderButtonsLieUnderTheTicketsAndTheJuiceLosesItsQualityInTime)
{
    auto granny = Granny({120});
    ASSERT_TRUE(granny);
    // Both layers are counted from the granny's own 100: the button lies 2 above it and the
    // blender 10 above it.
    EXPECT_EQ(granny->GetOrderButtons()[0].trigger->GetLayer(), 102);
    EXPECT_EQ(granny->GetPlaces()[0].object->GetLayer(), 110);

    TLRBlender& blender = *granny->GetPlaces()[0].object;
    blender.Stop(kProductOrangeJuice);
    // 181 frames are just over 3 s, which leaves a little less than 5 of the 8 s: the pulse has
    // begun and the juice is still fresh.
    Step(blender, 3 * 60 + 1);
    EXPECT_NE(blender.GetQualityMark()->mPulse, 0.0f) << "pulses in the last five seconds";
    EXPECT_TRUE(blender.IsFresh());
    // That makes 481 frames, about 8.02 s, the first whole second count safely past the 8 s
    // despite rounding.
    Step(blender, 5 * 60);
    EXPECT_FALSE(blender.IsFresh());
    EXPECT_EQ(blender.Take(), kProductOrangeJuice) << "a stale juice is still taken, without its quality";
}
