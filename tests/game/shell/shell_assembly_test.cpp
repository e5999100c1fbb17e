// The game's start and end in the assembled engine: qnInit creates the game's services over the
// real bootstrapper and runs the main loop script; qnShutDown saves
// the progress so that the next start resumes at the highest level, and deletes the services.
#include "app/bootstrapper.h"
#include "main/entry_callbacks.h"
#include "online/prefs_db.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "shell/settings.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ShellAssemblyTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        std::filesystem::create_directories(mRoot / "resources/assets/scripts");
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua")
            << "return function() while true do WaitForMessage() end end\n";
    }

    // One run of the game: start-up, a few frames, then the end; the check runs in between.
    template <class Check>
    void RunGame(Check check)
    {
        // The engine's teardown clears the configuration; the settings file names the publisher.
        CV50::TPlatform::SetConfig(CV50::str(CV50::TPlatform::kPublisherName), CV50::str("fhtest"));
        qnPreInit();
        CV50::TDisplay* display = CV50::TDisplay::GetInstance();
        CV50::TBootstrapper boot;
        boot.AssembleServices();
        // The program's window is open before the game's start-up applies its settings.
        ASSERT_TRUE(display->OpenWindow());
        ASSERT_TRUE(qnInit(""));
        for (int frame = 0; frame < 3; ++frame) {
            qnUpdate(1.0f / 60.0f);
            qnDraw();
        }
        check();
        qnShutDown();
        EXPECT_EQ(TSettings::GetInstance(), nullptr);
        EXPECT_EQ(TUserData::GetInstance(), nullptr);
        boot.DestroyServices();
        CV50::TDisplay::DestroyInstance();
    }
};

TEST_F(ShellAssemblyTest, TheNextStartResumesAtTheHighestLevel)
{
    RunGame([] {
        TSettings* settings = TSettings::GetInstance();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GetCurrentUser(), -1) << "a new installation has no player";

        settings->CreateNewUser(CV50::str("Tansy"));
        TUserData* data = TUserData::GetInstance();
        data->SetHighLevelNum(14, false, false);
        data->SetCurrLevelNum(9);
        data->Save();
    });
    RunGame([] {
        TUserData* data = TUserData::GetInstance();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(TSettings::GetInstance()->GetCurrentUserName(), CV50::str("Tansy"));
        EXPECT_EQ(data->GetCurrLevelNum(), 14u) << "quit at 9 below the highest level 14";
        EXPECT_EQ(data->GetHighLevelNum(), 14u);
    });
}

TEST_F(ShellAssemblyTest, TheStoredDisplayChoiceOpensTheGameAt1024By768)
{
    struct Row {
        const char* what;
        int storedFullscreen; // -1: nothing stored
        bool fullscreen;
    };
    for (const Row row : {Row{"an empty database", -1, true}, Row{"the window chosen", 0, false},
                          Row{"fullscreen chosen", 1, true}}) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(mRoot / "data");
        if (row.storedFullscreen >= 0) // an earlier run stored the player's choice
            RunGame([&] {
                TSettings::GetInstance()->GetPrefs()->SetInt(CV50::str("fullscreen"), row.storedFullscreen,
                                                             CV50::TPrefsDB::kGlobal, true);
            });
        RunGame([&] {
            const CV50::TDisplay::TMode& mode = CV50::TDisplay::GetInstance()->GetDisplayMode();
            EXPECT_EQ(mode.mFullscreen, row.fullscreen);
            EXPECT_EQ(mode.mWidth, 1024);
            EXPECT_EQ(mode.mHeight, 768);
        });
    }
}

} // namespace
