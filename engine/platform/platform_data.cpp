// TPlatformData on Linux: steady_clock time, XDG data folders, the executable's resources
// folder, the game callbacks around the display's context, web pages through xdg-open.
#include "platform/platform_data.h"
#include "text/mini_vec_draw.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <thread>

#include "core/debug.h"
#include "core/monotonic_time.h"
#include "core/platform.h"
#include "fs/regular_file.h"
#include "online/simple_http.h"
#include "platform/bundle_info.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_renderer_impl.h"
#include "render/gl/gl_lock.h"
#include "sound/sound_manager.h"

#include <SDL.h>

// Ties the engine to a Linux desktop. Constructing TPlatformData enters the resources folder, then
// works out and creates the data folders; a folder given to SetResourcesFolder must therefore be
// set before that to affect the working directory. Afterwards the Handle methods and SendEvent
// carry start-up, frames, events and shutdown to the callbacks in gGameRoutines, each inside a
// TPlatformGLScope. Changes of display mode go through SetDisplay, and web pages pass IsWebAddress
// before a launcher sees them. The resources override and the launcher are function-local statics
// shared by the whole process, not members.
extern char** environ;

namespace CV50 {

namespace {

constexpr const char* kPlatformDefaultGameName = "Corvane App";
constexpr const char* kPlatformDefaultPublisher = "Quarnel";

// Function-local, so it is built on first use and can be set before a TPlatformData exists. Empty
// means that no override is set.
std::string& PlatformResourcesOverride()
{
    static std::string folder;
    return folder;
}

bool PlatformIsFolder(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PlatformHomeFolder()
{
    // An empty HOME is treated like an unset one. The user database comes next, and /tmp is the
    // last resort, so the result is never empty unless that database holds an empty path.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder from the environment; relative values are invalid and ignored.
std::string PlatformXdgFolder(const char* variable, const char* fallbackUnderHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    return PlatformHomeFolder() + "/" + fallbackUnderHome;
}

// Creates the folder and any missing parents with mode 0755. Failures are not reported: the
// path is used all the same and writing into it fails later with its own message.
void PlatformMakeFolders(const std::string& path)
{
    // The search starts at 1 to skip the leading slash. For "/home/a/x" it makes "/home", then
    // "/home/a", and the call after the loop makes the full path. Folders that exist already just
    // make mkdir fail, which is harmless here.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        mkdir(path.substr(0, pos).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// The desktop from "user-dirs.dirs" (XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path),
// else ~/Desktop.
std::string PlatformDesktopFolder()
{
    const std::string home = PlatformHomeFolder();
    std::istringstream dirs(ReadRegularFile((PlatformXdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs").c_str()));
    const std::string key = "XDG_DESKTOP_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The size test rejects a line that is the key alone: its opening quote is also its last
        // character, and the length worked out below would wrap around.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The five characters of "$HOME" give way to the home folder, so "$HOME/Desk" becomes
        // "/home/a/Desk" when home is "/home/a". A value that is still not absolute is passed
        // over, and the search goes on to later lines.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home + "/Desktop";
}

// Makes the display's context current for a call into the game and releases it on every exit.
class TPlatformGLScope {
public:
    // The result is kept rather than enforced: callers that hand control to the game do so even
    // when no context could be made current, and only HandleFrameDraw asks IsCurrent.
    TPlatformGLScope() : mCurrent(TDisplay::GetInstance()->MakeGLContextCurrent()) {}
    ~TPlatformGLScope() { TDisplay::ReleaseCurrentGLContext(); }
    TPlatformGLScope(const TPlatformGLScope&) = delete;
    TPlatformGLScope& operator=(const TPlatformGLScope&) = delete;
    bool IsCurrent() const { return mCurrent; }

private:
    bool mCurrent;
};

// posix_spawnp with the argument vector as given; the child is reaped by a detached thread.
bool PlatformSpawn(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which outlive the spawn call. The cast only
    // satisfies the C signature, and the null added afterwards ends the vector.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // A child that nobody waits for would stay behind as a zombie. Waiting on a thread of its own
    // keeps the caller from blocking until the program ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// An empty function, the initial state, tests false and makes OpenBrowser use PlatformSpawn.
TPlatformData::TLauncher& PlatformLauncher()
{
    static TPlatformData::TLauncher launcher;
    return launcher;
}

// Takes an unsigned char because isalnum is undefined for negative values. Zero is excluded
// explicitly, since strchr would otherwise match the terminator of its own list.
bool PlatformIsUrlCharacter(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    // Unreserved and reserved characters of a web address and the percent sign, less "$",
    // "'" and ";" (which only a shell would care about, and real addresses hardly use).
    return c != 0 && std::strchr("-._~:/?#[]@!&()*+,=%", c) != nullptr;
}

} // namespace

// Callbacks may be left null: each is tested before its call, and a missing initFn counts as a
// successful start.
GameRoutines gGameRoutines;

TPlatformData::TPlatformData(const char* publisher, const char* gameName)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    qnPlatformEarlySetup();
    GetMsSinceStart();
    GetUserCommonAndDesktopDirs(publisher, gameName);
}

TPlatformData::~TPlatformData()
{
    // Runs while the fonts and the random generator still exist, because members are destroyed
    // only after this body.
    mTaskList.DestroyAll();
    // The rasteriser's span cache is keyed by outlines inside the fonts: it goes first.
    TQnMiniVecDraw::DestroyInstance();
}

unsigned int TPlatformData::GetMsSinceStart()
{
    return qnMsSinceStart();
}

void TPlatformData::Sleep(unsigned int ms)
{
    qnSleepMs(ms);
}

void TPlatformData::Exit(int)
{
    // Only raises the flag and returns, so the caller keeps running until something reads
    // IsQuitRequested.
    mQuit.store(true);
}

std::string TPlatformData::ExpectedResourcesFolder()
{
    // An override stands in for the executable's folder, not for the result: "/tmp/t" gives
    // "/tmp/t/resources".
    std::string base = PlatformResourcesOverride();
    if (base.empty()) {
        char exe[4096];
        // readlink writes no terminating zero, so the path is built from the returned length. For
        // "/opt/game/app" the erase below leaves "/opt/game".
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        if (n <= 0)
            return {};
        base.assign(exe, static_cast<size_t>(n));
        base.erase(base.rfind('/'));
    }
    return base + "/resources";
}

std::string TPlatformData::GetResourcesFolder()
{
    std::string folder = ExpectedResourcesFolder();
    return !folder.empty() && PlatformIsFolder(folder) ? folder : std::string();
}

void TPlatformData::SetResourcesFolder(const std::string& folder)
{
    PlatformResourcesOverride() = folder;
}

void TPlatformData::GetUserCommonAndDesktopDirs(const char* publisher, const char* gameName)
{
    std::string game = gameName ? gameName : "";
    // A name equal to the default is warned about as well, since it cannot be told from one that
    // was never set.
    if (game.empty() || game == kPlatformDefaultGameName) {
        game = kPlatformDefaultGameName;
        qnWriteDbg("kGameName not set when creating user data directories.  They will have the name "
                   "Corvane App.  Please set kGameName in qnPreInit.");
    }
    std::string pub = publisher ? publisher : "";
    if (pub.empty() || pub == kPlatformDefaultPublisher) {
        pub = kPlatformDefaultPublisher;
        qnWriteDbg("kPublisherName not set when creating user data directories.  They will have the name "
                   "Quarnel.  Please set kPublisherName in qnPreInit.");
    }
    // With publisher "Pub", game "Game", home "/home/a" and no XDG_DATA_HOME, the folders are
    // "/home/a/.local/share/Pub/Game" and "/home/a/.local/share/common/Pub/Game". Both lie under
    // the same user's data folder.
    const std::string dataHome = PlatformXdgFolder("XDG_DATA_HOME", ".local/share");
    mUserDataDir = dataHome + "/" + pub + "/" + game;
    mCommonDataDir = dataHome + "/common/" + pub + "/" + game;
    PlatformMakeFolders(mUserDataDir);
    PlatformMakeFolders(mCommonDataDir);
    mDesktopDir = PlatformDesktopFolder();
}

str TPlatformData::GetProductName()
{
    std::string name = kBundleName;
    // The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return str(name.c_str());
}

str TPlatformData::GetVersion()
{
    return str(kBundleVersion);
}

bool TPlatformData::HandleAppStartup()
{
    TPlatformGLScope context;
    const bool started = !gGameRoutines.initFn || gGameRoutines.initFn(gGameRoutines.commandLine.get_utf8());
    // A windowless run that started well still returns true, yet has the quit flag raised, so the
    // result and IsQuitRequested answer different questions.
    if (!started || TPlatform::GetConfig(str(TPlatform::kCmdLineApp)) == str("1"))
        Exit(0);
    return started;
}

bool TPlatformData::IsUserDataUsable() const
{
    // On a folder, X_OK is the right to reach the files inside it, so reading and writing alone
    // would not be enough.
    if (access(mUserDataDir.c_str(), R_OK | W_OK | X_OK) == 0)
        return true;
    qnWriteDbg(str::getFormatted("ERROR: The user data folder %s cannot be read and written: %s",
                                 str(mUserDataDir.c_str()), str(std::strerror(errno))));
    return false;
}

void TPlatformData::HandleAppShutdown()
{
    TPlatformGLScope context;
    // The window script's close notice joins here once the window manager exists.
    if (gGameRoutines.shutDownFn)
        gGameRoutines.shutDownFn();
}

void TPlatformData::HandleFrameUpdate(float seconds)
{
    // The sound manager's frame update comes first, outside the context.
    if (TSoundManager* sound = TSoundManager::GetInstance())
        sound->OnFrameUpdate();
    // Transfers progress between frames; their owners poll them in their own updates.
    TSimpleHttp::PollAll();
    TPlatformGLScope context;
    mTaskList.DoAll(TTask::kUpdate);
    if (gGameRoutines.updateFn)
        gGameRoutines.updateFn(seconds);
    TDisplay::GetInstance()->Redraw();
    // Set last, so that drawFn is not called before one update has run to its end. An update that
    // throws leaves the flag as it was.
    mUpdateHasBeenCalled = true;
}

void TPlatformData::HandleFrameDraw()
{
    TPlatformGLScope context;
    // Once an update has run, a missing drawFn means that nothing is drawn here; the black clear
    // serves only the time before.
    if (mUpdateHasBeenCalled && gGameRoutines.drawFn)
        gGameRoutines.drawFn();
    else if (!mUpdateHasBeenCalled && context.IsCurrent())
        TDisplay::ClearToBlack();
}

void TPlatformData::SendEvent(const TEvent& event)
{
    TPlatformGLScope context;
    if (gGameRoutines.eventFn)
        gGameRoutines.eventFn(event);
}

void TPlatformData::HandleActivate(bool active)
{
    // The window and the application may both report one change.
    if (active == mActive)
        return;
    // Stored before the event goes out, so a repeated report made from within the callback is
    // ignored. The flag starts false: a first deactivation is dropped, a first activation gets
    // through.
    mActive = active;
    SendEvent(MakeTEvent(TEvent::kActivate, active ? 1 : 0, TPoint(0, 0), 0));
    if (TSoundManager* sound = TSoundManager::GetInstance())
        sound->SystemPause(!active);
    if (active)
        TDisplay::GetInstance()->GetInputView().OnAppRestore(*this);
}

void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen, bool letterbox, int antiAlias)
{
    TDisplay* display = TDisplay::GetInstance();
    // Sizes are capped at 65535 before the conversion to int, so a huge unsigned value cannot turn
    // negative.
    TDisplay::TMode mode{fullscreen, letterbox, int(std::min(width, 65535u)), int(std::min(height, 65535u)),
                         antiAlias};
    // Only windows are checked. One that does not fit keeps its requested size in the mode and
    // changes just the fullscreen flag.
    if (!fullscreen && !display->IsValidDisplayMode(mode))
        mode.mFullscreen = true;
    display->SetDisplayMode(mode);
}

void TPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen, bool* letterbox,
                               int* antiAlias) const
{
    const TDisplay::TMode& mode = TDisplay::GetInstance()->GetDisplayMode();
    if (width)
        *width = unsigned(mode.Width());
    if (height)
        *height = unsigned(mode.Height());
    if (fullscreen)
        *fullscreen = mode.mFullscreen;
    if (letterbox)
        *letterbox = mode.mLetterbox;
    if (antiAlias)
        *antiAlias = mode.mAntiAlias;
}

bool TPlatformData::SetFullscreen(bool fullscreen)
{
    // Refusing here matters because SetDisplay would quietly turn the unfit window back into
    // fullscreen, and the caller would be told it had worked.
    if (!fullscreen && !IsWindowedOK())
        return false;
    const TDisplay::TMode mode = TDisplay::GetInstance()->GetDisplayMode();
    if (mode.mFullscreen != fullscreen)
        SetDisplay(unsigned(mode.Width()), unsigned(mode.Height()), fullscreen, mode.mLetterbox, mode.mAntiAlias);
    return true;
}

bool TPlatformData::SetLetterbox(bool letterbox)
{
    const TDisplay::TMode mode = TDisplay::GetInstance()->GetDisplayMode();
    // Applied even when the setting is unchanged, and subject to the fit test in SetDisplay, so a
    // window can come out fullscreen.
    SetDisplay(unsigned(mode.Width()), unsigned(mode.Height()), mode.mFullscreen, letterbox, mode.mAntiAlias);
    return true;
}

bool TPlatformData::IsWindowedOK() const
{
    return TDisplay::GetInstance()->IsWindowedOK();
}

bool TPlatformData::IsFullscreen() const
{
    return TDisplay::GetInstance()->GetDisplayMode().mFullscreen;
}

bool TPlatformData::IsLetterbox() const
{
    return TDisplay::GetInstance()->GetDisplayMode().mLetterbox;
}

void TPlatformData::SetCursor(const std::shared_ptr<TTexture>& texture, const TPoint& hotSpot)
{
    if (!texture)
        return;
    // The old texture is released only by the assignment that follows, once the display has been
    // given the new one.
    TDisplay::GetInstance()->SetCursor(texture, hotSpot);
    mCursorTexture = texture;
}

bool TPlatformData::StringToClipboard(const str& text)
{
    // SDL_SetClipboardText returns 0 on success.
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.get_utf8()) == 0;
}

str TPlatformData::StringFromClipboard()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return str();
    // SDL hands over a buffer that the caller must free with SDL_free, so the result is built
    // first.
    char* text = SDL_GetClipboardText();
    str result(text ? text : "");
    SDL_free(text);
    return result;
}

bool TPlatformData::IsForeground() const
{
    return TDisplay::GetInstance()->HasInputFocus();
}

void TPlatformData::HandleSetConfig(const str& key, const str& value)
{
    if (key.view() != TPlatform::kWindowTitle)
        return;
    str title = value;
    // Cheat mode is read when the title is set; switching it later does not change the title until
    // the key is set again.
    if (TPlatform::GetConfig(str(TPlatform::kCheatMode)) == str("1"))
        title += str(" - CHEAT");
    TDisplay::GetInstance()->SetWindowTitle(title);
}

bool TPlatformData::IsWebAddress(const char* url)
{
    if (!url)
        return false;
    const std::string text(url);
    // Without "://" find gives npos and the whole text becomes the scheme. A bare "http" then
    // passes the name test and is caught by the size comparison.
    std::string scheme = text.substr(0, text.find("://"));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme != "http" && scheme != "https") || text.size() == scheme.size())
        return false;
    const size_t host = scheme.size() + 3;
    if (host >= text.size() || std::strchr("/?#", text[host]))
        return false;
    for (unsigned char c : text)
        if (!PlatformIsUrlCharacter(c))
            return false;
    return true;
}

void TPlatformData::SetLauncher(TLauncher launcher)
{
    PlatformLauncher() = std::move(launcher);
}

bool TPlatformData::OpenBrowser(const char* url)
{
    if (!IsWebAddress(url)) {
        qnWriteDbg(str("ERROR: Not opening a web page: only http and https addresses are opened."));
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", url};
    const TLauncher& launcher = PlatformLauncher();
    if (!(launcher ? launcher(argv) : PlatformSpawn(argv))) {
        qnWriteDbg(str("ERROR: Cannot start xdg-open to open a web page."));
        return false;
    }
    return true;
}

bool TPlatformData::InitializeLoadThread(const std::atomic<bool>* exitFlag)
{
    const auto stopping = [exitFlag] { return exitFlag && exitFlag->load(); };
    // A second's grace for the window to come up, cut short by a stop.
    for (int waited = 0; waited < 1000 && !stopping(); waited += 10)
        Sleep(10);
    // A windowless run has no window context to share; the loader then works without one.
    const bool windowless = TPlatform::IsEnabled(str(TPlatform::kCmdLineApp));
    // The exit flag is passed on so that the wait for the context can be cut short too.
    if (stopping() || !TDisplay::GetInstance()->MakeLoaderContextCurrent(!windowless, exitFlag))
        return false;
    while (!TRendererImpl::msRendererImplInstance.load()) {
        if (stopping()) {
            // The context is already current at this point, so giving up has to release it before
            // returning false.
            FinalizeLoadThread();
            return false;
        }
        Sleep(1);
    }
    TRendererImpl::GetFrameBuffer();
    return true;
}

void TPlatformData::FinalizeLoadThread()
{
    // The frame buffer goes first, while the context it was made in is still current.
    TRendererImpl::DestroyFrameBuffer();
    TDisplay::GetInstance()->ReleaseLoaderContext();
}

TLoader::TThreadContext TPlatformData::LoaderThreadContext()
{
    return {InitializeLoadThread, FinalizeLoadThread, qnGLSetFence};
}

void qnPlatformEarlySetup()
{
    // Relative paths resolve against this folder afterwards. When it does not exist, the working
    // directory stays as it was.
    const std::string folder = TPlatformData::GetResourcesFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        qnWriteDbg(("ERROR: Cannot enter the resources folder " + folder).c_str());
}

} // namespace CV50
