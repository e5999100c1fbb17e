// TApplication: SDL start-up, the event loop with its frame tick, and the shutdown order.
#include "app/application.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/ranged_number.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/gl/gl_lock.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <SDL.h>

#include <cstdlib>

namespace CV50 {

namespace {

using AppClock = std::chrono::steady_clock;
constexpr auto kAppFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);
// The frames a run asked to quit after may be (0: never quit).
constexpr rangedNumber::sRange kFrameCount{0, 2147483647};

// Between two frames the main thread holds no GL lock: a hold left over would keep the loader
// thread from uploading until some later frame gives it up, if one ever does.
void AppCheckFrameBoundary()
{
    if (const TMutex* lock = qnGLLock(); lock && lock->GetHeldCount() > 0)
        qnProgrammingError(str::getFormatted("The main thread holds the GL lock between two frames (%d holds).",
                                             int(lock->GetHeldCount())));
}

} // namespace

TApplication::~TApplication()
{
    // Also reached when an exception ends the run, without the game's shutdown: the services
    // still go, before the window, so that no engine thread (sound, loader) outlives the run
    // and runs on while the process's statics are destroyed.
    if (mBootstrapper.GetPlatform())
        mBootstrapper.DestroyServices();
    TDisplay::DestroyInstance();
    // By subsystem: a process that started SDL's video itself (the tests) keeps it.
    if (mSdlStarted)
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

int TApplication::Run()
{
    if (const char* frames = std::getenv("FRYHAVEN_QUIT_AFTER_FRAMES"))
        mQuitAfterFrames = rangedNumber::ToInt(
            rangedNumber::Number(frames, rangedNumber::TPlace(str("FRYHAVEN_QUIT_AFTER_FRAMES")), kFrameCount,
                                 rangedNumber::eOutOfRange::kRefuse)
                .value_or(0));
    if (const char* report = std::getenv("FRYHAVEN_FRAME_REPORT")) {
        mFrameReport.reset(std::fopen(report, "w"));
        if (!mFrameReport)
            qnWriteDbg(str::getFormatted("ERROR: The frame report %s cannot be written.", str(report)));
    }

    // Closing the window is a request to the game, never an automatic quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        qnWriteDbg(str::getFormatted("ERROR: Cannot start SDL: %s", str(SDL_GetError())));
        return 1;
    }
    mSdlStarted = true;

    // The frame timer starts before launching: the first update measures from here.
    mTimeOfLastTickMs = TPlatformData::GetMsSinceStart();
    AppClock::time_point nextTick = AppClock::now() + kAppFramePeriod;

    // Without its resources, a display for its window or a usable user data folder the game
    // cannot run; the first two are told before the profile or the sound device is touched.
    if (TPlatformData::GetResourcesFolder().empty()) {
        qnWriteDbg(str::getFormatted("ERROR: The resources folder %s is missing.",
                                     str(TPlatformData::ExpectedResourcesFolder().c_str())));
        return 1;
    }
    const bool windowed = !TPlatform::IsEnabled(str(TPlatform::kCmdLineApp));
    if (windowed && !TDisplay::HasDisplay()) {
        qnWriteDbg("ERROR: There is no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                   "(SDL_VIDEODRIVER=offscreen runs the game headless).");
        return 1;
    }
    if (windowed && !TDisplay::GetInstance()->StartVideo())
        return 1;
    mBootstrapper.AssembleServices();
    if (!mBootstrapper.GetPlatformData()->IsUserDataUsable()) {
        mBootstrapper.DestroyServices();
        return 1;
    }
    if (windowed) {
        if (!TDisplay::GetInstance()->OpenWindow()) {
            mBootstrapper.DestroyServices();
            return 1;
        }
        // The window shows black while the game initialises.
        DrawIfRequested();
    }
    const bool started = mBootstrapper.GetPlatformData()->HandleAppStartup();
    // Events are handled only from here on, when the services and the game are ready. A game
    // that failed to start, or a command-line run, ends at once.
    if (mBootstrapper.GetPlatformData()->IsQuitRequested())
        Terminate();

    while (!mTerminated) {
        AppCheckFrameBoundary();
        // Every event that came in meanwhile is handled, in order, before the next frame: a
        // frame that takes longer than the tick period must not leave input waiting.
        HandlePendingEvents();
        if (mTerminated)
            break;
        const AppClock::time_point now = AppClock::now();
        if (now < nextTick) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTick - now);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())))
                HandleEvent(event);
        } else {
            Tick();
            // Ticks missed while the game was busy are skipped, not made up.
            nextTick += kAppFramePeriod;
            if (nextTick <= AppClock::now())
                nextTick = AppClock::now() + kAppFramePeriod;
        }
        if (!mTerminated)
            DrawIfRequested();
    }
    return started ? 0 : 1;
}

