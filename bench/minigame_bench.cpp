// The mini-games' busiest levels played headless by their players at human speed, with the
// blackboard on a real preferences file: "game_s_per_cpu_s" is how many seconds of game time
// one second of CPU time runs (a run is one full game of the level). Flip the plate: level 603
// (the most plates and the largest swaps); the stacker: level 607 (the largest orders, the
// fastest products and the most bad ones); hidden objects: level 609 (the most objects to
// find, the status panel running beside the level); up in the air: level 608 (twelve objects,
// the largest waves and the shortest show times).
#include "core/platform.h"
#include "framework/data_container.h"
#include "minigames/flip_plate/level.h"
#include "minigames/flip_plate/player.h"
#include "minigames/hog/level.h"
#include "minigames/hog/panel_status.h"
#include "minigames/hog/player.h"
#include "minigames/level_runner.h"
#include "minigames/stacker/level.h"
#include "minigames/stacker/player.h"
#include "minigames/up_in_the_air/level.h"
#include "minigames/up_in_the_air/player.h"
#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Plays the story level of the game once per iteration: its level made by make, played by play,
// which gives what the player completed. A run that completed nothing (the level's files missing
// or broken, no status panel) measures nothing: the benchmark fails.
void PlayBusiest(benchmark::State& state, const sMgGameInfo& game, unsigned storyLevel,
                 const TFHMgLevelRunner::TMakeLevel& make,
                 const std::function<int(TFHMgLevelRunner&, TFHMgLevel&)>& play)
{
    TBenchScratchHome home("minigame_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The preferences file is sealed with a key, as the game's pre-init sets it; for this run only.
    const CV50::str keyName(CV50::TPlatform::kEncryptionKey);
    CV50::TPlatform::SetConfig(keyName, CV50::str("minigamebench"));
    double gameSeconds = 0.0, cpu = 0.0;
    {
        // The built content, pictures and sounds with the configuration, as the game loads them.
        TFHMgLevelRunner runner(FRYHAVEN_BUILD_DIR, 3);
        for (auto _ : state) {
            TFHMgLevel& level = runner.StartLevel(game, storyLevel, 0, make);
            const long frames = runner.GetFrames();
            const double start = CpuSeconds();
            const int completed = play(runner, level);
            cpu += CpuSeconds() - start;
            if (completed <= 0) {
                state.SkipWithError("the player completed nothing: the level did not play");
                break;
            }
            gameSeconds += double(runner.GetFrames() - frames) * TFHMgLevelRunner::kFrameTime;
        }
    }
    CV50::TPlatform::SetConfig(keyName, CV50::str(""));
    state.counters["game_s_per_cpu_s"] = cpu > 0.0 ? gameSeconds / cpu : 0.0;
}

void BM_FlipPlateBusiestLevel(benchmark::State& state)
{
    PlayBusiest(state, kFlipThePlate, 54, [] { return std::make_unique<TFHFpLevel>(); },
                [](TFHMgLevelRunner& runner, TFHMgLevel& level) {
                    return TFHFpPlayer::Play(runner, static_cast<TFHFpLevel&>(level));
                });
}

void BM_StackerBusiestLevel(benchmark::State& state)
{
    PlayBusiest(state, kStacker, 58, [] { return std::make_unique<TFHStackerLevel>(); },
                [](TFHMgLevelRunner& runner, TFHMgLevel& level) {
                    return TFHStPlayer::Play(runner, static_cast<TFHStackerLevel&>(level));
                });
}

void BM_HogBusiestLevel(benchmark::State& state)
{
    PlayBusiest(state, kHiddenObjects, 60, [] { return std::make_unique<TFHHogLevel>(); },
                [](TFHMgLevelRunner& runner, TFHMgLevel& level) {
                    auto& hog = static_cast<TFHHogLevel&>(level);
                    std::unique_ptr<TFHHogPanelStatus> panel = TFHHogPlayer::MakePanel(hog);
                    return panel ? TFHHogPlayer::Play(runner, hog, *panel) : 0;
                });
}

void BM_UpInTheAirBusiestLevel(benchmark::State& state)
{
    PlayBusiest(state, kUpInTheAir, 59, [] { return std::make_unique<TFHUaLevel>(); },
                [](TFHMgLevelRunner& runner, TFHMgLevel& level) {
                    return TFHUaPlayer::Play(runner, static_cast<TFHUaLevel&>(level));
                });
}

} // namespace

BENCHMARK(BM_FlipPlateBusiestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackerBusiestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBusiestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpInTheAirBusiestLevel)->Iterations(3)->Unit(benchmark::kMillisecond);
