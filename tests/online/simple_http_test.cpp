// The HTTP client against the local test server: request lines, bodies and headers byte for
// byte, the percent-encoding, replies kept or dropped, time-outs on an injected clock (frames
// keep coming meanwhile), size caps, downloads, and hosts other than loopback refused.
#include "online/simple_http.h"

#include "fs/fs_test_support.h"
#include "online/http_test_server.h"

#include <gtest/gtest.h>

#include <string>

using namespace CV50;
using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;

namespace {

// Puts the client on a clock that moves only when a test adds to mNow, so a time-out can be hit to
// the exact unit without waiting for it. Clock and limits are set on TSimpleHttp itself, not on
// one request, so they would carry over into the next test if TearDown did not undo them.
class SimpleHttpTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // The lambda reads mNow through the fixture at each call, so a test moves time just by
        // changing the field.
        TSimpleHttp::SetClock([this] { return mNow; });
    }
    void TearDown() override
    {
        // The clock has to go before the fixture does, because its lambda holds a pointer to it.
        TSimpleHttp::SetClock({});
        TSimpleHttp::SetLimits(TSimpleHttp::TLimits());
        fstest::ScratchFolderTest::TearDown();
    }

    // Runs frames (the frame loop's poll, then the owner's) until the request has ended.
    static int RunUntilDone(TSimpleHttp& http)
    {
        // The frame cap ends the loop for a request that never does: mNow stands still here, so no
        // time-out would come to the rescue. The caller then gets kRunning and its check fails
        // instead of the run hanging.
        for (int frame = 0; frame < 2000; ++frame) {
            TSimpleHttp::PollAll();
            if (http.GetStatus() != TSimpleHttp::kRunning)
                return http.GetStatus();
            http.Wait(5);
        }
        return TSimpleHttp::kRunning;
    }

    unsigned mNow = 5000;
};

TEST(HttpSafeStringTest, EscapesTheReservedCharactersAndNothingElse)
{
    // A space becomes %20, not a plus, and % itself becomes %25, so text that is already encoded
    // gets encoded again. Non-ASCII letters pass through unchanged.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a b&c", "a%20b%26c"},
        {"ab+/cd==", "ab%2B%2Fcd%3D%3D"},
        {" \"#$%&+,:;<=>?@/[\\]^`{|}", "%20%22%23%24%25%26%2B%2C%3A%3B%3C%3D%3E%3F%40%2F%5B%5C%5D%5E%60%7B%7C%7D"},
        {"AZaz09!'()*-._~", "AZaz09!'()*-._~"},
        {"Zoë 東", "Zoë%20東"},
        {"", ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(TSimpleHttp::HttpSafeString(str(c.text)), str(c.escaped)) << c.text;
}

TEST_F(SimpleHttpTest, GetAndPostSendTheArgumentsInOrderWithTheFormContentType)
{
    TTestServer server([](TRequest const& request) { return TReply{TReply::kReply, "reply to " + request.method}; });
    TSimpleHttp http;
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed) << "no request";
    http.Init(str(server.Url("/path").c_str()), false);
    http.AddArg(str("a"), str("x y&z"));
    http.AddArg(str("n"), 42);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning) << "prepared, not started";
    http.DoRequest();
    ASSERT_EQ(RunUntilDone(http), TSimpleHttp::kFinished);
    EXPECT_STREQ(http.GetContents(), "reply to GET");

    // Init on a used client starts afresh: the POST body checked below has a and b, but no n=42
    // left over from the GET.
    http.Init(str(server.Url("/path").c_str()), true);
    http.AddArg(str("a"), str("x y&z"));
    http.AddArg(str("b"), str("+/="));
    http.DoRequest();
    ASSERT_EQ(RunUntilDone(http), TSimpleHttp::kFinished);
    EXPECT_STREQ(http.GetContents(), "reply to POST");

    const std::vector<TRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The & inside the value travels as %26, so it cannot be taken for the separator before n=42.
    EXPECT_EQ(requests[0].target, "/path?a=x%20y%26z&n=42");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/path");
    EXPECT_EQ(requests[1].body, "a=x%20y%26z&b=%2B%2F%3D");
    for (TRequest const& request : requests)
        EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SimpleHttpTest, AFinishedReplyStaysFinishedHoweverLateThePoll)
{
    TTestServer server([](TRequest const&) { return TReply{TReply::kReply, "<hiscore/>"}; });
    TSimpleHttp http;
    http.Init(str(server.Url("/").c_str()), true);
    http.DoRequest();
    ASSERT_EQ(RunUntilDone(http), TSimpleHttp::kFinished);
    // A minute passes after the reply is in; the time limit must apply to running requests alone.
    mNow += 60000;
    TSimpleHttp::PollAll();
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFinished);
    EXPECT_STREQ(http.GetContents(), "<hiscore/>");
}

