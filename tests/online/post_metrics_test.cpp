// Metrics posting: the permission file's dates, the service's answer, and the exit post of the
// report's first 65536 bytes to the local test server.
#include "online/post_metrics.h"

#include "core/platform.h"
#include "fs/fs_test_support.h"
#include "online/http_test_server.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using namespace CV50;
using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;

namespace {

// Tests the switch for posting metrics and the post itself against a local server. The fixture
// points the "site" setting at that server, which answers every request with mSettingsReply, and
// the tests then read the recorded requests and the files in the scratch folder. PostDecode undoes
// percent coding, so that a posted report can be compared with its source byte by byte; a plus
// sign stays a plus sign.
std::string PostDecode(std::string const& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign, else it is copied as it stands; "%26"
        // becomes character 38, "&".
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class PostMetricsTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // The reply text is read anew for each request, so a test can change the answer between
        // two calls.
        mServer = std::make_unique<TTestServer>([this](TRequest const&) { return TReply{TReply::kReply, mSettingsReply}; });
        Set("site", mServer->Url("").c_str());
        Set("postmetrics", "1");
    }
    void TearDown() override
    {
        // Stopping the server first ends the thread that reads mSettingsReply, before the
        // fixture's members go.
        mServer.reset();
        // The settings live outside the fixture, so they are cleared here lest they reach the next
        // test.
        for (const char* key : {"site", "postmetrics", "qngamehandle", "version", "portalname", "postmetricsid", "computerid", "gamename"})
            Set(key, "");
        fstest::ScratchFolderTest::TearDown();
    }
    static void Set(const char* key, const char* value) { TPlatform::SetConfig(str(key), str(value)); }
    void PermissionFile(std::string const& until)
    {
        fstest::WriteBytes(mRoot / "user" / "postsettings.xml", "<postsettings><disablepostmetrics " + until + "/></postsettings>");
    }

    std::unique_ptr<TTestServer> mServer;
    // Written by the test before any request, read by the server thread afterwards.
    std::string mSettingsReply = "<postsettings/>";
};

TEST_F(PostMetricsTest, ThePermissionFileSwitchesPostingOffForGoodOrUntilItsDate)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A date becomes one number that compares in calendar order: 1 February 2026 has tm_year 126
    // and tm_mon 1, which gives 20260201.
    const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const struct {
        std::string attribute;
        // Only -1 and a later date switch posting off. Today's date has already run out, and
        // adding 10000 moves it a year ahead.
        bool disabled;
    } cases[] = {
        {"until=\"-1\"", true},
        {"until=\"0\"", false},
        {"", false},
        {"until=\"soon\"", false},
        {"until=\"20000101\"", false},
        {"until=\"" + std::to_string(today) + "\"", false},
        {"until=\"" + std::to_string(today + 10000) + "\"", true},
    };
    EXPECT_FALSE(IsPostMetricsDisabledByPostSettings()) << "no file";
    for (auto const& c : cases) {
        PermissionFile(c.attribute);
        EXPECT_EQ(IsPostMetricsDisabledByPostSettings(), c.disabled) << c.attribute;
        EXPECT_EQ(IsPostMetricsEnabled(false), !c.disabled) << c.attribute;
    }
    // The setting outranks the permission file, which allows posting here, and even with true the
    // service is not asked.
    Set("postmetrics", "0");
    PermissionFile("until=\"0\"");
    EXPECT_FALSE(IsPostMetricsEnabled(true));
    EXPECT_TRUE(mServer->Requests().empty()) << "posting off asks nothing";
}

TEST_F(PostMetricsTest, TheServiceIsAskedAndItsAnswerKeptInThePermissionFile)
{
    Set("gamename", "fry haven");
    EXPECT_TRUE(IsPostMetricsEnabled(true));
    ASSERT_EQ(mServer->Requests().size(), 1u);
    EXPECT_EQ(mServer->Requests()[0].method, "GET");
    EXPECT_EQ(mServer->Requests()[0].target, "/servlet/postSettings?game=fry%20haven");

    // Set while no request is under way, as the server thread reads this string.
    mSettingsReply = "<postsettings><disablepostmetrics until=\"-1\"/></postsettings>";
    EXPECT_FALSE(IsPostMetricsEnabled(true));
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "postsettings.xml"), mSettingsReply);
    // With false the service is not asked, so the refusal comes from the file just stored.
    EXPECT_FALSE(IsPostMetricsEnabled(false)) << "nor in later runs";
}

TEST_F(PostMetricsTest, TheExitPostCarriesTheReportsFirst65536Bytes)
{
    Set("qngamehandle", "fryhaven");
    Set("version", "1.2");
    // The space and "&" must arrive encoded, or the "&" would end the field early.
    Set("portalname", "shop & co");
    Set("computerid", "ABCDEFGHIJKLMNOP");
    std::string report;
    // Numbered lines make a shifted or missing piece show up in the comparison.
    for (int i = 0; report.size() < 70000; ++i)
        report += "Line" + std::to_string(i) + ",01.02.2026,10:00:00,5,\"a b\"\r\n";
    report.resize(70000);
    fstest::WriteBytes(mRoot / "user" / "metrics.txt", report);
    testing::internal::CaptureStderr();
    PostMetrics();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Line0"), std::string::npos) << "the report stays out of the log";
    ASSERT_EQ(mServer->Requests().size(), 1u);
    const TRequest post = mServer->Requests()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/servlet/exitStats");
    const std::string head = "game=fryhaven&game_version=1.2&game_variant=linux&portalname=shop%20%26%20co&guid=ABCDEFGHIJKLMNOP&game_data=";
    // Stops the test on a mismatch, since the next substr would throw on a body shorter than the
    // head.
    ASSERT_EQ(post.body.substr(0, head.size()), head);
    // The limit counts the report's bytes before encoding: 65536 of the 70000 are sent, and the
    // last 4464 are not.
    EXPECT_EQ(PostDecode(post.body.substr(head.size())), report.substr(0, 65536));
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "metrics.txt").size(), 70000u) << "the report is kept";

    // This id takes the place of "computerid", which is still set, as the guid.
    Set("postmetricsid", "given-id");
    fstest::WriteBytes(mRoot / "user" / "metrics.txt", "x");
    PostMetrics();
    ASSERT_EQ(mServer->Requests().size(), 2u);
    EXPECT_NE(mServer->Requests()[1].body.find("&guid=given-id&"), std::string::npos);

    fstest::WriteBytes(mRoot / "user" / "metrics.txt", "");
    PostMetrics();
    std::filesystem::remove(mRoot / "user" / "metrics.txt");
    PostMetrics();
    EXPECT_EQ(mServer->Requests().size(), 2u) << "an empty or missing report posts nothing";
}

} // namespace
