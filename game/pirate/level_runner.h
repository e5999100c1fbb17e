// TPSLevelRunner: a pirate-ship level (world 1) without a window. Over the game's headless
// services (THeadlessGame: frame clocks, recorded sounds, one seeded generator) it adds the
// statistics and the pirate score system, starts a level by number as the game loop does (its
// tutorial only when asked, as the Start button asks) and runs it in frames of a fixed 1/60 s on
// the game timer. The level bot plays world 1 through it. One at a time; main thread only.
#pragma once
#include "core/rect.h"
#include "framework/tutorial_frames.h"
#include "shell/headless_game.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLevelData;
class TPSLevel;
class TPSTutorial;
class TPSTutorialCollection;
class TUserData;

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

class TPSLevelRunner {
public:
    static constexpr float kFrameTime = THeadlessGame::kFrameTime;

    // The folder holds "assets/" like the built program's resources folder.
    TPSLevelRunner(const std::string& resourcesFolder, uint32_t seed);
    ~TPSLevelRunner();
    TPSLevelRunner(const TPSLevelRunner&) = delete;
    TPSLevelRunner& operator=(const TPSLevelRunner&) = delete;

    // Makes level 1 to 10 current in the casual (mode 0) or expert (1) story and builds it, the
    // game running; any level built before is taken down first. The working record can be
    // prepared (equipment bought in the shop, the dish of the day) before the level reads it.
    // With the generator seeded alike, a level plays the same after others as in a fresh runner.
    TPSLevel& StartLevel(unsigned level, int mode = 0, const std::function<void(TLevelData&)>& prepare = {});
    // Starts the level's tutorial as the game loop does when Start is pressed: the casual
    // story's tutorial of the level, with the objects tutorial chained after it from a world's
    // second level on; none in the expert story or on a level without one (false then).
    bool StartTutorial();
    // Skip pressed on every tutorial of the chain as it comes, as a player who skips at once
    // does: each ends, and the story records the tutorial skipped. Nothing without a tutorial.
    void SkipTutorial();
    // Takes the level down (nothing without one).
    void EndLevel();
    // One frame: the timers move on by 1/60 s, the level runs with the game timer's tick, the
    // tutorial steps, the sprites' animations move on, and on the frames of the draw cadence the
    // sprites are drawn.
    void Frame();
    // Draws the sprites (on the null renderer without a window) every this many frames (1
    // every frame); THeadlessGame::kDrawNever, as at first, never. The level plays the same
    // whatever the cadence.
    void SetDrawEvery(long frames) { mGame.SetDrawEvery(frames); }

    TPSLevel* GetLevel() const { return mLevel.get(); }
    TUserData& GetUser() const { return mGame.GetUser(); }
    // The running tutorial, or null.
    TPSHeadlessTutorial* GetTutorial() const { return mTutorial.get(); }

private:
    THeadlessGame mGame;
    std::unique_ptr<TPSLevel> mLevel;
    std::unique_ptr<TPSTutorialCollection> mTutorials;
    std::unique_ptr<TPSHeadlessTutorial> mTutorial;
};
