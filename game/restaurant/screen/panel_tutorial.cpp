// TLRTutorialPanel: a missing child is reported and left out of the hint.
#include "restaurant/screen/panel_tutorial.h"

#include "core/mat.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "restaurant/screen/child_window.h"
#include "ui/widgets/text.h"

#include <numbers>

using CV50::str;

namespace {
constexpr int kArrowLayer = 2000;
}

CV50::TWindow* TLRTutorialPanelDynamicCreate()
{
    return new TLRTutorialPanel;
}

CV50::TClassId TLRTutorialPanel::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TLRTutorialPanelDynamicCreate);
}

TLRTutorialPanel::TLRTutorialPanel()
{
    AddFlags(kWindowVisible);
}

TLRTutorialPanel::~TLRTutorialPanel() = default;

void TLRTutorialPanel::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    mArrow = CV50::TAnimatedSprite::Create(kArrowLayer);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mArrow->SetTexture(resources->GetAnimTexture(str("ui/surfaces/arrow"), false));
    mArrow->SetVisible(false);
    // The arrow stands still while the game is paused.
    if (TUtils* utils = TUtils::GetInstance())
        mArrow->SetClock(utils->GetTimer(TUtils::kGameTimer).GetClock());
    CV50::TDrawSpec& spec = mArrow->GetDrawSpec();
    spec.mFlags |= CV50::kDrawOwnOrigin;
    spec.mOrigin = CV50::TVec2(5, 32);
}

void TLRTutorialPanel::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    mHint = FindScriptChild(*this, "lr_hint");
    mText = FindScriptChild<CV50::TText>(*this, "lr_tutorial_text");
    mSkipStep = FindScriptChild(*this, "lr_button_skip_step");
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    Hide();
}

void TLRTutorialPanel::SetupHint(const CV50::TPoint& position, const str& text, bool skip)
{
    mSkipWanted = skip;
    if (auto* label = CV50::TWindow::GetCast<CV50::TText>(mText))
        label->SetText(text);
    if (mHint)
        mHint->SetWindowPos(position.x, position.y);
}

void TLRTutorialPanel::ShowArrow(const CV50::TPoint& position, eDirection direction)
{
    mArrowWanted = true;
    constexpr float pi = std::numbers::pi_v<float>;
    const float angle = direction == kDirectionRight  ? pi
                        : direction == kDirectionUp   ? pi / 2.0f
                        : direction == kDirectionDown ? 3.0f * pi / 2.0f
                                                      : 0.0f;
    CV50::TMat3 matrix = CV50::TMat3::GetRotation(angle);
    matrix.m[2][0] = float(position.x);
    matrix.m[2][1] = float(position.y);
    mArrow->GetDrawSpec().mMatrix = matrix;
}

void TLRTutorialPanel::Show()
{
    SetChildVisible(mHint, true);
    SetChildVisible(mText, true);
    SetChildVisible(mSkipStep, mSkipWanted);
    mArrow->SetVisible(mArrowWanted);
    if (mArrowWanted)
        mArrow->Play(str("main"));
    else
        mArrow->Stop();
}

void TLRTutorialPanel::Hide()
{
    for (CV50::TWindow* child : {mHint, mText, mSkipStep})
        SetChildVisible(child, false);
    mArrow->SetVisible(false);
    mArrow->Stop();
}

void TLRTutorialPanel::PostDraw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mArrow->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}
