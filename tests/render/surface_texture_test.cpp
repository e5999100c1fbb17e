// Surface textures under a real GL context: pictures drawn through the renderer and read
// back, the name options, masks, bad pictures, pixel access and frame capture.
#include "core/thread_id.h"
#include "fs/png_codec.h"
#include "render/draw_spec.h"
#include "render/texture_data.h"
#include "render_test_support.h"
#include "renderer_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace CV50;
using rendertest::MakePixels;
using rendertest::RenderLogOf;
using rendertest::ScratchPictures;

namespace {

// The clear colour shares no channel with the picture's red and blue, so a pixel read back shows
// how much of the sprite and how much of the background went into it.
const TColor32 kSurfaceGreen(0, 255, 0, 255);
const TColor32 kSurfaceRed(255, 0, 0, 255);

// gtest builds a new fixture for each test, so pic.png is written afresh and the pictures a test
// adds go into that test's own mPictures.
class SurfaceTextureTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // 8 x 4: the left half opaque red, the right half blue at alpha 128.
        mPictures.Png("pic.png", 8, 4, MakePixels(8, 4, [](int x, int) {
                          return x < 4 ? kSurfaceRed : TColor32(0, 0, 255, 128);
                      }));
    }

    // With false as the second argument the picture is not loaded yet. A file that cannot be
    // decoded still gives a non-null texture, and the failure shows when the texture is first
    // used, as BadPicturesReportAndDrawNothing checks.
    std::shared_ptr<TSurfaceTexture> Picture(const std::string& name)
    {
        return TSurfaceTexture::Get(mPictures.Name(name), false);
    }

    ScratchPictures mPictures;
};

TEST_F(SurfaceTextureTest, PictureDrawsAtItsPlaceSizeBlendAndAlpha)
{
    std::shared_ptr<TSurfaceTexture> pic = Picture("pic");
    ASSERT_TRUE(pic);
    DrawFrame(kSurfaceGreen, [&] {
        pic->DrawSprite(SpecTopLeftAt(20, 30));
        TDrawSpec faded = SpecTopLeftAt(40, 10);
        faded.mAlpha = 0.5f;
        pic->DrawSprite(faded);
        TDrawSpec added = SpecTopLeftAt(4, 50);
        added.mBlendMode = kBlendAdditiveAlpha;
        pic->DrawSprite(added);
        // Centred on the position by default.
        pic->DrawSprite(TDrawSpec(TVec2(54, 54), 1, 1, 0));
    });
    // The probes sit on the edge pixels of each 8 x 4 quad and just outside them, so a shift of
    // one pixel fails. The last sprite is centred on (54, 54) and covers x 50 to 57 and y 52 to
    // 55, which leaves (49, 52) and (50, 56) green.
    struct Probe {
        int x, y;
        TColor32 expected;
    } probes[] = {
        {20, 30, kSurfaceRed},
        {23, 33, kSurfaceRed},
        {24, 30, TColor32(0, 127, 128, 191)}, // blue at 128/255 over green, alpha 128²/255 + 127
        {27, 33, TColor32(0, 127, 128, 191)},
        {19, 30, kSurfaceGreen},
        {28, 30, kSurfaceGreen},
        {20, 29, kSurfaceGreen},
        {20, 34, kSurfaceGreen},
        {40, 10, TColor32(127, 128, 0, 191)}, // red at half opacity
        {4, 50, TColor32(255, 255, 0, 255)},   // additive
        {50, 52, kSurfaceRed},
        {54, 52, TColor32(0, 127, 128, 191)},
        {49, 52, kSurfaceGreen},
        {50, 56, kSurfaceGreen},
    };
    // Half opacity may round to 127 or 128 in the blend, so each channel may be off by 2.
    for (const Probe& p : probes)
        EXPECT_TRUE(GLTestNear(GL().ReadPixel(p.x, p.y), p.expected, 2)) << p.x << "," << p.y;
    // Picture() did not load the file; the first draw did.
    EXPECT_EQ(pic->GetLoadState(), TAsset::kLoaded);
    // One texture throughout; the additive quad's blend mode is set and restored, which
    // closes the batch before and after it.
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 3u);
}

