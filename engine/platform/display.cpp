// TDisplay on SDL2: the window and its display modes, the OpenGL 2.1 compatibility context and
// the loader's context, letterboxing, fades and the cursor. Its GL calls and context switches, on
// either thread, hold the GL lock (render/gl/gl_lock.h).
#include "platform/display.h"

#include "core/debug.h"
#include "core/platform.h"
#include "platform/platform_data.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_letterbox.h"
#include "render/gl/gl_lock.h"
#include "render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace CV50 {

const TDisplay::TMode TDisplay::INVALID_DISPLAY_MODE{false, false, -1, -1, 0};

namespace {

constexpr auto kDisplayFadeOut = std::chrono::milliseconds(500);
constexpr auto kDisplayFadeIn = std::chrono::milliseconds(3000);

// The display, made by the first thread that asks for it: the loader thread's start-up may
// ask at the same time as the main thread.
std::atomic<TDisplay*>& DisplayInstance()
{
    static std::atomic<TDisplay*> display{nullptr};
    return display;
}

std::mutex& DisplayInstanceLock()
{
    static std::mutex lock;
    return lock;
}

void DisplaySetContextAttributes(int samples)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

void DisplayReportSdlError(const char* what)
{
    qnWriteDbg(str::getFormatted("ERROR: %s: %s", str(what), str(SDL_GetError())));
}

// Draws a quad in window pixels with texture coordinates from (0, 0) to (u, v); the caller
// sets colour and texturing.
void DisplayDrawQuad(float x0, float y0, float x1, float y1, float u = 1, float v = 1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(u, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(u, v);
    glVertex2f(x1, y1);
    glTexCoord2f(0, v);
    glVertex2f(x0, y1);
    glEnd();
}

// Sets up drawing in window pixels with GL's bottom-left origin, saving what it changes.
class TDisplayPixelSpace {
public:
    TDisplayPixelSpace(int width, int height)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        qnGLPushPixelSpace(width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }
    ~TDisplayPixelSpace()
    {
        qnGLPopPixelSpace();
        glPopAttrib();
    }
    TDisplayPixelSpace(const TDisplayPixelSpace&) = delete;
    TDisplayPixelSpace& operator=(const TDisplayPixelSpace&) = delete;
};

} // namespace

TDisplay* TDisplay::GetInstance()
{
    if (TDisplay* display = DisplayInstance().load())
        return display;
    std::lock_guard lock(DisplayInstanceLock());
    if (!DisplayInstance().load())
        DisplayInstance().store(new TDisplay);
    return DisplayInstance().load();
}

void TDisplay::DestroyInstance()
{
    // At the end, when no other thread asks for it any more.
    delete DisplayInstance().load();
    DisplayInstance().store(nullptr);
}

TDisplay::~TDisplay()
{
    CloseWindow();
}

bool TDisplay::CreateGameWindow(int samples)
{
    THoldMutex gl(qnGLLock());
    // A fullscreen window is made fullscreen from the start (some drivers never grow a surface).
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (TPlatform::IsEnabled(str(TPlatform::kCmdLineApp)) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (mMode.mFullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool share = SDL_GL_GetCurrentContext() != nullptr;
    // Fewer samples until the system offers a pixel format.
    for (int n = samples; n >= 0; n -= 2) {
        DisplaySetContextAttributes(n);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
        SDL_Window* window = SDL_CreateWindow(mTitle.get_utf8(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              mMode.Width(), mMode.Height(), flags);
        void* context = window ? SDL_GL_CreateContext(window) : nullptr;
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        if (context) {
            mWindow = window;
            mContext = context;
            mSamples = n;
            return true;
        }
        if (window)
            SDL_DestroyWindow(window);
        if (n == 0)
            break;
    }
    return false;
}

void TDisplay::DestroyGameWindow()
{
    THoldMutex gl(qnGLLock());
    TGLLetterbox::Set(nullptr, mMode.Width(), mMode.Height());
    mDesktopFullscreen = false;
    if (MakeGLContextCurrent())
        DeleteComposeObjects();
    ReleaseCurrentGLContext();
    if (mCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(mCursor);
        mCursor = nullptr;
    }
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mContext = nullptr;
    mWindow = nullptr;
}

bool TDisplay::HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

bool TDisplay::StartVideo()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            DisplayReportSdlError("Cannot start the video system");
            mWindowState = EWindowState::kClosed;
            return false;
        }
        mStartedVideo = true;
    }
    // A named display that cannot be reached makes SDL fall back to a driver that shows
    // nothing: unless that driver was asked for, the game would run unseen.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!chosen || !*chosen) && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        qnWriteDbg("ERROR: There is no display to show the game on: the display named by DISPLAY or WAYLAND_DISPLAY "
                   "cannot be reached (SDL_VIDEODRIVER=offscreen runs the game headless).");
        CloseWindow();
        mWindowState = EWindowState::kClosed;
        return false;
    }
    return true;
}

