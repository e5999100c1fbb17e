// TPlatformData: the Linux platform layer behind the engine's platform facade. It holds the
// quit flag, the resources and data folders, the platform's
// random generator and the per-frame task list; it carries the application's start-up, frames,
// events, activation and shutdown to the game's callbacks (gGameRoutines) with the display's
// OpenGL context current, opens web pages and prepares the asset-loader thread's context.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/random.h"
#include "core/str.h"
#include "core/task.h"
#include "render/loader.h"
#include "text/font_data.h"

namespace CV50 {

class TTexture;

class TPlatformData {
public:
    // Seeds the C library's generator, makes the resources folder the working directory, starts
    // the millisecond clock and works out the data folders, named after the publisher and the
    // game (an empty name falls back to the default, with a warning).
    TPlatformData(const char* publisher, const char* gameName);
    ~TPlatformData();

    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    // The core's monotonic clock and sleep (core/monotonic_time.h).
    static unsigned int GetMsSinceStart();
    unsigned int GetTime() const { return GetMsSinceStart(); }
    static void Sleep(unsigned int ms);

    // Asks the application to quit; the flag is never cleared. The code is not used.
    void Exit(int code);
    bool IsQuitRequested() const { return mQuit.load(); }

    // The folder "resources" beside the executable, or the override; empty when it does not exist.
    static std::string GetResourcesFolder();
    // The folder GetResourcesFolder looks for, whether or not it exists (empty when the
    // executable's folder is unknown).
    static std::string ExpectedResourcesFolder();
    // Replaces the executable's folder (for tests and tools run from elsewhere); empty clears it.
    static void SetResourcesFolder(const std::string& folder);

    // Absolute paths without a trailing slash.
    const char* GetUserDataDir() const { return mUserDataDir.c_str(); }
    const char* GetCommonDataDir() const { return mCommonDataDir.c_str(); }
    const char* GetDesktopDir() const { return mDesktopDir.c_str(); }
    // The application's name, lower-cased, and its version, both from the build.
    static str GetProductName();
    static str GetVersion();
    // True when the user data folder exists and may be read and written; the reason goes to the
    // debug output once when it may not.
    bool IsUserDataUsable() const;

    TRandom& GetRandom() { return mRandom; }
    TTaskList& GetTaskList() { return mTaskList; }
    // The engine's fonts, loaded once by name and kept until teardown.
    TFontData& GetFontData() { return mFontData; }
    // Absolute pointer positions; the only mode of this platform.
    int GetCursorMode() const { return 0; }

    // The application's side, each with the display's context current and none current after
    // (also when a game callback throws). Start-up runs the game's init callback and asks to
    // quit when it fails or when "nowindow" is exactly "1"; shutdown runs the game's shutdown.
    // False when the game's init callback failed.
    bool HandleAppStartup();
    void HandleAppShutdown();
    // One frame update: the per-frame tasks, the game's update, then a redraw request.
    void HandleFrameUpdate(float seconds);
    // One frame draw: the game's drawing once an update has run, opaque black before.
    void HandleFrameDraw();
    // Hands the event to the game's event callback; its answer is not used.
    void SendEvent(const TEvent& event);
    // Reports a change of activation to the game once (an unchanged state is ignored).
    void HandleActivate(bool active);
    // True while the game window has the input focus.
    bool IsForeground() const;

    // The facade's configuration hook: "windowtitle" becomes the window title (marked in
    // cheat mode); other keys are ignored.
    void HandleSetConfig(const str& key, const str& value);

    // Opens an http or https address in the desktop's browser ("xdg-open" with the address as
    // its one argument, never through a shell). Anything else is refused with an "ERROR: " line.
    // False when the address was refused or the launcher could not be started.
    bool OpenBrowser(const char* url);
    // An absolute http or https address with a host, made only of the characters a web address
    // may hold, and none that a shell or a launcher script could read as syntax (white space,
    // quotes, back-quote, back-slash, "$", ";", "|", "<", ">", controls, non-ASCII).
    static bool IsWebAddress(const char* url);
    // Starts a program from an argument vector (argv[0] is looked up on the PATH); true when it
    // started. Replaceable for tests; an empty launcher restores the default.
    using TLauncher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(TLauncher launcher);

    // The display's mode. A window that does not fit the desktop becomes fullscreen instead.
    // Anti-alias is the number of samples per pixel (0, 2, 4 or 6).
    void SetDisplay(unsigned width, unsigned height, bool fullscreen, bool letterbox, int antiAlias);
    // The current mode; any output may be null.
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen, bool* letterbox, int* antiAlias) const;
    // False, changing nothing, when a window is asked for and does not fit the desktop.
    bool SetFullscreen(bool fullscreen);
    bool SetLetterbox(bool letterbox);
    bool IsWindowedOK() const;
    bool IsFullscreen() const;
    bool IsLetterbox() const;
    // The texture becomes the mouse cursor; an empty texture is ignored.
    void SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot);

    // The clipboard is not supported on this platform.
    // The desktop's clipboard (SDL's); false and the empty text without a video system.
    bool StringToClipboard(const str& text);
    str StringFromClipboard();

    // On the asset-loader thread, first: waits 1 s, then for the window's shared context
    // (unless the program runs without a window), makes it current on the thread, waits for
    // the renderer's back end and makes the thread's frame buffer. False when there is no
    // context for it or the exit flag is set during a wait; the loader then loads nothing.
    static bool InitializeLoadThread(const std::atomic<bool>* exitFlag = nullptr);
    // On the asset-loader thread, last: deletes its frame buffer and releases its context.
    static void FinalizeLoadThread();
    // The two above and the GL fence (qnGLSetFence), as the asset-loader thread's context.
    static TLoader::TThreadContext LoaderThreadContext();

private:
    void GetUserCommonAndDesktopDirs(const char* publisher, const char* gameName);

    TRandom mRandom;
    TTaskList mTaskList;
    TFontData mFontData;
    // The texture shown as the mouse cursor, kept alive while it is.
    std::shared_ptr<TTexture> mCursorTexture;
    std::atomic<bool> mQuit{false};
    bool mActive = false;
    bool mUpdateHasBeenCalled = false;
    std::string mUserDataDir;
    std::string mCommonDataDir;
    std::string mDesktopDir;
};

// Makes the resources folder the working directory (when there is one).
void qnPlatformEarlySetup();

} // namespace CV50
