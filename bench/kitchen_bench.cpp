// Kitchen benchmark: the log ride's kitchen (crates and three stoves, built from the real
// files) with 40 dish visuals eating, stepped headless in frames of 1/60 s with the stoves
// cooking, as the level runner runs it for the bot. The counter is game seconds simulated per
// CPU second; the kitchen should run at least 200 times faster than the game is played.
#include "restaurant/dish_visual.h"
#include "restaurant/level.h"
#include "restaurant/level_runner.h"
#include "restaurant/station.h"
#include "shell/level_data.h"

#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kKitchenDishes = 40;
constexpr int kKitchenFrames = 600;

void KitchenStep(benchmark::State& state)
{
    TBenchScratchHome home("kitchen_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
    TLRLevel& level = runner.StartLevel(11, 0, [](TLevelData& record) {
        record.mUpgGarnishProd1 = record.mUpgMeatProd1 = record.mUpgYoghurt2 = 1;
        record.mUpgDonut = record.mUpgDessert = record.mUpgSouse1 = record.mUpgSouse2 = 1;
        record.mUpgMeatSt1 = record.mUpgMeatSt2 = record.mUpgMeatSt3 = 1;
    });
    if (std::none_of(level.GetObjects().begin(), level.GetObjects().end(),
                     [](TLRObject* object) { return dynamic_cast<TLRStation*>(object) != nullptr; })) {
        state.SkipWithError("the level built no stove: its kitchen did not load");
        return;
    }
    std::vector<std::unique_ptr<TLRDishVisual>> dishes;
    for (int i = 0; i < kKitchenDishes; ++i) {
        dishes.push_back(std::make_unique<TLRDishVisual>());
        dishes.back()->SetPosition(CV50::TVec2(float(20 * i), 400.0f));
    }
    const TLROrder order(kProductBreadForMeat, kProductCutlet, kProductPotato, kProductSouseRed, kProductNone);
    double gameSeconds = 0;
    for (auto _ : state) {
        for (const auto& dish : dishes) {
            dish->Setup(order);
            dish->StartEat();
            dish->SetEatTime(5.0f);
        }
        for (int frame = 0; frame < kKitchenFrames; ++frame) {
            for (TLRObject* object : level.GetObjects())
                if (auto* station = dynamic_cast<TLRStation*>(object); station && station->IsEmpty())
                    station->Run(kProductMeatRaw);
            runner.Frame();
            for (const auto& dish : dishes)
                dish->Update(TLRLevelRunner::kFrameTime);
        }
        gameSeconds += kKitchenFrames * double(TLRLevelRunner::kFrameTime);
    }
    state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(KitchenStep)->Unit(benchmark::kMillisecond);

} // namespace
