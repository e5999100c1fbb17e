// TSoundManager: the engine's sound service. It owns the OpenAL device and context, the
// registry of playing sound instances, the master and group volumes, the notices that travel
// from the streaming code to the main thread (delivered every second frame) and the sound
// thread, which streams every instance every 30 ms. Without an audio device the game runs
// silent: the manager says so once and every sound call does nothing audible.
// SoundDataSourceCallbackInfo: one such notice.
#pragma once
#include "core/mutex.h"
#include "core/sound_volume.h"

#include <deque>
#include <map>
#include <memory>
#include <set>

namespace CV50 {

class TSound;
class TSoundCallBack;
class TSoundInstance;
class TSoundManagerData;
class TSoundThread;
struct TSoundStreamingBuffer;

struct SoundDataSourceCallbackInfo {
    std::shared_ptr<TSoundInstance> mInstance;
    TSoundCallBack* mCallBack = nullptr; // not owned; null once forgotten
    // 0: the instance moved on to its next sound; otherwise the milliseconds of its current
    // sound, and the instance has played to its end once its clock reaches them.
    unsigned mLength = 0;
};

class TSoundManager : public TSoundVolume {
public:
    // Opens the default audio device and starts the sound thread.
    TSoundManager();
    // Stops the thread, kills every sound, drops the notices and closes the device.
    ~TSoundManager() override;
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    static TSoundManager* GetInstance();

    // Guards the registry, the notices and the volumes; taken before any instance's lock.
    TMutex& GetMutex() { return *mMutex; }
    // True when an audio device and context are open.
    bool HasDevice() const;
    // The scratch buffer every instance's fill decodes into.
    TSoundStreamingBuffer& GetStreamingBuffer() { return *mStreamingBuffer; }

    void RegisterNewSoundInstance(const std::shared_ptr<TSoundInstance>& instance);
    // Queues a copy of the notice for delivery on the main thread.
    void CallOnNextUpdate(const SoundDataSourceCallbackInfo& info);
    // The main thread's per-frame hook: delivers the queued notices every second frame.
    void OnFrameUpdate();
    // Delivers at most the notices queued when it starts; an end-of-play notice waits until the
    // instance's clock has reached the sound's length. Runs callbacks without the lock.
    void CallQueuedCallbacks();
    // Pauses every instance while the application is inactive.
    void SystemPause(bool pause);
    bool IsSystemPaused() const;
    // Stops and unregisters the instances of the group (-1: all).
    void KillAllSounds(int group);
    // The sound thread's work: drops finished instances, updates and streams the others.
    void UpdateSoundInstances();
    void UpdateAllVolumes();
    void SetTypeVolume(int group, float volume);

    // TSoundVolume: the master volume (group -1 or one without a factor), else master times
    // the group's factor; setting applies it to every playing sound.
    float GetVolume(int group) const override;
    void SetVolume(float volume) override;
    // Master times the group's factor, or the master alone; what every instance is given.
    float GetVolumeForSoundGroup(int group) const;

    // The streaming code moved the instance on to its next queued sound.
    void NextSound(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound);
    // Called by a callback object that goes: no instance or notice refers to it any more.
    void ForgetCallBack(TSoundCallBack* callBack);

    // A sound's length in whole milliseconds (0 for none).
    static unsigned LengthInMs(const std::shared_ptr<TSound>& sound);

private:
    std::deque<std::unique_ptr<SoundDataSourceCallbackInfo>> mNotices;
    std::unique_ptr<TSoundManagerData> mData;
    bool mSystemPaused = false;
    // Made before the thread starts and gone after it has been joined: what the thread streams
    // with is the manager's (or lives until the process ends), never a static that the process's
    // exit could take away while the thread runs.
    std::unique_ptr<TSoundStreamingBuffer> mStreamingBuffer;
    std::unique_ptr<TSoundThread> mThread;
    float mMasterVolume = 1.0f;
    std::map<int, float> mGroupVolumes;
    std::set<std::shared_ptr<TSoundInstance>> mInstances;
    std::unique_ptr<TMutex> mMutex;
    unsigned mFrameCounter = 0;
};

} // namespace CV50
