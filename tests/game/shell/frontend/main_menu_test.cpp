// The main menu in the running program: the engine's services, the display and the game's
// entry callbacks over the built content, with our mainloop.lua, menu.lua and loader scripts.
// The screens the menu leads to are stand-ins that name themselves. The interface timer runs on
// test clocks that move 1/60 s a frame, so the scenes play the same on every run; the menu at
// rest is compared with a golden picture.
#include "shell/frontend/main_menu.h"

#include "app/bootstrapper.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/platform.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/utils.h"
#include "game/shell/shell_test_support.h"
#include "main/entry_callbacks.h"
#include "platform/display.h"
#include "platform/game_routines.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "shell/frontend/menu_scene.h"
#include "shell/settings.h"
#include "shell/user_data.h"
#include "support/golden_picture.h"
#include "support/held_process_clock.h"
#include "support/shown_frame.h"
#include "ui/modal_window.h"
#include "ui/screen.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace CV50;

namespace {

constexpr int kMenuFrameMs = 1000 / 60;
const char* const kMenuButtons[] = {"changeplayer", "gamemode1",  "gamemode2", "moregames", "strategyguide",
                                "highscores",   "medals",     "help",      "options",   "quit"};

// The choice of player as a stand-in: it creates the player the test names (none for an empty
// name) and closes.
constexpr const char* kMenuChoosePlayer = "if gTestPlayer and gTestPlayer ~= '' then CreateNewUser(gTestPlayer) end\n"
                                      "MakeDialog { Window { name = 'chooseplayer', x = 0, y = 0, w = 10, h = 10 } }\n"
                                      "CloseWindow()\n";
// A screen that names itself; the restaurant choice then waits for its messages.
constexpr const char* kMenuScreen = "MakeDialog { Window { name = '%s', x = 0, y = 0, w = 10, h = 10 } }\n"
                                "gOpened = '%s'\n";
// Its loop ends when its dialog is taken down, handing the close message back to the screen below.
constexpr const char* kMenuWaiting = "local depth = GetWindowDepth()\n"
                                 "while true do local m = WaitForMessage()\n"
                                 "  if GetWindowDepth() < depth then if m then table.insert(gMessageQueue, m) end return end\n"
                                 "  gLastMessage = m and m.name end\n";

void MenuWriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string MenuScreen(const char* name)
{
    char text[512];
    std::snprintf(text, sizeof text, kMenuScreen, name, name);
    return text;
}

class MainMenuTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        ScratchHomeTest::SetUp();
        mAssets = mRoot / "resources/assets";
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        // The built content, with the scripts and the menu's configuration as copies the test
        // may add to.
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (name == "scripts" || name == "config")
                std::filesystem::copy(entry.path(), mAssets / name, std::filesystem::copy_options::recursive);
            else if (entry.is_directory())
                std::filesystem::create_directory_symlink(entry.path(), mAssets / name);
            else
                std::filesystem::create_symlink(entry.path(), mAssets / name);
        }
        MenuWriteFile(mAssets / "scripts/chooseplayer.lua", kMenuChoosePlayer);
        MenuWriteFile(mAssets / "scripts/chooserestaurant.lua", MenuScreen("chooserestaurant") + kMenuWaiting);
        MenuWriteFile(mAssets / "scripts/cutscenes.lua", MenuScreen("cutscenes"));
    }

    void TearDown() override
    {
        if (mStarted) {
            mBoot.GetPlatformData()->HandleAppShutdown();
            mBoot.DestroyServices();
        }
        TPlatform::SetConfig(str(TPlatform::kCheatMode), str("0"));
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str(""));
        TDisplay::DestroyInstance();
        mHeldClock.reset();
        gGameRoutines = GameRoutines();
        ScratchHomeTest::TearDown();
    }

    // Starts the program; the stand-in choice of player creates the named player.
    void Start(const std::string& player = "Tansy")
    {
        MenuWriteFile(mAssets / "scripts/test_player.lua", "gTestPlayer = '" + player + "'\n");
        gGameRoutines.initFn = qnInit;
        gGameRoutines.eventFn = qnEvent;
        gGameRoutines.drawFn = qnDraw;
        gGameRoutines.updateFn = qnUpdate;
        gGameRoutines.shutDownFn = qnShutDown;
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str("menuTestKey"));
        // The process's clock stands at the frames' time too: a clock the timers run on reads
        // no wall time that passes between two frames on a busy machine.
        mHeldClock.emplace();
        mDisplay = TDisplay::GetInstance();
        ASSERT_TRUE(mDisplay->OpenWindow());
        mBoot.AssembleServices();
        mStarted = true;
        mBoot.GetWindowManager()->GetScript()->RunScript(str("scripts/test_player.lua"));
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
        // The utilities again, on clocks the frames move (the menu reads them each frame).
        TUtils::Create([this] {
            mClocks.push_back(TClock::Create());
            return mClocks.back();
        });
    }

    // One frame as the program makes it, 1/60 s later on the timers' clocks; undrawn, it moves
    // the menu on without drawing it.
    void Frame(bool drawn = true)
    {
        ++mFrames;
        mHeldClock->At(unsigned(mFrames * kMenuFrameMs));
        for (const auto& clock : mClocks)
            clock->SetTime(unsigned(mFrames * kMenuFrameMs));
        mBoot.GetPlatformData()->HandleFrameUpdate(float(kMenuFrameMs) / 1000.0f);
        if (drawn)
            mBoot.GetPlatformData()->HandleFrameDraw();
    }

    TMainMenu* Menu()
    {
        return TWindow::GetCast<TMainMenu>(mBoot.GetWindowManager()->GetScreen()->GetChildWindow(str("mainmenu"), -1));
    }

    // Frames until the start scene has played (the start loader first, when it opens); only the
    // frame at rest is drawn.
    TMainMenu* MenuAtRest()
    {
        for (int i = 0; i < 600; ++i) {
            Frame(false);
            TMainMenu* menu = Menu();
            if (menu && !menu->GetStartScene() && menu->GetMainScene()) {
                mBoot.GetPlatformData()->HandleFrameDraw();
                return menu;
            }
        }
        return nullptr;
    }

    TWindow* Child(const char* name)
    {
        TMainMenu* menu = Menu();
        return menu ? menu->GetChildWindow(str(name), -1) : nullptr;
    }
    bool Flag(const char* name, uint32_t flag)
    {
        TWindow* window = Child(name);
        return window && (window->GetFlags() & flag) != 0;
    }
    bool Shown(const char* name) { return Flag(name, TWindow::kWindowVisible); }
    bool TopHas(const char* name)
    {
        TModalWindow* top = mBoot.GetWindowManager()->GetTopModalWindow();
        return top && top->GetChildWindow(str(name), -1);
    }

    // A global of the screens' script as text, or the result of calling it with the argument.
    std::string Lua(const char* name, const char* argument = nullptr)
    {
        lua_State* L = mBoot.GetWindowManager()->GetScript()->GetState();
        const int top = lua_gettop(L);
        lua_getglobal(L, name);
        if (argument) {
            lua_pushstring(L, argument);
            if (lua_pcall(L, 1, 1, 0) != 0)
                lua_pushnil(L);
        }
        std::string value = lua_isnil(L, -1) ? "nil" : lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, top);
        return value;
    }
    void Run(const std::string& text) { mBoot.GetWindowManager()->GetScript()->DoLuaString(str(text.c_str())); }

    void Key(int code) { shelltest::PressKey(code); }

    std::filesystem::path mAssets;
    TBootstrapper mBoot;
    TDisplay* mDisplay = nullptr;
    bool mStarted = false;
    std::vector<std::shared_ptr<TClock>> mClocks;
    int mFrames = 0;
    std::optional<testsupport::HeldProcessClock> mHeldClock;
};

