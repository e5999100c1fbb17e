// Drawing 2,000 textured quads from one texture per frame through TRenderer (sprites through
// the effect, the texture binding and the draw cache) against a minimal hand-written GL
// client-array batch of the same quads. Both run on one hidden SDL window (the "offscreen"
// video driver unless another is set) and end each frame with glFinish, so each iteration
// is one complete frame.
#include "render/draw_spec.h"
#include "render/gl/gl_headers.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace CV50;

// The registered names at the end of the file spell out 2000 as text, so they need changing along
// with this count.
constexpr int kRendererBenchQuads = 2000;
constexpr int kRendererBenchScreen = 512;
// Side of both the quads and the texture, so in the baseline 8 texels cover 8 pixels one to one.
constexpr int kRendererBenchQuadSize = 8;

// A hidden window with a GL 2.1 context, current for the benchmark's run.
class TRendererBenchContext {
public:
    // Each failed step leaves mContext null, so Ok() alone tells the caller whether SDL, the
    // window and the context all came up.
    TRendererBenchContext()
    {
        // The last argument 0 keeps a driver already set in the environment. This has to precede
        // the SDL start below, which chooses the driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        // SDL applies these attributes to windows created afterwards, so they are set before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        mWindow = SDL_CreateWindow("renderer bench", 0, 0, kRendererBenchScreen, kRendererBenchScreen,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow)
            mContext = SDL_GL_CreateContext(mWindow);
    }
    ~TRendererBenchContext()
    {
        // Teardown reverses creation: the context goes before its window, and the window before
        // the video subsystem.
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return mContext != nullptr; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// The quads' top-left corners, spread over the screen.
std::vector<TVec2> RendererBenchPositions()
{
    std::vector<TVec2> positions;
    // The fixed seed gives both benchmarks the same positions in every run.
    uint32_t seed = 7;
    for (int i = 0; i < kRendererBenchQuads; ++i) {
        // A linear congruential step that relies on unsigned wraparound at 32 bits. From seed 7 it
        // gives 1025555898, whose shifted values 4006077 and 978, modulo 504, place the first quad
        // at (285, 474). The shifts drop the low bits, which repeat soonest in such a generator.
        seed = seed * 1664525u + 1013904223u;
        // The remainder is at most 503, so an 8-pixel quad never reaches past the 512-pixel
        // screen.
        positions.emplace_back(float((seed >> 8) % (kRendererBenchScreen - kRendererBenchQuadSize)),
                               float((seed >> 20) % (kRendererBenchScreen - kRendererBenchQuadSize)));
    }
    return positions;
}

// Returns null when creation fails, which the caller checks before drawing.
std::shared_ptr<TSurfaceTexture> RendererBenchTexture()
{
    auto texture = TSurfaceTexture::Create(kRendererBenchQuadSize, kRendererBenchQuadSize, true,
                                           TTexture::kTypePlain, true, false);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch, TTexture::kLockWrite)) {
        // The pitch counts pixels here, not bytes, and the loop fills whole rows including any
        // padding. The casts wrap at 256: i = 20 gives 260, stored as 4.
        for (unsigned i = 0; i < pitch * kRendererBenchQuadSize; ++i)
            pixels[i] = TColor32(uint8_t(i * 13), uint8_t(i * 7), 200, 255);
        texture->Unlock();
    }
    return texture;
}

void RendererBench_Engine(benchmark::State& state)
{
    // Declared outside the inner block so that it outlives the texture and the renderer's
    // shutdown, which both come while the context still exists.
    TRendererBenchContext context;
    if (!context.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    {
        TRenderer* renderer = TRenderer::GetInstance();
        renderer->SetOption(str("initcache"), str("1"));
        // These strings repeat kRendererBenchScreen and must change with it.
        renderer->SetOption(str("width"), str("512"));
        renderer->SetOption(str("height"), str("512"));
        renderer->SetViewport(TRect(0, 0, kRendererBenchScreen, kRendererBenchScreen));
        renderer->PushClippingRectangle(TURect(0, 0, kRendererBenchScreen, kRendererBenchScreen));
        const std::shared_ptr<TSurfaceTexture> texture = RendererBenchTexture();
        const std::vector<TVec2> positions = RendererBenchPositions();
        // No return is needed: after SkipWithError the loop below runs no iteration, so the null
        // texture is not used and ShutDown is still reached.
        if (!texture)
            state.SkipWithError("no texture");
        for (auto _ : state) {
            renderer->BeginDraw();
            renderer->Begin2d();
            for (const TVec2& p : positions)
                texture->DrawSprite(TDrawSpec(p, 1, 1, kDrawOwnOrigin));
            renderer->End2d();
            renderer->EndDraw(true);
            glFinish();
        }
    }
    TRenderer::ShutDown();
}

// The same quads as one triangle list of interleaved client arrays, rebuilt every frame.
void RendererBench_Baseline(benchmark::State& state)
{
    TRendererBenchContext context;
    if (!context.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Interleaved layout of 24 bytes: position at 0, colour at 12, texture coordinates at 16. The
    // pointer calls below use its size as their stride.
    struct TBaselineVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    GLuint texture = 0;
    std::vector<uint32_t> pixels(kRendererBenchQuadSize * kRendererBenchQuadSize);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = TColor32(uint8_t(i * 13), uint8_t(i * 7), 200, 255).value;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
    // line the texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This format and type read each 32-bit value as alpha, red, green, blue from the highest byte
    // down, whatever the machine's byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kRendererBenchQuadSize, kRendererBenchQuadSize, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kRendererBenchScreen, kRendererBenchScreen);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is 512 and top is 0, so y grows downwards and one unit is one pixel. The quads' z of
    // 0.1 lies within the depth range.
    glOrtho(0, kRendererBenchScreen, kRendererBenchScreen, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    const std::vector<TVec2> positions = RendererBenchPositions();
    // Six vertices a quad, 12,000 in all, allocated once so that the timed loop only rewrites
    // them.
    std::vector<TBaselineVertex> vertices(size_t(kRendererBenchQuads) * 6);
    const float s = kRendererBenchQuadSize;
    for (auto _ : state) {
        glClear(GL_DEPTH_BUFFER_BIT);
        TBaselineVertex* out = vertices.data();
        for (const TVec2& p : positions) {
            // Corners run clockwise on screen from the top left, and the triangles a-b-c and a-c-d
            // share the diagonal. For the first quad a is (285, 474) and c is (293, 482). White
            // leaves the texture's colours unchanged.
            const TBaselineVertex a{p.x, p.y, 0.1f, 0xFFFFFFFFu, 0, 0}, b{p.x + s, p.y, 0.1f, 0xFFFFFFFFu, 1, 0},
                c{p.x + s, p.y + s, 0.1f, 0xFFFFFFFFu, 1, 1}, d{p.x, p.y + s, 0.1f, 0xFFFFFFFFu, 0, 1};
            *out++ = a;
            *out++ = b;
            *out++ = c;
            *out++ = a;
            *out++ = c;
            *out++ = d;
        }
        // No buffer object is bound, so these are addresses in client memory that glDrawArrays
        // reads; the vector must not be resized in between.
        glVertexPointer(3, GL_FLOAT, sizeof(TBaselineVertex), &vertices[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TBaselineVertex), &vertices[0].color);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TBaselineVertex), &vertices[0].u);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glFlush();
        glFinish();
    }
    glDeleteTextures(1, &texture);
}

} // namespace

BENCHMARK(RendererBench_Engine)->Name("Renderer2000Quads/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(RendererBench_Baseline)->Name("Renderer2000Quads/baseline")->Unit(benchmark::kMicrosecond);
