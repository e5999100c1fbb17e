// The real program driven as a person would under an X display. With a test game's resources
// (tests/fixtures/testgame) it opens a screen of coloured windows through DoModal, the window
// looks like its golden picture, and a click closes the screen and ends the program with
// status 0. With the game's own resources the main menu opens and its Quit ends the program with
// status 0. The window is read back with xwd; clicks come from xdotool.
#include "core/platform.h"
#include "core/str.h"
#include "fs/file.h"
#include "fs/png_codec.h"
#include "online/prefs_db.h"
#include "support/golden_picture.h"
#include "support/program_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::CommandOutput;
using testsupport::DifferingShare;
using testsupport::LoadPng;
using testsupport::Picture;
using testsupport::ProgramProcess;

constexpr int kGameWidth = 1024, kGameHeight = 768;

uint32_t XwdWord(const std::string& data, size_t index)
{
    const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + index * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads a 24- or 32-bit TrueColor window dump in the X window dump format: a header of
// big-endian words, the window name, the colour map, then the pixels.
Picture ReadXwd(const std::string& data)
{
    Picture picture;
    if (data.size() < 100)
        return picture;
    const uint32_t headerSize = XwdWord(data, 0), width = XwdWord(data, 4), height = XwdWord(data, 5);
    const uint32_t byteOrder = XwdWord(data, 7), bitsPerPixel = XwdWord(data, 11), bytesPerLine = XwdWord(data, 12);
    const uint32_t colours = XwdWord(data, 19);
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bitsPerPixel != 32 || width > 8192 || height > 8192 || start + size_t(bytesPerLine) * height > data.size())
        return picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(data.data()) + start + size_t(y) * bytesPerLine + x * 4;
            const uint32_t pixel = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                  : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
            uint8_t* out = &picture.bgra[(size_t(y) * width + x) * 4];
            out[0] = uint8_t(pixel);
            out[1] = uint8_t(pixel >> 8);
            out[2] = uint8_t(pixel >> 16);
            out[3] = 255;
        }
    return picture;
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
        const std::filesystem::path user = mScratch / "data/fryhaven/fryhaven-3-collectors";
        std::filesystem::create_directories(user);
        CV50::TFile::SetUserDataDirs(CV50::str(user.c_str()), CV50::str(user.c_str()), CV50::str(user.c_str()));
        CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str("mwzqtnrpKEXV"));
        CV50::TPrefsDB(true).SetInt(CV50::str("fullscreen"), 0, CV50::TPrefsDB::kGlobal, true);
        CV50::TPlatform::SetConfig(CV50::str("encryptionkey"), CV50::str(""));
    }
    // The error lines of the run, leaving out the music the test game does not have.
    static std::string ErrorsBesidesMusic(std::string const& output)
    {
        std::string errors;
        size_t at = 0;
        while ((at = output.find("ERROR: ", at)) != std::string::npos) {
            const size_t end = output.find('\n', at);
            const std::string line = output.substr(at, end - at);
            if (line.rfind("ERROR: The music ", 0) != 0)
                errors += line + "\n";
            at = end;
        }
        return errors;
    }

    // The id of the program's window once it shows, or empty.
    static std::string WaitForWindow(pid_t pid)
    {
        const std::string id = CommandOutput(
            {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid), "--name", "Fryhaven"});
        return id.substr(0, id.find('\n'));
    }

    std::filesystem::path mScratch;
};

TEST_F(X11TestGame, AClickClosesTheColouredScreenAndTheProgramEnds)
{
    ProgramProcess game(TESTGAME_PROGRAM, {}, {"SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + (mScratch / "data").string()},
                        mScratch / "stderr.txt");
    ASSERT_TRUE(game.Started());
    const std::string window = WaitForWindow(game.Pid());
    ASSERT_FALSE(window.empty()) << game.ErrorOutput();

    // The screen is up once the window shows the cream ground; the program draws at 60 frames
    // a second, so a few hundred dumps are ample.
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "testgame/golden.png";
    const Picture expected = LoadPng(golden);
    Picture shown;
    for (int attempt = 0; attempt < 300; ++attempt) {
        shown = ReadXwd(CommandOutput({"xwd", "-silent", "-id", window}));
        if (shown.width == kGameWidth && shown.height == kGameHeight && shown.bgra[2] > 200)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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

// The colour at a point of a full window picture (0 when the picture is not one).
uint32_t PixelAt(const Picture& picture, int x, int y)
{
    if (picture.width != kGameWidth || picture.height != kGameHeight)
        return 0;
    const uint8_t* p = &picture.bgra[(size_t(y) * kGameWidth + size_t(x)) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST_F(X11TestGame, TheMainMenuOpensAndItsQuitEndsTheProgram)
{
    ProgramProcess game(FRYHAVEN_PROGRAM, {},
                        {"SDL_VIDEODRIVER=x11", "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + (mScratch / "data").string()},
                        mScratch / "stderr.txt");
    ASSERT_TRUE(game.Started());
    const std::string window = WaitForWindow(game.Pid());
    ASSERT_FALSE(window.empty()) << game.ErrorOutput();
    auto waitFor = [&](const std::function<bool(const Picture&)>& shows) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (shows(ReadXwd(CommandOutput({"xwd", "-silent", "-id", window}))))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    // A person points at a button, sees it light up, and clicks: the spot 72 pixels left of and
    // 8 above the pointer shows the button's normal picture with the pointer away (once the
    // menu's buttons have slid in and are enabled).
    auto pointAndClick = [&](int x, int y, uint32_t normal) {
        CommandOutput({"xdotool", "mousemove", "--window", window, "40", "40"});
        const bool away = waitFor([&](const Picture& p) { return PixelAt(p, x - 72, y - 8) == normal; });
        CommandOutput({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        const bool lit = waitFor([&](const Picture& p) { return PixelAt(p, x - 72, y - 8) != normal; });
        CommandOutput({"xdotool", "click", "--window", window, "1"});
        return away && lit;
    };
    EXPECT_TRUE(pointAndClick(612, 600, 0x5CC2A3)) << "Quit lights up under the pointer";
    EXPECT_EQ(game.WaitForExit(30), 0) << game.ErrorOutput();
    EXPECT_EQ(game.ErrorOutput().find("ERROR: "), std::string::npos) << game.ErrorOutput();
}

} // namespace
