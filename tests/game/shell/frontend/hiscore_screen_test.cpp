// The hiscores screen and the score submission dialog in the running program: the engine's
// services, the game's entry callbacks and the game's own scripts, strings and art, with the
// hiscore client pointed at the local test server by "hiscoreserver.txt". Frames advance in
// fixed steps; clicks and keys go through the entry callbacks at the screen's click points.
// Two frames are compared with golden pictures (FRYHAVEN_UPDATE_GOLDEN writes new ones).
#include "game/shell/shell_test_support.h"

#include "app/bootstrapper.h"
#include "online/http_test_server.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "script/lua_quote.h"
#include "shell/frontend/hiscore.h"
#include "shell/frontend/server_submit.h"
#include "shell/settings.h"
#include "support/golden_picture.h"
#include "support/shown_frame.h"
#include "text/text_graphic.h"
#include "ui/modal_window.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

using namespace CV50;
using httptest::TReply;
using httptest::TRequest;
using httptest::TTestServer;

namespace {

// Step hands this fixed step to the frame update however long the frame really took, so the
// program's time does not depend on the machine's speed.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The tests press fixed points of the screen, not windows looked up by name. When a script moves a
// control, its point here has to move with it, or the click lands elsewhere.
const TPoint kView{700, 690}, kViewLocal{324, 690}, kSubmit{512, 690}, kScrollDown{816, 496};
const TPoint kCategoryRight{811, 152}, kModeLeft{212, 108}, kModeRight{812, 108};
const TPoint kNameField{508, 308}, kSend{392, 570}, kPrivacy{930, 712};

// A scores reply of n rows "p1".."pn" (scores falling from 1000); the row named in `own` is
// the player's account row.
std::string ScoresReply(int rows, std::string const& firstName = "p1", int own = 0)
{
    std::string reply = "<hiscore><scores>";
    // Row i scores 1000 - i, so three rows get 999, 998 and 997 with ranks 1 to 3 and guids g1 to
    // g3. Counting starts at 1, so the default own = 0 marks no row. The first name goes into the
    // attribute unescaped and must hold no quote, ampersand or angle bracket.
    for (int i = 1; i <= rows; ++i)
        reply += "<score name=\"" + (i == 1 ? firstName : "p" + std::to_string(i)) + "\" score=\""
                 + std::to_string(1000 - i) + "\" rank=\"" + std::to_string(i) + "\" guid=\"g" + std::to_string(i)
                 + "\"" + (i == own ? " account=\"true\"" : "") + "/>";
    return reply + "</scores></hiscore>";
}

// SetUp prepares only files, server and configuration; the program itself runs from Start on, so a
// test can change the configuration or the server's replies first. Afterwards the test thread
// drives the program frame by frame while the server answers on its own thread from the reply
// texts held here.
class HiscoreScreenTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        const std::filesystem::path assets = mRoot / "resources/assets";
        // The built assets are linked, but the scripts folder is made as a real one: Start writes
        // its own mainloop.lua there, and through a linked folder that write would land in the
        // built content.
        for (auto const& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "scripts" && entry.path().filename() != "settings.xml")
                std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        std::filesystem::create_directories(assets / "scripts");
        // Three scripts are enough, because the main loop written by Start opens the hiscores
        // directly and the dialog is reached from there.
        for (const char* script : {"hiscore.lua", "hiscore_kit.lua", "submit.lua"})
            std::filesystem::copy_file(built / "scripts" / script, assets / "scripts" / script);
        // The server has to exist before its address can be written to the files below.
        mServer = std::make_unique<TTestServer>([this](TRequest const& request) { return Answer(request); });
        std::filesystem::current_path(mRoot);
        // The client reads it from the working folder, which the program makes its resources'.
        for (auto const& folder : {mRoot, mRoot / "resources"})
            std::ofstream(folder / "hiscoreserver.txt") << mServer->Url("/hiscore") << "\n";
        // Both switches are set to "0" before the program starts; a test that wants another value
        // sets it between SetUp and Start.
        for (const char* key : {"hiscorelocal", "hiscoreanon"})
            TPlatform::SetConfig(str(key), str("0"));
        TPlatform::SetConfig(str("encryptionkey"), str("hiscoreScreenK"));
    }

    // The program goes first, while the server it may still be talking to exists, then the
    // display, then the server.
    void TearDown() override
    {
        // Start can fail before the services are assembled, and then there is nothing to shut
        // down.
        if (mStarted) {
            mBoot.GetPlatformData()->HandleAppShutdown();
            mBoot.DestroyServices();
        }
        TDisplay::DestroyInstance();
        // The routines are global to the process, so they go back to a default value for whatever
        // test runs next.
        gGameRoutines = GameRoutines();
        // The server's handler uses mMutex and the reply texts. Those members are declared after
        // mServer and would be destroyed before it, so the server is ended here while they still
        // exist.
        mServer.reset();
        for (const char* key : {"hiscorelocal", "hiscoreanon", "encryptionkey"})
            TPlatform::SetConfig(str(key), str());
        ScratchHomeTest::TearDown();
    }

    // Runs on the server's thread and tells requests apart by fragments of their body. Whatever is
    // neither a table list nor a score request gets the submission reply, so "action=submit" and
    // "action=medals" are answered alike.
    TReply Answer(TRequest const& request)
    {
        std::lock_guard lock(mMutex);
        const std::string& body = request.body;
        if (body.find("action=tables") != std::string::npos)
            return {TReply::kReply, R"(<hiscore><tables><table table="a" name="All time"/><table table="w" name="This week"/></tables></hiscore>)"};
        // The second category has three fixed rows; SetScores changes what the other table
        // returns.
        if (body.find("action=get") != std::string::npos)
            return {TReply::kReply, body.find("table=w") != std::string::npos ? ScoresReply(3) : mScores};
        return {TReply::kReply, mSubmitReply};
    }
    // Takes effect from the next score request on, so call it before the action that starts the
    // fetch.
    void SetScores(std::string const& reply)
    {
        std::lock_guard lock(mMutex);
        mScores = reply;
    }
    void SetSubmitReply(std::string const& reply)
    {
        std::lock_guard lock(mMutex);
        mSubmitReply = reply;
    }

    // Starts the program; its main loop runs the Lua prelude, then opens the hiscores screen.
    void Start(std::string const& prelude)
    {
        // The player is created and made current before the prelude, so a score the prelude logs
        // is Tansy's. The prelude runs as the script is loaded, ahead of the function that opens
        // the screen. The stream is a temporary that closes at the end of this statement, so the
        // file is complete before startup reads it.
        std::ofstream(mRoot / "resources/assets/scripts/mainloop.lua")
            << "CreateNewUser('Tansy')\nSetCurrentUser(0)\n" << prelude
            << "\nreturn function() DoModal('scripts/hiscore.lua') end\n";
        shelltest::UseGameEntryCallbacks();
        // A failed assertion leaves Start alone, not the test, which is why callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(TDisplay::GetInstance()->OpenWindow());
        mBoot.AssembleServices();
        // Set before the startup is tried, so that TearDown also takes down services whose startup
        // failed.
        mStarted = true;
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
        Step(3);
        ASSERT_NE(Hiscore(), nullptr) << "the screen made no hiscore window";
    }

    // Input posted with qnEvent between two calls is followed by whole frames, an update and then
    // a draw.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            mBoot.GetPlatformData()->HandleFrameUpdate(kFrameSeconds);
            mBoot.GetPlatformData()->HandleFrameDraw();
        }
    }
    // Frames until the condition holds, a bounded number; the server answers on its thread
    // meanwhile.
    template <class F>
    bool StepUntil(F const& done)
    {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. 1000 frames are about 16.7 seconds of program time, but the
        // loop does not wait for real time to pass; the short sleep gives the server's thread
        // some.
        for (int frame = 0; frame < 1000; ++frame) {
            if (done())
                return true;
            Step();
            usleep(500);
        }
        return done();
    }
    // Returns at once when the screen is already in the state. To wait for a second fetch, the
    // action before it must have moved the screen out of that state by then.
    bool WaitForState(int state)
    {
        return StepUntil([&] { return Hiscore() && Hiscore()->HSGetState() == state; });
    }

    // One frame runs with the button held and two after its release, so three frames have passed
    // on return. A test that must see those frames posts the events itself.
    void Click(TPoint point)
    {
        qnEvent(MakeTEvent(TEvent::kMouseMoved, 0, point, 0));
        qnEvent(MakeTEvent(TEvent::kLeftButtonDown, 0, point, 0));
        Step();
        qnEvent(MakeTEvent(TEvent::kLeftButtonUp, 0, point, 0));
        Step(2);
    }
    // Escape pressed and released as the keyboard sends it.
    void Escape()
    {
        for (int type : {TEvent::kKeyDown, TEvent::kCharacter, TEvent::kKeyUp})
            qnEvent(MakeTEvent(type, TEvent::kEscape, TPoint(0, 0), 0));
        Step(2);
    }
    // Sends characters without naming a field, so the field has to be clicked first. One frame
    // follows each character.
    void Type(std::string const& text)
    {
        for (char c : text) {
            // Going through unsigned char keeps bytes above 127 in range: where char is signed,
            // byte 195 would otherwise arrive as 4294967235.
            qnEvent(MakeTEvent(TEvent::kCharacter, unsigned(static_cast<unsigned char>(c)), TPoint(0, 0), 0));
            Step();
        }
    }
    // Empties the field as the player would, with the change reported.
    void ClearField(const char* name)
    {
        // The name is pasted into Lua source inside single quotes, so it must hold no quote or
        // backslash.
        Lua(std::string("SetLabel('") + name + "', '') PostMessage(CreateNamedMessage(kTextEditChanged, '" + name + "'))");
        Step(2);
    }

    // The first window of the name from the top layer down.
    TWindow* Find(const char* name)
    {
        TWindowManager* windows = TWindowManager::GetInstance();
        // With the dialog open, a name it contains hides the same name on the screen beneath,
        // while names it lacks are still found there. This lets a test read both layers without
        // saying which one it means.
        for (TWindow* w = windows ? windows->GetTopModalWindow() : nullptr; w; w = w->GetParent())
            if (TWindow* found = w->GetChildWindow(str(name), -1))
                return found;
        return nullptr;
    }
    // Looked up anew on each call, so the result follows the windows that are open now.
    THiscore* Hiscore() { return TWindow::GetCast<THiscore>(Find("hiscores")); }
    // False stands for a hidden window and for one that does not exist, so a misspelt name also
    // passes a check that something is not shown.
    bool Shown(const char* name)
    {
        TWindow* window = Find(name);
        return window && (window->GetFlags() & TWindow::kWindowVisible);
    }
    // A missing window gives "(none)", while a window without a label gives an empty text, so the
    // two can be told apart.
    std::string Label(const char* name)
    {
        TWindow* window = Find(name);
        return window ? std::string(window->GetLabel().value_or(str()).view()) : "(none)";
    }
    // The names shown in the ten rows, "-" for a hidden row.
    std::string Rows()
    {
        std::string rows;
        // Three scores give "p1,p2,p3,-,-,-,-,-,-,-". The windows are numbered from 1 and stay in
        // place; scrolling changes the names they show.
        for (int i = 1; i <= THiscore::kRows; ++i) {
            const std::string name = "name" + std::to_string(i);
            rows += (rows.empty() ? "" : ",") + (Shown(name.c_str()) ? Label(name.c_str()) : std::string("-"));
        }
        return rows;
    }
    // Runs in the window manager's own script state, so it sees the globals and functions of the
    // screens' scripts.
    void Lua(std::string const& text) { TWindowManager::GetInstance()->GetScript()->DoLuaString(str(text.c_str())); }
    std::string LuaGlobal(const char* name)
    {
        lua_State* L = TWindowManager::GetInstance()->GetScript()->GetState();
        lua_getglobal(L, name);
        // The pointer belongs to the value on Lua's stack, so the text is copied before the pop.
        // Nil, booleans and tables have no string form and give "(nil)"; numbers are converted.
        const char* value = lua_tostring(L, -1);
        std::string text = value ? value : "(nil)";
        lua_pop(L, 1);
        return text;
    }
    void ExpectGolden(const char* file)
    {
        const testsupport::Picture shown = testsupport::ShownFrame(*TDisplay::GetInstance());
        const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "hiscores" / file;
        // When updating, the new picture is saved before the comparison, which then loads the file
        // just written.
        if (testsupport::UpdatingGoldenPictures())
            testsupport::SavePng(shown, golden);
        // Less than 0.2 percent may differ: in a picture of 500,000 pixels, fewer than 1000.
        EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
            << "compare the frame with " << golden;
    }
    int SubmissionCount()
    {
        int count = 0;
        // A request adds at most one to the count, whichever of the two actions it names.
        for (TRequest const& request : mServer->Requests())
            count += request.body.find("action=submit") != std::string::npos
                     || request.body.find("action=medals") != std::string::npos;
        return count;
    }

    TBootstrapper mBoot;
    bool mStarted = false;
    std::unique_ptr<TTestServer> mServer;
    // Guards mScores and mSubmitReply, which the test thread sets while the server's thread reads
    // them.
    std::mutex mMutex;
    // Twelve rows are more than the ten windows, so the table can scroll, and the first name is
    // too long for its window at the usual size.
    std::string mScores = ScoresReply(12, "Wolfgang Amadeus Wintergreen-Wellington");
    std::string mSubmitReply = "<hiscore><score/></hiscore>";
};

