// Helpers for the text tests: hand-built ".mvec" images and the game's built fonts made
// reachable by resource name ("fonts/default.mvec", "fonts/vagrounded.mvec").
#pragma once
#include "core/str.h"
#include "fs/file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace texttest {

struct GlyphSpec {
    uint32_t codePoint;
    int16_t minX, maxX, top, bottom, advance; // whole font units
    std::vector<uint8_t> outline;             // empty: the end command alone
};

// A filled rectangle outline in whole font units.
inline std::vector<uint8_t> BoxOutline(int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> out{2, 1};
    auto item = [&](uint8_t code, int x, int y) {
        const auto x128 = uint16_t(int16_t(x * 128)), y128 = uint16_t(int16_t(y * 128));
        out.insert(out.end(), {code, uint8_t(x128), uint8_t(x128 >> 8), uint8_t(y128), uint8_t(y128 >> 8)});
    };
    item(4, x0, y0);
    item(5, x1, y0);
    item(5, x1, y1);
    item(5, x0, y1);
    item(5, x0, y0);
    out.push_back(8);
    return out;
}

inline std::vector<uint8_t> BuildMvec(const std::vector<GlyphSpec>& glyphs)
{
    std::vector<uint8_t> image{'M', 'V', 'C', '4', uint8_t(glyphs.size()), uint8_t(glyphs.size() >> 8), 0, 0, 0, 0, 0, 0};
    auto put16 = [&](size_t at, int v) {
        const auto u = uint16_t(int16_t(v * 128));
        image[at] = uint8_t(u), image[at + 1] = uint8_t(u >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    image.resize(12 + 18 * glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphSpec& g = glyphs[i];
        const size_t at = 12 + 18 * i;
        put32(at, g.codePoint);
        put16(at + 4, g.minX);
        put16(at + 6, g.maxX);
        put16(at + 8, g.top);
        put16(at + 10, g.bottom);
        put16(at + 12, g.advance);
        put32(at + 14, uint32_t(image.size()));
        if (g.outline.empty())
            image.push_back(8);
        else
            image.insert(image.end(), g.outline.begin(), g.outline.end());
    }
    return image;
}

// Makes the built game fonts reachable by their resource names for the life of the scope, as
// the program does: the resources folder is the working directory and its assets are scanned.
class BuiltFonts {
public:
    BuiltFonts() : mSaved(std::filesystem::current_path())
    {
        std::filesystem::current_path(FRYHAVEN_RESOURCES);
        CV50::TFile::ScanForResources();
    }
    ~BuiltFonts() { std::filesystem::current_path(mSaved); }

private:
    std::filesystem::path mSaved;
};

} // namespace texttest
