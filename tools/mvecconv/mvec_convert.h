// The font converter's core: reads a TrueType/OpenType face with FreeType and writes the
// engine's ".mvec" image (magic "MVC4", glyph records sorted by code point, outline command
// streams in 1/128 font units, y downward). Used by the mvecconv tool and its tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mvec {

// Font units per em in the images we write: small enough that every coordinate of the
// Latin glyphs fits the format's signed 16-bit 1/128 units (±256 font units).
constexpr double kUnitsPerEm = 160.0;

// The code points every game font carries: Latin-1, the typographic punctuation, currency
// and letter-like symbols; those a face lacks are left out.
std::vector<uint32_t> DefaultCodePoints();

// Converts the face in the file; on failure returns false with the reason in error. Glyphs
// too large for the format's 16-bit coordinates are left out and listed in skipped.
bool ConvertFont(const std::string& fontPath, const std::vector<uint32_t>& codePoints,
                 std::vector<uint8_t>& image, std::vector<uint32_t>& skipped, std::string& error);

// One point of a decoded outline: command 4 (move), 5 (line) or 6 (curve, with control).
struct OutlinePoint {
    int command;
    double cx, cy, x, y;
};

// The outline of a glyph as FreeType gives it, in our font units (y downward), with cubic
// pieces split into quadratics the same way the converter writes them.
bool SourceOutline(const std::string& fontPath, uint32_t codePoint, std::vector<OutlinePoint>& outline,
                   std::string& error);

// Decodes one glyph's command stream from an image; false when the code point is absent.
bool DecodeOutline(const std::vector<uint8_t>& image, uint32_t codePoint, std::vector<OutlinePoint>& outline);

} // namespace mvec
