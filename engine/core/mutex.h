// TMutex: the engine's recursive lock with a time-out, and THoldMutex, its scope holder.
// TMutexData wraps the POSIX mutex and guards against unlocking a mutex nobody holds.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "core/str.h"

namespace CV50 {

class TMutexData {
public:
    TMutexData();
    ~TMutexData();

    TMutexData(const TMutexData&) = delete;
    TMutexData& operator=(const TMutexData&) = delete;

    // Waits at most timeoutMs milliseconds (negative: for ever; 0: one try). On failure writes
    // "Failed to lock TMutex <name>." and returns false.
    bool Lock(int timeoutMs);
    // True when the calling thread gave up one hold.
    bool Unlock();

    const str& GetName() const { return mName; }

private:
    // Nested holds of all threads; 0 means nobody holds the mutex.
    std::atomic<int32_t> mLockCount{0};
    pthread_mutex_t mMutex;
    // "CorvaneMutex." and a process-wide counter, unique for the life of the process.
    str mName;
};

class TMutex {
public:
    TMutex() = default;
    virtual ~TMutex() = default;

    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    // timeoutMs -1 waits for ever. Records the caller as owner on success.
    bool Lock(int timeoutMs);
    void Unlock();

    // For inspection: the engine thread id of the last thread that locked it, and the holds.
    uint32_t GetOwner() const { return mOwner.load(); }
    int32_t GetLockCount() const { return mLockCount.load(); }
    const str& GetName() const { return mData.GetName(); }

private:
    TMutexData mData;
    std::atomic<int32_t> mLockCount{0};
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

} // namespace CV50
