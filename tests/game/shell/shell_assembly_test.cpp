// The game's start and end in the assembled engine: qnInit creates the game's services over the
// real bootstrapper and runs the main loop script; qnShutDown saves
// the progress so that the next start resumes at the highest level, and deletes the services.
// The hiscore and metrics servers know the game by the names its pre-init gives.
#include "app/bootstrapper.h"
#include "main/entry_callbacks.h"
#include "online/http_test_server.h"
#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "online/simple_http.h"
#include "platform/display.h"
#include "platform/platform_test_support.h"
#include "shell/settings.h"
#include "shell/user_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

TEST_F(ShellAssemblyTest, TheServersKnowTheGameByTheNamesItsPreInitGives)
{
    httptest::TTestServer server([](httptest::TRequest const& request) {
        return httptest::TReply{httptest::TReply::kReply, request.target.rfind("/servlet/", 0) == 0 ? "<postsettings/>" : "<tables/>"};
    });
    std::ofstream(mRoot / "resources" / CV50::TQnHiscores::kDebugServerFile) << server.Url("/hiscores") << "\n";
    CV50::TPlatform::SetConfig(CV50::str("postmetrics"), CV50::str("1"));
    CV50::TPlatform::SetConfig(CV50::str("site"), CV50::str(server.Url("").c_str()));
    RunGame([] {
        CV50::TQnHiscores* hiscores = TSettings::GetInstance()->GetHiscores();
        hiscores->RequestCategoryInformation();
        for (int frame = 0; frame < 4000 && hiscores->GetServerRequestStatus(nullptr, nullptr) == CV50::TQnHiscores::kRequestRunning; ++frame) {
            CV50::TSimpleHttp::PollAll();
            usleep(2000);
        }
    });
    const std::vector<httptest::TRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE((requests[0].body + "&").find("&game=fryhaven-3&"), std::string::npos) << requests[0].body;
    // The metrics service is asked by the game's name, and the report is posted under its handle.
    EXPECT_EQ(requests[1].target, "/servlet/postSettings?game=fryhaven-3-collectors");
    EXPECT_EQ(requests[2].target, "/servlet/exitStats");
    EXPECT_EQ(requests[2].body.rfind("game=fryhaven-3&", 0), 0u) << requests[2].body;
}

} // namespace
