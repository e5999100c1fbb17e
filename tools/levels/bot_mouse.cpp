// TLevelMouse: the level's own mouse handlers.
#include "levels/bot_mouse.h"

#include "restaurant/level.h"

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
