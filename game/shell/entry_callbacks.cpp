// The entry callbacks: the game names itself, titles the window, sets the display and runs
// "scripts/mainloop.lua", which opens the first screen; events, updates and drawing go to the
// window manager. The game's own services come with the game shell.
#include "shell/entry_callbacks.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/button_ext.h"
#include "framework/cutscene_loop.h"
#include "fs/string_table.h"
#include "framework/loader.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "shell/cutscene_progress.h"
#include "shell/player_progress.h"
#include "render/renderer.h"
#include "ui/widgets/lua_console.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <memory>

using CV50::qnWriteDbg;
using CV50::str;
using CV50::TPlatform;
using CV50::TRenderer;
using CV50::TWindowManager;

namespace {

constexpr const char* QNGAMEHANDLE = "fryhaven-3";
constexpr const char* kMainLoop = "scripts/mainloop.lua";
constexpr unsigned kScreenWidth = 1024;
constexpr unsigned kScreenHeight = 768;
// UNSAFE by design of the file formats: this key ships with the game, so what it enciphers
// (preferences, hiscores) is obfuscated, not secured. It is never written to the debug output.
constexpr const char* ENCRYPTION_KEY = "mwzqtnrpKEXV";
constexpr const char* QNGAMEMODENAMES[] = {"fryhaven-3_story", "fryhaven-3_story_expert", "fryhaven-3_endless_easy",
                                           "fryhaven-3_endless_medium", "fryhaven-3_endless_hard"};
constexpr const char* QNGAMEMEDALNAMES[] = {
    "fryhaven-3_completed", "fryhaven-3_expert", "fryhaven-3_totalscore",
    "fryhaven-3_western",   "fryhaven-3_jungle", "fryhaven-3_tearoom",
    "fryhaven-3_kungfu",    "fryhaven-3_moon",   "fryhaven-3_superservice"};

// The developer's Lua console (it does nothing unless the developer turned it on).
std::unique_ptr<CV50::TLuaConsole> gLuaConsole;

void SetNumberedConfig(const char* key, const char* const* values, int count)
{
    for (int i = 0; i < count; ++i)
        TPlatform::SetConfig(str::getFormatted("%s%d", str(key), i + 1), str(values[i]));
}

// Stateless: reads the player data whenever it exists.
TPlayerProgressLink gPlayerProgress;
TCutsceneProgressLink gCutsceneProgress;

} // namespace

void qnPreInit()
{
    TPlatform::SetConfig(str(TPlatform::kGameName), str("fryhaven-3-collectors"));
    TPlatform::SetConfig(str(TPlatform::kSoftwareTextureCulling), str("1"));
    TPlatform::SetConfig(str(TPlatform::kVerboseDebug), str("0"));
    TPlatform::SetConfig(str("texturememorymax"), str("314572800"));
    TPlatform::SetConfig(str("memorymax"), str("314572800"));
    TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str(ENCRYPTION_KEY));
    TPlatform::SetConfig(str(TPlatform::kQNGameHandle), str(QNGAMEHANDLE));
    SetNumberedConfig(TPlatform::kQNGameModeName, QNGAMEMODENAMES, 5);
    SetNumberedConfig(TPlatform::kQNGameMedalName, QNGAMEMEDALNAMES, 9);
}

bool qnInit(const char*)
{
    // The title comes from the string table when there is one, else from the settings.
    TPlatform* platform = TPlatform::GetInstance();
    str title = TPlatform::GetConfig(str(TPlatform::kWindowTitle), str("Fryhaven"));
    if (platform && platform->IsStringTableLoaded())
        title = platform->GetStringTable()->GetString(str(TPlatform::kWindowTitle));
    TPlatform::SetConfig(str(TPlatform::kWindowTitle), title);

    if (TRenderer* renderer = TRenderer::GetInstance()) {
        renderer->SetOption(str("new_subtractive"), str("1"));
        renderer->SetOption(str("new_render_blend"), str("1"));
        renderer->SetOption(str("texture_rectangle"), str("1"));
        renderer->SetOption(str("fps"), str("0"));
    }
    TShellLinks::SetPlayerProgress(&gPlayerProgress);
    TCutsceneLoop::SetProgress(&gCutsceneProgress);
    TResourceManager* resources = TResourceManager::Create();
    // The game's one size; the letterbox fits it to any screen.
    if (platform)
        platform->SetDisplay(kScreenWidth, kScreenHeight, false, true, 0);
    TUtils::Create();
    TAudioManager::Create();
    TSpriteHolder::Create();
    resources->LoadMenuScene();

    // The first screen: without it there is no game to play.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (windows) {
        windows->AddWindowType(str("Loader"), TFHLoader::ClassId(), &TFHLoaderDynamicCreate);
        windows->AddWindowType(str("StartLoader"), TFHStartLoader::ClassId(), &TFHStartLoaderDynamicCreate);
        windows->AddWindowType(str("CutsceneWindow"), TCutsceneLoop::ClassId(), &TCutsceneLoopDynamicCreate);
        windows->AddWindowType(str("TButtonHand"), TButton_ext::ClassId(), &TButton_extDynamicCreate);
    }
    if (!windows || !windows->GetScript() || !windows->GetScript()->RunScript(str(kMainLoop))) {
        qnWriteDbg(str::getFormatted("ERROR: The game cannot start: %s is missing or failed.", str(kMainLoop)));
        return false;
    }
    gLuaConsole = std::make_unique<CV50::TLuaConsole>();
    gLuaConsole->Init(kScreenWidth, kScreenHeight);
    return true;
}

bool qnEvent(const CV50::TEvent& event)
{
    // A close request asks to quit; the windows still see it.
    if (event.mType == CV50::TEvent::kCloseRequest)
        TPlatform::GetInstance()->Exit(0);
    if (gLuaConsole && gLuaConsole->HandleEvent(event))
        return true;
    if (TWindowManager* windows = TWindowManager::GetInstance())
        windows->HandleEvent(&event);
    return true;
}

void qnDraw()
{
    if (TWindowManager* windows = TWindowManager::GetInstance())
        windows->DrawStack();
}

void qnUpdate(float seconds)
{
    if (TWindowManager* windows = TWindowManager::GetInstance())
        windows->Update(seconds);
}

void qnShutDown()
{
    gLuaConsole.reset();
    TSpriteHolder::Delete();
    TAudioManager::Delete();
    TResourceManager::Delete();
    TUtils::Delete();
    TShellLinks::SetPlayerProgress(nullptr);
    TCutsceneLoop::SetProgress(nullptr);
}
