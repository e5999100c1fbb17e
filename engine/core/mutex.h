// TMutex: the engine's recursive lock with a time-out, and THoldMutex, its scope holder.
// TMutexData is the lock underneath: it hands itself over in the order the threads asked for
// it, so a thread that gives the lock up and takes it again at once (a main thread drawing
// frame after frame) goes after a thread that was already waiting instead of before it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "core/str.h"

namespace CV50 {

class TMutexData {
public:
    TMutexData();
    ~TMutexData() = default;

    TMutexData(const TMutexData&) = delete;
    TMutexData& operator=(const TMutexData&) = delete;

    // Waits at most timeoutMs milliseconds (negative: for ever; 0: one try) for the lock, behind
    // the threads that asked before. On failure writes "Failed to lock TMutex <name>." and
    // returns false. Not recursive: TMutex counts a thread's nested holds.
    bool Lock(int timeoutMs);
    // Takes the lock when it is free and no thread waits for it; false, quietly, otherwise.
    bool TryLock();
    // Hands the lock to the longest waiting thread, if any. Only the holder calls it.
    void Unlock();

    const str& GetName() const { return mName; }
    // For inspection: how many threads wait for the lock now.
    int GetWaitingCount();

private:
    std::mutex mGuard;
    std::condition_variable mTurn;
    bool mHeld = false;
    // The tickets of the waiting threads, in the order they came; the front one is next.
    std::deque<uint64_t> mWaiting;
    uint64_t mNextTicket = 0;
    // "CorvaneMutex." and a process-wide counter, unique for the life of the process.
    str mName;
};

class TMutex {
public:
    TMutex() = default;
    // A mutex may go while its thread still holds it: it leaves that thread's list.
    virtual ~TMutex();

    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    // timeoutMs -1 waits for ever. A thread that holds the mutex already takes one more hold at
    // once. Records the caller as owner on success.
    bool Lock(int timeoutMs);
    // Lock without a wait and without the failure line: false when another thread holds the
    // mutex or waits for it.
    bool TryLock();
    // Gives up one of the caller's holds. A thread that holds none breaks the engine's rules:
    // reported through qnProgrammingError, and nothing changes.
    void Unlock();

    // The calling thread's own nested holds (0 when it holds none): another thread's holds
    // never show here, so a thread may give up exactly what it has.
    int32_t GetHeldCount() const { return IsHeldByCaller() ? mDepth : 0; }
    bool IsHeldByCaller() const { return mHolder.load() == CallerToken(); }
    // For inspection: the engine thread id of the last thread that locked it, and how many
    // threads wait for it now.
    uint32_t GetOwner() const { return mOwner.load(); }
    int GetWaitingCount() { return mData.GetWaitingCount(); }
    const str& GetName() const { return mData.GetName(); }

    // Called by a thread as it ends: a thread must give up every lock it takes, so each mutex
    // it still holds is a programming error, reported with the mutex's name; the mutex is then
    // freed, so that the threads waiting for it go on.
    static void ReleaseAbandoned();

private:
    // The calling thread's token: taken from a process-wide count on first use, never given to
    // another thread, unlike the system's thread ids, which a new thread may get again.
    static uint64_t CallerToken();
    // Records the caller as the holder of the lock just taken.
    void Hold();
    // Takes the mutex out of the calling thread's list of held ones.
    void Unlist();

    TMutexData mData;
    // The token of the thread that holds the mutex, or 0. Only the holder sets it to itself or
    // clears it, so a thread that reads its own token holds the mutex.
    std::atomic<uint64_t> mHolder{0};
    // The holder's nested holds: read and written by the holder alone.
    int32_t mDepth = 0;
    // The next of the mutexes the holder holds (a list per thread, kept by the holder alone).
    TMutex* mNextHeld = nullptr;
    std::atomic<uint32_t> mOwner{0};
};

// Locks without time-out for the life of the scope, or until Release.
class THoldMutex {
public:
    explicit THoldMutex(TMutex* mutex);
    ~THoldMutex();

    THoldMutex(const THoldMutex&) = delete;
    THoldMutex& operator=(const THoldMutex&) = delete;

    void Release();

private:
    TMutex* mMutex;
    bool mLocked;
};

// Gives up every hold the calling thread has on a mutex for the life of the scope and takes
// exactly as many back at its end (waiting without a time limit); on a mutex the thread does
// not hold it does nothing. Other threads' holds are theirs and stay untouched.
class TReleaseAndGrabMutex {
public:
    explicit TReleaseAndGrabMutex(TMutex* mutex);
    ~TReleaseAndGrabMutex();
    TReleaseAndGrabMutex(const TReleaseAndGrabMutex&) = delete;
    TReleaseAndGrabMutex& operator=(const TReleaseAndGrabMutex&) = delete;

    int GetReleasedCount() const { return mCount; }

private:
    TMutex* mMutex;
    int mCount = 0;
};

} // namespace CV50
