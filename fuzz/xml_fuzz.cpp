// Fuzz target: an XML file loaded through the engine (line ends, "ZXML", the nesting guard,
// TinyXML's parser), printed back, and its bytes decoded as an entity-bearing string.
#include "fs/file.h"
#include "fs/xml.h"

#include <cstdint>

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
    qnDecodeXmlString(str(reinterpret_cast<char const*>(data), size), TIXML_ENCODING_UTF8);
    qnDecodeXmlString(str(reinterpret_cast<char const*>(data), size), TIXML_ENCODING_LEGACY);
    return 0;
}
