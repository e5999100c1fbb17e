// TSoundPlayer: names not listed in the sounds file are ignored without a word; the file itself
// being unusable is an error, and so is a sound file it names that cannot be read (named once, by
// the engine's asset faults).
#include "framework/sound_player.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "framework/extended_sound.h"
#include "framework/sound_settings.h"
#include "fs/ranged_number.h"
#include "sound/sound.h"

#include <tinyxml.h>

TSoundPlayer::TSoundPlayer(const TiXmlDocument* sounds, std::shared_ptr<CV50::TClock> delayClock)
{
    const TiXmlElement* root = sounds ? sounds->RootElement() : nullptr;
    if (!root || root->ValueStr() != "sounds") {
        CV50::qnWriteDbg(CV50::str("ERROR: The sound effects file has no \"sounds\" root; no effects will play."));
        return;
    }
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const char* path = element->Attribute("path");
        if (!path || !*path) {
            CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: A sound effect on line %d has no path.", element->Row()));
            continue;
        }
        const CV50::str name(path);
        // A file that cannot be read is named once, with the element that names it.
        if (CV50::TAssetManager* assets = CV50::TAssetManager::GetInstance())
            assets->GetFaults().Ask(name, CV50::rangedNumber::Where(element, "path"));
        std::shared_ptr<CV50::TSound> sound =
            CV50::TSound::Get(CV50::str::getFormatted("%s?-group=%d", name, int(CV50::TSound::kSoundEffects)), false);
        mSounds[name] = std::make_unique<TExtendedSound>(*element, std::move(sound), delayClock);
    }
}

TSoundPlayer::~TSoundPlayer() = default;

TExtendedSound* TSoundPlayer::Find(const CV50::str& name) const
{
    const auto it = name.bytes() == 0 ? mSounds.end() : mSounds.find(name);
    return it == mSounds.end() ? nullptr : it->second.get();
}

void TSoundPlayer::PlaySoundW(const CV50::str& name)
{
    TExtendedSound* sound = Find(name);
    if (!sound)
        return;
    const TSoundSettings* settings = TSoundSettings::GetInstance();
    if (name.view().find("audio/vo/") != std::string_view::npos && settings && !settings->IsVoiceoverEnabled())
        return;
    sound->Play();
}

void TSoundPlayer::StopSound(const CV50::str& name)
{
    if (TExtendedSound* sound = Find(name))
        sound->Stop();
}

void TSoundPlayer::GamePause()
{
    for (auto& [name, sound] : mSounds)
        sound->Pause();
}

void TSoundPlayer::GameResume()
{
    for (auto& [name, sound] : mSounds)
        sound->Resume();
}

void TSoundPlayer::UpdateSoundQueues()
{
    for (auto& [name, sound] : mSounds)
        sound->UpdateQueue();
}
