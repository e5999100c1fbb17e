// TDisplay: the game's window, its display mode and its OpenGL contexts on SDL2. It opens one
// window with an OpenGL 2.1 compatibility context for all main-thread drawing, plus a second
// context sharing objects with it for the asset-loader thread (bound to a hidden 1 by 1 window of
// its own, so that no surface is ever current on two threads). Display modes: a window of the
// game's size, exact fullscreen (a screen mode of the game's size) or desktop fullscreen with the
// picture letterboxed (scaled to fit, centred, black bars); anti-aliasing falls back to fewer
// samples; switches to or from fullscreen fade to black and back. It also keeps the mouse cursor
// and the input view.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "platform/key_input_view.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

struct SDL_Window;
struct SDL_Cursor;

namespace CV50 {

class TTexture;

// A screen mode the desktop offers.
struct TDisplayMode {
    int mWidth = 0;
    int mHeight = 0;
    int mBitsPerPixel = 0;
    // Modes count as equal when width x height x bits per pixel is.
    bool operator<(const TDisplayMode& other) const
    {
        return int64_t(mWidth) * mHeight * mBitsPerPixel < int64_t(other.mWidth) * other.mHeight * other.mBitsPerPixel;
    }
};
using TDisplayModeList = std::set<TDisplayMode>;

class TDisplay {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    // A display mode: -1 for the width or height means the default 1024 by 768; anti-alias is
    // the number of samples per pixel (0, 2, 4 or 6).
    struct TMode {
        bool mFullscreen = false;
        bool mLetterbox = false; // fullscreen on the desktop's mode with the picture letterboxed
        int mWidth = -1;
        int mHeight = -1;
        int mAntiAlias = 0;

        int Width() const { return mWidth == -1 ? kDefaultWidth : mWidth; }
        int Height() const { return mHeight == -1 ? kDefaultHeight : mHeight; }
    };
    static const TMode INVALID_DISPLAY_MODE;

    // The display, created by the first call; it has no window until OpenWindow.
    static TDisplay* GetInstance();
    // Closes the window and deletes the display; the next GetInstance makes a fresh one.
    static void DestroyInstance();

    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // Whether a window can be shown without asking the video system: a display is named
    // (DISPLAY or WAYLAND_DISPLAY) or a video driver is chosen (SDL_VIDEODRIVER, such as
    // "offscreen" for a headless run). Without either SDL would fall back to its offscreen
    // driver and run the game unseen.
    static bool HasDisplay();
    // Starts the video system, unless it runs already, and checks that its driver shows the
    // game: a named display that cannot be reached makes SDL fall back to one that shows
    // nothing. False, with an "ERROR: " line, when it cannot start or would show nothing.
    bool StartVideo();
    // Starts the video system (StartVideo) and opens the window in the current mode's size with
    // its context and the loader's shared context (none is left current). False, with an
    // "ERROR: " line, when the video system, the window or its context fails.
    bool OpenWindow();
    void CloseWindow();
    bool HasWindow() const { return mWindow != nullptr; }
    // The SDL id of the game window (0 without one), to route window events.
    uint32_t GetWindowId() const;
    bool HasInputFocus() const;
    void MinimizeWindow();

    // Applies a mode to the open window (nothing without one, or for a window that does not fit
    // the desktop). A switch to or from fullscreen fades to black first and back in afterwards.
    // The mode is recorded as asked, also when fewer anti-alias samples were obtained. Objects of
    // the old context (textures) stay valid when a new context is needed.
    void SetDisplayMode(const TMode& mode);
    const TMode& GetDisplayMode() const { return mMode; }
    bool IsValidDisplayMode(const TMode& mode) const;
    // True when a window of the current mode's size fits the desktop.
    bool IsWindowedOK() const;
    // The anti-alias samples the window's pixel format has.
    int GetObtainedSamples() const { return mSamples; }

    // Where the game's picture lies in the window, in window pixels: the whole window, or the
    // centred letterbox rectangle.
    TRect GetPictureRect() const;
    // A point in window pixels as a point of the game's picture (truncated toward zero).
    TPoint WindowToGame(int x, int y) const;
    // The size the game draws at on the given window: the game's size for the letterboxed game
    // window, else the window's drawable size. Any thread.
    static void GetDrawingSize(SDL_Window* window, unsigned& width, unsigned& height);

    // Main thread: makes the window's context current (false without one) or releases the
    // thread's current context.
    bool MakeGLContextCurrent();
    static void ReleaseCurrentGLContext();

    // Clears the current drawing buffer to opaque black (the picture before the game draws).
    static void ClearToBlack();
    // With the window's context current: scales the game's picture into the letterbox
    // rectangle with black bars around it (nothing to do otherwise).
    void ComposeFrame();
    // With the window's context current: darkens the frame while the screen fades back in.
    void DrawFadeOverlay();
    // How dark the fade-in still is: 1 black, 0 done.
    float GetFadeLevel() const;
    // The clock the fade-in is measured on (the monotonic clock unless a test sets its own).
    using TFadeClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetFadeClock(TFadeClock clock) { mFadeClock = std::move(clock); }
    // Composes and presents the frame drawn into the back buffer; leaves no context current.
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

    // The mouse cursor: the texture's picture with the hot spot in pixels from its top left;
    // an empty texture gives the system's cursor back.
    void SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot);
    void ShowMouseCursor(bool show);
    bool IsShowingMouseCursor() const { return mCursorVisible; }
    // Moves the system pointer to a point of the desktop, without conversion.
    void SetMousePosition(const TPoint& point);
    // Raises the window and gives it the keyboard.
    void BringDisplayToFront();
    // Input events waiting in the queue stay where they are on this platform.
    void ClearAllInputEvents() {}
    // The screen modes of the window's display (of the first display without a window) deeper
    // than 8 bits per pixel; false with a null list.
    bool GetDisplayModes(TDisplayModeList* list) const;

    TKeyInputView& GetInputView() { return mInputView; }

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

    // Makes the game window and its context with the most samples up to the given number that
    // the system offers, sharing objects with the context current on the thread (if any).
    bool CreateGameWindow(int samples);
    void DestroyGameWindow();
    // Windowed, exact fullscreen, or desktop fullscreen (also when no exact mode exists).
    void ApplyWindowPlacement(const TMode& mode);
    void UpdateDrawingSize();
    // Darkens the screen to black over half a second.
    void FadeOut();
    // The screen fades back in over three seconds, frame by frame.
    void StartFadeIn();
    void DrawBlack(float alpha);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    SDL_Window* mLoaderSurface = nullptr;
    void* mLoaderContext = nullptr;
    std::atomic<EWindowState> mWindowState{EWindowState::kNotOpened};
    bool mStartedVideo = false;
    bool mRedrawRequested = false;
    str mTitle;

    TMode mMode = INVALID_DISPLAY_MODE;
    int mSamples = 0;
    bool mDesktopFullscreen = false;
    // The letterboxed picture's copy (main context only); needs that context current to delete.
    void DeleteComposeObjects();
    unsigned mComposeTexture = 0;
    unsigned mComposeFramebuffer = 0;
    std::chrono::steady_clock::time_point mFadeInStart;
    bool mFadingIn = false;
    TFadeClock mFadeClock = std::chrono::steady_clock::now;

    SDL_Cursor* mCursor = nullptr;
    bool mCursorVisible = true;
    TKeyInputView mInputView;
};

} // namespace CV50
