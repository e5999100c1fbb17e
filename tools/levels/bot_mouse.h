// TBotMouse: the bot's hand on the mouse, the one door every player acts through. The headless
// form hands the points to the level as the game-loop window does; a test of the running
// program gives the bot a mouse that sends the events through the program's event entry.
#pragma once
#include "core/rect.h"

class TLRLevel;

class TBotMouse {
public:
    virtual ~TBotMouse() = default;
    virtual void Move(const CV50::TPoint& point) = 0;
    virtual void Press(const CV50::TPoint& point) = 0;
    virtual void Release(const CV50::TPoint& point) = 0;
};

// Straight into the level's mouse handling.
class TLevelMouse : public TBotMouse {
public:
    explicit TLevelMouse(TLRLevel& level) : mLevel(level) {}
    void Move(const CV50::TPoint& point) override;
    void Press(const CV50::TPoint& point) override;
    void Release(const CV50::TPoint& point) override;

private:
    TLRLevel& mLevel;
};
