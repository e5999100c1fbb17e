// TAssetManager: the registry of live assets by name and the front door for loading them.
// Given a resource name it returns the registered asset or finds the file (trying the standard
// extensions in a fixed order) and creates the asset through the factory of its kind. The
// registry holds weak references only: an asset lives as long as somebody shares it.
#pragma once
#include "assets/asset.h"
#include "assets/asset_faults.h"
#include "assets/asset_loader.h"
#include "core/str.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace CV50 {

class TAssetManager {
public:
    // The kinds of asset the manager creates, chosen by the extension of the file found.
    enum class EKind { kTexture, kAnimatedTexture, kSound, kScript, kContainer, kCount };

    // Creates the asset of a kind for a file name (options after "?" included).
    using TCreate = std::function<std::shared_ptr<TAsset>(const str& name)>;
    // Picks a sub-asset of a container by its selector (which starts with "<"); empty when the
    // asset is no container or has no such part.
    using TSelect =
        std::function<std::shared_ptr<TAsset>(const std::shared_ptr<TAsset>& container, const str& selector)>;

    explicit TAssetManager(TAssetLoaderFactory makeLoader = {});
    TAssetManager(const TAssetManager&) = delete;
    TAssetManager& operator=(const TAssetManager&) = delete;
    virtual ~TAssetManager();

    // The manager of the platform facade's platform data; null without a facade.
    static TAssetManager* GetInstance();

    // Each kind installs its factory (the texture, sound, script and model code); the model
    // container code also installs the sub-asset selector.
    void SetFactory(EKind kind, TCreate create);
    void SetSelector(TSelect select);
    // The kind created for a file extension (without the dot); false for any other extension.
    static bool KindOfExtension(const str& extension, EKind* kind);

    // The registered asset, or the asset created from the file the name resolves to; empty
    // when no file matches. With now set, an asset not yet loaded is loaded before returning.
    std::shared_ptr<TAsset> LoadAsset(const str& name, bool now, bool quiet);
    // The registered asset, empty when the name is unknown or the asset is gone.
    std::shared_ptr<TAsset> GetAsset(const str& name);
    // Registers the asset under the name and, with aliases, also under the name without its
    // options and without its last extension.
    void AddAsset(const str& name, const std::shared_ptr<TAsset>& asset, bool aliases);
    void RemoveAsset(const str& name);

    // The name when that resource exists, else the name with the first standard extension
    // that exists, else "".
    static str FindValidExtension(const str& name);
    // Why no file of that name (or of the name with a standard extension) was found: "is a
    // folder, not a file" where a folder stands in its place, else "missing or not opened".
    static str MissingFault(const str& name);
    // The files of assets that cannot be opened or read, each named once a run.
    TAssetFaults& GetFaults() { return mFaults; }

    // Calls Release on every live asset and forgets the dead ones.
    virtual void ReleaseAssets();
    // Calls Restore on every live asset (outside the lock, so restoring may register more).
    virtual void RestoreAssets();
    virtual void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now);
    // For code on the loader thread that must not drop the last reference to an asset.
    virtual void BackgroundRelease(std::shared_ptr<TAsset> asset);
    // Main thread, once a frame: creates the loader on first call, then lets it idle.
    void Idle();

private:
    std::shared_ptr<TAsset> Select(const std::shared_ptr<TAsset>& container, const str& selector,
                                   const str& fullName) const;

    // Used from the main and the loader thread; recursive because an asset released or
    // destroyed while the registry is locked may unregister itself.
    std::recursive_mutex mRegistryMutex;
    std::map<str, std::weak_ptr<TAsset>> mRegistry;
    std::array<TCreate, static_cast<size_t>(EKind::kCount)> mFactories;
    TSelect mSelect;
    TAssetLoaderFactory mMakeLoader;
    TAssetFaults mFaults;
    std::unique_ptr<TAssetLoader> mLoader;
};

} // namespace CV50
