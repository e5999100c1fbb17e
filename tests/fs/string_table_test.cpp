// String tables: row parsing, merging, placeholder filling, missing labels, Flash labels and
// the compressed container.
#include "fs/string_table.h"

#include "core/platform.h"

#include "codec_test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

using namespace CV50;
using namespace codec_test;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A spreadsheet-style string file with one row per (label, text) pair.
std::string StringFile(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n";
    // Labels and texts go in unescaped, so a row's text is XML source: the "&amp;lt;" of the
    // entities row reaches the file exactly as written.
    for (const auto& [label, text] : rows)
        xml += std::string("<Row><Cell><Data ss:Type=\"String\">") + label +
               "</Data></Cell><Cell><Data ss:Type=\"String\">" + text + "</Data></Cell></Row>\n";
    return xml + "</Table></Worksheet></Workbook>\n";
}

// Packs a text as the compressed container: "ZXML", the packed size, the declared plain size, then
// the zlib stream. The plain size is the caller's to give, so a test can declare one that does not
// match.
std::vector<uint8_t> Zxml(const std::string& text, uint32_t declaredSize)
{
    uLongf packedSize = compressBound(uLong(text.size()));
    // compressBound gives the worst case; compress then writes the real length back into
    // packedSize, so only that many bytes of this buffer belong in the result.
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    std::vector<uint8_t> out = {'Z', 'X', 'M', 'L'};
    // Both sizes go out lowest byte first: 300, or 0x12C, becomes 2C 01 00 00.
    for (uint32_t v : {uint32_t(packedSize), declaredSize})
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(uint8_t(v >> shift));
    out.insert(out.end(), packed.begin(), packed.begin() + long(packedSize));
    return out;
}

// GoogleTest builds a new fixture for each test, so a test may merge into or reload mTable without
// changing what the next one sees.
class StringTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTable.LoadStringTable(mStrings.Name()));
    }
    // The rows set look-alikes side by side: "%1%" takes an argument, "%button_ok%" another
    // label's text, "%%" gives one percent sign, and the "%" that ends "50%" has no partner.
    MemoryResource mStrings{"strings_test.xml",
                            Bytes(StringFile({{"greeting", "Hello %1%!"},
                                              {"score", "Score: 100%%"},
                                              {"button_ok", "OK"},
                                              {"use_ok", "Use %button_ok% now"},
                                              {"use_missing", "Use %button_none% now"},
                                              {"third", "%3%"},
                                              {"pair", "%1% and %2%"},
                                              {"percent_end", "50%"},
                                              {"entities", "Tom &amp; Jerry &amp;lt; &#65;&#x42;"},
                                              {"unicode", "caf\xC3\xA9"},
                                              {"references", "caf&#233; &#x263A;"}}))};
    TStringTable mTable;
};

// An argument is expanded too, but only one level deep: "%greeting%" gives "Hello %1%!" with its
// "%1%" left standing, and "%%" gives "%". One placeholder that cannot be filled, like "%3%" with
// two arguments, turns the whole text into "#####".
TEST_F(StringTableTest, FillsPlaceholders)
{
    struct Case {
        const char* label;
        std::vector<const char*> arguments;
        const char* expected;
    } cases[] = {
        {"greeting", {"Ann"}, "Hello Ann!"},
        {"score", {}, "Score: 100%"},
        {"use_ok", {}, "Use OK now"},
        {"use_missing", {}, "#####"},
        {"third", {"a", "b"}, "#####"},
        {"pair", {"%greeting%", "%%"}, "Hello %1%! and %"},
        {"pair", {"%x", "b"}, "#####"},
        {"pair", {"%nolabel%", "b"}, "#####"},
        {"pair", {"caf\xC3\xA9", "%1%"}, "#####"}, // "%1%" names the label "1"
        {"entities", {}, "Tom & Jerry &lt; AB"},
        {"unicode", {}, "caf\xC3\xA9"},
        {"references", {}, "caf\xC3\xA9 \xE2\x98\xBA"},
        {"nothing_here", {}, "#####"},
    };
    for (const auto& c : cases) {
        std::vector<str> arguments(c.arguments.begin(), c.arguments.end());
        str got;
        DebugOutputOf([&] { got = mTable.GetString(str(c.label), unsigned(arguments.size()), arguments.data()); });
        EXPECT_STREQ(got.get_utf8(), c.expected) << c.label << " with " << arguments.size() << " arguments";
    }
}

