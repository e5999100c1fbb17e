// TBotMouse: the hand under the mouse door (TMouseDoor), which alone moves it: the headless forms
// hand the points to a level as the game-loop window does (one for each restaurant family); a
// test of the running program gives the door a mouse that sends the events through the
// program's event entry.
#pragma once
#include "core/rect.h"

class TLRLevel;
class TPSHeadlessTutorial;
class TPSLevel;

class TBotMouse {
public:
    virtual ~TBotMouse() = default;
    virtual void Move(const CV50::TPoint& point) = 0;
    virtual void Press(const CV50::TPoint& point) = 0;
    virtual void Release(const CV50::TPoint& point) = 0;
};

// Straight into the mouse handling of a level of worlds 2 to 6.
class TLevelMouse : public TBotMouse {
public:
    explicit TLevelMouse(TLRLevel& level) : mLevel(level) {}
    void Move(const CV50::TPoint& point) override;
    void Press(const CV50::TPoint& point) override;
    void Release(const CV50::TPoint& point) override;

private:
    TLRLevel& mLevel;
};

// Straight into the mouse handling of a pirate ship's level; with its headless tutorial, the
// tutorial is stepped once more before a press, as the game-loop window does.
class TPSLevelMouse : public TBotMouse {
public:
    explicit TPSLevelMouse(TPSLevel& level, TPSHeadlessTutorial* tutorial = nullptr)
        : mLevel(level), mTutorial(tutorial)
    {
    }
    void Move(const CV50::TPoint& point) override;
    void Press(const CV50::TPoint& point) override;
    void Release(const CV50::TPoint& point) override;

private:
    TPSLevel& mLevel;
    TPSHeadlessTutorial* mTutorial;
};