TEST_F(MainMenuTest, TheGreetingAndTheExpertStoryFollowThePlayer)
{
    Start("");
    ASSERT_FALSE(HasFatalFailure());
    TMainMenu* menu = MenuAtRest();
    ASSERT_NE(menu, nullptr) << "the menu opens even when no player was made";
    for (const char* name : {"welcome", "welcome_shadow", "changeplayer", "gamemode2"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(Shown("gamemode1"));

    TSettings::GetInstance()->CreateNewUser(str("Tansy's Cafe"));
    struct Case {
        int mode;
        unsigned high;
        bool expert;
    } cases[] = {{0, 0, false}, {0, 10, false}, {0, 11, true}, {0, 61, true}, {1, 0, true}};
    for (Case const& c : cases) {
        TUserData* player = TUserData::GetInstance();
        player->mGameMode = c.mode;
        player->SetHighLevelNum(c.high, true, false);
        Run("SetWelcomeName()");
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", highest level " << c.high);
        EXPECT_EQ(Shown("gamemode2"), c.expert);
        EXPECT_TRUE(Shown("welcome") && Shown("welcome_shadow") && Shown("changeplayer"));
        EXPECT_EQ(Lua("GetLabel", "welcome"), "<center><outline color='5a3418' size='3'>Welcome, Tansy's Cafe!</outline></center>");
    }
}

TEST_F(MainMenuTest, TheFirstMenuLoadsBehindTheStartLoaderLaterOnesBuildTheirScenesAtOnce)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 60 && !TopHas("start_loader"); ++i)
        Frame();
    EXPECT_TRUE(TopHas("start_loader")) << "the first menu opens the start loader";
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetStartScene(), nullptr) << "the loader builds the scenes once it is done";
    ASSERT_NE(MenuAtRest(), nullptr);
    EXPECT_FALSE(TopHas("start_loader"));

    // The way back to the main menu from anywhere: every dialog goes, the main loop opens the
    // menu again, and this one builds its scenes in its first frame.
    Run("QuitToMainMenu()");
    bool loader = false;
    for (int i = 0; i < 10 && !(Menu() && Menu()->GetStartScene()); ++i) {
        Frame();
        loader = loader || TopHas("start_loader");
    }
    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(Menu()->GetStartScene(), nullptr);
    EXPECT_FALSE(loader);
}