TEST_F(SurfaceTextureTest, OptionsShapeTheTexture)
{
    // Each pixel has its own colour, so a wrong texel shows. A side of 3 is no power of two, which
    // makes the mipmapped copy need padding.
    mPictures.Png("odd.png", 3, 3, MakePixels(3, 3, [](int x, int y) { return TColor32(uint8_t(80 * x), uint8_t(80 * y), 0, 255); }));
    mPictures.Png("m.png", 8, 4, MakePixels(8, 4, [](int x, int) { return TColor32(x < 2 ? 255 : 0, 0, 0, 255); }));

    std::shared_ptr<TSurfaceTexture> slow = Picture("pic?slow");
    std::shared_ptr<TSurfaceTexture> mipmap = Picture("odd?mipmap");
    std::shared_ptr<TSurfaceTexture> opaque = Picture("pic?noalpha");
    // The mask's full path goes inside the options of the picture's name, so both files are found
    // from a single string.
    std::shared_ptr<TSurfaceTexture> masked =
        TSurfaceTexture::Get(str((std::string(mPictures.Name("pic").get_utf8()) + "?mask=" + mPictures.Name("m").get_utf8()).c_str()), false);
    std::shared_ptr<TSurfaceTexture> plain = Picture("odd");
    ASSERT_TRUE(slow && mipmap && opaque && masked && plain);

    EXPECT_TRUE(slow->IsSlow());
    EXPECT_FALSE(plain->IsSlow());
    EXPECT_FALSE(opaque->HasAlpha());
    EXPECT_TRUE(masked->HasAlpha());
    // Mipmapping rounds each side up to a power of two, 3 to 4; without it the texture has the
    // picture's own size.
    EXPECT_EQ(mipmap->GetInternalSize(), std::make_pair(4u, 4u));
    EXPECT_EQ(plain->GetInternalSize(), std::make_pair(3u, 3u));
    float uv[4];
    // Starts as true so that the check below proves GetUV wrote it.
    bool rotated = true;
    ASSERT_TRUE(mipmap->GetUV(uv, &rotated));
    EXPECT_FALSE(rotated);
    // The picture fills 3 of the 4 allocated columns: 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(uv[2], 0.75f);
    // False means the picture fills its whole texture and the coordinates need no correction.
    EXPECT_FALSE(plain->GetUV(uv, &rotated));

    DrawFrame(kSurfaceGreen, [&] {
        slow->DrawSprite(SpecTopLeftAt(0, 0));
        mipmap->DrawSprite(SpecTopLeftAt(10, 0));
        masked->DrawSprite(SpecTopLeftAt(20, 0));
    });
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(0, 0), kSurfaceGreen, 0)) << "a slow texture draws nothing";
    // The mipmapped picture sits in the corner of its 4 x 4 texture and still draws 1:1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(GLTestNear(GL().ReadPixel(10 + x, y), TColor32(uint8_t(80 * x), uint8_t(80 * y), 0, 255), 2))
                << x << "," << y;
    // Column 3 of the 4 x 4 texture is padding and must not reach the screen.
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(13, 0), kSurfaceGreen, 0));
    // Alpha from the mask's red: the first two columns show, the rest is transparent.
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(21, 1), kSurfaceRed, 2));
    // Column 2 is opaque red in the file and column 6 is blue at alpha 128. The mask's red is 0 in
    // both, and it overrides either alpha.
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(22, 1), kSurfaceGreen, 2));
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(26, 1), kSurfaceGreen, 2));
}

TEST_F(SurfaceTextureTest, JpegDrawsWithTheAlphaOfItsMaskPng)
{
    // One flat colour keeps the JPEG loss small; the check of the drawn pixel still allows 6 per
    // channel for it.
    mPictures.Jpeg("food.jpg", 8, 4, MakePixels(8, 4, [](int, int) { return TColor32(200, 100, 50, 255); }));
    mPictures.Png("food.mask.png", 8, 4, MakePixels(8, 4, [](int x, int) { return TColor32(x < 4 ? 255 : 0, 0, 0, 255); }));
    // The name has no extension and does not mention the mask: food.jpg is found, and
    // food.mask.png is picked up because of its name.
    std::shared_ptr<TSurfaceTexture> food = Picture("food");
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->HasAlpha());
    DrawFrame(kSurfaceGreen, [&] { food->DrawSprite(SpecTopLeftAt(8, 8)); });
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(9, 9), TColor32(200, 100, 50, 255), 6));
    EXPECT_TRUE(GLTestNear(GL().ReadPixel(14, 9), kSurfaceGreen, 2));
}

