// TLevelMouse, TPSLevelMouse: the levels' own mouse handlers.
#include "levels/bot_mouse.h"

#include "pirate/level.h"
#include "pirate/level_runner.h"
#include "restaurant/level.h"

// Both classes pass each point unchanged to the level's own handler; a pirate press has one step
// more.
void TLevelMouse::Move(const CV50::TPoint& point)
{
    mLevel.OnMouseMove(point);
}

void TLevelMouse::Press(const CV50::TPoint& point)
{
    mLevel.OnMouseDown(point);
}

void TLevelMouse::Release(const CV50::TPoint& point)
{
    mLevel.OnMouseUp(point);
}

void TPSLevelMouse::Move(const CV50::TPoint& point)
{
    mLevel.OnMouseMove(point);
}

void TPSLevelMouse::Press(const CV50::TPoint& point)
{
    // The tutorial is optional and null by default, so a level without one goes straight to the
    // press.
    if (mTutorial)
        mTutorial->Animate();
    mLevel.OnMouseDown(point);
}

void TPSLevelMouse::Release(const CV50::TPoint& point)
{
    mLevel.OnMouseUp(point);
}
