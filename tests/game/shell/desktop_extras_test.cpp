// The desktop extras on Linux, over a scratch resources folder, home and PATH: the desktop
// picture goes to the first desktop tool on PATH (here a fake "gsettings" that writes down its
// arguments) as an argument vector, and the music folder is copied into the XDG music folder
// or else onto the desktop, never over a copy already there.
#include "shell/desktop_extras.h"

#include "fs/string_table.h"
#include "ui/window_script_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using CV50::str;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the test's duration.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class DesktopExtrasTest : public screentest::WindowScriptTest {
protected:
    CV50::TStringTable* MakeStringTable() override { return new CV50::TStringTable; }

    void SetUp() override
    {
        screentest::WindowScriptTest::SetUp();
        Write(mRoot / "assets/wallpapers/tansy.png", "picture");
        Write(mRoot / "assets/audio/music/menu.ogg", "tune");
        Write(mRoot / "assets/audio/music/worlds/ship.ogg", "shanty");
        // The fake desktop tool writes one argument a line.
        Write(mRoot / "bin/gsettings",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (mRoot / "bin/argv.txt").string() + "'\n");
        fs::permissions(mRoot / "bin/gsettings", fs::perms::owner_all);
        fs::create_directories(mRoot / "empty_bin");
    }

    // The extras' strings; without the copy's name when asked.
    void Strings(bool withCopyName = true)
    {
        std::string rows = "<Row><Data>wallpaper_dir</Data><Data>wallpapers</Data></Row>"
                           "<Row><Data>music_dir</Data><Data>audio/music</Data></Row>";
        if (withCopyName)
            rows += "<Row><Data>music_folder_name</Data><Data>Fryhaven Music</Data></Row>";
        Write(mRoot / "extras_strings.xml", "<Workbook><Table>" + rows + "</Table></Workbook>\n");
        ASSERT_TRUE(mPlatform->GetStringTable()->MergeStringTable(str(("::" + (mRoot / "extras_strings.xml").string()).c_str())));
    }

    // The arguments the fake tool received, or nothing when it never ran.
    std::optional<std::vector<std::string>> ToolArguments()
    {
        std::ifstream file(mRoot / "bin/argv.txt");
        if (!file)
            return std::nullopt;
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};


TEST_F(DesktopExtrasTest, TheWallpaperGoesToTheDesktopToolAsAnArgumentOnlyByItsFileName)
{
    Strings();
    const TScopedEnv path("PATH", (mRoot / "bin").string());
    EXPECT_FALSE(InstallScreenSaver());

    EXPECT_FALSE(InstallWallpaper(str("")));
    EXPECT_FALSE(ToolArguments()) << "nothing runs for no picture";
    EXPECT_FALSE(InstallWallpaper(str("elsewhere/missing.png")));
    EXPECT_FALSE(ToolArguments()) << "nothing runs for a picture we do not have";

    ASSERT_TRUE(InstallWallpaper(str("some/other/folder/tansy.png")));
    const std::string uri = "file://" + (mRoot / "assets/wallpapers/tansy.png").string();
    EXPECT_EQ(ToolArguments(), (std::vector<std::string>{"set", "org.gnome.desktop.background", "picture-uri", uri}));

    // A file name that a shell would take apart reaches the tool whole, as data.
    Write(mRoot / "assets/wallpapers/it's; touch x $(y).png", "picture");
    ASSERT_TRUE(InstallWallpaper(str("it's; touch x $(y).png")));
    ASSERT_TRUE(ToolArguments());
    EXPECT_NE(ToolArguments()->back().find("it%27s%3B%20touch%20x%20%24%28y%29.png"), std::string::npos)
        << ToolArguments()->back();
    EXPECT_FALSE(fs::exists(mRoot / "x"));
}

TEST_F(DesktopExtrasTest, WithoutADesktopToolOnThePathNoWallpaperIsSet)
{
    Strings();
    const TScopedEnv path("PATH", (mRoot / "empty_bin").string());
    EXPECT_FALSE(InstallWallpaper(str("tansy.png")));
}

TEST_F(DesktopExtrasTest, TheMusicIsCopiedIntoTheMusicFolderOnceAndElseOntoTheDesktop)
{
    Strings();
    const TScopedEnv home("HOME", (mRoot / "home").string());
    const TScopedEnv config("XDG_CONFIG_HOME", (mRoot / "config").string());
    Write(mRoot / "config/user-dirs.dirs", "# written by the desktop\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    fs::create_directories(mRoot / "home/Tunes");
    fs::create_directories(mRoot / "home/Desktop");

    ASSERT_TRUE(InstallMusic());
    const fs::path copy = mRoot / "home/Tunes/Fryhaven Music";
    EXPECT_EQ(Read(copy / "menu.ogg"), "tune");
    EXPECT_EQ(Read(copy / "worlds/ship.ogg"), "shanty");

    // A copy already there is the player's: it stays as it is.
    Write(copy / "menu.ogg", "the player's own");
    Write(mRoot / "assets/audio/music/new.ogg", "new");
    EXPECT_TRUE(InstallMusic());
    EXPECT_EQ(Read(copy / "menu.ogg"), "the player's own");
    EXPECT_FALSE(fs::exists(copy / "new.ogg"));

    // Without a music folder the copy goes onto the desktop.
    fs::remove_all(mRoot / "home/Tunes");
    ASSERT_TRUE(InstallMusic());
    EXPECT_EQ(Read(mRoot / "home/Desktop/Fryhaven Music/menu.ogg"), "tune");
}

TEST_F(DesktopExtrasTest, NothingIsInstalledWithoutTheStringsOrAPlaceForTheCopy)
{
    const TScopedEnv home("HOME", (mRoot / "home").string());
    const TScopedEnv config("XDG_CONFIG_HOME", (mRoot / "config").string());
    fs::create_directories(mRoot / "home/Music");
    Strings(false);
    EXPECT_FALSE(InstallMusic()) << "no name for the copy";
    EXPECT_TRUE(fs::is_empty(mRoot / "home/Music"));

    Strings(true);
    fs::remove_all(mRoot / "home");
    EXPECT_FALSE(InstallMusic()) << "neither a music folder nor a desktop";
}

} // namespace
