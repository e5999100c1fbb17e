// TDisplay on SDL2: the window, its OpenGL 2.1 compatibility context and the loader's context.
#include "platform/display.h"

#include "core/debug.h"
#include "core/platform.h"
#include "platform/platform_data.h"

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace CV50 {

namespace {

TDisplay*& DisplayInstance()
{
    static TDisplay* display = nullptr;
    return display;
}

void DisplaySetContextAttributes()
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
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
}

void DisplayReportSdlError(const char* what)
{
    qnWriteDbg(str::getFormatted("ERROR: %s: %s", str(what), str(SDL_GetError())));
}

} // namespace

TDisplay* TDisplay::GetInstance()
{
    TDisplay*& display = DisplayInstance();
    if (!display)
        display = new TDisplay;
    return display;
}

void TDisplay::DestroyInstance()
{
    TDisplay*& display = DisplayInstance();
    delete display;
    display = nullptr;
}

TDisplay::~TDisplay()
{
    CloseWindow();
}

bool TDisplay::OpenWindow()
{
    if (mWindow)
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            DisplayReportSdlError("Cannot start the video system");
            mWindowState = EWindowState::kClosed;
            return false;
        }
        mStartedVideo = true;
    }
    DisplaySetContextAttributes();
    mWindow = SDL_CreateWindow(mTitle.get_utf8(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                               kDefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    mContext = mWindow ? SDL_GL_CreateContext(mWindow) : nullptr;
    if (!mContext) {
        DisplayReportSdlError("Cannot open the game window with an OpenGL 2.1 context");
        CloseWindow();
        mWindowState = EWindowState::kClosed;
        return false;
    }
    // The game window waits for the vertical retrace when the settings ask for it.
    if (TPlatform::IsEnabled(str(TPlatform::kVsyncWindowedMode)))
        SDL_GL_SetSwapInterval(1);

    // The loader's context is made here, on the main thread, while the window's is current.
    mLoaderSurface = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mLoaderSurface) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        mLoaderContext = SDL_GL_CreateContext(mLoaderSurface);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    }
    if (!mLoaderContext)
        DisplayReportSdlError("Cannot make the asset loader's OpenGL context");
    ReleaseCurrentGLContext();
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
    ReleaseCurrentGLContext();
    if (mLoaderContext)
        SDL_GL_DeleteContext(mLoaderContext);
    if (mLoaderSurface)
        SDL_DestroyWindow(mLoaderSurface);
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mLoaderContext = mContext = nullptr;
    mLoaderSurface = mWindow = nullptr;
    if (mStartedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mStartedVideo = false;
    mRedrawRequested = false;
}

uint32_t TDisplay::GetWindowId() const
{
    return mWindow ? SDL_GetWindowID(mWindow) : 0;
}

bool TDisplay::HasInputFocus() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool TDisplay::MakeGLContextCurrent()
{
    return mContext && SDL_GL_MakeCurrent(mWindow, mContext) == 0;
}

void TDisplay::ReleaseCurrentGLContext()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext())
        SDL_GL_MakeCurrent(nullptr, nullptr);
}

void TDisplay::ClearToBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glClear(GL_COLOR_BUFFER_BIT);
}

void TDisplay::SwapBuffers()
{
    if (!MakeGLContextCurrent())
        return;
    SDL_GL_SwapWindow(mWindow);
    ReleaseCurrentGLContext();
}

int TDisplay::ReadBackBrightest()
{
    if (!MakeGLContextCurrent())
        return -1;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    std::vector<unsigned char> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ReleaseCurrentGLContext();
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

bool TDisplay::MakeLoaderContextCurrent(bool waitForWindow, const std::atomic<bool>* stop)
{
    while (waitForWindow && mWindowState == EWindowState::kNotOpened) {
        if (stop && stop->load())
            return false;
        TPlatformData::Sleep(1);
    }
    if (mWindowState != EWindowState::kOpen || !mLoaderContext)
        return false;
    return SDL_GL_MakeCurrent(mLoaderSurface, mLoaderContext) == 0;
}

void TDisplay::ReleaseLoaderContext()
{
    if (mLoaderSurface && SDL_GL_GetCurrentContext() == mLoaderContext)
        SDL_GL_MakeCurrent(mLoaderSurface, nullptr);
    // SDL keeps per-thread data for threads it did not start until asked to free it.
    SDL_TLSCleanup();
}

} // namespace CV50
