// Slider scenarios: a slider built from a Lua table, its thumb dragged and its rail clicked
// through the window manager, checked by its value, the thumb's place, the messages the screen
// receives and the pixels of the rail.
#include "ui/widgets/slider.h"

#include "ui/widgets/image.h"
#include "widget_scenario.h"

using namespace CV50;

namespace {

class SliderTest : public widgettest::WidgetScenarioTest {
protected:
    void Pictures() override
    {
        // A rail 8 pixels thick (start and end 8 long), a thumb 8 x 8.
        Picture("rail_start", 8, 8, [](int, int) { return kRed; });
        Picture("rail_mid", 8, 4, [](int, int) { return kGreen; });
        Picture("rail_end", 8, 8, [](int, int) { return kBlue; });
        Picture("thumb", 8, 8, [](int, int) { return kWhite; });
        Picture("thumb_lit", 8, 8, [](int, int) { return kGrey; });
    }
    void Make(std::string const& extra)
    {
        Screen();
        Run("Slider { name = 's', x = 0, y = 10, w = 48, h = 8, railtop = 'ui/rail_start', railmid = 'ui/rail_mid',"
            " railbot = 'ui/rail_end', sliderimage = 'ui/thumb', sliderrollimage = 'ui/thumb_lit'" +
            extra + " }()");
        mSlider = Find<TSlider>("s");
        ASSERT_NE(mSlider, nullptr);
    }
    int ThumbX() { return mSlider->GetThumb()->GetRect().left; }

    TSlider* mSlider = nullptr;
};

TEST_F(SliderTest, FollowsADragFromTheThumbAndSendsItsMessages)
{
    Make(", value = 0.5");
    EXPECT_TRUE(mSlider->IsHorizontal());
    EXPECT_EQ(ThumbX(), 20) << "(48 - 8) * 0.5";
    EXPECT_EQ(mSlider->GetWindowHeight(), 8);
    Frame();
    EXPECT_EQ(Messages(), "") << "the style's value is set silently";

    // Grab the thumb 2 pixels in and drag it 10 pixels right, then far past the end.
    Move(22, 12);
    Mouse(TEvent::kLeftButtonDown, 22, 12);
    Move(32, 12);
    EXPECT_EQ(ThumbX(), 30);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 0.75f);
    Move(200, 12);
    Move(300, 12);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
    EXPECT_EQ(ThumbX(), 40);
    Mouse(TEvent::kLeftButtonUp, 300, 12);
    Frame();
    // Every move of the drag reports the value, the release ends it; newest are appended.
    EXPECT_EQ(Messages(), "9:s 9:s 9:s 10:s");

    // After the release moves do nothing.
    Move(5, 12);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
}

TEST_F(SliderTest, ARailClickPagesWithoutMovingTheThumb)
{
    Make(", value = 0.5");
    Click(4, 12);
    Click(46, 12);
    Frame();
    // The slider leaves the release to others: the manager reports it as a key.
    EXPECT_EQ(Messages(), "11:s 4:mouse:up 12:s 4:mouse:up");
    EXPECT_EQ(ThumbX(), 20);
}

TEST_F(SliderTest, DrawsTheRailAndTheThumb)
{
    Make(", value = 0.5");
    Move(60, 60);
    Frame();
    EXPECT_EQ(PixelAt(4, 14), Hex(kRed)) << "rail start";
    EXPECT_EQ(PixelAt(12, 14), Hex(kGreen)) << "the middle stretched";
    EXPECT_EQ(PixelAt(36, 14), Hex(kGreen));
    EXPECT_EQ(PixelAt(24, 14), Hex(kWhite)) << "the thumb";
    EXPECT_EQ(PixelAt(44, 14), Hex(kBlue)) << "rail end";
    EXPECT_EQ(PixelAt(50, 14), Hex(kBlack));
    Move(24, 14);
    Frame();
    EXPECT_EQ(PixelAt(24, 14), Hex(kGrey)) << "the highlighted thumb under the pointer";
}

TEST_F(SliderTest, OrientationAndValueLimits)
{
    Make(", hslider = false");
    EXPECT_FALSE(mSlider->IsHorizontal()) << "hslider decides whatever the size";
    mSlider->SetValue(1.5f, false);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
    mSlider->SetValue(-2.0f, true);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 0.0f);
    Frame();
    EXPECT_EQ(Messages(), "9:s");
}

TEST_F(SliderTest, MissingPicturesLeaveTheSliderWorking)
{
    Screen();
    Run("Slider { name = 's', w = 40, h = 8, sliderimage = 'ui/thumb' }()");
    mSlider = Find<TSlider>("s");
    ASSERT_NE(mSlider, nullptr);
    Frame();
    EXPECT_EQ(PixelAt(20, 4), Hex(kBlack));
    Move(2, 2);
    Mouse(TEvent::kLeftButtonDown, 2, 2);
    Move(18, 2);
    Mouse(TEvent::kLeftButtonUp, 18, 2);
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 0.5f);
}

} // namespace
