// ProgramProcess: posix_spawn with an environment of its own and a bounded wait.
#include "support/program_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Starts a child process with its own environment and error file, then follows it through its
// process id and two files. mPid is positive from a successful start until WaitForExit reaps the
// child, and the other methods take any other value as no running child. Ended only peeks at the
// child's state, so the exit status stays available to WaitForExit. CommandOutput is separate: it
// runs a command to its end and collects its standard output through a pipe.
extern char** environ;

namespace testsupport {

namespace {

// The inherited environment with the extra entries replacing those of the same name; an entry
// without "=" only removes the inherited one.
std::vector<std::string> ProcessEnvironment(const std::vector<std::string>& extra)
{
    // Without "=" the whole entry is the name, so "DISPLAY" matches an inherited "DISPLAY=:0" and
    // removes it.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    for (const std::string& e : extra)
        if (e.find('=') != std::string::npos)
            environment.push_back(e);
    for (char** entry = environ; *entry; ++entry) {
        const std::string inherited = *entry;
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || nameOf(e) == nameOf(inherited);
        if (!replaced)
            environment.push_back(inherited);
    }
    return environment;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn.
// The null at the end is how argv and envp mark their end.
std::vector<char*> ProcessPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramProcess::ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& extraEnvironment,
                               const std::filesystem::path& errorFile)
    : mErrorFile(errorFile), mFrameReport(errorFile.string() + ".frames")
{
    std::vector<std::string> extra = extraEnvironment;
    // The program writes its frame count to this file, and FramesShown reads it from there.
    extra.push_back("FRYHAVEN_FRAME_REPORT=" + mFrameReport.string());
    // In the sanitizer build the program's own leak check at exit is off (whether or not the
    // caller set sanitizer options): the GL and audio libraries it unloads at exit leave blocks
    // behind that the checker cannot attribute to any frame. The engine's whole assembly and
    // teardown is leak-checked in process by the QuarnelExec tests.
    const char* options = std::getenv("ASAN_OPTIONS");
    // Of repeated sanitizer options the last one counts, so detect_leaks=0 goes after the
    // inherited ones.
    extra.push_back(std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "detect_leaks=0");
    std::vector<std::string> environment = ProcessEnvironment(extra);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> envp = ProcessPointers(environment);
    std::vector<char*> args = ProcessPointers(argv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, mErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno; on failure mPid keeps its -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data()) == 0)
        mPid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ProgramProcess::~ProgramProcess()
{
    // With a limit of 0 a program still running at the first look is killed at once, and reaped so
    // that no zombie stays.
    if (mPid > 0)
        WaitForExit(0);
}

int ProgramProcess::WaitForExit(int limitSeconds, rusage* usage)
{
    if (mPid <= 0)
        return -1000;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    bool killed = false;
    rusage ignored{};
    rusage* used = usage ? usage : &ignored;
    // With WNOHANG the call returns 0 as long as the child runs, so this looks again every 10 ms
    // up to the deadline.
    while (wait4(mPid, &status, WNOHANG, used) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(mPid, SIGKILL);
            // After SIGKILL the end is certain, so this wait may block; it reaps the child and
            // fills in its resource usage.
            wait4(mPid, &status, 0, used);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The system may give a reaped id to another process, so it must not be signalled or waited
    // for again. A second call returns -1000.
    mPid = -1;
    // An end by a signal, such as a crash, gives -1000 as well, which no real exit status (0 to
    // 255) can equal.
    return !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

std::string ProgramProcess::ErrorOutput() const
{
    std::ifstream in(mErrorFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ProgramProcess::FramesShown() const
{
    std::ifstream in(mFrameReport);
    int frames = 0;
    // A missing or still empty report reads as 0 frames.
    return in >> frames ? frames : 0;
}

bool ProgramProcess::Ended() const
{
    if (mPid <= 0)
        return true;
    // waitid also succeeds when the child has not ended, and then leaves si_pid 0; hence the
    // zeroed structure and the comparison. WNOWAIT leaves the child to be reaped later.
    siginfo_t info{};
    return waitid(P_PID, id_t(mPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == mPid;
}

std::string CommandOutput(const std::vector<std::string>& argv)
{
    int pipeEnds[2];
    if (argv.empty() || pipe(pipeEnds) != 0)
        return {};
    std::vector<std::string> texts = argv;
    std::vector<char*> args = ProcessPointers(texts);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read below sees the end of the output only when every write end is closed, this
    // process's own included.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[65536];
        // The pipe is emptied before the wait: a command that writes more than the pipe holds
        // would otherwise block and never end.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Output read before a failure is dropped, so a caller never gets part of a result.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output;
}

} // namespace testsupport
