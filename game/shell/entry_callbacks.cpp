// The entry callbacks: the game names itself, then creates its services in order, opens the
// display as the settings say and runs "scripts/mainloop.lua", which opens the first screen;
// events, updates and drawing go to the window manager; at the end the player's progress is
// saved and the services are deleted in order.
#include "shell/entry_callbacks.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "render/renderer.h"
#include "shell/metrics.h"
#include "shell/settings.h"
#include "shell/statistics.h"
#include "shell/user_data.h"
#include "ui/window_manager.h"
#include "ui/window_script.h"

using CV50::qnWriteDbg;
using CV50::str;
using CV50::TPlatform;
using CV50::TRenderer;
using CV50::TWindowManager;

namespace {

constexpr const char* QNGAMEHANDLE = "fryhaven-3";
constexpr const char* kMainLoop = "scripts/mainloop.lua";
// UNSAFE by design of the file formats: this key ships with the game, so what it enciphers
// (preferences, hiscores) is obfuscated, not secured. It is never written to the debug output.
constexpr const char* ENCRYPTION_KEY = "mwzqtnrpKEXV";

void SetNumberedConfig(const char* key, const char* const* values, int count)
{
    for (int i = 0; i < count; ++i)
        TPlatform::SetConfig(str::getFormatted("%s%d", str(key), i + 1), str(values[i]));
}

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
    SetNumberedConfig(TPlatform::kQNGameModeName, TSettings::QNGAMEMODENAMES, TSettings::kGameModes);
    SetNumberedConfig(TPlatform::kQNGameMedalName, TSettings::QNGAMEMEDALNAMES, TSettings::kMedalNames);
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
    TMetrics::Initialize();
    TSettings::CreateSettings()->InitGameToSettings();
    TMetrics::SetMusicState(0);

    // The first screen: without it there is no game to play.
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows || !windows->GetScript() || !windows->GetScript()->RunScript(str(kMainLoop))) {
        qnWriteDbg(str::getFormatted("ERROR: The game cannot start: %s is missing or failed.", str(kMainLoop)));
        return false;
    }
    return true;
}

bool qnEvent(const CV50::TEvent& event)
{
    // A close request asks to quit; the windows still see it.
    if (event.mType == CV50::TEvent::kCloseRequest)
        TPlatform::GetInstance()->Exit(0);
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
    // The next start resumes at the highest level reached (none reached: the level stays).
    if (TUserData* data = TUserData::GetInstance()) {
        if (data->GetHighLevelNum() != 0)
            data->SetCurrLevelNum(data->GetHighLevelNum());
        data->Save();
    }
    TSettings::DeleteSettings();
    TStatistics::Delete();
}
