// TIni over real files in a scratch resources folder: the game's INI syntax case by case, and
// what Reload keeps.
#include "framework/ini.h"

#include "fs/fs_test_support.h"

#include <gtest/gtest.h>

using CV50::str;

namespace {

// An expected empty string means only that the lookup finds nothing, whether the section or the
// key is absent. Use nullptr where the section itself must be shown to exist.
struct IniCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the section must be present and hold no such key
};

// The texts pass through C++ escaping first. In the case with two backslashes the file holds two
// backslashes and an n between quotes, and both backslashes stay in the value; only a backslash
// before a quote is taken away. The dropped entry with a slash in its key is looked up as "ab",
// which shows that the slash is not just skipped. The CRLF case asks for the second key, since a
// carriage return left over from the line before would become part of it.
const IniCase kIniCases[] = {
    {"exact case", "[COMMON]\ntime = 12.5\n", "COMMON", "time", "12.5"},
    {"section case differs", "[COMMON]\ntime = 12.5\n", "common", "time", ""},
    {"key case differs", "[COMMON]\ntime = 12.5\n", "COMMON", "Time", ""},
    {"blanks in a header stay", "[ A ]\nk=v\n", " A ", "k", "v"},
    {"entry before any section", "k=early\n[S]\nm=1\n", "S", "k", nullptr},
    {"later duplicate wins", "[S]\nk=1\nk=2\n", "S", "k", "2"},
    {"last line without line end", "[S]\nk=v", "S", "k", "v"},
    {"blanks vanish from values", "[S]\nk = a b\n", "S", "k", "ab"},
    {"quotes keep spaces", "[S]\nk = \"a b\"\n", "S", "k", "a b"},
    {"a single slash stays", "[S]\nk = a/b\n", "S", "k", "a/b"},
    {"a slash before the line end stays", "[S]\nk = a/\n", "S", "k", "a/"},
    {"trailing comment", "[S]\nk = a //c\n", "S", "k", "a"},
    {"slash in a key drops the entry", "[S]\na/b = c\nd = e\n", "S", "ab", nullptr},
    {"entry after a dropped one", "[S]\na/b = c\nd = e\n", "S", "d", "e"},
    {"comment line", "[S]\n// k = x\nk2 = y\n", "S", "k2", "y"},
    {"backslash-quote inside quotes", "[S]\nk = \"say \\\"hi\\\"\"\n", "S", "k", "say \"hi\""},
    {"two backslashes and a letter", "[S]\nk = \"\\\\n\"\n", "S", "k", "\\\\n"},
    {"slash inside quotes", "[S]\nk = \"a // b\"\n", "S", "k", "a // b"},
    {"one slash after the closing quote", "[S]\nk = \"ab\"/x\n", "S", "k", "ab/"},
    {"key runs on past a line end", "[S]\nab\ncd = v\n", "S", "abcd", "v"},
    {"leading = belongs to the key", "[S]\n==x\n", "S", "=", "x"},
    {"CRLF line ends", "[S]\r\nk = v\r\nm = w\r\n", "S", "m", "w"},
    {"sections add up", "[S]\na=1\n[T]\nb=2\n[S]\nc=3\n", "S", "c", "3"},
};

class IniTest : public fstest::ScratchFolderTest {
protected:
    // Files go below assets, while TIni is given names relative to that folder.
    void Write(const std::string& name, const std::string& text) { fstest::WriteBytes(mRoot / "assets" / name, text); }
};

TEST_F(IniTest, ReadsTheGameSyntax)
{
    // All files are written before the single scan, so that it can find them. The index in the
    // file name ties each file to its case, so both loops must build the name alike.
    for (size_t i = 0; i < std::size(kIniCases); ++i)
        Write("config/case" + std::to_string(i) + ".ini", kIniCases[i].text);
    CV50::TFile::ScanForResources();

    for (size_t i = 0; i < std::size(kIniCases); ++i) {
        const IniCase& c = kIniCases[i];
        SCOPED_TRACE(c.what);
        TIni ini(str(("config/case" + std::to_string(i) + ".ini").c_str()));
        if (c.expected) {
            EXPECT_STREQ(ini.Get(c.section, c.key).get_utf8(), c.expected);
        } else {
            // Without this check an empty result could also come from a section that was never
            // read.
            EXPECT_TRUE(ini.SectionExist(c.section));
            EXPECT_EQ(ini.Get(c.section, c.key).bytes(), 0);
        }
    }
}

TEST_F(IniTest, SectionsWithoutEntriesAndCutHeaders)
{
    // The header is the whole file, with no entry and no line end after it, and the section must
    // still be registered.
    Write("a.ini", "[S]");
    Write("b.ini", "[S]\nk=v\n[T\nx=y\n");
    CV50::TFile::ScanForResources();

    TIni last("a.ini");
    EXPECT_TRUE(last.SectionExist("S"));
    TIni cut("b.ini");
    EXPECT_FALSE(cut.SectionExist("T"));
    // The unclosed header must not swallow the rest of the file as its name either.
    EXPECT_FALSE(cut.SectionExist("T\nx=y\n"));
}

TEST_F(IniTest, ReloadReplacesFoundValuesAndKeepsDeletedOnes)
{
    Write("config/scene.ini", "[S]\nkept = 1\nchanged = old\n");
    CV50::TFile::ScanForResources();
    TIni ini("config/scene.ini");
    EXPECT_STREQ(ini.Get("S", "kept").get_utf8(), "1");

    // The new text leaves out "kept". Reload lays the values it finds over the existing table
    // instead of clearing it first, so the old 1 survives, "changed" is overwritten and "added"
    // appears. The file keeps its name, and no second scan is needed.
    Write("config/scene.ini", "[S]\nchanged = new\nadded = yes\n");
    ini.Reload();
    EXPECT_STREQ(ini.Get("S", "kept").get_utf8(), "1");
    EXPECT_STREQ(ini.Get("S", "changed").get_utf8(), "new");
    EXPECT_STREQ(ini.Get("S", "added").get_utf8(), "yes");
}

TEST_F(IniTest, MissingFileGivesAnEmptyTable)
{
    CV50::TFile::ScanForResources();
    TIni ini("config/none.ini");
    EXPECT_FALSE(ini.SectionExist("S"));
    EXPECT_EQ(ini.Get("S", "k").bytes(), 0);
    // Reloading a file that is still absent must leave the table empty and usable.
    ini.Reload();
    EXPECT_FALSE(ini.SectionExist("S"));
}

} // namespace
