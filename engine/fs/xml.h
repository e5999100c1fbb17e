// XML documents through the engine's files: TXmlDocument is TinyXML's document loaded from
// and saved to resource names and TFile handles (plain text or a "ZXML" container, any line
// ends), plus small helpers over TinyXML nodes.
#pragma once
#include "core/str.h"

#include <tinyxml.h>

namespace CV50 {

class TFile;

class TXmlDocument : public TiXmlDocument {
public:
    using TiXmlDocument::TiXmlDocument;

    // Loads from an open handle. A null handle is error TIXML_ERROR_OPENING_FILE, an empty file
    // TIXML_ERROR_DOCUMENT_EMPTY. A file that cannot be read or parsed is an "ERROR: " line;
    // the document's content is left as it was, only its error state is set.
    bool LoadFile(TFile* file, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // Remembers the name as the document's value, opens it for reading and loads it.
    bool LoadFile(char const* name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(str const& name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // Loads again from the name stored as the document's value.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // Prints the document (after the UTF-8 byte-order mark when it was read with one).
    // True when everything was written.
    bool SaveFile(TFile* file) const;
    // The printed document, byte-order mark included.
    str AsString() const;
};

// Creates an element and links it as the node's last child.
TiXmlElement* qnAppendChildElement(TiXmlNode* node, char const* name);
TiXmlElement* qnFirstChildElement(TiXmlNode* node, str const& name);
TiXmlNode* qnFirstChild(TiXmlNode* node, str const& name);
// One level of character-reference and entity decoding ("&amp;lt;" gives "&lt;").
str qnDecodeXmlString(str const& text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

} // namespace CV50
