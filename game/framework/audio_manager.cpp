// TAudioManager: owns the music and sound players; the sound effects come from
// "config/sounds.xml".
#include "framework/audio_manager.h"

#include "core/platform.h"
#include "framework/resource_manager.h"
#include "framework/sound_player.h"
#include "fs/xml.h"

namespace {
// Compared in UpdateSoundQueues with the platform's time; the interval has to pass in full. After
// a sweep at 12000 a call at 22000 still returns, one at 22001 sweeps.
constexpr uint32_t kQueueUpdateMs = 10000;
constexpr const char* kSoundsFile = "config/sounds.xml";
}

TAudioManager* TAudioManager::Create(std::shared_ptr<CV50::TClock> delayClock)
{
    // The old manager goes first, so its destructor has withdrawn its script functions before the
    // new constructor publishes its own. GetInstance returns null until the new one is complete.
    Delete();
    gAM = new TAudioManager(std::move(delayClock));
    return gAM;
}

void TAudioManager::Delete()
{
    delete gAM;
    gAM = nullptr;
}

TAudioManager::TAudioManager(std::shared_ptr<CV50::TClock> delayClock)
{
    mMusicPlayer = std::make_unique<TMusicPlayer>();
    TResourceManager* resources = TResourceManager::GetInstance();
    mSoundPlayer = std::make_unique<TSoundPlayer>(resources ? resources->GetXml(CV50::str(kSoundsFile)) : nullptr,
                                                  std::move(delayClock));
    // Published last: a script call needs both players in place. The destructor withdraws the
    // functions first for the same reason.
    PublishLua();
}

TAudioManager::~TAudioManager()
{
    UnpublishLua();
    mMusicPlayer.reset();
    mSoundPlayer.reset();
}

void TAudioManager::PlaySoundW(const CV50::str& name)
{
    // The listener hears the request before the player acts on it, so it is told the name whatever
    // the player does with it.
    if (mPlayListener)
        mPlayListener(name);
    mSoundPlayer->PlaySoundW(name);
}

void TAudioManager::StopSound(const CV50::str& name)
{
    mSoundPlayer->StopSound(name);
}

void TAudioManager::GamePauseSound()
{
    mMusicPlayer->GamePause();
    mSoundPlayer->GamePause();
    // A flag, not a count: after two pauses a single resume clears it.
    mGameSoundPaused = true;
}

void TAudioManager::GameResumeSound()
{
    mMusicPlayer->GameResume();
    mSoundPlayer->GameResume();
    mGameSoundPaused = false;
}

void TAudioManager::UpdateSoundQueues()
{
    CV50::TPlatform* platform = CV50::TPlatform::GetInstance();
    if (!gAM || !platform || platform->GetTime() <= gAM->mLastQueueUpdate + kQueueUpdateMs)
        return;
    gAM->mSoundPlayer->UpdateSoundQueues();
    gAM->mLastQueueUpdate = platform->GetTime();
}
