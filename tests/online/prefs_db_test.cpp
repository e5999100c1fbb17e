// TPrefsDB on real SQLite files: scopes, users, installations, commit points, read-only use,
// crash safety of the commits, commits that fail, damaged files, a file or folder that cannot be
// written and a file held by another running copy.
#include "online/prefs_db.h"

#include "prefs_test_support.h"
#include "script/script_test_support.h"
#include "support/disk_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using CV50::str;
using CV50::TPrefsDB;

class PrefsDBTest : public prefstest::PrefsTest {
protected:
    // A test that makes the disk fail leaves it working, however it ends.
    void TearDown() override
    {
        diskfaults::SetFault(diskfaults::EFault::kNone);
        prefstest::PrefsTest::TearDown();
    }
};

TEST_F(PrefsDBTest, ScopesResolveAndIntegersAreStoredAsEncipheredText)
{
    {
        TPrefsDB db(true);
        EXPECT_EQ(db.GetCurrentUser(), -1);
        // No current user: the current-user scope is the global one.
        db.SetStr(str("name"), str("Tansy"), TPrefsDB::kCurrentUser, false);
        EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kGlobal), str("Tansy"));
        db.SetCurrentUser(TPrefsDB::kCurrentUser);
        EXPECT_EQ(db.GetInt(str("curuser"), 99, TPrefsDB::kGlobal), -1);
        db.SetInt(str("five"), 5, TPrefsDB::kGlobal, true);

        db.SetCurrentUser(1);
        db.SetStr(str("name"), str("Darla"), TPrefsDB::kCurrentUser, false);
        EXPECT_EQ(db.GetStr(str("name"), str(), 1), str("Darla"));
        EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kGlobal), str("Tansy"));
        EXPECT_EQ(db.GetStr(str("name"), str("none"), 0), str("none"));
        // A default is never remembered in place of a stored value.
        EXPECT_EQ(db.GetInt(str("absent"), 3, TPrefsDB::kCurrentUser), 3);
        EXPECT_EQ(db.GetInt(str("absent"), 4, TPrefsDB::kCurrentUser), 4);
        // Keys are compared byte for byte.
        EXPECT_EQ(db.GetStr(str("Name"), str("other"), 1), str("other"));
        db.SavePrefs();
    }
    EXPECT_EQ(Query("SELECT length(value) FROM globals WHERE key = 'five'"), "8");
    EXPECT_EQ(Query("SELECT count(*) FROM globals WHERE value = '5'"), "0");

    TPrefsDB reopened(true);
    EXPECT_EQ(reopened.GetInt(str("five"), 0, TPrefsDB::kGlobal), 5);
    EXPECT_EQ(reopened.GetCurrentUser(), 1);
    EXPECT_EQ(reopened.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("Darla"));
}

TEST_F(PrefsDBTest, UsersAreCreatedByWritesAndShiftedByDeletion)
{
    {
        TPrefsDB db(true);
        db.SetStr(str("name"), str("zero"), 0, false);
        EXPECT_EQ(db.GetNumUsers(), 1);
        EXPECT_EQ(db.GetStr(str("name"), str("none"), 2), str("none"));
        EXPECT_EQ(db.GetNumUsers(), 1) << "a read creates no user";
        db.SetStr(str("name"), str("three"), 3, true);
        EXPECT_EQ(db.GetNumUsers(), 4);
    }
    TPrefsDB db(true);
    ASSERT_EQ(db.GetNumUsers(), 4);
    EXPECT_EQ(db.GetStr(str("name"), str("none"), 1), str("none"));
    db.SetStr(str("name"), str("one"), 1, false);
    db.DeleteUser(0, false);
    db.DeleteUser(7, true);
    EXPECT_EQ(db.GetNumUsers(), 3);
    EXPECT_EQ(db.GetStr(str("name"), str(), 0), str("one"));
    EXPECT_EQ(db.GetStr(str("name"), str(), 2), str("three"));
    EXPECT_EQ(TPrefsDB(false).GetNumUsers(), 4) << "a deletion not asked to commit waits for the next commit";

    // Once committed, a copy that crashes right away still sees it.
    db.SavePrefs();
    TPrefsDB reader(false);
    EXPECT_EQ(reader.GetNumUsers(), 3);
    EXPECT_EQ(reader.GetStr(str("name"), str(), 0), str("one"));
}

