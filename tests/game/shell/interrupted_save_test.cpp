// Saves stopped by a kill: a child process runs the real save path over the real files and dies
// by SIGKILL just before or just after each commit it makes; the next start must find the player
// list, the current player, the progress, the hiscore table and the medals consistent with one
// another. Saves whose commits fail (a full disk, an I/O error): the same must hold in the running
// game and once a commit succeeds again.
// Also the start-up's repair of a current player past the end of the list.
#include "online/prefs_db.h"
#include "online/qn_hiscores.h"
#include "shell/settings.h"
#include "shell/user_data.h"
#include "shell_test_support.h"
#include "support/disk_faults.h"

#include <filesystem>

namespace {

using diskfaults::EWhen;

constexpr int kWonLevelScore = 1500;

class InterruptedSaveTest : public shelltest::ShellTest {
protected:
    void TearDown() override
    {
        diskfaults::SetFault(diskfaults::EFault::kNone);
        TSettings::DeleteSettings();
        shelltest::ShellTest::TearDown();
    }

    // Sets the profiles up, then closes the files and keeps a copy of them for every run.
    void Prepare(const char* lua)
    {
        TSettings::CreateSettings();
        Run(lua);
        TSettings::DeleteSettings();
        std::filesystem::copy(User(), Kept(), std::filesystem::copy_options::recursive);
    }

    // For every commit the work makes, and both sides of it: the prepared files again, a child
    // that starts the game's settings over them and runs the work with the stop armed, then the
    // check on the files it left. True once a run finished without being stopped.
    template <class Work, class Check>
    void StopAtEveryCommit(Work work, Check check)
    {
        bool finished = false;
        for (int commit = 1; commit <= 20 && !finished; ++commit) {
            for (EWhen when : {EWhen::kBefore, EWhen::kAfter}) {
                SCOPED_TRACE(testing::Message() << (when == EWhen::kBefore ? "before" : "after") << " commit " << commit);
                std::filesystem::remove_all(User());
                std::filesystem::copy(Kept(), User(), std::filesystem::copy_options::recursive);
                const bool stopped = diskfaults::RunInChild([&] {
                    diskfaults::Install();
                    TSettings::CreateSettings();
                    diskfaults::StopAtCommit(commit, when);
                    work();
                });
                check(stopped);
                finished = !stopped;
            }
        }
        EXPECT_TRUE(finished) << "the work ran to its end once the stops were past its commits";
    }

