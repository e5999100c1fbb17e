// TSound: a sound asset. One sound file with its volume group (0 effects, 1 music) and the data
// source that decodes it, shared by every instance that plays it. Names carry options after
// "?": "group=N" sets the group (N read whole; one that is no number is named in one "ERROR: "
// line and the group is 0), "inmemory" decodes from memory instead of the file.
#pragma once
#include "assets/asset.h"

#include <memory>
#include <mutex>

namespace CV50 {

class TAssetManager;
class TSoundDataSource;
class TSoundInstance;

class TSound : public TAsset {
public:
    enum ESoundGroups { kSoundEffects = 0, kMusic = 1 };

    TSound(const str& fileName, int group, bool inMemory);

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TSound"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    // The sound registered under the whole name, else a new one for the file the name finds,
    // registered under it and loaded at once (loadNow) or queued to the loader; null when the
    // name is empty or no sound file exists.
    static std::shared_ptr<TSound> Get(const str& name, bool loadNow);
    // The asset manager creates sounds for "ogg" and "spx" files through Get.
    static void InstallFactory(TAssetManager& manager);

    // Creates the data source: streaming from the file, or from memory with "inmemory". Runs
    // on the loader thread or on the spot; whichever comes second finds the work done.
    bool Process() override;

    // A new instance, already playing at its group's volume and registered with the sound
    // manager; null when the sound could not be loaded.
    std::shared_ptr<TSoundInstance> Play(bool loop = false, float fadeInSeconds = 0.0f);
    // Seconds; 0 when the sound failed to load.
    float GetSoundLength();
    std::shared_ptr<TSound> GetRef() { return GetCast<TSound>(); }

    int GetGroup() const { return mGroup; }
    const str& GetFileName() const { return mFileName; }
    bool IsInMemory() const { return mInMemory; }
    // The data source once the sound has loaded, else null.
    std::shared_ptr<TSoundDataSource> GetDataSource() const;

private:
    static std::shared_ptr<TSound> InternalGet(const str& name);
    static std::shared_ptr<TSound> InternalNew(const str& name, const str& fileName, int group, bool inMemory);
    // Loads on the spot when not loaded: a sound needs no graphics context, so a caller never
    // waits for the loader thread's queue.
    void LoadNow();

    const int mGroup;
    const str mFileName;
    const bool mInMemory;
    // Serialises Process between the loader thread and the main thread.
    std::mutex mLoadMutex;
    // Written by Process before the load state turns to loaded, read only after that.
    std::shared_ptr<TSoundDataSource> mDataSource;
};

} // namespace CV50