TEST_F(PrefsDBTest, BinaryValuesAnswerTheirLengthWhenTheBufferIsTooSmall)
{
    TPrefsDB db(true);
    const unsigned char value[4] = {1, 2, 3, 4};
    db.SetBinary(str("blob"), value, 4, 2, false);
    unsigned char small[2] = {9, 9};
    EXPECT_EQ(db.GetBinary(str("blob"), small, 2, 2), 4);
    EXPECT_EQ(small[0], 9);
    EXPECT_EQ(small[1], 9);
    EXPECT_EQ(db.GetBinary(str("blob"), nullptr, 0, 2), 4);
    unsigned char exact[4] = {};
    EXPECT_EQ(db.GetBinary(str("blob"), exact, 4, 2), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(exact), 4), std::string("\1\2\3\4", 4));
    EXPECT_EQ(db.GetBinary(str("blob"), exact, 4, 1), -1);
    EXPECT_EQ(db.GetBinary(str("blob"), exact, 4, 5), -1);
}

TEST_F(PrefsDBTest, TheCurrentUsersValuesFollowEveryWriteAndDeletion)
{
    TPrefsDB db(true);
    for (int user : {0, 1})
        db.SetStr(str("name"), str(user == 0 ? "Ann" : "Cy"), user, false);
    db.SetInt(str("level"), 5, 0, false);
    db.SetCurrentUser(0);
    EXPECT_EQ(db.GetInt(str("level"), 1, TPrefsDB::kCurrentUser), 5);
    EXPECT_EQ(db.GetInt(str("absent"), 7, TPrefsDB::kCurrentUser), 7);
    EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("Ann"));

    db.SetBinary(str("name"), "Bo", 2, TPrefsDB::kCurrentUser, false);
    EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("Bo")) << "a binary write replaces the text read";
    db.SetInt(str("level"), 6, 0, false);
    EXPECT_EQ(db.GetInt(str("level"), 1, TPrefsDB::kCurrentUser), 6);

    // The current index now names the user after the deleted one.
    db.DeleteUser(0, false);
    EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("Cy"));
    EXPECT_EQ(db.GetInt(str("level"), 1, TPrefsDB::kCurrentUser), 1);
}

TEST_F(PrefsDBTest, AnIntegerIsItsStoredTextInEveryScopeAndTheDefaultOnlyWhenNothingIsStored)
{
    TPrefsDB db(true);
    for (int user : {0, 1})
        db.SetStr(str("name"), str(user == 0 ? "Ann" : "Cy"), user, false);
    db.SetCurrentUser(0);
    for (int scope : {TPrefsDB::kGlobal, TPrefsDB::kCurrentUser, 1}) {
        SCOPED_TRACE(scope);
        db.SetStr(str("empty"), str(), scope, false);
        db.SetInt(str("twelve"), 12, scope, false);
        EXPECT_EQ(db.GetInt(str("absent"), 9, scope), 9);
        EXPECT_EQ(db.GetInt(str("empty"), 9, scope), 0) << "an empty text is stored, not absent";
        EXPECT_EQ(db.GetInt(str("twelve"), 9, scope), 12);
    }
    EXPECT_EQ(db.GetInt(str("twelve"), 9, 5), 9) << "no such user";
}

