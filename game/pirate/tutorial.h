// TPSTutorial: the base of the pirate ship's tutorials, a frame tutorial (framework/
// tutorial_frames.h) over a level: its kinds (tutorial_kinds.h) lock and question the level
// (level_hooks.cpp) frame by frame, wait for the player or a countdown, and report each hint's
// exit to the metrics (its text number, how long it showed, the wrong clicks beyond those it
// asked for). While a tutorial runs, the level counts the player's releases ("wrong_clicks",
// switched by the blackboard's "count_wrong_clicks"). TPSTutorialCollection owns one tutorial of
// each kind and hands out the one a name asks for. Main thread only.
#pragma once
#include "framework/tutorial_frames.h"

#include <memory>
#include <vector>

class TPSLevel;

class TPSTutorial : public TTutorial {
public:
    // The timer a kind's countdown runs on: the game timer (stopped while paused), the
    // interface timer (never paused), or none (only a skip moves it).
    enum eCountdownTimer { kGameTimer, kInterfaceTimer, kNoTimer };
    // The tutorial's level, whose hooks its steps use; returns the tutorial.
    TPSTutorial* SetLevel(TPSLevel* level);
    TPSLevel* GetLevel() const { return mLevel; }

    // The blackboard's "count_wrong_clicks" becomes 1 (0 at the end).
    void OnStart() override;
    void OnEnd() override;
    // The frame's shown time grows by the game timer's tick.
    void Process() override;

    // The next or previous frame: the wrong clicks and the frame time start again.
    void NextFrame();
    void PrevFrame();
    // The metrics hear of the hint's exit: text number n, the frame time, the clicks beyond the
    // expected ones (never below 0); outside the story modes nothing is sent.
    void Report(int n, int expectedClicks = 1) const;

    float GetFrameTime() const { return mFrameTime; }

protected:
    // The countdown lowered by the timer's tick; whether it reached its bound (0, or below 0).
    bool CountdownOver(eCountdownTimer timer, bool belowZero);
    TPSLevel& Level() const { return *mLevel; }

    TPSLevel* mLevel = nullptr;
    float mFrameTime = 0.0f;
};

class TPSTutorialCollection {
public:
    // Creates the eleven tutorials.
    TPSTutorialCollection();
    virtual ~TPSTutorialCollection();
    TPSTutorialCollection(const TPSTutorialCollection&) = delete;
    TPSTutorialCollection& operator=(const TPSTutorialCollection&) = delete;

    // The tutorial of the name, re-initialised to frame 0 from its element; null (reported) for
    // a name that is none of the eleven or has no element in the file.
    TPSTutorial* GetTutorial(const CV50::str& name);

private:
    struct sEntry {
        const char* mName;
        std::unique_ptr<TPSTutorial> mTutorial;
    };
    std::vector<sEntry> mTutorials;
};