bool TDisplay::OpenWindow()
{
    if (mWindow)
        return true;
    if (!StartVideo())
        return false;
    ReleaseCurrentGLContext();
    if (!CreateGameWindow(mMode.mAntiAlias)) {
        DisplayReportSdlError("Cannot open the game window with an OpenGL 2.1 context");
        CloseWindow();
        mWindowState = EWindowState::kClosed;
        return false;
    }
    // The game window waits for the vertical retrace when the settings ask for it.
    if (TPlatform::IsEnabled(str(TPlatform::kVsyncWindowedMode)))
        SDL_GL_SetSwapInterval(1);

    // The loader's context is made here, on the main thread, while the window's is current.
    THoldMutex gl(qnGLLock());
    DisplaySetContextAttributes(0);
    mLoaderSurface = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mLoaderSurface) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        mLoaderContext = SDL_GL_CreateContext(mLoaderSurface);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    }
    if (!mLoaderContext)
        DisplayReportSdlError("Cannot make the asset loader's OpenGL context");
    ReleaseCurrentGLContext();
    UpdateDrawingSize();
    mWindowState = EWindowState::kOpen;
    // A window that appears shows a frame at once, before the game has run an update.
    mRedrawRequested = true;
    return true;
}

void TDisplay::CloseWindow()
{
    // The loader thread stops looking for its context before the context goes.
    if (mWindowState == EWindowState::kOpen)
        mWindowState = EWindowState::kClosed;
    THoldMutex gl(qnGLLock());
    ReleaseCurrentGLContext();
    if (mLoaderContext)
        SDL_GL_DeleteContext(mLoaderContext);
    if (mLoaderSurface)
        SDL_DestroyWindow(mLoaderSurface);
    mLoaderContext = nullptr;
    mLoaderSurface = nullptr;
    DestroyGameWindow();
    if (mStartedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mStartedVideo = false;
    mRedrawRequested = false;
    mFadingIn = false;
}

uint32_t TDisplay::GetWindowId() const
{
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}

bool TDisplay::HasInputFocus() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void TDisplay::MinimizeWindow()
{
    if (mWindow)
        SDL_MinimizeWindow(mWindow);
}

bool TDisplay::IsValidDisplayMode(const TMode& mode) const
{
    if (mode.mFullscreen || mode.mWidth == -1 || mode.mHeight == -1 || mInputView.IsFullscreenPendingOnActivate())
        return true;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(mWindow ? std::max(SDL_GetWindowDisplayIndex(mWindow), 0) : 0, &desktop) != 0)
        return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (mWindow)
        SDL_GetWindowBordersSize(mWindow, &top, &left, &bottom, &right);
    return mode.mWidth + left + right <= desktop.w && mode.mHeight + top + bottom <= desktop.h;
}

bool TDisplay::IsWindowedOK() const
{
    TMode windowed = mMode;
    windowed.mFullscreen = false;
    windowed.mWidth = mMode.Width();
    windowed.mHeight = mMode.Height();
    return IsValidDisplayMode(windowed);
}

