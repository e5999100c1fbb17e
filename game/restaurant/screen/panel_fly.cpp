// TLRFlyPanel: the curves, the dimming, the lamps and the level's text of the three panels.
#include "restaurant/screen/panel_fly.h"

#include "core/platform.h"
#include "fs/string_table.h"
#include "framework/bezier_function_union.h"
#include "framework/content_number.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "restaurant/screen/child_window.h"
#include "shell/user_data.h"
#include "ui/modal_window.h"
#include "ui/widgets/text.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

#include <lua.hpp>

#include <cctype>

using CV50::str;

namespace {

constexpr int kFadeLayer = 1;
constexpr int kPanelSpriteLayer = 100;
constexpr float kFadeScale = 4.0f;

// The caller owns the returned curves. Without a resource manager the pointer is empty; StartEnter
// and StartExit allow for that and leave OnTaskAnimate no curve to advance.
std::unique_ptr<TBezierFunctionUnion> PanelCurves(CV50::TWindowStyle& style, const char* key)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    return std::unique_ptr<TBezierFunctionUnion>(
        resources ? resources->GetBezierUnion(style.GetString(str(key), str())) : nullptr);
}

} // namespace

// Global reads mFamily, so mFamily has to stay declared before mHideGlobal in the class: members
// are initialised in the order of their declaration. "LR" with "HideStartPanel" gives
// "LR_HideStartPanel".
TLRFlyPanel::TLRFlyPanel(const char* family, const char* hideFunction)
    : mFamily(family), mHideGlobal(Global(hideFunction))
{
    // Hide is pure virtual here, but the call through the member pointer is resolved when it is
    // made, so a script reaches the Hide of the finished panel. Nothing may call the global while
    // the constructors still run.
    if (lua_State* L = GameScriptState())
        PublishMethod(L, this, mHideGlobal.c_str(), &TLRFlyPanel::Hide);
}

std::string TLRFlyPanel::Child(const char* name) const
{
    std::string child = mFamily + "_" + name;
    // The whole name is lowered, not only the family: "LR" with "start_dis" gives "lr_start_dis".
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : child)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return child;
}

TLRFlyPanel::~TLRFlyPanel()
{
    if (lua_State* L = GameScriptState()) {
        CV50::lua_unsetglobalof(L, mHideGlobal.c_str(), *this);
    }
}

void TLRFlyPanel::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    mEnter = PanelCurves(style, "enter_curve");
    mExit = PanelCurves(style, "exit_curve");
    TResourceManager* resources = TResourceManager::GetInstance();
    mFade = CV50::TSprite::Create(kFadeLayer, resources ? resources->GetTexture(str("ui/surfaces/panel_fade"), true)
                                                        : nullptr);
    CV50::TDrawSpec& fade = mFade->GetDrawSpec();
    // The diagonal of the matrix holds the scale and its third row the position, the same layout
    // that places the lamps and the wink.
    fade.mMatrix.m[0][0] = kFadeScale;
    fade.mMatrix.m[1][1] = kFadeScale;
    fade.mMatrix.m[2][0] = 512;
    fade.mMatrix.m[2][1] = 384;
    // The cover starts fully transparent, and Draw skips it until a curve's "alpha" value rises
    // above 0.
    fade.mAlpha = 0;
    fade.mBlendMode = CV50::kBlendNormal;
    mLamps = PanelAnimation("ui/surfaces/panel_lamps");
    // The place is only remembered here; ShowLamps writes it into the sprite each time the lamps
    // are lit.
    mLampsAt = CV50::TVec2(style.GetFloat("lamps_x", contentNumber::kCoordinate, 0),
                           style.GetFloat("lamps_y", contentNumber::kCoordinate, 0));
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    if (CV50::TModalWindow* modal = FindParentModal())
        modal->SetDefaultFocus(this);
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (resources && platform)
        platform->SetCursor(resources->GetCursor(str("cursor/arrow")), CV50::TPoint(1, 1));
}

std::shared_ptr<CV50::TAnimatedSprite> TLRFlyPanel::PanelAnimation(const char* texture)
{
    TResourceManager* resources = TResourceManager::GetInstance();
    auto sprite = CV50::TAnimatedSprite::Create(kPanelSpriteLayer);
    sprite->SetTexture(resources ? resources->GetAnimTexture(str(texture), true) : nullptr);
    sprite->GetDrawSpec().mBlendMode = CV50::kBlendNormal;
    // The sprite stays hidden until its owner shows it, so neither lamps nor wink appear during
    // the fly-in.
    sprite->SetVisible(false);
    if (TUtils* utils = TUtils::GetInstance())
        sprite->SetClock(utils->GetTimer(TUtils::kPanelSpriteTimer).GetClock());
    return sprite;
}

