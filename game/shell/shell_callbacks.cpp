// The shell's side of the entry callbacks: the game names itself, then creates its services in
// order, opens the display as the settings say, registers the window types it is handed and
// runs "scripts/mainloop.lua", which opens the first screen. Focus, fullscreen and Escape events
// open or resume the pause dialog of the running game window; everything goes on to the window
// manager. At the end the player's progress is saved and the services are deleted in order.
#include "shell/shell_callbacks.h"

#include "core/debug.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/cutscene_loop.h"
#include "framework/resource_manager.h"
#include "framework/sprite_holder.h"
#include "framework/utils.h"
#include "fs/string_table.h"
#include "render/renderer.h"
#include "shell/cutscene_progress.h"
#include "shell/metrics.h"
#include "shell/player_progress.h"
#include "shell/settings.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/widgets/button.h"
#include "ui/widgets/lua_console.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <cstring>
#include <memory>

using CV50::qnWriteDbg;
using CV50::str;
using CV50::TEvent;
using CV50::TPlatform;
using CV50::TRenderer;
using CV50::TWindowManager;

namespace {

constexpr const char* QNGAMEHANDLE = "fryhaven-3";
constexpr const char* kMainLoop = "scripts/mainloop.lua";
// UNSAFE by design of the file formats: this key ships with the game, so what it enciphers
// (preferences, hiscores) is obfuscated, not secured. It is never written to the debug output.
constexpr const char* ENCRYPTION_KEY = "mwzqtnrpKEXV";

// The developer's Lua console (it does nothing unless the developer turned it on).
constexpr unsigned kConsoleWidth = 768;
constexpr unsigned kConsoleHeight = 576;
std::unique_ptr<CV50::TLuaConsole> gLuaConsole;

void SetNumberedConfig(const char* key, const char* const* values, int count)
{
    for (int i = 0; i < count; ++i)
        TPlatform::SetConfig(str::getFormatted("%s%d", str(key), i + 1), str(values[i]));
}

// Stateless: reads the player data whenever it exists.
TPlayerProgressLink gPlayerProgress;
TCutsceneProgressLink gCutsceneProgress;

// ---- the pause dialog ----

// True while the application window is active.
bool gameHasFocus = true;
// True between an Escape key-down that resumed a pause dialog and the next key-up.
bool gameUnPause = false;

// The names the pause scripts give their top windows.
constexpr const char* kPausePanels[] = {"panel_pause",     "ps_panel_pause", "lr_panel_pause",     "hog_panel_pause",
                                        "fp_panel_pause",  "ua_panel_pause", "stacker_panel_pause"};

// The pause dialog of each game window, by the window's name; any other opens the generic one.
struct TPauseScript {
    const char* mFocusName;
    const char* mLua;
};
constexpr TPauseScript kPauseScripts[] = {
    {"hogminigame", "DoModal( 'scripts/minigame_hog/hog_pause.lua' );"},
    {"fpminigame", "DoModal( 'scripts/minigame_flip_the_plate/fp_pause.lua' );"},
    {"uaminigame", "DoModal( 'scripts/minigame_up_in_the_air/ua_pause.lua' );"},
    {"stackerminigame", "DoModal( 'scripts/minigame_stacker/stacker_pause.lua' );"},
    {"ps_gameloop", "DoModal( 'scripts/pirate_ship/ps_pause.lua' );"},
    {"lr_gameloop", "DoModal( 'scripts/log_ride/lr_pause.lua' );"},
};
constexpr const char* kGenericPause = "DoModal( 'scripts/pause.lua' );";

// The pause menu may open only while the running screen allows both the pause menu and the
// exit confirmation.
bool PauseFlagsSet()
{
    TUtils* utils = TUtils::GetInstance();
    return utils && utils->GetPauseMenuCanShow() && utils->GetConfirmExitCanShow();
}

void SetPanelSpritePause(bool paused)
{
    if (TUtils* utils = TUtils::GetInstance())
        utils->SetPanelSpritePause(paused);
}

// The top modal window when it is one of the pause panels.
CV50::TModalWindow* TopPausePanel(TWindowManager& windows)
{
    CV50::TModalWindow* top = windows.GetTopModalWindow();
    if (!top)
        return nullptr;
    for (const char* name : kPausePanels)
        if (top->GetName() == str(name))
            return top;
    return nullptr;
}

// Presses the "resume" button of the pause panel on top; false when there is none to press.
bool PressResume(TWindowManager& windows)
{
    CV50::TModalWindow* panel = TopPausePanel(windows);
    CV50::TButton* resume = panel ? CV50::TWindow::GetCast<CV50::TButton>(panel->GetChildWindow(str("resume"), -1)) : nullptr;
    if (!resume)
        return false;
    resume->DoCommand();
    return true;
}

// Opens the pause dialog of the focus window. One event can ask for it twice (a focus loss
// asks, then the unfocused game asks again): while a pause panel is on top none opens.
void OpenPauseDialog(TWindowManager& windows)
{
    if (TopPausePanel(windows) || !windows.GetScript())
        return;
    const char* lua = kGenericPause;
    if (CV50::TWindow* focus = windows.GetFocus())
        for (TPauseScript const& script : kPauseScripts)
            if (focus->GetName() == str(script.mFocusName))
                lua = script.mLua;
    windows.GetScript()->DoLuaString(str(lua));
}

void OpenPauseDialogIfAllowed(TWindowManager& windows)
{
    if (PauseFlagsSet())
        OpenPauseDialog(windows);
}

} // namespace

