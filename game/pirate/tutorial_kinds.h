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
// choice of frames; the shop's runs on timers alone. Main thread only.
#pragma once
#include "pirate/tutorial.h"

#include <memory>

struct sPSTutorialKind;

// A tutorial run from its kind's table.
class TPSStepTutorial : public TPSTutorial {
public:
    explicit TPSStepTutorial(const sPSTutorialKind& kind) : mKind(kind) {}
    void OnStart() override;
    void OnEnd() override;
    void Process() override;

protected:
    // The rows of the current frame, in order: each whose wait holds makes its moves; the first
    // that leaves the frame ends the step (or, where the row says so, the next frame's rows run
    // in the same call).
    void RunSteps();
    // Tells the level whether the current frame waits on the day's own work (a row marked so):
    // such a frame lets the day run while time is stopped.
    void FollowTheDay();

    const sPSTutorialKind& mKind;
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
    bool IsShown(int object) const { return mShow[object]; }

private:
    // Past the frames of objects not to show.
    void AdvanceOverHidden();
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
