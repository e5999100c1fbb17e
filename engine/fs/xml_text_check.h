// The check an XML text passes before TinyXML parses it. TinyXML's parser recurses once per
// element level, steps over a UTF-8 character by the length its lead byte announces and jumps
// from "&#" to the next ';'; a deep, cut-off or oddly referenced text can so exhaust the stack
// or make it read past the end. The check reads the markup the way TinyXML does (where tags,
// comments, declarations and quoted values begin and end), so the nesting it counts is the
// nesting TinyXML would reach; markup it cannot follow for certain is refused.
#pragma once
#include <cstddef>
#include <string_view>

#include <tinyxml.h>

namespace CV50 {

struct TXmlTextFault {
    char const* what = nullptr; // null: the text may be parsed
    size_t offset = 0;          // the byte where the fault was found
};

// Refuses a text nested deeper than maxDepth elements, markup that TinyXML could read in
// another way than the check, and (unless the text is read as TIXML_ENCODING_LEGACY) a UTF-8
// character that is cut off by the end or by a byte that cannot continue it. The text ends at
// its last byte, not at a NUL.
TXmlTextFault qnCheckXmlText(std::string_view text, TiXmlEncoding encoding, int maxDepth);

// The length TinyXML gives the UTF-8 character that begins with the byte (1 for any byte that
// is no lead byte).
int qnXmlUtf8Length(char lead);

} // namespace CV50
