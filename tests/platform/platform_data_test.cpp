// Platform data: data folders from the XDG variables, the resources folder, the clock, quit flag,
// web pages, activation and the window title. Frames and the loader context: display_test.cpp.
#include "platform/platform_data.h"

#include "core/event.h"
#include "core/platform.h"
#include "platform/display.h"
#include "platform/game_routines.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using CV50::TPlatformData;

// Points HOME and the XDG variables into a fresh temporary tree; restores them and the
// working directory afterwards.
class PlatformDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a
        // writable array, and mRoot is taken from it afterwards.
        char pattern[] = "/tmp/fryhaven_platform_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = fs::current_path();
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was not set, so that TearDown removes it again rather
            // than leaving it set to an empty string.
            mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("HOME", mRoot + "/home");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : mSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // Leaves the scratch tree before it is deleted: constructing a TPlatformData may have made
        // its resources folder the working directory.
        fs::current_path(mOldCwd);
        // The resources folder is a setting of the whole process. Left alone, it would name a
        // deleted folder for the next test.
        TPlatformData::SetResourcesFolder("");
        fs::remove_all(mRoot);
    }
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    // SetUp saves these and TearDown restores them. A test that changes another variable has to
    // add it here, or the change reaches later tests.
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::string mRoot;
    fs::path mOldCwd;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

namespace {

mode_t PlatformFolderMode(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // Drops the file type bits and keeps the permission bits: a folder's 040755 becomes 0755.
    return st.st_mode & 07777;
}

} // namespace

TEST_F(PlatformDataTest, DataFoldersFollowXdgDataHomeAndAreCreated0755)
{
    Set("XDG_DATA_HOME", mRoot + "/data");
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(std::string(data.GetUserDataDir()), mRoot + "/data/Pub/Game");
    EXPECT_EQ(std::string(data.GetCommonDataDir()), mRoot + "/data/common/Pub/Game");
    EXPECT_EQ(PlatformFolderMode(data.GetUserDataDir()), 0755u);
    EXPECT_EQ(PlatformFolderMode(data.GetCommonDataDir()), 0755u);
    EXPECT_EQ(std::string(data.GetDesktopDir()), mRoot + "/home/Desktop");
}

TEST_F(PlatformDataTest, RelativeXdgDataHomeIsIgnoredAndEmptyNamesTakeTheDefaults)
{
    Set("XDG_DATA_HOME", "relative/data");
    // The warnings are printed while the object is constructed, so the capture has to start before
    // it.
    testing::internal::CaptureStderr();
    TPlatformData data("", "");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("kGameName not set when creating user data directories.  They will have the name "
                            "Corvane App.  Please set kGameName in qnPreInit.\n"),
              std::string::npos);
    EXPECT_NE(warnings.find("kPublisherName not set"), std::string::npos);
    // A relative XDG_DATA_HOME counts as unset, which leaves .local/share under HOME, and each
    // empty name is replaced by its own built-in one.
    EXPECT_EQ(std::string(data.GetUserDataDir()), mRoot + "/home/.local/share/Quarnel/Corvane App");
    EXPECT_TRUE(fs::is_directory(data.GetUserDataDir()));
}

TEST_F(PlatformDataTest, DesktopComesFromUserDirs)
{
    Set("XDG_CONFIG_HOME", mRoot + "/config");
    fs::create_directories(mRoot + "/config");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // constructor reads it. The reader has to pass over the comment and the download entry, and
    // put the value of HOME in place of $HOME.
    std::ofstream(mRoot + "/config/user-dirs.dirs") << "# comment\n"
                                                     << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                     << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(std::string(data.GetDesktopDir()), mRoot + "/home/Schreibtisch");
}

