// Display modes on the offscreen video driver (its desktop is 1024 x 768): windowed, exact and
// letterboxed fullscreen and back, with read-back frames showing the picture centred between
// black bars and a texture of the old context drawing again after a new context was made;
// window-size checks, anti-alias fallback, vsync, the fade, pointer mapping through the
// letterbox, the letterbox laid into the size a window really has where SDL reports another,
// and the mouse cursor made from a texture.
#include "platform/display.h"

#include "core/platform.h"
#include "platform/platform_data.h"
#include "platform_test_support.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_texture_data.h"
#include "render/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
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
    // The window's size once the window system has carried the last switch out (at once on the
    // offscreen driver; a real X server resizes asynchronously): the desktop in fullscreen,
    // the game's size in a window.
    std::pair<int, int> DrawableSize() const
    {
        const TDisplay::TMode& mode = mDisplay->GetDisplayMode();
        SDL_DisplayMode desktop{};
        SDL_GetDesktopDisplayMode(0, &desktop);
        const std::pair<int, int> expected =
            mode.mFullscreen ? std::make_pair(desktop.w, desktop.h) : std::make_pair(mode.Width(), mode.Height());
        int w = 0, h = 0;
        for (int tries = 0; tries < 200; ++tries) {
            SDL_PumpEvents();
            SDL_GL_GetDrawableSize(Window(), &w, &h);
            if (std::make_pair(w, h) == expected)
                break;
            SDL_Delay(10);
        }
        return {w, h};
    }

    // Draws a frame as the game would (white over the game's whole size, plus whatever the
    // callback adds), composes it and reads the whole window back, rows from the top: of the
    // size given where SDL's idea of the window's size is not the size it has.
    std::vector<unsigned char> Frame(const std::function<void()>& draw = {},
                                     std::optional<std::pair<int, int>> windowSize = std::nullopt)
    {
        const auto [w, h] = windowSize ? *windowSize : DrawableSize();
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

TEST_F(DisplayModeTest, ExactFullscreenTakesAScreenModeOfTheGamesSizeOrFallsBackToTheDesktop)
{
    // The offscreen desktop has one mode, 1024 x 768: an exact match fills the screen.
    mData->SetDisplay(1024, 768, true, false, 0);
    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 0, 1024, 768));

    // No screen mode of 640 x 480: fullscreen on the desktop's mode, the picture letterboxed.
    testing::internal::CaptureStderr();
    mData->SetDisplay(640, 480, false, false, 0);
    mData->SetDisplay(640, 480, true, false, 0);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("No screen mode of 640 x 480"), std::string::npos) << out;
    EXPECT_TRUE(mData->IsFullscreen());
    EXPECT_EQ(DrawableSize(), std::make_pair(1024, 768));
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 0, 1024, 768)); // same proportions: no bars
    auto frame = Frame();
    EXPECT_EQ(At(frame, 0, 0), kModeWhite);
    EXPECT_EQ(At(frame, 1023, 767), kModeWhite);
}

TEST_F(DisplayModeTest, AWindowLargerThanTheDesktopIsRefused)
{
    // Asked for as a window, it becomes fullscreen; from there a window is refused.
    mData->SetDisplay(1600, 1000, false, true, 0);
    EXPECT_TRUE(mData->IsFullscreen());
    EXPECT_FALSE(mData->IsWindowedOK());
    EXPECT_FALSE(mData->SetFullscreen(false));
    EXPECT_TRUE(mData->IsFullscreen());
    // The letterbox shrinks the picture to fit: 1024 x 640, centred.
    EXPECT_EQ(mDisplay->GetPictureRect(), TRect(0, 64, 1024, 704));
    // The display itself ignores a window that does not fit.
    mDisplay->SetDisplayMode(TDisplay::TMode{false, false, 1600, 1000, 0});
    EXPECT_TRUE(mDisplay->GetDisplayMode().mFullscreen);
}

