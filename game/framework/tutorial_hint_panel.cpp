// TTutorialHintPanel: a missing child is reported once and left out of the hint.
#include "framework/tutorial_hint_panel.h"

#include "core/debug.h"
#include "core/mat.h"
#include "framework/resource_manager.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/widgets/text.h"

#include <numbers>

using CV50::str;

namespace {
constexpr int kArrowLayer = 2000;
}

TTutorialHintPanel::TTutorialHintPanel(const char* childPrefix, int arrowTimer)
    : mChildPrefix(childPrefix), mArrowTimer(arrowTimer)
{
    // The panel itself is visible from the start. Show and Hide switch its children and the arrow,
    // not this flag.
    AddFlags(kWindowVisible);
}

TTutorialHintPanel::~TTutorialHintPanel() = default;

// Prepares what does not depend on the children: the band of the hint box, which PostChildrenInit
// needs for Adopt, and the hidden arrow.
void TTutorialHintPanel::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    mHintBox.ReadStyle(style, GetName());
    mArrowSprite = CV50::TAnimatedSprite::Create(kArrowLayer);
    if (TResourceManager* resources = TResourceManager::GetInstance())
        mArrowSprite->SetTexture(resources->GetAnimTexture(str("ui/surfaces/arrow"), false));
    mArrowSprite->SetVisible(false);
    if (TUtils* utils = TUtils::GetInstance())
        mArrowSprite->SetClock(utils->GetTimer(mArrowTimer).GetClock());
    CV50::TDrawSpec& spec = mArrowSprite->GetDrawSpec();
    spec.mFlags |= CV50::kDrawOwnOrigin;
    // The origin is the arrow's tip, so the matrix set by ShowArrow turns the picture about the
    // tip and puts the tip on the target.
    spec.mOrigin = CV50::TVec2(5, 32);
}

void TTutorialHintPanel::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    for (auto [name, child] : {std::pair{"hint", &mHint}, {"tutorial_text", &mHintText},
                               {"button_skip_step", &mSkipStepButton}}) {
        const str childName((mChildPrefix + name).c_str());
        *child = GetChildWindow(childName, -1);
        if (!*child)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial panel %s has no child %s.", GetName(), childName));
    }
    // Adopt records the layout, so it comes before any Show can fit the hint. A missing or wrong
    // child arrives as null and leaves the hint at its laid-out size.
    mHintBox.Adopt(mHint, CV50::TWindow::GetCast<CV50::TText>(mHintText));
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
    Hide();
}

void TTutorialHintPanel::SetupHint(const CV50::TPoint& position, const str& text, bool skipAllowed)
{
    mSkipAllowed = skipAllowed;
    if (auto* label = CV50::TWindow::GetCast<CV50::TText>(mHintText))
        label->SetText(text);
    if (mHint)
        mHint->SetWindowPos(position.x, position.y);
}

void TTutorialHintPanel::ShowArrow(const CV50::TPoint& position, eDirection direction)
{
    mArrowShown = true;
    constexpr float pi = std::numbers::pi_v<float>;
    // Any direction but these three leaves the arrow unturned. Up, for instance, gives a quarter
    // turn, pi / 2.
    const float angle = direction == kDirectionRight ? pi
                        : direction == kDirectionUp  ? pi / 2.0f
                        : direction == kDirectionDown ? 3.0f * pi / 2.0f
                                                      : 0.0f;
    CV50::TMat3 matrix = CV50::TMat3::GetRotation(angle);
    // The position is written after the rotation is built, into the row that holds the
    // translation, so it is not turned with the arrow.
    matrix.m[2][0] = float(position.x);
    matrix.m[2][1] = float(position.y);
    if (mArrowSprite)
        mArrowSprite->GetDrawSpec().mMatrix = matrix;
}

// The children's flags are set before Fit, which gives the box its full width and room for the row
// only when a button is visible. Call SetupHint first, so that Fit measures the new text.
void TTutorialHintPanel::Show()
{
    mVisible = true;
    for (CV50::TWindow* child : {mHint, mHintText})
        if (child)
            child->AddFlags(kWindowVisible);
    if (mSkipStepButton)
        mSkipStepButton->SetFlag(kWindowVisible, mSkipAllowed);
    mHintBox.Fit();
    if (!mArrowSprite)
        return;
    mArrowSprite->SetVisible(mArrowShown);
    if (mArrowShown)
        mArrowSprite->Play(str("main"));
    else
        mArrowSprite->Stop();
}

// Leaves mArrowShown and mSkipAllowed as they were, so the next Show brings the arrow back unless
// HideArrow was called in between.
void TTutorialHintPanel::Hide()
{
    mVisible = false;
    for (CV50::TWindow* child : {mHint, mHintText, mSkipStepButton})
        if (child)
            child->RemoveFlags(kWindowVisible);
    if (mArrowSprite) {
        mArrowSprite->SetVisible(false);
        mArrowSprite->Stop();
    }
}

void TTutorialHintPanel::Draw()
{
    mHintBox.Draw(*this);
}

void TTutorialHintPanel::PostDraw()
{
    if (!mArrowSprite || !CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d begin;
    mArrowSprite->Draw(CV50::TDrawSpec(), CV50::TSprite::kWholeTree);
}
