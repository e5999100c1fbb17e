// The loading windows in the running program: the engine's services, the display and the
// game's entry callbacks, with our loader scripts and progress bar over a resources folder
// of the test's own. Frames are read back from the window: the bar grows while a folder loads
// in slices, is full on one frame and the target screen shows on the next. Also the start-up
// loader, the load part 2 hand-over per world, and bad content and load parts.
#include "shell_test_support.h"

#include "app/bootstrapper.h"
#include "framework/loader.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "platform/platform_test_support.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/gl/gl_lock.h"
#include "render/texture.h"
#include "script/script.h"
#include "shell/user_data.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <GL/gl.h>
#include <lua.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// Where the bar of our loader.lua lies: centred on (512, 600), 400 by 48 pixels, its groove
// from x 336 to 688 and y 590 to 606; row 598 crosses the fill's bright part.
constexpr int kLoaderBarRow = 598;
constexpr int kLoaderGrooveLeft = 337, kLoaderGrooveRight = 687;

void LoaderWrite(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct LoaderPixel {
    int r, g, b;
};

} // namespace

class LoaderScreenTest : public platformtest::ScratchHomeTest {
protected:
    void SetUp() override
    {
        platformtest::ScratchHomeTest::SetUp();
        mAssets = mRoot / "resources/assets";
        const std::filesystem::path built = std::filesystem::path(FRYHAVEN_RESOURCES) / "assets";
        for (const char* name : {"scripts/loader.lua", "scripts/start_loader.lua", "ui/surfaces/timer.png",
                                 "ui/surfaces/timer.xml", "ui/empty.png", "ui/empty_a.png", "ui/empty_a.xml",
                                 "fonts/vagrounded.mvec", "strings.xml", "pirate_ship/background.png"}) {
            std::filesystem::create_directories((mAssets / name).parent_path());
            std::filesystem::copy_file(built / name, mAssets / name);
        }
        // The folder the menu list loads: enough small pictures for several slices.
        std::filesystem::create_directories(mAssets / "map");
        for (int i = 0; i < 40; ++i)
            std::filesystem::copy_file(built / "ui/empty.png", mAssets / ("map/p" + std::to_string(100 + i) + ".png"));
        // The screens the loader hands over to; each names itself in a global.
        const char* screen = "MakeDialog { Bitmap { name = 'bg', image = 'pirate_ship/background', x = 0, y = 0 } }\n"
                             "gOpened = '%s'\n";
        for (const auto& [file, tag] : {std::pair{"scripts/target.lua", "menu"},
                                        {"scripts/pirate_ship/ps_game_loop.lua", "pirate_ship"},
                                        {"scripts/log_ride/lr_game_loop.lua", "worlds"}}) {
            char text[256];
            std::snprintf(text, sizeof text, screen, tag);
            LoaderWrite(mAssets / file, text);
        }
    }

    void TearDown() override
    {
        if (mStarted) {
            mBoot.GetPlatformData()->HandleAppShutdown();
            TUserData::Delete();
            mBoot.DestroyServices();
        }
        TDisplay::DestroyInstance();
        gGameRoutines = GameRoutines();
        platformtest::ScratchHomeTest::TearDown();
    }

    // Starts the program whose first screen sets the load part and swaps to the loader (or,
    // with a negative part, opens the start-up loader as a dialog).
    void StartProgram(int loadPart, int world = 1, int levelInWorld = 1)
    {
        const std::string first =
            loadPart >= 0 ? "SetLoadPart(" + std::to_string(loadPart) + ")\nSwapToModal('scripts/loader.lua')\n"
                          : "DoModal('scripts/start_loader.lua')\ngStartClosed = true\n";
        LoaderWrite(mAssets / "scripts/first.lua", first);
        LoaderWrite(mAssets / "scripts/mainloop.lua",
                    "function QuitToMainMenu() SwapToModal('scripts/target.lua') end\n"
                    "function CreateScenes() gScenesCreated = true end\n"
                    "return function() DoModal('scripts/first.lua') end\n");
        shelltest::UseGameEntryCallbacks();
        ASSERT_TRUE(TDisplay::GetInstance()->OpenWindow());
        mBoot.AssembleServices();
        mStarted = true;
        ASSERT_TRUE(mBoot.GetPlatformData()->HandleAppStartup());
        // The settings made the player data; the loader reads the world when it hands over.
        ASSERT_NE(TUserData::GetInstance(), nullptr);
        TUserData::GetInstance()->SetCurrLevelNum(unsigned(world - 1) * 10 + unsigned(levelInWorld));
        // Each slice sees 30 ms pass per resource: three resources a slice.
        TResourceManager::GetInstance()->SetTimeSource([this] { return mSliceClock += 30; });
    }

