// The hiscore server protocol against the local test server: request bodies byte for byte
// (the enciphered documents deciphered again), the replies a server gives (accepted, medals
// only, a message, a protocol error, no XML) and what the service makes of them.
#include "online/qn_hiscores.h"

#include "core/platform.h"
#include "fs/encrypt.h"
#include "fs/fs_test_support.h"
#include "online/http_test_server.h"
#include "online/simple_http.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

using namespace CV50;
using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;

namespace {

// The form arguments of a body, in order, with their values decoded.
std::vector<std::pair<std::string, std::string>> FormArgs(std::string const& body)
{
    std::vector<std::pair<std::string, std::string>> args;
    size_t start = 0;
    // The last pair has no '&' after it, so find gives npos and min clamps the end to the body's
    // size. For "a=1&b=2" the ends are 3 and 7, start then becomes 8, past the size of 7, and the
    // loop stops. An empty body needs its own check, or it would yield one empty pair.
    while (start <= body.size() && !body.empty()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        std::string value;
        for (size_t i = equals + 1; i < pair.size(); ++i) {
            // An escape is decoded only when two characters follow the '%', so "%3D" becomes "=".
            // A '+' stays a plus and is not turned into a space, which matters for Base64 values.
            if (pair[i] == '%' && i + 2 < pair.size()) {
                value += char(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                value += pair[i];
            }
        }
        args.emplace_back(pair.substr(0, equals), value);
        start = end + 1;
    }
    return args;
}

// Joins the argument names in the order sent, as in "lang,ver,game", so one comparison checks both
// the order and that nothing was added or left out.
std::string ArgNames(std::string const& body)
{
    std::string names;
    for (auto const& [name, value] : FormArgs(body))
        names += (names.empty() ? "" : ",") + name;
    return names;
}

// Gives the decoded value of the first argument with that name. An absent argument and one with an
// empty value both read as an empty string; use ArgNames where the difference matters.
std::string Arg(std::string const& body, std::string const& name)
{
    for (auto const& [key, value] : FormArgs(body))
        if (key == name)
            return value;
    return {};
}

// Each test talks to its own server, which answers every request with the current mReply. The
// service learns the server's address from hiscoreserver.txt in the scratch folder, so that file
// must be there before Open() is called.
class HiscoreServerTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // Document() deciphers with this same literal key, so the two must change together.
        TPlatform::SetConfig(str("encryptionkey"), str("hiscoreTestK"));
        // These two values come back in the expected texts: the handle as the game argument and
        // attribute, the version as ver="1.2" in the score document. The form's own ver argument
        // is a separate value and stays 1.0.
        TPlatform::SetConfig(str("qngamehandle"), str("fryhaven"));
        TPlatform::SetConfig(str("version"), str("1.2"));
        // The handler reads mReply at the time of each request, under the lock that Answer() also
        // takes, so a test can change the reply between requests.
        mServer = std::make_unique<TTestServer>([this](TRequest const& request) {
            std::lock_guard lock(mMutex);
            return TReply{TReply::kReply, mReply};
        });
        // The blanks, the carriage return and the second line are deliberate: the service has to
        // take the first line alone and trim it to get a usable address.
        fstest::WriteBytes(mRoot / "hiscoreserver.txt", "  " + mServer->Url("/go/hiscore") + " \r\nsecond line\n");
    }
    void TearDown() override
    {
        // The server goes first because its handler uses mMutex and mReply. Both are declared
        // after mServer and would otherwise be destroyed before it.
        mServer.reset();
        // The configuration is shared by the whole process, so whatever a test set is emptied here
        // and does not reach the next one.
        for (const char* key : {"encryptionkey", "qngamehandle", "version", "hiscoreverbose"})
            TPlatform::SetConfig(str(key), str());
        fstest::ScratchFolderTest::TearDown();
    }

