// The application entry: the joined command line, the run from start-up to teardown without a
// window and with one, the order of the game's callbacks, quitting and the exception handler.
#include "app/quarnel_exec.h"

#include "core/platform.h"
#include "core/task.h"
#include "core/thread.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// What the game's callbacks saw, and what they are to do.
struct ExecGame {
    int inits = 0, updates = 0, draws = 0, shutdowns = 0;
    std::string commandLine;
    std::vector<float> seconds;
    std::vector<int> eventTypes;
    std::vector<unsigned> eventCodes;
    std::vector<TPoint> eventPoints;
    bool facadeAtShutdown = false;
    bool contextCurrentInCallbacks = true;

    std::function<bool()> onInit = [] { return true; };
    std::function<void()> onDraw = [] {};
    std::function<void()> onUpdate = [] {};
    std::function<void(const TEvent&)> onEvent = [](const TEvent&) {};
};

ExecGame& ExecState()
{
    static ExecGame game;
    return game;
}

// With a window, every call into the game has the window's context current.
void ExecNoteContext()
{
    if (TDisplay::GetInstance()->HasWindow() && !SDL_GL_GetCurrentContext())
        ExecState().contextCurrentInCallbacks = false;
}

bool ExecInit(const char* commandLine)
{
    ExecNoteContext();
    ++ExecState().inits;
    ExecState().commandLine = commandLine;
    return ExecState().onInit();
}

bool ExecEvent(const TEvent& event)
{
    ExecNoteContext();
    ExecState().eventTypes.push_back(event.mType);
    ExecState().eventCodes.push_back(event.mCode);
    ExecState().eventPoints.push_back(event.mPoint);
    ExecState().onEvent(event);
    return true;
}

void ExecDraw()
{
    ExecNoteContext();
    ++ExecState().draws;
    ExecState().onDraw();
}

void ExecUpdate(float seconds)
{
    ExecNoteContext();
    ++ExecState().updates;
    ExecState().seconds.push_back(seconds);
    ExecState().onUpdate();
}

void ExecShutDown()
{
    ExecNoteContext();
    ++ExecState().shutdowns;
    ExecState().facadeAtShutdown = TPlatform::GetInstance() != nullptr;
}

class TExecCountingTask : public TTask {
public:
    explicit TExecCountingTask(int* runs) : mRuns(runs) {}
    bool DoTask() override
    {
        ++*mRuns;
        return true;
    }

private:
    int* mRuns;
};

} // namespace

class QuarnelExecTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        ExecState() = ExecGame();
    }
    // The run leaves this test's callbacks recorded (a run ended by an exception most of all, as a
    // process that ends there would); later tests of the same process must not call into them.
    void TearDown() override
    {
        gGameRoutines = GameRoutines();
        ScratchHomeTest::TearDown();
    }

    int Run(const char* nowindow)
    {
        TPlatform::SetConfig(str(TPlatform::kCmdLineApp), str(nowindow));
        char program[] = "fryhaven";
        char option[] = "-url=http://example.org/x";
        char* argv[] = {program, option, nullptr};
        return QuarnelExec(2, argv, ExecInit, ExecEvent, ExecDraw, ExecUpdate, ExecShutDown, false);
    }
};

TEST(ProcessCommandLine, JoinsTheArgumentsWithSingleSpaces)
{
    struct Case {
        std::vector<std::string> args;
        const char* joined;
    };
    const Case cases[] = {
        {{"/usr/bin/fryhaven"}, "/usr/bin/fryhaven"},
        {{"/usr/bin/fryhaven", "a", "b", "c"}, "/usr/bin/fryhaven a b c"},
        {{"fryhaven", "two words", ""}, "fryhaven two words "}, // neither quoted nor dropped
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& arg : c.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        EXPECT_EQ(ProcessCommandLine(int(argv.size()), argv.data()), str(c.joined));
    }
}

TEST(ProcessCommandLine, TheDeveloperOptionSetsTheDeveloperCodeAndStaysInTheLine)
{
    char program[] = "fryhaven";
    char option[] = "-developer=1";
    char* argv[] = {program, option};
    EXPECT_EQ(ProcessCommandLine(2, argv), str("fryhaven -developer=1"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kDeveloperCode)), str("1"));
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kCheatMode)), str("1"));
}

