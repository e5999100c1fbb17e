// Render targets through the frame buffer: a pass draws into its texture the right way up and
// leaves the window alone, then drawing goes back to the window; copies land the right way up
// in a texture target; nested targets re-attach in order; slow textures are refused.
#include "render/gl/frame_buffer.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/gl/gl_texture_data.h"
#include "render/render_test_support.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

const TColor32 kFrameBufferRed(255, 0, 0, 255);
const TColor32 kFrameBufferGreen(0, 255, 0, 255);
// Grey is not drawn by the tests, so a window pixel that still has it was left alone.
const TColor32 kFrameBufferGrey(40, 40, 40, 255);
// What a target's pixels hold where nothing was drawn: a new render target starts fully
// transparent.
const TColor32 kFrameBufferClear(0, 0, 0, 0);

// Corners go round the quad, as a triangle fan needs them. Edges lie between pixels, so a quad
// from 0 to 4 covers the pixels 0 to 3.
std::vector<TTransformedLitVert> FrameBufferQuad(float left, float top, float right, float bottom, TColor32 color)
{
    std::vector<TTransformedLitVert> quad(4);
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        quad[i].mPosition = TVec3(corners[i][0], corners[i][1], 0.1f);
        quad[i].mColor = color;
    }
    return quad;
}

// Zero stands for the window; another name means that a frame buffer object is receiving the
// drawing.
GLuint FrameBufferBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    return GLuint(binding);
}

// Asks the bound frame buffer object for its colour texture. The window has no such attachment
// point, so this is called while a target is pushed.
GLuint FrameBufferAttachment()
{
    GLint name = 0;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &name);
    return GLuint(name);
}

class FrameBufferTest : public RendererTest {
protected:
    void Draw(std::vector<TTransformedLitVert> quad)
    {
        mRenderer->DrawVertices(kDrawTriangleFan, TVertexSet(quad.data(), unsigned(quad.size())));
    }
    // The texture's pixels, rows from the top.
    std::vector<TColor32> Pixels(const std::shared_ptr<TTexture>& texture)
    {
        // Stays empty when the lock fails, which is why callers check the size before they index
        // into it.
        std::vector<TColor32> copy;
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (!texture->Lock(&pixels, &pitch, TTexture::kLockRead))
            return copy;
        // Rows are copied one at a time because the pitch, counted in pixels here, may be larger
        // than the width. The result is tightly packed, with pixel (x, y) at y * width + x.
        for (unsigned y = 0; y < texture->GetHeight(); ++y)
            copy.insert(copy.end(), pixels + y * pitch, pixels + y * pitch + texture->GetWidth());
        texture->Unlock();
        return copy;
    }
};

TEST_F(FrameBufferTest, PassDrawsIntoTheTextureTheRightWayUpAndLeavesTheWindowAlone)
{
    // Width and height differ, so mixing them up would show in the viewport as well as in the
    // pixels.
    const std::shared_ptr<TTexture> target = TTexture::Create(16, 8, true, TTexture::kTypeRenderTarget);
    ASSERT_TRUE(target);
    // Cleared before the pass begins, while the window is still what drawing goes to.
    GL().Clear(kFrameBufferGrey);
    ASSERT_TRUE(mRenderer->BeginRenderTarget(target));
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, 16, 8));
    ASSERT_TRUE(mRenderer->Begin2d());
    Draw(FrameBufferQuad(0, 0, 4, 2, kFrameBufferRed));     // top left
    Draw(FrameBufferQuad(12, 5, 16, 8, kFrameBufferGreen)); // bottom right
    mRenderer->End2d();
    mRenderer->EndRenderTarget();
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, kGLTestSize, kGLTestSize));
    EXPECT_EQ(GL().ReadPixel(1, 1).value, kFrameBufferGrey.value) << "the window was not drawn";

    const std::vector<TColor32> pixels = Pixels(target);
    ASSERT_EQ(pixels.size(), 16u * 8u);
    const struct {
        // For each quad two pixels lie inside its far corners and two just beyond its edges. Red
        // covers columns 0 to 3 and rows 0 to 1, so (3, 1) is red and (4, 0) and (0, 2) are clear;
        // drawn upside down, it would sit in rows 6 and 7.
        int x, y;
        TColor32 expected;
    } cases[] = {
        {0, 0, kFrameBufferRed},   {3, 1, kFrameBufferRed},   {4, 0, kFrameBufferClear},  {0, 2, kFrameBufferClear},
        {12, 5, kFrameBufferGreen}, {15, 7, kFrameBufferGreen}, {11, 7, kFrameBufferClear}, {15, 4, kFrameBufferClear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GLTestHex(pixels[size_t(c.y) * 16 + c.x]), GLTestHex(c.expected)) << c.x << "," << c.y;

    // Back on the window, with the window's row order.
    DrawFrame(kFrameBufferGrey, [&] { Draw(FrameBufferQuad(0, 0, 4, 2, kFrameBufferRed)); });
    EXPECT_EQ(GL().ReadPixel(1, 1).value, kFrameBufferRed.value);
    // The quad ends at y = 2, so row 1 is its last. With the texture's row order kept by mistake,
    // it would appear at the bottom of the window instead.
    EXPECT_EQ(GL().ReadPixel(1, 2).value, kFrameBufferGrey.value);
}

