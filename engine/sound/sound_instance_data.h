// TSoundInstanceData: the back end of one sound instance. It owns one OpenAL source and a
// queue of buffers and keeps them filled from its spooler; it applies the volume, fades,
// pauses and kills. TSoundInstanceFade: a linear volume ramp on its own clock. Every OpenAL
// call of the sound code happens under SoundOpenAlLock. Lock order, outermost first: the sound manager's
// mutex, an instance's back-end mutex, the OpenAL lock, the streaming-buffer lock.
#pragma once
#include "core/mutex.h"
#include "sound/sound_spooler.h"

#include <AL/al.h>

#include <array>
#include <memory>

namespace CV50 {

class TClock;

// The one lock around every OpenAL call of the sound subsystem; it lives until the process ends.
TMutex& SoundOpenAlLock();

class TSoundInstanceFade {
public:
    TSoundInstanceFade(float seconds, float startValue, float endValue, bool killAtEnd, bool pauseAtEnd);

    // The value for the time passed; false once the fade is over (the value is then the end value).
    bool Update(float* value);
    bool KillsAtEnd() const { return mKillAtEnd; }
    bool PausesAtEnd() const { return mPauseAtEnd; }

private:
    std::shared_ptr<TClock> mClock;
    float mSeconds;
    float mStartValue;
    float mEndValue;
    bool mKillAtEnd;
    bool mPauseAtEnd;
};

class TSoundInstanceData {
public:
    // The bytes of one buffer fill, and of the silence before the first (0.1 s of 16-bit sound).
    static constexpr unsigned kBufferBytes = 65536;
    static constexpr float kLeadInSilence = 0.2f;
    // Buffers queued per instance: six fills hold 2.2 s of 44,100 Hz stereo sound, so a sound
    // thread that a busy machine keeps waiting for well over a second (its period is 30 ms)
    // still refills before the source runs dry. Play fills the first two; the sound thread
    // fills the others on its next pass.
    static constexpr int kBufferCount = 6;
    static constexpr int kBuffersFilledByPlay = 2;

    TSoundInstanceData(const std::shared_ptr<TSoundDataSource>& source, const std::shared_ptr<TSound>& sound,
                       bool loop);
    virtual ~TSoundInstanceData();
    TSoundInstanceData(const TSoundInstanceData&) = delete;
    TSoundInstanceData& operator=(const TSoundInstanceData&) = delete;

    TMutex& GetMutex() { return mMutex; }
    void SetInstanceOwner(const std::shared_ptr<TSoundInstance>& owner);
    TSoundCallBack* GetCallBack();
    void SetCallBack(TSoundCallBack* callBack);

    // Creates the source and buffers, fills the first buffers and starts the source. When OpenAL
    // gives no source (no device, or all sources in use) the back end stays silent and done.
    void Play(bool restart, float fadeInSeconds);
    // With a fade the gain falls to 0 and the source pauses at its end; a resume with a fade
    // rises from 0.
    void Pause(bool pause, float fadeSeconds);
    // Without a fade the source and buffers go at once; with one, at the fade's end.
    void Kill(float fadeSeconds);
    // The instance's own factor, kept within 0..1.
    void SetVolume(float volume);
    // Master times group volume; advances a running fade and writes the gain when it changed.
    void UpdateVolume(float groupVolume);
    // The sound thread's refill; true while not done.
    bool Stream();
    void SetPosition(float seconds);
    // Queues the sound to play after the others; a sound that has not loaded is not queued.
    void AddNextSound(const std::shared_ptr<TSound>& sound);

    bool IsStarted();
    bool IsDone();
    bool IsEndOfData();

    // One fill of the buffer from the spooler, the first starting with the lead-in silence
    // (whole sample frames of kLeadInSilence times rate times channels bytes); returns the
    // bytes that carry sound or silence, 0 when the data has ended.
    static unsigned FillBuffer(TSoundSpooler& spooler, unsigned char* buffer, bool first, bool loop);

private:
    void CreateAudioSource();
    void FreeSource();
    void DeleteBuffers();
    // Unqueues the buffers the source has played.
    void UpdateBufferStates();
    // Unqueues the first count buffers of the source and frees their slots.
    void UnqueueBuffers(int count);
    // Fills and queues free buffers, at most the given number; returns how many were queued.
    int FillFreeBuffers(bool firstFill, int most = kBufferCount);
    // Starts a source that ran dry again, after the buffers it has played.
    void RestartIfDry(int justQueued);

    TSoundSpooler mSpooler;
    TMutex mMutex;
    float mVolume = 1.0f;
    float mGroupVolume = 1.0f;
    std::unique_ptr<TSoundInstanceFade> mFade;
    const bool mLoop;
    bool mStarted = false;
    bool mDone = false;
    bool mEndOfData = false;
    bool mPaused = false;
    std::array<bool, kBufferCount> mBufferFree;
    // OpenAL never hands out the name 0, so 0 means "none".
    std::array<ALuint, kBufferCount> mBuffers{};
    ALuint mSource = 0;
};

// The one scratch buffer every fill decodes into, shared by all instances, and its lock (taken
// after the OpenAL lock). The sound manager owns it: it lives exactly as long as the sound
// thread that fills through it, wherever the manager is kept.
struct TSoundStreamingBuffer {
    TMutex mLock;
    std::array<unsigned char, TSoundInstanceData::kBufferBytes> mBytes{};
};

} // namespace CV50
