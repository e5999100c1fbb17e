// The hiscore service's local store: ranking and limits, replacing one's own score, medals,
// and the enciphered file "hiscore.dat" (round trip, owner-only, tampering).
#include "online/qn_hiscores.h"

#include "core/platform.h"
#include "fs/encrypt.h"
#include "fs/fs_test_support.h"
#include "online/hiscore_table.h"
#include "online/medals_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

// A row of the given score and name; the rest as a new row has it.
TQnHiscoreRow Row(int score, const char* name)
{
    TQnHiscoreRow row;
    row.score = score;
    row.name = str(name);
    return row;
}

// Drives the service through its public calls and looks behind it at the file: PlainText()
// deciphers what was saved, and WriteForged() puts a file of the test's own making in its place.
class HiscoresTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // PlainText() and WriteForged() use the same literal key; with another one they could
        // neither read the service's file nor make one it accepts.
        TPlatform::SetConfig(str("encryptionkey"), str("hiscoreTestK"));
        TPlatform::SetConfig(str("version"), str("1.0"));
    }
    void TearDown() override
    {
        // The configuration outlives the test, so the values are emptied for the next one.
        for (const char* key : {"encryptionkey", "version", "hiscoreverbose"})
            TPlatform::SetConfig(str(key), str());
        fstest::ScratchFolderTest::TearDown();
    }

    std::unique_ptr<TQnHiscores> Open(const char* player = "ann", const char* mode = "story")
    {
        // Each call builds a new service on the same folder, which stands for a restart. The mode
        // matters as much as the player, since the score calls see one mode's table at a time.
        auto scores = std::make_unique<TQnHiscores>(true);
        scores->SetProperty(TQnHiscores::kPlayerName, str(player));
        scores->SetProperty(TQnHiscores::kGameMode, str(mode));
        return scores;
    }

    std::filesystem::path File() const { return mRoot / "user" / "hiscore.dat"; }

    // The file's deciphered body.
    std::string PlainText() const
    {
        const std::string bytes = fstest::ReadBytes(File());
        // The last 8 bytes are the enciphered checksum, so a file of 8 bytes or fewer has no body.
        if (bytes.size() <= 8)
            return {};
        TEncrypt cipher(str("hiscoreTestK"));
        std::vector<char> plain(bytes.size());
        // The last argument is false because the file holds raw bytes, not Base64.
        if (cipher.DecryptBinary(bytes.data(), int(bytes.size() - 8), plain.data(), int(plain.size()), false) != 0)
            return {};
        // Ends at the first zero byte. The buffer starts zeroed and is 8 bytes longer than the
        // body, so there is one to stop at.
        return std::string(plain.data());
    }
    // The first value of the attribute in the text.
    static std::string Attribute(std::string const& text, std::string const& name)
    {
        // The leading blank keeps a longer name that merely ends in this one from matching.
        const size_t at = text.find(" " + name + "=\"");
        if (at == std::string::npos)
            return {};
        // The 3 covers the blank, the '=' and the opening quote: for " guid=" found at 10, the
        // value starts at 10 + 4 + 3 = 17.
        const size_t start = at + name.size() + 3;
        return text.substr(start, text.find('"', start) - start);
    }

    // A file made outside the game from the text, well formed under the right key.
    void WriteForged(std::string const& text) const
    {
        TEncrypt cipher(str("hiscoreTestK"));
        std::vector<uint8_t> body(text.size() + 16);
        // The size includes the text's terminating zero. A failed ASSERT leaves only this helper,
        // and it needs a function that returns void.
        ASSERT_EQ(cipher.EncryptBinary(text.c_str(), int(text.size() + 1), body.data(), int(body.size()), false), 0);
        // The buffer had 16 bytes to spare for padding. It is cut to the size really written, or
        // the checksum would cover the unused rest.
        body.resize(size_t(cipher.GetLastSize()));
        uint8_t sum[4] = {};
        // The checksum is taken over the enciphered bytes, each one XORed into the slot of its
        // index modulo 4. For the bytes 1, 2, 3, 4, 5 slot 0 gets 1 ^ 5 = 4 and the others keep 2,
        // 3 and 4.
        for (size_t i = 0; i < body.size(); ++i)
            sum[i % 4] ^= body[i];
        uint8_t sealed[8];
        // The four checksum bytes are enciphered too and take up 8 bytes, the tail that
        // PlainText() cuts off.
        ASSERT_EQ(cipher.EncryptBinary(sum, 4, sealed, 8, false), 0);
        fstest::WriteBytes(File(), std::string(body.begin(), body.end()) + std::string(sealed, sealed + 8));
    }

    // The local rows as "name:score:rank" texts.
    static std::vector<std::string> Rows(TQnHiscores& scores)
    {
        std::vector<std::string> rows;
        // Reads through the public calls in table order, so one comparison checks order, names,
        // scores and ranks together.
        for (int i = 0; i < scores.GetScoreCount(true); ++i) {
            int rank = 0;
            int score = 0;
            str name;
            scores.GetScore(true, i, &rank, &name, nullptr, &score, nullptr);
            rows.push_back(std::string(name.view()) + ":" + std::to_string(score) + ":" + std::to_string(rank));
        }
        return rows;
    }
};

