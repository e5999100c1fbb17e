// Platform data: data folders from the XDG variables, the resources folder, the clock, quit flag.
#include "platform/platform_data.h"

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
        char pattern[] = "/tmp/fryhaven_platform_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        mOldCwd = fs::current_path();
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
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
        fs::current_path(mOldCwd);
        TPlatformData::SetResourcesFolder("");
        fs::remove_all(mRoot);
    }
    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::string mRoot;
    fs::path mOldCwd;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

namespace {

mode_t FolderMode(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

} // namespace

TEST_F(PlatformDataTest, DataFoldersFollowXdgDataHomeAndAreCreated0755)
{
    Set("XDG_DATA_HOME", mRoot + "/data");
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(std::string(data.GetUserDataDir()), mRoot + "/data/Pub/Game");
    EXPECT_EQ(std::string(data.GetCommonDataDir()), mRoot + "/data/common/Pub/Game");
    EXPECT_EQ(FolderMode(data.GetUserDataDir()), 0755u);
    EXPECT_EQ(FolderMode(data.GetCommonDataDir()), 0755u);
    EXPECT_EQ(std::string(data.GetDesktopDir()), mRoot + "/home/Desktop");
}

TEST_F(PlatformDataTest, RelativeXdgDataHomeIsIgnoredAndEmptyNamesTakeTheDefaults)
{
    Set("XDG_DATA_HOME", "relative/data");
    testing::internal::CaptureStderr();
    TPlatformData data("", "");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("kGameName not set when creating user data directories.  They will have the name "
                            "Corvane App.  Please set kGameName in qnPreInit.\n"),
              std::string::npos);
    EXPECT_NE(warnings.find("kPublisherName not set"), std::string::npos);
    EXPECT_EQ(std::string(data.GetUserDataDir()), mRoot + "/home/.local/share/Quarnel/Corvane App");
    EXPECT_TRUE(fs::is_directory(data.GetUserDataDir()));
}

TEST_F(PlatformDataTest, DesktopComesFromUserDirs)
{
    Set("XDG_CONFIG_HOME", mRoot + "/config");
    fs::create_directories(mRoot + "/config");
    std::ofstream(mRoot + "/config/user-dirs.dirs") << "# comment\n"
                                                     << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                     << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(std::string(data.GetDesktopDir()), mRoot + "/home/Schreibtisch");
}

TEST_F(PlatformDataTest, ResourcesFolderBecomesTheWorkingDirectory)
{
    fs::create_directories(mRoot + "/bin/resources");
    TPlatformData::SetResourcesFolder(mRoot + "/bin");
    EXPECT_EQ(TPlatformData::GetResourcesFolder(), mRoot + "/bin/resources");
    TPlatformData data("Pub", "Game");
    EXPECT_EQ(fs::current_path(), fs::path(mRoot + "/bin/resources"));
}

TEST_F(PlatformDataTest, MissingResourcesFolderLeavesTheWorkingDirectory)
{
    TPlatformData::SetResourcesFolder(mRoot + "/nowhere");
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
    data.Exit(3);
    EXPECT_TRUE(data.IsQuitRequested());
}
