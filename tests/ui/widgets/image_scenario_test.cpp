// Image windows built from Lua tables and drawn on real frames: flips, the quarter turn, a
// mask picture as alpha, the alpha key and pictures set by name from Lua.
#include "ui/widgets/image.h"

#include "widget_scenario.h"

using namespace CV50;

namespace {

class ImageScenarioTest : public widgettest::WidgetScenarioTest {
protected:
    void Pictures() override
    {
        // Left half red, right half blue; a mask white on its right half only.
        Picture("halves", 16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
        Picture("rightmask", 16, 8, [](int x, int) { return x < 8 ? kBlack : kWhite; });
    }
};

TEST_F(ImageScenarioTest, FlipsTurnsAndMasksDrawAsAsked)
{
    struct Case {
        const char* keys;
        int width, height;
        // Pixels near the window's top left and its far corner.
        CV50::TColor32 nearCorner, farCorner;
    } cases[] = {
        {"", 16, 8, kRed, kBlue},
        {", hflip = true", 16, 8, kBlue, kRed},
        {", rotate = true", 8, 16, kRed, kBlue}, // a clockwise quarter: the left half on top
        {", mask = 'ui/rightmask'", 16, 8, kBlack, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Run(std::string("Bitmap { name = 'i', x = 8, y = 8, image = 'ui/halves'") + c.keys + " }()");
        auto* image = Find<TImage>("i");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWindowWidth(), c.width);
        EXPECT_EQ(image->GetWindowHeight(), c.height);
        Frame();
        EXPECT_EQ(PixelAt(9, 9), Hex(c.nearCorner));
        EXPECT_EQ(PixelAt(8 + c.width - 2, 8 + c.height - 2), Hex(c.farCorner));
        Run("DestroyWindow('i')");
        Frame();
    }
}

TEST_F(ImageScenarioTest, LuaSetsPicturesAndAsksWhetherTheyAreLoaded)
{
    Run("Bitmap { name = 'i', x = 0, y = 0 }()");
    EXPECT_EQ(Eval("ImageLoaded('i')"), "false");
    Run("_SetBitmap('i', 'ui/green', 2)");
    EXPECT_EQ(Eval("ImageLoaded('i')"), "true");
    EXPECT_EQ(Find<TImage>("i")->GetWindowWidth(), 32);
    Frame();
    EXPECT_EQ(PixelAt(30, 30), Hex(kGreen));
    EXPECT_EQ(PixelAt(33, 33), Hex(kBlack));
}

} // namespace
