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
        // The levels of world 4 and their walk grid (its second level seats a guest off the
        // grid, its third one where the heroine finds no way, its fourth one's guest orders what
        // no kitchen of the world makes); world 3 has none yet, world 5's pack does not parse,
        // world 6's first level brings a guest of colour 0 and world 2 has no walk grid.
        const char* levels = "<levels><level1 level_time=\"10\" goal=\"10\" expert=\"20\" apprentice_points=\"999999\">"
                             "<places><place x=\"1\" y=\"1\"/></places>"
                             "<line1><customer1 color=\"%d\" count=\"1\" order_1=\"5\"/></line1></level1>"
                             "<level2 level_time=\"10\" goal=\"10\" expert=\"20\" apprentice_points=\"0\">"
                             "<places><place x=\"1\" y=\"1\"/><place x=\"5\" y=\"5\"/></places>"
                             "<line1><customer1 color=\"1\" count=\"1\" order_1=\"5\"/></line1></level2>"
                             "<level3 level_time=\"10\" goal=\"10\" expert=\"20\" apprentice_points=\"0\">"
                             "<places><place x=\"60\" y=\"40\"/></places>"
                             "<line1><customer1 color=\"1\" count=\"1\" order_1=\"5\"/></line1></level3>"
                             "<level4 level_time=\"10\" goal=\"10\" expert=\"20\" apprentice_points=\"0\">"
                             "<places><place x=\"1\" y=\"1\"/></places>"
                             "<line1><customer1 color=\"1\" count=\"1\" order_1=\"99\"/></line1></level4></levels>\n";
        for (const auto& [world, colour] : {std::pair{2, 1}, {4, 1}, {6, 0}}) {
            char text[2048];
            std::snprintf(text, sizeof text, levels, colour);
            LoaderWrite(mAssets / ("config/levels/pack" + std::to_string(world) + ".xml"), text);
        }
        LoaderWrite(mAssets / "config/levels/pack5.xml", "<levels><level1 level_time=\"10\"></levels>\n");
        // The ship's levels: the first plays; the others lack the goal, seats, guests and cars or
        // the level itself (level 6), bring a group of a billion or order what the ship's kitchen
        // does not make (level 7), and stay on the loader.
        const std::string seat = "<places><place x=\"1\" y=\"1\"/></places>";
        const std::string guest = "<line1><customer1 color=\"1\" count=\"1\" order_1=\"5\"/></line1>";
        const std::string timed = " level_time=\"10\" apprentice_points=\"0\"";
        LoaderWrite(mAssets / "config/levels/pack1.xml",
                    "<levels><level1" + timed + " goal=\"10\" expert=\"20\">" + seat + guest + "</level1>"
                    "<level2" + timed + " expert=\"20\">" + seat + guest + "</level2>"
                    "<level3" + timed + " goal=\"10\" expert=\"20\">" + guest + "</level3>"
                    "<level4" + timed + " goal=\"10\" expert=\"20\">" + seat + "</level4>"
                    "<level5" + timed + " goal=\"10\" expert=\"20\">" + seat +
                    "<line1><customer1 color=\"1\" count=\"1000000000\" order_1=\"5\"/></line1></level5>"
                    "<level7" + timed + " goal=\"10\" expert=\"20\">" + seat +
                    "<line1><customer1 color=\"1\" count=\"1\" order_1=\"26\"/></line1></level7></levels>\n");
        // The walk grids: a way from the seat at (1, 1) down column 1 and along row 15 past every
        // heroine's start, and (60, 40) walkable but cut off.
        std::string floor = "<path><p x=\"60\" y=\"40\"/>";
        for (int y = 1; y < 15; ++y)
            floor += "<p x=\"1\" y=\"" + std::to_string(y) + "\"/>";
        for (int x = 0; x <= 30; ++x)
            floor += "<p x=\"" + std::to_string(x) + "\" y=\"15\"/>";
        for (int world : {1, 4, 5, 6})
            LoaderWrite(mAssets / ("config/levels/path" + std::to_string(world) + ".xml"), floor + "</path>\n");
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
// the ship's or the restaurants', once the level can be played from its pack and walk grid; otherwise the
// loader stays ("nil"), saying so in one "ERROR: " line that names the file, level and element. A
// level without seats, guests or orders its world knows could never be played to its end.
struct LoaderWorldCase {
    int mWorld;
    int mLevel; // within the world
    const char* mOpened;
    const char* mError; // empty: no error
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
    const std::string error = GetParam().mError;
    if (error.empty()) {
        EXPECT_EQ(output.find("ERROR: config/levels/"), std::string::npos) << output;
    } else {
        const size_t at = output.find(error);
        EXPECT_NE(at, std::string::npos) << output;
        EXPECT_EQ(output.find("ERROR: config/levels/", at + 1), std::string::npos) << "one line: " << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, LoaderWorldTest,
    ::testing::Values(
        LoaderWorldCase{1, 1, "pirate_ship", ""}, LoaderWorldCase{4, 1, "worlds", ""},
        LoaderWorldCase{1, 2, "nil", "ERROR: config/levels/pack1.xml: level 2: level2/goal: no score above 0"},
        LoaderWorldCase{1, 3, "nil", "ERROR: config/levels/pack1.xml: level 3: level3/places: no seat"},
        LoaderWorldCase{1, 4, "nil",
                        "ERROR: config/levels/pack1.xml: level 4: level4/line1: no guest on lines 1 to 6 and no car on "
                        "line 7"},
        LoaderWorldCase{1, 5, "nil",
                        "ERROR: config/levels/pack1.xml: level 5: level5/line1/customer1: count 1000000000 is not 1 or 2"},
        LoaderWorldCase{1, 6, "nil", "ERROR: config/levels/pack1.xml: level 6: level6: missing"},
        LoaderWorldCase{1, 7, "nil",
                        "ERROR: config/levels/pack1.xml: level 7: level7/line1/customer1/order_1: order 26 is no order "
                        "of world 1"},
        LoaderWorldCase{3, 1, "nil", "ERROR: config/levels/pack3.xml: level 1: levels: the pack is missing"},
        LoaderWorldCase{5, 1, "nil", "ERROR: config/levels/pack5.xml: level 1: levels: the pack is missing, does not parse"},
        LoaderWorldCase{6, 1, "nil", "ERROR: config/levels/pack6.xml: level 1: level1/line1/customer1: color 0 is not 1 to 5"},
        LoaderWorldCase{2, 1, "nil", "ERROR: config/levels/path2.xml: level 1: path: the walk grid is missing"},
        LoaderWorldCase{4, 2, "nil",
                        "ERROR: config/levels/pack4.xml: level 2: level2/places/place[2]: cell 5 5 is not walkable in "
                        "config/levels/path4.xml"},
        LoaderWorldCase{4, 3, "nil",
                        "ERROR: config/levels/pack4.xml: level 3: level3/places/place[1]: cell 60 40 has no route from "
                        "the heroine's start 26 15 in config/levels/path4.xml"},
        LoaderWorldCase{4, 4, "nil",
                        "ERROR: config/levels/pack4.xml: level 4: level4/line1/customer1/order_1: order 99 is no order "
                        "of world 4"},
        LoaderWorldCase{4, 5, "nil", "ERROR: config/levels/pack4.xml: level 5: level5: missing"}),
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
    EXPECT_NE(output.find("map/bad.png"), std::string::npos) << output;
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
    EXPECT_NE(none.find("ERROR: Load part 42 has no screen to start."), std::string::npos) << none;
    EXPECT_EQ(none.find("ERROR: Load part 42", none.find("ERROR: Load part 42") + 1), std::string::npos)
        << "reported once";
    EXPECT_GT(FilledWidth(Frame()), 340);
}
