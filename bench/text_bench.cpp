// Laying out and drawing a 2,000-character marked-up paragraph (glyph spans cached after the
// first frame, glyph pictures in the atlas after the third) against drawing 2,000 textured
// quads through the renderer without any layout.
// Both run on one hidden SDL window and end each frame with glFinish.
#include "render/gl/gl_headers.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"
#include "text/text_graphic.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace CV50;

constexpr int kTextBenchChars = 2000;
constexpr int kTextBenchScreen = 512;

class TTextBenchContext {
public:
    TTextBenchContext()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        mWindow = SDL_CreateWindow("text bench", 0, 0, kTextBenchScreen, kTextBenchScreen,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (mWindow)
            mContext = SDL_GL_CreateContext(mWindow);
        if (!mContext)
            return;
        mRenderer = TRenderer::GetInstance();
        mRenderer->SetOption(str("initcache"), str("1"));
        mRenderer->SetOption(str("width"), str("512"));
        mRenderer->SetOption(str("height"), str("512"));
        mRenderer->SetViewport(TRect(0, 0, kTextBenchScreen, kTextBenchScreen));
        mRenderer->PushClippingRectangle(TURect(0, 0, kTextBenchScreen, kTextBenchScreen));
    }
    ~TTextBenchContext()
    {
        TQnMiniVecDraw::DestroyInstance();
        if (mRenderer)
            TRenderer::ShutDown();
        if (mContext)
            SDL_GL_DeleteContext(mContext);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TRenderer* Renderer() const { return mRenderer; }

    // One complete frame around the drawing.
    template <class F>
    void Frame(F&& draw)
    {
        mRenderer->BeginDraw();
        mRenderer->Begin2d();
        draw();
        mRenderer->End2d();
        mRenderer->EndDraw(true);
        glFinish();
    }

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    TRenderer* mRenderer = nullptr;
};

// 2,000 characters of words with some bold, italic and coloured runs.
str TextBenchParagraph()
{
    const char* words[] = {"Crispy", "<b>fries</b>", "and", "<i>golden</i>", "fish,", "<font color='C02020'>hot</font>",
                           "from", "the", "harbour", "kitchen"};
    std::string text;
    int visible = 0;
    for (int i = 0; visible < kTextBenchChars; ++i) {
        std::string word = words[i % 10];
        text += word + " ";
        for (size_t j = 0, inTag = 0; j < word.size(); ++j) {
            inTag = word[j] == '<' ? 1 : word[j] == '>' ? 0 : inTag;
            visible += !inTag && word[j] != '>';
        }
        ++visible;
    }
    return str(text.c_str());
}

void TextBench_Engine(benchmark::State& state)
{
    TTextBenchContext context;
    if (!context.Renderer()) {
        state.SkipWithError("no GL context");
        return;
    }
    TFontData fonts;
    const str paragraph = TextBenchParagraph();
    // Three frames warm the glyph cache and the atlas, as text on screen is warm after its
    // first frames. Without a font nothing would be drawn and the time would mean nothing: the
    // run fails instead.
    auto graphic = TTextGraphic::Create(paragraph, kTextBenchScreen, kTextBenchScreen, 0, str(), 12, TColor(0, 0, 0, 1));
    for (int frame = 0; frame < 3; ++frame)
        context.Frame([&] { graphic->Draw(TVec2(0, 0), kTextBenchScreen, 1, 1, nullptr); });
    if (graphic->GetLineCount() == 0 || TQnMiniVecDraw::GetInstance()->GetSpanRecordCount() == 0) {
        state.SkipWithError("no font loaded: the paragraph drew no glyph");
        return;
    }
    for (auto _ : state) {
        context.Frame([&] {
            auto laidOut = TTextGraphic::Create(paragraph, kTextBenchScreen, kTextBenchScreen, 0, str(), 12,
                                                TColor(0, 0, 0, 1));
            laidOut->Draw(TVec2(0, 0), kTextBenchScreen, 1, 1, nullptr);
        });
    }
}

void TextBench_Baseline(benchmark::State& state)
{
    TTextBenchContext context;
    if (!context.Renderer()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto texture = TSurfaceTexture::Create(8, 8, true, TTexture::kTypePlain, true, false);
    if (!texture) {
        state.SkipWithError("no texture");
        return;
    }
    for (auto _ : state) {
        context.Frame([&] {
            for (int i = 0; i < kTextBenchChars; ++i)
                texture->DrawSprite(TDrawSpec(TVec2(float(i % 64 * 8), float(i / 64 * 14)), 1, 1, kDrawOwnOrigin));
        });
    }
}

} // namespace

BENCHMARK(TextBench_Engine)->Name("Text2000Chars/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(TextBench_Baseline)->Name("Text2000Chars/baseline")->Unit(benchmark::kMicrosecond);
