// ILessonPresses: what a running lesson says about a press of the player's, asked by the level's
// mouse door (restaurant/level_base.h) in both restaurant families: worlds 2 to 6's tutorial
// manager and the ship's table tutorials. A hint that waits for its reader (one that ends on its
// own or on its OK) teaches what to do next; a press on something its next step opens is that
// first step: the hint is read, the lesson goes on, and the press is taken. Main thread only.
#pragma once
#include <functional>

class ILessonPresses {
public:
    virtual ~ILessonPresses() = default;

    // A hint is up that waits for its reader.
    virtual bool WaitsForReader() const = 0;
    // Opens what the step after that hint opens, as its start would; liftAll lifts every lock (the
    // lesson ends, or leaves the level open). The level takes the openings back after its look.
    virtual void OpenNext(const std::function<void()>& liftAll) = 0;
    // The hint has been read: the lesson goes on to what follows it, whose openings are made;
    // false when it cannot go on.
    virtual bool Read() = 0;
};
