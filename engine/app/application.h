// TApplication: the desktop application around the engine, on SDL2. It assembles the engine's
// services, opens the game window (unless "nowindow" is enabled), runs the game's init, then
// drives the game from an event loop with a frame tick every 1/60 s on the monotonic clock (each
// tick updates, then the window is drawn), and on quitting runs the game's shutdown and tears the
// engine down. The window's close button asks the game to quit (a close-request event); the
// application ends on the first tick after the quit flag is set. For start-up checks, the
// environment variable FRYHAVEN_QUIT_AFTER_FRAMES=N makes it report how bright the first frame is,
// quit after N updates and report how long they took. For programs that watch it (the tests
// that drive it under X), FRYHAVEN_FRAME_REPORT=file makes it keep in that file the number of
// frames it has shown.
#pragma once
#include "app/bootstrapper.h"

#include <chrono>
#include <cstdio>
#include <memory>

union SDL_Event;

namespace CV50 {

class TApplication {
public:
    TApplication() = default;
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Runs the application to its end; the process's exit code.
    int Run();

private:
    // Handles every event waiting in SDL's queue, oldest first.
    void HandlePendingEvents();
    void HandleEvent(const SDL_Event& event);
    // The tick of the frame timer: quit when asked to, else one update with the time since
    // the previous tick.
    void Tick();
    // Draws and presents the window when a redraw was asked for.
    void DrawIfRequested();
    // The window's close button or the system's quit request.
    void RequestClose();
    // Tells the window script that the window closes (it stops a playing movie).
    void NotifyWindowScriptOfClose();
    // Game shutdown, then the engine's teardown.
    void Terminate();

    TBootstrapper mBootstrapper;
    bool mSdlStarted = false;
    bool mTerminated = false;
    unsigned mTimeOfLastTickMs = 0;

    // Frames shown, kept in the frame report file (FRYHAVEN_FRAME_REPORT) when there is one.
    void ReportFrameShown();
    int mFramesShown = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> mFrameReport{nullptr, &std::fclose};

    // Start-up check (FRYHAVEN_QUIT_AFTER_FRAMES).
    int mQuitAfterFrames = 0;
    int mUpdates = 0;
    bool mFirstFrameChecked = false;
    std::chrono::steady_clock::time_point mFirstUpdate;
    std::chrono::steady_clock::time_point mLastUpdate;
};

} // namespace CV50