void TLRFlyPanel::PostChildrenInit(CV50::TWindowStyle& style)
{
    // The children are looked up before Opened, which writes the text into them and starts the
    // entry curve. Derived panels find their own further children inside Opened.
    mBody = FindScriptChild(*this, Child("panel").c_str());
    mText = FindScriptChild<CV50::TText>(*this, "main_text");
    mTextShadow = FindScriptChild<CV50::TText>(*this, "main_text_shadow");
    Opened();
    TWindow::PostChildrenInit(style);
}

namespace {

const char* ModeName(const TUserData* user)
{
    // Every mode other than 0 counts as expert; missing user data falls back to the story.
    return user && user->GetCurrGameMode() != 0 ? "expert" : "story";
}

} // namespace

void TLRFlyPanel::WriteText(const char* suffix)
{
    const TUserData* user = TUserData::GetInstance();
    // The level number is used as it stands, not reduced to its world: level 7 in expert mode with
    // "fail" gives "expert_7_fail". Without user data the key is built with level 0.
    Write(str::getFormatted("%s_%d_%s", str(ModeName(user)), user ? int(user->GetCurrLevelNum()) : 0, str(suffix)), str());
}

void TLRFlyPanel::WriteModeText(const char* name)
{
    const TUserData* user = TUserData::GetInstance();
    // Levels are counted from 1 in worlds of ten, hence the step down before the remainder and up
    // after it: 12 gives 11 % 10 + 1 = 2, and 20 gives 19 % 10 + 1 = 10 rather than 0. A number of
    // 0 is kept out of the subtraction and stays 0.
    const int level = user && user->GetCurrLevelNum() > 0 ? int(user->GetCurrLevelNum() - 1) % 10 + 1 : 0;
    Write(str::getFormatted("%s_%s", str(ModeName(user)), str(name)), str::getFormatted("%d", level));
}

void TLRFlyPanel::Write(const str& key, const str& argument)
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    const str text =
        platform && platform->IsStringTableLoaded() ? platform->GetStringTable()->GetString(key, argument) : key;
    // Either text window may be absent; the other is still written.
    for (CV50::TText* window : {mTextShadow, mText})
        if (window)
            window->SetText(text);
}

void TLRFlyPanel::StartEnter()
{
    // mCurrent only points at a curve that mEnter or mExit owns. It is both the curve
    // OnTaskAnimate advances and the mark of which flight is under way, so starting one flight
    // replaces the other.
    mCurrent = mEnter.get();
    if (mCurrent)
        mCurrent->Start(false);
}

void TLRFlyPanel::StartExit()
{
    mCurrent = mExit.get();
    if (mCurrent)
        mCurrent->Start(false);
}

void TLRFlyPanel::ShowLamps(const char* animation)
{
    CV50::TDrawSpec& spec = mLamps->GetDrawSpec();
    spec.mMatrix.m[2][0] = mLampsAt.x;
    spec.mMatrix.m[2][1] = mLampsAt.y;
    mLamps->SetVisible(true);
    mLamps->Play(str(animation));
}

void TLRFlyPanel::HideLamps()
{
    mLamps->SetVisible(false);
}

void TLRFlyPanel::RunLua(const char* text)
{
    RunScreenLua(str(text));
}

bool TLRFlyPanel::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    float dt = 0.0f;
    if (utils) {
        // The timers are updated before the tick is read, so that dt belongs to this frame.
        utils->UpdateTimers();
        dt = utils->GetTimer(TUtils::kPanelTimer).GetTickTime();
    }
    if (TBezierFunctionUnion* curve = mCurrent) {
        curve->Advance(dt);
        if (mBody) {
            // The curve gives the body's centre while SetWindowPos takes its corner, so half the
            // size is taken off: a centre x of 400 and a body 200 wide put the window at 300.
            const CV50::TRect body = mBody->GetRect();
            const int x = int(curve->getValue(str("x_coord"), 0.0f));
            const int y = int(curve->getValue(str("y_coord"), 0.0f));
            mBody->SetWindowPos(x - (body.right - body.left) / 2, y - (body.bottom - body.top) / 2);
        }
        mFade->GetDrawSpec().mAlpha = curve->getValue(str("alpha"), 0.0f);
        if (curve->IsComplete()) {
            // The panel may be closed by what follows: nothing of it is touched after Left.
            mCurrent = nullptr;
            // mCurrent is already cleared, so a finished curve is not advanced again and its
            // ending is handled once. Entered or Left may set a new curve; the local pointer still
            // tells which flight has just ended.
            if (curve == mEnter.get())
                Entered();
            else
                Left();
        }
    }
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void TLRFlyPanel::Draw()
{
    // The sprite exists only after Init, and a cover with no alpha left would change nothing on
    // the screen.
    if (!mFade || mFade->GetDrawSpec().mAlpha <= 0.0f || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mFade->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

void TLRFlyPanel::PostDraw()
{
    if (!mLamps || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mLamps->Draw(CV50::TDrawSpec(CV50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