TEST_F(MainMenuTest, TheButtonsWaitForTheStartSceneWhileTheGroupsSlideIn)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    TMainMenu* menu = nullptr;
    for (int i = 0; i < 300 && !(menu && menu->GetStartScene() && !TopHas("start_loader")); ++i) {
        Frame();
        menu = Menu();
    }
    ASSERT_TRUE(menu && menu->GetStartScene());
    const TRect rest{412, 268, 612, 332};
    std::vector<int> lefts;
    while (menu->GetStartScene()) {
        for (const char* name : kMenuButtons)
            ASSERT_FALSE(Flag(name, TWindow::kWindowEnabled)) << name << " in frame " << mFrames;
        lefts.push_back(Child("gamemode1")->GetWindowRect().left);
        Frame();
        ASSERT_LT(lefts.size(), 400u);
    }
    // Enabled in the frame the scene ended, everything at the place the script gave it.
    for (const char* name : kMenuButtons)
        EXPECT_TRUE(Flag(name, TWindow::kWindowEnabled)) << name;
    EXPECT_EQ(Child("gamemode1")->GetWindowRect().left, rest.left);
    EXPECT_EQ(Child("gamemode1")->GetWindowRect().top, rest.top);
    EXPECT_EQ(Child("quit")->GetWindowRect().left, 512);
    EXPECT_LT(*std::min_element(lefts.begin(), lefts.end()), -200) << "the story buttons come in from the left";
    EXPECT_LE(double(lefts.size()) * kMenuFrameMs, 2200.0 + kMenuFrameMs) << "the start scene lasts 2.2 s";
    EXPECT_TRUE(TUtils::GetInstance()->GetConfirmExitCanShow());
}

// A start scene of the test's own: the welcome group's holder, without a picture, at a position
// with fractions, moves 100 pixels to the right within a second.
TEST_F(MainMenuTest, AHolderCarriesItsWindowsByWholePixelsAndPutsThemBack)
{
    MenuWriteFile(mAssets / "config/curves/holder_test.xml",
              "<Curves folder_count=\"1\" count=\"0\"><Folder1 name=\"move\" folder_count=\"0\" count=\"1\">"
              "<Curve1 name=\"pos_x\" point_count=\"2\"><Point1 position=\"0 0\"/><Point2 position=\"1 100\"/>"
              "</Curve1></Folder1></Curves>");
    MenuWriteFile(mAssets / "config/menu/start_scene.ini", "[COMMON]\ntime = 2\n"
                                                       "[WELCOME]\nposition = \"0.7 -0.6\"\n"
                                                       "curve = config/curves/holder_test.xml\nfolder = move\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const TRect welcome{212, 220, 812, 260};
    TMainMenu* menu = nullptr;
    int sceneFrames = 0;
    std::map<int, int> shiftAt; // frame of the scene -> the text's shift
    for (int i = 0; i < 400; ++i) {
        Frame();
        menu = Menu();
        if (!menu || !menu->GetMainScene())
            continue;
        if (!menu->GetStartScene())
            break;
        shiftAt[++sceneFrames] = Child("welcome")->GetWindowRect().left - welcome.left;
        EXPECT_EQ(Child("welcome")->GetWindowRect().top, welcome.top) << "-0.6 truncates to 0";
        EXPECT_EQ(Child("welcome_shadow")->GetWindowRect().left - Child("welcome")->GetWindowRect().left, 2)
            << "the group moves as one";
    }
    ASSERT_GT(sceneFrames, 100);
    EXPECT_EQ(shiftAt[80], 100) << "past the curve's end: 100.7 pixels, the windows move 100";
    EXPECT_EQ(shiftAt[sceneFrames], 100);
    EXPECT_GT(shiftAt[30], 40);
    EXPECT_LT(shiftAt[30], 60);
    // The scene is gone: back where the script placed them.
    EXPECT_EQ(Child("welcome")->GetWindowRect().left, welcome.left);
    EXPECT_EQ(Child("gamemode1")->GetWindowRect().left, 412) << "the groups without a holder in the scene stay";
}

TEST_F(MainMenuTest, TheStoryLeadsToTheFirstComicOrTheRestaurantChoice)
{
    struct Case {
        int mode;
        unsigned high;
        int loadPart;
        const char* opened; // the screen on top afterwards
        int storyMode;
        bool comicSeen = false; // the first comic of the mode's story
    } cases[] = {
        {1, 0, TUtils::kNoLoadPart, "cutscenes", 0},
        {2, 0, TUtils::kNoLoadPart, "cutscenes", 1},
        {1, 5, TUtils::kLoadLevel, "chooserestaurant", 0},
        {3, 5, TUtils::kNoLoadPart, "chooserestaurant", 1},
        {0, 5, TUtils::kNoLoadPart, "mainmenu", 0},
        {4, 5, TUtils::kNoLoadPart, "mainmenu", 0},
        // A seen first comic is not shown again although no level has been played yet.
        {1, 0, TUtils::kLoadLevel, "chooserestaurant", 0, true},
        {2, 0, TUtils::kLoadLevel, "chooserestaurant", 1, true},
    };
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuAtRest(), nullptr);
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "SetGameMode(" << c.mode << ") at highest level " << c.high);
        TUserData* player = TUserData::GetInstance();
        for (int mode : {1, 0}) {
            TSettings::GetInstance()->SetCurrentGameMode(mode);
            player->SetHighLevelNum(c.high, true, false);
            if (c.comicSeen)
                player->ComicsShowed(1);
        }
        cDataContainer::GetInstance()->SetInt(str("current_cutscene"), 0);
        TUtils::GetInstance()->SetLoadPart(TUtils::kNoLoadPart);
        ASSERT_TRUE(Menu());
        Menu()->SetGameMode(c.mode);
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_TRUE(TopHas(c.opened));
        EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), c.loadPart) << "the loader spent its part";
        EXPECT_EQ(player->GetCurrGameMode(), c.storyMode);
        const bool comic = std::string(c.opened) == "cutscenes";
        EXPECT_EQ(cDataContainer::GetInstance()->GetInt(str("current_cutscene"), 0, contentNumber::kCutscene), comic ? 1 : 0);
        Run("QuitToMainMenu()");
        ASSERT_NE(MenuAtRest(), nullptr);
    }
}

