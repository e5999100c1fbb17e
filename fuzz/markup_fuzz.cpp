// Fuzz target: a mark-up text laid out in a narrow and a wide box (tags and their attributes,
// nesting past the stacks, wrapping, soft hyphens, tabs, fallback glyphs), then its bounds,
// scroll limit and links queried.
#include "text/font_data.h"
#include "text/text_graphic.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    const str text(reinterpret_cast<char const*>(data), size);
    for (unsigned flags : {0u, 1u | 4u, 2u | 8u | 16u}) {
        auto graphic = TTextGraphic::Create(text, flags ? 300 : 24, 60, flags, str(), 14, TColor(1, 1, 1, 1));
        TRect bounds;
        graphic->GetTextBounds(bounds, 1.5f);
        graphic->GetMaxScroll(1.0f);
        graphic->SetScroll(0.5f);
        for (int y = -5; y < 80; y += 9)
            graphic->Rollover(TPoint(y * 3, y));
        graphic->Pick(TPoint(10, 10));
    }
    return 0;
}