    // One frame of the program: update, draw, the bar's row read back, the buffers swapped.
    std::vector<LoaderPixel> Frame()
    {
        TPlatformData* data = mBoot.GetPlatformData();
        data->HandleFrameUpdate(1.0f / 60.0f);
        data->HandleFrameDraw();
        TDisplay* display = TDisplay::GetInstance();
        std::vector<unsigned char> row(1024 * 4);
        // The loader thread uploads meanwhile: the read holds the GL lock as the program's calls do.
        if (THoldMutex gl(qnGLLock()); display->MakeGLContextCurrent()) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 768 - 1 - kLoaderBarRow, 1024, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
            TDisplay::ReleaseCurrentGLContext();
        }
        display->SwapBuffers();
        std::vector<LoaderPixel> pixels;
        for (size_t i = 0; i < 1024; ++i)
            pixels.push_back({row[i * 4], row[i * 4 + 1], row[i * 4 + 2]});
        return pixels;
    }

    // How many pixels of the groove show the bar's tomato red; -1 when the row is not the
    // loader's (no black beside the bar).
    static int FilledWidth(const std::vector<LoaderPixel>& row)
    {
        if (row[100].r + row[100].g + row[100].b > 30)
            return -1;
        int filled = 0;
        for (int x = kLoaderGrooveLeft; x <= kLoaderGrooveRight; ++x)
            if (row[size_t(x)].r > 150 && row[size_t(x)].g < 130 && row[size_t(x)].b < 110)
                ++filled;
        return filled;
    }

    // A global of the screens' script as text ("nil" when unset).
    static std::string LuaGlobal(const char* name)
    {
        lua_State* L = TWindowManager::GetInstance()->GetScript()->GetState();
        lua_getglobal(L, name);
        std::string value = lua_isnil(L, -1)       ? "nil"
                            : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_isstring(L, -1)  ? lua_tostring(L, -1)
                                                   : lua_typename(L, lua_type(L, -1));
        lua_pop(L, 1);
        return value;
    }

    std::filesystem::path mAssets;
    TBootstrapper mBoot;
    bool mStarted = false;
    uint32_t mSliceClock = 0;
};

TEST_F(LoaderScreenTest, TheBarGrowsWhileAFolderLoadsThenTheTargetScreenOpens)
{
    StartProgram(TUtils::kLoadMainMenu);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> widths;
    for (int frame = 0; frame < 40 && LuaGlobal("gOpened") == "nil"; ++frame)
        widths.push_back(FilledWidth(Frame()));
    ASSERT_EQ(LuaGlobal("gOpened"), "menu") << "the loader handed over to the main menu";

    // The frame that started the menu drew it; the one before showed the full bar.
    ASSERT_GE(widths.size(), 6u);
    EXPECT_LE(widths.back(), 0) << "no bar on the target screen";
    widths.pop_back();
    EXPECT_GT(widths.back(), 340) << "full";
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GE(widths[i], widths[i - 1]) << "frame " << i;
    EXPECT_LT(widths.front(), 60) << "three of some forty pictures after the first slice";
    EXPECT_GT(std::count_if(widths.begin(), widths.end(), [](int w) { return w > 60 && w < 300; }), 5)
        << "several frames in between";
    TResourceManager* resources = TResourceManager::GetInstance();
    EXPECT_TRUE(resources->GetQueue().empty());
    EXPECT_TRUE(bool(resources->GetLoadTargetMap().GetTexture<TTexture>(str("map/p139"))));

    // The load part is spent, and the loader's global went with it.
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kNoLoadPart);
    EXPECT_FALSE(TUtils::GetInstance()->GetConfirmExitCanShow());
    Frame();
    EXPECT_EQ(LuaGlobal("SetProgress"), "nil");

    // Empty names give the engine's empty pictures.
    EXPECT_TRUE(bool(resources->GetTexture(str())));
    EXPECT_TRUE(bool(resources->GetAnimTexture(str())));

    // Progress on an animated sprite: the last frame from p = 1 on.
    std::shared_ptr<TAnimatedSprite> bar = TAnimatedSprite::Create(0);
    bar->SetTexture(resources->GetAnimTexture(str("ui/surfaces/timer"), true));
    ASSERT_EQ(bar->GetNumFrames(), 21);
    for (const auto& [p, frame] : {std::pair{0.0f, 0}, {0.5f, 10}, {0.99f, 19}, {1.0f, 20}, {3.0f, 20}, {-1.0f, 0}}) {
        TUtils::SetAnimProgress(bar.get(), p);
        EXPECT_EQ(bar->GetCurrentFrame(), frame) << p;
    }
}