TEST_F(SimpleHttpTest, NoResponseOrAStalledBodyFailsAtTheLimitWhileFramesGoOn)
{
    // Both time limits are 15000 units of the injected clock. The size cap of 1048576 bytes is far
    // above what is sent, so only time can fail these requests.
    TSimpleHttp::SetLimits(TSimpleHttp::TLimits{15000, 15000, size_t(1) << 20});
    for (TReply::EKind kind : {TReply::kNoResponse, TReply::kStallBody}) {
        TTestServer server([kind](TRequest const&) { return TReply{kind, "<partial"}; });
        TSimpleHttp http;
        http.Init(str(server.Url("/").c_str()), true);
        http.DoRequest();
        // Frames keep coming: every poll returns at once while the server holds the answer.
        for (int frame = 0; frame < 2000 && server.Requests().empty(); ++frame) {
            TSimpleHttp::PollAll();
            ASSERT_EQ(http.GetStatus(), TSimpleHttp::kRunning) << frame;
            http.Wait(2);
        }
        ASSERT_EQ(server.Requests().size(), 1u);
        // The server now has the request; these extra frames give a partial body time to arrive,
        // which must not end the request either.
        for (int frame = 0; frame < 20; ++frame) {
            TSimpleHttp::PollAll();
            ASSERT_EQ(http.GetStatus(), TSimpleHttp::kRunning) << frame;
            http.Wait(2);
        }
        mNow += 14999;
        // No PollAll runs between moving the clock and asking, so GetStatus has to check the limit
        // itself. At 14999 the request still runs; one unit more makes 15000, which already counts
        // as too late.
        EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
        mNow += 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
        EXPECT_EQ(http.GetContents(), nullptr);
    }
}

TEST_F(SimpleHttpTest, RefusedConnectionsOversizedRepliesAndOtherHostsFail)
{
    TSimpleHttp::SetLimits(TSimpleHttp::TLimits{15000, 15000, 1000});
    TTestServer server([](TRequest const&) { return TReply{TReply::kReply, std::string(5000, 'x')}; });
    const std::string refused = "http://127.0.0.1:" + std::to_string(TTestServer::ClosedPort()) + "/";
    for (std::string const& url : {refused, server.Url("/big"), std::string("http://example.com/"),
                                   std::string("ftp://127.0.0.1/"), std::string("not an address")}) {
        TSimpleHttp http;
        http.Init(str(url.c_str()), true);
        // The capture spans the start and the polls, so the error line is found whichever of them
        // writes it.
        testing::internal::CaptureStderr();
        http.DoRequest();
        EXPECT_EQ(RunUntilDone(http), TSimpleHttp::kFailed) << url;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos) << url;
        EXPECT_EQ(http.GetContents(), nullptr);
    }
}

TEST_F(SimpleHttpTest, ADownloadWritesItsFileOnlyWhenTheServerSentIt)
{
    // The handler holds this by reference, so changing it between requests changes the next reply.
    int code = 200;
    TTestServer server([&code](TRequest const&) { return TReply{TReply::kReply, "<settings/>", "text/xml", code}; });
    TSimpleHttp http;
    http.Init(str(server.Url("/file").c_str()), false, str("user:fetched.xml"));
    http.DoRequest();
    ASSERT_EQ(RunUntilDone(http), TSimpleHttp::kFinished);
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "fetched.xml"), "<settings/>");
    testing::internal::CaptureStderr();
    EXPECT_EQ(http.GetContents(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("downloading to file"), std::string::npos);

    code = 500;
    // Known content in the target file shows whether the failed download touched it.
    fstest::WriteBytes(mRoot / "user" / "fetched.xml", "kept");
    // Without a new Init, the same address and target file are used again.
    http.DoRequest();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunUntilDone(http), TSimpleHttp::kFailed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "fetched.xml"), "kept");
}

} // namespace
