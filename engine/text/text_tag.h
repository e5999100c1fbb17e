// The mark-up tag reader of text layout: a tag is '<', a name, attributes name="value" (or
// single quotes) and '>'. Names are matched case-insensitively by prefix in a fixed order, so
// "br" wins over "b" and "bold" counts as "b"; unknown names are consumed without effect.
#pragma once
#include "core/color.h"
#include "core/str.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CV50 {

enum class ETextTag {
    kBreak, kEndParagraph, kLink, kEndLink, kBold, kEndBold, kItalic, kEndItalic, kUnderline, kEndUnderline,
    kCursor, kCenter, kLeft, kRight, kEndCenter, kEndLeft, kEndRight, kFont, kEndFont, kOutline, kEndOutline,
    kTab, kUnknown
};

struct TTextTag {
    ETextTag kind = ETextTag::kUnknown;
    // Characters from the '<' up to and including the '>'.
    size_t length = 0;
    // The collected tag: spaces outside quotes dropped, lower case outside values.
    std::string text;

    // The attribute's value; false (value untouched) when the tag has no such attribute.
    bool Attribute(const char* name, std::string& value) const;
};

// Reads the tag starting at chars[pos] (a '<'); false when the text ends before a '>'.
bool ReadTextTag(const std::vector<uint32_t>& chars, size_t pos, TTextTag& tag);

// A hexadecimal colour with an optional '#': RRGGBB with opaque alpha, or RRGGBBAA when eight
// digits are allowed and given.
TColor ParseTagColor(const std::string& value, bool allowAlpha);

} // namespace CV50
