// Fixture for tests that draw through the renderer: a 64 x 64 GL context, the renderer made
// on it with its cache allocated and the screen size set, and a helper that draws one frame.
#pragma once
#include "render/gl/gl_lock.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "support/gl_test_context.h"

#include <functional>
#include <memory>

class RendererTest : public GLTestBase {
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
        // The renderer's GL state goes before the context.
        CV50::TRenderer::ShutDown();
        GLTestBase::TearDown();
    }

    // One frame in 2D over a cleared background.
    void DrawFrame(CV50::TColor32 background, const std::function<void()>& draw)
    {
        GL().Clear(background);
        ASSERT_TRUE(mRenderer->BeginDraw());
        ASSERT_TRUE(mRenderer->Begin2d());
        draw();
        mRenderer->End2d();
        mRenderer->EndDraw(true);
    }

    CV50::TRenderer* mRenderer = nullptr;
};

// For tests that commit effects and read the GL state outside a frame: in the program that
// happens inside the renderer's passes, which hold the GL lock, so the test holds it throughout.
class RendererLockedTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mGLLock = std::make_unique<CV50::THoldMutex>(CV50::qnGLLock());
    }
    void TearDown() override
    {
        mGLLock.reset();
        RendererTest::TearDown();
    }

private:
    std::unique_ptr<CV50::THoldMutex> mGLLock;
};

inline CV50::TDrawSpec SpecTopLeftAt(float x, float y)
{
    CV50::TDrawSpec spec(CV50::TVec2(x, y), 1, 1, CV50::kDrawOwnOrigin);
    return spec;
}
