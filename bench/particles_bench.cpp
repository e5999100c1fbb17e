// 10,000 particles moved by gravity and turned into quads each frame: through the Lua particle
// system's compiled streams and the 2D renderer's quad builder, against a hand-written C++
// loop with the same motion and the same quads. No GL: both write into a vertex array.
#include "particles/lua_particle_system.h"
#include "particles/particle_collection.h"
#include "particles/particle_renderer_2d.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace CV50;

// Times one 12 ms frame of motion and quad building, in two benchmarks that share the particle
// count and the step. Both make their particles and vertex array before the timed loop, so an
// iteration pays only for the frame itself. The particles are not reset between iterations: each
// frame carries on from where the last one left them. The engine run makes two passes, first the
// update and then the quads, while the baseline moves and draws each particle in one.
constexpr int kParticlesBenchCount = 10000;
constexpr int kParticlesBenchStepMs = 12;

void BM_ParticlesFrame_engine(benchmark::State& state)
{
    T2dParticleRenderer renderer;
    TLuaParticleSystem system(&renderer);
    const bool loaded = system.Load(str("RequireVelocity(); SetNumParticles(10000)\n"
                                        "pVelocity:Init(Vec2(fRange(-50, 50), fRange(-200, -100)))\n"
                                        "pPosition:Anim(pPosition + fTimeScale(pVelocity))\n"
                                        "SetUpGravity(100)\n"
                                        "CreateParticles(10000)"));
    // The count in the script text must match the constant. The vertex array is sized from the
    // constant and the quad loop has no bounds check, so more live particles would write past its
    // end.
    if (!loaded || system.GetParticleCount() != kParticlesBenchCount) {
        state.SkipWithError("the particle script did not make its particles");
        return;
    }
    std::vector<TTransformedLitVert> vertices(size_t(kParticlesBenchCount) * 4);
    for (auto _ : state) {
        system.Update(kParticlesBenchStepMs);
        // The renderer's own quad builder over the live list, as Draw runs it.
        size_t at = 0;
        for (const float* particle : system.GetCollection()) {
            renderer.MakeQuad2di(&vertices[at], particle, TVec3(-0.5f, -0.5f, 0), 1);
            at += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["particles"] = system.GetParticleCount();
}

struct TBenchParticle {
    T2dParticle mDrawn;
    TVec2 mVelocity;
};

void BM_ParticlesFrame_baseline(benchmark::State& state)
{
    std::vector<TBenchParticle> particles(kParticlesBenchCount);
    uint32_t seed = 7;
    for (TBenchParticle& p : particles) {
        seed = seed * 1664525u + 1013904223u;
        // The remainder becomes a float before 50 is taken away, because an unsigned subtraction
        // would wrap below zero. The ranges are -50 to 49 across and -199 to -100 down the y axis.
        p.mVelocity = TVec2(float(seed % 100) - 50, -100 - float((seed >> 8) % 100));
    }
    std::vector<TTransformedLitVert> vertices(size_t(kParticlesBenchCount) * 4);
    const float offsets[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (auto _ : state) {
        const float t = float(kParticlesBenchStepMs);
        size_t at = 0;
        for (TBenchParticle& p : particles) {
            // Velocities are per second and t is in milliseconds. The position moves before
            // gravity changes the velocity: a y velocity of -100 moves the particle by -1.2, then
            // becomes -98.8.
            p.mDrawn.mPosition.x += p.mVelocity.x * t / 1000.0f;
            p.mDrawn.mPosition.y += p.mVelocity.y * t / 1000.0f;
            p.mVelocity.y += 100 * t / 1000.0f;
            const T2dParticle& d = p.mDrawn;
            const float sx = d.mScale, sy = d.mScale;
            const TColor32 color(d.mColor);
            for (int c = 0; c < 4; ++c) {
                TTransformedLitVert& v = vertices[at + size_t(c)];
                // Turns and scales the corner by mUp, around a centre shifted by -0.5. With mUp
                // (0, -1), scale 1 and x 10, corners 0 and 1 land at x 9 and 10.
                v.mPosition = TVec3(d.mPosition.x - 0.5f - sx * d.mUp.y * offsets[c][0] - sy * d.mUp.x * offsets[c][1],
                                    d.mPosition.y - 0.5f - sy * d.mUp.y * offsets[c][1] + sx * d.mUp.x * offsets[c][0], 0);
                v.mColor = color;
                v.mUV = TVec2(uvs[c][0], uvs[c][1]);
            }
            at += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}

} // namespace

BENCHMARK(BM_ParticlesFrame_engine)->Name("ParticlesFrame/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesFrame_baseline)->Name("ParticlesFrame/baseline")->Unit(benchmark::kMicrosecond);