TEST_F(StringTableTest, ReportsMissingLabelsAndLonePercents)
{
    str got;
    std::string log = DebugOutputOf([&] { got = mTable.GetString(str("nothing_here")); });
    EXPECT_STREQ(got.get_utf8(), "#####");
    EXPECT_NE(log.find(" ##### : Missing string for label 'nothing_here'"), std::string::npos) << log;

    log = DebugOutputOf([&] { got = mTable.GetString(str("percent_end")); });
    EXPECT_STREQ(got.get_utf8(), "50%");
    // A lone percent in a stored text is reported but does not spoil the text. In an argument it
    // does: "%x" gives "#####" in the test above.
    EXPECT_NE(log.find("Non-matched percent (%) escape found in string percent_end, '50%'"), std::string::npos) << log;
}

TEST_F(StringTableTest, LaterFilesReplaceLabelsAndKeepTheRest)
{
    MemoryResource more("strings_more.xml", Bytes(StringFile({{"button_ok", "Okay"}, {"extra", "New"}})));
    ASSERT_TRUE(mTable.MergeStringTable(more.Name()));
    // The use_ok row comes from the first file yet shows the new button text, so a nested label
    // follows the current rows and is not fixed when its own row is read.
    EXPECT_STREQ(mTable.GetString(str("use_ok")).get_utf8(), "Use Okay now");
    EXPECT_STREQ(mTable.GetString(str("extra")).get_utf8(), "New");
    EXPECT_STREQ(mTable.GetString(str("score")).get_utf8(), "Score: 100%");

    // A file that is not there is named in one line, and the rows already read stay.
    const std::string missing = DebugOutputOf([&] { EXPECT_FALSE(mTable.MergeStringTable(str("no_such_strings.xml"))); });
    EXPECT_EQ(missing, "ERROR: string file 'no_such_strings.xml' is missing; its texts show their labels\n");
    EXPECT_STREQ(mTable.GetString(str("extra")).get_utf8(), "New");
    // Loading, unlike merging, drops the old rows even when the file is missing: "extra" survived
    // the failed merge above and is gone after this.
    DebugOutputOf([&] { EXPECT_FALSE(mTable.LoadStringTable(str("no_such_strings.xml"))); });
    DebugOutputOf([&] { EXPECT_STREQ(mTable.GetString(str("extra")).get_utf8(), "#####"); });
}

// The layout test mode masks every character but spaces; a table reads the flag once.
TEST_F(StringTableTest, StringTestModeMasksTexts)
{
    // Set before the new table exists. mTable was loaded in SetUp, before this line, and so stays
    // readable to the end.
    TPlatform::SetConfig(str("stringtest"), str("1"));
    TStringTable table;
    ASSERT_TRUE(table.LoadStringTable(mStrings.Name()));
    EXPECT_STREQ(table.GetString(str("greeting"), str("Ann")).get_utf8(), "xxxxx xxxx");
    // The mask counts characters, not bytes: the text is five bytes long in UTF-8 but gives four
    // marks.
    EXPECT_STREQ(table.GetString(str("unicode")).get_utf8(), "xxxx");
    TPlatform::SetConfig(str("stringtest"), str("0"));
    // The new table still masks although the setting is now "0". "100%%" gives four marks, not
    // five, so masking comes after the percent escapes are resolved.
    EXPECT_STREQ(table.GetString(str("score")).get_utf8(), "xxxxxx xxxx");
    EXPECT_STREQ(mTable.GetString(str("score")).get_utf8(), "Score: 100%");
}

// Only "<Row" and "<Data" are looked for: a row without a label is skipped, a row without a
// text cell gives the empty text, and a cell never reaches into the next row.
TEST(StringTable, ParsesRowsByTheirMarkersOnly)
{
    // In "rich" the text cell opens with another tag, so its text is empty even though "bold"
    // stands deeper inside. "cut" has no closing tags, and its text runs to the end of the file.
    const std::string text = "<Row><Data>only_label</Data></Row>"
                             "<Row><Cell/></Row><Row><Data>next</Data><Data>text</Data></Row>"
                             "<Row><Data a=\"1\">rich</Data><Data><Font>bold</Font></Data></Row>"
                             "<Row><Data>cut</Data><Data>at the end";
    MemoryResource file("strings_odd.xml", Bytes(text));
    TStringTable table;
    ASSERT_TRUE(table.LoadStringTable(file.Name()));
    DebugOutputOf([&] {
        EXPECT_STREQ(table.GetString(str("only_label")).get_utf8(), "");
        EXPECT_STREQ(table.GetString(str("next")).get_utf8(), "text");
        EXPECT_STREQ(table.GetString(str("rich")).get_utf8(), "");
        EXPECT_STREQ(table.GetString(str("cut")).get_utf8(), "at the end");
    });
}