    std::filesystem::path User() const { return mRoot / "user"; }
    std::filesystem::path Kept() const { return mRoot / "kept"; }
};

// Whether the local table of the current mode has a row of the player.
bool HasRowOf(const CV50::TQnHiscores& hiscores, const char* player)
{
    CV50::str name;
    for (int row = 0; hiscores.GetScore(true, row, nullptr, &name, nullptr, nullptr, nullptr); ++row)
        if (name == CV50::str(player))
            return true;
    return false;
}

TEST_F(InterruptedSaveTest, DeletingTheCurrentPlayerLeavesTheListTheCurrentPlayerAndTheScoresInStep)
{
    Prepare("CreateNewUser('Ann'); LogHighScore(700, true, false); CreateNewUser('Bea'); CreateNewUser('Cid');"
            "LogHighScore(900, true, true)");
    StopAtEveryCommit([this] { mScript->DoLuaString("DeleteUser(2)"); },
                      [this](bool stopped) {
                          {
                              // The file as the stop left it, before a start-up could mend anything.
                              CV50::TPrefsDB stored(false);
                              const int users = stored.GetNumUsers();
                              const int current = stored.GetCurrentUser();
                              EXPECT_TRUE((users == 3 && current == 2) || (users == 2 && current == 1))
                                  << users << " players, current " << current;
                              if (!stopped)
                                  EXPECT_EQ(users, 2);
                          }
                          TSettings* settings = TSettings::CreateSettings();
                          const bool listed = settings->GetNumUsers() == 3;
                          EXPECT_EQ(settings->GetCurrentUserName(), CV50::str(listed ? "Cid" : "Bea"));
                          // A listed player keeps his scores and medals; a deleted one leaves none.
                          CV50::TQnHiscores* hiscores = settings->GetHiscores();
                          EXPECT_TRUE(HasRowOf(*hiscores, "Ann"));
                          EXPECT_EQ(HasRowOf(*hiscores, "Cid"), listed);
                          hiscores->SetProperty(CV50::TQnHiscores::kPlayerName, CV50::str("Cid"));
                          EXPECT_EQ(hiscores->GetNumMedalsEarned(), listed ? 2 : 0);
                          TSettings::DeleteSettings();
                      });
}

TEST_F(InterruptedSaveTest, AWonLevelsScoreIsNeverInTheTableWithoutItsProgress)
{
    Prepare("CreateNewUser('Tansy')");
    StopAtEveryCommit(
        [] {
            TUserData* player = TUserData::GetInstance();
            player->mCurrentRecord.mLevelScore = kWonLevelScore;
            player->UpdateLevelData(false);
        },
        [](bool stopped) {
            TSettings* settings = TSettings::CreateSettings();
            const int progress = TUserData::GetInstance()->mModes[0].mLevels[1].mLevelHighScore;
            int tableScore = 0;
            settings->GetHiscores()->GetUserBestScore(CV50::TQnHiscores::kBestLocal, &tableScore, nullptr, nullptr);
            EXPECT_LE(tableScore, progress) << "the table has a score the progress has not";
            if (!stopped) {
                EXPECT_EQ(progress, kWonLevelScore);
                EXPECT_EQ(tableScore, kWonLevelScore);
            }
            TSettings::DeleteSettings();
        });
}

TEST_F(InterruptedSaveTest, ADeletionWhoseCommitFailsKeepsThePlayersScoresUntilACommitSucceeds)
{
    diskfaults::Install();
    for (diskfaults::EFault fault : {diskfaults::EFault::kFull, diskfaults::EFault::kIoErrorOnSync}) {
        SCOPED_TRACE(fault == diskfaults::EFault::kFull ? "a full disk" : "an I/O error on sync");
        std::filesystem::remove_all(User());
        std::filesystem::create_directories(User());
        TSettings* settings = TSettings::CreateSettings();
        Run("CreateNewUser('Ann'); LogHighScore(700, true, false); CreateNewUser('Bea'); LogHighScore(800, true, false);"
            "CreateNewUser('Cid'); LogHighScore(900, true, true)");
        TUserData::GetInstance()->SetHighLevelNum(7, false, false);
        TUserData::GetInstance()->Save();

        diskfaults::SetFault(fault);
        Run("DeleteUser(1)");
        // Bea has left the list of the running game, not the file: his scores stay, and so does
        // his name, which a new player cannot take while his deletion waits.
        CV50::TQnHiscores* hiscores = settings->GetHiscores();
        EXPECT_EQ(settings->GetNumUsers(), 2);
        EXPECT_EQ(settings->GetCurrentUserName(), CV50::str("Ann"));
        EXPECT_TRUE(HasRowOf(*hiscores, "Bea"));
        EXPECT_TRUE(settings->IsNameInUse(CV50::str("bea")));
        // A second deletion would overwrite the name whose scores are still to go.
        Run("DeleteUser(1)");
        EXPECT_EQ(settings->GetNumUsers(), 2);
        EXPECT_TRUE(HasRowOf(*hiscores, "Cid"));
        EXPECT_EQ(CV50::TPrefsDB(false).GetNumUsers(), 3) << "the file lost a player";

        // The disk works again: the next commit (here the one at the end) stores the deletion,
        // and the next start clears the scores.
        diskfaults::SetFault(diskfaults::EFault::kNone);
        settings = TSettings::CreateSettings();
        hiscores = settings->GetHiscores();
        ASSERT_EQ(settings->GetNumUsers(), 2);
        EXPECT_EQ(settings->GetUserName(0), CV50::str("Ann"));
        EXPECT_EQ(settings->GetUserName(1), CV50::str("Cid"));
        EXPECT_EQ(settings->GetCurrentUserName(), CV50::str("Ann"));
        EXPECT_FALSE(HasRowOf(*hiscores, "Bea"));
        EXPECT_TRUE(HasRowOf(*hiscores, "Ann"));
        EXPECT_TRUE(HasRowOf(*hiscores, "Cid"));
        EXPECT_FALSE(settings->IsNameInUse(CV50::str("Bea")));
        settings->SetCurrentUser(1);
        EXPECT_EQ(TUserData::GetInstance()->GetHighLevelNum(), 7u) << "Cid's progress went elsewhere";
        TSettings::DeleteSettings();
    }
}

TEST_F(InterruptedSaveTest, AWonLevelsScoreWaitsForItsProgressToBeCommitted)
{
    diskfaults::Install();
    TSettings* settings = TSettings::CreateSettings();
    Run("CreateNewUser('Tansy')");
    const auto tableScore = [&settings] {
        int score = 0;
        settings->GetHiscores()->GetUserBestScore(CV50::TQnHiscores::kBestLocal, &score, nullptr, nullptr);
        return score;
    };

    diskfaults::SetFault(diskfaults::EFault::kFull);
    TUserData* player = TUserData::GetInstance();
    player->mCurrentRecord.mLevelScore = kWonLevelScore;
    player->UpdateLevelData(false);
    EXPECT_EQ(tableScore(), 0) << "the table has a score the file's progress has not";

    diskfaults::SetFault(diskfaults::EFault::kNone);
    settings = TSettings::CreateSettings();
    EXPECT_EQ(TUserData::GetInstance()->mModes[0].mLevels[1].mLevelHighScore, kWonLevelScore)
        << "the progress waited for the next commit";
    EXPECT_LE(tableScore(), kWonLevelScore);
}

TEST_F(InterruptedSaveTest, ACurrentPlayerPastTheEndBecomesTheLastPlayerAtStart)
{
    const struct {
        const char* players;
        int stored;
        int current;
        const char* name;
    } cases[] = {
        {"CreateNewUser('Ann'); CreateNewUser('Bea')", 5, 1, "Bea"},
        {"CreateNewUser('Ann'); CreateNewUser('Bea')", 2, 1, "Bea"},
        {"", 0, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::filesystem::remove_all(User());
        std::filesystem::create_directories(User());
        TSettings* settings = TSettings::CreateSettings();
        Run(c.players);
        settings->GetPrefs()->SetCurrentUser(c.stored);
        settings->GetPrefs()->SavePrefs();
        const int players = settings->GetNumUsers();

        settings = TSettings::CreateSettings();
        EXPECT_EQ(settings->GetCurrentUser(), c.current);
        EXPECT_EQ(settings->GetCurrentUserName(), CV50::str(c.name));
        EXPECT_EQ(CV50::TPrefsDB(false).GetCurrentUser(), c.current) << "the repair is stored";
        TUserData::GetInstance()->Save();
        EXPECT_EQ(settings->GetNumUsers(), players);
    }
}

TEST_F(InterruptedSaveTest, APlayerPastTheEndIsNeverSaved)
{
    TSettings* settings = TSettings::CreateSettings();
    Run("CreateNewUser('Ann')");
    settings->GetPrefs()->SetCurrentUser(3);
    TUserData::GetInstance()->SetHighLevelNum(7, false, false);
    TUserData::GetInstance()->Save();
    EXPECT_EQ(settings->GetNumUsers(), 1) << "no nameless player made at the current index";
}

} // namespace
