// TSoundSpooler: the queue of sounds an instance plays one after another. A buffer fill that
// reaches the end of one sound continues with the next (or, looping, with the start of the
// first) in the same fill, so sounds join without a gap.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

namespace CV50 {

class TSound;
class TSoundCallBack;
class TSoundDataSource;
class TSoundInstance;

class TSoundSpooler {
public:
    struct TSDSQueueEntry {
        std::shared_ptr<TSound> mSound;
        std::shared_ptr<TSoundDataSource> mDataSource;
    };

    TSoundSpooler(const std::shared_ptr<TSoundDataSource>& source, const std::shared_ptr<TSound>& sound);
    virtual ~TSoundSpooler() = default;

    void SetInstanceOwner(const std::shared_ptr<TSoundInstance>& owner) { mOwner = owner; }
    TSoundCallBack* GetCallBack() const { return mCallBack; }
    void SetCallBack(TSoundCallBack* callBack) { mCallBack = callBack; }

    void AddDataSource(const std::shared_ptr<TSoundDataSource>& source, const std::shared_ptr<TSound>& sound);
    std::shared_ptr<TSoundDataSource> GetTopDataSource() const;
    // Of the front sound; 0 when the queue is empty.
    int GetNumChannels() const;
    int GetBitRate() const;
    // Seconds of all queued sounds together.
    float GetLength() const;
    // Moves to the time within the front sound, at a whole sample frame.
    void SetPosition(float seconds);

    // Fills count bytes of the buffer (zeros past the data) and tells how many carry sound;
    // true while data remains. Moving on to the next sound tells the manager and queues a
    // notice for the callback (length 0; the last sound's length when the queue ran out).
    bool StreamToBuffer(unsigned count, unsigned char* buffer, unsigned* delivered, bool loop);

private:
    void EndFrontEntry();

    std::deque<TSDSQueueEntry> mQueue;
    unsigned mPosition = 0; // bytes read of the front sound
    TSoundCallBack* mCallBack = nullptr;
    std::weak_ptr<TSoundInstance> mOwner;
};

} // namespace CV50