// Load part 2 is the map's way to any level: it opens the loop of the world the player is in,
// the ship's or the restaurants'. The folder has no level files at all: the loader hands the
// level over all the same, without a word of its own, as every level start judges its level as
// it starts (LevelStartScreenTest).
struct LoaderWorldCase {
    int mWorld;
    int mLevel; // within the world
    const char* mOpened;
};

class LoaderWorldTest : public LoaderScreenTest, public ::testing::WithParamInterface<LoaderWorldCase> {};

TEST_P(LoaderWorldTest, LoadPartTwoOpensTheLoopOfTheCurrentWorld)
{
    testing::internal::CaptureStderr();
    StartProgram(TUtils::kLoadLevel, GetParam().mWorld, GetParam().mLevel);
    if (HasFatalFailure()) {
        testing::internal::GetCapturedStderr();
        return;
    }
    for (int frame = 0; frame < 40 && LuaGlobal("gOpened") == "nil"; ++frame)
        Frame();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LuaGlobal("gOpened"), GetParam().mOpened);
    EXPECT_EQ(output.find("ERROR: config/levels/pack"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, LoaderWorldTest,
    ::testing::Values(LoaderWorldCase{1, 1, "pirate_ship"}, LoaderWorldCase{1, 2, "pirate_ship"},
                      LoaderWorldCase{4, 1, "worlds"}),
    [](const auto& info) { return "world" + std::to_string(info.param.mWorld) + "_level" + std::to_string(info.param.mLevel); });

TEST_F(LoaderScreenTest, TheStartLoaderBuildsTheMenuScenesAndCloses)
{
    StartProgram(-1);
    ASSERT_FALSE(HasFatalFailure());
    for (int frame = 0; frame < 40 && LuaGlobal("gStartClosed") == "nil"; ++frame)
        Frame();
    EXPECT_EQ(LuaGlobal("gScenesCreated"), "true");
    EXPECT_EQ(LuaGlobal("gStartClosed"), "true");
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kNoLoadPart) << "the start loader has no load part";
}

TEST_F(LoaderScreenTest, BadContentAndLoadPartsWithoutAScreenAreReported)
{
    // A queued folder with a broken picture, a broken animation and a broken document.
    LoaderWrite(mAssets / "map/bad.png", "not a picture");
    LoaderWrite(mAssets / "map/bad_anim.png", "not a picture either");
    LoaderWrite(mAssets / "map/bad_anim.xml", "<sequence name=\"bad_anim\"><img name=\"bad_anim\"/></sequence>");
    LoaderWrite(mAssets / "map/bad_doc.xml", "<unclosed>");
    testing::internal::CaptureStderr();
    StartProgram(TUtils::kLoadHiscores); // no hiscore screen in this folder
    std::vector<int> widths;
    for (int frame = 0; frame < 30; ++frame)
        widths.push_back(FilledWidth(Frame()));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("ERROR: XML file map/bad_doc.xml"), std::string::npos) << output;
    EXPECT_NE(output.find("scripts/hiscore.lua"), std::string::npos) << output;
    EXPECT_GT(widths.back(), 340) << "loading still reaches 100 %";
    EXPECT_EQ(TUtils::GetInstance()->GetLoadPart(), TUtils::kNoLoadPart);

    // A part with no screen at all: one error, and the loader stays.
    testing::internal::CaptureStderr();
    TUtils::GetInstance()->SetLoadPart(42);
    TWindowManager::GetInstance()->GetScript()->DoLuaString(str("SwapToModal('scripts/loader.lua')"));
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    const std::string none = testing::internal::GetCapturedStderr();
    // The broken picture was loaded for the screen that is left, and nothing asked for it: it is
    // named as that screen is left, once.
    EXPECT_EQ(output.find("map/bad\""), std::string::npos) << output;
    EXPECT_NE(none.find("ERROR: picture \"map/bad\": not a PNG file"), std::string::npos) << none;
    EXPECT_EQ(none.find("map/bad\""), none.rfind("map/bad\"")) << none;
    EXPECT_NE(none.find("ERROR: Load part 42 has no screen to start."), std::string::npos) << none;
    EXPECT_EQ(none.find("ERROR: Load part 42", none.find("ERROR: Load part 42") + 1), std::string::npos)
        << "reported once";
    EXPECT_GT(FilledWidth(Frame()), 340);
}
