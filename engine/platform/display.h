// TDisplay: the game's window and its OpenGL contexts on SDL2. It opens one window of
// 1024 by 768 pixels with an OpenGL 2.1 compatibility context for all main-thread drawing,
// plus a second context sharing objects with it for the asset-loader thread (bound to a
// hidden 1 by 1 window of its own, so that no surface is ever current on two threads).
// Display modes and fullscreen are not handled here yet. Depends on SDL2 and OpenGL.
#pragma once
#include "core/str.h"

#include <atomic>
#include <cstdint>

struct SDL_Window;

namespace CV50 {

class TDisplay {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    // The display, created by the first call; it has no window until OpenWindow.
    static TDisplay* GetInstance();
    // Closes the window and deletes the display; the next GetInstance makes a fresh one.
    static void DestroyInstance();

    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // Opens the window with its context and the loader's shared context (none is left
    // current). False, with an "ERROR: " line, when the window or its context cannot be made.
    bool OpenWindow();
    void CloseWindow();
    bool HasWindow() const { return mWindow != nullptr; }
    // The SDL id of the game window (0 without one), to route window events.
    uint32_t GetWindowId() const;
    bool HasInputFocus() const;

    // Main thread: makes the window's context current (false without one) or releases the
    // thread's current context.
    bool MakeGLContextCurrent();
    static void ReleaseCurrentGLContext();

    // Clears the current drawing buffer to opaque black (the picture before the game draws).
    static void ClearToBlack();
    // Presents the frame drawn into the back buffer; leaves no context current.
    void SwapBuffers();
    // The largest red, green or blue value (0 to 255) in the back buffer, -1 without a window.
    // For start-up checks of the first frame; leaves no context current.
    int ReadBackBrightest();

    // Asks for the window to be drawn; TakeRedrawRequest answers and clears the request.
    void Redraw() { mRedrawRequested = true; }
    bool TakeRedrawRequest();

    // Kept when there is no window yet and applied when it opens.
    void SetWindowTitle(const str& title);
    const str& GetWindowTitle() const { return mTitle; }

    // The asset-loader thread's side. Waits (1 ms steps) until the window's shared context
    // exists or opening it failed or was skipped; with waitForWindow false it does not wait.
    // Then makes the loader context current on the calling thread; false when there is none.
    // A set stop flag ends the wait with false.
    bool MakeLoaderContextCurrent(bool waitForWindow, const std::atomic<bool>* stop = nullptr);
    // Releases the loader context and SDL's data for the calling thread.
    void ReleaseLoaderContext();

private:
    TDisplay() = default;
    ~TDisplay();

    // The window's state as the loader thread sees it.
    enum class EWindowState { kNotOpened, kOpen, kClosed };

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    SDL_Window* mLoaderSurface = nullptr;
    void* mLoaderContext = nullptr;
    std::atomic<EWindowState> mWindowState{EWindowState::kNotOpened};
    bool mStartedVideo = false;
    bool mRedrawRequested = false;
    str mTitle;
};

} // namespace CV50
