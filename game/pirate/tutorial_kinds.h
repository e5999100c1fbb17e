// The pirate ship's eleven tutorials, one topic each: the first day's service ("general"),
// desserts, newly bought objects ("objects"), celebrities, the drive-through car, the cola
// taps, the dish of the day, sauces, dishes of two main parts, the senior guest and the upgrade
// shop. OnStart locks the level so the player can only do what the first hint asks; Process
// steps through the frames, waiting for the player (seen through the level's queries) or a
// countdown, unlocking what the next hint needs; OnEnd releases every lock and switch, so a
// tutorial that ends or is skipped at any frame leaves the level fully playable. Main thread
// only.
#pragma once
#include "pirate/tutorial.h"

class TPSTutorial_General : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
    bool IsSecondGroupForced() const { return mSecondGroupForced; }

private:
    // Brings the second group in now (the queue unlocked for it alone).
    void ForceSecondGroup();
    bool mSecondGroupForced = false;
};

class TPSTutorial_Dessert : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

// "objects": introduces what the player bought in the shop since the previous level (coffee,
// juke box, chili, heater), each once per story mode.
class TPSTutorial_Coffee : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
    bool IsShown(int object) const { return mShow[object]; }

private:
    // Past the frames of objects not to show.
    void AdvanceOverHidden();
    bool mShow[4] = {};
};

class TPSTutorial_Celebrity : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_Car : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_Cola : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_DayDish : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_Sauce : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_ComplexDish : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

class TPSTutorial_Senior : public TPSTutorial {
public:
    void OnStart() override;
    void OnEnd() override;
    void Process() override;
};

// The shop's frames on timers alone: no part of the ship has the shop's upgrade list, so its
// calls are skipped and the frame that waits for a purchase goes on at once.
class TPSTutorial_Shop : public TPSTutorial {
public:
    static constexpr float kFrameDuration = 5.0f;
    void OnStart() override;
    void OnEnd() override;
    void Process() override;

private:
    float mFrameDuration = kFrameDuration;
};