TEST_F(DisplayModeTest, AntiAliasFallsBackAndTexturesOfTheOldContextDrawAgain)
{
    // A red 4 x 4 texture made in the first context.
    ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
    TGLTextureData texture;
    std::vector<TColor32> red(16, TColor32(255, 0, 0, 255));
    ASSERT_TRUE(texture.CreateTexture(4, 4, false));
    ASSERT_TRUE(texture.FillSurface(4, 4, red.data()));
    TDisplay::ReleaseCurrentGLContext();

    struct Case {
        int asked;
        bool fullscreen;
        const char* message;
    };
    const Case cases[] = {
        {4, true, nullptr},
        {6, false, nullptr},
        {3, false, "Invalud FSAA mode requested : 3"},
        {2, true, nullptr},
        {0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        testing::internal::CaptureStderr();
        mData->SetDisplay(512, 384, c.fullscreen, true, c.asked);
        const std::string out = testing::internal::GetCapturedStderr();
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
        // The mode says what was asked; the window has what the system offers, at most that.
        EXPECT_EQ(mDisplay->GetDisplayMode().mAntiAlias, c.asked);
        const int samples = mDisplay->GetObtainedSamples();
        EXPECT_TRUE(samples == 0 || samples == 2 || samples == 4 || samples == 6) << samples;
        EXPECT_LE(samples, c.message ? 0 : c.asked);
        EXPECT_EQ(mData->IsFullscreen(), c.fullscreen);

        // The texture drawn at the game's (8, 8) lands where the picture puts it: at 2x in
        // fullscreen (1024 x 768 from 512 x 384), 1:1 in the window.
        const auto frame = Frame([&] { texture.CopyPixels(8, 8, nullptr, {}); });
        const int scale = c.fullscreen ? 2 : 1;
        EXPECT_EQ(At(frame, 9 * scale, 9 * scale), kModeRed);
        EXPECT_EQ(At(frame, 11 * scale, 11 * scale), kModeRed);
        EXPECT_EQ(At(frame, 13 * scale, 13 * scale), kModeWhite);
    }
}

TEST_F(DisplayModeTest, SwitchesToOrFromFullscreenFadeButOthersDoNot)
{
    auto now = std::chrono::steady_clock::now();
    mDisplay->SetFadeClock([&now] { return now; });
    mData->SetDisplay(800, 600, false, false, 0);
    EXPECT_EQ(mDisplay->GetFadeLevel(), 0.0f);

    mData->SetDisplay(800, 600, true, true, 0);
    EXPECT_EQ(mDisplay->GetFadeLevel(), 1.0f); // three seconds back in, just begun
    // The frame is drawn darkened while the fade lasts.
    auto frame = Frame([&] { mDisplay->DrawFadeOverlay(); });
    EXPECT_LT(At(frame, 512, 384).r, 128);
    now += std::chrono::milliseconds(1500);
    EXPECT_NEAR(mDisplay->GetFadeLevel(), 0.5f, 0.01f);
    now += std::chrono::seconds(2);
    EXPECT_EQ(mDisplay->GetFadeLevel(), 0.0f);
    mDisplay->SetFadeClock(std::chrono::steady_clock::now);

    // The same fullscreen mode again (a new anti-alias value alone included) changes nothing.
    SDL_Window* window = Window();
    mData->SetDisplay(800, 600, true, true, 4);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(mDisplay->GetDisplayMode().mAntiAlias, 0);
}

TEST_F(DisplayModeTest, PointerPositionsMapThroughTheLetterbox)
{
    // 800 x 500 letterboxed on 1024 x 768: scale 1.28, picture rows 64 to 703.
    mData->SetDisplay(800, 500, true, true, 0);
    struct Case {
        int x, y;
        TPoint game;
    };
    const Case cases[] = {
        {0, 64, TPoint(0, 0)},
        {1023, 703, TPoint(799, 499)},
        {512, 384, TPoint(400, 250)},
        {128, 192, TPoint(100, 100)},
        {0, 0, TPoint(0, -50)}, // on the bar above: outside the picture, truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(mDisplay->WindowToGame(c.x, c.y), c.game) << c.x << "," << c.y;

    // In a window the point is the window pixel.
    mData->SetDisplay(800, 500, false, false, 0);
    EXPECT_EQ(mDisplay->WindowToGame(799, 0), TPoint(799, 0));
}

TEST_F(DisplayModeTest, TheVsyncSettingMakesAWindowWaitForTheRetrace)
{
    TPlatform::SetConfig(str(TPlatform::kVsyncWindowedMode), str("1"));
    mData->SetDisplay(800, 600, false, false, 0);
    ASSERT_TRUE(mDisplay->MakeGLContextCurrent());
    const int interval = SDL_GL_GetSwapInterval();
    TDisplay::ReleaseCurrentGLContext();
    TPlatform::SetConfig(str(TPlatform::kVsyncWindowedMode), str("0"));
    EXPECT_EQ(interval, 1);
}

// An 8 x 8 picture that counts its locks.
class TModeCursorTexture : public TNullTexture {
public:
    bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) override
    {
        ++mLocks;
        *pixels = mPixels.data();
        *pitch = 8;
        return mode == kLockRead;
    }
    void Unlock() override { ++mUnlocks; }
    unsigned GetWidth() override { return 8; }
    unsigned GetHeight() override { return 8; }

    std::vector<TColor32> mPixels = std::vector<TColor32>(64, TColor32(255, 255, 0, 255));
    int mLocks = 0, mUnlocks = 0;
};

// Cursors need a video driver that has them, and a window the window system leaves at its size
// needs a real one: CTest runs the X11 suites under Xvfb.
using X11DisplayModeTest = DisplayModeTest;

TEST_F(X11DisplayModeTest, TheCursorIsMadeFromATexture)
{
    mDisplay->ShowMouseCursor(false);
    EXPECT_FALSE(mDisplay->IsShowingMouseCursor());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    mDisplay->ShowMouseCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    // A driver without cursors (the offscreen one) is left alone: the texture is not even read.
    ASSERT_NE(SDL_GetDefaultCursor(), nullptr)
        << "the video driver has no cursors: the X11 suites run under Xvfb with SDL_VIDEODRIVER=x11";
    auto texture = std::make_shared<TModeCursorTexture>();
    testing::internal::CaptureStderr();
    mData->SetCursor(texture, TPoint(3, 4));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture->mLocks, 1);
    EXPECT_EQ(texture->mUnlocks, 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    SDL_Cursor* made = SDL_GetCursor();

    // The platform ignores an empty texture; the display gives the system's cursor back.
    mData->SetCursor(nullptr, TPoint(0, 0));
    EXPECT_EQ(SDL_GetCursor(), made);
    mDisplay->SetCursor(nullptr, TPoint(0, 0));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    // A texture without pixels to read gives the system's cursor too.
    mDisplay->SetCursor(std::make_shared<TNullTexture>(), TPoint(0, 0));
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

// Asked for desktop fullscreen, a window that no window manager enlarges keeps its size while SDL
// reports the desktop's: Xvfb's screen is 1280 x 1024 with no other mode and no window manager.
// The picture must fit the 1024 x 768 the window really has, whole and letterboxed.
TEST_F(X11DisplayModeTest, TheLetterboxFollowsTheWindowsRealSizeNotTheDesktops)
{
    struct Case {
        const char* name;
        int width, height;
        bool letterbox;
        TRect picture; // in the real window
    };
    const Case cases[] = {
        {"no screen mode of the game's size", 1024, 768, false, TRect(0, 0, 1024, 768)},
        {"letterboxed, other proportions", 1000, 500, true, TRect(0, 128, 1024, 640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mData->SetDisplay(1024, 768, false, false, 0);
        testing::internal::CaptureStderr();
        mData->SetDisplay(unsigned(c.width), unsigned(c.height), true, c.letterbox, 0);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(mData->IsFullscreen());
        EXPECT_EQ(mDisplay->GetPictureRect(), c.picture);

        // A red 8 x 8 mark in each corner of the game's picture.
        const auto frame = Frame(
            [&c] {
                glEnable(GL_SCISSOR_TEST);
                glClearColor(1, 0, 0, 1);
                for (int x : {0, c.width - 8})
                    for (int y : {0, c.height - 8}) {
                        glScissor(x, y, 8, 8);
                        glClear(GL_COLOR_BUFFER_BIT);
                    }
                glDisable(GL_SCISSOR_TEST);
            },
            std::make_pair(1024, 768));
        // No events were handled since the switch (one could bring SDL word of the real size).
        int sdlWidth = 0, sdlHeight = 0;
        SDL_GL_GetDrawableSize(Window(), &sdlWidth, &sdlHeight);
        ASSERT_EQ(std::make_pair(sdlWidth, sdlHeight), std::make_pair(1280, 1024))
            << "SDL reports the desktop's size: the X11 suites run under Xvfb without a window manager";
        const TRect& p = c.picture;
        for (int x : {p.left + 3, p.right - 4})
            for (int y : {p.top + 3, p.bottom - 4})
                EXPECT_EQ(At(frame, x, y), kModeRed) << x << "," << y;
        EXPECT_EQ(At(frame, 512, (p.top + p.bottom) / 2), kModeWhite);
        if (p.top > 0) {
            for (int y : {0, p.top - 1, p.bottom, 767})
                EXPECT_EQ(At(frame, 512, y), kModeBlack) << y;
        }
    }
}

} // namespace