void TDisplay::SetDisplayMode(const TMode& mode)
{
    if (!mWindow || !IsValidDisplayMode(mode))
        return;
    if (mMode.mFullscreen && mode.mFullscreen && mode.mWidth == mMode.mWidth && mode.mHeight == mMode.mHeight &&
        mode.mLetterbox == mMode.mLetterbox)
        return; // a change of anti-aliasing alone is ignored in fullscreen
    const bool fade = mMode.mFullscreen || mode.mFullscreen;
    if (fade)
        FadeOut();

    int samples = mode.mAntiAlias;
    if (samples != 0 && samples != 2 && samples != 4 && samples != 6) {
        qnWriteDbg(str::getFormatted("Invalud FSAA mode requested : %d", samples));
        samples = 0;
    }
    // A new sample count needs a new window and context; the new context shares the old one's
    // objects, so every texture stays valid.
    if (samples != mSamples) {
        THoldMutex gl(qnGLLock());
        SDL_Window* oldWindow = mWindow;
        void* oldContext = mContext;
        const int oldSamples = mSamples;
        SDL_GL_MakeCurrent(oldWindow, oldContext);
        const TMode previous = mMode;
        mMode = mode;
        mWindow = nullptr;
        mContext = nullptr;
        if (!CreateGameWindow(samples)) {
            mWindow = oldWindow;
            mContext = oldContext;
            mSamples = oldSamples;
            mMode = previous;
            ReleaseCurrentGLContext();
            qnWriteDbg(str("Failed to allocate valid pixel format!"));
            if (fade)
                StartFadeIn();
            return;
        }
        // The frame buffer object belonged to the old context alone.
        SDL_GL_MakeCurrent(oldWindow, oldContext);
        DeleteComposeObjects();
        SDL_GL_DeleteContext(oldContext);
        SDL_DestroyWindow(oldWindow);
        mMode = previous;
    }
    ApplyWindowPlacement(mode);

    if (THoldMutex gl(qnGLLock()); MakeGLContextCurrent()) {
        DeleteComposeObjects(); // made again at the new game size when needed
        if (mode.mFullscreen || TPlatform::IsEnabled(str(TPlatform::kVsyncWindowedMode)))
            SDL_GL_SetSwapInterval(1);
        if (mSamples > 0) {
            glEnable(GL_MULTISAMPLE);
            if (SDL_GL_ExtensionSupported("GL_NV_multisample_filter_hint"))
                glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_FASTEST);
        } else {
            glDisable(GL_MULTISAMPLE);
        }
        ReleaseCurrentGLContext();
    }
    mMode = mode;
    UpdateDrawingSize();
    mRedrawRequested = true;
    if (fade)
        StartFadeIn();
}

void TDisplay::StartFadeIn()
{
    mFadeInStart = mFadeClock();
    mFadingIn = true;
    mRedrawRequested = true;
}

void TDisplay::ApplyWindowPlacement(const TMode& mode)
{
    mDesktopFullscreen = false;
    if (!mode.mFullscreen) {
        SDL_SetWindowFullscreen(mWindow, 0);
        SDL_SetWindowSize(mWindow, mode.Width(), mode.Height());
        SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        if (!TPlatform::IsEnabled(str(TPlatform::kCmdLineApp)))
            SDL_ShowWindow(mWindow);
        return;
    }
    if (!mode.mLetterbox) {
        // Exact fullscreen: a screen mode of exactly the game's size, 32 bits per pixel preferred.
        const int index = std::max(SDL_GetWindowDisplayIndex(mWindow), 0);
        SDL_DisplayMode chosen{};
        bool found = false;
        // The desktop's own mode counts too (some drivers list no others).
        for (int i = -1, n = SDL_GetNumDisplayModes(index); i < n; ++i) {
            SDL_DisplayMode candidate;
            if ((i < 0 ? SDL_GetDesktopDisplayMode(index, &candidate) : SDL_GetDisplayMode(index, i, &candidate)) != 0 ||
                candidate.w != mode.Width() || candidate.h != mode.Height())
                continue;
            if (!found || (SDL_BITSPERPIXEL(candidate.format) >= 24 && SDL_BITSPERPIXEL(chosen.format) < 24))
                chosen = candidate;
            found = true;
        }
        if (found) {
            SDL_SetWindowSize(mWindow, chosen.w, chosen.h);
            if (SDL_SetWindowDisplayMode(mWindow, &chosen) == 0 &&
                SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) == 0)
                return;
        }
        qnWriteDbg(str::getFormatted("No screen mode of %d x %d: fullscreen on the desktop's mode instead",
                                     mode.Width(), mode.Height()));
    }
    // Desktop fullscreen; the picture is letterboxed into the window.
    if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        DisplayReportSdlError("Cannot switch to fullscreen");
    else
        mDesktopFullscreen = true;
}

void TDisplay::UpdateDrawingSize()
{
    // The window's size may follow later (window systems resize asynchronously) or never (SDL
    // reports the desktop's size for a desktop-fullscreen window that no window manager
    // enlarged), so the drawable is measured now and again whenever a frame starts, and the
    // picture's rectangle is worked out afresh for each frame and each pointer event.
    TGLLetterbox::Set(mDesktopFullscreen ? mWindow : nullptr, mMode.Width(), mMode.Height());
    if (mDesktopFullscreen && MakeGLContextCurrent())
        ReleaseCurrentGLContext();
}