TEST_F(QuarnelExecTest, NoWindowOneInitialisesOnceAndQuits)
{
    EXPECT_EQ(Run("1"), 0);
    const ExecGame& game = ExecState();
    EXPECT_EQ(game.inits, 1);
    EXPECT_EQ(game.commandLine, "fryhaven -url=http://example.org/x");
    EXPECT_EQ(game.updates, 0);
    EXPECT_EQ(game.draws, 0);
    EXPECT_TRUE(game.eventTypes.empty()); // no activation without a window
    EXPECT_EQ(game.shutdowns, 1);
    EXPECT_TRUE(game.facadeAtShutdown); // the game shuts down before the engine
    EXPECT_EQ(gGameRoutines.initFn, &ExecInit);
    EXPECT_FALSE(TDisplay::GetInstance()->HasWindow());
    // Torn down: no facade, no configuration.
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TPlatform::GetConfig(str(TPlatform::kDownloadURL), str("absent")), str("absent"));
}

TEST_F(QuarnelExecTest, AFailedInitQuitsAndStillShutsTheGameDown)
{
    ExecState().onInit = [] { return false; };
    EXPECT_EQ(Run("0"), 1); // a game that cannot start ends the program with a failure
    EXPECT_EQ(ExecState().inits, 1);
    EXPECT_EQ(ExecState().updates, 0);
    EXPECT_EQ(ExecState().shutdowns, 1);
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
}

TEST_F(QuarnelExecTest, TicksUpdateUntilTheGameQuitsThenStop)
{
    // Windowless but not a command-line run: the frame loop runs until the game asks to quit.
    static int taskRuns = 0;
    taskRuns = 0;
    ExecState().onInit = [] {
        TPlatform::GetInstance()->AdoptTask(new TExecCountingTask(&taskRuns));
        TPlatformData::Sleep(100); // the first update's time counts from before the init
        return true;
    };
    ExecState().onUpdate = [] {
        if (ExecState().updates == 3)
            TPlatform::GetInstance()->Exit(0);
    };
    EXPECT_EQ(Run("2"), 0);
    const ExecGame& game = ExecState();
    ASSERT_EQ(game.updates, 3); // the tick after the quit request updates nothing
    EXPECT_EQ(taskRuns, 3);     // the per-frame tasks run once before each update
    EXPECT_GE(game.seconds[0], 0.1f);
    EXPECT_LT(game.seconds[0], 10.0f);
    for (size_t i = 1; i < game.seconds.size(); ++i) {
        EXPECT_GE(game.seconds[i], 0.0f);
        EXPECT_LT(game.seconds[i], 2.0f);
    }
    EXPECT_EQ(game.draws, 0); // nothing to draw into without a window
    EXPECT_EQ(game.shutdowns, 1);
}

TEST_F(QuarnelExecTest, WindowEventsReachTheGameAndClosingAsksItToQuit)
{
    // Focus changes become activation events (each change once); the close button is a
    // request, which the game answers by asking to quit.
    ExecState().onInit = [] {
        for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                             SDL_WINDOWEVENT_CLOSE}) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = change;
            event.window.windowID = TDisplay::GetInstance()->GetWindowId();
            SDL_PushEvent(&event);
        }
        return true;
    };
    ExecState().onEvent = [](const TEvent& event) {
        if (event.mType == TEvent::kCloseRequest)
            TPlatform::GetInstance()->Exit(0);
    };
    ExecState().onUpdate = [] {
        if (ExecState().updates == 600) // the close never arrived: end the run after 10 s
            TPlatform::GetInstance()->Exit(0);
    };
    EXPECT_EQ(Run("0"), 0);
    const ExecGame& game = ExecState();
    // The pushed events come first; a real window system may add focus changes of its own.
    ASSERT_GE(game.eventTypes.size(), 3u);
    EXPECT_EQ(std::vector<int>(game.eventTypes.begin(), game.eventTypes.begin() + 3),
              (std::vector<int>{TEvent::kActivate, TEvent::kActivate, TEvent::kCloseRequest}));
    EXPECT_EQ(std::vector<unsigned>(game.eventCodes.begin(), game.eventCodes.begin() + 3),
              (std::vector<unsigned>{1, 0, 0}));
    EXPECT_EQ(game.shutdowns, 1);
    EXPECT_TRUE(game.contextCurrentInCallbacks);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_FALSE(TDisplay::GetInstance()->HasWindow());
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
}

