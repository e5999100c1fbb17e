// TExtendedSound and TSoundDelay: plays are never lost, only spaced; a play never waits for a
// free voice, the oldest voice is cut instead.
#include "framework/extended_sound.h"

#include "core/clock.h"
#include "core/platform.h"
#include "framework/audio_manager.h"
#include "framework/sound_settings.h"
#include "framework/content_number.h"
#include "sound/sound.h"
#include "sound/sound_instance.h"

#include <tinyxml.h>

namespace {

// A sound's volume in percent, its delay in milliseconds and how many of it may play at once:
// beyond their ranges an "ERROR: " line and the nearer end.

int IntAttribute(const TiXmlElement& element, const char* name, const contentNumber::sRange& range)
{
    return contentNumber::Int(&element, name, range, 0, contentNumber::eOutOfRange::kClamp);
}

// The player's effects level: (1 - soundoff) * soundlevel / 1000, read at each play, the level
// as the settings hold it.
float PlayerEffectsLevel()
{
    constexpr int kDefaultLevel = 500;
    TSoundSettings* settings = TSoundSettings::GetInstance();
    if (!settings)
        return float(kDefaultLevel) / 1000.0f;
    if (settings->IsSoundOff())
        return 0.0f;
    return float(settings->GetVolumeLevel(CV50::str("soundlevel"), kDefaultLevel)) / 1000.0f;
}

} // namespace

TExtendedSound::TExtendedSound(const TiXmlElement& element, std::shared_ptr<CV50::TSound> sound,
                               std::shared_ptr<CV50::TClock> delayClock)
    : mSound(std::move(sound)), mVolume(contentNumber::Float(&element, "volume", contentNumber::kPercent, 0.0f, contentNumber::eOutOfRange::kClamp)),
      mDelay(IntAttribute(element, "delay", contentNumber::kMilliseconds)),
      mMaxInstances(IntAttribute(element, "max_instances", contentNumber::kSmallCount)), mDelayClock(std::move(delayClock)),
      mSelf(std::make_shared<TExtendedSound*>(this))
{
}

TExtendedSound::~TExtendedSound()
{
    Stop();
}

void TExtendedSound::Play()
{
    if (mPendingPlays == 0)
        DoPlay();
    ++mPendingPlays;
}

void TExtendedSound::DoPlay()
{
    TAudioManager::UpdateSoundQueues();
    auto* delay = new TSoundDelay(mSelf, mDelayClock);
    delay->SetDelay(uint32_t(mDelay < 0 ? 0 : mDelay), CV50::TAnimTask::kDelayOnce);
    if (CV50::TPlatform* platform = CV50::TPlatform::GetInstance())
        platform->AdoptTask(delay);
    else
        delete delay;

    // A sound whose file is missing or does not decode has no voice: the play is skipped, and
    // the delay above still uses up its pending count.
    const std::shared_ptr<CV50::TSoundInstance> voice = mSound ? mSound->Play(false, 0.0f) : nullptr;
    if (!voice)
        return;
    voice->SetVolume(PlayerEffectsLevel() * mVolume / 100.0f);
    voice->SetCallBack(this);
    mInstances.push_back(voice);
    if (int(mInstances.size()) > mMaxInstances)
        mInstances.front()->Kill(0.0f);
}

void TExtendedSound::OnDelayOver()
{
    if (--mPendingPlays > 0)
        DoPlay();
}

void TExtendedSound::OnComplete(const std::shared_ptr<CV50::TSoundInstance>& instance, bool)
{
    for (auto it = mInstances.begin(); it != mInstances.end(); ++it) {
        if (*it == instance) {
            mInstances.erase(it);
            return;
        }
    }
}

void TExtendedSound::UpdateQueue()
{
    mInstances.remove_if([](const std::shared_ptr<CV50::TSoundInstance>& voice) { return voice->IsDonePlaying(); });
}

void TExtendedSound::Stop()
{
    for (const auto& voice : mInstances)
        voice->Kill(0.0f);
}

void TExtendedSound::Pause()
{
    for (const auto& voice : mInstances)
        voice->Pause(true, 0.0f);
}

void TExtendedSound::Resume()
{
    for (const auto& voice : mInstances)
        voice->Pause(false, 0.0f);
}

TSoundDelay::TSoundDelay(std::weak_ptr<TExtendedSound*> sound, std::shared_ptr<CV50::TClock> clock)
    : CV50::TAnimTask(std::move(clock)), mSound(std::move(sound))
{
}

bool TSoundDelay::Animate()
{
    if (const std::shared_ptr<TExtendedSound*> sound = mSound.lock())
        (*sound)->OnDelayOver();
    return false;
}