TEST_F(HiscoresTest, RanksEqualScoresTogetherAndPlacesNewOnesAfterThem)
{
    auto scores = Open();
    scores->RecordScore(100, false, str());
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:100:1"}));
    scores->SetProperty(TQnHiscores::kPlayerName, str("bob"));
    scores->RecordScore(90, false, str());
    scores->RecordScore(90, false, str("later"));
    // The 95 goes in above both 90s, which move down and share rank 3.
    scores->RecordScore(95, false, str());
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:100:1", "bob:95:2", "bob:90:3", "bob:90:3"}));
    str data;
    // The data tells the two equal rows apart: the later one stands last, so a new score goes
    // behind those it ties with.
    ASSERT_TRUE(scores->GetScore(true, 3, nullptr, nullptr, nullptr, nullptr, &data));
    EXPECT_EQ(data, str("later"));

    // An arbitrary start value shows that a call with an index past the end leaves the outputs
    // untouched.
    int rank = -7;
    EXPECT_FALSE(scores->GetScore(true, 4, &rank, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(rank, -7);
    scores->SetProperty(TQnHiscores::kGameMode, str("expert"));
    // Each mode has its own table, so the rows recorded under "story" do not show here.
    EXPECT_EQ(scores->GetScoreCount(true), 0);
    EXPECT_FALSE(scores->GetUserBestScore(TQnHiscores::kBestLocal, nullptr, nullptr, nullptr));
}

TEST_F(HiscoresTest, ReplacingOwnScoreKeepsTheBetterOneAndItsGuid)
{
    auto scores = Open();
    scores->RecordScore(500, true, str());
    // The GUID is read from the deciphered file while the service is still alive, which also shows
    // that recording a score saves at once.
    const std::string guid = Attribute(PlainText(), "guid");
    ASSERT_EQ(guid.size(), 32u);
    // With the second argument true the player keeps a single row, and a lower score changes
    // nothing in it.
    scores->RecordScore(400, true, str());
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:500:1"}));
    scores->RecordScore(600, true, str("best"));
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:600:1"}));
    // The better score took over the row in place, so the row keeps the GUID it started with.
    EXPECT_EQ(Attribute(PlainText(), "guid"), guid);
    // Without replaceOwn every score gets a row of its own and a GUID of its own.
    scores->RecordScore(550, false, str());
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:600:1", "ann:550:2"}));
}

TEST(HiscoreTableTest, AFullTableKeepsItsRowsForALowScoreAndDropsItsLastForAHighOne)
{
    TQnHiscoreTable table;
    // Fills the table with the scores 1000 down to 501, already in order.
    for (int i = 0; i < TQnHiscoreTable::kMaxRows; ++i)
        table.InsertRow(Row(1000 - i, "p"));
    ASSERT_EQ(table.GetRowCount(), 500);
    table.InsertRow(Row(1, "low"));
    EXPECT_EQ(table.GetRowCount(), 500);
    // The score of 1 would rank below the last row, so in a full table it is dropped and 501 stays
    // last.
    EXPECT_EQ(table.rows.back().score, 501);
    table.InsertRow(Row(2000, "high"));
    EXPECT_EQ(table.GetRowCount(), 500);
    EXPECT_EQ(table.rows.front().name, str("high"));
    // The 2000 pushes every row down by one and the 501 falls out. The 502, formerly at rank 499,
    // is now last, and its rank has to be renumbered to 500.
    EXPECT_EQ(table.rows.back().score, 502);
    EXPECT_EQ(table.rows.back().rank, 500);
}

TEST_F(HiscoresTest, TheFileKeepsScoresAndMedalsForItsOwnerAlone)
{
    {
        auto scores = Open();
        // The quotes in the data have to survive being written as an XML attribute and read back.
        scores->RecordScore(70, false, str("w1 \"quoted\""));
        scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str("x"));
        // The mode changes before the second medal, so that one is kept for "expert" while the
        // score belongs to "story".
        scores->SetProperty(TQnHiscores::kGameMode, str("expert"));
        scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    }
    struct stat info {};
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    // The mask drops the file type bits; 0600 means read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fstest::ReadBytes(File()).find("gold"), std::string::npos) << "the file is enciphered";

    auto scores = Open();
    EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:70:1"}));
    str data;
    scores->GetUserBestScore(TQnHiscores::kBestLocal, nullptr, nullptr, &data);
    EXPECT_EQ(data, str("w1 \"quoted\""));
    // Medals are counted across modes: "story" is selected again, and the one from "expert" is
    // still included.
    ASSERT_EQ(scores->GetNumMedalsEarned(), 2);
    str name, mode;
    TQnHiscores::EMedalType type{};
    ASSERT_TRUE(scores->GetEarnedMedalInfo(1, &name, &type, &mode, nullptr));
    EXPECT_EQ(name, str("fast"));
    EXPECT_EQ(type, TQnHiscores::kModeMedal);
    EXPECT_EQ(mode, str("expert"));
    EXPECT_FALSE(scores->GetEarnedMedalInfo(2, &name, nullptr, nullptr, nullptr));
}

TEST_F(HiscoresTest, AFileWithAChangedChecksumOrAnotherKeyLoadsEmpty)
{
    Open()->RecordScore(70, false, str());
    std::string bytes = fstest::ReadBytes(File());
    // Flips one bit in the enciphered checksum and leaves the body as it was, so only the
    // comparison of the two can reject the file.
    bytes.back() ^= 0x01;
    fstest::WriteBytes(File(), bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open()->GetScoreCount(true), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: HiScores: Checksum did not match"), std::string::npos);

    // Writes a well-formed file again, so that the next load fails because of the key alone.
    Open()->RecordScore(80, false, str());
    TPlatform::SetConfig(str("encryptionkey"), str("anotherKey12"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open()->GetScoreCount(true), 0);
    testing::internal::GetCapturedStderr();
}

TEST_F(HiscoresTest, AForgedTableOverTheLimitLoadsItsFirstRowsOnly)
{
    // A file made outside the game, well formed under the right key, with 600 rows.
    std::string text = "<?xml version=\"1.0\"?>\n<score name=\"story\">";
    // The ranks run from 1 to 600 and the scores from 1000 down to 401, so 100 rows lie beyond the
    // limit of 500.
    for (int i = 0; i < 600; ++i)
        text += "<row rank=\"" + std::to_string(i + 1) + "\" score=\"" + std::to_string(1000 - i) + "\" submit=\"0\" name=\"x\"/>";
    text += "</score>";
    WriteForged(text);

    testing::internal::CaptureStderr();
    auto scores = Open();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scores->GetScoreCount(true), 500);
    EXPECT_NE(log.find("ERROR: "), std::string::npos);
    // A table loaded from an overlong file must still hold to its limit when a new best score goes
    // in.
    scores->RecordScore(2000, false, str());
    EXPECT_EQ(scores->GetScoreCount(true), 500);
}

// A row whose rank or score is out of its range, or no number, is dropped with one line naming the
// attribute; a submit flag out of its range reads as not submitted.
TEST_F(HiscoresTest, AForgedRowOutOfItsRangesIsDroppedWithALine)
{
    // The bad values lie just outside the ranges: ranks 0 and 501 around 1 to 500, score -1 below
    // 0, and 2147483648 one above the largest 32-bit int.
    const struct {
        const char* row;
        const char* named; // the attribute named, or null
        bool kept;
    } cases[] = {
        {"rank=\"1\" score=\"90\" submit=\"1\" name=\"ann\"", nullptr, true},
        {"rank=\"0\" score=\"80\" submit=\"0\" name=\"r0\"", "row rank", false},
        {"rank=\"501\" score=\"80\" submit=\"0\" name=\"r501\"", "row rank", false},
        {"rank=\"2\" score=\"-1\" submit=\"0\" name=\"neg\"", "row score", false},
        {"rank=\"2\" score=\"2147483648\" submit=\"0\" name=\"big\"", "row score", false},
        {"rank=\"2\" score=\"many\" submit=\"0\" name=\"text\"", "row score", false},
        {"rank=\"2\" score=\"70\" submit=\"2\" name=\"ann\"", "row submit", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        WriteForged(std::string("<?xml version=\"1.0\"?>\n<score name=\"story\"><row ") + c.row + "/></score>");
        testing::internal::CaptureStderr();
        auto scores = Open();
        const std::string log = testing::internal::GetCapturedStderr();
        // The last case is reported and still kept, because a bad submit flag costs the row only
        // its flag.
        EXPECT_EQ(scores->GetScoreCount(true), c.kept ? 1 : 0);
        const size_t line = log.find("ERROR: ");
        if (c.named) {
            EXPECT_NE(log.find(std::string("hiscore.dat: ") + c.named + " is "), std::string::npos) << log;
            // Looks for a second error behind the first, so one bad attribute gives exactly one
            // line.
            EXPECT_EQ(log.find("ERROR: ", line + 1), std::string::npos) << log;
        } else {
            EXPECT_EQ(line, std::string::npos) << log;
        }
        // Kept, the row is the player's: submitted only when its flag read as 1.
        if (c.kept)
            EXPECT_EQ(scores->GetUserScore(true, nullptr, nullptr, nullptr), c.named != nullptr);
    }
}

TEST_F(HiscoresTest, RemovingTheOnlyPlayerLeavesNoTableAfterARestart)
{
    {
        auto scores = Open();
        scores->RecordScore(10, false, str());
        scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
        scores->SetProperty(TQnHiscores::kPlayerName, str("bob"));
        scores->RecordScore(20, false, str());
        scores->ClearPlayerData(str("bob"));
        // Clearing one player takes only that player's rows out of the shared table.
        EXPECT_EQ(Rows(*scores), (std::vector<std::string>{"ann:10:1"}));
        scores->ClearPlayerData(str("ann"));
        EXPECT_EQ(scores->GetScoreCount(true), 0);
    }
    auto scores = Open();
    EXPECT_EQ(scores->GetScoreCount(true), 0);
    // Open() selects "ann" again, the player who had earned the medal, so a zero here shows that
    // clearing removed medals as well as scores.
    EXPECT_EQ(scores->GetNumMedalsEarned(), 0);
}

TEST_F(HiscoresTest, MedalsAreKeptOncePerNameTypeAndMode)
{
    auto scores = Open();
    scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
    // With the file deleted, any save would bring it back, which makes a needless one visible.
    std::filesystem::remove(File());
    scores->KeepMedal(str("gold"), TQnHiscores::kGameMedal, str());
    EXPECT_FALSE(std::filesystem::exists(File())) << "an unchanged list is not saved";
    scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    scores->SetProperty(TQnHiscores::kGameMode, str("expert"));
    scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    scores->KeepMedal(str("fast"), TQnHiscores::kModeMedal, str());
    // The three are "gold", "fast" in "story" and "fast" in "expert". The second "fast" in
    // "expert" is a duplicate and does not count.
    EXPECT_EQ(scores->GetNumMedalsEarned(), 3);
    EXPECT_EQ(scores->GetNumMedalsToSubmit(), 3);
    scores->SetProperty(TQnHiscores::kPlayerName, str("bob"));
    // Medals belong to a player, so a new name starts with none.
    EXPECT_EQ(scores->GetNumMedalsEarned(), 0);
}

TEST(MedalsTableTest, ServerTextListsMedalsInOrderWithModesOnlyWhenAsked)
{
    TQnMedalsTable list;
    list.medals.push_back(TQnMedal{str("gold"), str("game"), str("story"), str(), false});
    list.medals.push_back(TQnMedal{str("fast"), str("type"), str("expert"), str(), false});
    // Without the flag the mode is left out for both medals. With it, only the medal with
    // per="type" gets one, although "gold" has a mode stored too.
    EXPECT_EQ(list.GenerateServerString(false), str("<medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\"/>"));
    EXPECT_EQ(list.GenerateServerString(true),
              str("<medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\" type=\"expert\"/>"));
    // A name with mark-up characters stays one well-formed attribute.
    list.medals[0].name = str("a\"<b>&");
    // The first 42 characters reach just past the escaped name to the "g" of "game", so the
    // comparison covers the whole name.
    EXPECT_EQ(list.GenerateServerString(false).substr(0, 42), str("<medal name=\"a&quot;&lt;b&gt;&amp;\" per=\"g"));
    list.MarkAsSubmitted();
    EXPECT_EQ(list.CountUnsubmitted(), 0);
}

} // namespace
