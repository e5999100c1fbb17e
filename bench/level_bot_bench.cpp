// Level bot benchmarks, played headless from a level's first frame to its end as CI plays every
// level.
// - LevelBotWholeLevel: world 2's first level (level 11, casual); game seconds simulated per
//   wall-clock second of the whole run (building the level included), which should stay at 200
//   or more so that all the game's levels play in seconds.
// - LevelSimBench/<world>: the busiest level of each world, its expert level 10 (the most guests
//   over the longest day); game seconds per second of the process's CPU time, aimed at 500 or
//   more.
#include "levels/level_bot.h"
#include "levels/ps_level_bot.h"
#include "pirate/level_runner.h"
#include "restaurant/level_runner.h"

#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

// A level that did not play to its end with guests seated and a goal (its files missing or
// broken) measures nothing.
bool PlayedThrough(benchmark::State& state, const TBotResult& result)
{
    if (result.finished && result.goal > 0 && result.seated > 0)
        return true;
    state.SkipWithError("the level did not play: no goal, no guest seated or no end");
    return false;
}

void LevelBotWholeLevel(benchmark::State& state)
{
    TBenchScratchHome home("bot_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runner.StartLevel(11);
        const TBotResult result = TLevelBot::Play(runner);
        if (!PlayedThrough(state, result))
            break;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += double(result.frames) * TLRLevelRunner::kFrameTime;
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(LevelBotWholeLevel)->Iterations(3)->Unit(benchmark::kMillisecond);

void LevelSimBench(benchmark::State& state)
{
    TBenchScratchHome home("bot_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const unsigned world = unsigned(state.range(0));
    const unsigned level = world * 10;
    const int expert = 1;
    double gameSeconds = 0, cpuSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        TBotResult result;
        if (world == 1) {
            TPSLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
            runner.StartLevel(level, expert);
            result = TPSLevelBot::Play(runner);
        } else {
            TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
            runner.StartLevel(level, expert);
            result = TLevelBot::Play(runner);
        }
        if (!PlayedThrough(state, result))
            break;
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
        gameSeconds += double(result.frames) * TLRLevelRunner::kFrameTime;
        won += result.Won() ? 1 : 0;
    }
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["won"] = won;
}
BENCHMARK(LevelSimBench)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