// The parameter says whether the source is a slow texture, so the copy is tried from both kinds of
// source.
class FrameBufferCopyTest : public FrameBufferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameBufferCopyTest, CopyOntoATextureTargetLandsTheRightWayUp)
{
    // Six distinct texels: red tells the column, green the row.
    const std::vector<TColor32> pattern = rendertest::MakePixels(
        3, 2, [](int x, int y) { return TColor32(uint8_t(60 + 60 * x), uint8_t(100 * y), 7, 255); });
    const std::shared_ptr<TTexture> source = GLTestTexture(3, 2, GetParam(), pattern);
    const std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true, TTexture::kTypeRenderTarget);
    ASSERT_TRUE(source && target);
    {
        // As the renderer's passes hold it.
        THoldMutex gl(qnGLLock());
        TFrameBuffer* frameBuffer = TRendererImpl::GetFrameBuffer();
        ASSERT_TRUE(frameBuffer->PushRenderTarget(TGLTextureData::FromTexture(target)));
        TGLTextureData::FromTexture(source)->CopyPixels(5, 3, nullptr, nullptr);
        frameBuffer->PopRenderTarget();
    }

    const std::vector<TColor32> pixels = Pixels(target);
    ASSERT_EQ(pixels.size(), 64u);
    // Source texel (x, y) belongs at (5 + x, 3 + y), so (2, 1) is found at index 4 * 8 + 7 = 39.
    // Rows 3 and 4 are the middle of the 8 rows and would swap places in a flip, so it is the
    // pattern, not the position, that shows the copy is the right way up.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GLTestHex(pixels[size_t(3 + y) * 8 + size_t(5 + x)]), GLTestHex(pattern[size_t(y) * 3 + x]))
                << x << "," << y;
    // The rows just above and below the copy must be untouched.
    EXPECT_EQ(pixels[size_t(2) * 8 + 5].value, kFrameBufferClear.value);
    EXPECT_EQ(pixels[size_t(5) * 8 + 5].value, kFrameBufferClear.value);
}

INSTANTIATE_TEST_SUITE_P(Sources, FrameBufferCopyTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Slow" : "Gpu"); });

TEST_F(FrameBufferTest, NestedTargetsReattachInOrderAndASlowTextureIsRefused)
{
    // The two targets differ in both dimensions, so the drawable size tells which one is current.
    const std::shared_ptr<TTexture> outer = TTexture::Create(8, 4, true, TTexture::kTypeRenderTarget);
    const std::shared_ptr<TTexture> inner = TTexture::Create(16, 2, true, TTexture::kTypeRenderTarget);
    const std::shared_ptr<TTexture> slow = TTexture::Create(4, 4, true, TTexture::kTypeSlow);
    ASSERT_TRUE(outer && inner && slow);
    TGLTextureData* outerData = TGLTextureData::FromTexture(outer);
    TGLTextureData* innerData = TGLTextureData::FromTexture(inner);
    unsigned width = 0, height = 0;

    // Kept to the end of the test, since the pushes, the pops and the direct GL queries all work
    // on the same context.
    THoldMutex gl(qnGLLock());
    // A separate stack from the one the renderer uses, so pushes here must be matched by pops
    // here.
    TFrameBuffer frameBuffer;
    ASSERT_TRUE(frameBuffer.PushRenderTarget(outerData));
    ASSERT_TRUE(frameBuffer.PushRenderTarget(innerData));
    EXPECT_EQ(FrameBufferAttachment(), innerData->GetGLTexture());
    // The drawable size follows the target on top of the stack, not the window.
    qnGLDrawableSize(width, height);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 2u);

    // Popping the inner target attaches the outer one again; without that, drawing would go on
    // into the inner texture.
    frameBuffer.PopRenderTarget();
    EXPECT_EQ(FrameBufferAttachment(), outerData->GetGLTexture());
    qnGLDrawableSize(width, height);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);

    const std::string log = rendertest::RenderLogOf(
        [&] { EXPECT_FALSE(frameBuffer.PushRenderTarget(TGLTextureData::FromTexture(slow))); });
    EXPECT_NE(log.find("ERROR: Attempt to set slow texture"), std::string::npos) << log;
    // A refused push leaves the stack and the attachment as they were, so it needs no pop. The
    // single pop below takes off the outer target.
    EXPECT_EQ(frameBuffer.GetRenderTarget(), outerData);
    EXPECT_EQ(FrameBufferAttachment(), outerData->GetGLTexture());

    frameBuffer.PopRenderTarget();
    // With the stack empty, drawing and the drawable size belong to the window again.
    EXPECT_EQ(FrameBufferBinding(), 0u);
    qnGLDrawableSize(width, height);
    EXPECT_EQ(width, unsigned(kGLTestSize));
}

TEST_F(FrameBufferTest, RefusedPassHoldsNoLockAndKeepsDrawingOnTheWindow)
{
    const std::shared_ptr<TTexture> slow = TTexture::Create(4, 4, true, TTexture::kTypeSlow);
    ASSERT_TRUE(slow);
    const std::string log = rendertest::RenderLogOf([&] { EXPECT_FALSE(mRenderer->BeginRenderTarget(slow)); });
    EXPECT_NE(log.find("ERROR: Attempt to set slow texture"), std::string::npos) << log;
    // After a refusal the caller does not call EndRenderTarget, so BeginRenderTarget itself has to
    // give back what it locked.
    EXPECT_EQ(mRenderer->GetData()->mLock.GetHeldCount(), 0);
    EXPECT_TRUE(mRenderer->RenderTargetIsScreen());
    EXPECT_EQ(mRenderer->GetViewport(), TRect(0, 0, kGLTestSize, kGLTestSize));
    EXPECT_EQ(FrameBufferBinding(), 0u);
}

} // namespace
