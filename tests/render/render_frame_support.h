// Helpers for render tests: a GL test context with the renderer made on it, frames drawn in
// 2D mode over the whole 64 x 64 drawable, and surface textures filled from a function.
#pragma once
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "support/gl_test_context.h"

#include <functional>
#include <memory>

namespace rendertest {

// A picture's pixel at (x, y).
using TPixelFunction = std::function<CV50::TColor32(unsigned x, unsigned y)>;

// A private surface texture with the given pixels: in memory only when slow (no GL needed),
// otherwise a GL texture.
inline std::shared_ptr<CV50::TSurfaceTexture> MakeTexture(unsigned width, unsigned height, const TPixelFunction& pixel,
                                                          bool slow = false)
{
    using namespace CV50;
    auto texture = TSurfaceTexture::Create(width, height, true, slow ? TTexture::kTypeSlow : TTexture::kTypePlain,
                                           true, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch, TTexture::kLockWrite))
        return nullptr;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            pixels[y * pitch + x] = pixel(x, y);
    texture->Unlock();
    return texture;
}

// The renderer on a fresh 64 x 64 context for each test, shut down before the context goes.
class RenderFrameTest : public GLTestBase {
protected:
    void SetUp() override
    {
        GLTestBase::SetUp();
        if (HasFatalFailure())
            return;
        mRenderer = CV50::TRenderer::GetInstance();
        mRenderer->SetOption(CV50::str("initcache"), CV50::str("1"));
        mRenderer->SetOption(CV50::str("width"), CV50::str("64"));
        mRenderer->SetOption(CV50::str("height"), CV50::str("64"));
        mRenderer->SetViewport(CV50::TRect(0, 0, kGLTestSize, kGLTestSize));
        mRenderer->PushClippingRectangle(CV50::TURect(0, 0, kGLTestSize, kGLTestSize));
    }
    void TearDown() override
    {
        CV50::TRenderer::ShutDown();
        GLTestBase::TearDown();
    }

    // One frame on a black, transparent drawable: draw runs in 2D mode; the frame is left in
    // the back buffer for reading.
    void Frame(const std::function<void()>& draw)
    {
        GL().Clear(CV50::TColor32(0, 0, 0, 0));
        ASSERT_TRUE(mRenderer->BeginDraw());
        {
            CV50::TBegin2d scope;
            ASSERT_TRUE(scope.Began());
            draw();
        }
        mRenderer->EndDraw(false);
    }

    CV50::TRenderer* mRenderer = nullptr;
};

} // namespace rendertest