    std::unique_ptr<TQnHiscores> Open()
    {
        // A second call works on the same scratch folder and so acts as a restart of the game. The
        // player "ann" is the local name; the tests submit under the account name "annie", which
        // keeps the two apart in the expected texts.
        auto scores = std::make_unique<TQnHiscores>(true);
        scores->SetProperty(TQnHiscores::kPlayerName, str("ann"));
        scores->SetProperty(TQnHiscores::kGameMode, str("story"));
        return scores;
    }
    void Answer(std::string const& reply)
    {
        // The reply stays in force until the next call, so several requests in a row may get the
        // same one.
        std::lock_guard lock(mMutex);
        mReply = reply;
    }
    // Polls once per frame as the screens do; the request's status when it has ended.
    static int Poll(TQnHiscores& scores, str* error = nullptr, bool* accepted = nullptr)
    {
        // At most 4000 rounds with a 2 ms pause, so about 8 seconds at the least. After that the
        // result is still kRequestRunning, and a request that hangs fails the caller's check
        // instead of blocking the test run.
        for (int frame = 0; frame < 4000; ++frame) {
            TSimpleHttp::PollAll();
            const int status = scores.GetServerRequestStatus(error, accepted);
            if (status != TQnHiscores::kRequestRunning)
                return status;
            usleep(2000);
        }
        return TQnHiscores::kRequestRunning;
    }
    // Needs at least one request to have arrived, since back() on an empty list is undefined. The
    // tests therefore poll a request to its end before they look at its body.
    std::string LastBody() { return mServer->Requests().back().body; }
    // The document a request carried under that name, deciphered.
    std::string Document(std::string const& name)
    {
        // Arg() has already undone the percent escapes, so this is the plain Base64 text.
        const std::string encoded = Arg(LastBody(), name);
        TEncrypt cipher(str("hiscoreTestK"));
        std::vector<char> plain(encoded.size() + 16, '\0');
        // The last argument is true here because the input is Base64 text; the local store's tests
        // pass false for raw bytes. A failure gives an empty string.
        if (cipher.DecryptBinary(encoded.c_str(), int(encoded.size()), plain.data(), int(plain.size()), true) != 0)
            return {};
        // Going through c_str() cuts the text at its first zero byte, so nothing after the
        // terminator gets into the comparisons.
        return std::string(plain.data(), size_t(cipher.GetLastSize())).c_str();
    }

    std::unique_ptr<TTestServer> mServer;
    std::mutex mMutex;
    // A bare root element is enough for a submission to end as done, but a request for scores
    // fails on it.
    std::string mReply = "<hiscore/>";
};

TEST_F(HiscoreServerTest, TableAndScoreRequestsSendTheirArgumentsInOrder)
{
    auto scores = Open();
    Answer(R"(<hiscore><tables><table table="t1" name="All time"/><table table="t2" name="Week"/></tables></hiscore>)");
    scores->RequestCategoryInformation();
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    EXPECT_EQ(mServer->Requests().back().target, "/go/hiscore") << "the address comes from hiscoreserver.txt, trimmed";
    EXPECT_EQ(LastBody(), "lang=en&ver=1.0&action=tables&game=fryhaven");
    ASSERT_EQ(scores->GetCategoryCount(), 2);
    str name;
    // Categories are counted from 0, so 1 is the second table and 2 is already past the end.
    EXPECT_TRUE(scores->GetCategoryName(1, &name));
    EXPECT_EQ(name, str("Week"));
    EXPECT_FALSE(scores->GetCategoryName(2, &name));

    Answer(R"(<hiscore><scores><score name="x" score="9" rank="1" data="d" ver="1" guid="g" anonymous="true"/></scores></hiscore>)");
    // The argument is a category index, not a table name: index 1 is sent as table=t2, the id
    // received just before.
    scores->RequestScores(1);
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    EXPECT_EQ(LastBody(), "lang=en&ver=1.0&action=get&game=fryhaven&type=story&table=t2&numScores=500");
    // There is no category 3. The request still goes out, only without its table argument.
    scores->RequestScores(3);
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    EXPECT_EQ(LastBody(), "lang=en&ver=1.0&action=get&game=fryhaven&type=story&numScores=500");
    // With false the calls read the rows received from the server; true would read the local ones.
    ASSERT_EQ(scores->GetScoreCount(false), 1);
    bool anonymous = false;
    int score = 0;
    // Outputs that are not wanted, here rank and data, may be null.
    scores->GetScore(false, 0, nullptr, &name, &anonymous, &score, nullptr);
    EXPECT_EQ(name, str("x"));
    EXPECT_TRUE(anonymous);
    EXPECT_EQ(score, 9);
}