void ShellPreInit()
{
    TPlatform::SetConfig(str(TPlatform::kGameName), str("fryhaven-3-collectors"));
    TPlatform::SetConfig(str(TPlatform::kSoftwareTextureCulling), str("1"));
    TPlatform::SetConfig(str(TPlatform::kVerboseDebug), str("0"));
    TPlatform::SetConfig(str("texturememorymax"), str("314572800"));
    TPlatform::SetConfig(str("memorymax"), str("314572800"));
    // The shipped key is the setting's default: a settings file may name another.
    if (TPlatform::GetConfig(str(TPlatform::kEncryptionKey)).bytes() == 0)
        TPlatform::SetConfig(str(TPlatform::kEncryptionKey), str(ENCRYPTION_KEY));
    TPlatform::SetConfig(str(TPlatform::kQNGameHandle), str(QNGAMEHANDLE));
    SetNumberedConfig(TPlatform::kQNGameModeName, TSettings::QNGAMEMODENAMES, TSettings::kGameModes);
    SetNumberedConfig(TPlatform::kQNGameMedalName, TSettings::QNGAMEMEDALNAMES, TSettings::kMedalNames);
}

bool ShellInit(TRegisterWindowTypes registerWindowTypes)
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
    TMetrics::Initialize();
    TShellLinks::SetPlayerProgress(&gPlayerProgress);
    TCutsceneLoop::SetProgress(&gCutsceneProgress);
    TResourceManager* resources = TResourceManager::Create();
    TSettings::CreateSettings()->InitGameToSettings();
    TMetrics::SetMusicState(0);
    TUtils::Create();
    TAudioManager::Create();
    TSpriteHolder::Create();
    resources->LoadMenuScene();
    if (std::shared_ptr<CV50::TTexture> arrow = resources->GetCursor(str("cursor/arrow")))
        TPlatform::GetInstance()->SetCursor(arrow, CV50::TPoint(1, 1));

    // The first screen: without it there is no game to play.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (windows)
        registerWindowTypes(*windows);
    if (!windows || !windows->GetScript() || !windows->GetScript()->RunScript(str(kMainLoop))) {
        qnWriteDbg(str::getFormatted("ERROR: The game cannot start: %s is missing or failed.", str(kMainLoop)));
        return false;
    }
    gLuaConsole = std::make_unique<CV50::TLuaConsole>();
    gLuaConsole->Init(kConsoleWidth, kConsoleHeight);
    return true;
}

bool ShellEvent(const TEvent& event)
{
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows)
        return true;
    switch (event.mType) {
    case TEvent::kCloseRequest: // the quit is asked for; the windows still see the event
        TPlatform::GetInstance()->Exit(0);
        break;
    case TEvent::kActivate:
        gameHasFocus = event.mCode == 1;
        SetPanelSpritePause(!gameHasFocus);
        if (!gameHasFocus)
            OpenPauseDialogIfAllowed(*windows);
        break;
    case TEvent::kKeyDown:
        if (event.mCode == TEvent::kEscape && PressResume(*windows))
            gameUnPause = true;
        break;
    case TEvent::kKeyUp:
        if (event.mCode == TEvent::kEscape) {
            if (PauseFlagsSet()) {
                if (!gameUnPause)
                    OpenPauseDialog(*windows);
            } else {
                PressResume(*windows);
            }
        }
        gameUnPause = false;
        break;
    case TEvent::kFullscreenChanged:
        if (TSettings* settings = TSettings::GetInstance())
            settings->UpdateFullScreen();
        SetPanelSpritePause(true);
        OpenPauseDialogIfAllowed(*windows);
        break;
    default:
        break;
    }
    if (gLuaConsole && gLuaConsole->HandleEvent(event))
        return true;
    windows->HandleEvent(&event);
    if (!gameHasFocus)
        OpenPauseDialogIfAllowed(*windows);
    return true;
}

void ShellShutDown()
{
    gLuaConsole.reset();
    // The next start resumes at the highest level reached (none reached: the level stays).
    if (TUserData* data = TUserData::GetInstance()) {
        if (data->GetHighLevelNum() != 0)
            data->SetCurrLevelNum(data->GetHighLevelNum());
        data->Save();
    }
    TSettings::DeleteSettings();
    TSpriteHolder::Delete();
    TAudioManager::Delete();
    TResourceManager::Delete();
    TStatistics::Delete();
    TUtils::Delete();
    TShellLinks::SetPlayerProgress(nullptr);
    TCutsceneLoop::SetProgress(nullptr);
}