void TApplication::HandlePendingEvents()
{
    SDL_Event event;
    while (!mTerminated && SDL_PollEvent(&event))
        HandleEvent(event);
}

void TApplication::HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        RequestClose();
        return;
    }
    TDisplay* display = TDisplay::GetInstance();
    if (display->HasWindow() && display->GetInputView().HandleEvent(event, *mBootstrapper.GetPlatformData()))
        return;
    // Only the game window's events count: a windowless run reports no activation.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != TDisplay::GetInstance()->GetWindowId())
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        RequestClose();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        mBootstrapper.GetPlatformData()->HandleActivate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mBootstrapper.GetPlatformData()->HandleActivate(false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        TDisplay::GetInstance()->Redraw();
        break;
    default:
        break;
    }
}

void TApplication::Tick()
{
    const unsigned now = TPlatformData::GetMsSinceStart();
    TPlatform* platform = TPlatform::GetInstance();
    TPlatformData* data = platform ? platform->GetPlatformData() : nullptr;
    if (data && data->IsQuitRequested()) {
        Terminate();
    } else if (data) {
        data->HandleFrameUpdate(static_cast<float>(now - mTimeOfLastTickMs) / 1000.0f);
        if (mQuitAfterFrames > 0) {
            mLastUpdate = AppClock::now();
            if (mUpdates++ == 0)
                mFirstUpdate = mLastUpdate;
            if (mUpdates == mQuitAfterFrames)
                platform->Exit(0);
        }
    }
    mTimeOfLastTickMs = now;
}

void TApplication::DrawIfRequested()
{
    TDisplay* display = TDisplay::GetInstance();
    if (!display->TakeRedrawRequest() || !display->HasWindow())
        return;
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetPlatformData()) {
        platform->GetPlatformData()->HandleFrameDraw();
    } else if (display->MakeGLContextCurrent()) {
        TDisplay::ClearToBlack();
        TDisplay::ReleaseCurrentGLContext();
    }
    if (mQuitAfterFrames > 0 && !mFirstFrameChecked) {
        mFirstFrameChecked = true;
        qnWriteDbg(str::getFormatted("Frame check: first frame brightest %d", display->ReadBackBrightest()));
    }
    display->SwapBuffers();
    ReportFrameShown();
}

void TApplication::ReportFrameShown()
{
    ++mFramesShown;
    if (!mFrameReport)
        return;
    // One fixed-width line written over the last: a reader sees one count or the next.
    std::rewind(mFrameReport.get());
    std::fprintf(mFrameReport.get(), "%010d\n", mFramesShown);
    std::fflush(mFrameReport.get());
}

void TApplication::RequestClose()
{
    TPlatformData* data = mBootstrapper.GetPlatformData();
    if (data->IsQuitRequested()) {
        Terminate();
        return;
    }
    NotifyWindowScriptOfClose();
    data->SendEvent(MakeTEvent(TEvent::kCloseRequest, 0, TPoint(0, 0), 0));
}

void TApplication::NotifyWindowScriptOfClose()
{
    TWindowManager* windows = mBootstrapper.GetWindowManager();
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr)
        script->CloseRequested();
}

void TApplication::Terminate()
{
    mTerminated = true;
    if (mQuitAfterFrames > 0) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(mLastUpdate - mFirstUpdate);
        qnWriteDbg(str::getFormatted("Frame check: %d updates in %d ms", mUpdates, static_cast<int>(ms.count())));
    }
    NotifyWindowScriptOfClose();
    mBootstrapper.GetPlatformData()->HandleAppShutdown();
    mBootstrapper.DestroyServices();
    TDisplay::GetInstance()->CloseWindow();
}

} // namespace CV50