TEST_F(HiscoreServerTest, AnAcceptedScoreWithMedalsMarksThemSubmittedAndSaves)
{
    auto scores = Open();
    scores->RecordScore(300, true, str("w2"));
    scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
    scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    Answer("<hiscore><score/></hiscore>");
    // Capturing starts before the submission and ends after the polling, so the check on the
    // password covers what is logged while sending as well as while receiving.
    testing::internal::CaptureStderr();
    // The password holds '+', '/' and '=', the Base64 characters that a form body has to escape,
    // and it must still come out of the deciphered document unchanged.
    ASSERT_TRUE(scores->SubmitData(str("annie"), str("pw-secret+/="), true, TQnHiscores::kSubmitScore | TQnHiscores::kSubmitMedals));
    bool accepted = false;
    ASSERT_EQ(Poll(*scores, nullptr, &accepted), TQnHiscores::kRequestDone);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("pw-secret"), std::string::npos) << "passwords and bodies stay out of the log";
    EXPECT_TRUE(accepted);

    // With a score to send, the medals travel inside the score document, so there is no medals
    // argument.
    EXPECT_EQ(ArgNames(LastBody()), "lang,ver,game,action,score");
    EXPECT_EQ(LastBody().find("lang=en&ver=1.0&game=fryhaven&action=submit&score="), 0u);
    // The raw body is used here, not Arg(), because decoding would hide whether the value was
    // escaped. The 7 is the length of "&score=".
    const std::string encoded = LastBody().substr(LastBody().find("&score=") + 7);
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos) << "Base64 is escaped: " << encoded;
    const std::string document = Document("score");
    const size_t guid = document.find("guid=\"") + 6;
    EXPECT_EQ(document.substr(0, guid), "<?xml version=\"1.0\"?>\n<score guid=\"");
    // The 32 characters of the GUID are skipped and the rest is compared exactly. The mode medal
    // carries no type of its own here, since the score element already names it.
    EXPECT_EQ(document.substr(guid + 32),
              "\" name=\"annie\" password=\"pw-secret+/=\" type=\"story\" game=\"fryhaven\" score=\"300\" data=\"w2\" ver=\"1.2\">\n"
              "    <medal name=\"gold\" per=\"game\" />\n    <medal name=\"fast\" per=\"type\" />\n</score>\n");

    // The reply's score element has marked the row as submitted, so no best score is left to send.
    EXPECT_FALSE(scores->GetUserBestScore(TQnHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr));
    EXPECT_EQ(scores->GetNumMedalsToSubmit(), 0);
    str account, password;
    EXPECT_TRUE(scores->GetRememberedUserInfo(&account, &password));
    EXPECT_EQ(account, str("annie"));
    // Saved: a restart sees the marks and the login.
    scores = Open();
    // Open() builds the new service before the assignment destroys the old one. What is read here
    // was therefore saved by the submission itself and not by a destructor.
    EXPECT_EQ(scores->GetNumMedalsToSubmit(), 0);
    EXPECT_FALSE(scores->GetUserBestScore(TQnHiscores::kBestUnsubmitted, nullptr, nullptr, nullptr));
    EXPECT_TRUE(scores->GetRememberedUserInfo(&account, &password));
    EXPECT_EQ(password, str("pw-secret+/="));
}

