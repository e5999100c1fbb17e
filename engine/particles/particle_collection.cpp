// The particle pool's free and live lists.
#include "particles/particle_collection.h"

namespace CV50 {

void TParticleCollection::ReleaseMemory()
{
    if (!mExternalMemory)
        delete[] mMemory;
    mMemory = nullptr;
    mExternalMemory = false;
}

void TParticleCollection::InitNumParticles(int n, int floats, float* memory)
{
    ReleaseMemory();
    // A record needs at least one float to be told apart from its neighbours.
    if (n < 0 || floats < 1)
        n = 0;
    floats = floats < 1 ? 1 : floats;
    mStride = floats * int(sizeof(float));
    mFloats = floats;
    mExternalMemory = memory != nullptr;
    mMemory = memory ? memory : new float[size_t(n) * size_t(floats)]();
    mCapacity = n;
    mNext.assign(size_t(n), -1);
    mPrev.assign(size_t(n), -1);
    mLiveHead = -1;
    // Every record goes to the front in turn, so the last one is handed out first.
    mFreeHead = -1;
    for (int32_t i = 0; i < n; ++i) {
        mNext[size_t(i)] = mFreeHead;
        mFreeHead = i;
    }
    mCount = 0;
}

float* TParticleCollection::NewParticle()
{
    if (mFreeHead < 0)
        return nullptr;
    const int32_t index = mFreeHead;
    mFreeHead = mNext[size_t(index)];
    return Record(index);
}

void TParticleCollection::AddLive(float* record)
{
    const int32_t index = IndexOf(record);
    mPrev[size_t(index)] = -1;
    mNext[size_t(index)] = mLiveHead;
    if (mLiveHead >= 0)
        mPrev[size_t(mLiveHead)] = index;
    mLiveHead = index;
    ++mCount;
}

TParticleCollection::iterator TParticleCollection::RemoveParticle(iterator position)
{
    const int32_t index = position.mIndex;
    const int32_t next = mNext[size_t(index)];
    const int32_t prev = mPrev[size_t(index)];
    if (prev >= 0)
        mNext[size_t(prev)] = next;
    else
        mLiveHead = next;
    if (next >= 0)
        mPrev[size_t(next)] = prev;
    mNext[size_t(index)] = mFreeHead;
    mFreeHead = index;
    --mCount;
    return iterator(this, next);
}

void TParticleCollection::Reset()
{
    ReleaseMemory();
    mCapacity = mStride = mFloats = mCount = 0;
    mNext.clear();
    mPrev.clear();
    mLiveHead = mFreeHead = -1;
}

} // namespace CV50
