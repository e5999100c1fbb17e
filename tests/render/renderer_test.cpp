// The renderer facade on a real GL context: the frame and 2D brackets with their misuse
// messages, render-target refusal and when a pass can begin, viewport and clipping stacks, effects in 2D, fills,
// batching of quads by texture and the frame statistics.
#include "core/platform.h"
#include "platform/platform_data.h"
#include "render/effect.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/proxy_texture.h"
#include "render/texture_tracker.h"
#include "render/asset_platform_support.h"
#include "render_test_support.h"
#include "renderer_fixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

using namespace CV50;
using rendertest::RenderLogOf;

namespace {

// Opaque, so a pixel nothing drew on still reads back as alpha 255 and can be compared whole,
// alpha included.
const TColor32 kRendererBlack(0, 0, 0, 255);

// Gives a private GL texture filled with one colour, so a test can tell from a pixel's colour
// which texture was drawn there. The result is null when creation fails, and callers assert on it
// before drawing.
std::shared_ptr<TSurfaceTexture> RendererSolidTexture(unsigned width, unsigned height, TColor32 color)
{
    std::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Create(width, height, true, TTexture::kTypePlain, true, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch, TTexture::kLockWrite)) {
        // The pitch counts pixels, not bytes, because it indexes a TColor32 pointer. Running to
        // pitch * height fills whole rows, including any padding past the width.
        for (unsigned i = 0; i < pitch * height; ++i)
            pixels[i] = color;
        texture->Unlock();
    }
    return texture;
}

// Walks the brackets through each wrong order and compares the whole captured output, so an extra
// line on standard error fails the test just as a changed message does.
TEST_F(RendererTest, MisusedBracketsSayWhatWentWrong)
{
    std::string log = RenderLogOf([&] { EXPECT_FALSE(mRenderer->Begin2d()); });
    EXPECT_EQ(log, "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!\n");
    log = RenderLogOf([&] { mRenderer->End2d(); });
    EXPECT_EQ(log, "End2d called when not in Begin2d state\n");

    ASSERT_TRUE(mRenderer->BeginDraw());
    EXPECT_TRUE(mRenderer->InDraw());
    EXPECT_TRUE(mRenderer->Begin2d());
    // The refused second call must leave the first bracket open, because the End2d that follows
    // closes it.
    log = RenderLogOf([&] { EXPECT_FALSE(mRenderer->Begin2d()); });
    EXPECT_EQ(log, "Begin2d called when already in Begin2d state\n");
    mRenderer->End2d();
    TTransformedLitVert quad[4];
    // Inside the frame but after End2d, so only the missing 2D or 3D bracket can be the reason for
    // the refusal. The vertices are left unset because the call is turned away before they matter.
    log = RenderLogOf([&] { mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad, 4)); });
    EXPECT_EQ(log, "DrawVertices called when not in Begin2d or Begin3d state\n");
    mRenderer->EndDraw(true);
    EXPECT_FALSE(mRenderer->InDraw());

    // The 2D bracket left open past the frame is reported when it closes.
    ASSERT_TRUE(mRenderer->BeginDraw());
    ASSERT_TRUE(mRenderer->Begin2d());
    mRenderer->EndDraw(true);
    // EndDraw does not close the 2D bracket itself. The late End2d reports the mistake and still
    // clears the 2D state, as the In2d check below shows.
    log = RenderLogOf([&] { mRenderer->End2d(); });
    EXPECT_EQ(log, "ERROR: Calling End2d after EndDraw or EndRenderTarget!\n");
    EXPECT_FALSE(mRenderer->In2d());
}

// Follows the held count of the renderer's lock through a frame and through a render-target pass.
// Each must add exactly one hold and give it back at its end.
TEST_F(RendererTest, FramesHoldTheLockAndPassesDoNotNest)
{
    TMutex& lock = mRenderer->GetData()->mLock;
    const std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true, TTexture::kTypeRenderTarget);
    ASSERT_TRUE(mRenderer->BeginDraw());
    EXPECT_EQ(lock.GetHeldCount(), 1);
    // A refused pass must not keep a hold of its own: a count of 2 here would mean the lock is
    // still held after EndDraw. The target also has to remain the screen.
    EXPECT_FALSE(mRenderer->BeginRenderTarget(target));
    EXPECT_EQ(lock.GetHeldCount(), 1);
    EXPECT_TRUE(mRenderer->RenderTargetIsScreen());
    mRenderer->EndDraw(true);
    EXPECT_EQ(lock.GetHeldCount(), 0);
    // Outside a frame the pass opens and holds the lock until it ends.
    EXPECT_TRUE(mRenderer->BeginRenderTarget(target));
    EXPECT_EQ(lock.GetHeldCount(), 1);
    EXPECT_FALSE(mRenderer->RenderTargetIsScreen());
    mRenderer->EndRenderTarget();
    EXPECT_EQ(lock.GetHeldCount(), 0);
    EXPECT_FALSE(mRenderer->InDraw());
}

