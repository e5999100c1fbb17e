// Loading a folder of 200 PNG pictures (64 x 64 to 256 x 256) as textures through the loader
// thread, which decodes and uploads them in a GL context shared with the main one while the
// main thread keeps drawing frames, against the main thread decoding and uploading each one
// itself. Frames are paced at 60 per second as the game's vsync'd swap paces them (a main
// thread drawing empty frames flat out mostly measures the software GL driver's contention
// between the two contexts). "main_blocked_ms" is the main thread's time per iteration inside
// calls that can wait on the loader (queueing, its Idle, the renderer lock a frame takes) for
// the engine, and every load for the baseline.
// "LoaderFolder200/drawing" is the same load under a main thread whose frames cost what a game
// frame costs: the whole 1024 x 768 window covered by 20 textured quads and swapped, paced at
// 60 Hz. Each iteration loads the folder under empty frames first (the idle load), then draws
// frames with nothing loading (the idle frame interval), then loads the folder while drawing;
// "load_ratio" is the load's time against the idle load's, "frame_ratio" the mean frame
// interval while loading against the idle one ("frame_max_ms": the longest while loading).
// "LoaderFolder200/game_frames" is its twin with frames that cost what a game frame costs
// (about 33 ms, drawn back to back, the window covered "layers" times), so that no frame leaves
// the loader slack. Under LP_NUM_THREADS=0 the rasteriser draws on the main thread, and each
// frame is one long hold of the GL lock.
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "render/asset_platform_support.h"
#include "render/draw_spec.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"
#include "render/loader.h"
#include "render/render_test_support.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "support/gl_shared_context.h"
#include "support/gl_test_context.h"

#include <SDL2/SDL_video.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace CV50;

constexpr int kLoaderBenchPictures = 200;
constexpr int kLoaderBenchScreen = 256;
// The drawing twin's window and its 20 quads, 5 by 4, which cover it.
constexpr int kLoaderBenchWindowWidth = 1024, kLoaderBenchWindowHeight = 768;
constexpr int kLoaderBenchQuadColumns = 5, kLoaderBenchQuadRows = 4;
constexpr int kLoaderBenchQuadWidth = 205, kLoaderBenchQuadHeight = 192;
constexpr int kLoaderBenchIdleFrames = 30;
constexpr int kLoaderBenchIterations = 3;
constexpr std::chrono::microseconds kLoaderBenchFrame(16667);
// The game-cost twin: frames drawn back to back, each covering the window as many times as
// makes it cost about a game frame's 33 ms here.
constexpr double kLoaderBenchGameFrameMs = 33;
constexpr int kLoaderBenchProbeFrames = 8;
constexpr int kLoaderBenchMaxLayers = 64;

using TLoaderBenchClock = std::chrono::steady_clock;

double LoaderBenchMs(TLoaderBenchClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The pictures' names, written once for the whole run; sizes differ and the pixels vary so
// that every decode does real work.
const std::vector<str>& LoaderBenchFolder()
{
    static const rendertest::ScratchPictures pictures;
    static const std::vector<str> names = [] {
        std::vector<str> result;
        uint32_t seed = 11;
        for (int i = 0; i < kLoaderBenchPictures; ++i) {
            const int width = 64 + (i * 37) % 193, height = 64 + (i * 71) % 193;
            const std::string file = "picture" + std::to_string(i) + ".png";
            pictures.Png(file, width, height, rendertest::MakePixels(width, height, [&](int x, int y) {
                seed = seed * 1664525u + 1013904223u;
                return TColor32(uint8_t(x * 3 + i), uint8_t(y * 5), uint8_t(seed >> 24), 255);
            }));
            result.push_back(pictures.Name(file));
        }
        return result;
    }();
    return names;
}

// The main GL context with the renderer made on it; with a loader, also the loader thread's
// shared context and an asset manager whose loader runs on it. Without one, each queued
// texture loads on the spot on the calling thread.
class TLoaderBenchScene {
public:
    explicit TLoaderBenchScene(bool withLoaderThread, int width = kLoaderBenchScreen, int height = kLoaderBenchScreen)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mGL = std::make_unique<TGLTestContext>(width, height);
        if (!mGL->Error().empty()) {
            mError = mGL->Error();
            return;
        }
        mRenderer = TRenderer::GetInstance();
        mRenderer->SetOption(str("initcache"), str("1"));
        mRenderer->SetOption(str("width"), str::getFormatted("%d", width));
        mRenderer->SetOption(str("height"), str::getFormatted("%d", height));
        mRenderer->SetViewport(TRect(0, 0, width, height));
        mRenderer->PushClippingRectangle(TURect(0, 0, unsigned(width), unsigned(height)));

        TAssetManager* manager = nullptr;
        if (withLoaderThread) {
            mShared = std::make_unique<TGLSharedContext>();
            if (!mShared->Error().empty()) {
                mError = mShared->Error();
                return;
            }
            manager = new TAssetManager([this] { return std::make_unique<TLoader>(mShared->LoaderThreadContext()); });
        } else {
            manager = new TAssetManager([] { return std::make_unique<rendertest::TLoadOnTheSpot>(); });
        }
        mPlatform = std::make_unique<TPlatform>(nullptr, manager);
        manager->Idle(); // makes the loader
    }
    ~TLoaderBenchScene()
    {
        // The loader thread ends before its context, the renderer's GL state before the main context.
        mPlatform.reset();
        mShared.reset();
        if (mRenderer)
            TRenderer::ShutDown();
    }

    const std::string& Error() const { return mError; }
    TRenderer* Renderer() const { return mRenderer; }

private:
    std::string mError;
    std::unique_ptr<TGLTestContext> mGL;
    TRenderer* mRenderer = nullptr;
    std::unique_ptr<TGLSharedContext> mShared;
    std::unique_ptr<TPlatform> mPlatform;
};