// A stored integer is the whole text: a text with a number in it is none, read as 0 and named
// once until the key is written again.
TEST_F(PrefsDBTest, AStoredIntegerIsReadOnlyWhenTheWholeTextIsOne)
{
    TPrefsDB db(true);
    const struct {
        const char* stored;
        int read; // with the default 9
        bool named;
    } cases[] = {
        {"12", 12, false},     {" -3 ", -3, false},  {"2.9", 2, false},   {"1O", 0, true},
        {"l00", 0, true},      {"0x1F", 0, true},    {"1,5", 0, true},    {"abc", 0, true},
        {"2147483647", 2147483647, false},           {"99999999999", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        db.SetStr(str("level"), str(c.stored), TPrefsDB::kGlobal, false);
        for (int read = 0; read < 2; ++read) {
            scripttest::TDebugCapture capture;
            EXPECT_EQ(db.GetInt(str("level"), 9, TPrefsDB::kGlobal), c.read);
            const std::string log = capture.Take();
            const bool line = log.rfind("ERROR: preferences: level is ", 0) == 0;
            EXPECT_EQ(line, c.named && read == 0) << log;
            EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << log;
        }
    }
}

TEST_F(PrefsDBTest, AWalkOfAScopeVisitsWhatItsReadsFindAndNothingElse)
{
    {
        TPrefsDB db(true);
        db.SetStr(str("name"), str("Ann"), 0, false);
        db.SetInt(str("level"), 5, 1, false);
        db.SetBinary(str("blob"), "\1\2", 2, 1, false);
    }
    // A key stored as a blob: a read binds its key as text and never finds it.
    Query("INSERT INTO user_values(user, key, value) SELECT user, CAST('stray' AS BLOB), value FROM user_values "
          "WHERE key = 'level'");

    TPrefsDB db(true);
    db.SetStr(str("volume"), str("80"), TPrefsDB::kGlobal, false);
    db.SetCurrentUser(1);
    db.SetStr(str("empty"), str(), TPrefsDB::kCurrentUser, false);
    auto walk = [&db](int scope) {
        std::map<std::string, std::string> values;
        db.ForEachValue(scope, [&values](std::string_view key, str const& value) {
            EXPECT_TRUE(values.emplace(key, value.view()).second) << "visited twice: " << key;
        });
        return values;
    };
    using Values = std::map<std::string, std::string>;
    const Values second = {{"level", "5"}, {"blob", "\1\2"}, {"empty", ""}};
    EXPECT_EQ(walk(TPrefsDB::kGlobal), (Values{{"curuser", "1"}, {"volume", "80"}}));
    EXPECT_EQ(walk(TPrefsDB::kCurrentUser), second);
    EXPECT_EQ(walk(1), second);
    EXPECT_EQ(walk(0), (Values{{"name", "Ann"}}));
    EXPECT_EQ(walk(2), Values()) << "no such user";
    for (auto const& [key, value] : second)
        EXPECT_EQ(db.GetStr(str(key.data(), key.size()), str("absent"), 1).view(), value) << key;
    EXPECT_EQ(db.GetStr(str("stray"), str("absent"), 1), str("absent"));
}

TEST_F(PrefsDBTest, InstallationsKeepTheirValuesApart)
{
    SetInstallText("Arcade Build");
    TPrefsDB(true).SetStr(str("who"), str("arcade"), TPrefsDB::kGlobal, true);
    SetInstallText("ARCADE build");
    EXPECT_EQ(TPrefsDB(true).GetStr(str("who"), str(), TPrefsDB::kGlobal), str("arcade")) << "case alone is the same key";

    SetInstallText("retail");
    {
        TPrefsDB retail(true);
        EXPECT_EQ(retail.GetStr(str("who"), str("none"), TPrefsDB::kGlobal), str("none"));
        retail.SetStr(str("who"), str("retail"), TPrefsDB::kGlobal, true);
        retail.SetStr(str("name"), str("r0"), 0, true);
        EXPECT_EQ(retail.GetNumUsers(), 1);
    }
    // An empty "install.txt" takes the key the previous run used.
    SetInstallText("");
    EXPECT_EQ(TPrefsDB(true).GetStr(str("who"), str(), TPrefsDB::kGlobal), str("retail"));
    SetInstallText("arcade build");
    TPrefsDB arcade(true);
    EXPECT_EQ(arcade.GetStr(str("who"), str(), TPrefsDB::kGlobal), str("arcade"));
    EXPECT_EQ(arcade.GetNumUsers(), 0);
    EXPECT_EQ(Query("SELECT count(*) FROM installations"), "2");
}

TEST_F(PrefsDBTest, ReadOnlyInstanceChangesNothing)
{
    TPrefsDB(true).SetInt(str("kept"), 1, TPrefsDB::kGlobal, true);
    const std::string before = fstest::ReadBytes(DbPath());
    {
        TPrefsDB reader(false);
        EXPECT_EQ(reader.GetInt(str("kept"), 0, TPrefsDB::kGlobal), 1);
        reader.SetInt(str("kept"), 2, TPrefsDB::kGlobal, true);
        reader.SetStr(str("name"), str("x"), 4, true);
        reader.SetCurrentUser(4);
        reader.SavePrefs();
        EXPECT_EQ(reader.GetInt(str("kept"), 0, TPrefsDB::kGlobal), 2) << "kept in memory";
    }
    EXPECT_EQ(fstest::ReadBytes(DbPath()), before);
    EXPECT_FALSE(std::filesystem::exists(mRoot / "user" / "prefsdb.dat-journal"));
}

// The tests run as root, who may write any file whatever its mode. While one of these lives,
// the calling thread goes without that override (the kernel keeps capabilities per thread),
// so file and folder modes bind the program's own SQLite calls as they bind a player's: the
// program meets a real read-only file, not a flag the test hands it.
class FileModesBindThisThread {
public:
    FileModesBindThisThread()
    {
        syscall(SYS_capget, &mHeader, mSaved);
        __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &mHeader, reduced);
    }
    ~FileModesBindThisThread() { syscall(SYS_capset, &mHeader, mSaved); }
    FileModesBindThisThread(FileModesBindThisThread const&) = delete;
    FileModesBindThisThread& operator=(FileModesBindThisThread const&) = delete;

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
};

