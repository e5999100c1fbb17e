// Desktop extras on Linux. The desktop tools run from an argument vector (never through a
// shell), so no file name can turn into a command.
#include "shell/desktop_extras.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/regular_file.h"
#include "fs/string_table.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

using CV50::str;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMissing = "#####";

// The string table's text, or empty when the label (or the table) is missing.
std::string Text(const char* label)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (!platform || !platform->GetStringTable())
        return {};
    const std::string text = platform->GetStringTable()->GetString(str(label)).get_utf8();
    return text == kMissing ? std::string() : text;
}

std::string Home()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// A folder of the XDG user directories ("XDG_MUSIC_DIR" ...) from user-dirs.dirs, or the
// home's folder of the fallback name.
fs::path XdgUserDir(const std::string& key, const char* fallback)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome && *configHome ? fs::path(configHome) : fs::path(Home()) / ".config";
    std::istringstream dirs(CV50::ReadRegularFile((config / "user-dirs.dirs").c_str()));
    const std::string prefix = key + "=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() <= prefix.size() || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = Home() + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return fs::path(Home()) / fallback;
}

// The executable of that name in a folder of PATH; empty when there is none.
std::string FindOnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + tool;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs the program with the arguments and waits for it; true when it exited with status 0.
bool Run(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file address for the path: every byte outside the unreserved set is percent-encoded.
std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// The desktop tools that set a desktop picture, in the order they are tried: GNOME's
// settings, KDE Plasma's command and feh for plain X window managers.
struct TWallpaperTool {
    const char* mName;
    std::vector<std::string> (*mArguments)(const std::string& picture);
};

const TWallpaperTool kWallpaperTools[] = {
    {"gsettings",
     [](const std::string& picture) {
         return std::vector<std::string>{"set", "org.gnome.desktop.background", "picture-uri", FileUri(picture)};
     }},
    {"plasma-apply-wallpaperimage", [](const std::string& picture) { return std::vector<std::string>{picture}; }},
    {"feh", [](const std::string& picture) { return std::vector<std::string>{"--bg-scale", picture}; }},
};

} // namespace

bool InstallScreenSaver()
{
    return false;
}

bool InstallWallpaper(const str& picture)
{
    return picture.bytes() != 0 && SetWallpaper(picture);
}

bool SetWallpaper(const str& picture)
{
    const std::string folder = Text("wallpaper_dir");
    const std::string argument(picture.view());
    const std::string name = argument.substr(argument.rfind('/') + 1);
    if (folder.empty() || name.empty() || name == "." || name == "..")
        return false;
    std::error_code error;
    const fs::path file = fs::current_path(error) / "assets" / folder / name;
    if (error || !fs::is_regular_file(file, error)) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: No desktop picture %s.", str(file.c_str())));
        return false;
    }
    for (const TWallpaperTool& tool : kWallpaperTools) {
        const std::string program = FindOnPath(tool.mName);
        if (!program.empty())
            return Run(program, tool.mArguments(file.string()));
    }
    CV50::qnWriteDbg(str("ERROR: No desktop tool to set the desktop picture with."));
    return false;
}

bool InstallMusic()
{
    const std::string folder = Text("music_dir");
    const std::string copyName = Text("music_folder_name");
    if (folder.empty() || copyName.empty() || copyName.find('/') != std::string::npos || copyName == "." ||
        copyName == "..")
        return false;
    std::error_code error;
    const fs::path source = fs::current_path(error) / "assets" / folder;
    if (error || !fs::is_directory(source, error))
        return false;
    fs::path target = XdgUserDir("XDG_MUSIC_DIR", "Music");
    if (!fs::is_directory(target, error))
        target = XdgUserDir("XDG_DESKTOP_DIR", "Desktop");
    if (!fs::is_directory(target, error))
        return false;
    const fs::path copy = target / copyName;
    if (fs::exists(copy, error))
        return true;
    fs::copy(source, copy, fs::copy_options::recursive, error);
    if (error) {
        CV50::qnWriteDbg(str::getFormatted("ERROR: The music could not be copied to %s: %s", str(copy.c_str()),
                                           str(error.message().c_str())));
        // A half copy would be taken for a whole one next time.
        fs::remove_all(copy, error);
        return false;
    }
    return true;
}
