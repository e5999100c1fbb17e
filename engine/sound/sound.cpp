// TSound: sound assets by name, their loading and playing.
#include "sound/sound.h"

#include "assets/asset_faults.h"
#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/decimal.h"
#include "render/loader.h"
#include "sound/sound_data_source.h"
#include "sound/sound_instance.h"
#include "sound/sound_manager.h"

#include <string_view>

namespace CV50 {

// Turns a name with options into a shared sound asset and starts playing voices from it. Get reads
// the options, asks the asset manager for an asset under the full name, and only then looks for a
// file and makes a new one. The data source comes later, in Process, on whichever thread gets
// there first. The load state is the gate between the two: Play and GetSoundLength go on only when
// it says loaded.
TSound::TSound(const str& fileName, int group, bool inMemory)
    : mGroup(group), mFileName(fileName), mInMemory(inMemory)
{
}

TClassId TSound::ClassId()
{
    // The function's own address serves as the type's identity, so no table of ids has to be kept.
    return reinterpret_cast<TClassId>(&TSound::ClassId);
}

std::shared_ptr<TSound> TSound::Get(const str& name, bool loadNow)
{
    if (name.bytes() == 0)
        return nullptr;
    const std::string_view text(name.get_utf8(), size_t(name.bytes()));
    int group = 0;
    bool inMemory = false;
    str fileName = name;
    if (const size_t question = text.find('?'); question != std::string_view::npos) {
        const std::string_view options = text.substr(question);
        // With "a?group=1,inmemory" the options are "?group=1,inmemory": at is 1, the word starts
        // at 7 and the comma is at 8, so its length is 8 - 1 - 6 = 1 and the word is "1". With no
        // space or comma after it, the length is huge and substr cuts it at the end.
        if (const size_t at = options.find("group="); at != std::string_view::npos) {
            // The group's word, read whole: one that is no number ("x", "1x") is named once and
            // the sound plays in group 0.
            const std::string_view word = options.substr(at + 6, options.find_first_of(" ,", at + 6) - at - 6);
            if (const std::optional<int> number = WholeInt(word))
                group = *number;
            else
                qnWriteFaultOnce("ERROR: sound \"" + name + "\": group " + str(NoNumberFault(word).c_str()));
        }
        inMemory = options.find("inmemory") != std::string_view::npos;
        fileName = str(text.data(), question);
    }

    // The key is the whole name with its options, so "a" and "a?group=1" are separate assets, each
    // with its own fixed group.
    if (std::shared_ptr<TSound> existing = InternalGet(name))
        return existing;
    const str file = TSoundDataSourceFactory::FindSoundFile(fileName);
    if (file.bytes() == 0) {
        qnReportAssetFault(fileName, "sound", TAssetManager::MissingFault(fileName));
        return nullptr;
    }
    // From here on the caller gets an asset even if loading fails; the failure shows in its load
    // state.
    std::shared_ptr<TSound> sound = InternalNew(name, file, group, inMemory);
    if (loadNow)
        sound->LoadNow();
    else if (const TLoader* loader = TLoader::GetInstance(); loader && loader->IsRunning())
        sound->QueueToLoad(false);
    // Without a loader thread the sound loads when it is first played or measured.
    return sound;
}

std::shared_ptr<TSound> TSound::InternalGet(const str& name)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    const std::shared_ptr<TAsset> asset = manager ? manager->GetAsset(name) : nullptr;
    return asset ? asset->GetCast<TSound>() : nullptr;
}

std::shared_ptr<TSound> TSound::InternalNew(const str& name, const str& fileName, int group, bool inMemory)
{
    auto sound = std::make_shared<TSound>(fileName, group, inMemory);
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->AddAsset(name, sound, false);
    return sound;
}

void TSound::InstallFactory(TAssetManager& manager)
{
    manager.SetFactory(TAssetManager::EKind::kSound,
                       [](const str& name) -> std::shared_ptr<TAsset> { return Get(name, false); });
}

void TSound::LoadNow()
{
    // A failed sound is not tried again here, so repeated plays do not repeat the load.
    if (GetLoadState() == kNotLoaded)
        Process();
}

bool TSound::Process()
{
    std::lock_guard lock(mLoadMutex);
    // Tested under the lock: the thread that waited finds the source made and must not replace it,
    // since instances may already be reading from it.
    if (mDataSource) {
        SetLoadState(kLoaded);
        return true;
    }
    str fault;
    mDataSource = TSoundDataSourceFactory::Create(mFileName, !mInMemory, &fault);
    if (!mDataSource) {
        qnReportAssetFault(mFileName, "sound", fault.bytes() ? fault : str("is of no sound kind read here"));
        SetLoadState(kFailed);
        return false;
    }
    SetLoadState(kLoaded);
    return true;
}

std::shared_ptr<TSoundDataSource> TSound::GetDataSource() const
{
    return GetLoadState() == kLoaded ? mDataSource : nullptr;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop, float fadeInSeconds)
{
    LoadNow();
    if (GetLoadState() != kLoaded)
        return nullptr;
    // The order matters: PostConstruct needs the shared pointer, the group volume is set before
    // the first sample is heard, and the manager receives the instance only once it has its owner
    // and has been told to play.
    auto instance = std::make_shared<TSoundInstance>(GetRef(), loop);
    instance->PostConstruct();
    TSoundManager* manager = TSoundManager::GetInstance();
    instance->UpdateVolume(manager ? manager->GetVolumeForSoundGroup(mGroup) : 1.0f);
    instance->Play(fadeInSeconds);
    if (manager)
        manager->RegisterNewSoundInstance(instance);
    return instance;
}

float TSound::GetSoundLength()
{
    if (GetLoadState() == kNotLoaded)
        LoadNow();
    const std::shared_ptr<TSoundDataSource> source = GetDataSource();
    return source ? float(source->GetSeconds()) : 0.0f;
}

} // namespace CV50