TRect TDisplay::GetPictureRect() const
{
    int width = 0, height = 0;
    TGLLetterbox::GetDrawableSize(mWindow, width, height);
    const int gameWidth = mMode.Width(), gameHeight = mMode.Height();
    if (width <= 0 || height <= 0 || (width == gameWidth && height == gameHeight))
        return TRect(0, 0, std::max(width, 0), std::max(height, 0));
    // Scaled to fit with the game's proportions, centred.
    const double scale = std::min(double(width) / gameWidth, double(height) / gameHeight);
    const int pictureWidth = int(std::lround(gameWidth * scale)), pictureHeight = int(std::lround(gameHeight * scale));
    const int left = (width - pictureWidth) / 2, top = (height - pictureHeight) / 2;
    return TRect(left, top, left + pictureWidth, top + pictureHeight);
}

TPoint TDisplay::WindowToGame(int x, int y) const
{
    const TRect picture = GetPictureRect();
    const int pictureWidth = picture.right - picture.left, pictureHeight = picture.bottom - picture.top;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return TPoint(x, y);
    const double gx = double(x - picture.left) * mMode.Width() / pictureWidth;
    const double gy = double(y - picture.top) * mMode.Height() / pictureHeight;
    return TPoint(int(std::trunc(gx)), int(std::trunc(gy)));
}

void TDisplay::GetDrawingSize(SDL_Window* window, unsigned& width, unsigned& height)
{
    TGLLetterbox::GetDrawingSize(window, width, height);
}

bool TDisplay::MakeGLContextCurrent()
{
    THoldMutex gl(qnGLLock());
    if (!mContext || SDL_GL_MakeCurrent(mWindow, mContext) != 0)
        return false;
    // Each frame starts here: the letterbox follows the drawable's size as it is now.
    TGLLetterbox::MeasureDrawable();
    return true;
}

void TDisplay::ReleaseCurrentGLContext()
{
    THoldMutex gl(qnGLLock());
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(nullptr, nullptr);
}

void TDisplay::ClearToBlack()
{
    THoldMutex gl(qnGLLock());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glClear(GL_COLOR_BUFFER_BIT);
}

