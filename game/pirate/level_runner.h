// TPSLevelRunner: a pirate-ship level (world 1, levels 1 to 10) without a window
// (THeadlessLevelRunner, over the pirate score system), with its tutorial run headless, only when
// asked, as the Start button asks. The level bot plays world 1 through it. One at a time; main
// thread only.
#pragma once
#include "core/rect.h"
#include "framework/tutorial_frames.h"
#include "pirate/level.h"
#include "pirate/score_sys.h"
#include "restaurant/headless_level_runner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPSTutorial;
class TPSTutorialCollection;

// The tutorial panel's work without its window: the level's tutorial and the one chained to it
// run one after the other, each stepped once a frame and once more before a press, as the game
// loop's panel does; it keeps what the shown frame tells the player (its arrows, whether it has
// the button to go on, where its hint box stands).
class TPSHeadlessTutorial {
public:
    // The tutorials run in order; the first starts now. Null entries are left out; at least one
    // must remain.
    explicit TPSHeadlessTutorial(std::vector<TPSTutorial*> chain);

    // One step of the running tutorial: a tutorial that is over ends and the next starts; a new
    // frame is shown.
    void Animate();
    // The button to go on, pressed: the shown frame is asked to end.
    void SkipFrame();
    // The panel's Skip, pressed: the running tutorial ends (its end lifts its locks) and the next
    // one starts, as the panel hands over to it.
    void Skip();

    bool IsOver() const { return mRunning >= mChain.size(); }
    bool IsShown() const { return mShown; }
    // The shown frame, told apart from the same number of the tutorial before it.
    int Frame() const;
    // The running tutorial's name ("" once all are over).
    std::string Name() const;
    const TTutorial::sArrows& Arrows() const { return mArrows; }
    bool HasSkipButton() const { return mSkip; }
    const CV50::TPoint& HintPosition() const { return mHint; }
    // The running tutorial (the last one once all are over).
    TPSTutorial& Tutorial() const;

private:
    std::vector<TPSTutorial*> mChain;
    size_t mRunning = 0;
    TTutorial::sArrows mArrows;
    CV50::TPoint mHint;
    bool mSkip = false;
    bool mShown = false;
};

class TPSLevelRunner : public THeadlessLevelRunner<TPSLevel, TPSScoreSys> {
public:
    TPSLevelRunner(const std::string& resourcesFolder, uint32_t seed);
    ~TPSLevelRunner() override;

    // Starts the level's tutorial as the game loop does when Start is pressed: the casual
    // story's tutorial of the level, with the objects tutorial chained after it from a world's
    // second level on; none in the expert story or on a level without one (false then).
    bool StartTutorial();
    // Skip pressed on every tutorial of the chain as it comes, as a player who skips at once
    // does: each ends, and the story records the tutorial skipped. Nothing without a tutorial.
    void SkipTutorial();
    // The running tutorial, or null.
    TPSHeadlessTutorial* GetTutorial() const { return mTutorial.get(); }

private:
    // A level's end takes its tutorial down; each frame the tutorial steps after the level.
    void EndExtras() override { mTutorial.reset(); }
    void StepExtras() override;

    std::unique_ptr<TPSTutorialCollection> mTutorials;
    std::unique_ptr<TPSHeadlessTutorial> mTutorial;
};