TEST_F(HiscoreServerTest, AnAnonymousScoreSendsNoPasswordNoMedalsAndForgetsTheAccount)
{
    auto scores = Open();
    scores->RecordScore(50, false, str());
    scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
    // A first submission with a password sets the account name that the next request for scores is
    // expected to carry.
    ASSERT_TRUE(scores->SubmitData(str("annie"), str("pw"), false, TQnHiscores::kSubmitScore));
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    scores->RequestScores(0);
    // The result is not checked: the default reply has no scores, so this request fails. Only the
    // body it sent is of interest.
    Poll(*scores);
    EXPECT_EQ(Arg(LastBody(), "username"), "annie") << "the account of the last submission";

    Answer("<hiscore><medals/></hiscore>");
    // The empty password is what makes this submission anonymous. The medals flag is set all the
    // same, to show that the medal is held back.
    ASSERT_TRUE(scores->SubmitData(str("annie"), str(), false, TQnHiscores::kSubmitScore | TQnHiscores::kSubmitMedals));
    // Starts as true so that the check below proves the status call wrote false into it.
    bool accepted = true;
    ASSERT_EQ(Poll(*scores, nullptr, &accepted), TQnHiscores::kRequestDone);
    EXPECT_FALSE(accepted);
    const std::string document = Document("score");
    EXPECT_EQ(document.find("password"), std::string::npos) << document;
    EXPECT_EQ(document.find("<medal"), std::string::npos) << document;
    // Also shows that the document was deciphered at all: the two checks above would pass on an
    // empty string.
    EXPECT_NE(document.find("name=\"annie\""), std::string::npos);
    // The reply had a medals element, yet the medal stays unsubmitted because this submission did
    // not contain it.
    EXPECT_EQ(scores->GetNumMedalsToSubmit(), 1);
    EXPECT_FALSE(scores->GetRememberedUserInfo(nullptr, nullptr));
    scores->RequestScores(0);
    Poll(*scores);
    // The username argument is gone after the anonymous submission. There is no table argument
    // either, as no categories were ever received.
    EXPECT_EQ(ArgNames(LastBody()), "lang,ver,action,game,type,numScores");
}

TEST_F(HiscoreServerTest, MedalsAloneGoAsTheirOwnDocumentAndNothingToSendSendsNothing)
{
    auto scores = Open();
    // Nothing has been recorded or earned yet, so SubmitData returns false and starts no request.
    EXPECT_FALSE(scores->SubmitData(str("annie"), str("pw"), false, TQnHiscores::kSubmitScore | TQnHiscores::kSubmitMedals));
    EXPECT_FALSE(scores->SubmitData(str("annie"), str("pw"), false, TQnHiscores::kSubmitMedals));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scores->SubmitData(str("Zoë"), str("pw"), false, TQnHiscores::kSubmitScore));
    // With no score recorded the call would return false for any name. The logged line is what
    // shows that the non-ASCII name was the reason.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid User name"), std::string::npos);
    EXPECT_TRUE(mServer->Requests().empty());

    scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
    scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    Answer("<hiscore><medals/></hiscore>");
    // Both flags are set but there is no score, so the request falls back to the medals action.
    ASSERT_TRUE(scores->SubmitData(str("annie"), str("pw"), false, TQnHiscores::kSubmitScore | TQnHiscores::kSubmitMedals));
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    EXPECT_EQ(ArgNames(LastBody()), "lang,ver,game,action,medals");
    EXPECT_EQ(Arg(LastBody(), "action"), "medals");
    // No score element names the mode here, so the mode medal carries type="story" itself, unlike
    // in the score document.
    EXPECT_EQ(Document("medals"), "<?xml version=\"1.0\"?>\n<medals name=\"annie\" password=\"pw\" game=\"fryhaven\">\n"
                                  "    <medal name=\"gold\" per=\"game\" />\n"
                                  "    <medal name=\"fast\" per=\"type\" type=\"story\" />\n</medals>\n");
    EXPECT_EQ(scores->GetNumMedalsToSubmit(), 0);
}

