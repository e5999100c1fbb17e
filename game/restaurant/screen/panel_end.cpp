// TLRPanelWin and TLRPanelFail: the level's end, and what the player's close leads to.
#include "restaurant/screen/panel_end.h"

#include "framework/audio_manager.h"
#include "framework/utils.h"
#include "restaurant/screen/child_window.h"
#include "shell/user_data.h"

using CV50::str;

namespace {

void PlayDisappear()
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str("audio/sfx/game_interface/panel_disappear.ogg"));
}

void ChangeFadeCount(bool up)
{
    if (TUtils* utils = TUtils::GetInstance())
        up ? utils->IncreaseFadeCount() : utils->DecreaseFadeCount();
}

} // namespace

// ---- TLRPanelWin ----

CV50::TWindow* TLRPanelWinDynamicCreate()
{
    return new TLRPanelWin;
}

CV50::TClassId TLRPanelWin::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRPanelWinDynamicCreate);
}

TLRPanelWin::TLRPanelWin(const char* family) : TLRFlyPanel(family, "HideWinPanel") {}

void TLRPanelWin::Opened()
{
    WriteText("succeed");
    StartEnter();
}

void TLRPanelWin::Hide()
{
    HideLamps();
    StartExit();
    PlayDisappear();
}

void TLRPanelWin::Entered()
{
    ChangeFadeCount(true);
    const TUserData* user = TUserData::GetInstance();
    ShowLamps(user && user->ExpertCollect() ? "expert" : "goal");
}

void TLRPanelWin::Left()
{
    ChangeFadeCount(false);
    RunLua("SetGamePause(false)");
    RunLua((Global("NextLevel") + "()").c_str());
    RunLua("CloseWindow()");
}

// ---- TLRPanelFail ----

CV50::TWindow* TLRPanelFailDynamicCreate()
{
    return new TLRPanelFail;
}

CV50::TClassId TLRPanelFail::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRPanelFailDynamicCreate);
}

TLRPanelFail::TLRPanelFail(const char* family) : TLRFlyPanel(family, "HideFailPanel") {}

void TLRPanelFail::Opened()
{
    mTryAgain = FindScriptChild(*this, Child("tryagain").c_str());
    WriteText("fail");
    Show();
}

void TLRPanelFail::Show()
{
    StartEnter();
    SetChildVisible(mTryAgain, false);
}

void TLRPanelFail::Hide()
{
    HideLamps();
    StartExit();
    SetChildVisible(mTryAgain, false);
    PlayDisappear();
}

void TLRPanelFail::Entered()
{
    SetChildVisible(mTryAgain, true);
    ShowLamps("fail");
    ChangeFadeCount(true);
}

void TLRPanelFail::Left()
{
    RunLua("SetGamePause(false)");
    RunLua((Global("ResetLevel") + "(true)").c_str());
    RunLua("CloseWindow()");
    ChangeFadeCount(false);
}