// CanBeginPass is asked in each state that forbids a pass, and the state is then undone, so the
// final check shows that nothing lasting was left behind.
TEST_F(RendererTest, APassCanBeginOnlyWithAContextOutsideFramesAndPasses)
{
    EXPECT_TRUE(mRenderer->CanBeginPass());
    ASSERT_TRUE(mRenderer->BeginDraw());
    EXPECT_FALSE(mRenderer->CanBeginPass());
    mRenderer->EndDraw(true);
    const std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true, TTexture::kTypeRenderTarget);
    ASSERT_TRUE(mRenderer->BeginRenderTarget(target));
    EXPECT_FALSE(mRenderer->CanBeginPass());
    mRenderer->EndRenderTarget();

    // A caller without the context current, or graphics turned off, draws nothing.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // Window and context are fetched before the context is detached, since SDL reports no current
    // context afterwards. It must be current again before the test ends, because TearDown releases
    // the renderer's GL state.
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, nullptr);
    EXPECT_FALSE(mRenderer->CanBeginPass());
    SDL_GL_MakeCurrent(window, context);
    mRenderer->SetOption(str("gfxnull"), str("1"));
    EXPECT_FALSE(mRenderer->CanBeginPass());
    mRenderer->SetOption(str("gfxnull"), str("0"));
    EXPECT_TRUE(mRenderer->CanBeginPass());
}

// The options' values are read whole, as every number is: "12abc" is no number, never 12. One
// line names the option, and it keeps the value it had.
TEST_F(RendererTest, OptionValuesAreReadWholeAndAWrongOneKeepsTheOption)
{
    TRendererData& data = *mRenderer->GetData();
    const int width = data.mScreenWidth, height = data.mScreenHeight;
    // Reads the field behind an option name afresh on each call, through the reference to the live
    // data. Any name not listed falls through to mNullGraphics, so a table row for a new option
    // needs its own branch here.
    const auto value = [&](const std::string& name) {
        return name == "width" ? data.mScreenWidth
               : name == "height" ? data.mScreenHeight
               : name == "fps"    ? int(data.mFrameRate)
               : name == "16bitmode" ? int(data.mSixteenBitMode)
                                  : int(data.mNullGraphics);
    };
    // The rows run in order and build on each other: a refused value expects what the row before
    // it set. Width is set to 800, so "12abc" must leave 800, not 12. With gfxnull at 1, "0x0"
    // must leave 1, which shows it was not read as zero. Spaces around a number are accepted, and
    // "1e9" is a number but out of range, so it gets the other message.
    const struct {
        const char* name;
        const char* value;
        int expected;
        const char* fault; // after "ERROR: renderer option <name> ", or null for no line
    } cases[] = {
        {"width", "800", 800, nullptr},
        {"width", "12abc", 800, "is \"12abc\", no number; the value is refused"},
        {"height", " 600 ", 600, nullptr},
        {"height", "1e9", 600, "is 1e9, out of its range 0 to 65536; the value is refused"},
        {"fps", "0", 0, nullptr},
        {"fps", "1x", 0, "is \"1x\", no number; the value is refused"},
        {"gfxnull", "1", 1, nullptr},
        {"gfxnull", "0x0", 1, "is \"0x0\", no number; the value is refused"},
        {"gfxnull", "0", 0, nullptr},
        {"16bitmode", "1", 1, nullptr},
        {"16bitmode", "yes", 1, "is \"yes\", no number; the value is refused"},
        {"16bitmode", "0", 0, nullptr},
    };
    for (const auto& c : cases) {
        const std::string log = RenderLogOf([&] { mRenderer->SetOption(str(c.name), str(c.value)); });
        EXPECT_EQ(value(c.name), c.expected) << c.name << " " << c.value;
        // A null fault expects empty output, so an accepted value must be silent.
        EXPECT_EQ(log, c.fault ? "ERROR: renderer option " + std::string(c.name) + " " + c.fault + "\n" : "")
            << c.name << " " << c.value;
    }
    // Width and height return to the values saved at the start. The table already leaves gfxnull
    // and 16bitmode at 0.
    mRenderer->SetOption(str("width"), str(std::to_string(width).c_str()));
    mRenderer->SetOption(str("height"), str(std::to_string(height).c_str()));
    mRenderer->SetOption(str("fps"), str("1"));
}