TEST_F(PlatformDataTest, ResourcesFolderBecomesTheWorkingDirectory)
{
    fs::create_directories(mRoot + "/bin/resources");
    // Takes the folder that contains "resources", not that folder itself.
    TPlatformData::SetResourcesFolder(mRoot + "/bin");
    EXPECT_EQ(TPlatformData::GetResourcesFolder(), mRoot + "/bin/resources");
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(fs::current_path(), fs::path(mRoot + "/bin/resources"));
}

TEST_F(PlatformDataTest, MissingResourcesFolderLeavesTheWorkingDirectory)
{
    TPlatformData::SetResourcesFolder(mRoot + "/nowhere");
    // A missing folder gives an empty string rather than a path to nowhere, and the constructor
    // then changes no directory.
    EXPECT_EQ(TPlatformData::GetResourcesFolder(), "");
    const fs::path before = fs::current_path();
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(fs::current_path(), before);
}

TEST(PlatformDataTime, MillisecondsAdvanceWithSleepAndNeverGoBack)
{
    const unsigned t0 = TPlatformData::GetMsSinceStart();
    TPlatformData::Sleep(30);
    const unsigned t1 = TPlatformData::GetMsSinceStart();
    EXPECT_GE(t1, t0 + 30);
    // The upper limit leaves room for a busy machine and still catches a wrong unit: 30 ms counted
    // in microseconds would be about 30000.
    EXPECT_LT(t1, t0 + 5000);
    unsigned last = t1;
    for (int i = 0; i < 1000; ++i) {
        const unsigned now = TPlatformData::GetMsSinceStart();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST_F(PlatformDataTest, ExitSetsTheQuitFlag)
{
    TPlatformData data("Pub", "Game");
    EXPECT_FALSE(data.IsQuitRequested());
    // Exit comes back to its caller: it records the request and does not end the process, or the
    // check below could not run. The code 3 is not looked at here.
    data.Exit(3);
    EXPECT_TRUE(data.IsQuitRequested());
}

// ---- web pages ----

TEST(PlatformDataWeb, OnlyHttpAndHttpsAddressesWithoutShellSyntaxAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org", true},
        {"https://example.org/path/page.html?a=1&b=(2)#top", true},
        {"HTTPS://Example.org/%20x", true},
        {"https://user@example.org:8080/~me/", true},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert('http://x')", false},
        {"example.org", false},
        {"http://", false},
        {"http:///path", false},
        {"", false},
        {"https://example.org/\"; rm -rf ~; \"", false},
        {"https://example.org/$(reboot)", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a|b", false},
        {"https://example.org/a;b", false},
        {"https://example.org/it's", false},
        {"https://example.org/a b", false},
        {"https://example.org/a\nb", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/<b>", false},
        {"https://exämple.org", false},
    };
    for (const auto& [url, accepted] : cases)
        EXPECT_EQ(TPlatformData::IsWebAddress(url), accepted) << url;
    EXPECT_FALSE(TPlatformData::IsWebAddress(nullptr));
}

TEST_F(PlatformDataTest, OpenBrowserStartsXdgOpenWithTheAddressAsItsOneArgument)
{
    std::vector<std::vector<std::string>> launches;
    bool launchSucceeds = true;
    // Records the arguments and starts no browser. It holds references to the two locals above but
    // is stored outside this test, so it has to be removed before they go out of scope, as the
    // last line does.
    TPlatformData::SetLauncher([&](const std::vector<std::string>& argv) {
        launches.push_back(argv);
        return launchSucceeds;
    });
    TPlatformData data("Pub", "Game");

    const char* address = "https://example.org/get?a=1&b=2";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(data.OpenBrowser(address));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // No shell in between: the program and the address, unquoted, as the whole vector.
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", address}));

    // The cast gives the list a single element type, const char*; with a bare nullptr it could not
    // be deduced.
    for (const char* refused : {"mailto:me@example.org", "https://example.org/\"$(id)\"", (const char*)nullptr}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(data.OpenBrowser(refused));
        const std::string out = testing::internal::GetCapturedStderr();
        // rfind from position 0 can match at the very start alone, so this checks that the output
        // begins with the prefix.
        EXPECT_EQ(out.rfind("ERROR: ", 0), 0u) << out;
    }
    // Still the one launch from before: the refused addresses did not get as far as the launcher.
    EXPECT_EQ(launches.size(), 1u);

    launchSucceeds = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(data.OpenBrowser(address));
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ERROR: ", 0), 0u);
    TPlatformData::SetLauncher({});
}

// ---- the game's callbacks: activation, window title, frames ----

namespace {

std::vector<CV50::TEvent>& PlatformDataEvents()
{
    static std::vector<CV50::TEvent> events;
    return events;
}

bool PlatformDataRecordEvent(const CV50::TEvent& event)
{
    PlatformDataEvents().push_back(event);
    return true;
}

} // namespace

TEST_F(PlatformDataTest, ActivationIsReportedOncePerChange)
{
    PlatformDataEvents().clear();
    CV50::gGameRoutines.eventFn = PlatformDataRecordEvent;
    TPlatformData data("Pub", "Game");
    data.HandleActivate(false); // not active yet: nothing to report
    data.HandleActivate(true);
    data.HandleActivate(true);
    data.HandleActivate(false);
    // Taken out while data still exists, so that neither its destruction nor a later test reaches
    // the recorder.
    CV50::gGameRoutines.eventFn = nullptr;

    const auto& events = PlatformDataEvents();
    // Four calls hold two changes: the first false and the repeated true report nothing, which
    // leaves code 1 and then code 0.
    ASSERT_EQ(events.size(), 2u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].mType, CV50::TEvent::kActivate);
        EXPECT_EQ(events[i].mCode, i == 0 ? 1u : 0u);
        EXPECT_EQ(events[i].mPoint, CV50::TPoint(0, 0));
        EXPECT_EQ(events[i].mModifiers, 0u);
    }
}

TEST_F(PlatformDataTest, TheWindowTitleSettingTitlesTheWindowMarkedInCheatMode)
{
    using CV50::str;
    TPlatformData data("Pub", "Game");
    CV50::TDisplay* display = CV50::TDisplay::GetInstance();
    struct Case {
        const char* key;
        const char* value;
        const char* developer;
        const char* title;
    };
    // The rows run in order on one display. In the last, the developer code is back at 0 but the
    // title still says CHEAT: it is rebuilt when the windowtitle key arrives, not when the
    // developer code changes.
    const Case cases[] = {
        {"windowtitle", "Fryhaven", "0", "Fryhaven"},
        {"windowtitle", "Fryhaven", "1", "Fryhaven - CHEAT"},
        {"gamename", "Other", "0", "Fryhaven - CHEAT"}, // other keys leave it alone
    };
    for (const Case& c : cases) {
        // Set before HandleSetConfig, because the mark in the title follows the developer code at
        // the time of that call.
        CV50::TPlatform::SetConfig(str(CV50::TPlatform::kDeveloperCode), str(c.developer));
        data.HandleSetConfig(str(c.key), str(c.value));
        EXPECT_EQ(display->GetWindowTitle(), str(c.title)) << c.key << " " << c.developer;
    }
    CV50::TPlatform::SetConfig(str(CV50::TPlatform::kDeveloperCode), str("0"));
}

TEST_F(PlatformDataTest, TextGoesToTheClipboardAndBackWhole)
{
    TPlatformData data("Pub", "Game");
    // SDL's clipboard belongs to its video subsystem, and this test opens no window that would
    // start it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const CV50::str text("caf\xC3\xA9 \"quoted\"\nline two");
    EXPECT_TRUE(data.StringToClipboard(text));
    EXPECT_EQ(data.StringFromClipboard(), text);
    // Copying an empty string has to succeed and replace the earlier text, not be skipped as
    // nothing to do.
    EXPECT_TRUE(data.StringToClipboard(CV50::str()));
    EXPECT_EQ(data.StringFromClipboard(), CV50::str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
