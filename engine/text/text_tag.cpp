// The mark-up tag reader.
#include "text/text_tag.h"

#include <cctype>
#include <cstring>

namespace CV50 {

namespace {

// Limits only the collected text. Reading goes on to the '>' and the length still counts every
// character, so an overlong tag is skipped whole.
constexpr size_t kMaxTagLength = 128;

// In the order names are tried.
constexpr struct {
    const char* name;
    ETextTag kind;
} kTags[] = {
    {"br", ETextTag::kBreak},        {"/p", ETextTag::kEndParagraph}, {"a", ETextTag::kLink},
    {"/a", ETextTag::kEndLink},      {"b", ETextTag::kBold},          {"/b", ETextTag::kEndBold},
    {"i", ETextTag::kItalic},        {"/i", ETextTag::kEndItalic},    {"u", ETextTag::kUnderline},
    {"/u", ETextTag::kEndUnderline}, {"cursor", ETextTag::kCursor},   {"center", ETextTag::kCenter},
    {"left", ETextTag::kLeft},       {"right", ETextTag::kRight},     {"/center", ETextTag::kEndCenter},
    {"/left", ETextTag::kEndLeft},   {"/right", ETextTag::kEndRight}, {"font", ETextTag::kFont},
    {"/font", ETextTag::kEndFont},   {"outline", ETextTag::kOutline}, {"/outline", ETextTag::kEndOutline},
    {"tab", ETextTag::kTab},
};

} // namespace

bool ReadTextTag(const std::vector<uint32_t>& chars, size_t pos, TTextTag& tag)
{
    tag = TTextTag();
    bool quoted = false, keepCase = false;
    for (size_t i = pos; i < chars.size(); ++i) {
        const uint32_t c = chars[i];
        if (c == '"' || c == '\'')
            quoted = !quoted;
        // Case is kept from an equals sign up to the next space, so FONT Face="Arial" is collected
        // as fontface="Arial".
        if (c == '=')
            keepCase = true;
        else if (c == ' ')
            keepCase = false;
        if (tag.text.size() < kMaxTagLength && (c != ' ' || quoted)) {
            // Tag text is ASCII; other characters only matter inside values, kept as '?'.
            const char ch = c < 128 ? char(c) : '?';
            tag.text += keepCase ? ch : char(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (c == '>') {
            tag.length = i - pos + 1;
            for (const auto& entry : kTags) {
                // The comparison starts at index 1, after the opening bracket, and the first match
                // ends the search. A new name that begins with an earlier entry's name would never
                // be reached, so it has to be placed before that entry.
                if (tag.text.compare(1, std::strlen(entry.name), entry.name) == 0) {
                    tag.kind = entry.kind;
                    break;
                }
            }
            return true;
        }
    }
    // The length is still 0 and the kind kUnknown here, though the text holds what was collected.
    return false;
}

// Finds the name as a plain substring, as the spaces between attributes are gone, and takes what
// stands between the quotes after it: asking fontface="Arial"size="12" for size gives 12. The name
// has to be passed in lower case, as the reader stores it.
bool TTextTag::Attribute(const char* name, std::string& value) const
{
    const size_t at = text.find(name);
    if (at == std::string::npos)
        return false;
    const size_t after = at + std::strlen(name);
    char quote = '"';
    size_t open = text.find(quote, after);
    if (open == std::string::npos) {
        quote = '\'';
        open = text.find(quote, after);
    }
    if (open == std::string::npos)
        return false;
    size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        close = text.find('\'', open + 1);
    if (close == std::string::npos)
        return false;
    value = text.substr(open + 1, close - open - 1);
    return true;
}

TColor ParseTagColor(const std::string& value, bool allowAlpha)
{
    std::string digits = !value.empty() && value[0] == '#' ? value.substr(1) : value;
    // Without alpha only the first six digits are read, even if more are given.
    const bool withAlpha = allowAlpha && digits.size() == 8;
    uint32_t v = 0;
    for (size_t i = 0; i < digits.size() && i < (withAlpha ? 8u : 6u); ++i) {
        const char c = digits[i];
        // A character that is not a hexadecimal digit counts as 0 and still takes up its place.
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                      : 0;
        v = v << 4 | uint32_t(d);
    }
    // Opaque alpha is added as the lowest byte: #FF8000 becomes FF8000FF, read as red 1, green
    // about 0.5, blue 0 and alpha 1. Shorter values fill from the right, so FF alone is blue.
    if (!withAlpha)
        v = v << 8 | 0xff;
    return TColor(float((v >> 24) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f,
                  float(v & 0xff) / 255.0f);
}

} // namespace CV50
