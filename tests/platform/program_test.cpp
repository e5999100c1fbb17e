// The real program, started as a player would (on the offscreen video driver unless a driver
// is chosen): it opens its window, shows black first, draws its first screen without an error
// and exits cleanly when asked to quit after a number of frames.
#include "support/frame_wait.h"
#include "support/program_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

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

int ErrorLines(const std::string& output)
{
    int errors = 0;
    for (size_t at = output.find("ERROR: "); at != std::string::npos; at = output.find("ERROR: ", at + 1))
        ++errors;
    return errors;
}

// A new folder under /tmp for one test's runs, named after the test (empty when it cannot be made).
std::filesystem::path NewScratch(const char* name)
{
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The environment of a run without a display: the given entries, the player's data in the
// scratch folder's "data", and the offscreen video driver unless one is chosen.
std::vector<std::string> HeadlessEnvironment(std::vector<std::string> entries, const std::filesystem::path& scratch)
{
    entries.push_back("XDG_DATA_HOME=" + (scratch / "data").string());
    if (!std::getenv("SDL_VIDEODRIVER"))
        entries.push_back("SDL_VIDEODRIVER=offscreen");
    return entries;
}

} // namespace

TEST(Program, OpensItsWindowShowsBlackFirstAndQuitsAfterItsFrames)
{
    const std::filesystem::path scratch = NewScratch("fryhaven_program");
    ASSERT_FALSE(scratch.empty());
    const std::vector<std::string> environment = HeadlessEnvironment({"FRYHAVEN_QUIT_AFTER_FRAMES=60"}, scratch);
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

// A test waiting on frames of a program that has ended stops waiting at once (it waited out
// its stall limit, minutes, a wait at a time), and the program's status is still there.
TEST(Program, AFrameWaitEndsWithTheProgramWhoseStatusStaysForItsTest)
{
    const std::filesystem::path scratch = NewScratch("fryhaven_program");
    ASSERT_FALSE(scratch.empty());
    const std::vector<std::string> environment = HeadlessEnvironment({"FRYHAVEN_QUIT_AFTER_FRAMES=30"}, scratch);
    testsupport::ProgramProcess process(FRYHAVEN_PROGRAM, {}, environment, scratch / "stderr.txt");
    ASSERT_TRUE(process.Started());
    EXPECT_FALSE(testsupport::WaitForFrames(process, 1 << 30, [] { return false; }));
    EXPECT_TRUE(process.Ended());
    EXPECT_GE(process.FramesShown(), 30); // and its first, black one
    EXPECT_EQ(process.WaitForExit(60), 0) << process.ErrorOutput();
    std::filesystem::remove_all(scratch);
}

TEST(Program, RunsSilentWithoutAnAudioDeviceAndSaysSoOnce)
{
    const std::filesystem::path scratch = NewScratch("fryhaven_program");
    ASSERT_FALSE(scratch.empty());
    const std::vector<std::string> environment = HeadlessEnvironment(
        {"FRYHAVEN_QUIT_AFTER_FRAMES=10", "ALSOFT_DRIVERS=no-such-driver", "ALSOFT_CONF=/dev/null"}, scratch);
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
TEST(Program, ItCannotStartWithoutItsScriptOrUserFolder)
{
    const std::string settings = "<settings><publisher>fhtest</publisher></settings>";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        bool userFolderIsAFile;
        const char* reason;
    } cases[] = {
        {"no main loop", {{"settings.xml", settings}}, false, "ERROR: The game cannot start"},
        {"a main loop that does not compile", {{"settings.xml", settings}, {"scripts/mainloop.lua", "return function( end"}},
         false, "ERROR: The game cannot start"},
        {"a user folder that cannot be used", {{"settings.xml", settings}, {"scripts/mainloop.lua", "return function() end"}},
         true, "ERROR: The user data folder"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path scratch = NewScratch("fryhaven_badstart");
        ASSERT_FALSE(scratch.empty());
        const std::filesystem::path program = ProgramCopyWith(scratch, &c.files);
        // A file where the data folder should be: even root cannot make folders inside it.
        const std::filesystem::path dataHome = scratch / "data";
        if (c.userFolderIsAFile)
            std::ofstream(dataHome) << "not a folder";
        const std::vector<std::string> environment = HeadlessEnvironment({"FRYHAVEN_QUIT_AFTER_FRAMES=30"}, scratch);
        testsupport::ProgramProcess process(program.string(), {}, environment, scratch / "stderr.txt");
        const int exitCode = process.WaitForExit(60);
        const std::string output = process.ErrorOutput();
        std::filesystem::remove_all(scratch);
        EXPECT_EQ(exitCode, 1) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.what << "\n" << output;
    }
}

// No resources folder, or no display while no video driver is chosen: the program says so in one
// "ERROR: " line and exits with 1 before it makes the player's data folder.
TEST(Program, NoResourcesOrNoDisplayIsOneErrorLineBeforeTheProfile)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"settings.xml", "<settings><publisher>fhtest</publisher></settings>"},
        {"scripts/mainloop.lua", "return function() end"}};
    const struct {
        const char* what;
        bool resources;
        std::vector<std::string> environment; // an entry without "=" removes the variable
    } cases[] = {
        {"no resources folder", false, {"SDL_VIDEODRIVER=offscreen"}},
        {"no display", true, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"empty display names", true, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path scratch = NewScratch("fryhaven_nostart");
        ASSERT_FALSE(scratch.empty());
        const std::filesystem::path program = ProgramCopyWith(scratch, c.resources ? &files : nullptr);
        std::vector<std::string> environment = c.environment;
        environment.push_back("XDG_DATA_HOME=" + (scratch / "data").string());
        environment.push_back("FRYHAVEN_QUIT_AFTER_FRAMES=30");
        testsupport::ProgramProcess process(program.string(), {}, environment, scratch / "stderr.txt");
        const int exitCode = process.WaitForExit(60);
        const std::string output = process.ErrorOutput();
        const bool profileMade = std::filesystem::exists(scratch / "data");
        const std::string line =
            c.resources ? "ERROR: There is no display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                          "(SDL_VIDEODRIVER=offscreen runs the game headless).\n"
                        : "ERROR: The resources folder " + (scratch / "resources").string() + " is missing.\n";
        std::filesystem::remove_all(scratch);

        EXPECT_EQ(exitCode, 1) << output;
        EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(ErrorLines(output), 1) << output;
        EXPECT_FALSE(profileMade) << "the user data folder was made";
    }
}

