// A run of a program as a child process, as a person would start it: extra environment
// entries over the inherited ones (a name without "=" removes one), standard error collected in a file, bounded waits, and the
// number of frames the program has shown (its frame report, in a file beside standard error's).
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ProgramProcess {
public:
    // Starts the program; Started() tells whether it runs. Standard error goes to errorFile.
    ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& extraEnvironment, const std::filesystem::path& errorFile);
    // Kills the program when it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }
    // Waits for the end (killing the program after the limit): its exit status, -1000 when it
    // did not exit by itself. The program's resource usage goes to usage when given.
    int WaitForExit(int limitSeconds, rusage* usage = nullptr);
    // What the program wrote to standard error so far.
    std::string ErrorOutput() const;
    // The frames the program has shown so far (0 before its first).
    int FramesShown() const;
    // The program has ended (its status is left for WaitForExit).
    bool Ended() const;

private:
    pid_t mPid = -1;
    std::filesystem::path mErrorFile;
    std::filesystem::path mFrameReport;
};

// Runs a command to its end and returns what it wrote to standard output; empty when it failed.
std::string CommandOutput(const std::vector<std::string>& argv);

} // namespace testsupport
