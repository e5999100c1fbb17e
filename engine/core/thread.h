// TThread: the base of the engine's worker threads (sound, asset loader). A subclass implements
// Task, which loops until the exit flag it is given becomes true. The owner stops and joins its
// thread before its own members go, and every program stops its engine threads before it
// returns, so that no engine thread runs while the process's statics are destroyed
// (GetRunningCount lets a program check). The sound thread goes further, since a fuzz program
// keeps its game in a static until exit: it uses only its manager's members and objects that live
// until the process ends.
#pragma once
#include <atomic>
#include <memory>
#include <thread>

namespace CV50 {

class TThread {
public:
    // Accepted for the callers' sake; every thread runs at the system's normal priority.
    enum EPriority { kPriorityLow, kPriorityNormal, kPriorityHigh };

    TThread();
    // Stops and joins the thread. A subclass whose Task uses its own members must call
    // KillThreadAndWait in its own destructor: by the time this one runs they are gone.
    virtual ~TThread();

    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread that takes the next engine thread id and runs Task. False (with an error
    // line) while a thread of this object is still running.
    bool StartTask(EPriority priority = kPriorityNormal);

    // Asks Task to return: sets the exit flag.
    virtual void ExitRequest();
    bool ExitRequested() const;

    // Requests the exit, waits for the thread to end, then clears the flag so that the object
    // can be started again. Does nothing more when no thread was started.
    void KillThreadAndWait();

    // The engine threads started and not yet through their Task, in the whole process.
    static int GetRunningCount();

protected:
    // The thread's work; returns once *exitFlag is true.
    virtual void Task(const std::atomic<bool>* exitFlag) = 0;

private:
    // Shared with the running thread, so the flag outlives the object if the thread lingers.
    std::shared_ptr<std::atomic<bool>> mExit;
    std::thread mThread;
};

} // namespace CV50
