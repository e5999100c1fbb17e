// Pirate kitchen benchmark: world 1's full kitchen (every box, two fryers, three grills, the cook
// with two places, warmers, taps, coffee, the heroine and her apprentice on duty) built from the
// real files as the tests build it, stepped headless in frames of 1/60 s while orders wait and
// the heroine fries chips over and over. The counter is game seconds simulated per CPU second;
// the kitchen should run at least 500 times faster than the game is played.
#include "game/pirate/kitchen_build.h"

#include "pirate/kitchen_processor.h"
#include "pirate/score_sys.h"
#include "restaurant/level_runner.h"
#include "shell/user_data.h"

#include "scratch_home.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kFrames = 600;

// A seat's order as the seat reports it.
class TOrder : public TPSGameObject {
public:
    explicit TOrder(int code) { mItem = sPSItemInfo(code); }
};

void PirateKitchenStep(benchmark::State& state)
{
    TBenchScratchHome home("pirate_bench");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    {
        TLRLevelRunner runner(FRYHAVEN_BUILD_DIR, 7);
        std::filesystem::current_path(FRYHAVEN_RESOURCES);
        TPSKitchenProcessor::Create();
        TPSScoreSys::Create()->Init();
        TUserData& user = *TUserData::GetInstance();
        user.SetCurrLevelNum(1);
        TLevelData& r = user.mCurrentRecord;
        r.mUpgCoffee = r.mUpgYoghurt1 = r.mUpgYoghurt2 = r.mUpgDonut = r.mUpgDessert = 1;
        r.mUpgVegetProd1 = r.mUpgVegetProd2 = r.mUpgVegetPlace = 1;
        r.mUpgGarnishProd1 = r.mUpgMeatProd1 = r.mUpgSouse1 = r.mUpgSouse2 = 1;
        r.mUpgGarnishSt1 = r.mUpgGarnishSt2 = r.mUpgMeatSt1 = r.mUpgMeatSt2 = r.mUpgMeatSt3 = 1;
        r.mUpgHeater = 2;
        auto kitchen = pirate_test::BuildKitchen(r);
        // The seats outlive the kitchen, whose cooks keep them.
        std::vector<std::unique_ptr<TOrder>> seats;
        // An object whose file is missing is left out of the kitchen: without these it would not cook.
        if (!kitchen->tansy || !kitchen->apprentice || !kitchen->rawLeft1 || !kitchen->bin || kitchen->left.empty() ||
            !kitchen->left[0]) {
            state.SkipWithError("world 1's kitchen did not build: the heroine, her apprentice, the raw potatoes, a "
                                "fryer or the bin is missing");
        } else {
            const int orders[] = {11100, 1021100, 1100100, 5, 21100};
            for (int code : orders) {
                seats.push_back(std::make_unique<TOrder>(code));
                kitchen->tansy->AddCustomerPlace(seats.back().get());
                kitchen->apprentice->AddCustomerPlace(seats.back().get());
                TPSKitchenProcessor::GetInstance()->AddOrder(code);
            }
            double gameSeconds = 0;
            for (auto _ : state) {
                r.mApprenticeActive = true;
                kitchen->apprentice->SetTimeLeft(kitchen->apprentice->GetWorkTime());
                for (int frame = 0; frame < kFrames; ++frame) {
                    if (kitchen->tansy->GetChain().empty() && !kitchen->tansy->GetTarget()) {
                        kitchen->tansy->AddObject(kitchen->rawLeft1);
                        kitchen->tansy->AddObject(kitchen->left[0]);
                        kitchen->tansy->AddObject(kitchen->left[0]);
                        kitchen->tansy->AddObject(kitchen->bin);
                    }
                    kitchen->Update(TLRLevelRunner::kFrameTime);
                }
                gameSeconds += kFrames * double(TLRLevelRunner::kFrameTime);
            }
            state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
        }
        kitchen.reset();
        TPSScoreSys::Delete();
        TPSKitchenProcessor::Destroy();
    }
}
BENCHMARK(PirateKitchenStep)->Unit(benchmark::kMillisecond);

} // namespace
