// The settings' Lua functions, published as globals of the window manager's script, each bound
// to the instance (a global left behind by a deleted instance answers nil).
#include "shell/settings.h"

#include "ui/window_manager.h"
#include "ui/window_script.h"

#include <lua.hpp>

namespace {

template <class M>
void Publish(lua_State* L, TSettings* settings, const char* name, M method)
{
    CV50::lua_pushdirectclosure(L, settings, method);
    lua_setglobal(L, name);
}

} // namespace

void TSettings::PublishLua()
{
    CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance();
    CV50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script)
        return;
    lua_State* L = script->GetState();
    Publish(L, this, "CheatsEnabled", &TSettings::CheatsEnabled);
    Publish(L, this, "ToggleFullScreen", &TSettings::ToggleFullScreen);
    Publish(L, this, "ToggleLetterbox", &TSettings::ToggleLetterbox);
    Publish(L, this, "IsFullScreen", &TSettings::IsFullScreen);
    Publish(L, this, "InstallWallpaper", &TSettings::InstallWallpaper);
    Publish(L, this, "InstallScreenSaver", &TSettings::InstallScreenSaver);
    Publish(L, this, "InstallMusic", &TSettings::InstallMusic);
    Publish(L, this, "IsWindows", &TSettings::IsWindows);
    Publish(L, this, "IsWindowsVista", &TSettings::IsWindowsVista);
    Publish(L, this, "GetSFXVolume", &TSettings::GetSFXVolume);
    Publish(L, this, "SetSFXVolume", &TSettings::SetSFXVolume);
    Publish(L, this, "GetMusicVolume", &TSettings::GetMusicVolume);
    Publish(L, this, "SetMusicVolume", &TSettings::SetMusicVolume);
    Publish(L, this, "GetVoxVolume", &TSettings::GetVoxVolume);
    Publish(L, this, "SetVoxVolume", &TSettings::SetVoxVolume);
    Publish(L, this, "ToggleSoundMute", &TSettings::ToggleSoundMute);
    Publish(L, this, "ToggleVoiceover", &TSettings::ToggleVoiceover);
    Publish(L, this, "SetCurrentGameMode", &TSettings::SetCurrentGameMode);
    Publish(L, this, "GetNumUsers", &TSettings::GetNumUsers);
    Publish(L, this, "CreateNewUser", &TSettings::CreateNewUser);
    Publish(L, this, "SetCurrentUser", &TSettings::SetCurrentUser);
    Publish(L, this, "ChangeCurrentUserName", &TSettings::ChangeCurrentUserName);
    Publish(L, this, "DeleteUser", &TSettings::DeleteUser);
    Publish(L, this, "IsNameInUse", &TSettings::IsNameInUse);
    Publish(L, this, "QuitToMainMenu", &TSettings::QuitToMainMenu);
    Publish(L, this, "LogHighScore", &TSettings::LogHighScore);
    Publish(L, this, "NumMedalsToSubmit", &TSettings::NumMedalsToSubmit);
    Publish(L, this, "NumEarnedMedals", &TSettings::NumEarnedMedals);
    Publish(L, this, "GetMedalName", &TSettings::GetMedalName);
    Publish(L, this, "GetMedalType", &TSettings::GetMedalType);
    Publish(L, this, "GetMedalGameMode", &TSettings::GetMedalGameMode);
    Publish(L, this, "GetMedalGameData", &TSettings::GetMedalGameData);
    Publish(L, this, "GetQNGameModeName", &TSettings::GetQNGameModeName);
    Publish(L, this, "GetQNMedalName", &TSettings::GetQNMedalName);
    Publish(L, this, "IsCollectorEdition", &TSettings::IsCollectorEdition);
    Publish(L, this, "IsOakbraceGames", &TSettings::IsOakbraceGames);
}
