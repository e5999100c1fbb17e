// TSoundSpooler: gapless chaining and looping inside a buffer fill.
#include "sound/sound_spooler.h"

#include "sound/sound.h"
#include "sound/sound_data_source.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"

#include <cmath>
#include <cstring>

namespace CV50 {

// Turns a queue of sounds into one continuous byte stream. StreamToBuffer reads the front sound at
// mPosition; when it ends, the read position rewinds for a loop or EndFrontEntry pops the entry
// and informs the manager. No lock is taken here, so callers must keep calls on one spooler from
// overlapping.
TSoundSpooler::TSoundSpooler(const std::shared_ptr<TSoundDataSource>& source, const std::shared_ptr<TSound>& sound)
{
    AddDataSource(source, sound);
}

void TSoundSpooler::AddDataSource(const std::shared_ptr<TSoundDataSource>& source,
                                  const std::shared_ptr<TSound>& sound)
{
    // A null source is never queued, which lets the other methods use the front entry's source
    // unchecked.
    if (source)
        mQueue.push_back({sound, source});
}

std::shared_ptr<TSoundDataSource> TSoundSpooler::GetTopDataSource() const
{
    return mQueue.empty() ? nullptr : mQueue.front().mDataSource;
}

int TSoundSpooler::GetNumChannels() const
{
    return mQueue.empty() ? 0 : mQueue.front().mDataSource->GetChannels();
}

int TSoundSpooler::GetBitRate() const
{
    return mQueue.empty() ? 0 : mQueue.front().mDataSource->GetBitRate();
}

// Counts full lengths; what has already been read of the front sound is not subtracted.
float TSoundSpooler::GetLength() const
{
    float seconds = 0.0f;
    for (const TSDSQueueEntry& entry : mQueue)
        seconds += float(entry.mDataSource->GetSeconds());
    return seconds;
}

void TSoundSpooler::SetPosition(float seconds)
{
    if (mQueue.empty())
        return;
    const TSoundDataSource& source = *mQueue.front().mDataSource;
    // Flooring to whole frames keeps the channels aligned: 1.5 s at 22050 Hz stereo is 33075
    // frames, or byte 132300. Negative times become 0, and the cap keeps the conversion within 32
    // bits.
    const double frames = std::floor(std::max(0.0, double(seconds)) * source.GetBitRate());
    mPosition = unsigned(std::min(frames * source.GetChannels() * 2.0, double(UINT32_MAX - 1)));
}

bool TSoundSpooler::StreamToBuffer(unsigned count, unsigned char* buffer, unsigned* delivered, bool loop)
{
    std::memset(buffer, 0, count);
    *delivered = 0;
    bool ended = mQueue.empty();
    while (count != 0 && !ended) {
        TSoundDataSource& source = *mQueue.front().mDataSource;
        const uint64_t rawLength = source.GetRawLength();
        unsigned request = count;
        // With 100000 raw bytes, position 65536 and count 65536, the request shrinks to 34464 and
        // the remaining 31072 bytes come from the loop or the next sound. For lengths of 4 GiB and
        // more, only a short read marks the end.
        if (rawLength < (uint64_t(1) << 32) && uint64_t(mPosition) + count >= rawLength) {
            request = rawLength > mPosition ? unsigned(rawLength - mPosition) : 0;
            ended = true;
        }
        const unsigned got = source.Read(buffer + *delivered, mPosition, request);
        if (got < request)
            ended = true;
        const unsigned read = got < request ? got : request;
        mPosition += read;
        *delivered += read;
        count -= read;
        if (!ended)
            continue;
        // A looping sound starts over in the same fill, unless it has nothing to give from its
        // start: rewinding an empty or unreadable sound would never fill the buffer.
        if (loop && mPosition != 0) {
            mPosition = 0;
            ended = false;
            continue;
        }
        EndFrontEntry();
        ended = mQueue.empty();
    }
    return !ended;
}

void TSoundSpooler::EndFrontEntry()
{
    // Popping comes first, so the front is now the next sound and an empty queue means playback
    // data ran out. The queue moves on even when the owner has expired.
    mQueue.pop_front();
    mPosition = 0;
    const std::shared_ptr<TSoundInstance> owner = mOwner.lock();
    TSoundManager* manager = TSoundManager::GetInstance();
    if (!owner || !manager)
        return;
    if (!mQueue.empty())
        manager->NextSound(owner, mQueue.front().mSound);
    if (mCallBack) {
        SoundDataSourceCallbackInfo info;
        info.mInstance = owner;
        info.mCallBack = mCallBack;
        // With the queue empty NextSound was not called, so the owner's current sound is still the
        // one that just ended.
        info.mLength = mQueue.empty() ? TSoundManager::LengthInMs(owner->GetSound()) : 0;
        manager->CallOnNextUpdate(info);
    }
}

} // namespace CV50
