// TFHMgSlidingPanel: the window sits at the integer parts of its position.
#include "minigames/sliding_panel.h"

#include "framework/content_number.h"
#include "framework/utils.h"
#include "minigames/score.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using CV50::str;

// Slides a window horizontally between two positions and drives the score counter it owns. Show
// and Hide only set flags; OnTaskAnimate moves the window by them, then refreshes the progress and
// updates the counter. The counter exists from PostChildrenInit on, so Reset, Settle and the task
// check for it.
TFHMgSlidingPanel::TFHMgSlidingPanel() = default;
TFHMgSlidingPanel::~TFHMgSlidingPanel() = default;

void TFHMgSlidingPanel::Init(CV50::TWindowStyle& style)
{
    TWindow::Init(style);
    auto position = [&style](const char* key) { return style.GetFloat(str(key), contentNumber::kCoordinate, 0); };
    mStartPos = CV50::TVec2(position("start_pos_x"), position("start_pos_y"));
    mEndPos = CV50::TVec2(position("end_pos_x"), position("end_pos_y"));
    mMoveSpeed = style.GetFloat(str("move_speed"), contentNumber::kSpeed, 0);
    mPos = mStartPos;
    Place();
}

void TFHMgSlidingPanel::PostChildrenInit(CV50::TWindowStyle& style)
{
    TWindow::PostChildrenInit(style);
    mScore = std::make_unique<TFHMgScore>(style);
    // The counter must exist before these two calls, and the task starts last, once everything is
    // set up.
    ScoreMade();
    UpdateProgress();
    StartWindowAnimation(0, CV50::TAnimTask::kRepeatFromNow);
}

void TFHMgSlidingPanel::Place()
{
    // The fraction stays in mPos, so steps of less than a pixel still add up.
    SetWindowPos(int(mPos.x), int(mPos.y));
}

void TFHMgSlidingPanel::Show()
{
    mShowing = true;
    mHiding = false;
    mPos = mStartPos;
    Place();
}

// Leaves from wherever the window is, while Show starts again from the start position.
void TFHMgSlidingPanel::Hide()
{
    mShowing = false;
    mHiding = true;
}

void TFHMgSlidingPanel::Reset()
{
    if (mScore)
        mScore->Reset();
}

// Only x is animated, leftward, so the end must lie left of the start; y takes its end value on
// arrival. From 1000 to 800 at speed 400 with dt 0.125, the window arrives on the fourth step.
void TFHMgSlidingPanel::Showing(float dt)
{
    mPos.x -= dt * mMoveSpeed;
    if (mPos.x <= mEndPos.x) {
        mPos = mEndPos;
        mShowing = false;
    }
    Place();
}

void TFHMgSlidingPanel::Hiding(float dt)
{
    mPos.x += dt * mMoveSpeed;
    if (mPos.x >= mStartPos.x) {
        mPos = mStartPos;
        mHiding = false;
    }
    Place();
}

void TFHMgSlidingPanel::Settle(int count)
{
    if (!mScore)
        return;
    mScore->SetScore(count);
    mScore->Settle();
}

bool TFHMgSlidingPanel::OnTaskAnimate()
{
    TUtils* utils = TUtils::GetInstance();
    const float dt = utils ? utils->GetTimer(TUtils::kInterfaceTimer).GetTickTime() : 0.0f;
    if (mShowing)
        Showing(dt);
    else if (mHiding)
        Hiding(dt);
    // Runs before the counter's update, so a score set here starts to show in the same frame.
    UpdateProgress();
    if (mScore)
        mScore->Update();
    if (CV50::TWindowManager* manager = CV50::TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}
