// TClock: the pausable game clock in milliseconds on the platform's time, shared by pointer.
// TGoodClock: the same stopwatch on its own process-wide reference time (used by the HTTP client).
#pragma once
#include <cstdint>
#include <memory>

#include "core/class_id.h"

namespace CV50 {

// The state both clocks share; every operation is given the current time of its time source.
class TClockState {
public:
    bool IsPaused() const { return mPaused; }
    uint32_t GetTime(uint32_t now) const;
    void SetTime(uint32_t now, uint32_t t);
    bool Pause(uint32_t now);
    void Start(uint32_t now);

private:
    bool mPaused = true;
    bool mStarted = false;
    uint32_t mBase = 0;
    uint32_t mSetTo = 0;
    uint32_t mPausedAt = 0;
    uint32_t mPausedTotal = 0;
};

class TClock : public std::enable_shared_from_this<TClock> {
public:
    // A new clock, paused at 0.
    static std::shared_ptr<TClock> Create();
    virtual ~TClock() = default;

    static TClassId ClassId();
    virtual const char* GetTypeName() const { return "TClock"; }
    virtual bool IsKindOf(TClassId id) const { return _IsKindOf(id); }
    virtual bool _IsKindOf(TClassId id) const { return id == ClassId(); }

    // Runs the clock; the first start ever sets it to 0, a later one continues from the paused value.
    virtual void Start();
    // True (and nothing changes) when it was already paused.
    virtual bool Pause();
    // Back to 0 and paused; the next Start continues from 0.
    virtual void Reset();
    virtual unsigned GetTime();
    // Jumps to t; a running clock runs on from there, a paused one stays at it.
    virtual void SetTime(unsigned t);

protected:
    TClock() = default;

private:
    TClockState mState;
};

class TGoodClock {
public:
    // Milliseconds since the first call in the process (which returns 0), saturating.
    static uint32_t GetGoodClockTime();

    void Start() { mState.Start(GetGoodClockTime()); }
    bool Pause() { return mState.Pause(GetGoodClockTime()); }
    uint32_t GetTime() const { return mState.GetTime(GetGoodClockTime()); }

private:
    TClockState mState;
};

} // namespace CV50
