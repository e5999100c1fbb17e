// Fuzz target: the comics' and the main menu's scene files in the built content, as the cutscene
// player and the menu read them: the cutscene index ("config/cutscenes/cutscenes.ini"), the
// comics' scenes and the menu's two scenes. The input's first byte picks the file (for the index,
// also the comic it plays, 1 to 7; the authors' looping list is left out, as it rereads every
// file each frame it has no scene); the rest stands as that file. A scene is built and played on
// steps of a tenth of a second for at most six seconds, drawn at each step, stopped and played
// once more; the index is read by the cutscene window as the screen script sets it up, and the
// window plays a second and a half, moving on to the next scene every half second: no crash, no
// hang.
#include "framework/cutscene_loop.h"
#include "framework/data_container.h"
#include "framework/script_state.h"
#include "render/renderer.h"
#include "shell/frontend/menu_scene.h"
#include "shell/headless_game.h"
#include "sound/sound_manager.h"
#include "script/lua_value.h"
#include "ui/window_style.h"
#include "fuzz_built_world.h"
#include "kept_services.h"

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kIndex = "config/cutscenes/cutscenes.ini";
constexpr int kComics = 7;
constexpr float kStep = 0.1f;
constexpr int kSteps = 60;
constexpr int kLoopFrames = 90;
constexpr int kNextEvery = 30;

// The index first, then every comic's three scenes, then the menu's scenes.
std::vector<std::string> Files()
{
    std::vector<std::string> files = {kIndex};
    for (int comic = 1; comic <= kComics; ++comic)
        for (int scene = 1; scene <= 3; ++scene)
            files.push_back("config/cutscenes/cutscene" + std::to_string(comic) + "_" + std::to_string(scene) + ".ini");
    files.push_back("config/menu/main_scene.ini");
    files.push_back("config/menu/start_scene.ini");
    return files;
}

// Runs draw inside a frame of the renderer, as the window manager's drawing does.
template <class Draw>
void InFrame(Draw&& draw)
{
    CV50::TRenderer* renderer = CV50::TRenderer::GetInstance();
    if (!renderer || !renderer->BeginDraw())
        return;
    draw();
    renderer->EndDraw(false);
}

void Draw(TCutscene& scene)
{
    InFrame([&scene] {
        CV50::TBegin2d begin;
        scene.Draw();
    });
}

void PlayScene(TCutscene& scene)
{
    for (int step = 0; step < kSteps && !scene.Update(kStep); ++step)
        Draw(scene);
    scene.Stop();
    scene.Update(kStep);
    Draw(scene);
}

void PlayLoop(THeadlessGame& game, int cutscene)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(CV50::str("current_cutscene"), cutscene);
    // The window as the screen script makes it: its set-up reads the index.
    lua_State* L = GameScriptState();
    if (!L || luaL_dostring(L, "return {}") != 0)
        return;
    CV50::TLuaTable table(L);
    CV50::TWindowStyle style(&table);
    TCutsceneLoop loop;
    loop.Init(style);
    loop.PostChildrenInit(style);
    for (int frame = 0; frame < kLoopFrames; ++frame) {
        game.Frame();
        loop.OnTaskAnimate();
        InFrame([&loop] { loop.Draw(); });
        if (frame % kNextEvery == kNextEvery - 1)
            loop.Next();
    }
}

// What an input leaves sounding: the comics music the loop window starts and the scenes' sound
// effects. The sound thread streams every voice still sounding, and its allocations would land in
// the next input's count; libFuzzer would take them for a leak and run its costly leak pass.
void Silence(THeadlessGame& game)
{
    if (CV50::TSoundManager* sounds = CV50::TSoundManager::GetInstance())
        sounds->KillAllSounds(-1);
    game.ClearSounds();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    static const std::vector<std::string> files = Files();
    // The blackboard that names the comic to the loop window needs the preferences file: without
    // it the window would read comic 0 and play the authors' looping list.
    static THeadlessGame& game = fuzzkept::Keep(
        std::make_unique<THeadlessGame>(fuzzbuilt::Resources(), 7, THeadlessGame::ePlayerData::kPrefsFile));
    // Time runs as it does for the player, whose window has the focus.
    TCutsceneLoop::SetForegroundCheck([] { return true; });
    const std::string& file = files[data[0] % files.size()];
    const int cutscene = 1 + int(data[0] / files.size()) % kComics;
    fuzzbuilt::WithFile(file, data + 1, size - 1, [&file, cutscene] {
        const CV50::str name(file.c_str());
        if (file == kIndex)
            PlayLoop(game, cutscene);
        else if (file.rfind("config/menu/", 0) == 0)
            PlayScene(*std::make_unique<TMenuScene>(name, nullptr));
        else
            PlayScene(*std::make_unique<TCutscene>(name));
        Silence(game);
    });
    return 0;
}
