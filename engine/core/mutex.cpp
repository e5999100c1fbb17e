// TMutex over a recursive POSIX mutex; time-outs on the monotonic clock.
#include "core/mutex.h"

#include <cerrno>
#include <ctime>

#include "core/debug.h"
#include "core/thread_id.h"

namespace CV50 {

namespace {

std::atomic<uint32_t> gMutexNameCounter{0};

timespec MutexDeadline(int timeoutMs)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += timeoutMs / 1000;
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

} // namespace

TMutexData::TMutexData()
    : mName(str::getFormatted("CorvaneMutex.%08x", gMutexNameCounter.fetch_add(1)))
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mMutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

TMutexData::~TMutexData()
{
    pthread_mutex_destroy(&mMutex);
}

bool TMutexData::Lock(int timeoutMs)
{
    int err;
    if (timeoutMs < 0) {
        err = pthread_mutex_lock(&mMutex);
    } else if (timeoutMs == 0) {
        err = pthread_mutex_trylock(&mMutex);
    } else {
        const timespec deadline = MutexDeadline(timeoutMs);
        do {
            err = pthread_mutex_clocklock(&mMutex, CLOCK_MONOTONIC, &deadline);
        } while (err == EINTR);
    }
    if (err != 0) {
        qnWriteDbg(str::getFormatted("Failed to lock TMutex %s.", mName));
        return false;
    }
    mLockCount.fetch_add(1);
    return true;
}

bool TMutexData::Unlock()
{
    if (mLockCount.load() <= 0) {
        qnWriteDbg(str::getFormatted("Attempt to unlock %s by TMutexData %p that does not have lock.",
                                     mName, static_cast<const void*>(this)));
        return false;
    }
    const int err = pthread_mutex_unlock(&mMutex);
    if (err != 0) {
        const char* meaning = err == EINVAL ? "Invalid Mutex" : err == EPERM ? "Mutex not locked" : "Unknown";
        qnWriteDbg(str::getFormatted("TMutex::Unlock : Failed with error code %s(%d)", meaning, err));
        return false;
    }
    // Counted down only after a real unlock, so a failed attempt by a thread that does not hold
    // the mutex never makes the holder's own unlock look unbalanced.
    mLockCount.fetch_sub(1);
    return true;
}

bool TMutex::Lock(int timeoutMs)
{
    if (!mData.Lock(timeoutMs))
        return false;
    mOwner.store(qnThreadId());
    mLockCount.fetch_add(1);
    return true;
}

void TMutex::Unlock()
{
    if (mData.Unlock())
        mLockCount.fetch_sub(1);
}

THoldMutex::THoldMutex(TMutex* mutex) : mMutex(mutex), mLocked(mutex && mutex->Lock(-1)) {}

THoldMutex::~THoldMutex()
{
    Release();
}

void THoldMutex::Release()
{
    if (!mLocked)
        return;
    mMutex->Unlock();
    mLocked = false;
}

} // namespace CV50
