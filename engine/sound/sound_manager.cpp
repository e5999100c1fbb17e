// TSoundManager: device, instance registry, volumes, notices and the sound thread.
#include "sound/sound_manager.h"

#include "core/debug.h"
#include "core/thread.h"
#include "sound/sound.h"
#include "sound/sound_callback.h"
#include "sound/sound_instance.h"
#include "sound/sound_instance_data.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace CV50 {

namespace {

// Publishes one manager through a global pointer, opens the device and starts a thread whose
// passes drop finished instances, set volumes and stream the rest. Streaming code queues notices
// here, and the main thread drains them through OnFrameUpdate and CallQueuedCallbacks. Registry,
// notices and volumes share mMutex, which some methods take again while already holding it, so it
// has to be re-entrant. Teardown has a fixed order: thread, sounds, notices, device, mutex,
// pointer.
TSoundManager* sSoundManagerInstance = nullptr;

} // namespace

// Opens and closes the default OpenAL device and its context.
class TSoundManagerData {
public:
    TSoundManagerData()
    {
        THoldMutex al(&SoundOpenAlLock());
        mDevice = alcOpenDevice(nullptr);
        if (mDevice)
            mContext = alcCreateContext(mDevice, nullptr);
        if (mContext)
            alcMakeContextCurrent(mContext);
        else
            qnWriteDbg(str("ERROR: TSoundManager: no audio device could be opened; the game runs silent"));
        alDistanceModel(AL_NONE);
        alGetError();
    }

    ~TSoundManagerData()
    {
        // Sounds go while the context still exists, since their sources belong to it. The OpenAL
        // lock is taken only afterwards, because KillAllSounds takes the manager's mutex, which
        // comes before it in the lock order.
        if (TSoundManager* manager = TSoundManager::GetInstance())
            manager->KillAllSounds(-1);
        THoldMutex al(&SoundOpenAlLock());
        if (mContext) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(mContext);
        }
        if (mDevice)
            alcCloseDevice(mDevice);
    }

    bool HasDevice() const { return mContext != nullptr; }

private:
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
};

// Streams every instance every 30 ms.
class TSoundThread final : public TThread {
public:
    // Joins here rather than in the base destructor, because Task is an override of this class and
    // must not run once this part of the object is gone.
    ~TSoundThread() override { KillThreadAndWait(); }

protected:
    void Task(const std::atomic<bool>* exitFlag) override
    {
        while (!exitFlag->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (TSoundManager* manager = TSoundManager::GetInstance())
                manager->UpdateSoundInstances();
        }
    }
};

TSoundManager::TSoundManager()
{
    sSoundManagerInstance = this;
    // The mutex and the streaming buffer must exist before StartTask, because the thread's passes
    // use them.
    mMutex = std::make_unique<TMutex>();
    mData = std::make_unique<TSoundManagerData>();
    mStreamingBuffer = std::make_unique<TSoundStreamingBuffer>();
    mThread = std::make_unique<TSoundThread>();
    mThread->StartTask(TThread::kPriorityNormal);
    TSoundVolume::Install(this);
}

TSoundManager::~TSoundManager()
{
    TSoundVolume::Install(nullptr);
    // The thread is joined before anything it uses goes. Left to implicit destruction, mMutex
    // would go before mThread, as it is declared later.
    mThread.reset();
    KillAllSounds(-1);
    {
        THoldMutex hold(mMutex.get());
        while (!mNotices.empty())
            mNotices.pop_back();
        mInstances.clear();
    }
    // The destructor run here calls KillAllSounds through GetInstance, so the mutex and the global
    // pointer must outlive it.
    mData.reset();
    mMutex.reset();
    sSoundManagerInstance = nullptr;
}

TSoundManager* TSoundManager::GetInstance()
{
    return sSoundManagerInstance;
}

bool TSoundManager::HasDevice() const
{
    return mData && mData->HasDevice();
}

void TSoundManager::RegisterNewSoundInstance(const std::shared_ptr<TSoundInstance>& instance)
{
    THoldMutex hold(mMutex.get());
    // The registry shares ownership, so an instance lives on when its starter drops its pointer;
    // registering one twice changes nothing.
    mInstances.insert(instance);
}

// The copied notice holds a shared pointer, so the instance stays alive until delivery even after
// the registry has dropped it.
void TSoundManager::CallOnNextUpdate(const SoundDataSourceCallbackInfo& info)
{
    THoldMutex hold(mMutex.get());
    mNotices.push_back(std::make_unique<SoundDataSourceCallbackInfo>(info));
}

void TSoundManager::OnFrameUpdate()
{
    if (mFrameCounter == 1) {
        CallQueuedCallbacks();
        mFrameCounter = 0;
    } else {
        ++mFrameCounter;
    }
}

