// Fuzz target: an ".mvec" font read through the font table (records, offsets, outline
// streams, the fallback for damaged files) and every glyph of an accepted font rasterised at
// a few transforms, with strokes and italic, without a render target.
#include "fs/file.h"
#include "text/font_data.h"
#include "text/mini_vec_draw.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    if (size > UINT32_MAX)
        return 0;
    TFile::AddMemoryFile(str("fuzz/input.mvec"), size ? data : reinterpret_cast<uint8_t const*>(""),
                         uint32_t(size));
    {
        TFontData fonts;
        TMvecFont direct(std::vector<uint8_t>(data, data + size));
        const TMvecFont* font = direct.IsValid() ? &direct : nullptr;
        fonts.GetMvec(str("fuzz/input.mvec"));
        TQnMiniVecDraw& draw = *TQnMiniVecDraw::GetInstance();
        draw.Start(10.25f, 20.5f, nullptr);
        for (int i = 0; font && i < font->GetGlyphCount() && i < 64; ++i) {
            draw.mScaleX = draw.mScaleY = 0.5f + float(i % 3);
            draw.mStrokeWidth = {float(i % 4) * 1.5f, float(i % 2)};
            draw.mItalic = i % 2 != 0;
            draw.mRotSin = i % 5 == 0 ? 0.5f : 0.0f;
            draw.mRotCos = i % 5 == 0 ? 0.866f : 1.0f;
            draw.Draw(font->GetGlyphData(i), i, -i, i % 3 != 0);
        }
        draw.Stop();
        // The span cache points into the font: it goes with it.
        TQnMiniVecDraw::DestroyInstance();
    }
    TFile::AddMemoryFile(str("fuzz/input.mvec"), nullptr, 0);
    return 0;
}
