// TAnimTask: a per-frame task that does its work (Animate) only when its due time on a clock has
// come, then re-arms itself by one of four repeat rules. Base of the script host and of the
// windows' animation tasks.
#pragma once
#include "core/task.h"

#include <cstdint>
#include <memory>

namespace CV50 {

class TClock;

class TAnimTask : public TTask {
public:
    enum ERepeatType {
        kDelayOnce = 0,       // fires once after the delay, then on every frame
        kRepeatFromNow = 1,   // every delay ms, measured from the frame that fired
        kRepeatFixedRate = 2, // every delay ms from the previous due time, at most once a frame
        kRepeatCatchUp = 3,   // like kRepeatFixedRate, firing as often as needed to catch up
    };

    // Due at once, on the clock (or the platform's time when the clock is empty).
    explicit TAnimTask(std::shared_ptr<TClock> clock = {});
    ~TAnimTask() override = default;

    // In the draw context only tasks that asked for it are ready; elsewhere a task is ready
    // when it is not paused and its due time has come.
    bool Ready(ETaskContext context) override;
    // Runs Animate as often as the repeat rule says; false (the task ends) when Animate is.
    bool DoTask() override;
    // The task's work; false ends the task.
    virtual bool Animate() = 0;

    // Milliseconds on the task's clock.
    uint32_t GetTime() const;
    // Re-arms the task; returns the new due time.
    int32_t SetDelay(uint32_t delay, ERepeatType type);
    void Pause();
    bool IsPaused() const { return mDue == kPaused; }
    // -1 when paused, else the current time minus the due time (negative while not yet due).
    int32_t GetTimeUntilReady() const;
    // Moves the task to another clock, keeping the time left until it is due.
    void SetClock(std::shared_ptr<TClock> clock);
    void SetRunAtDraw(bool runAtDraw) { mRunAtDraw = runAtDraw; }

private:
    static constexpr int32_t kPaused = -1;
    // Later than this, a task drops its backlog instead of firing for every missed period.
    static constexpr int32_t kMaxBacklogMs = 1000;

    bool mRunAtDraw = false;
    int32_t mDue;
    uint32_t mDelay = 0;
    bool mRepeatFromNow = false;
    bool mCatchUp = false;
    std::shared_ptr<TClock> mClock;
};

} // namespace CV50