void TDisplay::ComposeFrame()
{
    THoldMutex gl(qnGLLock());
    if (!mWindow || TGLLetterbox::GetWindow() != mWindow)
        return;
    // The game drew its picture at its own size in the bottom-left corner of the buffer; it is
    // copied out (resolving multisampling), the buffer cleared, and the copy scaled into the
    // letterbox rectangle.
    int width = 0, height = 0;
    TGLLetterbox::GetDrawableSize(mWindow, width, height);
    // A buffer of the game's own size already shows the picture where it belongs: copying it
    // out and back would only cost three full-screen passes a frame (much of an idle frame on a
    // software rasteriser).
    if (width == mMode.Width() && height == mMode.Height())
        return;
    const int gameWidth = std::min(mMode.Width(), width), gameHeight = std::min(mMode.Height(), height);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    if (!mComposeTexture) {
        glGenTextures(1, &mComposeTexture);
        glBindTexture(GL_TEXTURE_2D, mComposeTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mMode.Width(), mMode.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &mComposeFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mComposeFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mComposeTexture, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mComposeFramebuffer);
    glBlitFramebuffer(0, 0, gameWidth, gameHeight, 0, 0, gameWidth, gameHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    {
        TDisplayPixelSpace space(width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mComposeTexture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        const TRect picture = GetPictureRect();
        const float u = float(gameWidth) / mMode.Width(), v = float(gameHeight) / mMode.Height();
        // GL rows count from the bottom.
        DisplayDrawQuad(float(picture.left), float(height - picture.bottom), float(picture.right),
                        float(height - picture.top), u, v);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
}

void TDisplay::DeleteComposeObjects()
{
    if (mComposeFramebuffer)
        glDeleteFramebuffers(1, &mComposeFramebuffer);
    if (mComposeTexture)
        glDeleteTextures(1, &mComposeTexture);
    mComposeFramebuffer = 0;
    mComposeTexture = 0;
}

float TDisplay::GetFadeLevel() const
{
    if (!mFadingIn)
        return 0.0f;
    const auto elapsed = mFadeClock() - mFadeInStart;
    const float level = 1.0f - std::chrono::duration<float>(elapsed).count() /
                                   std::chrono::duration<float>(kDisplayFadeIn).count();
    return std::clamp(level, 0.0f, 1.0f);
}

void TDisplay::DrawBlack(float alpha)
{
    THoldMutex gl(qnGLLock());
    int width = 0, height = 0;
    TGLLetterbox::GetDrawableSize(mWindow, width, height);
    TDisplayPixelSpace space(width, height);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, alpha);
    DisplayDrawQuad(0, 0, float(width), float(height));
}

void TDisplay::DrawFadeOverlay()
{
    const float level = GetFadeLevel();
    if (level <= 0.0f) {
        mFadingIn = false;
        return;
    }
    if (mWindow)
        DrawBlack(level);
}

void TDisplay::FadeOut()
{
    if (!MakeGLContextCurrent())
        return;
    // Each step darkens whatever the buffers show a little more; the last one is black. The
    // other threads get GL between the steps.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed >= kDisplayFadeOut)
            break;
        {
            THoldMutex gl(qnGLLock());
            DrawBlack(0.15f);
            SDL_GL_SwapWindow(mWindow);
        }
        SDL_Delay(16);
    }
    THoldMutex gl(qnGLLock());
    ClearToBlack();
    SDL_GL_SwapWindow(mWindow);
    ReleaseCurrentGLContext();
}

void TDisplay::SwapBuffers()
{
    {
        THoldMutex gl(qnGLLock());
        if (!MakeGLContextCurrent())
            return;
        ComposeFrame();
        DrawFadeOverlay();
    }
    // The rasteriser finishes the frame while the loader thread may upload; the swap then only
    // presents it.
    qnGLFinishOutsideLock();
    THoldMutex gl(qnGLLock());
    SDL_GL_SwapWindow(mWindow);
    ReleaseCurrentGLContext();
}

int TDisplay::ReadBackBrightest()
{
    THoldMutex gl(qnGLLock());
    if (!MakeGLContextCurrent())
        return -1;
    int width = 0, height = 0;
    TGLLetterbox::GetDrawableSize(mWindow, width, height);
    std::vector<unsigned char> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ReleaseCurrentGLContext();
    gl.Release();
    int brightest = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        brightest = std::max({brightest, int(pixels[i]), int(pixels[i + 1]), int(pixels[i + 2])});
    return brightest;
}

bool TDisplay::TakeRedrawRequest()
{
    const bool requested = mRedrawRequested;
    mRedrawRequested = false;
    return requested;
}

void TDisplay::SetWindowTitle(const str& title)
{
    mTitle = title;
    if (mWindow)
        SDL_SetWindowTitle(mWindow, mTitle.get_utf8());
}

void TDisplay::SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot)
{
    // A video driver without a default cursor (the offscreen one) shows no cursors at all.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetDefaultCursor())
        return;
    SDL_Cursor* cursor = nullptr;
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch, TTexture::kLockRead)) {
        // The locked pixels are 32-bit ARGB words, pitch in pixels.
        const int width = int(texture->GetWidth()), height = int(texture->GetHeight());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch * 4),
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            cursor = SDL_CreateColorCursor(surface, std::clamp(hotSpot.x, 0, std::max(width - 1, 0)),
                                           std::clamp(hotSpot.y, 0, std::max(height - 1, 0)));
            SDL_FreeSurface(surface);
        }
        texture->Unlock();
        if (!cursor)
            DisplayReportSdlError("Cannot make the mouse cursor");
    }
    SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
    if (mCursor)
        SDL_FreeCursor(mCursor);
    mCursor = cursor;
}

void TDisplay::SetMousePosition(const TPoint& point)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WarpMouseGlobal(point.x, point.y);
}

void TDisplay::BringDisplayToFront()
{
    if (mWindow)
        SDL_RaiseWindow(mWindow);
}

bool TDisplay::GetDisplayModes(TDisplayModeList* list) const
{
    if (!list)
        return false;
    list->clear();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    const int display = mWindow ? std::max(SDL_GetWindowDisplayIndex(mWindow), 0) : 0;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) > 8)
            list->insert(TDisplayMode{mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format))});
    }
    return true;
}

void TDisplay::ShowMouseCursor(bool show)
{
    mCursorVisible = show;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool TDisplay::MakeLoaderContextCurrent(bool waitForWindow, const std::atomic<bool>* stop)
{
    while (waitForWindow && mWindowState == EWindowState::kNotOpened) {
        if (stop && stop->load())
            return false;
        TPlatformData::Sleep(1);
    }
    if (mWindowState != EWindowState::kOpen || !mLoaderContext)
        return false;
    THoldMutex gl(qnGLLock());
    return SDL_GL_MakeCurrent(mLoaderSurface, mLoaderContext) == 0;
}

void TDisplay::ReleaseLoaderContext()
{
    if (mLoaderSurface && SDL_GL_GetCurrentContext() == mLoaderContext) {
        THoldMutex gl(qnGLLock());
        SDL_GL_MakeCurrent(mLoaderSurface, nullptr);
    }
    // SDL keeps per-thread data for threads it did not start until asked to free it.
    SDL_TLSCleanup();
}

} // namespace CV50