bool LoaderBenchAllDone(const std::vector<std::shared_ptr<TSurfaceTexture>>& textures)
{
    for (const auto& texture : textures)
        if (texture->GetLoadState() == TAsset::kNotLoaded)
            return false;
    return true;
}

// Outside the timing, drops the textures (their registry entries go with them) so the next
// iteration loads anew. A load that failed spoils the run: false, with the run marked.
bool LoaderBenchRelease(benchmark::State& state, std::vector<std::shared_ptr<TSurfaceTexture>>& textures)
{
    state.PauseTiming();
    bool ok = true;
    for (const auto& texture : textures)
        ok = ok && texture->GetLoadState() == TAsset::kLoaded;
    textures.clear();
    TAssetManager::GetInstance()->Idle();
    state.ResumeTiming();
    if (!ok)
        state.SkipWithError("a picture failed to load");
    return ok;
}

void LoaderBench_Engine(benchmark::State& state)
{
    const std::vector<str>& names = LoaderBenchFolder();
    TLoaderBenchScene scene(true);
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    TRenderer* renderer = scene.Renderer();
    TAssetManager* manager = TAssetManager::GetInstance();
    TMutex& rendererLock = renderer->GetData()->mLock;
    std::vector<std::shared_ptr<TSurfaceTexture>> textures;
    double blockedMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        TLoaderBenchClock::time_point start = TLoaderBenchClock::now();
        for (const str& name : names)
            textures.push_back(TSurfaceTexture::Get(name, false));
        blockedMs += LoaderBenchMs(TLoaderBenchClock::now() - start);
        TLoaderBenchClock::time_point nextFrame = TLoaderBenchClock::now();
        while (!LoaderBenchAllDone(textures)) {
            if (!TLoader::GetInstance() || !TLoader::GetInstance()->IsRunning()) {
                state.SkipWithError("the loader thread is not running");
                return;
            }
            start = TLoaderBenchClock::now();
            manager->Idle();
            // The frame's own lock taken first, so that only the wait for it is counted.
            rendererLock.Lock(-1);
            blockedMs += LoaderBenchMs(TLoaderBenchClock::now() - start);
            if (renderer->BeginDraw())
                renderer->EndDraw(true);
            rendererLock.Unlock();
            ++frames;
            nextFrame += kLoaderBenchFrame;
            std::this_thread::sleep_until(nextFrame);
        }
        if (!LoaderBenchRelease(state, textures))
            break;
    }
    state.counters["main_blocked_ms"] = benchmark::Counter(blockedMs, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

// The drawing twin's quads: 20 pictures of their own, loaded before the timing.
std::vector<std::shared_ptr<TSurfaceTexture>> LoaderBenchQuads()
{
    static const rendertest::ScratchPictures pictures;
    std::vector<std::shared_ptr<TSurfaceTexture>> quads;
    for (int i = 0; i < kLoaderBenchQuadColumns * kLoaderBenchQuadRows; ++i) {
        const std::string file = "quad" + std::to_string(i) + ".png";
        pictures.Png(file, kLoaderBenchQuadWidth, kLoaderBenchQuadHeight,
                     rendertest::MakePixels(kLoaderBenchQuadWidth, kLoaderBenchQuadHeight, [i](int x, int y) {
                         return TColor32(uint8_t(x + i * 10), uint8_t(y), uint8_t(i * 12), 255);
                     }));
        quads.push_back(TSurfaceTexture::Get(pictures.Name(file), true));
    }
    return quads;
}

// One game-like frame: the window covered by the textured quads (as many times as layers),
// then swapped as the display swaps (the frame finished without the GL lock, presented under it).
void LoaderBenchGameFrame(TRenderer& renderer, const std::vector<std::shared_ptr<TSurfaceTexture>>& quads,
                          int layers = 1)
{
    if (renderer.BeginDraw()) {
        {
            TBegin2d scope;
            for (int layer = 0; layer < layers; ++layer)
                for (size_t i = 0; i < quads.size(); ++i)
                    quads[i]->DrawSprite(
                        TDrawSpec(TVec2(float(int(i) % kLoaderBenchQuadColumns * kLoaderBenchQuadWidth),
                                        float(int(i) / kLoaderBenchQuadColumns * kLoaderBenchQuadHeight)),
                                  1, 1, kDrawOwnOrigin));
        }
        renderer.EndDraw(true);
    }
    qnGLFinishOutsideLock();
    THoldMutex gl(qnGLLock());
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

// Frames paced at one a period (0: back to back) until done() (checked before each frame; at
// most maxFrames when above 0), each drawn by frame(). Gives the time from the start to the
// check that found it done, and adds each frame's interval (from its start to the next one's)
// to the list.
template <typename TDone, typename TFrame>
double LoaderBenchPaced(TDone done, TFrame frame, int maxFrames, std::vector<double>& intervals,
                        std::chrono::microseconds period = kLoaderBenchFrame)
{
    const TLoaderBenchClock::time_point start = TLoaderBenchClock::now();
    TLoaderBenchClock::time_point nextFrame = start, last{};
    for (int frames = 0; !done() && (maxFrames <= 0 || frames < maxFrames); ++frames) {
        const TLoaderBenchClock::time_point now = TLoaderBenchClock::now();
        if (frames > 0)
            intervals.push_back(LoaderBenchMs(now - last));
        last = now;
        TAssetManager::GetInstance()->Idle();
        frame();
        // A late frame is followed at once, as the program's tick does.
        nextFrame = std::max(nextFrame + period, TLoaderBenchClock::now());
        std::this_thread::sleep_until(nextFrame);
    }
    return LoaderBenchMs(TLoaderBenchClock::now() - start);
}

double LoaderBenchMean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

// The layers of quads whose frame costs about kLoaderBenchGameFrameMs here, from the cost of a
// few frames of each number of layers tried, drawn back to back.
int LoaderBenchGameLayers(TRenderer& renderer, const std::vector<std::shared_ptr<TSurfaceTexture>>& quads)
{
    const auto frameMs = [&](int layers) {
        std::vector<double> intervals;
        LoaderBenchPaced([] { return false; }, [&] { LoaderBenchGameFrame(renderer, quads, layers); },
                         kLoaderBenchProbeFrames, intervals, std::chrono::microseconds(0));
        return LoaderBenchMean(intervals);
    };
    // Doubled until a frame costs the game's, then placed between the last two by their costs.
    int below = 1;
    double belowMs = frameMs(below);
    while (belowMs < kLoaderBenchGameFrameMs && below * 2 <= kLoaderBenchMaxLayers) {
        const double aboveMs = frameMs(below * 2);
        if (aboveMs >= kLoaderBenchGameFrameMs) {
            const double share = aboveMs > belowMs ? (kLoaderBenchGameFrameMs - belowMs) / (aboveMs - belowMs) : 1;
            return below + int(share * double(below) + 0.5);
        }
        below *= 2;
        belowMs = aboveMs;
    }
    return below;
}

// Loads the folder under empty frames (the idle load), draws frames of the given layers with
// nothing loading (the idle interval), then loads it again under those frames, paced at one a
// period (0: back to back). The counters compare the load and the frame intervals.
void LoaderBenchDrawingRun(benchmark::State& state, std::chrono::microseconds period, bool gameCost)
{
    const std::vector<str>& names = LoaderBenchFolder();
    TLoaderBenchScene scene(true, kLoaderBenchWindowWidth, kLoaderBenchWindowHeight);
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    TRenderer& renderer = *scene.Renderer();
    const std::vector<std::shared_ptr<TSurfaceTexture>> quads = LoaderBenchQuads();
    for (const auto& quad : quads)
        if (quad->GetLoadState() != TAsset::kLoaded) {
            state.SkipWithError("a quad's picture failed to load");
            return;
        }
    const int layers = gameCost ? LoaderBenchGameLayers(renderer, quads) : 1;
    std::vector<std::shared_ptr<TSurfaceTexture>> textures;
    const auto loaded = [&] {
        if (!TLoader::GetInstance() || !TLoader::GetInstance()->IsRunning())
            return true;
        return LoaderBenchAllDone(textures);
    };
    const auto emptyFrame = [&] {
        if (renderer.BeginDraw())
            renderer.EndDraw(true);
    };
    const auto gameFrame = [&] { LoaderBenchGameFrame(renderer, quads, layers); };
    double idleLoadMs = 0, loadMs = 0;
    std::vector<double> emptyIntervals, idleIntervals, loadingIntervals;
    for (auto _ : state) {
        for (const str& name : names)
            textures.push_back(TSurfaceTexture::Get(name, false));
        idleLoadMs += LoaderBenchPaced(loaded, emptyFrame, 0, emptyIntervals);
        if (!LoaderBenchRelease(state, textures))
            break;
        state.PauseTiming();
        LoaderBenchPaced([] { return false; }, gameFrame, kLoaderBenchIdleFrames, idleIntervals, period);
        state.ResumeTiming();
        for (const str& name : names)
            textures.push_back(TSurfaceTexture::Get(name, false));
        loadMs += LoaderBenchPaced(loaded, gameFrame, 0, loadingIntervals, period);
        if (!TLoader::GetInstance() || !TLoader::GetInstance()->IsRunning()) {
            state.SkipWithError("the loader thread is not running");
            return;
        }
        if (!LoaderBenchRelease(state, textures))
            break;
    }
    const double idleFrameMs = LoaderBenchMean(idleIntervals), loadingFrameMs = LoaderBenchMean(loadingIntervals);
    const double iterations = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["idle_load_ms"] = idleLoadMs / iterations;
    state.counters["load_ms"] = loadMs / iterations;
    state.counters["load_ratio"] = idleLoadMs > 0 ? loadMs / idleLoadMs : 0;
    state.counters["frame_idle_ms"] = idleFrameMs;
    state.counters["frame_loading_ms"] = loadingFrameMs;
    state.counters["frame_ratio"] = idleFrameMs > 0 ? loadingFrameMs / idleFrameMs : 0;
    state.counters["frame_max_ms"] =
        loadingIntervals.empty() ? 0 : *std::max_element(loadingIntervals.begin(), loadingIntervals.end());
    state.counters["layers"] = layers;
}

void LoaderBench_Drawing(benchmark::State& state)
{
    LoaderBenchDrawingRun(state, kLoaderBenchFrame, false);
}

void LoaderBench_GameFrames(benchmark::State& state)
{
    LoaderBenchDrawingRun(state, std::chrono::microseconds(0), true);
}

void LoaderBench_Baseline(benchmark::State& state)
{
    const std::vector<str>& names = LoaderBenchFolder();
    TLoaderBenchScene scene(false);
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    std::vector<std::shared_ptr<TSurfaceTexture>> textures;
    double blockedMs = 0;
    for (auto _ : state) {
        const TLoaderBenchClock::time_point start = TLoaderBenchClock::now();
        for (const str& name : names)
            textures.push_back(TSurfaceTexture::Get(name, false));
        glFinish();
        blockedMs += LoaderBenchMs(TLoaderBenchClock::now() - start);
        if (!LoaderBenchRelease(state, textures))
            break;
    }
    state.counters["main_blocked_ms"] = benchmark::Counter(blockedMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(LoaderBench_Engine)
    ->Name("LoaderFolder200/engine")
    ->Iterations(kLoaderBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LoaderBench_Drawing)
    ->Name("LoaderFolder200/drawing")
    ->Iterations(kLoaderBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LoaderBench_GameFrames)
    ->Name("LoaderFolder200/game_frames")
    ->Iterations(kLoaderBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LoaderBench_Baseline)
    ->Name("LoaderFolder200/baseline")
    ->Iterations(kLoaderBenchIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