TEST_F(RendererTest, ViewportAndClippingStacksKeepTheirBase)
{
    // The fixture set the viewport on an empty stack and pushed one clipping rectangle.
    mRenderer->PushViewport(TRect(10, 10, 30, 30));
    EXPECT_EQ(mRenderer->GetViewport(), TRect(10, 10, 30, 30));
    mRenderer->PopViewport();
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, 64, 64));
    // Only the base entry is left by now, so this pop must change nothing: the size stays 1 and
    // the viewport stays 64 x 64.
    mRenderer->PopViewport();
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, 64, 64));
    EXPECT_EQ(mRenderer->GetData()->mViewportStack.size(), 1u);

    mRenderer->PushClippingRectangle(TURect(1, 2, 3, 4));
    EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
    mRenderer->PopClippingRectangle();
    // The first pop removes (1, 2, 3, 4); this second one meets the fixture's rectangle, the last
    // entry, and must leave it.
    mRenderer->PopClippingRectangle();
    EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(0, 0, 64, 64));
    // Popping cannot empty the stack, so the test clears it directly to reach the case where the
    // getter has no entry and answers with an all-zero rectangle.
    mRenderer->GetData()->mClipStack.clear();
    EXPECT_EQ(mRenderer->GetClippingRectangle(), TURect(0, 0, 0, 0));
}

// Covers a push with no SetViewport before it: the pushed entry becomes the base, and the pop that
// follows must not remove it.
TEST_F(RendererTest, FirstViewportPushOnAnEmptyStackStays)
{
    // The fixture has already set a viewport, so the renderer is shut down and fetched again to
    // get an empty stack. The pointer must be taken anew, as the old one belongs to the renderer
    // that was shut down.
    TRenderer::ShutDown();
    mRenderer = TRenderer::GetInstance();
    mRenderer->PushViewport(TRect(0, 0, 32, 16));
    mRenderer->PopViewport();
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, 32, 16));
    EXPECT_EQ(mRenderer->GetData()->mViewportStack.size(), 1u);
}

// The same SetEffect call is made inside and after the 2D bracket. Inside it is ignored and the
// default 2D effect stays current; after End2d it takes hold, even though the frame is still open.
TEST_F(RendererTest, EffectCannotChangeInside2d)
{
    const std::shared_ptr<TEffect> other = T2dEffect::Create();
    ASSERT_TRUE(mRenderer->BeginDraw());
    ASSERT_TRUE(mRenderer->Begin2d());
    mRenderer->SetEffect(other);
    EXPECT_EQ(mRenderer->GetData()->mCurrentEffect, mRenderer->GetDefault2dEffect());
    mRenderer->End2d();
    mRenderer->SetEffect(other);
    EXPECT_EQ(mRenderer->GetData()->mCurrentEffect, other);
    mRenderer->EndDraw(true);
}

TEST_F(RendererTest, FillRectCoversItsPixelsInTheViewport)
{
    GL().Clear(kRendererBlack);
    ASSERT_TRUE(mRenderer->BeginDraw());
    mRenderer->PushViewport(TRect(10, 20, 40, 50));
    // Moved by the viewport's corner; right and bottom are filled too.
    mRenderer->FillRect(TURect(2, 3, 5, 6), TColor(1, 0, 0, 1), nullptr);
    // Cut at the viewport's edge.
    mRenderer->FillRect(TURect(25, 25, 100, 100), TColor(0, 0, 1, 1), nullptr);
    mRenderer->PopViewport();
    mRenderer->EndDraw(true);
    // With the viewport's corner at (10, 20), the red rectangle (2, 3, 5, 6) covers x 12 to 15 and
    // y 23 to 26, both ends included. So (12, 23) and (15, 26) are red, while x 16 and x 11 lie
    // just outside.
    EXPECT_EQ(GL().ReadPixel(12, 23).value, TColor32(255, 0, 0, 255).value);
    EXPECT_EQ(GL().ReadPixel(15, 26).value, TColor32(255, 0, 0, 255).value);
    EXPECT_EQ(GL().ReadPixel(16, 26).value, kRendererBlack.value);
    EXPECT_EQ(GL().ReadPixel(11, 23).value, kRendererBlack.value);
    // The blue rectangle starts at (35, 45) on the drawable and would run far past the viewport,
    // which ends at (40, 50). (38, 48) is inside both, while x 41 and y 51 are beyond the cut.
    EXPECT_EQ(GL().ReadPixel(38, 48).value, TColor32(0, 0, 255, 255).value);
    EXPECT_EQ(GL().ReadPixel(41, 48).value, kRendererBlack.value);
    EXPECT_EQ(GL().ReadPixel(38, 51).value, kRendererBlack.value);
}

