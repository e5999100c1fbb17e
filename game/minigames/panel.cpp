// The mini-game panels: a missing curve reads 0; a missing child is reported once.
#include "minigames/panel.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/bezier_function_union.h"
#include "framework/content_number.h"
#include "framework/data_container.h"
#include "framework/fx_support.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "minigames/tutorial.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "shell/metrics.h"
#include "ui/modal_window.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <algorithm>
#include <cmath>

using CV50::str;

namespace {
// Slides a dialog's frame in and out along two curves and turns the player's choice into Lua calls
// on the loop. Init loads the curves and sprites and starts the animation task, and
// PostChildrenInit starts the enter curve. From then on OnTaskAnimate moves the frame and calls
// OnEntered or OnLeft when the running curve ends. The script's Hide call stores the choice and
// starts the exit curve; the choice is acted on in OnLeft. The shared state is mCurve, which
// points at the running curve and is null while the frame rests.
constexpr const char* kAppearSound = "audio/sfx/game_interface/panel_appear.ogg";
constexpr const char* kDisappearSound = "audio/sfx/game_interface/panel_disappear.ogg";

// Written on both outcomes, 1 for a skip and 0 for play, so the value of an earlier game does not
// linger.
void SetSkipped(int skipped)
{
    if (cDataContainer* blackboard = cDataContainer::GetInstance())
        blackboard->SetInt(str("mg_skipped"), skipped);
}
} // namespace

// ---- TFHMgPanel ----

void TFHMgPanel::CloseDialog()
{
    // Run for the dialog this panel lives in, so that dialog is the one that closes.
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->DoLuaString(FindParentModal(), str("CloseWindow()"));
}

// The row is held by reference and the name as a bare pointer: both must outlive the panel, since
// the destructor still reads mHideName.
TFHMgPanel::TFHMgPanel(const sMgGameInfo& info, const char* hideName) : mInfo(info), mHideName(hideName) {}

// The derived constructors bind their own method under mHideName; undoing it here covers both
// kinds, so the script keeps no global bound to a destroyed window.
TFHMgPanel::~TFHMgPanel()
{
    if (lua_State* L = GameScriptState()) {
        CV50::lua_unsetglobalof(L, mHideName, *this);
    }
}

void TFHMgPanel::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    for (auto [key, curve] : {std::pair{"enter_curve", &mEnterCurve}, {"exit_curve", &mExitCurve}}) {
        const str file = style.GetString(str(key), str());
        // The unique_ptr takes over the loaded curve. When there is none it stays null, which
        // StartEnter and StartExit allow for.
        curve->reset(resources ? resources->GetBezierUnion(file) : nullptr);
        if (!*curve)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The panel %s has no curves \"%s\".", GetName(), file));
    }
    mFade = CV50::TSprite::Create(1, fx::Texture(str("ui/surfaces/panel_fade"), false));
    CV50::TMat3& matrix = mFade->GetDrawSpec().mMatrix;
    matrix.Scale(4.0f);
    matrix.m[2][0] = 512.0f;
    matrix.m[2][1] = 384.0f;
    // Draw skips the fade at alpha 0, so the screen stays undimmed until a curve supplies an
    // alpha.
    mFade->GetDrawSpec().mAlpha = 0.0f;
    mLamps = CV50::TAnimatedSprite::Create(100);
    if (resources)
        mLamps->SetTexture(resources->GetAnimTexture(str("ui/surfaces/panel_lamps"), false));
    mLamps->SetVisible(false);
    // The lamps run on the same timer as the curves.
    if (TUtils* utils = TUtils::GetInstance())
        mLamps->SetClock(utils->GetTimer(TUtils::kPanelTimer).GetClock());
    mLampsX = style.GetFloat("lamps_x", contentNumber::kCoordinate, 0);
    mLampsY = style.GetFloat("lamps_y", contentNumber::kCoordinate, 0);
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    if (CV50::TPlatform* platform = CV50::TPlatform::GetInstance(); platform && resources)
        platform->SetCursor(resources->GetCursor(str("cursor/arrow")), CV50::TPoint(1, 1));
}

void TFHMgPanel::StartEnter()
{
    mCurve = mEnterCurve.get();
    if (mCurve)
        mCurve->Start(false);
}