size_t CountErrorLines(std::string const& log)
{
    size_t count = 0;
    for (size_t at = log.find("ERROR: "); at != std::string::npos; at = log.find("ERROR: ", at + 1))
        ++count;
    return count;
}

TEST_F(PrefsDBTest, AFileThatCannotBeWrittenKeepsTheChangesInMemoryAndSaysSoOnce)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool withFile;
        fs::path locked; // made read-only, relative to the scratch folder
        fs::path writeCheck; // must refuse a write while the modes bind
    };
    const Case cases[] = {
        {"read-only file", true, "user/prefsdb.dat", "user/prefsdb.dat"},
        {"read-only folder", true, "user", "user/other"},
        {"read-only folder, no file yet", false, "user", "user/other"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mRoot / "user");
        fs::create_directories(mRoot / "user");
        if (c.withFile)
            TPrefsDB(true).SetInt(str("kept"), 1, TPrefsDB::kGlobal, true);
        const std::string before = fstest::ReadBytes(DbPath());
        fs::permissions(mRoot / c.locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        {
            FileModesBindThisThread modesBind;
            ASSERT_FALSE(std::ofstream(mRoot / c.writeCheck, std::ios::app).is_open()) << "the modes do not bind";

            testing::internal::CaptureStderr();
            {
                TPrefsDB db(true);
                EXPECT_EQ(db.GetInt(str("kept"), 0, TPrefsDB::kGlobal), c.withFile ? 1 : 0);
                // A session's worth of saves: each one kept, none of them a new error.
                for (int i = 2; i <= 40; ++i) {
                    db.SetInt(str("kept"), i, TPrefsDB::kGlobal, true);
                    db.SetStr(str("name"), str::getFormatted("p%d", i), 1, true);
                }
                db.SetCurrentUser(1);
                db.SavePrefs();
                EXPECT_EQ(db.GetInt(str("kept"), 0, TPrefsDB::kGlobal), 40);
                EXPECT_EQ(db.GetNumUsers(), 2);
                EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("p40"));
            }
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(CountErrorLines(log), 1u) << log;
        }
        fs::permissions(mRoot / c.locked, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(fstest::ReadBytes(DbPath()), before);
        EXPECT_FALSE(fs::exists(mRoot / "user" / "prefsdb.dat-journal"));
    }
}

