// TPSShownTutorial: what a pirate-ship tutorial shows the player, wherever it runs: on the level
// runner without a window (TPSHeadlessShown) or on the game loop's panel in the running program
// (TPSPanelShown), where its button to go on stands on the screen. The tutorial follower reads
// the hints through it. Main thread only.
#pragma once
#include "core/rect.h"
#include "framework/tutorial_frames.h"

class TPSHeadlessTutorial;
class TPSPanelTutorial;

class TPSShownTutorial {
public:
    virtual ~TPSShownTutorial() = default;
    // The tutorials have all ended.
    virtual bool IsOver() const = 0;
    // A hint is on the screen.
    virtual bool IsShown() const = 0;
    // The shown frame, told apart from the same number of the tutorial before it.
    virtual int Frame() const = 0;
    virtual TTutorial::sArrows Arrows() const = 0;
    // The shown frame has a button to go on.
    virtual bool HasSkipButton() const = 0;
    // Where that button is pressed; false where it has no place on a screen.
    virtual bool SkipButton(CV50::TPoint& at) const = 0;
    // The button pressed, where it has no place on a screen.
    virtual void SkipFrame() = 0;
};

class TPSHeadlessShown : public TPSShownTutorial {
public:
    explicit TPSHeadlessShown(TPSHeadlessTutorial& tutorial) : mTutorial(tutorial) {}
    bool IsOver() const override;
    bool IsShown() const override;
    int Frame() const override;
    TTutorial::sArrows Arrows() const override;
    bool HasSkipButton() const override;
    bool SkipButton(CV50::TPoint& at) const override;
    void SkipFrame() override;

private:
    TPSHeadlessTutorial& mTutorial;
};

class TPSPanelShown : public TPSShownTutorial {
public:
    explicit TPSPanelShown(TPSPanelTutorial& panel) : mPanel(panel) {}
    bool IsOver() const override;
    bool IsShown() const override;
    int Frame() const override;
    TTutorial::sArrows Arrows() const override;
    bool HasSkipButton() const override;
    bool SkipButton(CV50::TPoint& at) const override;
    void SkipFrame() override;

private:
    TPSPanelTutorial& mPanel;
};