// Without an exit curve OnLeft runs inside this call, so both Hide methods must store the choice
// before they come here.
void TFHMgPanel::StartExit()
{
    if (mLamps)
        mLamps->SetVisible(false);
    mCurve = mExitCurve.get();
    if (mCurve)
        mCurve->Start(false);
    fx::PlaySound(str(kDisappearSound));
    // Without curves it has left at once.
    if (!mCurve)
        OnLeft();
}

void TFHMgPanel::ShowLamps(const char* timeline)
{
    CV50::TMat3& matrix = mLamps->GetDrawSpec().mMatrix;
    matrix.m[2][0] = mLampsX;
    matrix.m[2][1] = mLampsY;
    mLamps->SetVisible(true);
    mLamps->Play(str(timeline));
}

void TFHMgPanel::SetChildVisible(const char* name, bool visible)
{
    if (TWindow* child = GetChildWindow(str(name), -1))
        child->SetFlag(kWindowVisible, visible);
}

// The blackboard holds a label, which the string table turns into the text. While no table is
// loaded the label itself is shown.
void TFHMgPanel::SetTexts(const char* key, const char* text, const char* shadow)
{
    cDataContainer* blackboard = cDataContainer::GetInstance();
    const str label = blackboard ? blackboard->GetStr(str(key), str()) : str();
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const str value =
        platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(label) : label;
    for (const char* name : {text, shadow}) {
        // The cast also gives null for a child that is not a TText, so a wrong type is reported
        // like an absent child.
        if (auto* child = CV50::TWindow::GetCast<CV50::TText>(GetChildWindow(str(name), -1)))
            child->SetText(value);
        else
            CV50::qnWriteDbg(str::getFormatted("ERROR: The panel %s has no text %s.", GetName(), str(name)));
    }
}

bool TFHMgPanel::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    float dt = 0.0f;
    if (utils) {
        // The timers are updated before the tick time is read, so that dt covers the time up to
        // this frame.
        utils->UpdateTimers();
        dt = utils->GetTimer(TUtils::kPanelTimer).GetTickTime();
    }
    if (mCurve) {
        mCurve->Advance(dt);
        if (TWindow* panel = GetChildWindow(str("panel"), -1)) {
            // The curve gives the centre of the frame and the window wants its corner. With
            // x_coord 512.9 and a width of 401 this is 512 - 200 = 312.
            const int x = int(mCurve->getValue(str("x_coord"), 0.0f)) - int(unsigned(panel->GetWindowWidth()) >> 1);
            const int y = int(mCurve->getValue(str("y_coord"), 0.0f)) - int(unsigned(panel->GetWindowHeight()) >> 1);
            panel->SetWindowPos(x, y);
        }
        mFade->GetDrawSpec().mAlpha = mCurve->getValue(str("alpha"), 0.0f);
        if (mCurve->IsComplete()) {
            // Which curve ended must be read before mCurve is cleared, and mCurve is cleared
            // before the callback so that a curve started there would not be wiped afterwards.
            const bool entered = mCurve == mEnterCurve.get();
            mCurve = nullptr;
            if (entered) {
                OnEntered();
                // Counted once the entrance is complete; the OnLeft of either panel kind takes it
                // back.
                if (utils)
                    utils->IncreaseFadeCount();
            } else {
                OnLeft();
            }
        }
    }
    // Asked for on every tick, even with no curve running, because the lamps go on playing while
    // the frame rests.
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TFHMgPanel::Draw()
{
    if (!CV50::TRenderer::GetInstance() || mFade->GetDrawSpec().mAlpha <= 0.0f)
        return;
    CV50::TBegin2d begin;
    mFade->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}

void TFHMgPanel::PostDraw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mLamps->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}

// ---- TFHMgPanelStart ----

TFHMgPanelStart::TFHMgPanelStart(const sMgGameInfo& info) : TFHMgPanel(info, info.mHideStart)
{
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, mHideName, &TFHMgPanelStart::Hide);
}

