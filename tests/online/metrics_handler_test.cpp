// The metrics handler: report lines and their quoting, timers on an injected clock, records
// of every kind, elapsed checkpoints over runs kept in "time.dat", and bad commands.
#include "online/metrics_handler.h"

#include "fs/fs_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>

using namespace CV50;

namespace {

// Drives the metrics handler through its text commands and compares the report it leaves in the
// scratch folder. Each test makes a handler, sends begin, add and end commands through Set, moves
// mNow by hand to let time pass, and then matches "metrics.txt" against a regular expression.
// Status lines are there as soon as the record ends, session lines after shutdown, and elapsed
// lines once the play time kept across runs reaches their minute.
class MetricsHandlerTest : public fstest::ScratchFolderTest {
protected:
    std::unique_ptr<TEarlyglanceHandler> Make()
    {
        // The handler reads mNow through the fixture at each call, so moving mNow moves its clock;
        // it must not outlive the fixture.
        auto handler = std::make_unique<TEarlyglanceHandler>([this] { return mNow; });
        handler->SetState("commondatadir", (mRoot / "common").c_str());
        handler->SetState("userdatadir", (mRoot / "user").c_str());
        return handler;
    }
    // Sets the state as the game-state store does.
    static bool Set(TMetricsGameStateHandler& handler, const char* name, const char* value)
    {
        return handler.SetState(name, value);
    }
    std::string Report() const { return fstest::ReadBytes(mRoot / "user" / "metrics.txt"); }
    // Date and time are matched by shape alone, as mNow does not set them.
    static std::string Stamp() { return R"(\d\d\.\d\d\.\d{4},\d\d:\d\d:\d\d,)"; }

