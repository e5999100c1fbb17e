// Loading and saving TinyXML documents through TFile.
#include "fs/xml.h"

#include "core/debug.h"
#include "fs/file.h"
#include "fs/qn_file.h"
#include "fs/xml_text_check.h"
#include "fs/zxml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace CV50 {

namespace {

// TinyXML's parser recurses once per element level; deeper texts are refused before parsing
// so a hostile one cannot exhaust the stack (of the loader thread, too).
constexpr int kXmlMaxDepth = 256;
std::string XmlTooLarge(size_t bytes, size_t maxBytes)
{
    return std::to_string(bytes) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold";
}

std::string XmlPlace(int row, int column)
{
    return " (row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
}

// "\r\n" and a lone "\r" become "\n".
void XmlNormaliseLineEnds(std::string& text)
{
    size_t out = text.find('\r');
    if (out == std::string::npos)
        return;
    for (size_t in = out; in < text.size(); ++in) {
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

// TinyXML keeps its character reader for subclasses; this one lends it out.
class XmlCharReader : public TiXmlBase {
public:
    static char const* Next(char const* p, char* value, int* length, TiXmlEncoding encoding)
    {
        return GetChar(p, value, length, encoding);
    }
};

} // namespace

void TXmlDocument::Fault(std::string const& what)
{
    mFault = what;
    if (mQuiet)
        return;
    const std::string source = *Value() ? "file " + std::string(Value()) : "text";
    qnWriteDbg(str(("ERROR: XML " + source + ": " + what).c_str()));
}

bool TXmlDocument::LoadText(std::string_view text, TiXmlEncoding encoding)
{
    ClearError();
    mFault.clear();
    text = text.substr(0, text.find('\0')); // where TinyXML would stop
    if (text.empty()) {
        mFault = "empty";
        SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, encoding);
        return false;
    }
    if (text.size() > mMaxBytes) {
        Fault(XmlTooLarge(text.size(), mMaxBytes));
        SetError(TIXML_ERROR, nullptr, nullptr, encoding);
        return false;
    }
    std::string normalised(text);
    XmlNormaliseLineEnds(normalised);
    const TXmlTextFault fault = qnCheckXmlText(normalised, encoding, kXmlMaxDepth);
    if (fault.what) {
        const size_t lineStart = normalised.rfind('\n', fault.offset);
        const size_t column = lineStart == std::string::npos ? fault.offset + 1 : fault.offset - lineStart;
        const int row = 1 + int(std::count(normalised.begin(), normalised.begin() + fault.offset, '\n'));
        Fault(fault.what + XmlPlace(row, int(column)));
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return false;
    }

    // A document that holds nothing (as every reader's fresh one) is parsed in place, and
    // emptied again when the text is malformed; one that holds a document parses into a fresh
    // one, so that a malformed text leaves it as it was.
    if (NoChildren()) {
        Parse(normalised.c_str(), nullptr, encoding);
        if (!Error())
            return true;
        const int id = ErrorId();
        const std::string why = ErrorDesc() + XmlPlace(ErrorRow(), ErrorCol());
        Clear();
        ClearError();
        Fault(why);
        SetError(id, nullptr, nullptr, encoding);
        return false;
    }
    TiXmlDocument parsed(Value());
    parsed.SetTabSize(TabSize());
    parsed.Parse(normalised.c_str(), nullptr, encoding);
    if (parsed.Error()) {
        Fault(parsed.ErrorDesc() + XmlPlace(parsed.ErrorRow(), parsed.ErrorCol()));
        SetError(parsed.ErrorId(), nullptr, nullptr, encoding);
        return false;
    }
    TiXmlDocument::operator=(parsed);
    return true;
}

bool TXmlDocument::LoadFile(TFile* file, TiXmlEncoding encoding)
{
    ClearError();
    mFault.clear();
    if (!file || !file->IsValid()) {
        mFault = "missing or not opened";
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    const long size = file->Size();
    if (size > 0 && size_t(size) > mMaxBytes) {
        Fault(XmlTooLarge(size_t(size), mMaxBytes));
        SetError(TIXML_ERROR, nullptr, nullptr, encoding);
        return false;
    }
    std::string text(size_t(std::max(size, 0L)), '\0');
    file->Seek(0, kSeekStart);
    if (file->Read(text.data(), text.size()) != text.size()) {
        Fault("cannot be read");
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
        return false;
    }
    if (ZxmlIsContainer(text.data(), text.size())) {
        std::string unpacked;
        if (!ZxmlUnpack(text.data(), text.size(), unpacked)) {
            Fault("damaged ZXML container");
            SetError(TIXML_ERROR, nullptr, nullptr, encoding);
            return false;
        }
        text.swap(unpacked);
    }
    return LoadText(text, encoding);
}

bool TXmlDocument::LoadFile(char const* name, TiXmlEncoding encoding)
{
    return LoadFile(str(name ? name : ""), encoding);
}

bool TXmlDocument::LoadFile(str const& name, TiXmlEncoding encoding)
{
    SetValue(name.get_utf8());
    ClearError();
    mFault.clear();
    TFile file;
    std::string refusal;
    if (!file.Open(name, kFileRead, &refusal)) {
        // A missing file is the caller's to name; one that is there but refused is this load's
        // fault, named (or kept quiet) as any other.
        if (refusal.empty())
            mFault = "missing or not opened";
        else
            Fault(refusal);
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
        int want = encoding == TIXML_ENCODING_UTF8 ? qnXmlUtf8Length(*p) : 1;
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
