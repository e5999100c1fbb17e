// The resource map: scanning, case-insensitive names, masks, archives against loose files,
// enumeration, the user-folder rules, names that try to leave their folder and folders standing
// where files are named.
#include "core/platform.h"
#include "fs/file.h"
#include "fs/string_table.h"
#include "fs/xml.h"
#include "fs_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CV50;
using fstest::MakeArchive;
using fstest::ReadAll;
using fstest::WriteBytes;

namespace {

class ResourceTest : public fstest::ScratchFolderTest {
protected:
    std::string Location(char const* name, bool check = true)
    {
        return TFile::TranslateResource(str(name), check).get_utf8();
    }

    std::string Contents(char const* name)
    {
        TFile file;
        return file.Open(str(name), kFileRead) ? ReadAll(file) : "<no open>";
    }

    std::vector<std::string> List(char const* folder, bool recursive)
    {
        std::vector<std::string> names;
        str cursor;
        while (TFile::GetNextFile(str(folder), &cursor, recursive))
            names.emplace_back(cursor.get_utf8());
        return names;
    }
};

TEST_F(ResourceTest, NamesResolveCaseInsensitivelyToTheRealFile)
{
    WriteBytes(mRoot / "assets/Images/Logo.PNG", "logo");
    WriteBytes(mRoot / "assets/images/ui/Button.png", "button");
    TFile::ScanForResources();

    EXPECT_EQ(Location("images/logo.png"), "assets/Images/Logo.PNG");
    for (char const* name : {"IMAGES/LOGO.png", "assets/images/logo.png", "Assets\\images/logo.png",
                             "images/Logo.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TFile::Exists(str(name)));
        EXPECT_EQ(Contents(name), "logo"); // the mixed-case file opens on a case-sensitive disk
    }
    EXPECT_EQ(Contents("images/UI/button.png"), "button");
    EXPECT_FALSE(TFile::Exists(str("assetsx/images/logo.png")));
    EXPECT_FALSE(TFile::Exists(str("images/missing.png")));
}

TEST_F(ResourceTest, MaskFileExcludesNamesAndFolders)
{
    WriteBytes(mRoot / "assets/scripts/debug.lua", "d");
    WriteBytes(mRoot / "assets/tools/editor.lua", "e");
    WriteBytes(mRoot / "assets/keep.txt", "k");
    WriteBytes(mRoot / "final.txt", "scripts/debug.lua -*\r\n\tTOOLS\n");
    TFile::ScanForResources();

    EXPECT_TRUE(TFile::Exists(str("scripts/debug.lua"))); // dropped again by "-*"
    EXPECT_FALSE(TFile::Exists(str("tools/editor.lua")));  // the whole folder is skipped
    EXPECT_FALSE(TFile::FileAllowed(str("Tools")));
    EXPECT_TRUE(TFile::Exists(str("keep.txt")));

    // Removing a token and the "-*" result.
    EXPECT_FALSE(TFile::InternalAddFileMask("tools", false));
    EXPECT_TRUE(TFile::FileAllowed(str("tools")));
    EXPECT_TRUE(TFile::InternalAddFileMask("a -* b", true));
    EXPECT_TRUE(TFile::FileAllowed(str("a")));
    EXPECT_FALSE(TFile::FileAllowed(str("b")));
}

TEST_F(ResourceTest, OversizedMaskAndEarlyglanceMask)
{
    WriteBytes(mRoot / "assets/a.txt", "a");
    WriteBytes(mRoot / "assets/b.txt", "b");
    WriteBytes(mRoot / "final.txt", "a.txt" + std::string(100000, ' '));
    WriteBytes(mRoot / "earlyglance.txt", "b.txt");
    TFile::ScanForResources();
    EXPECT_TRUE(TFile::Exists(str("a.txt"))); // a mask of 100,000 bytes is ignored
    EXPECT_TRUE(TFile::Exists(str("b.txt")));

    TFile::ShutDownFileSystem();
    TFile::SetEarlyglance(true);
    TFile::ScanForResources();
    EXPECT_TRUE(TFile::Exists(str("a.txt")));
    EXPECT_FALSE(TFile::Exists(str("b.txt")));
}

TEST_F(ResourceTest, LooseFilesOverrideArchivesAndLaterArchivesWin)
{
    WriteBytes(mRoot / "assets/a.qnp",
               MakeArchive({{"x.png", "from a"}, {"Sounds/Click.OGG", "click"}, {"only_a", "A"}}));
    WriteBytes(mRoot / "assets/b.qnp", MakeArchive({{"x.png", "from b"}, {"fonts/a.mvec", "packed"}}));
    WriteBytes(mRoot / "assets/fonts/a.mvec", "loose");
    WriteBytes(mRoot / "assets/notes.qnp.txt", "not an archive"); // read as one, adds nothing
    TFile::ScanForResources();

    EXPECT_EQ(Contents("x.png"), "from b");
    EXPECT_EQ(Contents("sounds/click.ogg"), "click");
    EXPECT_EQ(Contents("only_a"), "A");
    EXPECT_EQ(Contents("fonts/a.mvec"), "loose");
    EXPECT_EQ(Location("fonts/a.mvec"), "assets/fonts/a.mvec");
    EXPECT_EQ(Location("x.png").substr(0, 1), "@");

    WriteBytes(mRoot / "assets/x.png", "loose x");
    TFile::ShutDownFileSystem();
    TFile::ScanForResources();
    EXPECT_EQ(Contents("x.png"), "loose x");
}

TEST_F(ResourceTest, EnumeratesInByteOrder)
{
    for (char const* name : {"scripts/main.lua", "scripts/Lib/x.lua", "scripts/a.lua", "fonts/a.mvec",
                             "fontsmore/b.mvec"})
        WriteBytes(mRoot / "assets" / name, "-");
    WriteBytes(mRoot / "assets/.svn/entries", "-");
    TFile::ScanForResources();

    EXPECT_EQ(List("scripts", false), (std::vector<std::string>{"scripts/a.lua", "scripts/main.lua"}));
    EXPECT_EQ(List("Scripts", true),
              (std::vector<std::string>{"scripts/a.lua", "scripts/lib/x.lua", "scripts/main.lua"}));
    // A plain text prefix: "font" matches both folders.
    EXPECT_EQ(List("font", true), (std::vector<std::string>{"fonts/a.mvec", "fontsmore/b.mvec"}));
    EXPECT_TRUE(List(".svn", true).empty());
}

TEST_F(ResourceTest, UserAndCommonFolders)
{
    WriteBytes(mRoot / "user/Saves/Slot1.dat", "scanned");
    WriteBytes(mRoot / "common/shared.dat", "common");
    TFile::ScanForResources();
    EXPECT_EQ(Contents("user:saves/slot1.dat"), "scanned");
    EXPECT_EQ(Contents("COMMON:shared.dat"), "common");

    // A file that does not exist yet: unknown for reading, gets its path for writing, and is
    // remembered from then on.
    EXPECT_FALSE(TFile::Exists(str("user:new.dat")));
    TFile file;
    ASSERT_TRUE(file.Open(str("user:new.dat"), kFileWrite));
    file.Close();
    EXPECT_TRUE(TFile::Exists(str("user:new.dat")));
    EXPECT_EQ(Location("user:new.dat"), (mRoot / "user/new.dat").string());

    // Files made after the scan are still found through the folder rules.
    WriteBytes(mRoot / "desktop/later.txt", "later");
    EXPECT_EQ(Contents("desktop:later.txt"), "later");
}

// A new user folder (a new player's data, a second run in one process) leaves nothing of the
// old one behind: remembered locations follow the folder.
TEST_F(ResourceTest, ChangingTheUserFolderForgetsRememberedLocations)
{
    TFile file;
    ASSERT_TRUE(file.Open(str("user:prefs.dat"), kFileWrite));
    file.Close();
    ASSERT_EQ(Location("user:prefs.dat"), (mRoot / "user/prefs.dat").string());
    std::filesystem::create_directories(mRoot / "user2");
    TFile::SetUserDataDirs(str((mRoot / "user2").c_str()), str((mRoot / "common").c_str()),
                           str((mRoot / "desktop").c_str()));
    ASSERT_TRUE(file.Open(str("user:prefs.dat"), kFileWrite));
    file.Close();
    EXPECT_EQ(Location("user:prefs.dat"), (mRoot / "user2/prefs.dat").string());
}

TEST_F(ResourceTest, ActivexScanLeavesUserFilesToTheFolderRule)
{
    WriteBytes(mRoot / "user/prefs.dat", "p");
    TPlatform::SetConfig(str("activex"), str("1"));
    TFile::ScanForResources();
    TPlatform::SetConfig(str("activex"), str());
    std::vector<std::string> all;
    str cursor;
    while (TFile::GetNextFile(str("user:"), &cursor, true))
        all.emplace_back(cursor.get_utf8());
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(Contents("user:prefs.dat"), "p");
}

TEST_F(ResourceTest, LiteralPathsResolveWhileReadable)
{
    WriteBytes(mRoot / "Loose.TXT", "literal");
    std::string absolute = "::" + (mRoot / "Loose.TXT").string();
    EXPECT_EQ(Contents(absolute.c_str()), "literal");
    EXPECT_EQ(Contents("::Loose.TXT"), "literal"); // relative to the working directory
    std::filesystem::remove(mRoot / "Loose.TXT");
    EXPECT_FALSE(TFile::Exists(str(absolute.c_str())));
}

// Names under "user:", "common:", "desktop:" and "assets/" cannot reach outside their folder.
TEST_F(ResourceTest, NamesCannotLeaveTheirFolder)
{
    WriteBytes(mRoot / "secret.txt", "secret");
    WriteBytes(mRoot / "user/inside/ok.txt", "ok");
    WriteBytes(mRoot / "assets/a.txt", "a");
    TFile::ScanForResources();
    std::string const absolute = (mRoot / "secret.txt").string();

    for (std::string const& name : std::vector<std::string>{"user:../secret.txt", "user:inside/../../secret.txt", "common:..\\secret.txt",
                             "desktop:../secret.txt", "user:" + absolute, "assets/../secret.txt",
                             "assets/::" + absolute, "assets\\..\\secret.txt", "user:.."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TFile::Exists(str(name.c_str())));
        TFile file;
        EXPECT_FALSE(file.Open(str(name.c_str()), kFileRead));
        EXPECT_FALSE(file.Open(str(name.c_str()), kFileWrite));
    }
    EXPECT_EQ(fstest::ReadBytes(mRoot / "secret.txt"), "secret");
    EXPECT_EQ(Contents("user:inside/ok.txt"), "ok");
    EXPECT_EQ(Contents("assets/a.txt"), "a");
}

} // namespace

// A folder where an assets file is named is no file: it is not listed and does not resolve, and
// whatever reads the name says so once: an open through the door's line, an XML load in its fault
// (its line unless quiet), the string table in its own line.
TEST_F(ResourceTest, AFolderInAFilesPlaceIsNamedOnceByWhatReadsIt)
{
    std::filesystem::create_directories(mRoot / "assets/strings.xml");
    std::filesystem::create_directories(mRoot / "assets/config/levels/tutorial.xml");
    WriteBytes(mRoot / "assets/config/levels/pack1.xml", "<levels/>");
    TFile::ScanForResources();
    EXPECT_FALSE(TFile::Exists(str("strings.xml")));
    EXPECT_EQ(List("config/levels", true), std::vector<std::string>{"config/levels/pack1.xml"});
    EXPECT_EQ(std::string(TFile::FolderInPlace(str("Config/Levels/Tutorial.xml")).get_utf8()),
              "assets/config/levels/tutorial.xml");
    for (const char* name : {"config/levels/pack1.xml", "config/missing.xml"})
        EXPECT_EQ(TFile::FolderInPlace(str(name)), str()) << name;

    const std::string door = "ERROR: assets/strings.xml is a folder, not a file; it is not opened\n";
    const struct {
        const char* reader;
        std::function<bool()> read; // true: the reader took it for a file
        std::string line;
    } cases[] = {
        {"an open", [] { return TFile().Open(str("strings.xml"), kFileRead); }, door},
        {"the string table", [] { return TStringTable().LoadStringTable(str("strings.xml")); },
         "ERROR: string file 'strings.xml' is a folder, not a file; its texts show their labels\n"},
        {"an XML load",
         [] {
             TXmlDocument document;
             return document.LoadFile(str("config/levels/tutorial.xml"));
         },
         "ERROR: XML file config/levels/tutorial.xml: is a folder, not a file\n"},
        {"a quiet XML load",
         [] {
             TXmlDocument document;
             document.SetQuiet(true);
             return document.LoadFile(str("config/levels/tutorial.xml")) ||
                    document.GetFault() != "is a folder, not a file";
         },
         ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.read()) << c.reader;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.reader;
    }
}