// A full disk fails the writes that need the journal and the commits; an I/O error on sync
// fails the commits alone. Either way SQLite drops the transaction: the game goes on with every
// write, the file keeps its last commit, and the first commit that succeeds stores them all.
TEST_F(PrefsDBTest, ACommitThatFailsKeepsTheWritesUntilOneSucceeds)
{
    diskfaults::Install();
    for (diskfaults::EFault fault : {diskfaults::EFault::kFull, diskfaults::EFault::kIoErrorOnSync}) {
        SCOPED_TRACE(fault == diskfaults::EFault::kFull ? "a full disk" : "an I/O error on sync");
        std::filesystem::remove_all(mRoot / "user");
        std::filesystem::create_directories(mRoot / "user");
        TPrefsDB db(true);
        for (const char* name : {"Ann", "Bea", "Cid"})
            db.SetStr(str("name"), str(name), db.GetNumUsers(), false);
        db.SetInt(str("frame"), 0, TPrefsDB::kGlobal, true);

        diskfaults::SetFault(fault);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(db.DeleteUser(0, false));
        db.SetCurrentUser(1);
        // A value written every frame, and a user made and named.
        for (int frame = 1; frame <= 300; ++frame)
            db.SetInt(str("frame"), frame, TPrefsDB::kGlobal, false);
        db.SetStr(str("name"), str("Dan"), 2, false);
        EXPECT_FALSE(db.SavePrefs());
        EXPECT_FALSE(db.SavePrefs());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
        EXPECT_EQ(db.GetNumUsers(), 3);
        EXPECT_EQ(db.GetStr(str("name"), str(), TPrefsDB::kCurrentUser), str("Cid"));
        EXPECT_EQ(db.GetInt(str("frame"), -1, TPrefsDB::kGlobal), 300);
        EXPECT_EQ(Query("SELECT count(*) FROM users"), "3");
        EXPECT_EQ(TPrefsDB(false).GetStr(str("name"), str(), 0), str("Ann")) << "the file keeps its last commit";

        diskfaults::SetFault(diskfaults::EFault::kNone);
        EXPECT_TRUE(db.SavePrefs());
        db.SetStr(str("name"), str("Eve"), 3, true);
        TPrefsDB stored(false);
        ASSERT_EQ(stored.GetNumUsers(), 4);
        const char* const names[] = {"Bea", "Cid", "Dan", "Eve"};
        for (int user = 0; user < 4; ++user)
            EXPECT_EQ(stored.GetStr(str("name"), str(), user), str(names[user])) << user;
        EXPECT_EQ(stored.GetCurrentUser(), 1);
        EXPECT_EQ(stored.GetInt(str("frame"), -1, TPrefsDB::kGlobal), 300);
    }
}

// ---- crash safety: a child process works on the file and is killed ----

// Ends the child process at once, as a crash or a kill would: no destructor runs.
[[noreturn]] void Die()
{
    kill(getpid(), SIGKILL);
    _exit(1);
}

// Runs the work in a child process (which ends with Die, or is killed by the parent after the
// delay when one is given); the child reports finished commits through the pipe.
int RunChildKilled(std::function<void(int reportFd)> const& work, int killAfterMicroseconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        Die();
    }
    close(fds[1]);
    int last = 0, value = 0;
    if (killAfterMicroseconds > 0) {
        // Let the loop run first, so the kill finds it in its stride.
        while (last < 2 && read(fds[0], &value, sizeof value) == sizeof value)
            last = value;
        usleep(useconds_t(killAfterMicroseconds));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value)
        last = value;
    close(fds[0]);
    return last;
}

TEST_F(PrefsDBTest, KilledProcessLosesOnlyUncommittedWrites)
{
    TPrefsDB(true).SetCurrentUser(-1);
    RunChildKilled(
        [](int) {
            TPrefsDB db(true);
            db.SetInt(str("committed"), 1, TPrefsDB::kGlobal, true);
            db.SetInt(str("pending"), 2, TPrefsDB::kGlobal, false);
            db.SetStr(str("name"), str("p3"), 3, false);
            db.SetCurrentUser(3);
            Die();
        },
        0);
    EXPECT_EQ(Query("PRAGMA integrity_check"), "ok");
    TPrefsDB db(true);
    EXPECT_EQ(db.GetInt(str("committed"), 0, TPrefsDB::kGlobal), 1);
    EXPECT_EQ(db.GetInt(str("pending"), 0, TPrefsDB::kGlobal), 0);
    EXPECT_EQ(db.GetNumUsers(), 0);
    EXPECT_EQ(db.GetCurrentUser(), -1) << "setting the current user never commits";
}

TEST_F(PrefsDBTest, KilledAtRandomMomentsOfACommitLoopKeepsEveryFinishedCommit)
{
    TPrefsDB(true);
    // Fixed delays spread over the loop, so the kill lands at various points of a commit.
    for (int delay : {1, 700, 1500, 4100, 7300, 12100}) {
        const int reported = RunChildKilled(
            [](int reportFd) {
                TPrefsDB db(true);
                for (int i = 1;; ++i) {
                    db.SetInt(str("counter"), i, TPrefsDB::kGlobal, false);
                    db.SetStr(str("filler"), str::getFormatted("%d", i * 7919), i % 5, false);
                    db.SetInt(str("mirror"), i, TPrefsDB::kGlobal, true);
                    if (write(reportFd, &i, sizeof i) != sizeof i)
                        Die();
                }
            },
            delay);
        ASSERT_EQ(Query("PRAGMA integrity_check"), "ok") << "delay " << delay;
        TPrefsDB db(true);
        const int counter = db.GetInt(str("counter"), 0, TPrefsDB::kGlobal);
        EXPECT_EQ(db.GetInt(str("mirror"), -1, TPrefsDB::kGlobal), counter);
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);
    }
}