// A video driver chosen by name is the player's way to run without a display: the offscreen one
// runs the game headless; the dummy one has no OpenGL, so the window cannot open, and it says so.
TEST(Program, AChosenVideoDriverRunsWithoutADisplay)
{
    const struct {
        const char* driver;
        int exitCode;
        const char* line;
    } cases[] = {
        {"offscreen", 0, "Frame check: 10 updates"},
        {"dummy", 1, "ERROR: Cannot open the game window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        const std::filesystem::path scratch = NewScratch("fryhaven_program");
        ASSERT_FALSE(scratch.empty());
        const ProgramRun run = ProgramRunWith({"DISPLAY", "WAYLAND_DISPLAY", std::string("SDL_VIDEODRIVER=") + c.driver,
                                               "FRYHAVEN_QUIT_AFTER_FRAMES=10", "ALSOFT_DRIVERS=null",
                                               "XDG_DATA_HOME=" + (scratch / "data").string()},
                                              scratch);
        std::filesystem::remove_all(scratch);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("There is no display"), std::string::npos) << run.output;
    }
}

// A display that is named but cannot be reached makes SDL fall back to a driver that shows
// nothing: the program says so in one line and exits with 1 rather than running unseen, before it
// makes the player's data folder or opens the sound device (there is none here, which would say
// so in a line of its own).
TEST(Program, ANamedDisplayThatCannotBeReachedIsAnError)
{
    const std::filesystem::path scratch = NewScratch("fryhaven_program");
    ASSERT_FALSE(scratch.empty());
    // No X server listens on display 4097 (its socket would be /tmp/.X11-unix/X4097).
    const ProgramRun run = ProgramRunWith({"DISPLAY=:4097", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                           "FRYHAVEN_QUIT_AFTER_FRAMES=10", "ALSOFT_DRIVERS=no-such-driver",
                                           "ALSOFT_CONF=/dev/null", "XDG_DATA_HOME=" + (scratch / "data").string()},
                                          scratch);
    const bool dataMade = std::filesystem::exists(scratch / "data");
    std::filesystem::remove_all(scratch);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("ERROR: There is no display to show the game on: the display named by DISPLAY or "
                              "WAYLAND_DISPLAY cannot be reached"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ErrorLines(run.output), 1) << run.output;
    EXPECT_FALSE(dataMade) << "the user data folder was made";
    EXPECT_EQ(run.output.find("Frame check"), std::string::npos) << run.output;
}

namespace {

// The folder the program keeps the player's files in: the one its first start made the
// preferences file in.
std::filesystem::path PlayerFolder(const std::filesystem::path& dataHome)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataHome))
        if (entry.path().filename() == "prefsdb.dat")
            return entry.path().parent_path();
    return {};
}

} // namespace