void TSoundManager::CallQueuedCallbacks()
{
    mMutex->Lock(-1);
    // The count is fixed up front, so a notice put back at the end waits for the next call instead
    // of spinning here. The empty test covers a callback that drains the queue itself.
    const size_t queued = mNotices.size();
    for (size_t handled = 0; handled < queued && !mNotices.empty(); ++handled) {
        std::unique_ptr<SoundDataSourceCallbackInfo> notice = std::move(mNotices.front());
        mNotices.pop_front();
        // The callbacks run unlocked, so that they may start, stop and chain sounds.
        mMutex->Unlock();
        const std::shared_ptr<TSoundInstance> instance = notice->mInstance;
        TSoundCallBack* callBack = notice->mCallBack;
        bool keep = false;
        if (instance && instance->GetSound() && callBack) {
            // With mLength 2000, a clock at 1990 keeps the notice and one at 2000 delivers it.
            if (notice->mLength == 0)
                callBack->OnNextSound(instance);
            else if (notice->mLength <= instance->GetTime())
                callBack->OnPlaybackComplete(instance);
            else
                keep = true; // the end has not been heard yet
        }
        if (!keep)
            notice.reset();
        mMutex->Lock(-1);
        if (keep)
            mNotices.push_back(std::move(notice));
    }
    mMutex->Unlock();
}

void TSoundManager::SystemPause(bool pause)
{
    THoldMutex hold(mMutex.get());
    if (pause == mSystemPaused)
        return;
    mSystemPaused = pause;
    for (const std::shared_ptr<TSoundInstance>& instance : mInstances)
        instance->SystemPause(pause);
}

bool TSoundManager::IsSystemPaused() const
{
    THoldMutex hold(mMutex.get());
    return mSystemPaused;
}

void TSoundManager::KillAllSounds(int group)
{
    THoldMutex hold(mMutex.get());
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        if (group == -1 || (*it)->GetGroupId() == group) {
            (*it)->Kill(0.0f);
            it = mInstances.erase(it);
        } else {
            ++it;
        }
    }
}

void TSoundManager::UpdateSoundInstances()
{
    THoldMutex hold(mMutex.get());
    for (auto it = mInstances.begin(); it != mInstances.end();) {
        TSoundInstance& instance = **it;
        // An instance that finishes in Stream stays registered until a later pass finds it here.
        // The reference may dangle after the erase, so nothing may use it before the continue.
        if (instance.IsDonePlaying()) {
            it = mInstances.erase(it);
            continue;
        }
        instance.UpdateVolume(GetVolumeForSoundGroup(instance.GetGroupId()));
        instance.Stream();
        ++it;
    }
}

void TSoundManager::UpdateAllVolumes()
{
    THoldMutex hold(mMutex.get());
    for (const std::shared_ptr<TSoundInstance>& instance : mInstances)
        instance->UpdateVolume(GetVolumeForSoundGroup(instance->GetGroupId()));
}

void TSoundManager::SetTypeVolume(int group, float volume)
{
    THoldMutex hold(mMutex.get());
    mGroupVolumes[group] = volume;
    UpdateAllVolumes();
}

void TSoundManager::SetVolume(float volume)
{
    THoldMutex hold(mMutex.get());
    mMasterVolume = volume;
    UpdateAllVolumes();
}

float TSoundManager::GetVolume(int group) const
{
    THoldMutex hold(mMutex.get());
    return group == -1 ? mMasterVolume : GetVolumeForSoundGroup(group);
}

float TSoundManager::GetVolumeForSoundGroup(int group) const
{
    THoldMutex hold(mMutex.get());
    const auto factor = mGroupVolumes.find(group);
    // With master 0.5 and a group factor of 0.4 the result is 0.2; a group without an entry gets
    // 0.5.
    return factor == mGroupVolumes.end() ? mMasterVolume : mMasterVolume * factor->second;
}

void TSoundManager::NextSound(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound)
{
    if (instance && sound)
        instance->SetCurrentSound(sound);
}

void TSoundManager::ForgetCallBack(TSoundCallBack* callBack)
{
    THoldMutex hold(mMutex.get());
    for (const std::shared_ptr<TSoundInstance>& instance : mInstances)
        if (instance->GetCallBack() == callBack)
            instance->SetCallBack(nullptr);
    // Nulled notices stay queued; CallQueuedCallbacks later drops them without a call.
    for (const std::unique_ptr<SoundDataSourceCallbackInfo>& notice : mNotices)
        if (notice->mCallBack == callBack)
            notice->mCallBack = nullptr;
}

unsigned TSoundManager::LengthInMs(const std::shared_ptr<TSound>& sound)
{
    const float ms = sound ? sound->GetSoundLength() * 1000.0f : 0.0f;
    // Fractions are cut off, so 1.2345 s gives 1234. The comparison also turns a negative or NaN
    // length into 0.
    return ms > 0.0f ? unsigned(ms) : 0u;
}

} // namespace CV50