TEST_F(SurfaceTextureTest, BadPicturesReportAndDrawNothing)
{
    // The PNG signature is intact, so the file can be told to be broken only from what follows it.
    mPictures.Bytes("broken.png", "\x89PNG\r\n\x1a\n broken");
    // One pixel wider than the largest texture, 2048.
    mPictures.Png("wide.png", 2049, 2, MakePixels(2049, 2, [](int, int) { return kSurfaceRed; }));
    for (const char* name : {"missing", "broken", "wide"}) {
        // With true the picture is loaded at once, so the failure comes back as a null pointer.
        std::string log = RenderLogOf([&] { EXPECT_FALSE(TSurfaceTexture::Get(mPictures.Name(name), true)) << name; });
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << name;
    }
    for (const char* name : {"broken", "wide"}) {
        std::shared_ptr<TSurfaceTexture> bad = Picture(name);
        ASSERT_TRUE(bad) << name;
        // The load happens inside the draw, so the log has to be captured around the whole frame.
        const std::string log = RenderLogOf([&] { DrawFrame(kSurfaceGreen, [&] { bad->DrawSprite(SpecTopLeftAt(0, 0)); }); });
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << name;
        EXPECT_EQ(bad->GetLoadState(), TAsset::kFailed) << name;
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u) << name;
        EXPECT_TRUE(GLTestNear(GL().ReadPixel(0, 0), kSurfaceGreen, 0)) << name;
        // A failed texture reports no size, and Lock refuses it instead of handing out a pointer.
        EXPECT_EQ(bad->GetWidth(), 0u);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        EXPECT_FALSE(bad->Lock(&pixels, &pitch, TTexture::kLockRead)) << name;
    }
}

TEST_F(SurfaceTextureTest, UVFixFollowsTheAllocatedSize)
{
    mPictures.Png("wide.png", 100, 60, MakePixels(100, 60, [](int, int) { return kSurfaceRed; }));
    std::shared_ptr<TSurfaceTexture> fixed = Picture("wide?mipmap");
    std::shared_ptr<TSurfaceTexture> exact = Picture("wide");
    // Asking for the size loads the picture; the coordinates are known from then on.
    EXPECT_EQ(fixed->GetInternalSize(), std::make_pair(128u, 64u));
    EXPECT_EQ(exact->GetInternalSize(), std::make_pair(100u, 60u));
    float uv[4];
    bool rotated = true;
    ASSERT_TRUE(fixed->GetUV(uv, &rotated));
    EXPECT_FLOAT_EQ(uv[0], 0);
    EXPECT_FLOAT_EQ(uv[1], 0);
    // 100 / 128 = 0.78125 across and 60 / 64 = 0.9375 down.
    EXPECT_FLOAT_EQ(uv[2], 0.78125f);
    EXPECT_FLOAT_EQ(uv[3], 0.9375f);
    EXPECT_FALSE(exact->GetUV(uv, &rotated));
}

TEST_F(SurfaceTextureTest, LockHoldsTheRendererLockUntilUnlock)
{
    std::shared_ptr<TSurfaceTexture> pic = Picture("pic");
    TMutex& lock = mRenderer->GetData()->mLock;
    // Later counts are compared with this one and not with zero, so the test does not depend on
    // what the thread already holds.
    const int before = lock.GetHeldCount();
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(pic->Lock(&pixels, &pitch, TTexture::kLockRead));
    EXPECT_EQ(lock.GetHeldCount(), before + 1);
    EXPECT_TRUE(pic->IsLocked());
    // The pitch counts pixels, not bytes: 8 for this picture, where a row takes 32 bytes.
    EXPECT_EQ(pitch, 8u);
    EXPECT_EQ(pixels[0].value, kSurfaceRed.value);
    // Pixel 5 lies in the blue half. Its colour comes back as it was in the file, not multiplied
    // by its alpha.
    EXPECT_EQ(pixels[5].value, TColor32(0, 0, 255, 128).value);
    TColor32* again = nullptr;
    // A second Lock fails and must not add to the held count, because the single Unlock below has
    // to bring it back to the starting value.
    EXPECT_FALSE(pic->Lock(&again, &pitch, TTexture::kLockRead));
    pic->Unlock();
    EXPECT_EQ(lock.GetHeldCount(), before);
    EXPECT_FALSE(pic->IsLocked());

    // A render target may only be read.
    std::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(4, 4, true, TTexture::kTypeRenderTarget, true, true);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->Lock(&pixels, &pitch, TTexture::kLockReadWrite));
    // The refused Lock leaves nothing for the caller to unlock, so the renderer's lock must
    // already be free of it.
    EXPECT_EQ(lock.GetHeldCount(), before);
}

