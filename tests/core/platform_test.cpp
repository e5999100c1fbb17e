// The configuration map and the platform facade.
#include "core/platform.h"

#include "app/cv_init.h"
#include "assets/asset_manager.h"
#include "core/task.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "platform/display.h"
#include "platform/platform_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace CV50;

TEST(PlatformConfig, GetConfigDistinguishesAbsentFromEmpty)
{
    EXPECT_EQ(TPlatform::GetConfig(str("cfgtest.absent"), str("fallback")), str("fallback"));
    EXPECT_EQ(TPlatform::GetConfig(str("cfgtest.absent")), str());

    TPlatform::SetConfig(str("cfgtest.empty"), str());
    EXPECT_EQ(TPlatform::GetConfig(str("cfgtest.empty"), str("fallback")), str());

    TPlatform::SetConfig(str("cfgtest.value"), str("one"));
    TPlatform::SetConfig(str("cfgtest.value"), str("two"));
    EXPECT_EQ(TPlatform::GetConfig(str("cfgtest.value"), str("fallback")), str("two"));
    // Keys compare exactly.
    EXPECT_EQ(TPlatform::GetConfig(str("CFGTEST.value"), str("fallback")), str("fallback"));
}

// A setting is read whole, as every number is: "12abc" is no number, never 12. One that is no
// number is off and named in one line while it stands, however often it is asked for; a new text
// is named anew.
TEST(PlatformConfig, IsEnabledReadsTheWholeValue)
{
    const struct {
        const char* value;
        bool enabled;
        bool named;
    } cases[] = {
        {"1", true, false},   {"2", true, false},    {"-1", true, false},   {" 1", true, false},
        {"0.5", true, false}, {"0", false, false},   {"00", false, false},  {"", false, false},
        {"12abc", false, true}, {"yes", false, true}, {"x1", false, true}, {"0x10", false, true},
    };
    for (const auto& c : cases) {
        TPlatform::SetConfig(str("cfgtest.flag"), str(c.value));
        testing::internal::CaptureStderr();
        EXPECT_EQ(TPlatform::IsEnabled(str("cfgtest.flag")), c.enabled) << '"' << c.value << '"';
        EXPECT_EQ(TPlatform::IsEnabled(str("cfgtest.flag")), c.enabled) << '"' << c.value << '"';
        const std::string line =
            "ERROR: setting cfgtest.flag is \"" + std::string(c.value) + "\", no number; the value is refused\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.named ? line : "");
    }
    EXPECT_FALSE(TPlatform::IsEnabled(str("cfgtest.neverset")));
}

TEST(PlatformConfig, DeveloperCodeDecidesCheatMode)
{
    TPlatform::SetConfig(str(TPlatform::kDeveloperCode), str("1"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kCheatMode)), str("1"));
    TPlatform::SetConfig(str(TPlatform::kDeveloperCode), str("no"));
}

// A facade over real platform data whose folders live in a temporary data home.
struct PlatformFacadeTest : testing::Test {
    void SetUp() override
    {
        char folder[] = "/tmp/fryhaven-platform-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mHome = folder;
        setenv("XDG_DATA_HOME", mHome.c_str(), 1);
        TPlatformData::SetResourcesFolder(mHome); // no "resources" inside: the folder stays
    }
    void TearDown() override
    {
        TPlatformData::SetResourcesFolder("");
        std::filesystem::remove_all(mHome);
    }

    std::string mHome;
};

namespace {

class TFacadeWatchedManager : public TAssetManager {
public:
    explicit TFacadeWatchedManager(TAssetLoaderFactory makeLoader) : TAssetManager(std::move(makeLoader)) {}
    ~TFacadeWatchedManager() override { sFacadeSeenAtTeardown = TPlatform::GetInstance(); }
    static inline TPlatform* sFacadeSeenAtTeardown = reinterpret_cast<TPlatform*>(1);
};

class TFacadeNullLoader : public TAssetLoader {
public:
    void QueueToLoad(const std::shared_ptr<TAsset>&, bool) override {}
    void BackgroundReleaseAsset(std::shared_ptr<TAsset>) override {}
    void Idle() override {}
};

class TFacadeNopTask : public TTask {
public:
    bool DoTask() override { return true; }
};

} // namespace