// Each file of the player's folder that the start reads (the preferences and the hiscore store)
// made a folder, a FIFO, a device or a file larger than any the game reads: the program starts,
// plays its frames and ends as always, each file named in one line and its fallback taken, never
// a wait or an end through an exception. (Root reads a file of mode 000 all the same, so an
// unreadable file is not among the shapes.)
TEST(Program, NoFileOfThePlayersFolderEndsOrHangsTheStartWhateverItsShape)
{
    const char* const files[] = {"prefsdb.dat", "hiscore.dat"};
    const struct {
        const char* shape;
        std::function<void(const std::filesystem::path&)> make;
    } shapes[] = {
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "inside"); }},
        {"a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a device", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a huge file",
         [](const std::filesystem::path& path) {
             std::ofstream(path) << "x";
             std::filesystem::resize_file(path, 300u << 20); // sparse: no disk taken
         }},
    };
    const std::filesystem::path scratch = NewScratch("fryhaven_shapes");
    ASSERT_FALSE(scratch.empty());
    const std::vector<std::string> environment =
        HeadlessEnvironment({"FRYHAVEN_QUIT_AFTER_FRAMES=30", "ALSOFT_DRIVERS=null"}, scratch);
    const ProgramRun first = ProgramRunWith(environment, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path folder = PlayerFolder(scratch / "data");
    ASSERT_FALSE(folder.empty()) << first.output;

    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.shape);
        for (const char* file : files) {
            std::filesystem::remove_all(folder / file);
            shape.make(folder / file);
        }
        const ProgramRun run = ProgramRunWith(environment, scratch);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Frame check: 30 updates"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("unhandled exception"), std::string::npos) << run.output;
        for (const char* file : files) {
            const std::string line = "ERROR: " + (folder / file).string() + " ";
            const size_t at = run.output.find(line);
            EXPECT_NE(at, std::string::npos) << file << "\n" << run.output;
            EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "named once: " << file << "\n" << run.output;
        }
        for (const char* file : files)
            std::filesystem::remove_all(folder / file);
    }
    std::filesystem::remove_all(scratch);
}

// The settings file in another shape, or not well-formed: the program starts on the default
// settings and plays its frames, and the whole run names the file once, saying what is wrong
// with it (the start's configuration reads it, and so do the hiscores later, quietly).
TEST(Program, ASettingsFileThatCannotBeReadIsNamedOnceInTheRun)
{
    namespace fs = std::filesystem;
    const struct {
        const char* shape;
        std::function<void(const fs::path&)> make;
        const char* fault;
    } shapes[] = {
        {"a folder", [](const fs::path& path) { fs::create_directories(path / "inside"); }, "is a folder, not a file"},
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "is a FIFO, not a file"},
        {"a device", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "is a device, not a file"},
        {"a huge file",
         [](const fs::path& path) {
             std::ofstream(path) << "x";
             fs::resize_file(path, 300u << 20); // sparse: no disk taken
         },
         "more than the 268435456 a file may hold"},
        {"not well-formed", [](const fs::path& path) { std::ofstream(path) << "<settings><a>\n"; },
         "Error reading end tag"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.shape);
        const fs::path scratch = NewScratch("fryhaven_settings");
        ASSERT_FALSE(scratch.empty());
        const fs::path program = ProgramCopyWith(scratch, nullptr);
        // The game's resources, each file a link to the built one, but the settings file.
        for (const auto& entry : fs::recursive_directory_iterator(FRYHAVEN_RESOURCES)) {
            const fs::path copy = scratch / "resources" / fs::relative(entry.path(), FRYHAVEN_RESOURCES);
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(entry.path(), copy);
        }
        const fs::path settings = scratch / "resources/assets/settings.xml";
        fs::remove(settings);
        shape.make(settings);
        const std::vector<std::string> environment =
            HeadlessEnvironment({"FRYHAVEN_QUIT_AFTER_FRAMES=30", "ALSOFT_DRIVERS=null"}, scratch);
        testsupport::ProgramProcess process(program.string(), {}, environment, scratch / "stderr.txt");
        const int exitCode = process.WaitForExit(60);
        const std::string output = process.ErrorOutput();
        fs::remove_all(scratch);

        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_NE(output.find("Frame check: 30 updates"), std::string::npos) << output;
        EXPECT_EQ(ErrorLines(output), 1) << output;
        const size_t line = output.find("ERROR: ");
        ASSERT_NE(line, std::string::npos) << output;
        const std::string named = output.substr(line, output.find('\n', line) - line);
        EXPECT_NE(named.find("assets/settings.xml"), std::string::npos) << output;
        EXPECT_NE(named.find(shape.fault), std::string::npos) << output;
    }
}