TEST_F(HiscoreServerTest, FailedRepliesGiveTheMessageOrTheDefaultText)
{
    auto scores = Open();
    scores->RecordScore(50, false, str());
    scores->SubmitData(str("annie"), str("pw"), true, TQnHiscores::kSubmitScore);
    Poll(*scores);
    // The login has to be remembered at this point, or the check after the loop that it was
    // forgotten would prove nothing.
    ASSERT_TRUE(scores->GetRememberedUserInfo(nullptr, nullptr));

    const std::string fallback = "Unable to connect to server. Please try again later.";
    const struct {
        const char* reply;
        const char* verbose;
        std::string shown;
    } cases[] = {
        {"<hiscore><message>Bad luck</message></hiscore>", "0", "Bad luck"},
        {"<hiscore><protocolError>p-error</protocolError></hiscore>", "0", fallback},
        {"<hiscore><protocolError>p-error</protocolError></hiscore>", "1", "p-error"},
        {"not xml at all <<<", "0", fallback},
        {"<other><score/></other>", "0", fallback},
        {"<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>", "0",
         "hiscore.error.invalidUsernameOrPassword"},
    };
    // The case with the login error comes last, so the check after the loop sees its effect.
    for (auto const& c : cases) {
        // Set in every round, since the value is process-wide and the "1" of one case would
        // otherwise carry over to the next.
        TPlatform::SetConfig(str("hiscoreverbose"), str(c.verbose));
        Answer(c.reply);
        // The same score can be submitted in each round because a failed reply leaves it
        // unsubmitted.
        ASSERT_TRUE(scores->SubmitData(str("annie"), str("pw"), true, TQnHiscores::kSubmitScore));
        str error;
        // Keeps the expected error lines out of the test output; the text itself is thrown away.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Poll(*scores, &error), TQnHiscores::kRequestFailed) << c.reply;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, str(c.shown.c_str())) << c.reply;
    }
    EXPECT_FALSE(scores->GetRememberedUserInfo(nullptr, nullptr)) << "a wrong login is forgotten";

    // A scores reply without scores, and a server that is not there.
    Answer("<hiscore/>");
    scores->RequestScores(0);
    str error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Poll(*scores, &error), TQnHiscores::kRequestFailed);
    EXPECT_EQ(error, str("Score request failed because no category information has been received yet"));
    // With the server gone nothing answers at its address. The same str is passed again, so the
    // default text has to replace the message of the request before.
    mServer.reset();
    scores->RequestScores(0);
    EXPECT_EQ(Poll(*scores, &error), TQnHiscores::kRequestFailed);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, str(fallback.c_str()));
}

TEST_F(HiscoreServerTest, ThePlayersServerScoreIsTheAccountRowOrTheRowWithALocalGuid)
{
    auto scores = Open();
    scores->RecordScore(70, false, str());
    scores->SubmitData(str("annie"), str("pw"), false, TQnHiscores::kSubmitScore);
    Poll(*scores);
    const std::string document = Document("score");
    const size_t at = document.find("guid=\"") + 6;
    // The row's GUID is taken from the document just sent, because the reply below has to name it
    // for the service to recognise the row.
    const std::string guid = document.substr(at, 32);

    Answer(R"(<hiscore><scores><score name="zed" score="90" rank="1" guid="z"/><score name="annie" score="70" rank="2" guid=")"
           + guid + R"(" data="mine"/></scores></hiscore>)");
    scores->RequestScores(0);
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    int score = 0, rank = 0;
    str data;
    // The second row is found through its GUID, although another row ranks higher. The local score
    // was recorded with empty data, so "mine" can only come from the server's row.
    ASSERT_TRUE(scores->GetUserBestScore(TQnHiscores::kServerScore, &score, &rank, &data));
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(data, str("mine"));

    Answer(R"(<hiscore><scores><score name="zed" score="90" rank="1" guid="z" account="true"/></scores></hiscore>)");
    scores->RequestScores(0);
    ASSERT_EQ(Poll(*scores), TQnHiscores::kRequestDone);
    // Neither the name "zed" nor the GUID "z" belongs to the player; the account="true" attribute
    // alone picks this row.
    ASSERT_TRUE(scores->GetUserGlobalScore(&score, &rank, nullptr));
    EXPECT_EQ(score, 90);
}

TEST_F(HiscoreServerTest, AnOverrideThatIsNoWebAddressIsIgnored)
{
    // Replaces the file from SetUp() and must come before Open(), because the address is read and
    // refused while the service is being built.
    fstest::WriteBytes(mRoot / "hiscoreserver.txt", "file:///etc/passwd\n");
    testing::internal::CaptureStderr();
    auto scores = Open();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    testing::internal::CaptureStderr();
    scores->RequestCategoryInformation();
    EXPECT_EQ(Poll(*scores), TQnHiscores::kRequestFailed) << "the built-in address is not loopback";
    testing::internal::GetCapturedStderr();
    // The test server was running all along, so an empty list shows that the request did not go to
    // it.
    EXPECT_TRUE(mServer->Requests().empty());
}

} // namespace
