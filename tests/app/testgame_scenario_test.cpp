// The real program driven as a person would under an X display. With a test game's resources
// (tests/fixtures/testgame) it opens a screen of coloured windows through DoModal, the window
// looks like its golden picture, and a click closes the screen and ends the program with
// status 0. With the game's own resources and a new profile the name entry opens, a typed name
// and Enter lead to the main menu, and its Quit ends the program with status 0. The window is
// read back with xwd at each new frame the program shows; clicks and keys come from xdotool.
#include "core/str.h"
#include "support/frame_wait.h"
#include "support/game_prefs.h"
#include "support/golden_picture.h"
#include "support/program_process.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::CommandOutput;
using testsupport::DifferingShare;
using testsupport::LoadPng;
using testsupport::Picture;
using testsupport::PixelAt;
using testsupport::ProgramProcess;
using testsupport::X11Window;

constexpr int kGameWidth = 1024, kGameHeight = 768;
// Waits in frames the program shows, so that they last as long on a slow machine as the program
// needs there: a screen coming up, the program answering input.
constexpr int kScreenFrames = 1800;
constexpr int kAnswerFrames = 60;

// The game's window read back at each new frame until it shows what is asked, at most the limit's
// frames; the last frame read is kept in shown.
bool WaitForFrame(const ProgramProcess& game, const X11Window& window, int frames,
                  const std::function<bool(const Picture&)>& shows, Picture* shown = nullptr)
{
    Picture frame;
    const bool seen = testsupport::WaitForFrames(game, frames, [&] {
        frame = window.Frame();
        return frame.width == kGameWidth && frame.height == kGameHeight && shows(frame);
    });
    if (shown)
        *shown = frame;
    return seen;
}

class X11TestGame : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_FAIL() << "the test game needs an X display: CTest runs it under Xvfb";
        char pattern[] = "/tmp/fryhaven_testgame_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mScratch = pattern;
        ChooseWindowedMode();
    }
    void TearDown() override { std::filesystem::remove_all(mScratch); }

    // The player chose the window over fullscreen in an earlier run: the game's preferences
    // file (in its data folder, under the game's file key) says so.
    void ChooseWindowedMode()
    {
        testsupport::GamePrefs prefs(testsupport::GameUserFolder(mScratch / "data"), true);
        prefs.Db().SetInt(CV50::str("fullscreen"), 0, CV50::TPrefsDB::kGlobal, true);
    }
    // The error lines of the run, leaving out the music the test game does not have (and the
    // lines beginning with alsoLeftOut).
    static std::string ErrorsBesidesMusic(std::string const& output, const char* alsoLeftOut = nullptr)
    {
        std::string errors;
        size_t at = 0;
        while ((at = output.find("ERROR: ", at)) != std::string::npos) {
            const size_t end = output.find('\n', at);
            const std::string line = output.substr(at, end - at);
            if (line.rfind("ERROR: The music ", 0) != 0 && !(alsoLeftOut && line.rfind(alsoLeftOut, 0) == 0))
                errors += line + "\n";
            at = end;
        }
        return errors;
    }

    std::filesystem::path mScratch;
};

TEST_F(X11TestGame, AClickClosesTheColouredScreenAndTheProgramEnds)
{
    ProgramProcess game(TESTGAME_PROGRAM, {}, {"SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + (mScratch / "data").string()},
                        mScratch / "stderr.txt");
    ASSERT_TRUE(game.Started());
    const X11Window gameWindow(game.Pid(), "Fryhaven");
    ASSERT_TRUE(gameWindow.Found()) << game.ErrorOutput();
    const std::string& window = gameWindow.Id();

    // The screen is up once the window shows the cream ground.
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "testgame/golden.png";
    const Picture expected = LoadPng(golden);
    Picture shown;
    ASSERT_TRUE(WaitForFrame(game, gameWindow, kScreenFrames, [](const Picture& p) { return p.bgra[2] > 200; }, &shown))
        << game.ErrorOutput();
    ASSERT_EQ(shown.width, kGameWidth) << game.ErrorOutput();
    ASSERT_EQ(shown.height, kGameHeight);
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(DifferingShare(shown, expected, 8), 0.001) << "compare with " << golden;

    // A click on the ground (no window takes it) closes the screen; the game then quits.
    CommandOutput({"xdotool", "mousemove", "--window", window, "40", "40", "click", "1"});
    EXPECT_EQ(game.WaitForExit(30), 0) << game.ErrorOutput();
    EXPECT_EQ(ErrorsBesidesMusic(game.ErrorOutput()), "") << game.ErrorOutput();
}

TEST_F(X11TestGame, ANewPlayerReachesTheMainMenuWhoseQuitEndsTheProgram)
{
    ProgramProcess game(FRYHAVEN_PROGRAM, {},
                        {"SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + (mScratch / "data").string()},
                        mScratch / "stderr.txt");
    ASSERT_TRUE(game.Started());
    const X11Window gameWindow(game.Pid(), "Fryhaven");
    ASSERT_TRUE(gameWindow.Found()) << game.ErrorOutput();
    const std::string& window = gameWindow.Id();
    // The name entry of a new profile: the cream panel behind the name field. A person types
    // once the caret blinks in the field (the text box at 366,306, 292x36).
    Picture entry;
    ASSERT_TRUE(WaitForFrame(game, gameWindow, kScreenFrames,
                             [](const Picture& p) { return PixelAt(p, 330, 450) == 0xFFF4D6; }, &entry))
        << game.ErrorOutput();
    ASSERT_TRUE(WaitForFrame(game, gameWindow, kScreenFrames, [&](const Picture& p) {
        for (int y = 306; y < 342; ++y)
            for (int x = 366; x < 658; ++x)
                if (PixelAt(p, x, y) != PixelAt(entry, x, y))
                    return true;
        return false;
    })) << "the caret blinks in the name field";
    CommandOutput({"xdotool", "type", "--window", window, "Tansy"});
    CommandOutput({"xdotool", "key", "--window", window, "Return"});

    // A person points at Quit once the menu's buttons have slid in, sees it light up, and
    // clicks: the spot 72 pixels left of and 8 above the pointer shows the button's normal
    // picture with the pointer away.
    const int x = 612, y = 585;
    const uint32_t mint = 0x5CC2A3;
    CommandOutput({"xdotool", "mousemove", "--window", window, "40", "40"});
    ASSERT_TRUE(WaitForFrame(game, gameWindow, kScreenFrames,
                             [&](const Picture& p) { return PixelAt(p, x - 72, y - 8) == mint; }))
        << game.ErrorOutput();
    CommandOutput({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    ASSERT_TRUE(WaitForFrame(game, gameWindow, kAnswerFrames,
                             [&](const Picture& p) { return PixelAt(p, x - 72, y - 8) != mint; }))
        << "Quit lights up";
    CommandOutput({"xdotool", "click", "--window", window, "1"});
    EXPECT_EQ(game.WaitForExit(30), 0) << game.ErrorOutput();
    // The story's level files are not made yet: a new player's progress misses them.
    EXPECT_EQ(ErrorsBesidesMusic(game.ErrorOutput(), "ERROR: level file "), "") << game.ErrorOutput();
}

} // namespace
