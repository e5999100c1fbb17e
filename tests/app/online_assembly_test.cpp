// The online services in the assembled engine: the facade creates the metrics handler when
// "earlyglance" is on or posting is allowed, the game's states reach the report through the
// game-state store, and the teardown posts the finished report to the metrics service.
#include "app/bootstrapper.h"

#include "core/game_state.h"
#include "core/platform.h"
#include "online/http_test_server.h"
#include "online/simple_http.h"
#include "platform/platform_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace CV50;
using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;

namespace {

class OnlineAssemblyTest : public platformtest::ScratchHomeTest {
protected:
    std::filesystem::path UserDir() const { return mRoot / "data/fhtest/shell"; }
    std::string ReadUser(const char* name) const
    {
        std::ifstream in(UserDir() / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Assembles the engine, sets a status record through the game-state store, tears down.
    void RunOnce()
    {
        TBootstrapper boot;
        boot.AssembleServices();
        TGameState* states = TGameState::GetInstance();
        ASSERT_NE(states, nullptr);
        states->SetState(str("begin-status"), str("LevelDone"));
        states->SetState(str("add-value"), str("7"));
        states->SetState(str("end-status"), str(""));
        boot.DestroyServices();
    }
};

TEST_F(OnlineAssemblyTest, WithEarlyglanceTheReportIsWrittenButNotPosted)
{
    TTestServer server([](TRequest const&) { return TReply{}; });
    TPlatform::SetConfig(str("earlyglance"), str("1"));
    TPlatform::SetConfig(str("site"), str(server.Url("").c_str()));
    RunOnce();
    EXPECT_EQ(ReadUser("metrics.txt").rfind("LevelDone,", 0), 0u) << ReadUser("metrics.txt");
    EXPECT_EQ(ReadUser("time.dat").size(), 4u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineAssemblyTest, AsShippedThereIsNoHandlerAndNoPost)
{
    RunOnce();
    EXPECT_FALSE(std::filesystem::exists(UserDir() / "metrics.txt"));
    EXPECT_FALSE(std::filesystem::exists(UserDir() / "time.dat"));
}

TEST_F(OnlineAssemblyTest, WithPostingAllowedTheTeardownPostsTheFinishedReport)
{
    TTestServer server([](TRequest const&) { return TReply{TReply::kReply, "<postsettings/>"}; });
    TPlatform::SetConfig(str("postmetrics"), str("1"));
    TPlatform::SetConfig(str("site"), str(server.Url("").c_str()));
    RunOnce();
    const std::vector<TRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The service is asked by the game's name; the build gives the version.
    EXPECT_EQ(requests[0].target, "/servlet/postSettings?game=shell");
    EXPECT_EQ(requests[1].target, "/servlet/exitStats");
    EXPECT_NE(requests[1].body.find("&game_version=" FRYHAVEN_VERSION "&"), std::string::npos) << requests[1].body;
    EXPECT_NE(requests[1].body.find("&game_data=LevelDone%2C"), std::string::npos) << requests[1].body;
    EXPECT_EQ(ReadUser("postsettings.xml"), "<postsettings/>");
}

TEST_F(OnlineAssemblyTest, AServiceThatNeverAnswersHoldsTheExitOnlyUntilTheTimeOuts)
{
    TTestServer server([](TRequest const&) {
        TReply reply;
        reply.kind = TReply::kNoResponse;
        return reply;
    });
    // Limits long enough for a loaded machine to connect and send each request, short enough
    // to show that an unanswered request gives the exit up.
    TSimpleHttp::SetLimits(TSimpleHttp::TLimits{1500, 1500, size_t(1) << 20});
    TPlatform::SetConfig(str("postmetrics"), str("1"));
    TPlatform::SetConfig(str("site"), str(server.Url("").c_str()));
    testing::internal::CaptureStderr();
    RunOnce();
    testing::internal::GetCapturedStderr();
    TSimpleHttp::SetLimits(TSimpleHttp::TLimits());
    // Both waits ended: the unanswered question did not stop the post.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].target, "/servlet/exitStats");
}

} // namespace
