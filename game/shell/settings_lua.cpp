// The settings' Lua functions, published as globals of the window manager's script, each bound
// to the instance (a global left behind by a deleted instance answers nil).
#include "shell/settings.h"

#include "framework/script_state.h"

// Binds member functions to Lua globals in one pass, in a single Lua state. Each call pairs a
// global's name with a member pointer and this instance, so a script call such as GetNumUsers()
// runs on these settings. The compiler checks the member pointer but not the string, so renaming a
// function here also means changing the scripts that call it.
void TSettings::PublishLua()
{
    lua_State* L = GameScriptState();
    // Without a script state no global is made; the C++ callers can still use the settings.
    if (!L)
        return;
    PublishMethod(L, this, "CheatsEnabled", &TSettings::CheatsEnabled);
    PublishMethod(L, this, "ToggleFullScreen", &TSettings::ToggleFullScreen);
    PublishMethod(L, this, "ToggleLetterbox", &TSettings::ToggleLetterbox);
    PublishMethod(L, this, "IsFullScreen", &TSettings::IsFullScreen);
    PublishMethod(L, this, "InstallWallpaper", &TSettings::InstallWallpaper);
    PublishMethod(L, this, "InstallScreenSaver", &TSettings::InstallScreenSaver);
    PublishMethod(L, this, "InstallMusic", &TSettings::InstallMusic);
    // Both platform questions answer a constant false, so a script that branches on them takes its
    // other path.
    PublishMethod(L, this, "IsWindows", &TSettings::IsWindows);
    PublishMethod(L, this, "IsWindowsVista", &TSettings::IsWindowsVista);
    // The volume functions speak percent over stored thousandths: the default sound level of 900
    // reads as 90.
    PublishMethod(L, this, "GetSFXVolume", &TSettings::GetSFXVolume);
    PublishMethod(L, this, "SetSFXVolume", &TSettings::SetSFXVolume);
    PublishMethod(L, this, "GetMusicVolume", &TSettings::GetMusicVolume);
    PublishMethod(L, this, "SetMusicVolume", &TSettings::SetMusicVolume);
    PublishMethod(L, this, "GetVoxVolume", &TSettings::GetVoxVolume);
    PublishMethod(L, this, "SetVoxVolume", &TSettings::SetVoxVolume);
    PublishMethod(L, this, "ToggleSoundMute", &TSettings::ToggleSoundMute);
    PublishMethod(L, this, "ToggleVoiceover", &TSettings::ToggleVoiceover);
    PublishMethod(L, this, "SetCurrentGameMode", &TSettings::SetCurrentGameMode);
    PublishMethod(L, this, "GetNumUsers", &TSettings::GetNumUsers);
    PublishMethod(L, this, "CreateNewUser", &TSettings::CreateNewUser);
    PublishMethod(L, this, "SetCurrentUser", &TSettings::SetCurrentUser);
    PublishMethod(L, this, "ChangeCurrentUserName", &TSettings::ChangeCurrentUserName);
    PublishMethod(L, this, "DeleteUser", &TSettings::DeleteUser);
    PublishMethod(L, this, "IsNameInUse", &TSettings::IsNameInUse);
    PublishMethod(L, this, "QuitToMainMenu", &TSettings::QuitToMainMenu);
    PublishMethod(L, this, "LogHighScore", &TSettings::LogHighScore);
    PublishMethod(L, this, "NumMedalsToSubmit", &TSettings::NumMedalsToSubmit);
    PublishMethod(L, this, "NumEarnedMedals", &TSettings::NumEarnedMedals);
    // The medal index counts from 0, unlike a Lua array: with three earned medals a script asks
    // for 0, 1 and 2.
    PublishMethod(L, this, "GetMedalName", &TSettings::GetMedalName);
    PublishMethod(L, this, "GetMedalType", &TSettings::GetMedalType);
    PublishMethod(L, this, "GetMedalGameMode", &TSettings::GetMedalGameMode);
    PublishMethod(L, this, "GetMedalGameData", &TSettings::GetMedalGameData);
    PublishMethod(L, this, "GetQNGameModeName", &TSettings::GetQNGameModeName);
    PublishMethod(L, this, "GetQNMedalName", &TSettings::GetQNMedalName);
    PublishMethod(L, this, "IsCollectorEdition", &TSettings::IsCollectorEdition);
    // The one const member in this list, so PublishMethod must accept const member pointers too.
    PublishMethod(L, this, "IsOakbraceGames", &TSettings::IsOakbraceGames);
}
