// TDayClock: the running level's day, one per level of either restaurant (TLevelBase owns it).
// While anything holds the day (a lesson step being read or acted on, a frame of the ship's
// lessons that stops time), every timer that runs on the day stands with it: the level clock,
// cooking, the cooked dish's wait, over-cooking and burning, the quality requests, freshness, the
// cooks' work, the apprentice, the arrivals of guests and cars and the guests' patience. The
// frame's own time still moves animations, walks and what the guests do on their own (reading
// the menu, eating, paying). The level decides the hold once at the start of its frame, so every
// timer of one frame reads the same. Main thread only.
#pragma once
#include "framework/singleton.h"

class TDayClock : public Singleton<TDayClock> {
public:
    // The day's share of a frame of dt seconds: dt, or 0 while the day is held. Without a level
    // (an object tested alone) the day runs.
    static float Share(float dt) { return Held() ? 0.0f : dt; }
    static bool Held()
    {
        const TDayClock* day = GetInstance();
        return day && day->mHeld;
    }
    void Hold(bool held) { mHeld = held; }

private:
    bool mHeld = false;
};
