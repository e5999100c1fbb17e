// The real program, started as a player would (on the offscreen video driver unless a driver
// is chosen): it opens its window, shows black first, draws its first screen without an error
// and exits cleanly when asked to quit after a number of frames.
#include "support/program_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ProgramRun {
    int exitCode = -1000;
    std::string output;
};

// Runs the program with extra environment entries; stderr is collected. Killed after 60 s.
ProgramRun ProgramRunWith(const std::vector<std::string>& extraEnvironment, const std::filesystem::path& scratch)
{
    testsupport::ProgramProcess process(FRYHAVEN_PROGRAM, {}, extraEnvironment, scratch / "stderr.txt");
    ProgramRun run;
    run.exitCode = process.WaitForExit(60);
    run.output = process.ErrorOutput();
    return run;
}

} // namespace

TEST(Program, OpensItsWindowShowsBlackFirstAndQuitsAfterItsFrames)
{
    char pattern[] = "/tmp/fryhaven_program_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path scratch = pattern;
    std::vector<std::string> environment = {"FRYHAVEN_QUIT_AFTER_FRAMES=60",
                                            "XDG_DATA_HOME=" + (scratch / "data").string()};
    if (!std::getenv("SDL_VIDEODRIVER"))
        environment.push_back("SDL_VIDEODRIVER=offscreen");
    const ProgramRun run = ProgramRunWith(environment, scratch);
    std::filesystem::remove_all(scratch);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("fryhaven, version " FRYHAVEN_VERSION ".\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Frame check: first frame brightest 0\n"), std::string::npos) << run.output;
    int updates = 0, ms = 0;
    const size_t at = run.output.find("Frame check: ");
    const size_t line = run.output.find("Frame check: ", at + 1);
    ASSERT_NE(line, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + line, "Frame check: %d updates in %d ms", &updates, &ms), 2)
        << run.output;
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(run.output.find("ERROR: "), std::string::npos) << run.output;
}

TEST(Program, RunsSilentWithoutAnAudioDeviceAndSaysSoOnce)
{
    char pattern[] = "/tmp/fryhaven_program_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path scratch = pattern;
    std::vector<std::string> environment = {"FRYHAVEN_QUIT_AFTER_FRAMES=10", "ALSOFT_DRIVERS=no-such-driver",
                                            "ALSOFT_CONF=/dev/null", "XDG_DATA_HOME=" + (scratch / "data").string()};
    if (!std::getenv("SDL_VIDEODRIVER"))
        environment.push_back("SDL_VIDEODRIVER=offscreen");
    const ProgramRun run = ProgramRunWith(environment, scratch);
    std::filesystem::remove_all(scratch);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string notice = "ERROR: TSoundManager: no audio device could be opened; the game runs silent\n";
    const size_t first = run.output.find(notice);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Frame check: 10 updates"), std::string::npos) << run.output;
}

namespace {

// A copy of the program in a scratch folder (it finds its resources beside itself), with the
// given files under resources/assets, or without a resources folder when files is null.
std::filesystem::path ProgramCopyWith(const std::filesystem::path& scratch,
                                      const std::vector<std::pair<std::string, std::string>>* files)
{
    const std::filesystem::path program = scratch / "fryhaven";
    std::filesystem::copy_file(FRYHAVEN_PROGRAM, program);
    if (files) {
        for (const auto& [name, text] : *files) {
            const std::filesystem::path path = scratch / "resources/assets" / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
    return program;
}

} // namespace

// What keeps the game from starting ends the program with a failure and one clear reason.
TEST(Program, ItCannotStartWithoutItsResourcesScriptOrUserFolder)
{
    const std::string settings = "<settings><publisher>fhtest</publisher></settings>";
    struct Case {
        const char* what;
        bool resources;
        std::vector<std::pair<std::string, std::string>> files;
        bool userFolderIsAFile;
        const char* reason;
    } cases[] = {
        {"no resources folder", false, {}, false, "ERROR: There is no resources folder"},
        {"no main loop", true, {{"settings.xml", settings}}, false, "ERROR: The game cannot start"},
        {"a main loop that does not compile", true,
         {{"settings.xml", settings}, {"scripts/mainloop.lua", "return function( end"}}, false,
         "ERROR: The game cannot start"},
        {"a user folder that cannot be used", true,
         {{"settings.xml", settings}, {"scripts/mainloop.lua", "return function() end"}}, true,
         "ERROR: The user data folder"},
    };
    for (const Case& c : cases) {
        char pattern[] = "/tmp/fryhaven_badstart_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::filesystem::path scratch = pattern;
        const std::filesystem::path program = ProgramCopyWith(scratch, c.resources ? &c.files : nullptr);
        // A file where the data folder should be: even root cannot make folders inside it.
        const std::filesystem::path dataHome = scratch / "data";
        if (c.userFolderIsAFile)
            std::ofstream(dataHome) << "not a folder";
        std::vector<std::string> environment = {"XDG_DATA_HOME=" + dataHome.string(), "FRYHAVEN_QUIT_AFTER_FRAMES=30"};
        if (!std::getenv("SDL_VIDEODRIVER"))
            environment.push_back("SDL_VIDEODRIVER=offscreen");
        testsupport::ProgramProcess process(program.string(), {}, environment, scratch / "stderr.txt");
        const int exitCode = process.WaitForExit(60);
        const std::string output = process.ErrorOutput();
        std::filesystem::remove_all(scratch);
        EXPECT_EQ(exitCode, 1) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.what << "\n" << output;
    }
}