TEST_F(PlatformFacadeTest, LifecycleAndTeardown)
{
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    int loadersMade = 0;
    auto* manager = new TFacadeWatchedManager([&] {
        ++loadersMade;
        return std::make_unique<TFacadeNullLoader>();
    });
    auto* platform = new TPlatform(new TPlatformData("fhtest", "facade"), manager);
    EXPECT_EQ(TPlatform::GetInstance(), platform);
    EXPECT_EQ(TAssetManager::GetInstance(), manager);
    EXPECT_EQ(loadersMade, 1); // the construction lets the asset manager idle once
    EXPECT_EQ(TPlatform::GetConfig(str("memorymax")), str("536870912"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kVirtualVRAM)), str("54525952"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kComputerId)).length_u(), 16);

    auto* task = new TFacadeNopTask;
    platform->AdoptTask(task);
    EXPECT_TRUE(platform->OrphanTask(task));
    EXPECT_FALSE(platform->OrphanTask(task));
    delete task;
    platform->AdoptTask(new TFacadeNopTask); // owned by the list: freed at teardown

    TPlatform::SetConfig(str("cfgtest.teardown"), str("x"));
    delete platform;
    // The manager went after the facade stopped answering.
    EXPECT_EQ(TFacadeWatchedManager::sFacadeSeenAtTeardown, nullptr);
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TPlatform::GetConfig(str("cfgtest.teardown"), str("absent")), str("absent"));
    EXPECT_EQ(TPlatform::GetConfig(str("memorymax"), str("absent")), str("absent"));
}

TEST_F(PlatformFacadeTest, ReadsTheEngineOptionsOfTheCommandLine)
{
    struct Case {
        std::vector<const char*> args;
        const char* url; // null: not set
        bool stringTest;
    };
    const Case cases[] = {
        {{"fryhaven", "-url=https://example.org/get?a=1", "-windowed"}, "https://example.org/get?a=1", false},
        {{"fryhaven", "--stringtest", "-url=http://x"}, "http://x", true},
        {{"fryhaven", "--stringtest"}, nullptr, true},
        {{"fryhaven"}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        qnSetCommandLine(static_cast<int>(c.args.size()), c.args.data());
        TPlatform platform(new TPlatformData("fhtest", "cmdline"), nullptr);
        EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kDownloadURL), str("unset")), str(c.url ? c.url : "unset"));
        EXPECT_EQ(TPlatform::IsEnabled(str("stringtest")), c.stringTest);
    }
    qnSetCommandLine(0, nullptr);
}

TEST_F(PlatformFacadeTest, ForwardsToThePlatformData)
{
    auto* data = new TPlatformData("fhtest", "forward");
    TPlatform platform(data, nullptr);
    EXPECT_EQ(platform.GetTaskList(), &data->GetTaskList());
    EXPECT_EQ(TAssetManager::GetInstance(), nullptr);

    const unsigned before = platform.GetTime();
    platform.Sleep(20);
    EXPECT_GE(platform.GetTime() - before, 20u);

    EXPECT_FALSE(data->IsQuitRequested());
    platform.Exit(3);
    EXPECT_TRUE(data->IsQuitRequested());

    // Configuration changes reach the platform data: the title goes to the window.
    TPlatform::SetConfig(str(TPlatform::kWindowTitle), str("Kitchen"));
    EXPECT_EQ(TDisplay::GetInstance()->GetWindowTitle(), str("Kitchen"));
    EXPECT_FALSE(platform.IsForeground()); // no window, no focus

    for (int i = 0; i < 100; ++i) {
        const int value = platform.RandRange(-2, 2);
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
    }
}

TEST(PlatformFacade, WithoutPlatformData)
{
    TPlatform platform(nullptr, nullptr);
    EXPECT_EQ(TPlatform::GetInstance(), &platform);
    EXPECT_EQ(platform.GetTaskList(), nullptr);
    TFacadeNopTask task;
    EXPECT_FALSE(platform.OrphanTask(&task));
    platform.AdoptTask(new TFacadeNopTask); // no list to own it: freed at once, not leaked
    platform.Exit(0);                 // nothing to tell, nothing breaks
}

// The facade hands the data folders and the early-access choice to the file system and scans.
class PlatformFilesTest : public fstest::ScratchFolderTest {};

TEST_F(PlatformFilesTest, ScansWithTheChosenMaskAndTheDataFolders)
{
    fstest::WriteBytes(mRoot / "assets/menu.png", "m");
    fstest::WriteBytes(mRoot / "assets/teaser.png", "t");
    fstest::WriteBytes(mRoot / "final.txt", "teaser.png");
    fstest::WriteBytes(mRoot / "earlyglance.txt", "menu.png");
    TPlatformData::SetResourcesFolder(mRoot.string()); // no "resources" inside: the folder stays
    setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);

    for (bool earlyglance : {false, true}) {
        SCOPED_TRACE(earlyglance);
        TFile::InternalAddFileMask("-*", true); // the exclusions outlive a shut-down file system
        TPlatform::SetConfig(str(TPlatform::kEarlyglance), str(earlyglance ? "1" : "0"));
        auto* data = new TPlatformData("fhtest", "files");
        TPlatform platform(data, nullptr);
        EXPECT_EQ(TFile::Exists(str("menu.png")), !earlyglance);
        EXPECT_EQ(TFile::Exists(str("teaser.png")), earlyglance);
        EXPECT_EQ(TFile::TranslateResource(str("user:save.dat"), false),
                  str((std::string(data->GetUserDataDir()) + "/save.dat").c_str()));
    }
    // Torn down with the facade.
    EXPECT_FALSE(TFile::Exists(str("teaser.png")));
    TPlatformData::SetResourcesFolder("");
}
