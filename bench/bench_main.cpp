// Benchmark entry: runs every registered benchmark, then prints the ratio of each engine
// benchmark to its baseline. Pairs are found by name: register "<Comparison>/engine" and
// "<Comparison>/baseline" (with the same arguments, if any) and the summary prints
// "<Comparison>: engine/baseline = X.XX" from the real time per iteration; with
// --benchmark_repetitions it is the ratio of the two medians, and says of how many runs.
// Runs are kept short with a small default minimum time; --benchmark_min_time overrides it.
// A benchmark that reports an error (such as a text benchmark without a font) fails the run.
// Sound plays on OpenAL's null output unless another is chosen, as in the tests.
#include "core/thread_id.h"
#include "render/gl/gl_headers.h"
#include "support/engine_threads_at_exit.h"
#include "support/gl_test_context.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kBenchEngineSuffix[] = "/engine";
constexpr char kBenchBaselineSuffix[] = "/baseline";

// The real times per iteration of one side's runs (one per repetition).
using BenchTimes = std::vector<double>;

struct BenchPair {
    BenchTimes engine;
    BenchTimes baseline;
};

double BenchMedian(BenchTimes times)
{
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

bool BenchEndsWith(std::string const& s, char const* suffix, size_t n)
{
    return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

// Shows every run as the console does and keeps the engine and baseline times by comparison.
class BenchPairingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs) {
            mFailed = mFailed || run.error_occurred;
            // The repetitions themselves; of their summaries only the median, and only where the
            // repetitions were not reported (--benchmark_report_aggregates_only).
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
                continue;
            std::string name = run.run_name.function_name;
            BenchTimes* slot = nullptr;
            if (BenchEndsWith(name, kBenchEngineSuffix, sizeof kBenchEngineSuffix - 1)) {
                name.resize(name.size() - (sizeof kBenchEngineSuffix - 1));
                slot = &mPairs[Key(name, run)].engine;
            } else if (BenchEndsWith(name, kBenchBaselineSuffix, sizeof kBenchBaselineSuffix - 1)) {
                name.resize(name.size() - (sizeof kBenchBaselineSuffix - 1));
                slot = &mPairs[Key(name, run)].baseline;
            }
            if (slot && (!median || slot->empty()))
                slot->push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }

    void PrintRatios() const
    {
        std::printf("\n");
        for (auto const& [name, pair] : mPairs) {
            if (pair.engine.empty() || pair.baseline.empty()) {
                std::printf("%s: missing its %s run\n", name.c_str(), pair.engine.empty() ? "engine" : "baseline");
                continue;
            }
            std::printf("%s: engine/baseline = %.2f", name.c_str(), BenchMedian(pair.engine) / BenchMedian(pair.baseline));
            if (pair.engine.size() > 1 || pair.baseline.size() > 1)
                std::printf(" (medians of %zu and %zu runs)", pair.engine.size(), pair.baseline.size());
            std::printf("\n");
        }
    }

    // True when a benchmark reported an error: its time is missing, and the run fails.
    bool Failed() const { return mFailed; }

private:
    static std::string Key(std::string const& comparison, Run const& run)
    {
        return run.run_name.args.empty() ? comparison : comparison + "/" + run.run_name.args;
    }

    std::map<std::string, BenchPair> mPairs;
    bool mFailed = false;
};

// The GL driver keeps blocks in its own data for as long as it is loaded, and each benchmark's
// GL context, going, unloads it: LeakSanitizer would then find those blocks unreferenced at exit
// and report them as leaks of a module it can no longer name (under AddressSanitizer the run would
// fail). Held loaded for the whole run, the driver keeps them referenced as it does in the game.
// The driver is the module that holds the strings the GL names itself with.
void HoldGLDriver()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // as the benchmarks open their windows
    TGLTestContext context(16, 16);
    Dl_info driver{};
    const GLubyte* vendor = context.Error().empty() ? glGetString(GL_VENDOR) : nullptr;
    if (vendor && dladdr(vendor, &driver) && driver.dli_fname)
        dlopen(driver.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's start-up does: the main thread is engine thread 0.
    CV50::qnSetThreadId();
    setenv("ALSOFT_DRIVERS", "null", 0);
    HoldGLDriver();
    std::vector<char*> args(argv, argv + argc);
    bool hasMinTime = false;
    for (char* a : args)
        hasMinTime = hasMinTime || std::strncmp(a, "--benchmark_min_time", 20) == 0;
    static char minTime[] = "--benchmark_min_time=0.1";
    if (!hasMinTime)
        args.insert(args.begin() + 1, minTime);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    BenchPairingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return StatusWithNoEngineThreadLeft(reporter.Failed() ? 1 : 0);
}
