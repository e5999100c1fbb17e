// XML documents through the engine's files: plain and "ZXML" files, line ends, the
// byte-order mark, damaged and hostile input, and the node helpers.
#include "fs/file.h"
#include "fs/xml.h"
#include "fs_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

using namespace CV50;
using fstest::WriteBytes;

namespace {

// The container made here states its true sizes. Tests then damage it by offset: the packed size
// is at 4, the plain size at 8 and the zlib stream starts at 12.
std::string Zxml(std::string const& text)
{
    uLongf packedSize = compressBound(text.size());
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<Bytef const*>(text.data()), text.size());
    // compress has replaced the worst-case size with the real one. Without this cut the unused
    // zeros at the end would be counted and written as part of the stream.
    packed.resize(packedSize);
    std::string out = "ZXML";
    for (uint32_t value : {uint32_t(packed.size()), uint32_t(text.size())})
        for (int shift = 0; shift < 32; shift += 8)
            out += char((value >> shift) & 0xFF);
    return out + packed;
}

std::string Printed(TiXmlDocument const& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

class XmlTest : public fstest::ScratchFolderTest {
protected:
    // Loads a file from the user folder, capturing the debug output.
    bool Load(TXmlDocument& doc, std::string const& bytes, std::string* log = nullptr)
    {
        WriteBytes(mRoot / "user/doc.xml", bytes);
        // GoogleTest allows one stderr capture at a time, so a caller must not have its own open
        // around Load.
        testing::internal::CaptureStderr();
        bool ok = doc.LoadFile("user:doc.xml");
        std::string output = testing::internal::GetCapturedStderr();
        if (log)
            *log = output;
        return ok;
    }
};

// Holds a declaration, an attribute, an entity, a comment and CDATA, so a comparison of printed
// forms notices the loss of any of them.
constexpr char kLevel[] = "<?xml version=\"1.0\" ?>\n<level id=\"3\">\n  <row>a &amp; b</row>\n"
                          "  <!-- note -->\n  <row><![CDATA[<raw>]]></row>\n</level>\n";

TEST_F(XmlTest, PlainAndZxmlFilesLoadToEqualDocuments)
{
    TXmlDocument plain, packed;
    ASSERT_TRUE(Load(plain, kLevel));
    ASSERT_TRUE(Load(packed, Zxml(kLevel)));
    EXPECT_EQ(Printed(plain), Printed(packed));
    EXPECT_STREQ(plain.RootElement()->Attribute("id"), "3");
    EXPECT_STREQ(plain.Value(), "user:doc.xml"); // the name is kept for reloading
    // Reloads by the kept name. The second Load has overwritten user:doc.xml, so the bytes read
    // now are the ZXML ones.
    EXPECT_TRUE(plain.LoadFile());
}

TEST_F(XmlTest, LineEndsOfEveryKindGiveTheSameRows)
{
    for (char const* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        std::string text = std::string("<a>") + end + "<b/>" + end + end + "<c>x" + end + "y</c>" + end + "</a>";
        TXmlDocument doc;
        ASSERT_TRUE(Load(doc, text));
        TiXmlElement* c = doc.RootElement()->FirstChildElement("c");
        ASSERT_NE(c, nullptr);
        // "<a>" is on row 1, "<b/>" on row 2, row 3 is empty and "<c>" is on row 4. Counting
        // "\r\n" as two line ends would give 7.
        EXPECT_EQ(c->Row(), 4);
        EXPECT_STREQ(c->GetText(), "x y"); // TinyXML condenses the white space
    }
}

TEST_F(XmlTest, MissingAndEmptyFiles)
{
    TXmlDocument doc;
    EXPECT_FALSE(doc.LoadFile("user:nothing.xml"));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    // The cast picks the overload that takes an open file; a null one gives the same error as a
    // missing file.
    EXPECT_FALSE(doc.LoadFile(static_cast<TFile*>(nullptr)));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    EXPECT_FALSE(Load(doc, ""));
    EXPECT_EQ(doc.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}

std::string Repeated(std::string const& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Malformed, damaged or hostile files: one ERROR line, false, and the document keeps what
// it had.
TEST_F(XmlTest, BadFilesLeaveTheDocumentAsItWas)
{
    std::string zxmlBadStream = Zxml(kLevel);
    // Byte 20 is the ninth byte of the zlib stream. Both sizes in the header stay right, so only
    // unpacking can notice the damage.
    zxmlBadStream[20] = char(zxmlBadStream[20] ^ 0x55);
    std::string zxmlWrongLength = Zxml(kLevel);
    // Byte 8 is the lowest byte of the plain size. The text is 117 bytes long, so 118 is declared
    // and no carry into byte 9 is needed.
    zxmlWrongLength[8] = char(zxmlWrongLength[8] + 1);
    std::string zxmlHugeClaim = Zxml(kLevel);
    // Lowest byte first this reads 0x7FFFFFFF, one less than 2 GiB, while the stream itself stays
    // whole.
    zxmlHugeClaim.replace(8, 4, "\xff\xff\xff\x7f");

    struct Case {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"unclosed element", "<a><b></a>"},
        {"broken attribute", "<a x=\"1></a>"},
        {"ZXML with a damaged stream", zxmlBadStream},
        {"ZXML with a wrong length", zxmlWrongLength},
        {"ZXML claiming 2 GiB", zxmlHugeClaim},
        {"ZXML header cut short", "ZXML\x05\x00"},
        {"deep nesting packed as ZXML", Zxml(Repeated("<a>", 100000))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TXmlDocument doc;
        // A sound document goes in first so that there is something to lose; its printed form is
        // taken before the bad load and compared after it.
        ASSERT_TRUE(Load(doc, kLevel));
        std::string before = Printed(doc);
        std::string log;
        EXPECT_FALSE(Load(doc, c.bytes, &log));
        // State and content part ways here: the error is that of the failed load, while the nodes
        // are still those of the earlier one.
        EXPECT_TRUE(doc.Error());
        EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
        EXPECT_EQ(Printed(doc), before);

        // A fresh document, parsed in place, is left empty with the same error.
        TXmlDocument fresh;
        std::string freshLog;
        EXPECT_FALSE(Load(fresh, c.bytes, &freshLog));
        // Equal logs show that the report does not depend on whether the document held anything
        // before.
        EXPECT_EQ(freshLog, log);
        EXPECT_EQ(fresh.ErrorId(), doc.ErrorId());
        EXPECT_EQ(fresh.FirstChild(), nullptr);
    }
}

// Texts TinyXML would recurse into without bound or read past the end of, whether they come
// from a file or from memory: refused before parsing with one ERROR line. The nesting is
// counted where TinyXML sees elements, also where a declaration, a processing instruction, a
// quote or a character reference could hide them from a simpler count.
TEST_F(XmlTest, HostileTextsAreRefusedFromFilesAndFromMemory)
{
    const std::string levels = Repeated("<a>", 100000);
    struct Case {
        char const* what;
        // The text with a NUL inside gives its length, 3 + 3 + 1 + 1 + 4 = 12 bytes, as a C string
        // would stop at the NUL. The byte-order marks make the texts UTF-8, where C4 starts a
        // two-byte character and needs a second byte.
        std::string text;
        char const* why;
    } const cases[] = {
        {"100000 levels", Repeated("<a x='>' >", 100000), "elements nested too deeply"},
        {"levels after a declaration ended by '>'", "<?xml v='1'> " + levels, "elements nested too deeply"},
        {"levels after an instruction without '?>'", "<?x > " + levels, "elements nested too deeply"},
        {"levels after a declaration's quoted '>'", "<?xml version='a><!--' ?>" + levels + "-->",
         "elements nested too deeply"},
        {"levels after a quote in an unknown tag", "<1 '> " + levels + "'>", "elements nested too deeply"},
        {"a reference spanning a comment's start", "<r>&#x<!--x1; " + levels + " -->",
         "a character reference that is not closed by ';'"},
        {"a UTF-8 lead byte before a comment", "\xEF\xBB\xBF<r>\xC4<!-- " + levels + " -->",
         "an unfinished UTF-8 character"},
        {"a UTF-8 lead byte at the end", "\xEF\xBB\xBF<a>![[DAT<a>\xC4", "an unfinished UTF-8 character"},
        {"a UTF-8 lead byte before a NUL", std::string("\xEF\xBB\xBF<r>\xC4\0</r>", 12),
         "an unfinished UTF-8 character"},
        {"a byte-order mark inside a tag", "<a \xEF\xBB\xBFx='1'/>", "a byte-order mark inside a tag"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string log;
        TXmlDocument fromFile;
        EXPECT_FALSE(Load(fromFile, c.text, &log));
        // rfind from position 0 can match only at the start, so this tests how the log begins;
        // whatever follows the reason is left open.
        EXPECT_EQ(log.rfind(std::string("ERROR: XML file user:doc.xml: ") + c.why, 0), 0u) << log;

        TXmlDocument fromMemory;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(fromMemory.LoadText(c.text));
        log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.rfind(std::string("ERROR: XML text: ") + c.why, 0), 0u) << log;
        // All these refusals share one error number; only the message tells them apart.
        EXPECT_EQ(fromMemory.ErrorId(), TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
        EXPECT_EQ(fromMemory.FirstChild(), nullptr);
    }
}

// What the checks must let through: sensible nesting, markup whose quotes, comments and
// references hold what looks like tags, and legacy texts read as such.
TEST(XmlText, SoundTextsLoad)
{
    std::string nested;
    // Each round opens one element but shows three tags. A count that took in "<b>" and "<c>"
    // would reach 600 levels, where only 200 are real and get closed below.
    for (int i = 0; i < 200; ++i)
        nested += "<a><!-- <b> --><![CDATA[<c>]]>";
    nested += Repeated("</a>", 200);
    struct Case {
        char const* what;
        // Both number references name U+00E9, which is C3 A9 in UTF-8. The "<<<" after the NUL is
        // no valid markup, so that load succeeds only because reading ends at the NUL.
        std::string text;
        TiXmlEncoding encoding;
        char const* firstText; // of the root's first child element, if any
    } const cases[] = {
        {"200 levels among comments and CDATA", nested, TIXML_DEFAULT_ENCODING, nullptr},
        {"a declaration with quoted values", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?><r><t>1</t></r>",
         TIXML_DEFAULT_ENCODING, "1"},
        {"tags in comments, CDATA and values", "<r a='<b>' c=\"</r>\"><!-- </r></r> --><t><![CDATA[</r>]]></t></r>",
         TIXML_DEFAULT_ENCODING, "</r>"},
        {"references", "<r><t>&#233;&#xE9;&amp;&lt;</t></r>", TIXML_ENCODING_UTF8, "\xC3\xA9\xC3\xA9&<"},
        {"unquoted values and a doctype", "<!DOCTYPE r><r a=1><t>v</t><e b=x/></r>", TIXML_DEFAULT_ENCODING, "v"},
        {"legacy bytes read as legacy", "<r><t>caf\xE9</t></r>", TIXML_ENCODING_LEGACY, "caf\xE9"},
        {"a text ending at a NUL", std::string("<r><t>x</t></r>") + '\0' + "<<<", TIXML_DEFAULT_ENCODING, "x"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TXmlDocument doc;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(doc.LoadText(c.text, c.encoding));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Stops the test here when there is no root, as the text check below goes through that
        // pointer.
        ASSERT_NE(doc.RootElement(), nullptr);
        if (c.firstText) {
            EXPECT_STREQ(doc.RootElement()->FirstChildElement()->GetText(), c.firstText);
        }
    }
    TXmlDocument empty;
    EXPECT_FALSE(empty.LoadText(""));
    EXPECT_EQ(empty.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}

TEST_F(XmlTest, SavesThroughFilesWithTheByteOrderMarkItWasReadWith)
{
    TXmlDocument doc;
    // LinkEndChild takes ownership of the declaration, so the document deletes it. The empty third
    // value, standalone, is left out of the printed form.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    qnAppendChildElement(&doc, "settings")->SetAttribute("volume", 7);
    std::string text = doc.AsString().get_utf8();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings volume=\"7\" />\n");

    TFile out;
    ASSERT_TRUE(out.Open(str("user:out/saved.xml"), kFileWrite));
    EXPECT_TRUE(doc.SaveFile(&out));
    out.Close();
    // The file is compared only after Close, and must hold the same bytes that AsString gave.
    EXPECT_EQ(fstest::ReadBytes(mRoot / "user/out/saved.xml"), text);

    TXmlDocument marked;
    ASSERT_TRUE(Load(marked, "\xEF\xBB\xBF<a>\xC3\xA9</a>"));
    std::string printed = marked.AsString().get_utf8();
    // The mark comes back in front, the accented letter stays as its two UTF-8 bytes, and printing
    // adds the line end that the input did not have.
    EXPECT_EQ(printed, "\xEF\xBB\xBF<a>\xC3\xA9</a>\n");
    EXPECT_FALSE(doc.SaveFile(nullptr));
}

TEST_F(XmlTest, NodeHelpers)
{
    TXmlDocument doc;
    ASSERT_TRUE(Load(doc, "<root><x/><y>1</y></root>"));
    TiXmlElement* root = doc.RootElement();
    // The std::string makes this a comparison of characters. The next check compares pointers on
    // purpose: the helper must return the node itself, not a copy.
    EXPECT_EQ(qnFirstChildElement(root, str("y"))->GetText(), std::string("1"));
    EXPECT_EQ(qnFirstChild(root, str("x")), root->FirstChild());
    EXPECT_EQ(qnFirstChildElement(root, str("z")), nullptr);
    TiXmlElement* added = qnAppendChildElement(root, "z");
    EXPECT_EQ(root->LastChild(), added);
    // A null parent gives null, so the result of a lookup that found nothing can be passed
    // straight on to the next one.
    EXPECT_EQ(qnFirstChildElement(nullptr, str("z")), nullptr);
}

TEST(XmlDecode, DecodesOneLevel)
{
    // The output is not decoded again: "&amp;lt;" becomes "&lt;" and not "<". E2 82 are the first
    // two bytes of a three-byte character and are kept although the third is missing.
    struct Case {
        char const* in;
        char const* out;
    } const cases[] = {
        {"a &amp;lt; b", "a &lt; b"},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;", "AB"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"cut \xE2\x82", "cut \xE2\x82"}, // a sequence cut off by the end stays as it is
        {"5 &#", "5 #"}, // an unfinished reference loses its "&", as in TinyXML's own texts
        {"", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_STREQ(qnDecodeXmlString(str(c.in), TIXML_ENCODING_UTF8).get_utf8(), c.out);
    }
}

} // namespace
