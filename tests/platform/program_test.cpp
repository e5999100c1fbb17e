// The real program, started as a player would (on the offscreen video driver unless a driver
// is chosen): it opens its window, shows black first, runs about 60 frames a second and exits
// cleanly when asked to quit after a number of frames.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct ProgramRun {
    int exitCode = -1000;
    std::string output;
};

// Runs the program with extra environment entries; stderr is collected. Killed after 60 s.
ProgramRun ProgramRunWith(const std::vector<std::string>& extraEnvironment, const std::filesystem::path& scratch)
{
    // The extra entries replace inherited ones of the same name.
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string inherited = *entry;
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.compare(0, name.size(), name) == 0;
        if (!replaced)
            environment.push_back(inherited);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string log = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = FRYHAVEN_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

} // namespace

TEST(Program, OpensItsWindowShowsBlackFirstAndRunsAbout60FramesASecond)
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
    EXPECT_NE(run.output.find("Frame check: first frame brightest 0\n"), std::string::npos) << run.output;
    int updates = 0, ms = 0;
    const size_t at = run.output.find("Frame check: ");
    const size_t line = run.output.find("Frame check: ", at + 1);
    ASSERT_NE(line, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + line, "Frame check: %d updates in %d ms", &updates, &ms), 2)
        << run.output;
    EXPECT_EQ(updates, 60);
    ASSERT_GT(ms, 0);
    const double framesPerSecond = (updates - 1) * 1000.0 / ms;
    EXPECT_GE(framesPerSecond, 20.0) << run.output;
    EXPECT_LE(framesPerSecond, 120.0) << run.output;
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
