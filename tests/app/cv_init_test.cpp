// Engine pre-initialisation: the settings file, the command line and qnCVInit itself.
#include "app/cv_init.h"
#include "support/cv_init_thread.h"

#include "core/platform.h"
#include "platform/platform_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace CV50;

namespace {

// The settings reader gets its fixtures in the same form as the shipped file further down: a "::"
// prefix, then the folder, then the file name.
str CvInitFixture(const char* file)
{
    return str(("::" + std::string(FRYHAVEN_FIXTURES) + "/config/" + file).c_str());
}

// What a call wrote to the debug output.
template <class F>
std::string CvInitStderrOf(F&& call)
{
    // gtest prints failed expectations to stdout, so a check made inside the call does not end up
    // in the captured text.
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// True for exactly one finished line: the prefix must stand at position 0 and the first newline
// must be the last character. The prefix check also rejects empty output, for which the newline
// comparison alone would hold, since npos equals a size of 0 less 1.
bool CvInitIsOneErrorLine(const std::string& out)
{
    return out.rfind("ERROR: ", 0) == 0 && out.find('\n') == out.size() - 1;
}

} // namespace

TEST(CvInitSettings, EveryChildOfTheRootBecomesAnEntry)
{
    std::string out = CvInitStderrOf([] { EXPECT_TRUE(qnReadSettings(CvInitFixture("settings_good.xml"))); });
    EXPECT_EQ(out, "");

    const std::pair<const char*, const char*> entries[] = {
        {"settest.title", "Fryhaven Kitchen"},
        {"settest.empty", ""},
        {"settest.nested", ""}, // an element first: no text
        {"settest.twice", "0"}, // the later one wins
        {"settest.utf8", "Crème brûlée"},
    };
    // The "absent" default tells an entry stored with empty text from one that was never stored.
    for (const auto& [key, value] : entries)
        EXPECT_EQ(TPlatform::GetConfig(str(key), str("absent")), str(value)) << key;
    // Only the root's direct children count: an element nested in one of them gets no entry under
    // its own name.
    EXPECT_EQ(TPlatform::GetConfig(str("inner"), str("absent")), str("absent"));
    // The developer code in the settings turns cheat mode on.
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kCheatMode)), str("1"));
}

TEST(CvInitSettings, BadFilesChangeNothingAndSayWhyOnce)
{
    for (const char* file : {"settings_malformed.xml", "settings_empty.xml", "settings_missing.xml"}) {
        SCOPED_TRACE(file);
        const std::string out = CvInitStderrOf([&] { EXPECT_FALSE(qnReadSettings(CvInitFixture(file))); });
        EXPECT_TRUE(CvInitIsOneErrorLine(out)) << out;
        EXPECT_NE(out.find(file), std::string::npos) << out;
    }
    // The entry before the fault was not stored either.
    EXPECT_EQ(TPlatform::GetConfig(str("settest.bad"), str("absent")), str("absent"));
}

TEST(CvInitSettings, ShippedSettingsAreWellFormed)
{
    const str shipped(("::" + std::string(FRYHAVEN_RESOURCES) + "/assets/settings.xml").c_str());
    EXPECT_EQ(CvInitStderrOf([&] { EXPECT_TRUE(qnReadSettings(shipped)); }), "");
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kPublisherName)), str("fryhaven"));
}

TEST(CvInitCommandLine, JoinsArgumentsAndTakesTheDeveloperCode)
{
    const char* one[] = {"/opt/fryhaven"};
    qnSetCommandLine(1, one);
    EXPECT_EQ(qnGetCommandLine(), str("/opt/fryhaven"));

    const char* several[] = {"fryhaven", "a", "-developer=1", "c d"};
    // Arguments are joined with single spaces and no quoting, so "c d" can no longer be told from
    // two arguments.
    qnSetCommandLine(4, several);
    EXPECT_EQ(qnGetCommandLine(), str("fryhaven a -developer=1 c d"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kDeveloperCode)), str("1"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kCheatMode)), str("1"));

    qnSetCommandLine(0, nullptr);
    EXPECT_EQ(qnGetCommandLine(), str());
    // The configuration is static and outlives the test, so the developer code is put back for
    // those that follow.
    TPlatform::SetConfig(str(TPlatform::kDeveloperCode), str("0"));
}

TEST(CvInit, RunsFromTheResourcesFolder)
{
    namespace fs = std::filesystem;
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/fryhaven-cvinit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path previous = fs::current_path();
    fs::create_directories(root / "resources/assets");
    std::ofstream(root / "resources/assets/settings.xml") << "<settings><settest.cvinit>yes</settest.cvinit></settings>";
    // Must come before the pre-init, which looks for the settings file under this folder.
    TPlatformData::SetResourcesFolder(root.string());

    const char* argv[] = {"fryhaven", "-url=x"};
    testsupport::CVInitOnOwnThread(2, argv);
    // The working directory belongs to the whole process, so a change made on the other thread
    // shows here. It is compared in canonical form because the temporary folder may be reached
    // through a symbolic link.
    EXPECT_EQ(fs::current_path(), fs::canonical(root / "resources"));
    EXPECT_EQ(TPlatform::GetConfig(str("settest.cvinit")), str("yes"));
    EXPECT_EQ(qnGetCommandLine(), str("fryhaven -url=x"));

    qnSetCommandLine(0, nullptr);
    TPlatformData::SetResourcesFolder("");
    // Leaves the scratch folder before it is deleted; otherwise later tests would run in a
    // directory that no longer exists.
    fs::current_path(previous);
    fs::remove_all(root);
}
