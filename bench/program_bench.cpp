// The program as a player starts it (headless, offscreen GL): the time from its start to its
// first drawn frame, its peak memory after idling, and the CPU time one idle frame costs (the
// difference between a long and a short idle run, per frame). It idles on one of the two
// screens a player meets first: the name entry of a fresh profile, or the main menu (the title)
// of a profile that already has a player. A run whose program does not start, shows no frame or
// fails (an exit status other than 0, a signal, a sanitizer's report) fails the benchmark with the
// program's output.
#include "scratch_home.h"
#include "support/game_prefs.h"
#include "support/program_process.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

enum ProgramBenchScreen { kNameEntry, kMainMenu };

struct ProgramBenchRun {
    double startupMs = 0;
    double cpuMs = 0;
    double peakMegabytes = 0;
    // Why the run does not count, with the program's output; empty when it ran as it should.
    std::string failure;
};

// A sanitizer's report on the program's standard error (AddressSanitizer, UndefinedBehaviorSanitizer,
// LeakSanitizer), which may come without a failing exit status.
bool ProgramBenchSanitizerReport(const std::string& output)
{
    return output.find("Sanitizer:") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

// A data home whose profile makes the program idle on the screen: empty for the name entry,
// one player chosen for the main menu.
void ProgramBenchSeedProfile(const std::filesystem::path& dataHome, ProgramBenchScreen screen)
{
    std::filesystem::create_directories(dataHome);
    if (screen == kNameEntry)
        return;
    testsupport::GamePrefs prefs(testsupport::GameUserFolder(dataHome), true);
    prefs.Db().SetStr(CV50::str("name"), CV50::str("Tansy"), 0, false);
    prefs.Db().SetCurrentUser(0);
}

// The program has ended (it stays a zombie for WaitForExit to read its status and usage).
bool ProgramBenchEnded(const testsupport::ProgramProcess& program)
{
    siginfo_t info{};
    return waitid(P_PID, id_t(program.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Runs the program for a number of frames, its data home and output in a folder of the run's
// own; the first frame is seen on its standard error.
ProgramBenchRun ProgramBenchRunFor(ProgramBenchScreen screen, int frames)
{
    ProgramBenchRun run;
    const TBenchScratchFolder folder("program_bench");
    if (!folder.Made()) {
        run.failure = "no scratch folder";
        return run;
    }
    const std::filesystem::path& scratch = folder.Path();
    ProgramBenchSeedProfile(scratch / "data", screen);
    const auto start = std::chrono::steady_clock::now();
    testsupport::ProgramProcess program(FRYHAVEN_PROGRAM, {},
                                        {"FRYHAVEN_QUIT_AFTER_FRAMES=" + std::to_string(frames),
                                         "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                         "XDG_DATA_HOME=" + (scratch / "data").string()},
                                        scratch / "stderr.txt");
    if (!program.Started()) {
        run.failure = std::string("the program did not start: ") + FRYHAVEN_PROGRAM;
        return run;
    }
    bool shown = false;
    while (!(shown = program.ErrorOutput().find("Frame check: first frame") != std::string::npos) &&
           !ProgramBenchEnded(program) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    run.startupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    const int status = program.WaitForExit(120, &usage);
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    run.peakMegabytes = usage.ru_maxrss / 1024.0;
    const std::string output = program.ErrorOutput();
    if (status != 0)
        run.failure = status == -1000 ? "the program was killed or did not end by itself"
                                       : "the program exited with status " + std::to_string(status);
    else if (ProgramBenchSanitizerReport(output))
        run.failure = "the program reported a sanitizer error";
    else if (!shown)
        run.failure = "the program showed no first frame";
    if (!run.failure.empty())
        run.failure += " (" + std::to_string(frames) + " frames); its output:\n" + output;
    return run;
}

void ProgramBench_StartupMemoryIdleCpu(benchmark::State& state)
{
    constexpr int kShort = 60, kLong = 360;
    const auto screen = static_cast<ProgramBenchScreen>(state.range(0));
    state.SetLabel(screen == kNameEntry ? "idles on the name entry (fresh profile)"
                                        : "idles on the main menu (one player)");
    for (auto _ : state) {
        const ProgramBenchRun brief = ProgramBenchRunFor(screen, kShort);
        const ProgramBenchRun idle = brief.failure.empty() ? ProgramBenchRunFor(screen, kLong) : brief;
        if (!idle.failure.empty()) {
            state.SkipWithError(idle.failure.c_str());
            break;
        }
        state.counters["startup_to_first_frame_ms"] = brief.startupMs;
        state.counters["peak_memory_MB"] = idle.peakMegabytes;
        state.counters["cpu_ms_per_idle_frame"] = (idle.cpuMs - brief.cpuMs) / (kLong - kShort);
    }
}

BENCHMARK(ProgramBench_StartupMemoryIdleCpu)
    ->ArgName("main_menu")
    ->Arg(kNameEntry)
    ->Arg(kMainMenu)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