TEST_F(MainMenuTest, TheStoryButtonOpensTheRestaurantChoiceWhoseScriptKeepsRunning)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuAtRest(), nullptr);
    TUserData::GetInstance()->SetHighLevelNum(5, true, false);
    Run("PostMessage(CreateNamedMessage(kButtonPress, 'gamemode1'))");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(TopHas("chooserestaurant"));
    EXPECT_EQ(Lua("gOpened"), "chooserestaurant");
    // Its script waits for its messages, in the screen coroutine.
    Run("PostMessage(CreateNamedMessage(kButtonPress, 'casual'))");
    Frame();
    EXPECT_EQ(Lua("gLastMessage"), "casual");
}

TEST_F(MainMenuTest, CheatKeysWorkOnlyInTheCheatMode)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuAtRest(), nullptr);
    Key('O');
    Frame();
    EXPECT_EQ(TUserData::GetInstance()->GetHighLevelNum(), 0u);
    EXPECT_FALSE(Shown("gamemode2"));

    TPlatform::SetConfig(str(TPlatform::kCheatMode), str("1"));
    Key('O');
    Frame();
    TUserData* player = TUserData::GetInstance();
    EXPECT_EQ(player->GetHighLevelNum(), 60u);
    EXPECT_EQ(player->mModes[1].mHighLevel, 60u);
    for (int world = 1; world <= 6; ++world)
        EXPECT_TRUE(player->IsWorldShowed(world)) << world;
    EXPECT_TRUE(Shown("gamemode2"));

    // R reads the scenes again and plays the start scene once more.
    Key('R');
    EXPECT_NE(Menu()->GetStartScene(), nullptr);
    EXPECT_FALSE(Flag("quit", TWindow::kWindowEnabled));
}

TEST_F(MainMenuTest, TheMenuAtRestLooksAsInTheGoldenPicture)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(MenuAtRest(), nullptr);
    // Three seconds into the looping scene (the frame that gets there; the first frames after
    // the loader may take a longer tick).
    for (int i = 0; i < 400 && Menu()->GetMainScene()->GetTime() < 3.0f; ++i)
        Frame(false);
    mBoot.GetPlatformData()->HandleFrameDraw();
    const testsupport::Picture shown = testsupport::ShownFrame(*mDisplay);
    const std::filesystem::path golden = std::filesystem::path(FRYHAVEN_FIXTURES) / "mainmenu/golden.png";
    if (testsupport::UpdatingGoldenPictures())
        testsupport::SavePng(shown, golden);
    EXPECT_LT(testsupport::DifferingShare(shown, testsupport::LoadPng(golden), 24), 0.002)
        << "compare the frame with " << golden;
}

} // namespace
