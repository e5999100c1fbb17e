// Fuzz target: an XML file loaded through the engine (line ends, "ZXML", the checks before
// parsing, TinyXML's parser), printed back, and its bytes decoded as an entity-bearing string.
// Beside it, TinyXML's own parser is run on every text the checks let through with a small
// nesting limit: it must not nest deeper, or the checks read the markup otherwise than TinyXML.
// (One element more may hang below the limit: the one whose tag the text ends in, which TinyXML
// adds without reading into it.)
#include "fs/file.h"
#include "fs/xml.h"
#include "fs/xml_text_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int ElementDepth(TiXmlNode const* node)
{
    int deepest = 0;
    for (TiXmlNode const* child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, ElementDepth(child));
    return deepest + (node->ToElement() ? 1 : 0);
}

void ExpectCheckedDepthHolds(std::string_view text)
{
    constexpr int kLimit = 3;
    text = text.substr(0, text.find('\0'));
    for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
        if (CV50::qnCheckXmlText(text, encoding, kLimit).what)
            continue;
        TiXmlDocument parsed;
        parsed.Parse(std::string(text).c_str(), nullptr, encoding);
        if (ElementDepth(&parsed) > kLimit + 1)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace CV50;
    if (size > UINT32_MAX)
        return 0;
    TFile::AddMemoryFile(str("fuzz/input.xml"), size ? data : reinterpret_cast<uint8_t const*>(""),
                         uint32_t(size));
    TXmlDocument doc;
    if (doc.LoadFile("fuzz/input.xml"))
        doc.AsString();
    TFile::AddMemoryFile(str("fuzz/input.xml"), nullptr, 0);
    const std::string_view text(reinterpret_cast<char const*>(data), size);
    ExpectCheckedDepthHolds(text);
    qnDecodeXmlString(str(text.data(), text.size()), TIXML_ENCODING_UTF8);
    qnDecodeXmlString(str(text.data(), text.size()), TIXML_ENCODING_LEGACY);
    return 0;
}
