// Level bot benchmark: the bot plays world 2's first level (level 11, casual) headless from its
// first frame to its end, as CI plays every level. The counter is game seconds simulated per
// wall-clock second of the whole run (building the level included); it should stay at 200 or
// more, so that all the game's levels play in seconds.
#include "levels/level_bot.h"
#include "restaurant/level_runner.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>

namespace {

void LevelBotWholeLevel(benchmark::State& state)
{
    char home[] = "/tmp/fryhaven_bot_bench_XXXXXX";
    if (!mkdtemp(home)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    setenv("XDG_DATA_HOME", home, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    {
        TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
        double gameSeconds = 0, wallSeconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            runner.StartLevel(11);
            const TBotResult result = TLevelBot::Play(runner);
            wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            gameSeconds += double(result.frames) * TLRLevelRunner::kFrameTime;
            benchmark::DoNotOptimize(result.score);
        }
        state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(LevelBotWholeLevel)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
