// The pirate ship's eleven tutorials, one topic each: the first day's service ("general"),
// desserts, newly bought objects ("objects"), celebrities, the drive-through car, the cola
// taps, the dish of the day, sauces, dishes of two main parts, the senior guest and the upgrade
// shop. OnStart locks the level so the player can only do what the first hint asks; Process
// steps through the frames, waiting for the player (seen through the level's queries) or a
// countdown, unlocking what the next hint needs; OnEnd releases every lock and switch, so a
// tutorial that ends or is skipped at any frame leaves the level fully playable.
//
// Most kinds are nothing but their table (tutorial_kinds.cpp): the moves of their start and end
// and one row per frame (what it waits for, the hint it reports, the moves that follow), run by
// TPSStepTutorial. The general tutorial adds its second group and the objects tutorial its
// choice of frames; the shop's runs on timers alone.
// While it runs, a table tutorial has its level's say over the player's presses (ILessonPresses):
// a shown frame that ends on its countdown (or its button) teaches what comes next, so a press
// on what the frame's end opens (the tutorial's end's, for the last frame) ends the frame, as its
// button does, and reaches what it pressed. Main thread only.
#pragma once
#include "pirate/tutorial.h"
#include "restaurant/lesson_presses.h"

#include <memory>
#include <vector>

struct sPSTutorialKind;
namespace pstutorial {
struct sMove;
struct sStep;
} // namespace pstutorial

// A tutorial run from its kind's table.
class TPSStepTutorial : public TPSTutorial, public ILessonPresses {
public:
    explicit TPSStepTutorial(const sPSTutorialKind& kind) : mKind(kind) {}
    // The level's presses are the tutorial's to answer until its end.
    void OnStart() override;
    void OnEnd() override;
    void Process() override;

    // ---- the presses ----
    // A shown frame that ends on its countdown.
    bool WaitsForReader() const override;
    // The locks the frame's end lifts, and the tutorial's end's when that is the last frame.
    void OpenNext(const std::function<void()>& liftAll) override;
    // The frame ended as its button ends it (the tutorial's end's locks lifted when it was the
    // last); false when the frame waits for more than its countdown.
    bool Read() override;

protected:
    // The row that ends the current frame on its countdown, or null.
    const pstutorial::sStep* CountdownRow() const;
    // The moves' lifted locks, made.
    void Open(const std::vector<pstutorial::sMove>& moves);

    // The rows of the current frame, in order: each whose wait holds makes its moves; the first
    // that leaves the frame ends the step (or, where the row says so, the next frame's rows run
    // in the same call).
    void RunSteps();
    // Tells the level whether the current frame waits on the day's own work (a row marked so):
    // such a frame lets the day run while time is stopped; one that leaves that work to the
    // player, only once the player has acted in it.
    void FollowTheDay();

    const sPSTutorialKind& mKind;
    // The frame FollowTheDay last saw, and whether the player has acted in it since.
    int mFollowedFrame = -1;
    bool mActed = false;
};

class TPSTutorial_General : public TPSStepTutorial {
public:
    TPSTutorial_General();
    void OnStart() override;
    void Process() override;
    bool IsSecondGroupForced() const { return mSecondGroupForced; }

private:
    // Brings the second group in now (the queue unlocked for it alone).
    void ForceSecondGroup();
    bool mSecondGroupForced = false;
};

// "objects": introduces what the player bought in the shop since the previous level (coffee,
// juke box, chili, heater), each once per story mode.
class TPSTutorial_Coffee : public TPSStepTutorial {
public:
    TPSTutorial_Coffee();
    void OnStart() override;
    void Process() override;
    // Every shown object's frame ends on its countdown; after the last, the tutorial's end.
    bool WaitsForReader() const override;
    void OpenNext(const std::function<void()>& liftAll) override;
    bool IsShown(int object) const { return mShow[object]; }

private:
    // Past the frames of objects not to show.
    void AdvanceOverHidden();
    // The frame after the current one that shows an object; 5 when none is left.
    int NextShown() const;
    bool mShow[4] = {};
};

// The shop's frames on timers alone: no part of the ship has the shop's upgrade list, so its
// calls are skipped and the frame that waits for a purchase goes on at once.
class TPSTutorial_Shop : public TPSTutorial {
public:
    static constexpr float kFrameDuration = 5.0f;
    void OnStart() override;
    void OnEnd() override {}
    void Process() override;

private:
    float mFrameDuration = kFrameDuration;
};

// The eleven names, in the collection's order, and the tutorial of each (null for another).
extern const char* const kPSTutorialNames[11];
std::unique_ptr<TPSTutorial> NewPSTutorial(const char* name);