TEST_F(HiscoreScreenTest, TheServerTablesArriveThroughTheStatesAndScrollByTenClampedToTheLastRows)
{
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    THiscore* screen = Hiscore();
    EXPECT_EQ(screen->HSGetState(), THiscore::kLocalTable);
    EXPECT_EQ(Rows(), "Tansy,-,-,-,-,-,-,-,-,-");
    for (const char* shown : {"local", "info", "eligible", "p1_1", "submit"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown("scrollup") || Shown("scrolldown") || Shown("viewlocal"));
    EXPECT_EQ(Label("gamemode").find("Casual story") != std::string::npos, true) << Label("gamemode");

    // Posted without Click, whose three frames would pass before the first look at the state.
    qnEvent(MakeTEvent(TEvent::kLeftButtonDown, 0, kView, 0));
    qnEvent(MakeTEvent(TEvent::kLeftButtonUp, 0, kView, 0));
    // Frame by frame: every state on the way, and while fetching the notice without a second
    // "view".
    std::vector<int> states{screen->HSGetState()};
    // Once false it stays false, so a single bad frame fails the test. The list of states checked
    // below proves that a fetching state was really seen.
    bool noticeShown = true;
    ASSERT_TRUE(StepUntil([&] {
        const int state = screen->HSGetState();
        // A state is noted when it differs from the last one noted, so the list does not depend on
        // how many frames the server takes. The list begins with the local table, 0, and ends with
        // the server table, 4.
        if (states.back() != state)
            states.push_back(state);
        if (state == THiscore::kFetchingCategories || state == THiscore::kFetchingScores)
            noticeShown = noticeShown && Shown("server") && !Shown("view");
        return state == THiscore::kServerTable;
    }));
    // The list of categories may arrive within the frame of the click.
    EXPECT_TRUE(states == (std::vector<int>{0, 1, 2, 4}) || states == (std::vector<int>{0, 2, 4}))
        << ::testing::PrintToString(states);
    EXPECT_TRUE(noticeShown);
    const std::vector<TRequest> requests = mServer->Requests();
    // One request for the categories and one for the scores: nothing is fetched twice on the way.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].body.find("action=tables"), std::string::npos);
    EXPECT_NE(requests[1].body.find("action=get"), std::string::npos);
    EXPECT_EQ(Label("category"), "All time");
    EXPECT_TRUE(Shown("global") && Shown("scrolldown") && Shown("yourrankglobalinfo") && Shown("viewlocal"));
    EXPECT_FALSE(Shown("scrollup") || Shown("server") || Shown("p1_1") || Shown("info"));
    // The comparison starts at the first comma, which leaves out the long name in row 1.
    EXPECT_EQ(Rows().substr(Rows().find(',')), ",p2,p3,p4,p5,p6,p7,p8,p9,p10");

    // The long name was drawn smaller until it fit its window; the short ones keep their size.
    auto* first = TWindow::GetCast<TText>(Find("name1"));
    auto* second = TWindow::GetCast<TText>(Find("name2"));
    ASSERT_TRUE(first && second);
    TRect bounds;
    first->GetTextBounds(&bounds);
    EXPECT_LT(first->GetGraphic()->GetLineHeight(), 20u);
    EXPECT_LT(bounds.right, first->GetWindowWidth());
    EXPECT_EQ(second->GetGraphic()->GetLineHeight(), 24u);
    Step(2);
    ExpectGolden("hiscores_server.png");

    // Ten down from 0 is clamped to 12 - 5.
    Click(kScrollDown);
    // Scroll 7 puts p8 on top and leaves five names. An unclamped 10 would have shown p11 and p12
    // alone.
    EXPECT_EQ(screen->GetScroll(), 7);
    EXPECT_EQ(Rows(), "p8,p9,p10,p11,p12,-,-,-,-,-");
    EXPECT_EQ(first->GetGraphic()->GetLineHeight(), 24u) << "the next name in the window has its own size back";
    EXPECT_TRUE(Shown("scrollup"));
    EXPECT_FALSE(Shown("scrolldown"));

    // The next category has three rows: no scrolling.
    Click(kCategoryRight);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    EXPECT_EQ(Label("category"), "This week");
    EXPECT_EQ(Rows(), "p1,p2,p3,-,-,-,-,-,-,-");
    EXPECT_FALSE(Shown("scrollup") || Shown("scrolldown"));

    Click(kViewLocal);
    EXPECT_EQ(screen->HSGetState(), THiscore::kLocalTable);
    EXPECT_EQ(Rows(), "Tansy,-,-,-,-,-,-,-,-,-");
}

// The game has one "LaunchPrivacyPolicy": from the first screen on (here the main loop, before
// the hiscores open) and from the hiscores' button it opens the page on the configured host.
TEST_F(HiscoreScreenTest, ThePrivacyPolicyOpensOnTheConfiguredHostFromEveryScreen)
{
    std::vector<std::vector<std::string>> launches;
    // Takes the place of really opening a browser: it records the command and reports success.
    TPlatformData::SetLauncher([&](const std::vector<std::string>& argv) {
        launches.push_back(argv);
        return true;
    });
    // Set before Start, because the prelude already opens the page.
    TPlatform::SetConfig(str("privacypolicyhost"), str("policy.fryhaven.test"));
    ASSERT_NO_FATAL_FAILURE(Start("LaunchPrivacyPolicy()"));
    Click(kPrivacy);
    // Changed while the program runs: the second click must use the new host, so the value cannot
    // be kept from startup.
    TPlatform::SetConfig(str("privacypolicyhost"), str("http://127.0.0.1:8080"));
    Click(kPrivacy);
    TPlatformData::SetLauncher({});
    // A bare host gets https in front, while one that brings its own scheme keeps it. The
    // configured command is expected twice, once from the prelude and once from the first click.
    const std::vector<std::string> configured = {"xdg-open", "https://policy.fryhaven.test/privacypolicy.html"};
    EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{
                            configured, configured, {"xdg-open", "http://127.0.0.1:8080/privacypolicy.html"}}));
}

