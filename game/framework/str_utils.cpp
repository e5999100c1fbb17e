// strUtils: number reading mirrors the C library's conversions, with integers saturated.
#include "framework/str_utils.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Cuts file names at their extension, compares prefixes and picks integers out of loose text. The
// parser's cursor only moves forward, so successive ReadInt calls give successive numbers;
// strToPoint depends on that to take x and then y from one text.
constexpr char kIntChars[] = "+-0123456789";

bool InNumberSet(const char* set, char c)
{
    // strchr also matches the zero that ends the set, so a zero byte in the text would count as a
    // number character without the first test.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Index of the last dot that belongs to the file name (not to a folder), or -1.
int FileExtensionDot(const CV50::str& path)
{
    const int dot = path.find('.', CV50::str::kBackwards);
    const int slash = path.find('/', CV50::str::kBackwards);
    return dot > slash ? dot : -1;
}

} // namespace

CV50::str strUtils::changeFileExtension(CV50::str path, CV50::str extension)
{
    if (path.length_u() > 0 && path[-1] == '/')
        return path;
    const int dot = FileExtensionDot(path);
    return (dot >= 0 ? path.substr(0, dot) : path) + extension;
}

CV50::str strUtils::extractFileExtension(CV50::str path)
{
    const int dot = FileExtensionDot(path);
    return dot >= 0 ? path.substr(dot) : CV50::str();
}

bool strUtils::startWith(const CV50::str& text, const CV50::str& prefix)
{
    const int n = prefix.bytes();
    return text.bytes() >= n && std::memcmp(text.get_utf8(), prefix.get_utf8(), n) == 0;
}

strUtils::StringParser::StringParser(const CV50::str& text) : mText(text) {}

int strUtils::StringParser::NextToken(const char* set)
{
    const char* text = mText.get_utf8();
    const int size = mText.bytes();
    int start = mCursor;
    while (start < size && !InNumberSet(set, text[start]))
        ++start;
    if (start >= size)
        return -1;
    int end = start;
    while (end < size && InNumberSet(set, text[end]))
        ++end;
    mCursor = end;
    return start;
}

int strUtils::StringParser::ReadInt(int fallback)
{
    const int start = NextToken(kIntChars);
    if (start < 0)
        return fallback;
    // A run of signs alone, such as "-", converts to 0, not to the fallback.
    const long value = std::strtol(mText.get_utf8() + start, nullptr, 10);
    // Where long has 64 bits, 3000000000 arrives whole and becomes INT_MAX here.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

CV50::TPoint strUtils::strToPoint(CV50::str text, const CV50::TPoint& defaults)
{
    StringParser parser(text);
    // Each coordinate has its own fallback: "12;" gives x 12 and y defaults.y.
    const int x = parser.ReadInt(defaults.x);
    return {x, parser.ReadInt(defaults.y)};
}