void TFHMgPanelStart::PostChildrenInit(CV50::TWindowStyle& style)
{
    Show();
    TWindow::PostChildrenInit(style);
    // Stays hidden during the slide; OnEntered shows it and hides "start_dis" in its place.
    SetChildVisible("start", false);
    SetTexts(mInfo.mMsgStart, "msg_start", "msg_start_sh");
}

void TFHMgPanelStart::Show()
{
    StartEnter();
    SetChildVisible("start", false);
    fx::PlaySound(str(kAppearSound));
}

void TFHMgPanelStart::Hide(int skip)
{
    mSkip = skip;
    SetChildVisible("start", false);
    SetChildVisible("start_dis", true);
    StartExit();
}

void TFHMgPanelStart::OnEntered()
{
    SetChildVisible("start", true);
    SetChildVisible("start_dis", false);
    ShowLamps("start");
}

void TFHMgPanelStart::OnLeft()
{
    // Only the play branch releases the game timer and allows the pause and confirm dialogs again;
    // the skip branch hands over to the loop instead.
    if (mSkip == 0) {
        RunScreenLua(str("SetPauseMenuCanShow(true)"));
        RunScreenLua(str("SetConfirmExitCanShow(true)"));
        RunScreenLua(str("SetGamePause(false)"));
        CloseDialog();
        SetSkipped(0);
        // Where the countdown waits for the tutorial's first step, Play is what shows it.
        TFHMgTutorial* tutorial = TFHMgTutorial::GetInstance();
        if (mInfo.mCountdownWaitsForFirstStep && tutorial)
            tutorial->ResumeIf(0);
        TMetrics::SwitchToMiniGame();
    } else {
        // The flag is set before the loop's function is called, so it can already be read there.
        // With the prefix "Fp" the call is "FpToMainGame()".
        SetSkipped(1);
        RunScreenLua(str(mInfo.mLuaPrefix) + str("ToMainGame()"));
        CloseDialog();
        TMetrics::SwitchToStory();
    }
    if (TUtils* utils = TUtils::GetInstance())
        utils->DecreaseFadeCount();
}

// ---- TFHMgPanelResult ----

TFHMgPanelResult::TFHMgPanelResult(const sMgGameInfo& info, const char* hideName, const char* textKey)
    : TFHMgPanel(info, hideName), mTextKey(textKey)
{
    // The script gets HideNumber instead of Hide, so that its raw number passes through the range
    // checks there.
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, mHideName, &TFHMgPanelResult::HideNumber);
}

void TFHMgPanelResult::PostChildrenInit(CV50::TWindowStyle& style)
{
    // Unlike the start panel, this one comes in without the appear sound; the disappear sound in
    // StartExit is common to both.
    StartEnter();
    TWindow::PostChildrenInit(style);
    SetTexts(mTextKey, "msg_end", "msg_end_sh");
}

void TFHMgPanelResult::Hide(unsigned choice)
{
    mChoice = choice;
    StartExit();
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, hence the NaN test
// and the clamps. A choice of -1 becomes 4294967295 with mSignedPanelChoice, which replays, and 0
// without it, which goes to the restaurant. Fractions are cut off, so 1.9 counts as 1.
void TFHMgPanelResult::HideNumber(double choice)
{
    if (std::isnan(choice))
        Hide(0u);
    else if (mInfo.mSignedPanelChoice)
        // A whole number: a negative one is neither of the two exits, so it replays.
        Hide(unsigned(int(std::clamp(choice, -2147483648.0, 2147483647.0))));
    else
        Hide(unsigned(std::clamp(choice, 0.0, 4294967295.0)));
}

void TFHMgPanelResult::OnEntered()
{
    ShowLamps("goal");
}

void TFHMgPanelResult::OnLeft()
{
    const str prefix(mInfo.mLuaPrefix);
    RunScreenLua(str("SetGamePause(false)"));
    // The loop's globals carry the game's prefix: with "Fp", choice 0 runs "FpToMainGame()", 1
    // runs "FpToMainMenu()" and 5 runs "FpResetLevel()".
    RunScreenLua(prefix + (mChoice == 0 ? str("ToMainGame()") : mChoice == 1 ? str("ToMainMenu()") : str("ResetLevel()")));
    CloseDialog();
    if (TUtils* utils = TUtils::GetInstance())
        utils->DecreaseFadeCount();
}
