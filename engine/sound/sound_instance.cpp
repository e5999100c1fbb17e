// TSoundInstance: pause, kill, fades, clock, callbacks and sound queue of one playing voice.
#include "sound/sound_instance.h"

#include "core/clock.h"
#include "core/debug.h"
#include "core/platform.h"
#include "sound/sound.h"
#include "sound/sound_instance_data.h"
#include "sound/sound_manager.h"

namespace CV50 {

// Keeps the state of one voice (owner's pause, system pause, killed flag, clock) and leaves
// buffers, fades and volume to its back end. PostConstruct has to run before Play, once a shared
// pointer holds the instance. Sound and clock run only while neither pause holds. Being killed is
// not yet being finished: a fade-out may still be playing, and IsDonePlaying waits for it.
TSoundInstance::TSoundInstance(const std::shared_ptr<TSound>& sound, bool loop)
    : mLoop(loop), mGroup(sound->GetGroup()), mWarnOnDeadSound(TPlatform::IsEnabled(str("warnondeadsound"))),
      mClock(TClock::Create())
{
    // Just one of the two pointers is filled, and the mode never changes afterwards. The weak one
    // lets IsDonePlaying notice that the sound has lost its holders.
    if (mWarnOnDeadSound) {
        mWeakSound = sound;
        mSoundName = sound->GetFileName();
    } else {
        mSound = sound;
    }
    mData = std::make_unique<TSoundInstanceData>(sound->GetDataSource(), sound, loop);
}

TSoundInstance::~TSoundInstance()
{
    mData.reset();
}

void TSoundInstance::PostConstruct()
{
    mData->SetInstanceOwner(shared_from_this());
}

void TSoundInstance::Play(float fadeInSeconds)
{
    TSoundManager* manager = TSoundManager::GetInstance();
    // Takes over the application's state first. When it is inactive, nothing starts here, and the
    // later SystemPause(false) finds a back end neither started nor done and plays it.
    SystemPause(manager && manager->IsSystemPaused());
    if (!mSystemPaused)
        mData->Play(true, fadeInSeconds);
    mPaused = false;
    mClock->Reset();
    // An instance made while the application is inactive keeps its clock at 0 until it starts.
    if (!mSystemPaused)
        mClock->Start();
}

bool TSoundInstance::PauseKilled(bool pause)
{
    if (!mKilled)
        return false;
    // Pausing a killed instance ends an unfinished fade-out at once.
    if (pause)
        mData->Kill(0.0f);
    return true;
}

void TSoundInstance::Pause(bool pause, float fadeSeconds)
{
    if (PauseKilled(pause) || pause == mPaused)
        return;
    mPaused = pause;
    // During a system pause only the owner's wish is recorded. SystemPause(false) reads it later:
    // a voice the owner paused meanwhile stays silent, and one the owner resumed starts again.
    if (mSystemPaused)
        return;
    mData->Pause(pause, fadeSeconds);
    if (pause)
        mClock->Pause();
    else
        mClock->Start();
}

void TSoundInstance::SystemPause(bool pause)
{
    if (PauseKilled(pause) || pause == mSystemPaused)
        return;
    mSystemPaused = pause;
    if (!mPaused) {
        // An instance made while the application was inactive starts once it is active again.
        if (mData->IsStarted() || mData->IsDone())
            mData->Pause(pause, 0.0f);
        else if (!pause) {
            mClock->Reset();
            mData->Play(true, 0.0f);
        }
    }
    // The clock runs only while neither pause holds, so an owner's pause keeps it still.
    if (pause)
        mClock->Pause();
    else if (!mPaused)
        mClock->Start();
}

void TSoundInstance::Kill(float fadeOutSeconds)
{
    // The flag alone does not end the voice: with a fade the back end stays started until the fade
    // runs out, and IsDonePlaying reports true only after that.
    mKilled = true;
    mData->Kill(fadeOutSeconds);
}

void TSoundInstance::SetVolume(float volume)
{
    mData->SetVolume(volume);
}

void TSoundInstance::UpdateVolume(float groupVolume)
{
    mData->UpdateVolume(groupVolume);
}

bool TSoundInstance::Stream()
{
    return mData->Stream();
}

TSoundCallBack* TSoundInstance::GetCallBack()
{
    return mData->GetCallBack();
}

void TSoundInstance::SetCallBack(TSoundCallBack* callBack)
{
    TSoundManager* manager = TSoundManager::GetInstance();
    // The manager's mutex is taken before the back end's. Both stay held over the test and the
    // change of callback, so the data cannot end in between and leave the new callback without its
    // notice. The calls below take the back end's mutex again on this thread.
    THoldMutex managerLock(manager ? &manager->GetMutex() : nullptr);
    THoldMutex hold(&mData->GetMutex());
    if (manager && mData->IsEndOfData()) {
        SoundDataSourceCallbackInfo info;
        info.mInstance = shared_from_this();
        info.mCallBack = callBack;
        info.mLength = TSoundManager::LengthInMs(GetSound());
        manager->CallOnNextUpdate(info);
    }
    mData->SetCallBack(callBack);
}

void TSoundInstance::AddNextSound(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        mData->AddNextSound(sound);
}

std::shared_ptr<TSound> TSoundInstance::GetSound()
{
    THoldMutex hold(&mData->GetMutex());
    // The weak pointer is empty unless "warnondeadsound" is on, so the strong one then answers.
    // The caller gets a strong pointer, which keeps the sound alive while it is used.
    if (std::shared_ptr<TSound> alive = mWeakSound.lock())
        return alive;
    return mSound;
}

void TSoundInstance::SetCurrentSound(const std::shared_ptr<TSound>& sound)
{
    THoldMutex hold(&mData->GetMutex());
    if (mWarnOnDeadSound) {
        mWeakSound = sound;
        mSoundName = sound->GetFileName();
    } else {
        mSound = sound;
    }
}

int TSoundInstance::GetGroupId()
{
    const std::shared_ptr<TSound> sound = GetSound();
    return sound ? sound->GetGroup() : mGroup;
}

unsigned TSoundInstance::GetTime()
{
    return mClock->GetTime();
}

bool TSoundInstance::IsDonePlaying()
{
    // A group 0 sound that does not loop is left out: it soon ends by itself, even when its maker
    // has let go of it.
    if ((GetGroupId() != 0 || mLoop) && mWarnOnDeadSound) {
        THoldMutex hold(&mData->GetMutex());
        if (mWeakSound.expired()) {
            qnWriteDbg(str::getFormatted("TSoundInstance[%p:%s]::IsDonePlaying() notices no owner - calls Kill.",
                                         static_cast<const void*>(this), mSoundName));
            mKilled = true;
            mData->Kill(0.0f);
            return true;
        }
    }
    // Kill clears the started state when it releases the source, so this holds at once after
    // Kill(0) and only after the fade otherwise.
    if (mKilled && !mData->IsStarted())
        return true;
    return mData->IsDone();
}

} // namespace CV50
