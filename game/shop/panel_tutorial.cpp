// TSHPanelTutorial: the arrows turn about their tip (5, 32 of the picture), which stands at
// the frame's end point; each new frame takes the old rotation off before it applies its own.
#include "shop/panel_tutorial.h"

#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "shell/user_data.h"
#include "shop/shop_sprites.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text.h"

#include <lua.hpp>

using CV50::str;

namespace {
constexpr int kArrowLayer = 2000;
constexpr int kOffScreen = -1000;
constexpr const char* kTutorialPanelGlobals[] = {"SkipSHTutorial", "SkipSHFrame"};

void SetTutorialSkip(int value)
{
    if (TUserData* player = TUserData::GetInstance())
        player->mModes[player->mModeIndex].mTutorialSkip = value;
}
} // namespace

CV50::TWindow* TSHPanelTutorialDynamicCreate()
{
    return new TSHPanelTutorial;
}

CV50::TClassId TSHPanelTutorial::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TSHPanelTutorialDynamicCreate);
}

TSHPanelTutorial::TSHPanelTutorial()
{
    if (lua_State* L = GameScriptState()) {
        PublishMethod(L, this, "SkipSHTutorial", &TSHPanelTutorial::Skip);
        PublishMethod(L, this, "SkipSHFrame", &TSHPanelTutorial::SkipFrame);
    }
    SetWindowPos(kOffScreen, kOffScreen);
}

TSHPanelTutorial::~TSHPanelTutorial()
{
    if (lua_State* L = GameScriptState())
        for (const char* name : kTutorialPanelGlobals) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
}

float TSHPanelTutorial::DirectionAngle(int direction)
{
    switch (direction) {
    case TTutorial::kRight: return 3.1415927f;
    case TTutorial::kUp: return 1.5707964f;
    case TTutorial::kDown: return 4.712389f;
    default: return 0.0f;
    }
}

void TSHPanelTutorial::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    TResourceManager* resources = TResourceManager::GetInstance();
    TUtils* utils = TUtils::GetInstance();
    for (auto* arrow : {&mArrow1, &mArrow2}) {
        *arrow = CV50::TAnimatedSprite::Create(kArrowLayer);
        if (resources)
            (*arrow)->SetTexture(resources->GetAnimTexture(str("ui/surfaces/arrow"), false));
        CV50::TDrawSpec& spec = (*arrow)->GetDrawSpec();
        spec.mFlags |= CV50::kDrawOwnOrigin;
        spec.mOrigin = CV50::TVec2(5, 32);
        (*arrow)->SetVisible(false);
        if (utils)
            (*arrow)->SetClock(utils->GetTimer(1).GetClock());
    }
}

void TSHPanelTutorial::PostChildrenInit(CV50::TWindowStyle& style)
{
    CV50::TWindow::PostChildrenInit(style);
    mText = CV50::TWindow::GetCast<CV50::TText>(GetChildWindow(str("tutorialtext"), -1));
    mSkipFrameButton = CV50::TWindow::GetCast<CV50::TButton>(GetChildWindow(str("skip_frame"), -1));
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void TSHPanelTutorial::SetupShopTutorial(str const& name, TSHUpgradesList* list)
{
    TTutorial* tutorial = mCollection.GetTutorial(name);
    // A tutorial without frames would lock the list for good.
    if (!tutorial || tutorial->GetFrameCount() <= 0) {
        mTutorial = nullptr;
        return;
    }
    mTutorial = tutorial;
    mTutorial->SetUpgradesList(list);
    mTutorial->OnStart();
    mSkipped = false;
}

void TSHPanelTutorial::Show()
{
    mText = CV50::TWindow::GetCast<CV50::TText>(GetChildWindow(str("tutorialtext"), -1));
    if (mText)
        mText->SetText(str());
    SetWindowPos(0, 0);
    HideArrows();
    mShown = true;
}

void TSHPanelTutorial::Hide()
{
    if (!mShown)
        return;
    if (mTutorial)
        mTutorial->OnEnd();
    SetWindowPos(kOffScreen, kOffScreen);
    mShown = false;
    HideArrows();
}

void TSHPanelTutorial::Skip()
{
    Hide();
    mSkipped = true;
    SetTutorialSkip(1);
}

void TSHPanelTutorial::SkipFrame()
{
    if (mTutorial && !mSkipped)
        mTutorial->SkipFrame();
}

void TSHPanelTutorial::HideArrows()
{
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow)
            (*arrow)->SetVisible(false);
}

void TSHPanelTutorial::ShowArrow(CV50::TAnimatedSprite& arrow, float& angle, CV50::TVec2 const& end, int direction)
{
    const float turn = DirectionAngle(direction);
    CV50::TMat3& matrix = arrow.GetDrawSpec().mMatrix;
    matrix.Rotate(-angle);
    matrix.Rotate(turn);
    angle = turn;
    shopsprites::Place(arrow, end);
    arrow.SetVisible(true);
    arrow.Play(str("main"));
}

bool TSHPanelTutorial::OnTaskAnimate()
{
    if (mSkipped || !mTutorial || !mTutorial->GetElement())
        return true;
    if (mTutorial->GetCurrentFrame() > mTutorial->GetFrameCount()) {
        Hide();
        return true;
    }
    if (!mTutorial->FrameChanged() || mTutorial->GetCurrentFrame() > mTutorial->GetFrameCount())
        return true;
    if (!mShown)
        Show();
    if (mText)
        mText->SetText(mTutorial->GetFrameText());
    if (mSkipFrameButton) {
        if (mTutorial->AllowSkipFrame())
            mSkipFrameButton->AddFlags(CV50::TWindow::kWindowEnabled);
        else
            mSkipFrameButton->RemoveFlags(CV50::TWindow::kWindowEnabled);
    }
    mHintX = mTutorial->GetX();
    mHintY = mTutorial->GetY();
    const TTutorial::sArrows arrows = mTutorial->GetArrows();
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow)
            (*arrow)->Stop();
    HideArrows();
    if (arrows.mFirst && mArrow1)
        ShowArrow(*mArrow1, mArrow1Angle, arrows.mFirstEnd, arrows.mFirstDirection);
    if (arrows.mSecond && mArrow2)
        ShowArrow(*mArrow2, mArrow2Angle, arrows.mSecondEnd, arrows.mSecondDirection);
    mTutorial->DataRetrieved();
    if (CV50::TWindow* hint = GetChildWindow(str("hintsh"), -1))
        hint->SetWindowPos(mHintX, mHintY);
    return true;
}

void TSHPanelTutorial::PostDraw()
{
    CV50::TBegin2d scope;
    const CV50::TDrawSpec at(CV50::TVec2(0, 0), 1, 1, 0);
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow && (*arrow)->IsVisible())
            (*arrow)->Draw(at, -1);
}
