// TLRPanelStart: the introduction, the winking heroine, and the start of play.
#include "restaurant/screen/panel_start.h"

#include "framework/audio_manager.h"
#include "framework/content_number.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "restaurant/screen/child_window.h"
#include "restaurant/tutorial_manager.h"
#include "shell/metrics.h"
#include "shell/user_data.h"
#include "framework/utils.h"
#include "ui/window_style.h"

using CV50::str;

namespace {

void PlayPanelSound(const char* name)
{
    if (TAudioManager* audio = TAudioManager::GetInstance())
        audio->PlaySoundW(str(name));
}

} // namespace

CV50::TWindow* TLRPanelStartDynamicCreate()
{
    return new TLRPanelStart;
}

CV50::TClassId TLRPanelStart::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRPanelStartDynamicCreate);
}

TLRPanelStart::TLRPanelStart(const char* family) : TLRFlyPanel(family, "HideStartPanel") {}
TLRPanelStart::~TLRPanelStart() = default;

void TLRPanelStart::Init(CV50::TWindowStyle& style)
{
    TLRFlyPanel::Init(style);
    // Entered and Hide use the wink without a check, so it has to be created here, before the
    // panel opens.
    mWink = PanelAnimation("ui/levelintro/tansy_wink");
    mWinkAt = CV50::TVec2(style.GetFloat("wink_x", contentNumber::kCoordinate, 0),
                          style.GetFloat("wink_y", contentNumber::kCoordinate, 0));
}

void TLRPanelStart::Opened()
{
    // Both forms of the start button are found before Show, which hides the active one for the
    // fly-in.
    mStart = FindScriptChild(*this, Child("start").c_str());
    mStartDisabled = FindScriptChild(*this, Child("start_dis").c_str());
    WriteText("intro");
    Show();
}

void TLRPanelStart::Show()
{
    StartEnter();
    SetChildVisible(mStart, false);
    PlayPanelSound("audio/sfx/game_interface/panel_appear.ogg");
}

void TLRPanelStart::Hide()
{
    HideLamps();
    mWink->SetVisible(false);
    StartExit();
    // The active button gives way to its disabled twin as soon as the exit starts, and Entered
    // makes the opposite swap. During the fly-out the player therefore sees a button that no
    // longer offers the start.
    SetChildVisible(mStart, false);
    SetChildVisible(mStartDisabled, true);
    PlayPanelSound("audio/sfx/game_interface/panel_disappear.ogg");
    // The tutorial is started at the beginning of the fly-out, while Left, which lifts the game
    // pause, runs only at its end. A tutorial must therefore cope with being started before the
    // level moves.
    if (TLRTutorialManager* tutorial = TLRTutorialManager::GetInstance())
        tutorial->StartTutorial(int(TUserData::GetInstance()->GetCurrLevelNum()));
}

void TLRPanelStart::Entered()
{
    SetChildVisible(mStart, true);
    SetChildVisible(mStartDisabled, false);
    // The place is set before the sprite is shown and played, so its first visible frame is
    // already where the script's "wink_x" and "wink_y" put it.
    CV50::TDrawSpec& wink = mWink->GetDrawSpec();
    wink.mMatrix.m[2][0] = mWinkAt.x;
    wink.mMatrix.m[2][1] = mWinkAt.y;
    mWink->SetVisible(true);
    mWink->Play(str("main"));
    ShowLamps("start");
    if (TUtils* utils = TUtils::GetInstance())
        utils->IncreaseFadeCount();
}

void TLRPanelStart::Left()
{
    // The pause menu and the exit question are allowed again before the game resumes. CloseWindow
    // stays last, when the metrics and the fade count have been dealt with.
    RunLua("SetPauseMenuCanShow(true)");
    RunLua("SetConfirmExitCanShow(true)");
    RunLua("SetGamePause(false)");
    TMetrics::SwitchToStory();
    if (TUtils* utils = TUtils::GetInstance())
        utils->DecreaseFadeCount();
    RunLua("CloseWindow()");
}

void TLRPanelStart::PostDraw()
{
    if (mWink && CV50::TRenderer::GetInstance()) {
        // The inner block ends this 2D pass before the base class opens its own for the lamps,
        // which are drawn after the wink.
        CV50::TBegin2d begin;
        mWink->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
    }
    TLRFlyPanel::PostDraw();
}
