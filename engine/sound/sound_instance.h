// TSoundInstance: one playing voice of a sound, with its own pause state, volume, fades, clock,
// completion callback and queue of sounds to play after the current one. Created by
// TSound::Play and kept by the sound manager until it is done playing; its streaming and
// OpenAL work is done by its back end. Every operation is for the main thread, except those
// the sound thread calls (UpdateVolume, Stream, IsDonePlaying, GetGroupId).
#pragma once
#include "core/str.h"

#include <atomic>
#include <memory>

namespace CV50 {

class TClock;
class TSound;
class TSoundCallBack;
class TSoundInstanceData;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    TSoundInstance(const std::shared_ptr<TSound>& sound, bool loop);
    virtual ~TSoundInstance();
    TSoundInstance(const TSoundInstance&) = delete;
    TSoundInstance& operator=(const TSoundInstance&) = delete;

    // Hands the back end its owner; called once the instance is held by a shared pointer.
    void PostConstruct();

    // Starts playing (unless the application is inactive) and restarts the clock.
    void Play(float fadeInSeconds);
    // The owner's pause; the source stays paused while the owner's or the system's pause holds.
    void Pause(bool pause, float fadeSeconds);
    // The pause while the application is inactive.
    void SystemPause(bool pause);
    // Stops at once (0) or after fading out.
    void Kill(float fadeOutSeconds);
    void SetVolume(float volume);
    void UpdateVolume(float groupVolume);
    bool Stream();

    TSoundCallBack* GetCallBack();
    // With the data already ended, queues the end-of-play notice for the new callback at once.
    void SetCallBack(TSoundCallBack* callBack);
    // Queues a sound to play after the current one, without a gap; null is ignored.
    void AddNextSound(const std::shared_ptr<TSound>& sound);

    // The current sound (the one playing, changing as queued sounds start); may be empty.
    std::shared_ptr<TSound> GetSound();
    // The sound manager moves the instance on to its next queued sound.
    void SetCurrentSound(const std::shared_ptr<TSound>& sound);
    // The current sound's group; the group the instance was made for when there is none.
    int GetGroupId();
    // Playing time in milliseconds since Play, stopped while paused.
    unsigned GetTime();
    bool IsPaused() const { return mPaused; }
    bool IsSystemPaused() const { return mSystemPaused; }
    bool IsKilled() const { return mKilled.load(); }
    // Asked by the sound thread: killed and stopped, or the data ended and every buffer played
    // (or, with "warnondeadsound", a music or looping instance whose sound nobody holds).
    bool IsDonePlaying();

private:
    // True for a killed instance, whose pause only ends a fade-out.
    bool PauseKilled(bool pause);

    // Main thread only.
    bool mPaused = false;
    bool mSystemPaused = false;
    // Set by the lost-owner check on the sound thread too.
    std::atomic<bool> mKilled{false};
    const bool mLoop;
    const int mGroup;
    // "warnondeadsound", read once when the instance is made.
    const bool mWarnOnDeadSound;
    std::shared_ptr<TClock> mClock;
    // The current sound, weak with "warnondeadsound", else strong; guarded by the back end's
    // mutex, since the sound thread moves it on as queued sounds start.
    std::weak_ptr<TSound> mWeakSound;
    str mSoundName;
    std::shared_ptr<TSound> mSound;
    std::unique_ptr<TSoundInstanceData> mData;
};

} // namespace CV50