// Fills a texture instead of the screen, with no frame open. The rectangle is cut to the texture's
// own 8 x 8 size.
TEST_F(RendererTest, FillRectIntoATextureClipsToIt)
{
    std::shared_ptr<TSurfaceTexture> texture = RendererSolidTexture(8, 8, kRendererBlack);
    ASSERT_TRUE(texture);
    mRenderer->FillRect(TURect(9, 0, 12, 4), TColor(1, 1, 1, 1), texture); // left past the width
    mRenderer->FillRect(TURect(6, 6, 100, 100), TColor(1, 0, 0, 1), texture);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockRead));
    // Clipped, the second fill reaches only x and y 6 to 7, so four pixels are red. All the others
    // must still be black, which also proves that the first fill wrote nothing.
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * pitch + x].value, (x >= 6 && y >= 6 ? TColor32(255, 0, 0, 255) : kRendererBlack).value)
                << x << "," << y;
    texture->Unlock();
}

// Shows when quads reach GL: they wait while the texture stays the same and go out when it changes
// or the frame ends. The counters are read after each frame and cover that frame alone.
TEST_F(RendererTest, QuadsOfOneTextureBatchAndATextureChangeFlushes)
{
    std::shared_ptr<TSurfaceTexture> red = RendererSolidTexture(4, 4, TColor32(255, 0, 0, 255));
    std::shared_ptr<TSurfaceTexture> blue = RendererSolidTexture(4, 4, TColor32(0, 0, 255, 255));
    ASSERT_TRUE(red && blue);

    DrawFrame(kRendererBlack, [&] {
        red->DrawSprite(SpecTopLeftAt(0, 0));
        red->DrawSprite(SpecTopLeftAt(10, 0));
        EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u) << "still batched";
    });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u);
    // Two quads of two triangles each, sent in a single call.
    EXPECT_EQ(mRenderer->GetTriangleCount(), 4u);

    DrawFrame(kRendererBlack, [&] {
        red->DrawSprite(SpecTopLeftAt(0, 0));
        blue->DrawSprite(SpecTopLeftAt(10, 0));
        red->DrawSprite(SpecTopLeftAt(20, 0));
    });
    // Red, blue, red makes three batches: the second red quad is not joined to the first across
    // the blue one, so drawing order is kept.
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 3u);
    EXPECT_EQ(mRenderer->GetTriangleCount(), 6u);
    EXPECT_EQ(GL().ReadPixel(1, 1).value, TColor32(255, 0, 0, 255).value);
    EXPECT_EQ(GL().ReadPixel(11, 1).value, TColor32(0, 0, 255, 255).value);
    EXPECT_EQ(GL().ReadPixel(21, 1).value, TColor32(255, 0, 0, 255).value);

    // Outside the 2D bracket a sprite draws nothing.
    GL().Clear(kRendererBlack);
    ASSERT_TRUE(mRenderer->BeginDraw());
    // Centred at (2, 2), this sprite would cover the pixel read below if it were drawn.
    red->DrawSprite(2, 2, 1, 1, 0, 0);
    mRenderer->EndDraw(true);
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 0u);
    EXPECT_EQ(GL().ReadPixel(2, 2).value, kRendererBlack.value);
}

// A slow texture lives in memory only, so the implementation ends up with no texture bound. The
// green that is read back can then come only from the vertex colours.
TEST_F(RendererTest, SlowTexturesBindNothingSoGeometryDrawsUntextured)
{
    std::shared_ptr<TSurfaceTexture> slow = TSurfaceTexture::Create(4, 4, true, TTexture::kTypeSlow, true, true);
    ASSERT_TRUE(slow);
    TTransformedLitVert quad[4];
    // The corners go round the square in order, as a triangle fan needs: the two triangles are
    // corners 0, 1, 2 and 0, 2, 3.
    const float corners[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int i = 0; i < 4; ++i) {
        quad[i].mPosition = TVec3(corners[i][0], corners[i][1], 0.1f);
        quad[i].mColor = TColor32(0, 255, 0, 255);
    }
    DrawFrame(kRendererBlack, [&] {
        mRenderer->GetDefault2dEffect()->SetTexture(slow);
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad, 4));
        EXPECT_FALSE(mRenderer->GetImpl()->GetTexture());
    });
    EXPECT_EQ(GL().ReadPixel(4, 4).value, TColor32(0, 255, 0, 255).value);
}

