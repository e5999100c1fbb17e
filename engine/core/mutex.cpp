// TMutex: a thread's nested holds over a lock handed over in the order it was asked for.
#include "core/mutex.h"

#include <chrono>
#include <utility>

#include "core/debug.h"
#include "core/thread_id.h"

namespace CV50 {

namespace {

// Provides a mutex that one thread may lock repeatedly and that passes between threads in order of
// arrival. The inner lock keeps a held flag and a queue of tickets; the outer one counts nested
// holds and reaches the inner lock only for the first hold and the last unlock. Each thread also
// links the mutexes it holds into its own list, so that those left at its end can be freed.
std::atomic<uint32_t> gMutexNameCounter{0};
// 0 stands for no holder.
std::atomic<uint64_t> gNextMutexToken{1};
thread_local uint64_t tMutexToken = 0;
// The first of the mutexes the calling thread holds, for the check as it ends; a plain
// pointer, valid to the thread's last moment.
thread_local TMutex* tFirstHeld = nullptr;

} // namespace

TMutexData::TMutexData() : mName(str::getFormatted("CorvaneMutex.%08x", gMutexNameCounter.fetch_add(1))) {}

bool TMutexData::Lock(int timeoutMs)
{
    std::unique_lock guard(mGuard);
    // A free lock is still refused while others wait, or a newcomer could overtake the first in
    // line before it wakes.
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
            // A ticket left behind would reach the front with no thread to claim it, and block all
            // later ones.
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

bool TMutexData::TryLock()
{
    std::lock_guard guard(mGuard);
    if (mHeld || !mWaiting.empty())
        return false;
    mHeld = true;
    return true;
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

uint64_t TMutex::CallerToken()
{
    if (tMutexToken == 0)
        tMutexToken = gNextMutexToken.fetch_add(1);
    return tMutexToken;
}

bool TMutex::Lock(int timeoutMs)
{
    // A nested lock must not go on to the inner lock, where the thread would wait for itself.
    if (IsHeldByCaller()) {
        ++mDepth;
        return true;
    }
    if (!mData.Lock(timeoutMs))
        return false;
    Hold();
    return true;
}

bool TMutex::TryLock()
{
    if (IsHeldByCaller()) {
        ++mDepth;
        return true;
    }
    if (!mData.TryLock())
        return false;
    Hold();
    return true;
}

void TMutex::Hold()
{
    mHolder.store(CallerToken());
    mDepth = 1;
    mOwner.store(qnThreadId());
    mNextHeld = std::exchange(tFirstHeld, this);
}

TMutex::~TMutex()
{
    // A destroyed mutex must not stay in the thread's list, which would then hold a dangling
    // pointer.
    if (IsHeldByCaller())
        Unlist();
}

void TMutex::Unlist()
{
    // Mutexes may be unlocked in any order, so this one can stand anywhere in the list.
    for (TMutex** link = &tFirstHeld; *link; link = &(*link)->mNextHeld)
        if (*link == this) {
            *link = mNextHeld;
            break;
        }
    mNextHeld = nullptr;
}

void TMutex::Unlock()
{
    if (!IsHeldByCaller()) {
        qnProgrammingError(str::getFormatted("TMutex %s unlocked by a thread that does not hold it.", GetName()));
        return;
    }
    if (--mDepth > 0)
        return;
    // The list link and holder are cleared while the lock is still held; after the inner unlock
    // the next thread may be writing them.
    Unlist();
    mHolder.store(0);
    mData.Unlock();
}

void TMutex::ReleaseAbandoned()
{
    while (TMutex* mutex = tFirstHeld) {
        qnProgrammingError(str::getFormatted("A thread ended holding TMutex %s (%d holds); it is freed now.",
                                             mutex->GetName(), int(mutex->mDepth)));
        // With the depth set to 1, a single Unlock frees the mutex however many holds were left,
        // and takes it off the list so the loop advances.
        mutex->mDepth = 1;
        mutex->Unlock();
    }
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
    // Keeps the destructor from unlocking again after an early Release.
    mLocked = false;
}

TReleaseAndGrabMutex::TReleaseAndGrabMutex(TMutex* mutex) : mMutex(mutex)
{
    // The count is kept so the destructor can restore the same nesting: two holds mean two unlocks
    // here and two locks there.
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
