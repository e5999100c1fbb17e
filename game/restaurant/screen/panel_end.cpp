// TLRPanelWin and TLRPanelFail: the level's end, and what the player's close leads to.
#include "restaurant/screen/panel_end.h"

#include "core/debug.h"
#include "framework/audio_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "restaurant/screen/child_window.h"
#include "shell/user_data.h"

#include <iterator>

using CV50::str;

namespace {

void PlayDisappear()
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str("audio/sfx/game_interface/panel_disappear.ogg"));
}

// Entered passes true and Left passes false, so a panel that has flown in and out again leaves the
// shared count as it found it. Without a TUtils instance nothing is counted either way.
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
    // The address of the factory function serves as the id: it differs for each class, and
    // IsKindOf needs only to compare it.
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
    // The expert animation is chosen only when the user data reports the expert score collected; a
    // plain win, or no user data at all, gets "goal".
    ShowLamps(user && user->ExpertCollect() ? "expert" : "goal");
}

void TLRPanelWin::Left()
{
    // The family is put before the call, so "LR" runs "LR_NextLevel()". The panel's own closing
    // comes last, after the game loop has been told how to go on.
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

// The base constructor has already published the same global for Hide; this body runs after it, so
// the second publication is the one that stands.
TLRPanelFail::TLRPanelFail(const char* family) : TLRFlyPanel(family, "HideFailPanel")
{
    // The panel's close also names the way out: its global leads to Leave, not to Hide alone.
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, HideGlobal().c_str(), &TLRPanelFail::Leave);
}

void TLRPanelFail::Opened()
{
    // The choices must be found before Show runs at the end of this method, because Show hides
    // them through ShowChoices.
    const char* const choices[] = {"tryagain", "tomap", "tomenu"};
    for (size_t i = 0; i < std::size(mChoices); ++i)
        mChoices[i] = FindScriptChild(*this, Child(choices[i]).c_str());
    // A day that held the goal and lost it again closed with something other to learn than one
    // that never reached it.
    const TUserData* user = TUserData::GetInstance();
    if (user && user->mGoalLost)
        WriteModeText("goal_lost");
    else
        WriteText("fail");
    Show();
}

void TLRPanelFail::ShowChoices(bool shown)
{
    for (CV50::TWindow* choice : mChoices)
        SetChildVisible(choice, shown);
}

void TLRPanelFail::Show()
{
    StartEnter();
    ShowChoices(false);
}

void TLRPanelFail::Hide()
{
    HideLamps();
    StartExit();
    ShowChoices(false);
    PlayDisappear();
}

void TLRPanelFail::Leave(const str& way)
{
    static constexpr struct {
        const char* way;
        const char* call;
    } kWays[] = {{"", "ResetLevel(true)"}, {"ToMap", "ToMap()"}, {"ToMainMenu", "ToMainMenu()"}};
    for (const auto& known : kWays)
        if (way == str(known.way)) {
            // The way is stored before the exit starts, since Left reads it only when the curve is
            // complete: Leave("ToMap") keeps "ToMap()", and Left then runs "LR_ToMap()" for the
            // family "LR".
            mWayOut = known.call;
            Hide();
            return;
        }
    CV50::qnWriteDbg(str::getFormatted("ERROR: The fail panel knows no way out \"%s\".", way));
}

void TLRPanelFail::Entered()
{
    ShowChoices(true);
    ShowLamps("fail");
    ChangeFadeCount(true);
}

void TLRPanelFail::Left()
{
    RunLua("SetGamePause(false)");
    RunLua(Global(mWayOut.c_str()).c_str());
    RunLua("CloseWindow()");
    ChangeFadeCount(false);
}