// An atlas picture set as an effect's texture binds the atlas: pictures of one atlas share
// the bound texture, and the geometry samples the atlas's pixels.
TEST_F(RendererTest, ProxyTexturesBindTheirBackingTexture)
{
    rendertest::AssetPlatform platform;
    std::shared_ptr<TSurfaceTexture> atlas = RendererSolidTexture(16, 16, TColor32(0, 0, 255, 255));
    ASSERT_TRUE(atlas);
    auto first = TProxyTexture::Create(str("atlas/first"), TRect(0, 0, 8, 8), atlas, false);
    auto second = TProxyTexture::Create(str("atlas/second"), TRect(8, 8, 16, 16), atlas, false);
    ASSERT_TRUE(first && second);
    TTransformedLitVert quad[4];
    const float corners[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int i = 0; i < 4; ++i) {
        quad[i].mPosition = TVec3(corners[i][0], corners[i][1], 0.1f);
        quad[i].mColor = TColor32(255, 255, 255, 255);
        // The coordinates are fractions of the whole atlas, not of the picture: 8 / 16 gives 0.5,
        // so the quad samples the atlas's first quarter. White vertices leave the atlas's blue
        // unchanged.
        quad[i].mUV = TVec2(corners[i][0] / 16, corners[i][1] / 16);
    }
    DrawFrame(kRendererBlack, [&] {
        mRenderer->GetDefault2dEffect()->SetTexture(first);
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad, 4));
        EXPECT_EQ(mRenderer->GetImpl()->GetTexture(), atlas);
        // Setting a different picture of the same atlas must not flush, because batches are split
        // by the bound texture and that stays the atlas.
        mRenderer->GetDefault2dEffect()->SetTexture(second);
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad, 4));
        EXPECT_EQ(mRenderer->GetImpl()->GetTexture(), atlas);
    });
    EXPECT_EQ(mRenderer->GetDrawCallCount(), 1u) << "one atlas, one batch";
    EXPECT_EQ(GL().ReadPixel(4, 4).value, TColor32(0, 0, 255, 255).value);
}

// The rate and the statistics line are worked out on the sixtieth frame, so 59 frames must leave
// both at their starting values and one more must fill them.
TEST_F(RendererTest, FrameRateUpdatesEverySixtiethFrame)
{
    // 1048576 bytes is the 1Mb expected in the statistics line. The setting is made through the
    // platform, not the renderer, so the end of the test puts it to 0.
    TPlatform::SetConfig(str(TPlatform::kVirtualVRAM), str("1048576"));
    for (int frame = 1; frame <= 59; ++frame) {
        ASSERT_TRUE(mRenderer->BeginDraw());
        mRenderer->EndDraw(false);
    }
    EXPECT_EQ(mRenderer->GetFramesPerSecond(), 0.0f);
    EXPECT_EQ(mRenderer->GetStatisticsLine(), str());
    // The rate needs the ring to span some time, the line a second since the last one
    // (the first counts from the clock's start).
    const uint32_t first = mRenderer->GetData()->mFrameTimes[0];
    // Both conditions have to clear. If the 59 frames finish at 300 ms, the loop sleeps until the
    // clock passes 1001. If the clock is already past that but still on the first frame's
    // millisecond, it waits for the next one, so the ring never spans zero time.
    while (TPlatformData::GetMsSinceStart() <= 1001 || TPlatformData::GetMsSinceStart() == first)
        TPlatformData::Sleep(5);
    ASSERT_TRUE(mRenderer->BeginDraw());
    mRenderer->EndDraw(false);
    EXPECT_GT(mRenderer->GetFramesPerSecond(), 0.0f);
    const std::string line = mRenderer->GetStatisticsLine().get_utf8();
    // Finding the text at position 0 checks that the line starts with it.
    EXPECT_EQ(line.rfind("fps: ", 0), 0u) << line;
    EXPECT_NE(line.find("@ virtual VRAM capacity 1Mb"), std::string::npos) << line;
    // Sixty frames have brought the ring index back round to its first slot.
    EXPECT_EQ(mRenderer->GetData()->mRingIndex, 0u);

    // The toggle returns false here and true on the second call. The overlay text is read between
    // the two, after one more whole frame.
    EXPECT_FALSE(mRenderer->ToggleHUD());
    ASSERT_TRUE(mRenderer->BeginDraw());
    mRenderer->EndDraw(false);
    EXPECT_NE(std::string(mRenderer->GetOverlayText().get_utf8()).find("Corvane Version 5.0.8.0"), std::string::npos);
    EXPECT_TRUE(mRenderer->ToggleHUD());
    TPlatform::SetConfig(str(TPlatform::kVirtualVRAM), str("0"));
}

} // namespace
