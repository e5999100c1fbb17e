// Reading an XML text's markup as TinyXML does, without building anything.
#include "fs/xml_text_check.h"

#include <cctype>

namespace CV50 {

namespace {

// TinyXML lends its table of UTF-8 lengths to subclasses only.
class XmlLengthTable : public TiXmlBase {
public:
    static int Length(char lead) { return utf8ByteTable[static_cast<unsigned char>(lead)]; }
};

// TinyXML's classes of bytes: its white space, and name bytes where every byte from 127 up
// counts as a letter.
bool XmlCheckSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}
bool XmlCheckNameStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}
bool XmlCheckNameByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
}

class XmlMarkupScanner {
public:
    XmlMarkupScanner(std::string_view text, int maxDepth) : mText(text), mMaxDepth(maxDepth) {}

    TXmlTextFault Run()
    {
        while (!mFault.what && mAt < mText.size()) {
            const size_t open = mText.find('<', mAt);
            CheckReferences(mAt, open == std::string_view::npos ? mText.size() : open);
            if (open == std::string_view::npos)
                break;
            mAt = open;
            Markup();
        }
        return mFault;
    }

private:
    bool At(size_t i, std::string_view what) const { return mText.substr(i, what.size()) == what; }
    bool AtIgnoringCase(size_t i, std::string_view what) const
    {
        if (mText.size() - i < what.size())
            return false;
        for (size_t k = 0; k < what.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(mText[i + k])) != what[k])
                return false;
        return true;
    }
    bool Ended() const { return mFault.what || mAt >= mText.size(); }
    void Fail(char const* what)
    {
        if (!mFault.what)
            mFault = {what, mAt};
    }
    void SkipPast(std::string_view end, size_t from)
    {
        const size_t at = mText.find(end, from);
        mAt = at == std::string_view::npos ? mText.size() : at + end.size();
    }
    // TinyXML skips a UTF-8 byte-order mark as white space in UTF-8 documents only; inside a
    // tag that would make it read names in two ways, so none is allowed there.
    void SkipSpace()
    {
        for (; mAt < mText.size(); ++mAt) {
            if (mText[mAt] == '\xEF' &&
                (At(mAt, "\xEF\xBB\xBF") || At(mAt, "\xEF\xBF\xBE") || At(mAt, "\xEF\xBF\xBF")))
                return Fail("a byte-order mark inside a tag");
            if (!XmlCheckSpace(mText[mAt]))
                return;
        }
    }
    void SkipName()
    {
        while (mAt < mText.size() && XmlCheckNameByte(mText[mAt]))
            ++mAt;
    }

    // TinyXML jumps from "&#" to the next ';' wherever that is; only whole references, whose
    // ';' is the one it finds, are let through.
    void CheckReferences(size_t from, size_t to)
    {
        const std::string_view part = mText.substr(0, to); // so a search ends at `to`
        for (size_t amp = part.find("&#", from); amp != std::string_view::npos; amp = part.find("&#", amp + 1)) {
            size_t i = amp + 2;
            const bool hex = i < to && mText[i] == 'x';
            const size_t digits = hex ? ++i : i;
            while (i < to && (hex ? std::isxdigit(static_cast<unsigned char>(mText[i]))
                                  : std::isdigit(static_cast<unsigned char>(mText[i]))))
                ++i;
            if (i == digits || i >= to || mText[i] != ';') {
                mAt = amp;
                return Fail("a character reference that is not closed by ';'");
            }
        }
    }

    // At a '<': what TinyXML makes of it, in its order of tests.
    void Markup()
    {
        if (At(mAt, "</")) {
            mDepth = mDepth > 0 ? mDepth - 1 : 0;
            SkipPast(">", mAt + 2);
        } else if (AtIgnoringCase(mAt, "<?xml")) {
            Declaration();
        } else if (At(mAt, "<!--")) {
            SkipPast("-->", mAt + 4);
        } else if (At(mAt, "<![CDATA[")) {
            SkipPast("]]>", mAt + 9);
        } else if (mAt + 1 < mText.size() && XmlCheckNameStart(mText[mAt + 1])) {
            Element();
        } else {
            SkipPast(">", mAt + 1); // "<!", "<?" and whatever else TinyXML does not know
        }
    }

    void Element()
    {
        ++mAt;
        SkipName();
        while (true) {
            SkipSpace();
            if (Ended())
                return;
            if (mText[mAt] == '/') {
                if (!At(mAt, "/>"))
                    return Fail("a '/' that does not end the tag");
                mAt += 2;
                return;
            }
            if (mText[mAt] == '>') {
                if (++mDepth > mMaxDepth)
                    return Fail("elements nested too deeply");
                ++mAt;
                return;
            }
            Attribute();
        }
    }

    // TinyXML's declaration ends at the first '>' outside the quoted values of its version,
    // encoding and standalone attributes; anything else in it is skipped word by word.
    void Declaration()
    {
        mAt += 5;
        while (!Ended()) {
            if (mText[mAt] == '>') {
                ++mAt;
                return;
            }
            SkipSpace();
            if (Ended())
                return;
            if (AtIgnoringCase(mAt, "version") || AtIgnoringCase(mAt, "encoding")
                || AtIgnoringCase(mAt, "standalone")) {
                Attribute();
            } else {
                while (mAt < mText.size() && mText[mAt] != '>' && !XmlCheckSpace(mText[mAt]))
                    ++mAt;
            }
        }
    }

    // name = 'value', name = "value" or name = value.
    void Attribute()
    {
        if (!XmlCheckNameStart(mText[mAt]))
            return Fail("an attribute without a name");
        SkipName();
        SkipSpace();
        if (Ended() || mText[mAt] != '=')
            return Fail("an attribute without a value");
        ++mAt;
        SkipSpace();
        if (Ended())
            return;
        const char quote = mText[mAt];
        if (quote == '\'' || quote == '"') {
            const size_t close = mText.find(quote, mAt + 1);
            const size_t end = close == std::string_view::npos ? mText.size() : close;
            CheckReferences(mAt + 1, end);
            if (!mFault.what)
                mAt = close == std::string_view::npos ? mText.size() : close + 1;
            return;
        }
        for (; mAt < mText.size() && !XmlCheckSpace(mText[mAt]) && mText[mAt] != '/' && mText[mAt] != '>'; ++mAt)
            if (mText[mAt] == '\'' || mText[mAt] == '"')
                return Fail("a quote inside an unquoted attribute value");
    }

    std::string_view mText;
    int mMaxDepth;
    size_t mAt = 0;
    int mDepth = 0;
    TXmlTextFault mFault;
};

// Where the first UTF-8 character lacks a continuation byte its lead byte announces.
size_t XmlUnfinishedCharacter(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x80)
            continue; // ASCII, the bulk of every file
        const size_t length = size_t(qnXmlUtf8Length(text[i]));
        for (size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
    }
    return std::string_view::npos;
}

} // namespace

int qnXmlUtf8Length(char lead)
{
    return XmlLengthTable::Length(lead);
}

TXmlTextFault qnCheckXmlText(std::string_view text, TiXmlEncoding encoding, int maxDepth)
{
    if (encoding != TIXML_ENCODING_LEGACY) {
        const size_t at = XmlUnfinishedCharacter(text);
        if (at != std::string_view::npos)
            return {"an unfinished UTF-8 character", at};
    }
    return XmlMarkupScanner(text, maxDepth).Run();
}

} // namespace CV50
