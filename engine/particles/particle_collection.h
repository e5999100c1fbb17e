// TParticleCollection: the fixed pool of equal-sized particle records with a free list and a
// live list (newest first), so that emitting and removing particles never allocates. Both
// lists are linked through index arrays sized once per InitNumParticles.
#pragma once
#include <cstdint>
#include <iterator>
#include <vector>

namespace CV50 {

class TParticleCollection {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = float*;
        using difference_type = std::ptrdiff_t;
        using pointer = float* const*;
        using reference = float*;

        iterator() = default;
        float* operator*() const { return mOwner->Record(mIndex); }
        iterator& operator++()
        {
            mIndex = mOwner->mNext[size_t(mIndex)];
            return *this;
        }
        iterator operator++(int)
        {
            iterator copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const iterator& other) const { return mIndex == other.mIndex; }

    private:
        friend class TParticleCollection;
        iterator(const TParticleCollection* owner, int32_t index) : mOwner(owner), mIndex(index) {}
        const TParticleCollection* mOwner = nullptr;
        int32_t mIndex = -1;
    };

    TParticleCollection() = default;
    virtual ~TParticleCollection() { Reset(); }
    TParticleCollection(const TParticleCollection&) = delete;
    TParticleCollection& operator=(const TParticleCollection&) = delete;

    // n records of the given floats over the memory (external, not freed here) or over memory
    // of its own; drops every particle. The last record is handed out first.
    void InitNumParticles(int n, int floats, float* memory = nullptr);
    // A free record, or null when the pool is exhausted. AddLive makes it a live particle.
    float* NewParticle();
    void AddLive(float* record);
    // Returns the record to the front of the free list (it is the next handed out); the
    // iterator after the removed one.
    iterator RemoveParticle(iterator position);
    void Reset();

    int GetCount() const { return mCount; }
    int GetCapacity() const { return mCapacity; }
    int GetFloatsPerParticle() const { return mFloats; }
    iterator begin() const { return iterator(this, mLiveHead); }
    iterator end() const { return iterator(this, -1); }

private:
    float* Record(int32_t index) const { return mMemory + size_t(index) * size_t(mFloats); }
    int32_t IndexOf(const float* record) const
    {
        return int32_t((record - mMemory) / GetFloatsPerParticle());
    }
    void ReleaseMemory();

    float* mMemory = nullptr;
    int32_t mCapacity = 0;
    int32_t mStride = 0;
    int32_t mFloats = 0; // the stride in floats
    bool mExternalMemory = false;
    // Links of both lists: next for the live and free lists, previous for the live list.
    std::vector<int32_t> mNext;
    std::vector<int32_t> mPrev;
    int32_t mLiveHead = -1;
    int32_t mFreeHead = -1;
    int32_t mCount = 0;
};

} // namespace CV50
