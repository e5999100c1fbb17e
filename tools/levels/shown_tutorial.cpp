// TPSHeadlessShown, TPSPanelShown: a ship's tutorial as the player sees it.
#include "levels/shown_tutorial.h"

#include "pirate/level_runner.h"
#include "pirate/screen/panel_tutorial.h"
#include "ui/window.h"

bool TPSHeadlessShown::IsOver() const
{
    return mTutorial.IsOver();
}

bool TPSHeadlessShown::IsShown() const
{
    return mTutorial.IsShown();
}

int TPSHeadlessShown::Frame() const
{
    return mTutorial.Frame();
}

TTutorial::sArrows TPSHeadlessShown::Arrows() const
{
    return mTutorial.Arrows();
}

bool TPSHeadlessShown::HasSkipButton() const
{
    return mTutorial.HasSkipButton();
}

// Always false, with the point left unwritten, so the caller has to go on through SkipFrame.
bool TPSHeadlessShown::SkipButton(CV50::TPoint&) const
{
    return false;
}

void TPSHeadlessShown::SkipFrame()
{
    mTutorial.SkipFrame();
}

namespace {

// The panel's second tutorial starts when its first ends: frames of the first are told apart.
constexpr int kFirstOfTwo = 1000;

} // namespace

bool TPSPanelShown::IsOver() const
{
    const TTutorial* tutorial = mPanel.GetTutorial();
    // The end of the first tutorial does not count while GetSecond still returns one; a panel
    // without a tutorial counts as over.
    return !tutorial || mPanel.IsSkipped() || (tutorial->IsOver() && !mPanel.GetSecond());
}

bool TPSPanelShown::IsShown() const
{
    return mPanel.IsShown() && mPanel.GetTutorial();
}

int TPSPanelShown::Frame() const
{
    const TTutorial* tutorial = mPanel.GetTutorial();
    // Frame 3 gives 1003 while GetSecond returns a tutorial and 2003 once it returns none, so a
    // panel with a single tutorial counts from 2000 throughout. The two ranges stay apart only
    // while frame numbers are below 1000.
    return (mPanel.GetSecond() ? kFirstOfTwo : 2 * kFirstOfTwo) + (tutorial ? tutorial->GetShownFrame() : 0);
}

TTutorial::sArrows TPSPanelShown::Arrows() const
{
    const TTutorial* tutorial = mPanel.GetTutorial();
    return tutorial ? tutorial->GetArrows() : TTutorial::sArrows();
}

bool TPSPanelShown::HasSkipButton() const
{
    const TTutorial* tutorial = mPanel.GetTutorial();
    // Asks the tutorial, not the button's window, so SkipButton can still return false when this
    // is true.
    return tutorial && tutorial->AllowSkipFrame();
}

bool TPSPanelShown::SkipButton(CV50::TPoint& at) const
{
    CV50::TWindow* button = mPanel.GetChildWindow(CV50::str("ps_skip_frame"), -1);
    // A missing or hidden button leaves the point untouched.
    if (!button || !(button->GetFlags() & CV50::TWindow::kWindowVisible))
        return false;
    const CV50::TRect rect = button->GetWindowRect();
    // The middle of the button, in whole numbers: edges 100 and 181 give 140.
    at = CV50::TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return true;
}

void TPSPanelShown::SkipFrame()
{
    mPanel.SkipFrame();
}
