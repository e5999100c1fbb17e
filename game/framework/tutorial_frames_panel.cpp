// TTutorialFramesPanel: each new frame takes the old rotation of an arrow off before it applies
// its own, so an arrow turns by its frame's direction alone.
#include "framework/tutorial_frames_panel.h"

#include "core/mat.h"
#include "framework/resource_manager.h"
#include "framework/script_state.h"
#include "framework/utils.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/widgets/text.h"

#include <lua.hpp>

using CV50::str;

namespace {
// Plays a TTutorial by showing its current frame as a hint text, a hint box position and up to two
// arrows. Start hands the tutorial over; OnTaskAnimate then steps it through FrameChanged, fills
// the widgets when another frame is due and confirms with DataRetrieved. Finish, reached through
// Hide or when the frames run out, ends the tutorial and moves on to mSecond if one is set.
// Between showings the window is parked off screen. The arrows are sprites, not child windows, so
// PostDraw draws them itself.
constexpr int kFramesArrowLayer = 2000;
constexpr int kFramesPanelOffScreen = -1000;
} // namespace

TTutorialFramesPanel::TTutorialFramesPanel(const sNames& names, int arrowTimer, bool skipButtonHides)
    : mNames(names), mArrowTimer(arrowTimer), mSkipButtonHides(skipButtonHides)
{
    if (lua_State* L = GameScriptState()) {
        PublishMethod(L, this, mNames.mSkipTutorial, &TTutorialFramesPanel::Skip);
        PublishMethod(L, this, mNames.mSkipFrame, &TTutorialFramesPanel::SkipFrame);
    }
    SetWindowPos(kFramesPanelOffScreen, kFramesPanelOffScreen);
}

TTutorialFramesPanel::~TTutorialFramesPanel()
{
    // The published methods are bound to this panel, so their globals have to go before it does; a
    // script calling one later would reach a destroyed object.
    if (lua_State* L = GameScriptState())
        for (const char* name : {mNames.mSkipTutorial, mNames.mSkipFrame}) {
            CV50::lua_unsetglobalof(L, name, *this);
        }
}

float TTutorialFramesPanel::DirectionAngle(int direction)
{
    // Radians, with left as the unturned pose: up is a quarter turn, right a half, down three
    // quarters. An unknown direction also gives 0.
    switch (direction) {
    case TTutorial::kRight: return 3.1415927f;
    case TTutorial::kUp: return 1.5707964f;
    case TTutorial::kDown: return 4.712389f;
    default: return 0.0f;
    }
}

void TTutorialFramesPanel::Init(CV50::TWindowStyle& style)
{
    CV50::TWindow::Init(style);
    mHintBox.ReadStyle(style, GetName());
    TResourceManager* resources = TResourceManager::GetInstance();
    TUtils* utils = TUtils::GetInstance();
    for (auto* arrow : {&mArrow1, &mArrow2}) {
        *arrow = CV50::TAnimatedSprite::Create(kFramesArrowLayer);
        if (resources)
            (*arrow)->SetTexture(resources->GetAnimTexture(str("ui/surfaces/arrow"), false));
        CV50::TDrawSpec& spec = (*arrow)->GetDrawSpec();
        spec.mFlags |= CV50::kDrawOwnOrigin;
        spec.mOrigin = CV50::TVec2(5, 32);
        (*arrow)->SetVisible(false);
        // On this timer's clock the arrows freeze whenever the timer is paused.
        if (utils)
            (*arrow)->SetClock(utils->GetTimer(mArrowTimer).GetClock());
    }
}

