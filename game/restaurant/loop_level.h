// ILoopLevel: what a game-loop window needs of the level it plays: a frame, the end test, the
// mouse door and the developer's mood keys. The restaurant's level of worlds 2 to 6 and the pirate ship's are both run by
// the same loop (restaurant/screen/level_loop.h).
#pragma once
#include "core/rect.h"

class ILoopLevel {
public:
    virtual ~ILoopLevel() = default;

    // One frame of dt seconds of the game timer; 0 (the game paused) changes nothing.
    virtual void Update(float dt) = 0;
    virtual bool Finished() const = 0;
    // The score has reached the goal at some time of the day (it may have fallen below since).
    virtual bool IsGoalReached() const = 0;
    // The point in screen pixels; each answers true (handled).
    virtual bool OnMouseMove(const CV50::TPoint& point) = 0;
    virtual bool OnMouseDown(const CV50::TPoint& point) = 0;
    virtual bool OnMouseUp(const CV50::TPoint& point) = 0;
    // The right button: the heroine drops her task chain.
    virtual void DropChain() = 0;
    // Names, as a need the built level misses (buildRead::Fault), the first order its guests and
    // cars may place that its kitchen as built cannot make; the level start asks once it is built.
    virtual void CheckOrders() = 0;
    // The developer's mood keys: every seated guest who is not leaving, and the waiting line,
    // gains d hearts (loses -d for d below 1).
    virtual void ChangeCustomersMood(int d) = 0;
};
