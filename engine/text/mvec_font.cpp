// TMvecFont: reading the ".mvec" image and the line metrics.
#include "text/mvec_font.h"

#include <algorithm>
#include <cstring>

namespace CV50 {

namespace {

// Reads a vector font image once, in the constructor, and answers glyph lookups from the bytes it
// keeps. A 12-byte header with the glyph count at bytes 4 and 5 is followed by 18-byte records:
// the code point, five signed 16-bit metrics and the outline's offset from the image's start.
// Validate must accept all records first, because GetGlyphData later follows the offsets
// unchecked. A rejected image leaves no code points, so lookups give -1, null, 0 or a scale of 1.
constexpr size_t kHeaderSize = 12;
constexpr size_t kRecordSize = 18;
constexpr float kUnit = 0.0078125f; // 1/128

// Record fields after the code point, as 16-bit offsets into the record.
enum { kMinX = 4, kMaxX = 6, kTop = 8, kBottom = 10, kAdvance = 12 };

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

// Steps from command to command, so an 8 among the operands is not taken for the end. The bytes 2,
// 8, 8 give 3: command 2 has one operand, then 8 ends the stream.
size_t MvecOutlineLength(const uint8_t* data, size_t size)
{
    // Operand bytes of commands 1 to 8.
    static constexpr size_t kOperands[9] = {0, 0, 1, 1, 4, 4, 8, 3, 0};
    size_t at = 0;
    while (at < size) {
        const uint8_t command = data[at];
        if (command < 1 || command > 8)
            return 0;
        at += 1 + kOperands[command];
        if (command == 8)
            return at <= size ? at : 0;
    }
    return 0;
}

TMvecFont::TMvecFont(std::vector<uint8_t> bytes) : mBytes(std::move(bytes))
{
    if (mBytes.size() < kHeaderSize || std::memcmp(mBytes.data(), "MVC4", 4) != 0)
        return;
    const size_t count = mBytes[4] | (mBytes[5] << 8);
    if (kHeaderSize + count * kRecordSize > mBytes.size())
        return;
    mCodePoints.resize(count);
    for (size_t i = 0; i < count; ++i)
        mCodePoints[i] = Read32(&mBytes[kHeaderSize + i * kRecordSize]);
    mValid = Validate();
    if (!mValid) {
        mCodePoints.clear();
        return;
    }

    // The cap height of "W" is the ascent; the deepest ASCII descender (not the underscore,
    // which sits below the text line) is the descent.
    // A font without "W" takes its tallest ASCII glyph instead.
    const int w = GetGlyphIndex('W');
    mAscent = -RecordValue(w, kTop) * kUnit;
    // Stops at the first code point from 128 up, which is enough because Validate has proved the
    // records sorted.
    for (size_t i = 0; i < count && mCodePoints[i] < 128; ++i) {
        if (w < 0)
            mAscent = std::max(mAscent, -RecordValue(int(i), kTop) * kUnit);
        if (mCodePoints[i] != '_')
            mDescent = std::max(mDescent, RecordValue(int(i), kBottom) * kUnit);
    }

    // A glyph reaching beyond the line's room above or below is squeezed to fit.
    const float above = mAscent + GetLeading(true), below = mDescent + GetLeading(false);
    // The larger ratio wins, so one factor fits both sides: reaching 1.25 times the room above
    // gives 0.8.
    mScaleY.assign(count, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const float up = above > 0 ? (-RecordValue(int(i), kTop) * kUnit) / above : 0;
        const float down = below > 0 ? (RecordValue(int(i), kBottom) * kUnit) / below : 0;
        if (up > 1 || down > 1)
            mScaleY[i] = 1.0f / std::max(up, down);
    }
}

bool TMvecFont::Validate() const
{
    for (size_t i = 0; i < mCodePoints.size(); ++i) {
        // Equal neighbours fail too; the binary search in GetGlyphIndex needs strictly rising code
        // points.
        if (i > 0 && mCodePoints[i] <= mCodePoints[i - 1])
            return false;
        const size_t offset = Read32(&mBytes[kHeaderSize + i * kRecordSize + 14]);
        if (offset >= mBytes.size() || MvecOutlineLength(&mBytes[offset], mBytes.size() - offset) == 0)
            return false;
    }
    return true;
}

int16_t TMvecFont::RecordValue(int index, int field) const
{
    if (index < 0 || index >= GetGlyphCount())
        return 0;
    const uint8_t* p = &mBytes[kHeaderSize + size_t(index) * kRecordSize + size_t(field)];
    // Goes through 16 unsigned bits to regain the sign: bytes 0x80 0xFF are -128, one font unit
    // upward in kTop.
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

int TMvecFont::GetGlyphIndex(uint32_t codePoint) const
{
    auto it = std::lower_bound(mCodePoints.begin(), mCodePoints.end(), codePoint);
    return it != mCodePoints.end() && *it == codePoint ? int(it - mCodePoints.begin()) : -1;
}

const uint8_t* TMvecFont::GetGlyphData(int index) const
{
    if (index < 0 || index >= GetGlyphCount())
        return nullptr;
    return &mBytes[Read32(&mBytes[kHeaderSize + size_t(index) * kRecordSize + 14])];
}

float TMvecFont::GetGlyphMinX(int index) const
{
    return RecordValue(index, kMinX) * kUnit;
}

float TMvecFont::GetGlyphMaxX(int index) const
{
    return RecordValue(index, kMaxX) * kUnit;
}

float TMvecFont::GetGlyphAdvance(int index) const
{
    return RecordValue(index, kAdvance) * kUnit;
}

float TMvecFont::GetGlyphScaleY(int index) const
{
    return index >= 0 && index < GetGlyphCount() ? mScaleY[size_t(index)] : 1.0f;
}

float TMvecFont::GetLeading(bool top) const
{
    // Ascent plus descent fill 80% of the line: a sum of 0.8 gets 0.15 above and 0.05 below, 1.0
    // in all.
    return (mAscent + mDescent) * (top ? kLeadingTop : kLeadingBottom) / GetLinePercent();
}

} // namespace CV50