void TTutorialFramesPanel::PostChildrenInit(CV50::TWindowStyle& style)
{
    CV50::TWindow::PostChildrenInit(style);
    mText = CV50::TWindow::GetCast<CV50::TText>(GetChildWindow(str(mNames.mText), -1));
    mSkipFrameButton = GetChildWindow(str(mNames.mSkipFrameButton), -1);
    // A missing child is only reported; the panel goes on without it, which is why later uses of
    // these pointers test for null.
    for (auto [name, child] : {std::pair{mNames.mText, static_cast<CV50::TWindow*>(mText)},
                               {mNames.mSkipFrameButton, mSkipFrameButton},
                               {mNames.mHint, GetChildWindow(str(mNames.mHint), -1)}})
        if (!child)
            CV50::qnWriteDbg(str::getFormatted("ERROR: The tutorial panel %s has no child %s.", GetName(), str(name)));
    mHintBox.Adopt(GetChildWindow(str(mNames.mHint), -1), mText);
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void TTutorialFramesPanel::Start(TTutorial* tutorial)
{
    mTutorial = tutorial;
    // Either flag left over from an earlier tutorial could make OnTaskAnimate return before it
    // steps this one.
    mSkipped = false;
    mEnded = false;
    if (mTutorial)
        mTutorial->OnStart();
}

void TTutorialFramesPanel::Show()
{
    mText = CV50::TWindow::GetCast<CV50::TText>(GetChildWindow(str(mNames.mText), -1));
    if (mText)
        mText->SetText(str());
    SetWindowPos(0, 0);
    HideArrows();
    mShown = true;
}

void TTutorialFramesPanel::Hide()
{
    if (mShown)
        Finish();
}

void TTutorialFramesPanel::Finish()
{
    if (mTutorial)
        mTutorial->OnEnd();
    // Read before mSecond is cleared below: with a second tutorial waiting the panel does not
    // count as ended, and OnTaskAnimate carries on with that one.
    mEnded = !mSecond;
    if (mSecond) {
        mSecond->OnStart();
        mSkipped = false;
        mTutorial = mSecond;
        mSecond = nullptr;
    }
    SetWindowPos(kFramesPanelOffScreen, kFramesPanelOffScreen);
    mShown = false;
    HideArrows();
}

void TTutorialFramesPanel::Skip()
{
    // Set before Hide, because Finish clears it when it moves on to a second tutorial; set
    // afterwards, it would stop that tutorial as well.
    mSkipped = true;
    Hide();
    TutorialSkipped();
}

void TTutorialFramesPanel::SkipFrame()
{
    if (mTutorial && !mSkipped)
        mTutorial->SkipFrame();
}

void TTutorialFramesPanel::HideArrows()
{
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow)
            (*arrow)->SetVisible(false);
}

void TTutorialFramesPanel::ShowArrow(CV50::TAnimatedSprite& arrow, float& angle, CV50::TVec2 const& end, int direction)
{
    const float turn = DirectionAngle(direction);
    CV50::TMat3& matrix = arrow.GetDrawSpec().mMatrix;
    // From up to down, 1.57 comes off before 4.71 goes on; without this step the turns would add
    // up to 6.28, a full circle, and the arrow would point left.
    matrix.Rotate(-angle);
    matrix.Rotate(turn);
    angle = turn;
    // Written after both turns, so the position is exactly the frame's end point whatever the
    // rotations did to this row.
    matrix.m[2][0] = end.x;
    matrix.m[2][1] = end.y;
    arrow.SetVisible(true);
    arrow.Play(str("main"));
}

bool TTutorialFramesPanel::OnTaskAnimate()
{
    if ((mSkipped && !mSecond) || mEnded || !mTutorial || !mTutorial->GetElement())
        return true;
    // A tutorial that ends before showing a frame is ended all the same: its locks go.
    if (mTutorial->IsOver()) {
        Finish();
        return true;
    }
    // FrameChanged runs a step of the tutorial, which may itself carry it past its last frame; the
    // second test keeps that frame from being shown, and the next call reaches Finish.
    if (!mTutorial->FrameChanged() || mTutorial->IsOver())
        return true;
    if (!mShown)
        Show();
    if (mText)
        mText->SetText(mTutorial->GetFrameText());
    if (mSkipFrameButton)
        mSkipFrameButton->SetFlag(mSkipButtonHides ? kWindowVisible : kWindowEnabled, mTutorial->AllowSkipFrame());
    mHintPosition = CV50::TPoint(mTutorial->GetX(), mTutorial->GetY());
    const TTutorial::sArrows arrows = mTutorial->GetArrows();
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow)
            (*arrow)->Stop();
    HideArrows();
    if (arrows.mFirst && mArrow1)
        ShowArrow(*mArrow1, mArrow1Angle, arrows.mFirstEnd, arrows.mFirstDirection);
    if (arrows.mSecond && mArrow2)
        ShowArrow(*mArrow2, mArrow2Angle, arrows.mSecondEnd, arrows.mSecondDirection);
    // Without this FrameChanged would stay true, and each call would refill the panel and restart
    // the arrows.
    mTutorial->DataRetrieved();
    mHintBox.Fit();
    if (CV50::TWindow* hint = GetChildWindow(str(mNames.mHint), -1))
        hint->SetWindowPos(mHintPosition.x, mHintPosition.y);
    return true;
}

void TTutorialFramesPanel::Draw()
{
    mHintBox.Draw(*this);
}

void TTutorialFramesPanel::PostDraw()
{
    if (!CV50::TRenderer::GetInstance())
        return;
    CV50::TBegin2d scope;
    // This spec is fixed at (0, 0) and ignores the window's position, so the arrows' end points
    // are not shifted by the panel.
    const CV50::TDrawSpec at(CV50::TVec2(0, 0), 1, 1, 0);
    for (auto* arrow : {&mArrow1, &mArrow2})
        if (*arrow && (*arrow)->IsVisible())
            (*arrow)->Draw(at, -1);
}
