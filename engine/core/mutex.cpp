// TMutex: a thread's nested holds over a lock handed over in the order it was asked for.
#include "core/mutex.h"

#include <chrono>

#include "core/debug.h"
#include "core/thread_id.h"

namespace CV50 {

namespace {

std::atomic<uint32_t> gMutexNameCounter{0};

} // namespace

TMutexData::TMutexData() : mName(str::getFormatted("CorvaneMutex.%08x", gMutexNameCounter.fetch_add(1))) {}

bool TMutexData::Lock(int timeoutMs)
{
    std::unique_lock guard(mGuard);
    if (!mHeld && mWaiting.empty()) {
        mHeld = true;
        return true;
    }
    bool locked = false;
    if (timeoutMs != 0) {
        const uint64_t ticket = mNextTicket++;
        mWaiting.push_back(ticket);
        const auto myTurn = [&] { return !mHeld && mWaiting.front() == ticket; };
        if (timeoutMs < 0) {
            mTurn.wait(guard, myTurn);
            locked = true;
        } else {
            locked = mTurn.wait_for(guard, std::chrono::milliseconds(timeoutMs), myTurn);
        }
        if (locked) {
            mHeld = true;
            mWaiting.pop_front();
        } else {
            std::erase(mWaiting, ticket);
            // The thread behind this one may be first now.
            mTurn.notify_all();
        }
    }
    guard.unlock();
    if (!locked)
        qnWriteDbg(str::getFormatted("Failed to lock TMutex %s.", mName));
    return locked;
}

void TMutexData::Unlock()
{
    {
        std::lock_guard guard(mGuard);
        mHeld = false;
        if (mWaiting.empty())
            return;
    }
    // Every waiter wakes and only the first in line takes the lock; there are few threads.
    mTurn.notify_all();
}

int TMutexData::GetWaitingCount()
{
    std::lock_guard guard(mGuard);
    return int(mWaiting.size());
}

bool TMutex::Lock(int timeoutMs)
{
    if (IsHeldByCaller()) {
        ++mDepth;
        return true;
    }
    if (!mData.Lock(timeoutMs))
        return false;
    mHolder.store(std::this_thread::get_id());
    mDepth = 1;
    mOwner.store(qnThreadId());
    return true;
}

void TMutex::Unlock()
{
    if (!IsHeldByCaller()) {
        qnProgrammingError(str::getFormatted("TMutex %s unlocked by a thread that does not hold it.", GetName()));
        return;
    }
    if (--mDepth > 0)
        return;
    mHolder.store(std::thread::id());
    mData.Unlock();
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

TReleaseAndGrabMutex::TReleaseAndGrabMutex(TMutex* mutex) : mMutex(mutex)
{
    mCount = mMutex ? mMutex->GetHeldCount() : 0;
    for (int i = 0; i < mCount; ++i)
        mMutex->Unlock();
}

TReleaseAndGrabMutex::~TReleaseAndGrabMutex()
{
    for (int i = 0; i < mCount; ++i)
        mMutex->Lock(-1);
}

} // namespace CV50
