// Service assembly and teardown: the services behind the facade, the data folders as game
// states, the string tables loaded at start-up, the build's name and version, and nothing left
// after DestroyServices.
#include "app/bootstrapper.h"

#include "app/cv_init.h"
#include "support/cv_init_thread.h"
#include "assets/asset_manager.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "render/texture.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace CV50;

namespace {

void BootWriteStrings(const std::filesystem::path& path, const char* label, const char* text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
                        << "<Row><Cell><Data ss:Type=\"String\">" << label
                        << "</Data></Cell><Cell><Data ss:Type=\"String\">" << text << "</Data></Cell></Row>\n"
                        << "</Table></Worksheet></Workbook>\n";
}

} // namespace

class BootstrapperTest : public platformtest::ScratchHomeTest {};

TEST_F(BootstrapperTest, AssemblesTheServicesAndTearsThemAllDown)
{
    BootWriteStrings(mRoot / "resources/assets/strings.xml", "windowtitle", "Fryhaven");
    // Of the user folder's files only those named "string*.xml" are merged.
    const std::filesystem::path user = mRoot / "data/fhtest/shell";
    BootWriteStrings(user / "strings_de.xml", "farewell", "Tschuess");
    BootWriteStrings(user / "notes.xml", "note", "not a string file");

    TBootstrapper boot;
    boot.AssembleServices();
    TPlatform* platform = TPlatform::GetInstance();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(boot.GetPlatform(), platform);
    EXPECT_EQ(platform->GetPlatformData(), boot.GetPlatformData());
    EXPECT_NE(TAssetManager::GetInstance(), nullptr);
    EXPECT_EQ(std::string(boot.GetPlatformData()->GetUserDataDir()), user.string());

    TGameState* states = TGameState::GetInstance();
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetState(str("userdatadir")), str(user.c_str()));
    EXPECT_EQ(states->GetState(str("commondatadir")), str((mRoot / "data/common/fhtest/shell").c_str()));

    TStringTable* strings = platform->GetStringTable();
    ASSERT_NE(strings, nullptr);
    EXPECT_TRUE(platform->IsStringTableLoaded());
    EXPECT_EQ(strings->GetString(str("windowtitle")), str("Fryhaven"));
    EXPECT_EQ(strings->GetString(str("farewell")), str("Tschuess"));
    // The window manager comes with the screens' script, which looks labels up in the table.
    ASSERT_NE(boot.GetWindowManager(), nullptr);
    EXPECT_EQ(TWindowManager::GetInstance(), boot.GetWindowManager());
    ASSERT_NE(boot.GetWindowManager()->GetScript(), nullptr);
    EXPECT_TRUE(boot.GetWindowManager()->GetScript()->IsStringTableEnabled());
    testing::internal::CaptureStderr();
    EXPECT_EQ(strings->GetString(str("note")), str("#####"));
    testing::internal::GetCapturedStderr();

    boot.DestroyServices();
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TWindowManager::GetInstance(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    EXPECT_EQ(boot.GetPlatformData(), nullptr);
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kGameName), str("absent")), str("absent"));
}

TEST_F(BootstrapperTest, WithoutAStringFileLookupsAreMarkedUnavailable)
{
    TBootstrapper boot;
    testing::internal::CaptureStderr();
    boot.AssembleServices();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(TPlatform::GetInstance()->IsStringTableLoaded());
    EXPECT_FALSE(boot.GetWindowManager()->GetScript()->IsStringTableEnabled());
    boot.DestroyServices();
}

// The start-up as the program makes it: the engine's pre-init reads the settings file, then
// the services are assembled. The build's name and version are written to the debug output and
// its version replaces what the game or a test set; the game keeps its own name, which the build's
// stands in for only when none was given. "noflipcenter" chooses how mirrored pictures flip.
TEST_F(BootstrapperTest, TheStartUpTakesNameAndVersionFromTheBuildAndTheFlipFromTheSettings)
{
    for (const bool noFlipCenter : {true, false}) {
        SCOPED_TRACE(noFlipCenter ? "noflipcenter 1" : "noflipcenter 0");
        std::ofstream(mRoot / "resources/assets/settings.xml")
            << "<settings><publisher>fhtest</publisher><gamename>shell</gamename><version>0.0</version>"
            << "<noflipcenter>" << (noFlipCenter ? 1 : 0) << "</noflipcenter></settings>";
        testsupport::CVInitOnOwnThread(0, nullptr);
        TBootstrapper boot;
        testing::internal::CaptureStderr();
        boot.AssembleServices();
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("fryhaven, version " FRYHAVEN_VERSION ".\n"), std::string::npos) << output;
        EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kGameVersion)), str(FRYHAVEN_VERSION));
        EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kGameName)), str("shell"));
        // The data folders are named after it too.
        EXPECT_EQ(std::string(boot.GetPlatformData()->GetUserDataDir()), (mRoot / "data/fhtest/shell").string());
        EXPECT_EQ(TTexture::IsLegacyFlip(), noFlipCenter);
        boot.DestroyServices();
    }

    // A game that gives no name is known by the build's.
    std::ofstream(mRoot / "resources/assets/settings.xml") << "<settings><publisher>fhtest</publisher></settings>";
    testsupport::CVInitOnOwnThread(0, nullptr);
    TBootstrapper boot;
    testing::internal::CaptureStderr();
    boot.AssembleServices();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kGameName)), str("fryhaven"));
    boot.DestroyServices();
}
