// XML documents through the engine's files: TXmlDocument is TinyXML's document loaded from
// and saved to resource names and TFile handles (plain text or a "ZXML" container, any line
// ends) or read from a text in memory, plus small helpers over TinyXML nodes. Every XML text
// the engine and the game read goes through TXmlDocument::LoadText, which checks it before
// TinyXML parses it.
#pragma once
#include "core/str.h"

#include <string>
#include <string_view>
#include <tinyxml.h>

namespace CV50 {

class TFile;

class TXmlDocument : public TiXmlDocument {
public:
    // Texts larger than this are no XML the engine reads: refusing them avoids giant allocations.
    static constexpr size_t kMaxBytes = size_t(256) << 20;

    using TiXmlDocument::TiXmlDocument;

    // The largest text this document reads (kMaxBytes unless set): a reader whose files hold
    // less by their meaning refuses what is beyond it before a byte is parsed.
    void SetMaxBytes(size_t bytes) { mMaxBytes = bytes; }
    // Quiet, a load that fails writes no line; its fault stays for the caller to name.
    void SetQuiet(bool quiet) { mQuiet = quiet; }
    // Why the last load failed, as its line says it after the file's name ("7340032 bytes, more
    // than the 4194304 it may hold", "Error reading end tag. (row 3, column 1)", "missing or
    // not opened", "empty"); empty after a load that succeeded.
    const std::string& GetFault() const { return mFault; }

    // Reads a text: a file's, a server's reply or a string. The text ends at its first NUL and
    // may use any line ends; an empty one is error TIXML_ERROR_DOCUMENT_EMPTY. A text that is
    // too large, nested too deeply, cut off inside a UTF-8 character or not parsed by TinyXML
    // is an "ERROR: " line naming the document's value (its file name, if any). On any error
    // the content is left as it was, only the error state is set.
    bool LoadText(std::string_view text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // Loads from an open handle: its text, or the one a "ZXML" container holds, as LoadText
    // reads it. A null handle is error TIXML_ERROR_OPENING_FILE; a file that cannot be read or
    // a damaged container is an "ERROR: " line.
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

private:
    // TinyXML's own parser reads without the checks: LoadText is the way in.
    using TiXmlDocument::Parse;
    // Keeps the fault and, unless quiet, writes it in an "ERROR: " line naming the document.
    void Fault(std::string const& what);

    size_t mMaxBytes = kMaxBytes;
    bool mQuiet = false;
    std::string mFault;
};

// Creates an element and links it as the node's last child.
TiXmlElement* qnAppendChildElement(TiXmlNode* node, char const* name);
TiXmlElement* qnFirstChildElement(TiXmlNode* node, str const& name);
TiXmlNode* qnFirstChild(TiXmlNode* node, str const& name);
// One level of character-reference and entity decoding ("&amp;lt;" gives "&lt;").
str qnDecodeXmlString(str const& text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

} // namespace CV50
