// The entry callbacks. So far the game names itself, titles the window, quits when its window
// is closed and draws a black screen; its screens and services come with the game shell.
#include "shell/entry_callbacks.h"

#include "core/platform.h"
#include "fs/string_table.h"

#include <GL/gl.h>

using CV50::str;
using CV50::TPlatform;

namespace {

constexpr const char* QNGAMEHANDLE = "fryhaven-3";
// UNSAFE by design of the file formats: this key ships with the game, so what it enciphers
// (preferences, hiscores) is obfuscated, not secured. It is never written to the debug output.
constexpr const char* ENCRYPTION_KEY = "mwzqtnrpKEXV";
constexpr const char* QNGAMEMODENAMES[] = {"fryhaven-3_story", "fryhaven-3_story_expert", "fryhaven-3_endless_easy",
                                           "fryhaven-3_endless_medium", "fryhaven-3_endless_hard"};
constexpr const char* QNGAMEMEDALNAMES[] = {
    "fryhaven-3_completed", "fryhaven-3_expert", "fryhaven-3_totalscore",
    "fryhaven-3_western",   "fryhaven-3_jungle", "fryhaven-3_tearoom",
    "fryhaven-3_kungfu",    "fryhaven-3_moon",   "fryhaven-3_superservice"};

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
    return true;
}

bool qnEvent(const CV50::TEvent& event)
{
    if (event.mType == CV50::TEvent::kCloseRequest)
        TPlatform::GetInstance()->Exit(0);
    return true;
}

void qnDraw()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void qnUpdate(float)
{
}

void qnShutDown()
{
}
