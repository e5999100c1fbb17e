// TSoundInstanceData and TSoundInstanceFade: OpenAL source, buffers and streaming of one instance.
#include "sound/sound_instance_data.h"

#include "core/clock.h"
#include "sound/sound.h"
#include "sound/sound_data_source.h"
#include "sound/sound_manager.h"

#include <algorithm>

namespace CV50 {

// Feeds one OpenAL source from a spooler through a fixed set of buffers. Play makes the source and
// queues the first buffers; repeated Stream calls take back what has been played, refill it and
// restart a source that ran dry; Kill releases everything. Fades advance only when UpdateVolume is
// called. Where both locks are needed, the instance's mutex comes before this one, which all
// instances share, and both are taken again by nested calls on the same thread.
TMutex& SoundOpenAlLock()
{
    // Never destroyed: instances that outlive the sound manager still take it, and a manager kept
    // in a static may stream under it while the other statics go at exit.
    static TMutex* const lock = new TMutex;
    return *lock;
}

TSoundInstanceFade::TSoundInstanceFade(float seconds, float startValue, float endValue, bool killAtEnd,
                                       bool pauseAtEnd)
    : mClock(TClock::Create()), mSeconds(seconds), mStartValue(startValue), mEndValue(endValue),
      mKillAtEnd(killAtEnd), mPauseAtEnd(pauseAtEnd)
{
    mClock->Start();
}

bool TSoundInstanceFade::Update(float* value)
{
    const float t = float(mClock->GetTime()) / 1000.0f;
    // At exactly mSeconds the fade still counts as running, and the next later call ends it.
    if (t > mSeconds) {
        *value = mEndValue;
        return false;
    }
    // A 2 second fade from 0 to 1 gives, after 500 ms, part 0.25 and the value 0.25. Fades are
    // made in this file only with a length above 0, which keeps this division defined.
    const float part = t / mSeconds;
    *value = part * mEndValue + (1.0f - part) * mStartValue;
    return true;
}

TSoundInstanceData::TSoundInstanceData(const std::shared_ptr<TSoundDataSource>& source,
                                       const std::shared_ptr<TSound>& sound, bool loop)
    : mSpooler(source, sound), mLoop(loop)
{
    mBufferFree.fill(true);
}

TSoundInstanceData::~TSoundInstanceData()
{
    THoldMutex hold(&mMutex);
    // The length must be 0: a fade would need later volume updates, which a dying object no longer
    // gets.
    Kill(0.0f);
    mFade.reset();
}

void TSoundInstanceData::SetInstanceOwner(const std::shared_ptr<TSoundInstance>& owner)
{
    THoldMutex hold(&mMutex);
    mSpooler.SetInstanceOwner(owner);
}

TSoundCallBack* TSoundInstanceData::GetCallBack()
{
    THoldMutex hold(&mMutex);
    return mSpooler.GetCallBack();
}

void TSoundInstanceData::SetCallBack(TSoundCallBack* callBack)
{
    THoldMutex hold(&mMutex);
    mSpooler.SetCallBack(callBack);
}

bool TSoundInstanceData::IsStarted()
{
    THoldMutex hold(&mMutex);
    return mStarted;
}

bool TSoundInstanceData::IsDone()
{
    THoldMutex hold(&mMutex);
    return mDone;
}

bool TSoundInstanceData::IsEndOfData()
{
    THoldMutex hold(&mMutex);
    return mEndOfData;
}

void TSoundInstanceData::Play(bool restart, float fadeInSeconds)
{
    THoldMutex hold(&mMutex);
    // A second Play on a started instance changes nothing; after Kill it may start afresh.
    if (mStarted)
        return;
    if (restart)
        SetPosition(0.0f);
    {
        THoldMutex al(&SoundOpenAlLock());
        // OpenAL makes either all the buffers or none. On failure the names are zeroed and no
        // source is made, so both failures end in the one test of mSource below.
        alGenBuffers(kBufferCount, mBuffers.data());
        if (alGetError() != AL_NO_ERROR)
            mBuffers.fill(0);
        else
            CreateAudioSource();
        if (!mSource) {
            DeleteBuffers();
            // Nothing will ever play: the instance counts as done, so that the manager lets
            // it go instead of keeping it for ever.
            mDone = true;
            return;
        }
    }
    mFade.reset();
    if (fadeInSeconds > 0.0f)
        mFade = std::make_unique<TSoundInstanceFade>(fadeInSeconds, 0.0f, 1.0f, false, false);
    // Sets the gain before the source starts. Otherwise a fade-in would begin with a moment at
    // OpenAL's default gain of 1.
    UpdateVolume(mGroupVolume);
    // Fills only the first few slots; Stream tops up the others.
    FillFreeBuffers(true, kBuffersFilledByPlay);
    THoldMutex al(&SoundOpenAlLock());
    alSourcePlay(mSource);
    // OpenAL keeps the first error until it is read. Reading it here stops it from being blamed on
    // a later call that does check.
    alGetError();
    mStarted = true;
}

void TSoundInstanceData::CreateAudioSource()
{
    alGenSources(1, &mSource);
    if (alGetError() != AL_NO_ERROR) {
        mSource = 0;
        return;
    }
    // Distance never changes a sound's loudness.
    alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
    alGetError();
    // The position is taken relative to the listener, so the sound stays centred wherever the
    // listener goes.
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alGetError();
}

void TSoundInstanceData::DeleteBuffers()
{
    if (std::any_of(mBuffers.begin(), mBuffers.end(), [](ALuint buffer) { return buffer != 0; })) {
        alDeleteBuffers(kBufferCount, mBuffers.data());
        alGetError();
    }
    mBuffers.fill(0);
}

void TSoundInstanceData::FreeSource()
{
    alSourceStop(mSource);
    alGetError();
    alDeleteSources(1, &mSource);
    alGetError();
    mSource = 0;
}

void TSoundInstanceData::UpdateBufferStates()
{
    // Without a source, before Play or after Kill, nothing is queued that could be taken back.
    if (!mSource)
        return;
    THoldMutex al(&SoundOpenAlLock());
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    UnqueueBuffers(processed);
}

void TSoundInstanceData::UnqueueBuffers(int count)
{
    // Buffers come off in the order they were queued, which need not be slot order, so each name
    // is looked up to free its slot. A count of 0 or less does nothing, and the first refusal ends
    // the loop.
    for (int i = 0; i < count; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            break;
        for (int slot = 0; slot < kBufferCount; ++slot)
            if (mBuffers[slot] == buffer)
                mBufferFree[slot] = true;
    }
}

unsigned TSoundInstanceData::FillBuffer(TSoundSpooler& spooler, unsigned char* buffer, bool first, bool loop)
{
    unsigned silence = 0;
    if (first) {
        const int channels = spooler.GetNumChannels();
        const float bytes = float(spooler.GetBitRate()) * float(channels) * kLeadInSilence;
        // The range is checked before the conversion, because turning a float too large for
        // unsigned into one is undefined.
        silence = bytes <= 0.0f ? 0 : bytes >= float(kBufferBytes) ? kBufferBytes : unsigned(bytes);
        // Whole sample frames, so that the sound after it stays aligned.
        if (channels > 0)
            silence -= silence % (2u * unsigned(channels));
        std::fill(buffer, buffer + silence, 0);
    }
    unsigned delivered = 0;
    if (silence < kBufferBytes)
        spooler.StreamToBuffer(kBufferBytes - silence, buffer + silence, &delivered, loop);
    // Silence counts as delivered, so a first buffer with a lead-in is queued even when the source
    // has no data; the next fill then finds the end.
    return silence + delivered;
}

int TSoundInstanceData::FillFreeBuffers(bool firstFill, int most)
{
    int queued = 0;
    // Without the manager there is no device to hear the sound, nor its scratch buffer.
    TSoundManager* manager = TSoundManager::GetInstance();
    TSoundStreamingBuffer* scratch = manager ? &manager->GetStreamingBuffer() : nullptr;
    for (int slot = 0; scratch && slot < kBufferCount && queued < most; ++slot) {
        if (!mBufferFree[slot])
            continue;
        const int channels = mSpooler.GetNumChannels();
        const int rate = mSpooler.GetBitRate();
        THoldMutex al(&SoundOpenAlLock());
        // All instances decode into this one scratch buffer. alBufferData copies the bytes, so the
        // lock can go as soon as it returns.
        THoldMutex bufferLock(&scratch->mLock);
        // Only the first buffer of a first fill gets the lead-in silence; in later ones it would
        // be heard as a gap.
        const unsigned delivered = FillBuffer(mSpooler, scratch->mBytes.data(), firstFill && queued == 0, mLoop);
        if (delivered == 0) {
            mEndOfData = true;
            break;
        }
        alBufferData(mBuffers[slot], channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, scratch->mBytes.data(),
                     ALsizei(delivered), rate);
        alGetError();
        bufferLock.Release();
        alSourceQueueBuffers(mSource, 1, &mBuffers[slot]);
        alGetError();
        mBufferFree[slot] = false;
        ++queued;
    }
    // Done means that no buffer is queued any more, not merely that the data has ended. With two
    // buffers still to be heard at the end of the data this stays false, until Stream has taken
    // both back and found nothing to refill them with.
    mDone = std::all_of(mBufferFree.begin(), mBufferFree.end(), [](bool free) { return free; });
    return queued;
}

bool TSoundInstanceData::Stream()
{
    THoldMutex hold(&mMutex);
    // Played buffers are taken back first, so that their slots can be refilled in this same call
    // and mDone is worked out from the current queue.
    UpdateBufferStates();
    if (mPaused || !mStarted)
        return !mDone;
    const int queued = FillFreeBuffers(false);
    if (!mDone)
        RestartIfDry(queued);
    return !mDone;
}

void TSoundInstanceData::RestartIfDry(int justQueued)
{
    THoldMutex al(&SoundOpenAlLock());
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return;
    if (state == AL_STOPPED) {
        // The source played everything it held and stopped, before this refill or during it.
        // A stopped source starts over at its first queued buffer, so the buffers it has
        // played go first: all but the ones just queued (the queue's tail, taken while it
        // stood still). Otherwise the listener would hear them twice.
        ALint inQueue = 0;
        alGetSourcei(mSource, AL_BUFFERS_QUEUED, &inQueue);
        // With 3 buffers in the queue and 1 just queued, the 2 oldest are taken back.
        UnqueueBuffers(int(inQueue) - justQueued);
        // The freed slots go in behind the buffers just queued, which keeps the sound in order. At
        // the end of the data nothing is added, and if nothing is left in the queue either, mDone
        // turns true and the source is not restarted.
        FillFreeBuffers(false);
        if (mDone)
            return;
    }
    alSourcePlay(mSource);
    alGetError();
}

void TSoundInstanceData::UpdateVolume(float groupVolume)
{
    THoldMutex hold(&mMutex);
    THoldMutex al(&SoundOpenAlLock());
    mGroupVolume = groupVolume;
    float fade = 1.0f;
    if (mFade && !mFade->Update(&fade)) {
        // Both flags are copied before the fade goes. Kill and Pause are called with 0, so they
        // act at once and start no new fade.
        const bool kill = mFade->KillsAtEnd();
        const bool pause = mFade->PausesAtEnd();
        mFade.reset();
        if (kill)
            Kill(0.0f);
        else if (pause)
            Pause(true, 0.0f);
    }
    if (!mSource)
        return;
    ALfloat current = 0.0f;
    alGetSourcef(mSource, AL_GAIN, &current);
    // A volume of 0.5 in a group at 0.8, a quarter into a fade-in, gives 0.5 * 0.8 * 0.25 = 0.1.
    const float gain = mVolume * mGroupVolume * fade;
    if (gain != current) {
        alSourcef(mSource, AL_GAIN, gain);
        alGetError();
    }
}

void TSoundInstanceData::SetVolume(float volume)
{
    THoldMutex hold(&mMutex);
    // 1.7 becomes 1 and -0.2 becomes 0, so a sound can be made quieter than its group but not
    // louder.
    mVolume = std::max(std::min(volume, 1.0f), 0.0f);
    UpdateVolume(mGroupVolume);
}

void TSoundInstanceData::Pause(bool pause, float fadeSeconds)
{
    THoldMutex hold(&mMutex);
    // The newest request replaces a running fade, including the fade-out of an earlier Kill or
    // Pause.
    mFade.reset();
    if (fadeSeconds > 0.0f)
        mFade = pause ? std::make_unique<TSoundInstanceFade>(fadeSeconds, 1.0f, 0.0f, false, true)
                      : std::make_unique<TSoundInstanceFade>(fadeSeconds, 0.0f, 1.0f, false, false);
    THoldMutex al(&SoundOpenAlLock());
    if (pause) {
        // With a fade the source plays on and mPaused stays false. When the fade ends,
        // UpdateVolume calls Pause(true, 0), which comes through here and really pauses it.
        if (fadeSeconds <= 0.0f && !mPaused) {
            if (mSource) {
                alSourcePause(mSource);
                alGetError();
            }
            mPaused = true;
        }
    } else if (mPaused) {
        // A resume with a fade starts from silence.
        if (mFade)
            UpdateVolume(mGroupVolume);
        if (mSource) {
            alSourcePlay(mSource);
            alGetError();
        }
        mPaused = false;
    }
}

void TSoundInstanceData::Kill(float fadeSeconds)
{
    THoldMutex hold(&mMutex);
    mFade.reset();
    if (fadeSeconds > 0.0f) {
        // The source keeps playing and mStarted stays true until UpdateVolume finds the fade over
        // and calls Kill(0).
        mFade = std::make_unique<TSoundInstanceFade>(fadeSeconds, 1.0f, 0.0f, true, false);
        return;
    }
    THoldMutex al(&SoundOpenAlLock());
    if (mSource) {
        mBufferFree.fill(true);
        // The source goes before the buffers, because OpenAL refuses to delete a buffer that is
        // still attached to a source.
        FreeSource();
    }
    DeleteBuffers();
    // Killing again is harmless: the source and buffer names are already 0, so only the flags are
    // cleared once more.
    mStarted = false;
    mPaused = false;
}

void TSoundInstanceData::SetPosition(float seconds)
{
    THoldMutex hold(&mMutex);
    mSpooler.SetPosition(seconds);
    // A sound of length 0 counts as ended from the start, since 0 >= 0.
    mEndOfData = seconds >= mSpooler.GetLength();
}

void TSoundInstanceData::AddNextSound(const std::shared_ptr<TSound>& sound)
{
    THoldMutex hold(&mMutex);
    // A sound hands out its data source only once loaded, so it has to be loaded before this call
    // to be queued.
    if (std::shared_ptr<TSoundDataSource> source = sound ? sound->GetDataSource() : nullptr)
        mSpooler.AddDataSource(source, sound);
}

} // namespace CV50
