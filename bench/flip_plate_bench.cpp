// Flip the plate's busiest level (the most plates and the largest swaps, level 603) played
// headless by the player at human speed, with the blackboard on a real preferences file:
// "game_s_per_cpu_s" is how many seconds of game time one second of CPU time runs (a run is
// one full game of the level).
#include "framework/data_container.h"
#include "minigames/flip_plate/level.h"
#include "minigames/flip_plate/player.h"
#include "minigames/level_runner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

constexpr unsigned kBusiestStoryLevel = 54; // world 6, its fourth level: "level603.xml"

double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void BM_FlipPlateBusiestLevel(benchmark::State& state)
{
    char pattern[] = "/tmp/fryhaven_fpbench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path root(pattern);
    std::filesystem::create_directories(root / "resources/assets");
    std::filesystem::create_directory_symlink(std::filesystem::path(FRYHAVEN_RESOURCES) / "assets/config",
                                              root / "resources/assets/config");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root / "resources");
    double game = 0.0, cpu = 0.0;
    {
        TFHMgLevelRunner runner(root.string(), 3);
        for (auto _ : state) {
            auto& level = static_cast<TFHFpLevel&>(runner.StartLevel(
                kFlipThePlate, kBusiestStoryLevel, 0, [] { return std::make_unique<TFHFpLevel>(); }));
            const long frames = runner.GetFrames();
            const double start = CpuSeconds();
            benchmark::DoNotOptimize(TFHFpPlayer::Play(runner, level));
            cpu += CpuSeconds() - start;
            game += double(runner.GetFrames() - frames) * TFHMgLevelRunner::kFrameTime;
        }
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
    state.counters["game_s_per_cpu_s"] = cpu > 0.0 ? game / cpu : 0.0;
}

} // namespace

BENCHMARK(BM_FlipPlateBusiestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
