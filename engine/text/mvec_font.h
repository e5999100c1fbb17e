// TMvecFont: one ".mvec" vector font (magic "MVC4", glyph records sorted by code point, outline
// command streams in 1/128 font units) with the line metrics text layout uses; TFont: the
// face, size and colour a text is set in.
#pragma once
#include "core/color.h"
#include "core/str.h"

#include <cstdint>
#include <vector>

namespace CV50 {

struct TFont {
    str face;
    uint32_t size = 16;
    TColor color{0, 0, 0, 0};
};

class TMvecFont {
public:
    // Takes the file's bytes. A file that does not start with "MVC4" gives a font without
    // glyphs; one whose records or outlines reach past its end is not valid (IsValid).
    explicit TMvecFont(std::vector<uint8_t> bytes);

    // True when the image is well formed: every record and outline lies inside the file, the
    // records are sorted and every outline ends with the end command.
    bool IsValid() const { return mValid; }

    int GetGlyphIndex(uint32_t codePoint) const;
    bool HasGlyph(uint32_t codePoint) const { return GetGlyphIndex(codePoint) >= 0; }
    const uint8_t* GetGlyphData(int index) const;
    float GetGlyphMinX(int index) const;
    float GetGlyphMaxX(int index) const;
    float GetGlyphAdvance(int index) const;
    float GetGlyphScaleY(int index) const;
    int GetGlyphCount() const { return int(mCodePoints.size()); }

    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mDescent; }
    float GetLeading(bool top) const;
    static float GetLinePercent() { return 1.0f - kLeadingTop - kLeadingBottom; }
    bool GetForceBold() const { return false; }
    float GetBoldScale() const { return 1.0f; }

    static constexpr float kLeadingTop = 0.15f;
    static constexpr float kLeadingBottom = 0.05f;

private:
    int16_t RecordValue(int index, int field) const;
    bool Validate() const;

    std::vector<uint8_t> mBytes;
    std::vector<uint32_t> mCodePoints;
    std::vector<float> mScaleY;
    float mAscent = 0, mDescent = 0;
    bool mValid = false;
};

// Length of the outline command stream at the start of data (up to and including the end
// command), or 0 when it is malformed or runs past size bytes.
size_t MvecOutlineLength(const uint8_t* data, size_t size);

} // namespace CV50