TEST_F(SurfaceTextureTest, CopyPixelsClipsToBothTextures)
{
    auto source = TSurfaceTexture::Create(10, 1, true, TTexture::kTypePlain, true, true);
    auto target = TSurfaceTexture::Create(10, 1, true, TTexture::kTypePlain, true, true);
    ASSERT_TRUE(source && target);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(source->Lock(&pixels, &pitch, TTexture::kLockWrite));
    // Red runs from 0 to 180 in steps of 20, so each pixel tells which source column it came from.
    for (int x = 0; x < 10; ++x)
        pixels[x] = TColor32(uint8_t(20 * x), 0, 0, 255);
    source->Unlock();

    // A null rectangle copies the whole source. At offset -5 its columns 0 to 4 fall off the
    // target's left edge and column 5 lands on column 0, which gets red 100.
    source->CopyPixels(-5, 0, nullptr, target);
    ASSERT_TRUE(target->Lock(&pixels, &pitch, TTexture::kLockRead));
    // Columns 5 to 9 receive nothing and keep the zero of a new texture.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixels[x].value, x < 5 ? TColor32(uint8_t(20 * (x + 5)), 0, 0, 255).value : 0u) << x;
    target->Unlock();

    // Inside a frame the main thread copies nothing.
    ASSERT_TRUE(mRenderer->BeginDraw());
    source->CopyPixels(0, 0, nullptr, target);
    mRenderer->EndDraw(true);
    ASSERT_TRUE(target->Lock(&pixels, &pitch, TTexture::kLockRead));
    // Had the copy run, this pixel would be red 180 with alpha 255. Column 9 was also left empty
    // by the clipped copy, so it shows the difference.
    EXPECT_EQ(pixels[9].value, 0u);
    target->Unlock();
}

TEST_F(SurfaceTextureTest, CapturedFrameSavesToPngAndLoadsBackEqual)
{
    std::shared_ptr<TSurfaceTexture> pic = Picture("pic");
    std::shared_ptr<TTexture> capture = TTexture::Create(64, 64, true, TTexture::kTypePlain);
    ASSERT_TRUE(capture);
    // Only a surface texture of the screen's size is taken.
    mRenderer->SetCaptureTexture(TTexture::Create(32, 64, true, TTexture::kTypePlain));
    EXPECT_FALSE(mRenderer->GetCaptureTexture());
    mRenderer->SetCaptureTexture(capture);
    EXPECT_EQ(mRenderer->GetCaptureTexture(), capture);

    // The three channels of the clear colour differ, so a capture with swapped channels would not
    // match. The second sprite reaches down to row 63, which tests the last row too.
    DrawFrame(TColor32(10, 20, 30, 255), [&] {
        pic->DrawSprite(SpecTopLeftAt(3, 5));
        pic->DrawSprite(SpecTopLeftAt(50, 60));
    });
    EXPECT_FALSE(mRenderer->GetCaptureTexture()) << "one frame per request";
    // Reads the screen before anything else is drawn, as the reference for both the capture and
    // the saved file.
    const std::vector<TColor32> frame = GL().ReadAll();

    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(capture->Lock(&pixels, &pitch, TTexture::kLockRead));
    // Rows are compared one at a time because the locked texture steps by its pitch, while the
    // screen copy is packed at 64 pixels a row.
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(0, std::memcmp(pixels + y * pitch, frame.data() + y * 64, 64 * 4)) << "row " << y;
    capture->Unlock();

    // The file is empty before Save, so whatever loads back below was written by Save.
    mPictures.Bytes("capture.png", "");
    const str file = mPictures.Name("capture.png");
    ASSERT_TRUE(capture->Save(file, 1));
    unsigned char* loaded = nullptr;
    int width = 0, height = 0, hasAlpha = 0;
    ASSERT_TRUE(EzPngLoadImage(file, &loaded, &width, &height, nullptr, &hasAlpha));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    // PNG loses nothing, so all 64 x 64 x 4 = 16384 bytes must match exactly.
    EXPECT_EQ(0, std::memcmp(loaded, frame.data(), frame.size() * 4));
    // The loader allocated this buffer and the caller has to give it back.
    EzPngFreeImage(loaded);

    // The format follows from the file's extension; an unknown one makes Save return false and log
    // the reason.
    const std::string log = RenderLogOf([&] { EXPECT_FALSE(capture->Save(mPictures.Name("capture.bmp"), 1)); });
    EXPECT_NE(log.find("TSurfaceTexture::Save only supports .jpg and .png files"), std::string::npos);
}

} // namespace