// A string file cut short keeps the rows before its end and is named once, with its fault; a
// whole one gives no line.
TEST(StringTable, AFileCutShortIsNamedAndKeepsItsRows)
{
    const std::string text = StringFile({{"a", "first"}, {"b", "second"}});
    MemoryResource whole("strings_whole.xml", Bytes(text));
    // The cut falls three letters into "second", so row "a" is complete and row "b" breaks off at
    // "sec".
    MemoryResource cut("strings_cut.xml", Bytes(text.substr(0, text.find("second") + 3)));
    TStringTable table;
    EXPECT_EQ(DebugOutputOf([&] { EXPECT_TRUE(table.LoadStringTable(whole.Name())); }), "");
    // The damage shows in the log and not in the result: the load still returns true, so a caller
    // cannot tell from that alone.
    const std::string log = DebugOutputOf([&] { EXPECT_TRUE(table.LoadStringTable(cut.Name())); });
    EXPECT_EQ(log.find("ERROR: string file '"), 0u) << log;
    EXPECT_NE(log.find("strings_cut.xml' is damaged ("), std::string::npos) << log;
    // The search starts at 1 to step over the "ERROR: " at position 0; another match would mean a
    // second report.
    EXPECT_EQ(log.find("ERROR: ", 1), std::string::npos) << log;
    EXPECT_STREQ(table.GetString(str("a")).get_utf8(), "first");
}

TEST(StringTable, CompressedFilesMatchTheirPlainForm)
{
    const std::string text = StringFile({{"a", "first"}, {"b", "second %1%"}});
    MemoryResource packed("strings_packed.xml", Zxml(text, uint32_t(text.size())));
    TStringTable table;
    ASSERT_TRUE(table.LoadStringTable(packed.Name()));
    EXPECT_STREQ(table.GetString(str("a")).get_utf8(), "first");
    EXPECT_STREQ(table.GetString(str("b"), str("x")).get_utf8(), "second x");

    // Damaged containers are errors and leave the table as it was.
    auto truncated = Zxml(text, uint32_t(text.size()));
    // The header still states the full packed size, so the container promises five bytes more than
    // it holds.
    truncated.resize(truncated.size() - 5);
    const std::vector<uint8_t> damaged[] = {
        Zxml(text, uint32_t(text.size()) - 10),   // declared too small
        Zxml(text, 0x7FFFFFFF),                   // absurd size
        truncated,                                // stream shorter than declared
        {'Z', 'X', 'M', 'L', 1, 0, 0, 0},         // header cut short
    };
    for (const auto& bytes : damaged) {
        MemoryResource bad("strings_bad.xml", bytes);
        std::string log = DebugOutputOf([&] { EXPECT_FALSE(table.MergeStringTable(bad.Name())); });
        EXPECT_NE(log.find("ERROR: "), std::string::npos);
        EXPECT_STREQ(table.GetString(str("a")).get_utf8(), "first");
    }
}

TEST(StringTable, FlashLabels)
{
    // When there are FLASH_ labels, only they are returned and "flash1_2" is left out. The file
    // has b before a, so the order expected below is that of the labels, not of the rows.
    MemoryResource modern("strings_flash.xml", Bytes(StringFile({{"FLASH_b", "1"}, {"FLASH_a", "2"}, {"flash1_2", "3"}, {"other", "4"}})));
    // Without FLASH_ labels, "flash" followed by a digit counts instead: "flash1_2" and "flash7"
    // are taken, "flashy" is not.
    MemoryResource older("strings_flash_old.xml", Bytes(StringFile({{"flash1_2", "1"}, {"flash7", "2"}, {"flashy", "3"}, {"x", "4"}})));
    TStringTable table;
    std::vector<str> labels;
    ASSERT_TRUE(table.LoadStringTable(modern.Name()));
    table.GetFlashStrings(labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_STREQ(labels[0].get_utf8(), "FLASH_a");
    EXPECT_STREQ(labels[1].get_utf8(), "FLASH_b");

    labels.clear();
    // This has to be a load: a merge would keep the FLASH_ rows of the first file, and the older
    // labels would be tested beside them.
    ASSERT_TRUE(table.LoadStringTable(older.Name()));
    table.GetFlashStrings(labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_STREQ(labels[0].get_utf8(), "flash1_2");
    EXPECT_STREQ(labels[1].get_utf8(), "flash7");
}

} // namespace