// ---- damaged files and a file in use ----

void WriteForeignDatabase(std::filesystem::path const& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(PrefsDBTest, DamagedFilesAreSetAsideAndDefaultsUsed)
{
    // Each case damages a good file (which holds "v" = 7) in its own way.
    const std::vector<std::pair<const char*, std::function<void(std::filesystem::path const&)>>> cases = {
        {"not sqlite", [](auto const& path) { fstest::WriteBytes(path, std::string(3000, 'x')); }},
        {"truncated",
         [](auto const& path) {
             const std::string bytes = fstest::ReadBytes(path);
             fstest::WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"foreign tables",
         [](auto const& path) {
             std::filesystem::remove(path);
             WriteForeignDatabase(path);
         }},
        {"our tables and one more", [](auto const& path) { WriteForeignDatabase(path); }},
        {"other cipher key", [](auto const&) { SetConfig("encryptionkey", "anotherKey12"); }},
    };
    for (auto const& [name, damage] : cases) {
        SCOPED_TRACE(name);
        SetConfig("encryptionkey", "prefsTestKey");
        std::filesystem::remove_all(mRoot / "user");
        std::filesystem::create_directories(mRoot / "user");
        {
            TPrefsDB db(true);
            db.SetInt(str("v"), 7, TPrefsDB::kGlobal, true);
            db.SetStr(str("name"), str("secret-value"), 0, true);
        }
        damage(DbPath());
        const std::string damaged = fstest::ReadBytes(DbPath());

        testing::internal::CaptureStderr();
        {
            TPrefsDB db(true);
            EXPECT_EQ(db.GetInt(str("v"), -5, TPrefsDB::kGlobal), -5);
            EXPECT_EQ(db.GetNumUsers(), 0);
            db.SetInt(str("v"), 8, TPrefsDB::kGlobal, true);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("ERROR: "), std::string::npos);
        EXPECT_EQ(log.find("secret-value"), std::string::npos);
        EXPECT_EQ(log.find("prefsTestKey"), std::string::npos);
        EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "prefsdb.dat.damaged"), damaged);
        EXPECT_EQ(TPrefsDB(true).GetInt(str("v"), 0, TPrefsDB::kGlobal), 8) << "the new file works";
    }
}

// SQLite opens the journal, and a write-ahead log and its index, when it finds them beside the
// file, and a FIFO's open for reading waits for a writer for good. Each of them in another shape
// is named in one line before SQLite opens anything; the game goes on in memory from the
// defaults, as for the file itself in another shape, and the file keeps every value for the
// start after the stray is gone. (The test holds the FIFO's other end, so a store that opened it
// would fail rather than wait.)
TEST_F(PrefsDBTest, AFileBesideTheStoreInAnotherShapeIsNamedOnceAndTheGameGoesOnInMemory)
{
    namespace fs = std::filesystem;
    const struct {
        const char* shape;
        std::function<int(fs::path const&)> make; // a descriptor to close afterwards, or -1
        const char* line;
    } shapes[] = {
        {"a folder",
         [](fs::path const& path) {
             fs::create_directories(path / "inside");
             return -1;
         },
         "is a folder, not a file"},
        {"a FIFO",
         [](fs::path const& path) {
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return open(path.c_str(), O_RDWR | O_NONBLOCK);
         },
         "is a FIFO, not a file"},
        {"a device",
         [](fs::path const& path) {
             fs::create_symlink("/dev/null", path);
             return -1;
         },
         "is a device, not a file"},
    };
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(suffix) + " " + shape.shape);
            fs::remove_all(mRoot / "user");
            fs::create_directories(mRoot / "user");
            TPrefsDB(true).SetInt(str("kept"), 1, TPrefsDB::kGlobal, true);
            const std::string before = fstest::ReadBytes(DbPath());
            const fs::path stray = DbPath().string() + suffix;
            const int otherEnd = shape.make(stray);

            testing::internal::CaptureStderr();
            {
                TPrefsDB db(true);
                EXPECT_EQ(db.GetInt(str("kept"), 0, TPrefsDB::kGlobal), 0);
                db.SetInt(str("kept"), 2, TPrefsDB::kGlobal, true);
                db.SetStr(str("name"), str("Ann"), 0, true);
                db.SavePrefs();
                EXPECT_EQ(db.GetInt(str("kept"), 0, TPrefsDB::kGlobal), 2);
                EXPECT_EQ(db.GetStr(str("name"), str(), 0), str("Ann"));
            }
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(log, "ERROR: " + stray.string() + " " + shape.line + "; it is not opened\n");
            if (otherEnd >= 0)
                close(otherEnd);

            EXPECT_TRUE(fstest::ReadBytes(DbPath()) == before) << "the file was written";
            fs::remove_all(stray);
            EXPECT_EQ(TPrefsDB(true).GetInt(str("kept"), 0, TPrefsDB::kGlobal), 1);
        }
    }
}

