// Proxy textures: size and coordinates over a backing rectangle, registration, and the
// backing pixels each draw reaches (straight and stored turned) on real frames.
#include "render/proxy_texture.h"

#include "render/asset_platform_support.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

// Each pixel of a 256 x 128 backing texture tells where it lies: red x, green y.
std::shared_ptr<TSurfaceTexture> ProxyBacking(TTexture::ETextureTypes type)
{
    auto backing = TSurfaceTexture::Create(256, 128, true, type, true, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!backing || !backing->Lock(&pixels, &pitch, TTexture::kLockWrite))
        return nullptr;
    for (unsigned y = 0; y < 128; ++y)
        for (unsigned x = 0; x < 256; ++x)
            pixels[y * pitch + x] = TColor32(uint8_t(x), uint8_t(y), 0, 255);
    backing->Unlock();
    return backing;
}

} // namespace

TEST(ProxyTexture, SizeAndCoordinatesOfTheBackingRectangle)
{
    rendertest::AssetPlatform platform;
    auto backing = ProxyBacking(TTexture::kTypeSlow);
    ASSERT_TRUE(backing);
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated);
        auto proxy = TProxyTexture::Create(str("frames/a[0]"), TRect(64, 32, 96, 80), backing, rotated);
        ASSERT_TRUE(proxy);
        EXPECT_EQ(proxy->GetWidth(), rotated ? 48u : 32u);
        EXPECT_EQ(proxy->GetHeight(), rotated ? 32u : 48u);
        float uv[4];
        bool turned = !rotated;
        EXPECT_TRUE(proxy->GetUV(uv, &turned));
        EXPECT_EQ(turned, rotated);
        EXPECT_FLOAT_EQ(uv[0], 0.25f);
        EXPECT_FLOAT_EQ(uv[1], 0.25f);
        EXPECT_FLOAT_EQ(uv[2], 0.125f);
        EXPECT_FLOAT_EQ(uv[3], 0.375f);
        EXPECT_EQ(proxy->GetLoadState(), TAsset::kLoaded);
        EXPECT_EQ(proxy->GetBackingTexture(), backing);
        EXPECT_TRUE(proxy->IsSlow()) << "asks the backing texture";
        EXPECT_EQ(TProxyTexture::Get(str("frames/a[0]")), proxy);
        EXPECT_EQ(proxy->GetCast<TProxyTexture>(), proxy);
        EXPECT_FALSE(backing->GetCast<TProxyTexture>());
    }
}

TEST(ProxyTexture, NoRotateOptionAndEmptyBacking)
{
    rendertest::AssetPlatform platform;
    auto backing = ProxyBacking(TTexture::kTypeSlow);
    EXPECT_TRUE(TProxyTexture::Create(str("frames/a[0]?norotate"), TRect(0, 0, 8, 8), backing, false)->IsNoRotate());
    EXPECT_FALSE(TProxyTexture::Create(str("frames/a[0]"), TRect(0, 0, 8, 8), backing, false)->IsNoRotate());
    EXPECT_FALSE(TProxyTexture::Create(str("norotate/b"), TRect(0, 0, 8, 8), backing, false)->IsNoRotate());

    EXPECT_FALSE(TProxyTexture::Create(str("frames/none"), TRect(0, 0, 8, 8), nullptr, false));
    EXPECT_FALSE(TProxyTexture::Get(str("frames/none")));

    // A proxy nobody gave a backing texture is inert.
    TProxyTexture bare;
    bare.DrawSprite(TDrawSpec());
    EXPECT_FALSE(bare.IsSlow() || bare.HasAlpha() || bare.IsRenderTarget());
    EXPECT_EQ(bare.GetWidth(), 0u);
    EXPECT_FALSE(bare.GetBackingTexture());
}

class ProxyTextureFrameTest : public RendererTest {
protected:
    // Draws the proxy with its top left at (0, 0), optionally a source rectangle of it.
    void DrawProxy(TProxyTexture& proxy, const TRect* source)
    {
        TDrawSpec spec = SpecTopLeftAt(0, 0);
        if (source) {
            spec.mSourceRect = *source;
            spec.mFlags |= kDrawSourceRect;
        }
        DrawFrame(TColor32(0, 0, 0, 0), [&] { proxy.DrawSprite(spec); });
    }
    // Frame pixels (0, 0) to (width, height) against backing(x, y) from the frame position.
    void ExpectBacking(int width, int height, const std::function<TPoint(int x, int y)>& backingAt)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const TPoint b = backingAt(x, y);
                ASSERT_TRUE(GLTestNear(GL().ReadPixel(x, y), TColor32(uint8_t(b.x), uint8_t(b.y), 0, 255), 0))
                    << "frame " << x << "," << y;
            }
        EXPECT_EQ(GL().ReadPixel(width, 0).Alpha(), 0);
        EXPECT_EQ(GL().ReadPixel(0, height).Alpha(), 0);
    }
};

TEST_F(ProxyTextureFrameTest, DrawsItsRectangleOfTheBacking)
{
    auto backing = ProxyBacking(TTexture::kTypePlain);
    ASSERT_TRUE(backing);
    auto proxy = TProxyTexture::Create(str("p"), TRect(64, 32, 96, 80), backing, false);
    DrawProxy(*proxy, nullptr);
    ExpectBacking(32, 48, [](int x, int y) { return TPoint(64 + x, 32 + y); });

    const TRect part(0, 0, 16, 16);
    DrawProxy(*proxy, &part);
    ExpectBacking(16, 16, [](int x, int y) { return TPoint(64 + x, 32 + y); });
}

TEST_F(ProxyTextureFrameTest, TurnedPictureDrawsUpright)
{
    // Stored turned a quarter counter-clockwise: picture pixel (x, y) of the 48 x 32 picture
    // lies at stored (y, 47 - x) of the 32 x 48 rectangle.
    auto backing = ProxyBacking(TTexture::kTypePlain);
    ASSERT_TRUE(backing);
    auto proxy = TProxyTexture::Create(str("p"), TRect(64, 32, 96, 80), backing, true);
    DrawProxy(*proxy, nullptr);
    ExpectBacking(48, 32, [](int x, int y) { return TPoint(64 + y, 32 + 47 - x); });

    // A part of the picture is that part of the stored pixels, turned the same way.
    for (const TRect& part : {TRect(0, 0, 16, 16), TRect(2, 4, 10, 12)}) {
        SCOPED_TRACE(testing::Message() << part.left << "," << part.top);
        DrawProxy(*proxy, &part);
        ExpectBacking(part.right - part.left, part.bottom - part.top, [&](int x, int y) {
            return TPoint(64 + part.top + y, 32 + 47 - (part.left + x));
        });
    }
}