    unsigned mNow = 1000;
};

TEST_F(MetricsHandlerTest, AStatusRecordIsOneLineWithItsValuesQuotedAsNeeded)
{
    auto handler = Make();
    EXPECT_TRUE(Set(*handler, "begin-status", "LevelDone"));
    for (const char* value : {"5", "a,b", "say \"hi\"", "-3", "12abc", ""})
        EXPECT_TRUE(Set(*handler, "add-value", value));
    // The 61 in the line is seconds since the handler was made: the clock goes from 1000 to 62000
    // ms.
    mNow += 61000;
    EXPECT_TRUE(Set(*handler, "end-status", ""));
    // The values that begin with a digit stay bare; the others are quoted, even -3 and the empty
    // one, with inner quotes doubled.
    EXPECT_TRUE(std::regex_match(Report(), std::regex("LevelDone," + Stamp() + R"(61,5,"a,b","say ""hi""","-3",12abc,""\r\n)")))
        << Report();
}

TEST_F(MetricsHandlerTest, TimersRunOnTheClockAndAreReadWhenTheLineIsWritten)
{
    auto handler = Make();
    mNow = 10000;
    // False means the state was not swallowed, although it also starts a timer of that name.
    EXPECT_FALSE(Set(*handler, "PlayTime", "1"));
    mNow = 25000;
    Set(*handler, "PlayTime", "0");
    // Elapsed times are milliseconds, right-aligned in 12 characters: 25000 - 10000 = 15000.
    EXPECT_EQ(str(handler->GetState("elapsed-time:PlayTime", "x")), str("       15000"));
    EXPECT_EQ(str(handler->GetState("other", "x")), str("x"));
    mNow = 30000;
    Set(*handler, "PlayTime", "1");
    Set(*handler, "begin-status", "T");
    Set(*handler, "add-timer", "PlayTime");
    Set(*handler, "add-state", "PlayTime");
    Set(*handler, "add-state", "NeverSet");
    // The timer holds 15 s and has run 5 s more since 30000, so T shows 20; read at add-timer it
    // would show 15.
    mNow = 35000;
    // Starting a running timer again changes nothing.
    Set(*handler, "end-status", "");
    Set(*handler, "PlayTime", "1");
    // U shows 25: the 15 s kept plus 10 s since 30000, untouched by the second "1".
    mNow = 40000;
    Set(*handler, "begin-status", "U");
    Set(*handler, "add-timer", "PlayTime");
    Set(*handler, "end-status", "");
    // "restart" drops the 25 s and keeps the timer running, so V shows 2 at 42000.
    Set(*handler, "PlayTime", "restart");
    mNow = 42000;
    Set(*handler, "begin-status", "V");
    Set(*handler, "add-timer", "PlayTime");
    Set(*handler, "add-timer", "Unknown");
    Set(*handler, "end-status", "");
    Set(*handler, "elapsed-time:Given", "7000");
    Set(*handler, "elapsed-time:Bad", "no number");
    EXPECT_EQ(str(handler->GetState("elapsed-time:Given", "")), str("        7000"));
    EXPECT_EQ(str(handler->GetState("elapsed-time:Bad", "")), str("           0"));
    EXPECT_EQ(str(handler->GetState("elapsed-time", "")), str("           0"));

    const std::string report = Report();
    EXPECT_TRUE(std::regex_search(report, std::regex("^T," + Stamp() + R"(\d+,20,1,""\r\n)"))) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("\nU," + Stamp() + R"(\d+,25\r\n)"))) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("\nV," + Stamp() + R"(\d+,2,0\r\n)"))) << report;
}

TEST_F(MetricsHandlerTest, OpenRecordsSwallowOtherStatesAndAnyEndClosesThem)
{
    auto handler = Make();
    Set(*handler, "begin-session", "Session");
    Set(*handler, "add-value", "a");
    // Swallowed: no timer starts, no value is kept.
    EXPECT_TRUE(Set(*handler, "Music", "1"));
    // This closes the session record although it is the end command of another kind; the next
    // begin opens a new one.
    EXPECT_TRUE(Set(*handler, "end-status", ""));
    Set(*handler, "begin-session", "Another");
    Set(*handler, "add-state", "Music");
    Set(*handler, "end-session", "");
    // The same session name adds to its record.
    Set(*handler, "begin-session", "Session");
    Set(*handler, "add-timer", "Music");
    Set(*handler, "end-session", "");
    // Session records are held back until the handler shuts down.
    EXPECT_EQ(Report(), "");
    handler->ShutdownHandler();
    EXPECT_TRUE(handler->IsShutDown());
    const std::string report = Report();
    // Music was swallowed, so its state is empty and its timer 0. Session holds the values of both
    // its parts in one line.
    EXPECT_TRUE(std::regex_match(report, std::regex("Another," + Stamp() + R"(\d+,""\r\nSession,)" + Stamp() + R"(\d+,"a",0\r\n)")))
        << report;
}

TEST_F(MetricsHandlerTest, ElapsedCheckpointsAlreadyPassedAreDiscardedAndLaterOnesWrittenOnce)
{
    // "time.dat" holds the total play time of earlier runs as four bytes of milliseconds.
    const uint32_t twentyMinutes = 20 * 60000;
    fstest::WriteBytes(mRoot / "user" / "time.dat", std::string(reinterpret_cast<const char*>(&twentyMinutes), 4));
    auto handler = Make();
    Set(*handler, "begin-elapsed(15)", "Fifteen");
    Set(*handler, "add-value", "gone");
    EXPECT_TRUE(Set(*handler, "end-elapsed(15)", ""));
    Set(*handler, "begin-elapsed(30)", "Thirty");
    Set(*handler, "add-value", "kept");
    Set(*handler, "end-elapsed(30)", "");
    // One millisecond short of 30 minutes in total, so nothing may be written yet.
    mNow += 10 * 60000 - 1;
    Set(*handler, "poke", "1");
    EXPECT_EQ(Report(), "");
    mNow += 1;
    // Any state set makes the handler look at the clock; at exactly 30 minutes the record is due.
    // The line's 1800 s include the 20 minutes from the file.
    Set(*handler, "poke", "1");
    handler->GetState("poke", "");
    EXPECT_TRUE(std::regex_match(Report(), std::regex("Thirty," + Stamp() + R"(1800,"kept"\r\n)"))) << Report();
    mNow += 5000;
    handler.reset();
    const std::string report = Report();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    const std::string saved = fstest::ReadBytes(mRoot / "user" / "time.dat");
    ASSERT_EQ(saved.size(), 4u);
    uint32_t total = 0;
    std::memcpy(&total, saved.data(), 4);
    // 20 minutes from the file, 10 played before the checkpoint and 5 s after it.
    EXPECT_EQ(total, 30u * 60000 + 5000);
}

TEST_F(MetricsHandlerTest, ACheckpointWithoutATimeIsReportedAndItsRecordDropped)
{
    auto handler = Make();
    testing::internal::CaptureStderr();
    for (const char* name : {"begin-elapsed", "begin-elapsed(x)", "begin-elapsed(0)"}) {
        EXPECT_TRUE(Set(*handler, name, "Bad"));
        EXPECT_TRUE(Set(*handler, "add-value", "v"));
        EXPECT_TRUE(Set(*handler, "end-elapsed", ""));
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: "), std::string::npos);
    // Not swallowed, so the last bad record was really closed.
    EXPECT_FALSE(Set(*handler, "after", "1"));
    handler->ShutdownHandler();
    handler.reset();
    // Exactly one error line for each bad name, even though shutdown and destruction both follow.
    EXPECT_TRUE(std::regex_match(Report(), std::regex("(TEarlyglanceHandlerError," + Stamp() +
                                                      R"(\d+,"Incorrect time value in: begin-elapsed[^"]*"\r\n){3})")))
        << Report();
}

TEST_F(MetricsHandlerTest, AnOutputFileNameWithoutASlashLandsInTheDataFolder)
{
    auto handler = Make();
    EXPECT_FALSE(Set(*handler, "outputfile", "other.txt"));
    handler->WriteError(str("oops"));
    EXPECT_TRUE(std::regex_match(fstest::ReadBytes(mRoot / "user" / "other.txt"),
                                 std::regex("TEarlyglanceHandlerError," + Stamp() + "0,\"oops\"\r\n")));
}

} // namespace
