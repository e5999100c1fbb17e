// Loading and saving TinyXML documents through TFile.
#include "fs/xml.h"

#include "core/debug.h"
#include "fs/file.h"
#include "fs/qn_file.h"
#include "fs/zxml.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace CV50 {

namespace {

// TinyXML's parser recurses once per element level; deeper documents are refused before
// parsing so a hostile file cannot exhaust the stack (of the loader thread, too).
constexpr int kXmlMaxDepth = 256;
// Texts larger than this are not XML the engine reads; refusing them avoids giant allocations.
constexpr long kXmlMaxBytes = 256L << 20;

void XmlError(TXmlDocument const& doc, char const* what)
{
    qnWriteDbg(str(("ERROR: XML file " + std::string(doc.Value()) + ": " + what).c_str()));
}

// "\r\n" and a lone "\r" become "\n".
void XmlNormaliseLineEnds(std::string& text)
{
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        char c = text[in];
        if (c == '\r') {
            if (in + 1 < text.size() && text[in + 1] == '\n')
                ++in;
            c = '\n';
        }
        text[out++] = c;
    }
    text.resize(out);
}

// The deepest element nesting of a text, counted without parsing it: comments, CDATA,
// declarations and quoted attribute values are skipped, "<a/>" opens nothing.
int XmlNestingDepth(std::string const& text)
{
    int depth = 0, deepest = 0;
    size_t i = 0;
    auto skipPast = [&](char const* end) {
        size_t at = text.find(end, i);
        i = at == std::string::npos ? text.size() : at + std::strlen(end);
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            depth = depth > 0 ? depth - 1 : 0;
            skipPast(">");
        } else {
            char quote = 0;
            char last = 0;
            for (++i; i < text.size(); ++i) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                } else if (c != ' ' && c != '\t' && c != '\n') {
                    last = c;
                }
            }
            ++i;
            if (last != '/' && ++depth > deepest)
                deepest = depth;
        }
    }
    return deepest;
}

// TinyXML keeps its character reader for subclasses; this one lends it out.
class XmlCharReader : public TiXmlBase {
public:
    static char const* Next(char const* p, char* value, int* length, TiXmlEncoding encoding)
    {
        return GetChar(p, value, length, encoding);
    }
    static int Utf8Length(char lead) { return utf8ByteTable[static_cast<unsigned char>(lead)]; }
};

} // namespace

bool TXmlDocument::LoadFile(TFile* file, TiXmlEncoding encoding)
{
    ClearError();
    if (!file || !file->IsValid()) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    long size = file->Size();
    if (size < 1) {
        SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, encoding);
        return false;
    }
    if (size > kXmlMaxBytes) {
        XmlError(*this, "too large");
        SetError(TIXML_ERROR, nullptr, nullptr, encoding);
        return false;
    }

    std::string text(size_t(size), '\0');
    file->Seek(0, kSeekStart);
    if (file->Read(text.data(), text.size()) != text.size()) {
        XmlError(*this, "cannot be read");
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    if (ZxmlIsContainer(text.data(), text.size())) {
        std::string unpacked;
        if (!ZxmlUnpack(text.data(), text.size(), unpacked)) {
            XmlError(*this, "damaged ZXML container");
            SetError(TIXML_ERROR, nullptr, nullptr, encoding);
            return false;
        }
        text.swap(unpacked);
    }
    XmlNormaliseLineEnds(text);
    if (XmlNestingDepth(text) > kXmlMaxDepth) {
        XmlError(*this, "elements nested too deeply");
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return false;
    }

    // Parse into a fresh document so a malformed file leaves this one as it was.
    TiXmlDocument parsed(Value());
    parsed.SetTabSize(TabSize());
    parsed.Parse(text.c_str(), nullptr, encoding);
    if (parsed.Error()) {
        char where[64];
        std::snprintf(where, sizeof where, " (row %d, column %d)", parsed.ErrorRow(),
                      parsed.ErrorCol());
        XmlError(*this, (std::string(parsed.ErrorDesc()) + where).c_str());
        SetError(parsed.ErrorId(), nullptr, nullptr, encoding);
        return false;
    }
    TiXmlDocument::operator=(parsed);
    return true;
}

bool TXmlDocument::LoadFile(char const* name, TiXmlEncoding encoding)
{
    return LoadFile(str(name ? name : ""), encoding);
}

bool TXmlDocument::LoadFile(str const& name, TiXmlEncoding encoding)
{
    SetValue(name.get_utf8());
    TFile file;
    if (!file.Open(name, kFileRead)) {
        ClearError();
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    return LoadFile(&file, encoding);
}

bool TXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    return LoadFile(str(Value()), encoding);
}

bool TXmlDocument::SaveFile(TFile* file) const
{
    if (!file || !file->IsValid())
        return false;
    // TinyXML prints (and writes the byte-order mark it noted while reading) only to a stream.
    char* printed = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&printed, &length);
    if (!stream)
        return false;
    bool ok = TiXmlDocument::SaveFile(stream);
    ok = std::fclose(stream) == 0 && ok;
    ok = ok && file->Write(printed, length) == length;
    std::free(printed);
    return ok && file->IsValid();
}

str TXmlDocument::AsString() const
{
    TFile buffer;
    if (!buffer.Open(str("buffer:"), kFileWrite) || !SaveFile(&buffer))
        return str();
    return buffer.AsString();
}

TiXmlElement* qnAppendChildElement(TiXmlNode* node, char const* name)
{
    if (!node || !name)
        return nullptr;
    return node->LinkEndChild(new TiXmlElement(name))->ToElement();
}

TiXmlElement* qnFirstChildElement(TiXmlNode* node, str const& name)
{
    return node ? node->FirstChildElement(name.get_utf8()) : nullptr;
}

TiXmlNode* qnFirstChild(TiXmlNode* node, str const& name)
{
    return node ? node->FirstChild(name.get_utf8()) : nullptr;
}

str qnDecodeXmlString(str const& text, TiXmlEncoding encoding)
{
    char const* p = text.get_utf8();
    char const* end = p + text.bytes();
    std::string out;
    while (p < end) {
        // The reader trusts a UTF-8 lead byte's length; a sequence cut off by the end is
        // copied as it is rather than read past the text.
        int want = encoding == TIXML_ENCODING_UTF8 ? XmlCharReader::Utf8Length(*p) : 1;
        if (want > end - p) {
            out.append(p, end);
            break;
        }
        char value[5] = {};
        int length = 0;
        char const* next = XmlCharReader::Next(p, value, &length, encoding);
        if (!next || next <= p) {
            out += *p++; // not valid text: keep the byte
            continue;
        }
        out.append(value, size_t(length));
        p = next;
    }
    return str(out.c_str(), out.size());
}

} // namespace CV50
