// Loading a folder of 1,000 small pictures through the resource manager's queue, a time slice
// per call of LoadData as the loading screen does each frame, against a plain loop of
// TTexture::Get over the same names. Both load on the spot on the calling thread, so the
// ratio is the price of the catalogue, the sorted queue, the slices and the scene map.
#include "core/platform.h"
#include "fs/file.h"
#include "fs/png_codec.h"
#include "framework/resource_manager.h"
#include "render/asset_platform_support.h"
#include "render/render_test_support.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "support/gl_test_context.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace CV50;

constexpr int kResBenchPictures = 1000;
constexpr int kResBenchSide = 16;
// The first run reads the files cold; enough runs that it does not decide the ratio.
constexpr int kResBenchIterations = 20;

// The GL context, the renderer and an asset platform whose resources hold the pictures.
class TResBenchScene {
public:
    TResBenchScene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mGL = std::make_unique<TGLTestContext>(64, 64);
        if (!mGL->Error().empty()) {
            mError = mGL->Error();
            return;
        }
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->SetOption(str("initcache"), str("1"));
        mPlatform = std::make_unique<rendertest::AssetPlatform>();
        const rendertest::ScratchPictures& pictures = mPlatform->Pictures();
        std::filesystem::create_directories(pictures.Path("assets/bench"));
        const std::vector<TColor32> pixels = rendertest::MakePixels(
            kResBenchSide, kResBenchSide, [](int x, int y) { return TColor32(uint8_t(x * 16), uint8_t(y * 16), 90, 255); });
        for (int i = 0; i < kResBenchPictures; ++i) {
            const std::string file = "assets/bench/p" + std::to_string(10000 + i) + ".png";
            pictures.Png(file, kResBenchSide, kResBenchSide, pixels);
            mNames.push_back(str(("bench/p" + std::to_string(10000 + i)).c_str()));
        }
        // The resource map is made from the working folder's "assets" alone: what an earlier
        // benchmark registered (the game's own files, after a run of the program) goes first,
        // or the manager would read the game's configuration from where it is not.
        mSavedDir = std::filesystem::current_path();
        std::filesystem::current_path(pictures.Path(""));
        TFile::ShutDownFileSystem();
        TFile::ScanForResources();
    }
    ~TResBenchScene()
    {
        if (!mSavedDir.empty())
            std::filesystem::current_path(mSavedDir);
        mPlatform.reset();
        TFile::ShutDownFileSystem();
        if (mGL && mGL->Error().empty())
            TRenderer::ShutDown();
    }

    const std::string& Error() const { return mError; }
    const std::vector<str>& Names() const { return mNames; }

private:
    std::string mError;
    std::unique_ptr<TGLTestContext> mGL;
    std::unique_ptr<rendertest::AssetPlatform> mPlatform;
    std::vector<str> mNames;
    std::filesystem::path mSavedDir;
};

void ResourceBench_LoadData(benchmark::State& state)
{
    TResBenchScene scene;
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    int64_t slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TResourceManager* manager = TResourceManager::Create();
        state.ResumeTiming();
        manager->EnqueueDirectory(str("bench"), false);
        while (!manager->GetQueue().empty()) {
            manager->LoadData();
            ++slices;
        }
        state.PauseTiming();
        const bool loaded = bool(manager->GetLoadTargetMap().GetTexture<TTexture>(str("bench/p10999")));
        TResourceManager::Delete();
        if (!loaded) {
            state.SkipWithError("the last picture did not load");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["slices"] = benchmark::Counter(double(slices), benchmark::Counter::kAvgIterations);
}

void ResourceBench_Baseline(benchmark::State& state)
{
    TResBenchScene scene;
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    std::vector<std::shared_ptr<TTexture>> textures;
    for (auto _ : state) {
        for (const str& name : scene.Names())
            textures.push_back(TTexture::Get(name));
        state.PauseTiming();
        const bool loaded = bool(textures.back());
        textures.clear();
        if (!loaded) {
            state.SkipWithError("the last picture did not load");
            break;
        }
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ResourceBench_LoadData)
    ->Name("ResourceFolder1000/engine")
    ->Iterations(kResBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ResourceBench_Baseline)
    ->Name("ResourceFolder1000/baseline")
    ->Iterations(kResBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