TEST_F(PrefsDBTest, ADamagedFileIsNeverOverwrittenByALaterOne)
{
    fstest::WriteBytes(DbPath(), "first damage");
    testing::internal::CaptureStderr();
    TPrefsDB(true);
    fstest::WriteBytes(DbPath(), "second damage");
    TPrefsDB(true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "prefsdb.dat.damaged"), "first damage");
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user" / "prefsdb.dat.damaged1"), "second damage");
}

// A file kept in write-ahead-log mode by a program that stopped without closing it, whose first
// page was then damaged: what it committed last lives in its log. Set aside, the file takes its
// log, unchanged, and the log's index with it: once its header is mended the copy holds every
// row again. (Closed as SQLite closes a file, the log would be checkpointed and deleted; left
// beside the new, empty file, SQLite would delete it.)
TEST_F(PrefsDBTest, ADamagedFileIsSetAsideWithItsLogAndIndex)
{
    namespace fs = std::filesystem;
    const fs::path made = mRoot / "made.dat";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(made.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('in the log');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The three files as the stopped program left them, the log not checkpointed.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ASSERT_TRUE(fs::exists(made.string() + suffix)) << suffix;
        before[suffix] = fstest::ReadBytes(made.string() + suffix);
    }
    sqlite3_close(writer);
    const std::string header = before[""].substr(0, 16);
    before[""].replace(0, 16, std::string(16, 'x'));
    for (const auto& [suffix, bytes] : before)
        fstest::WriteBytes(DbPath().string() + suffix, bytes);

    testing::internal::CaptureStderr();
    TPrefsDB(true).SetInt(str("v"), 1, TPrefsDB::kGlobal, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: preferences database is damaged or not ours; it is set aside and a new one started\n");

    const fs::path aside = mRoot / "user" / "prefsdb.dat.damaged";
    EXPECT_TRUE(fstest::ReadBytes(aside) == before[""]);
    EXPECT_TRUE(fstest::ReadBytes(aside.string() + "-wal") == before["-wal"]) << "the log went with the file";
    EXPECT_TRUE(fs::exists(aside.string() + "-shm")) << "the log's index went with the file";
    std::string mended = before[""];
    mended.replace(0, 16, header);
    fstest::WriteBytes(aside, mended);
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open(aside.c_str(), &copy), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT name FROM scores", -1, &rows, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), "in the log");
    sqlite3_finalize(rows);
    sqlite3_close(copy);
    EXPECT_EQ(TPrefsDB(true).GetInt(str("v"), 0, TPrefsDB::kGlobal), 1) << "the new file works";
}

TEST_F(PrefsDBTest, AFileInUseByAnotherCopyKeepsTheSecondCopysValuesInMemory)
{
    TPrefsDB first(true);
    first.SetInt(str("shared"), 1, TPrefsDB::kGlobal, true);

    testing::internal::CaptureStderr();
    {
        TPrefsDB second(true);
        EXPECT_EQ(second.GetInt(str("shared"), 0, TPrefsDB::kGlobal), 1) << "the committed values are read";
        second.SetInt(str("shared"), 2, TPrefsDB::kGlobal, true);
        EXPECT_EQ(second.GetInt(str("shared"), 0, TPrefsDB::kGlobal), 2);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);

    first.SetInt(str("later"), 3, TPrefsDB::kGlobal, true);
    EXPECT_EQ(Query("SELECT count(*) FROM globals"), "2");
    EXPECT_EQ(first.GetInt(str("shared"), 0, TPrefsDB::kGlobal), 1);
}

} // namespace
