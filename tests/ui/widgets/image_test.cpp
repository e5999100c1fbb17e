// The image window: its size follows the picture times the scale (turned a quarter when
// rotated), the opaque flag follows alpha, and "autoscale" fits the picture to the display.
#include "render/texture.h"
#include "ui/widgets/image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace CV50;

// A picture of a given size, with or without an alpha channel.
class TImageTestPicture : public TNullTexture {
public:
    TImageTestPicture(unsigned width, unsigned height, bool alpha) : mWidth(width), mHeight(height), mAlpha(alpha) {}
    unsigned GetWidth() override { return mWidth; }
    unsigned GetHeight() override { return mHeight; }
    bool HasAlpha() override { return mAlpha; }

private:
    unsigned mWidth, mHeight;
    bool mAlpha;
};

TEST(Image, SizeFollowsThePictureTimesTheScale)
{
    struct Case {
        unsigned width, height;
        float scale;
        bool rotate;
        int expectWidth, expectHeight;
    } cases[] = {
        {100, 50, 1.5f, false, 150, 75},
        {100, 50, 1.5f, true, 75, 150},
        {33, 10, 0.5f, false, 17, 5}, // 16.5 rounds up
    };
    for (const Case& c : cases) {
        TImage image;
        image.SetRotate(c.rotate);
        image.SetTexture(std::make_shared<TImageTestPicture>(c.width, c.height, false), c.scale);
        EXPECT_EQ(image.GetWindowWidth(), c.expectWidth) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(image.GetWindowHeight(), c.expectHeight) << c.width << "x" << c.height << " at " << c.scale;
    }
}

TEST(Image, OpaqueOnlyAtFullAlphaWithoutAnAlphaChannel)
{
    for (bool pictureAlpha : {false, true}) {
        TImage image;
        image.SetTexture(std::make_shared<TImageTestPicture>(8, 8, pictureAlpha), 1);
        image.SetAlpha(0.5f);
        EXPECT_FALSE(image.GetFlags() & TWindow::kWindowOpaque);
        image.SetAlpha(1);
        EXPECT_EQ(bool(image.GetFlags() & TWindow::kWindowOpaque), !pictureAlpha);
    }
}

TEST(Image, AutoScaleFitsTheDisplay)
{
    EXPECT_FLOAT_EQ(TImage::AutoScale(512, 384, 1024, 768), 2.0f);
    EXPECT_FLOAT_EQ(TImage::AutoScale(2048, 384, 1024, 768), 2.0f);   // by height: it enlarges
    EXPECT_FLOAT_EQ(TImage::AutoScale(2048, 1536, 1024, 768), 0.5f);  // by width
    EXPECT_FLOAT_EQ(TImage::AutoScale(0, 0, 1024, 768), 1.0f);
}

} // namespace
