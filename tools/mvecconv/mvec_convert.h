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
// too large for the format's 16-bit coordinates are left out and listed in skipped. Contours
// that overlap are merged, since the format fills even-odd where the face fills non-zero.
bool ConvertFont(const std::string& fontPath, const std::vector<uint32_t>& codePoints,
                 std::vector<uint8_t>& image, std::vector<uint32_t>& skipped, std::string& error);

// The outline commands of the format.
constexpr int kCmdFill = 2, kCmdMove = 4, kCmdLine = 5, kCmdCurve = 6, kCmdEnd = 8;

// One point of an outline: a move, a line or a curve (with its control point).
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
