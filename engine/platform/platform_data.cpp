// TPlatformData on Linux: steady_clock time, XDG data folders, the executable's resources folder.
#include "platform/platform_data.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "core/debug.h"

namespace CV50 {

namespace {

constexpr const char* kPlatformDefaultGameName = "Corvane App";
constexpr const char* kPlatformDefaultPublisher = "Quarnel";

std::string& PlatformResourcesOverride()
{
    static std::string folder;
    return folder;
}

bool PlatformIsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PlatformHomeFolder()
{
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
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        mkdir(path.substr(0, pos).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// The desktop from "user-dirs.dirs" (XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path),
// else ~/Desktop.
std::string PlatformDesktopFolder()
{
    const std::string home = PlatformHomeFolder();
    std::ifstream dirs(PlatformXdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    const std::string key = "XDG_DESKTOP_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return home + "/Desktop";
}

} // namespace

TPlatformData::TPlatformData(const char* publisher, const char* gameName)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    qnPlatformEarlySetup();
    GetMsSinceStart();
    GetUserCommonAndDesktopDirs(publisher, gameName);
}

TPlatformData::~TPlatformData()
{
    mTaskList.DestroyAll();
}

unsigned int TPlatformData::GetMsSinceStart()
{
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (ms <= 0)
        return 0;
    return ms >= 4294967295LL ? 4294967295U : static_cast<unsigned int>(ms);
}

void TPlatformData::Sleep(unsigned int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TPlatformData::Exit(int)
{
    mQuit.store(true);
}

std::string TPlatformData::GetResourcesFolder()
{
    std::string base = PlatformResourcesOverride();
    if (base.empty()) {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        if (n <= 0)
            return {};
        base.assign(exe, static_cast<size_t>(n));
        base.erase(base.rfind('/'));
    }
    std::string folder = base + "/resources";
    return PlatformIsFolder(folder) ? folder : std::string();
}

void TPlatformData::SetResourcesFolder(const std::string& folder)
{
    PlatformResourcesOverride() = folder;
}

void TPlatformData::GetUserCommonAndDesktopDirs(const char* publisher, const char* gameName)
{
    std::string game = gameName ? gameName : "";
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
    const std::string dataHome = PlatformXdgFolder("XDG_DATA_HOME", ".local/share");
    mUserDataDir = dataHome + "/" + pub + "/" + game;
    mCommonDataDir = dataHome + "/common/" + pub + "/" + game;
    PlatformMakeFolders(mUserDataDir);
    PlatformMakeFolders(mCommonDataDir);
    mDesktopDir = PlatformDesktopFolder();
}

void qnPlatformEarlySetup()
{
    const std::string folder = TPlatformData::GetResourcesFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        qnWriteDbg(("ERROR: Cannot enter the resources folder " + folder).c_str());
}

} // namespace CV50
