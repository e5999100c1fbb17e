// TTimer: a pausable game clock that yields, once per frame, the seconds since the previous
// frame, capped at 0.1 s so that a stall never makes the game jump.
#pragma once
#include "core/clock.h"

#include <cstdint>
#include <memory>

class TTimer {
public:
    // Runs on a new engine clock.
    TTimer();
    // Runs on the given clock (a test's clock that it sets by hand).
    explicit TTimer(std::shared_ptr<CV50::TClock> clock);
    virtual ~TTimer() = default;

    // Once per frame, before anything reads the tick.
    void Update();
    // 0 while paused; 0 before the first Update.
    float GetTickTime() const { return mPaused ? 0.0f : mTick; }
    bool IsPaused() const { return mPaused; }
    // Pausing stops the clock itself, so the first tick after resuming is a normal one.
    void SetPause(bool paused);
    // The clock the timer reads, for animations that must stop with it.
    const std::shared_ptr<CV50::TClock>& GetClock() const { return mClock; }

private:
    std::shared_ptr<CV50::TClock> mClock;
    uint32_t mLastReading = 0; // the clock's milliseconds at the previous Update
    float mTick = 0.0f;
    bool mPaused = false;
};
