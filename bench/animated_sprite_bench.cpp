// 1,000 animated sprites playing a looping timeline, each updated and drawn every frame,
// against the same sprites showing a fixed frame. Both draw through the renderer on a hidden
// SDL window and end each frame with glFinish; the timelines run on a clock that moves one
// 60 Hz frame per iteration.
#include "core/clock.h"
#include "render/gl/gl_headers.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/asset_platform_support.h"
#include "render/renderer.h"
#include "support/gl_test_context.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace CV50;

constexpr int kAnimBenchSprites = 1000;
constexpr int kAnimBenchScreen = 512;

// Four 8 x 8 frames lie side by side in the 32 x 8 strip. The last keyframe jumps back to 0, so a
// playing sprite never runs out of timeline however many iterations are run.
const char* const kAnimBenchXml = R"(<s name="bench"><img name="strip.png"/><framelist>
  <frame x="0" y="0" w="8" h="8" regx="4" regy="4"/><frame x="8" y="0" w="8" h="8"/>
  <frame x="16" y="0" w="8" h="8"/><frame x="24" y="0" w="8" h="8"/></framelist>
  <timeline name="loop" frametime="50"><keyframe frame="1"/><keyframe frame="2"/><keyframe frame="3"/>
  <keyframe frame="4"/><keyframe jumpto="0"/></timeline></s>)";

// Both benchmarks share this body and differ only in whether Play is called, so the gap between
// their times is the cost of running timelines.
void AnimBenchRun(benchmark::State& state, bool playing)
{
    TGLTestContext context(kAnimBenchScreen, kAnimBenchScreen);
    // Returning here also skips the ShutDown at the end, as the renderer has not been created yet.
    if (!context.Error().empty()) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        rendertest::AssetPlatform assets;
        assets.Pictures().Png("strip.png", 32, 8, rendertest::MakePixels(32, 8, [](int x, int y) {
            return TColor32(uint8_t(x * 8), uint8_t(y * 30), 120, 255);
        }));
        assets.Pictures().Bytes("bench.xml", kAnimBenchXml);
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->SetOption(str("initcache"), str("1"));
        renderer->SetOption(str("width"), str("512"));
        renderer->SetOption(str("height"), str("512"));
        renderer->SetViewport(TRect(0, 0, kAnimBenchScreen, kAnimBenchScreen));
        renderer->PushClippingRectangle(TURect(0, 0, kAnimBenchScreen, kAnimBenchScreen));

        // The load state is read straight away, so the load must have finished by the time Get
        // returns.
        const std::shared_ptr<TAnimatedTexture> texture = TAnimatedTexture::Get(assets.Pictures().Name("bench"), true);
        if (!texture || texture->GetLoadState() != TAsset::kLoaded)
            state.SkipWithError("the animation did not load: nothing would be drawn");
        const std::shared_ptr<TClock> clock = TClock::Create();
        std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
        // A fixed seed gives both benchmarks the same sprite positions, and so the same overlap.
        uint32_t seed = 7;
        for (int i = 0; i < kAnimBenchSprites; ++i) {
            seed = seed * 1664525u + 1013904223u;
            auto sprite = TAnimatedSprite::Create(0);
            // One clock serves all the sprites, so a single SetTime per iteration advances every
            // timeline.
            sprite->SetClock(clock);
            sprite->SetTexture(texture);
            sprite->SetCurrentFrame(i % 4);
            // The shifts skip the generator's weak low bits, and % 500 keeps positions within 0 to
            // 499 on the 512 pixel screen. The first sprite's seed is 1025555898, which places it
            // at (77, 478).
            sprite->GetDrawSpec() = TDrawSpec(TVec2(float((seed >> 8) % 500), float((seed >> 20) % 500)), 1, 1, 0);
            if (playing)
                sprite->Play(str("loop"));
            sprites.push_back(std::move(sprite));
        }
        unsigned now = 0;
        const TDrawSpec root;
        for (auto _ : state) {
            clock->SetTime(now += 16);
            renderer->BeginDraw();
            renderer->Begin2d();
            for (const auto& sprite : sprites)
                sprite->Draw(root, -1);
            renderer->End2d();
            renderer->EndDraw(true);
            // Waits for the GL to complete the frame, so the iteration's time includes the drawing
            // and not just its queueing.
            glFinish();
        }
    }
    // The block above has ended, so the sprites and the asset platform are gone, while the GL
    // context, declared outside it, still exists for the renderer's shutdown.
    TRenderer::ShutDown();
}

void AnimBench_Engine(benchmark::State& state)
{
    AnimBenchRun(state, true);
}

void AnimBench_Baseline(benchmark::State& state)
{
    AnimBenchRun(state, false);
}

} // namespace

// The reporter in bench_main.cpp pairs the two by the name before "/engine" and "/baseline", so
// that part must stay identical.
BENCHMARK(AnimBench_Engine)->Name("AnimatedSprites1000/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimBench_Baseline)->Name("AnimatedSprites1000/baseline")->Unit(benchmark::kMicrosecond);
