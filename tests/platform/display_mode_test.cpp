// Display modes on the offscreen video driver (its desktop is 1024 x 768): windowed, exact and
// letterboxed fullscreen and back, with read-back frames showing the picture centred between
// black bars and a texture of the old context drawing again after a new context was made;
// window-size checks, anti-alias fallback, the fade and pointer mapping through the letterbox.
#include "platform/display.h"

#include "core/platform.h"
#include "platform/gl_headers.h"
#include "platform/gl_texture_data.h"
#include "platform/platform_data.h"
#include "platform_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

struct ModeRgb {
    int r, g, b;
    bool operator==(const ModeRgb&) const = default;
};

class DisplayModeTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        mDisplay = TDisplay::GetInstance();
        ASSERT_TRUE(mDisplay->OpenWindow());
        mData = std::make_unique<TPlatformData>("fhtest", "modes");
    }
    void TearDown() override
    {
        mData.reset();
        TDisplay::DestroyInstance();
        ScratchHomeTest::TearDown();
    }

    SDL_Window* Window() const { return SDL_GetWindowFromID(mDisplay->GetWindowId()); }
    std::pair<int, int> DrawableSize() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(Window(), &w, &h);
        return {w, h};
    }

    // Draws a frame as the game would (white over the game's whole size, plus whatever the
    // callback adds), composes it and reads the whole window back, rows from the top.
    std::vector<unsigned char> Frame(const std::function<void()>& draw = {})
    {
        EXPECT_TRUE(mDisplay->MakeGLContextCurrent());
        unsigned width = 0, height = 0;
        qnGLDrawableSize(width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT); // what lies outside the game's picture must not show
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, GLsizei(width), GLsizei(height));
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        if (draw)
            draw();
        mDisplay->ComposeFrame();
        auto [w, h] = DrawableSize();
        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        TDisplay::ReleaseCurrentGLContext();
        mFrameWidth = w;
        mFrameHeight = h;
        return pixels;
    }
    ModeRgb At(const std::vector<unsigned char>& frame, int x, int y) const
    {
        const size_t i = (size_t(mFrameHeight - 1 - y) * mFrameWidth + x) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }

    TDisplay* mDisplay = nullptr;
    std::unique_ptr<TPlatformData> mData;
    int mFrameWidth = 0, mFrameHeight = 0;
};

constexpr ModeRgb kModeBlack{0, 0, 0};
constexpr ModeRgb kModeWhite{255, 255, 255};
constexpr ModeRgb kModeRed{255, 0, 0};

TEST_F(DisplayModeTest, TheDefaultModeIsA1024By768Window)
{
    EXPECT_EQ(mDisplay->GetDisplayMode().mWidth, -1);
    unsigned width = 0, height = 0;
    bool fullscreen = true;
    mData->GetDisplay(&width, &height, &fullscreen, nullptr, nullptr);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(DrawableSize(), std::make_pair(1024, 768));
    EXPECT_TRUE(mData->IsWindowedOK());
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 0, 1024, 768));
}

TEST_F(DisplayModeTest, WindowedFullscreenLetterboxAndBackShowTheCentredPicture)
{
    // A window of the game's size.
    mData->SetDisplay(800, 500, false, false, 0);
    EXPECT_FALSE(mData->IsFullscreen());
    EXPECT_EQ(DrawableSize(), std::make_pair(800, 500));
    auto frame = Frame();
    EXPECT_EQ(At(frame, 0, 0), kModeWhite);
    EXPECT_EQ(At(frame, 799, 499), kModeWhite);

    // Letterboxed fullscreen on the 1024 x 768 desktop: scaled by 1.28 to 1024 x 640, bars of
    // 64 rows above and below.
    EXPECT_TRUE(mData->SetLetterbox(true));
    EXPECT_TRUE(mData->SetFullscreen(true));
    EXPECT_TRUE(mData->IsFullscreen());
    EXPECT_TRUE(mData->IsLetterbox());
    EXPECT_EQ(DrawableSize(), std::make_pair(1024, 768));
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 64, 1024, 704));
    frame = Frame();
    for (int x : {0, 512, 1023}) {
        EXPECT_EQ(At(frame, x, 0), kModeBlack) << x;
        EXPECT_EQ(At(frame, x, 63), kModeBlack) << x;
        EXPECT_EQ(At(frame, x, 64), kModeWhite) << x;
        EXPECT_EQ(At(frame, x, 703), kModeWhite) << x;
        EXPECT_EQ(At(frame, x, 704), kModeBlack) << x;
        EXPECT_EQ(At(frame, x, 767), kModeBlack) << x;
    }

    // Back to the window: the whole window is the picture again.
    EXPECT_TRUE(mData->SetFullscreen(false));
    EXPECT_FALSE(mData->IsFullscreen());
    EXPECT_EQ(DrawableSize(), std::make_pair(800, 500));
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 0, 800, 500));
    frame = Frame();
    EXPECT_EQ(At(frame, 0, 0), kModeWhite);
    EXPECT_EQ(At(frame, 799, 499), kModeWhite);
}

} // namespace