TEST_F(QuarnelExecTest, InputThatComesWhileFramesRunLongArrivesWholeAndInOrder)
{
    // A busy machine: every frame takes longer than the tick period. A drag (press, six moves,
    // release) and a burst of typed text come in between two frames; the game sees all of it,
    // in order, before a few more frames have passed.
    static const std::string typed = "Tansy's Cafe";
    const auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    ExecState().onDraw = [] { TPlatformData::Sleep(40); };
    ExecState().onUpdate = [push] {
        const int updates = ExecState().updates;
        if (updates == 2) {
            SDL_Event button{};
            button.button.button = SDL_BUTTON_LEFT;
            button.button.x = 600;
            button.button.y = 330;
            button.type = SDL_MOUSEBUTTONDOWN;
            push(button);
            for (int step = 1; step <= 6; ++step) {
                SDL_Event motion{};
                motion.type = SDL_MOUSEMOTION;
                motion.motion.x = 600 - step * 30;
                motion.motion.y = 330;
                push(motion);
            }
            button.type = SDL_MOUSEBUTTONUP;
            button.button.x = 420;
            push(button);
            for (char c : typed) {
                SDL_Event text{};
                text.type = SDL_TEXTINPUT;
                text.text.text[0] = c;
                push(text);
            }
        }
        if (updates == 6) // the events had four frames to arrive
            TPlatform::GetInstance()->Exit(0);
    };
    EXPECT_EQ(Run("0"), 0);
    const ExecGame& game = ExecState();
    // The input as the game saw it: the pointer events with their x, then the typed text.
    std::vector<std::string> drag;
    std::string text;
    for (size_t i = 0; i < game.eventTypes.size(); ++i) {
        const int type = game.eventTypes[i];
        const int x = game.eventPoints[i].x;
        if (type == TEvent::kLeftButtonDown || type == TEvent::kLeftButtonUp || type == TEvent::kMouseMoved)
            drag.push_back((type == TEvent::kLeftButtonDown ? "down " : type == TEvent::kLeftButtonUp ? "up " : "move ") +
                           std::to_string(x));
        else if (type == TEvent::kCharacter)
            text += static_cast<char>(game.eventCodes[i]);
    }
    // The window is the game's size: window pixels are game pixels.
    EXPECT_EQ(drag, (std::vector<std::string>{"down 600", "move 570", "move 540", "move 510", "move 480", "move 450",
                                              "move 420", "up 420"}));
    EXPECT_EQ(text, typed);
    EXPECT_GE(game.draws, 5);
}

TEST_F(QuarnelExecTest, AnEscapingExceptionIsOneErrorLineAndEndsTheRunWithOne)
{
    struct Case {
        const char* where;
        std::function<void()> arm;
        const char* line;
    };
    const Case cases[] = {
        {"init", [] { ExecState().onInit = []() -> bool { throw std::runtime_error("init"); }; },
         "ERROR: Corvane threw an unhandled exception (init).  Terminating.\n"},
        {"update", [] { ExecState().onUpdate = [] { throw 42; }; },
         "ERROR: Corvane threw an unhandled exception.  Terminating.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ExecState() = ExecGame();
        c.arm();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run("2"), 1);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(ExecState().shutdowns, 0);
        // The game is not shut down, but the engine is torn down: no engine thread (the sound
        // thread, the loader) runs on while the process that returns 1 takes its statics down.
        EXPECT_EQ(TPlatform::GetInstance(), nullptr);
        EXPECT_EQ(TThread::GetRunningCount(), 0);
    }
}