TEST_F(HiscoreScreenTest, TheModeArrowsWrapAndRefetchTheServerTable)
{
    ASSERT_NO_FATAL_FAILURE(Start(""));
    const struct {
        TPoint arrow;
        int mode;
    } presses[] = {{kModeLeft, 1}, {kModeLeft, 0}, {kModeRight, 1}, {kModeRight, 0}};
    for (auto const& press : presses) {
        Click(press.arrow);
        EXPECT_EQ(TSettings::GetInstance()->GetCurrentGameMode(), press.mode);
        EXPECT_NE(Label("gamemode").find(press.mode ? "Expert story" : "Casual story"), std::string::npos);
    }
    Click(kView);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    // Counted after the first fetch has finished, so that the difference below belongs to the mode
    // arrow.
    const size_t before = mServer->Requests().size();
    Click(kModeRight);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    EXPECT_EQ(mServer->Requests().size(), before + 1) << "the scores alone are fetched again";
    EXPECT_NE(mServer->Requests().back().body.find("_expert&"), std::string::npos) << mServer->Requests().back().body;
}

TEST_F(HiscoreScreenTest, LocalOnlyHiscoresShowTopPlayersWithoutHintsOrMarks)
{
    TPlatform::SetConfig(str("hiscorelocal"), str("1"));
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    EXPECT_EQ(Rows(), "Tansy,-,-,-,-,-,-,-,-,-");
    EXPECT_TRUE(Shown("topplayers"));
    for (const char* hidden : {"local", "info", "eligible", "eligibleasterisk", "p1_1", "submit"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(HiscoreScreenTest, AFinishedSubmissionFetchesTheTablesAndShowsItsOutcome)
{
    ASSERT_NO_FATAL_FAILURE(Start(""));
    const struct {
        const char* done;
        int ownRow;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"SubmissionDone(false)", 0, {"dnq"}, {"yourrankglobalinfo", "congratulations", "yourrank"}},
        {"SubmissionDone(true)", 0, {"congratulations"}, {"yourrankglobalinfo", "dnq", "yourrank"}},
        {"SubmissionDone(true)", 2, {"congratulations", "yourrank"}, {"yourrankglobalinfo", "dnq"}},
    };
    for (auto const& c : cases) {
        // The reply is in place before the script call, which starts the fetch. With ownRow 0 no
        // row is the player's, so "yourrank" must stay hidden even after a success.
        SetScores(ScoresReply(4, "p1", c.ownRow));
        Lua(c.done);
        // No frame has run since the script call, so the fetch has to begin within SubmissionDone
        // itself.
        EXPECT_EQ(Hiscore()->HSGetState(), THiscore::kFetchingCategories) << c.done;
        ASSERT_TRUE(WaitForState(THiscore::kServerTable));
        for (const char* name : c.shown)
            EXPECT_TRUE(Shown(name)) << c.done << " " << name;
        for (const char* name : c.hidden)
            EXPECT_FALSE(Shown(name)) << c.done << " " << name;
    }
    // The last case left row 2 as the account row, and its rank is 2.
    EXPECT_NE(Label("yourrank").find("Your world rank: 2"), std::string::npos) << Label("yourrank");
    // Fetching again from the button forgets the outcome.
    Click(kView);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    EXPECT_FALSE(Shown("congratulations") || Shown("dnq"));
}

// Scores replies that TinyXML would read past their end or recurse into without bound: the
// screen shows the server error and the log says why, and the next sound reply is shown.
TEST_F(HiscoreScreenTest, AHostileScoresReplyIsRefusedWithAnErrorLine)
{
    // The elements are never closed; the expected log line shows that the depth is what gets the
    // text refused.
    std::string deep = "<hiscore><scores>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The second reply is a complete document followed by a byte that announces a two-byte
    // character whose second byte never comes.
    const struct {
        const char* what;
        std::string reply;
        const char* logged;
    } cases[] = {
        {"100,000 nested elements", deep, "ERROR: XML text: elements nested too deeply"},
        {"a UTF-8 lead byte at the end", "\xEF\xBB\xBF<hiscore><scores/>\xC4", "ERROR: XML text: an unfinished UTF-8 character"},
    };
    ASSERT_NO_FATAL_FAILURE(Start(""));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        SetScores(c.reply);
        testing::internal::CaptureStderr();
        Click(kView);
        const bool failed = WaitForState(THiscore::kServerError);
        // The capture ends before the assertion, so a failed wait does not leave the error output
        // captured.
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(failed);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log.substr(0, 2000);
        // Goes back to the local table, so that the next round fetches from the same starting
        // point.
        Click(kViewLocal);
    }
    SetScores(ScoresReply(3));
    Click(kView);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    EXPECT_EQ(Rows(), "p1,p2,p3,-,-,-,-,-,-,-");
}

// The dialog opened from the screen's button: an anonymous name typed in and sent.
class SubmitDialogTest : public HiscoreScreenTest {
protected:
    void OpenDialog()
    {
        Click(kSubmit);
        // The dialog may take several frames to open, so the wait is for its window and not for a
        // fixed number of frames.
        ASSERT_TRUE(StepUntil([&] { return Find("submitwindow") != nullptr; })) << "the dialog did not open";
    }
    void SendAs(std::string const& name)
    {
        ASSERT_NO_FATAL_FAILURE(OpenDialog());
        Click(kNameField);
        // The dialog can open with the name of an earlier submission. Typed behind it, a second
        // "Ann" would make "AnnAnn".
        ClearField("nameedit");
        Type(name);
        Click(kSend);
    }
};

TEST_F(SubmitDialogTest, TheSendButtonShowsOnlyWhileANameOrAccountIsEntered)
{
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    EXPECT_EQ(Label("nameedit"), "");
    EXPECT_FALSE(Shown("submittoserver"));
    Click(kNameField);
    Type("Ann");
    EXPECT_TRUE(Shown("submittoserver"));
    Step(2);
    ExpectGolden("submit_dialog.png");
    // Emptying the field must hide the button again, so the script has to react to every change
    // and not just to the first character.
    ClearField("nameedit");
    EXPECT_FALSE(Shown("submittoserver"));
}

TEST_F(SubmitDialogTest, TheServersAnswerClosesTheDialogWithItsOutcomeOrShowsItsMessage)
{
    const struct {
        const char* reply;
        const char* outcome; // a window of the hiscores screen, or null: the dialog stays
        const char* error;
    } cases[] = {
        {"<hiscore><score/></hiscore>", "congratulations", nullptr},
        {"<hiscore><medals/></hiscore>", "dnq", nullptr},
        {"<hiscore><message>That name is taken</message></hiscore>", nullptr, "That name is taken"},
    };
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    for (auto const& c : cases) {
        SetSubmitReply(c.reply);
        // The first round logs 600, and the number rises with the submissions the server has seen,
        // so a round after a submission logs a higher score than the one before.
        Lua("LogHighScore(600 + " + std::to_string(SubmissionCount()) + ", false, false)");
        // An earlier round that succeeded left the screen on the server's table.
        Click(kViewLocal);
        SendAs("Ann");
        // The case without an outcome keeps the dialog open and therefore stands last: a further
        // round would begin on the screen beneath, and the checks after the loop read the name
        // from the open dialog.
        if (c.outcome) {
            ASSERT_TRUE(StepUntil([&] { return Find("submitwindow") == nullptr; })) << c.reply;
            ASSERT_TRUE(WaitForState(THiscore::kServerTable)) << c.reply;
            EXPECT_TRUE(Shown(c.outcome)) << c.reply;
            continue;
        }
        ASSERT_TRUE(StepUntil([&] { return Shown("submiterror"); })) << c.reply;
        EXPECT_EQ(Label("submiterror"), c.error);
        EXPECT_TRUE(Shown("submiterrorok"));
        EXPECT_FALSE(Shown("submitconnect"));
        Click({512, 546});
        EXPECT_TRUE(Shown("nameedit") && Shown("entry")) << "acknowledged, the fields come back";
    }
    // Each anonymous name is kept for the player's next dialog.
    Lua("gSetup = GetLuaServerSubmitSetupVars(false)");
    // Finding the text at position 0 means that the setup begins with it; the eligible score that
    // follows is not compared.
    EXPECT_EQ(LuaGlobal("gSetup").rfind("gNameEdit=\"Ann\"; gAccountEdit=''; gRemember=false; gMedalsMode=false;gEligibleScore=", 0), 0u)
        << LuaGlobal("gSetup");
    EXPECT_EQ(Label("nameedit"), "Ann");
}

TEST_F(SubmitDialogTest, ARefusedSubmissionReportsTheDefaultErrorNotTheEarlierRequest)
{
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    // A finished request on the client first, then a name the service refuses.
    Click(kView);
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    // The count must stay the same to the end, which shows that the name was refused before
    // anything was sent.
    const size_t before = mServer->Requests().size();
    testing::internal::CaptureStderr();
    // The doubled backslashes reach Lua as decimal escapes: bytes 195 and 171 are one non-ASCII
    // letter in UTF-8.
    Lua("SubmitToServer('Zo\\195\\171', '', '', false, false)");
    ASSERT_TRUE(StepUntil([&] { return Shown("submiterror"); }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Label("submiterror"), "Unable to connect to server. Please try again later.");
    EXPECT_NE(Find("submitwindow"), nullptr) << "the dialog stays open";
    EXPECT_EQ(mServer->Requests().size(), before);
    // Escape acknowledges the error as its button does, then cancels the dialog.
    Escape();
    EXPECT_FALSE(Shown("submiterror"));
    EXPECT_TRUE(Shown("entry"));
    Escape();
    EXPECT_EQ(Find("submitwindow"), nullptr);
}

TEST_F(SubmitDialogTest, ARememberedPasswordReachesItsFieldButNeitherLuaSourceNorTheLogs)
{
    const std::string password = "pw-Secr3t!";
    // Holds both kinds of quote, the closing long bracket and a backslash, each of which could end
    // or alter a Lua string that was quoted carelessly.
    const std::string account = "o'brien\"]]\\";
    // Captured from before the start until both dialogs have been used, so that the search below
    // covers everything logged in between.
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(Start("LogHighScore(500, false, false)"));
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    // The account passes through qnLuaQuote. The password is put between single quotes as it is,
    // so the one chosen here must hold no quote or backslash.
    Lua("SubmitToServer('', " + std::string(qnLuaQuote(str(account.c_str())).view()) + ", '" + password + "', true, false)");
    ASSERT_TRUE(StepUntil([&] { return Find("submitwindow") == nullptr; }));
    ASSERT_TRUE(WaitForState(THiscore::kServerTable));

    Lua("LogHighScore(700, false, false)");
    Click(kViewLocal);
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    Lua("gSetup = GetLuaServerSubmitSetupVars(false)");
    const std::string setup = LuaGlobal("gSetup");
    // Neither the password nor a variable for it may be in the setup text, which is run as Lua
    // source.
    EXPECT_EQ(setup.find(password), std::string::npos) << setup;
    EXPECT_EQ(setup.find("gPassEdit"), std::string::npos) << setup;
    // Read back from the global the setup assigns, so this checks the value after Lua has parsed
    // the quoted text and not the quoting itself.
    EXPECT_EQ(LuaGlobal("gAccountEdit"), account) << "quoted, the account arrives intact: " << setup;
    EXPECT_EQ(Label("accountedit"), account);
    EXPECT_EQ(Label("passwordedit"), password) << "the window fills the field itself";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(password), std::string::npos);
    // No file of the player's holds it in the clear either.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(mRoot / "data"))
        if (entry.is_regular_file()) {
            // Read in binary, so that the bytes are searched exactly as they are stored. An empty
            // file gives an empty text, in which nothing is found.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(bytes.str().find(password), std::string::npos) << entry.path();
        }
}

} // namespace
