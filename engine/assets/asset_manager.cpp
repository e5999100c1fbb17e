// TAssetManager: registry, extension search, loading by name and the hand-off to the loader.
#include "assets/asset_manager.h"

#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/picture_codec.h"

#include <string_view>
#include <vector>

namespace CV50 {

namespace {

// Tried in this order when a name has no file of its own: an animated texture described in
// XML wins over a plain picture of the same base name.
constexpr const char* kAssetMgrExtensions[] = {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx",
                                               ".ogg", ".mesh", ".lua", ".p3d", ".dae", ".pvr"};

} // namespace

TAssetManager::TAssetManager(TAssetLoaderFactory makeLoader) : mMakeLoader(std::move(makeLoader)) {}

TAssetManager::~TAssetManager()
{
    ReleaseAssets();
    mLoader.reset(); // stops and joins the loader thread
}

TAssetManager* TAssetManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetAssetManager() : nullptr;
}

void TAssetManager::SetFactory(EKind kind, TCreate create)
{
    mFactories[static_cast<size_t>(kind)] = std::move(create);
}

void TAssetManager::SetSelector(TSelect select)
{
    mSelect = std::move(select);
}

bool TAssetManager::KindOfExtension(const str& extension, EKind* kind)
{
    static const std::map<std::string_view, EKind> kinds = {
        {"xml", EKind::kAnimatedTexture}, {"anm", EKind::kAnimatedTexture}, {"ogg", EKind::kSound},
        {"spx", EKind::kSound},           {"lua", EKind::kScript},          {"p3d", EKind::kContainer},
        {"dae", EKind::kContainer},
    };
    const std::string_view text = extension.view();
    // Every picture format is a texture.
    for (const TPictureCodec& codec : qnPictureCodecs()) {
        if (text == std::string_view(codec.extension).substr(1)) {
            *kind = EKind::kTexture;
            return true;
        }
    }
    const auto found = kinds.find(text);
    if (found == kinds.end())
        return false;
    *kind = found->second;
    return true;
}

std::shared_ptr<TAsset> TAssetManager::LoadAsset(const str& name, bool now, bool quiet)
{
    // name = path [selector] [options]: the options start at the first "?", the selector at
    // the first "<" before them.
    const std::string_view full = name.view();
    const std::string_view beforeOptions = full.substr(0, full.find('?'));
    const std::string_view options = full.substr(beforeOptions.size());
    const std::string_view path = beforeOptions.substr(0, beforeOptions.find('<'));
    const str selector = str(beforeOptions.substr(path.size()));

    if (std::shared_ptr<TAsset> found = GetAsset(name)) {
        if (now && found->GetLoadState() == TAsset::kNotLoaded)
            found->InternalLoadNow();
        // Asked for again, an asset loaded ahead whose file could not be read is named.
        if (found->GetLoadState() == TAsset::kFailed)
            mFaults.Ask(name, str());
        // A container is registered under the full name; select its part again so that a
        // repeated call answers as the first one did.
        return selector.bytes() == 0 ? found : Select(found, selector, name);
    }

    const str file = FindValidExtension(str(path));
    if (file.bytes() == 0) {
        if (!quiet)
            mFaults.Report(name, "asset", MissingFault(str(path)));
        return {};
    }

    const std::string_view fileView = file.view();
    const size_t dot = fileView.rfind('.');
    const str extension = dot == std::string_view::npos ? str() : str(fileView.substr(dot + 1));
    std::shared_ptr<TAsset> asset;
    EKind kind;
    if (KindOfExtension(extension, &kind)) {
        const TCreate& create = mFactories[static_cast<size_t>(kind)];
        if (create)
            asset = create(file + str(options));
        else
            qnWriteDbg(str::getFormatted("ERROR: TAssetManager::LoadAsset: no factory for the kind of %s", file));
    }

    if (asset) {
        if (now && asset->GetLoadState() == TAsset::kNotLoaded)
            asset->InternalLoadNow();
        AddAsset(name, asset, true);
    }
    if (selector.bytes() != 0 && asset)
        return Select(asset, selector, name);
    return asset;
}

std::shared_ptr<TAsset> TAssetManager::Select(const std::shared_ptr<TAsset>& container, const str& selector,
                                              const str& fullName) const
{
    if (!mSelect) {
        qnWriteDbg(str::getFormatted("ERROR: TAssetManager::LoadAsset: cannot select a part of %s", fullName));
        return {};
    }
    return mSelect(container, selector);
}

std::shared_ptr<TAsset> TAssetManager::GetAsset(const str& name)
{
    std::lock_guard lock(mRegistryMutex);
    const auto found = mRegistry.find(name);
    return found == mRegistry.end() ? nullptr : found->second.lock();
}

void TAssetManager::AddAsset(const str& name, const std::shared_ptr<TAsset>& asset, bool aliases)
{
    std::lock_guard lock(mRegistryMutex);
    mRegistry[name] = asset;
    if (!aliases)
        return;
    const std::string_view full = name.view();
    const std::string_view base = full.substr(0, full.find('?'));
    if (base.size() != full.size())
        mRegistry[str(base)] = asset;
    if (!base.ends_with(']')) {
        const size_t dot = base.rfind('.');
        if (dot != std::string_view::npos)
            mRegistry[str(base.substr(0, dot))] = asset;
    }
}

void TAssetManager::RemoveAsset(const str& name)
{
    std::lock_guard lock(mRegistryMutex);
    mRegistry.erase(name);
}

str TAssetManager::FindValidExtension(const str& name)
{
    if (TFile::Exists(name))
        return name;
    for (const char* extension : kAssetMgrExtensions) {
        const str candidate = name + str(extension);
        if (TFile::Exists(candidate))
            return candidate;
    }
    return str();
}

str TAssetManager::MissingFault(const str& name)
{
    bool folder = TFile::FolderInPlace(name).bytes() != 0;
    for (const char* extension : kAssetMgrExtensions)
        folder = folder || TFile::FolderInPlace(name + str(extension)).bytes() != 0;
    return str(folder ? "is a folder, not a file" : "missing or not opened");
}

void TAssetManager::ReleaseAssets()
{
    // The live assets are held here until the lock is gone, so that none is destroyed (and
    // unregisters itself) while the registry is being walked.
    std::vector<std::shared_ptr<TAsset>> alive;
    {
        std::lock_guard lock(mRegistryMutex);
        for (auto entry = mRegistry.begin(); entry != mRegistry.end();) {
            if (std::shared_ptr<TAsset> asset = entry->second.lock()) {
                asset->Release();
                alive.push_back(std::move(asset));
                ++entry;
            } else {
                entry = mRegistry.erase(entry);
            }
        }
    }
}

void TAssetManager::RestoreAssets()
{
    std::vector<std::weak_ptr<TAsset>> copy;
    {
        std::lock_guard lock(mRegistryMutex);
        copy.reserve(mRegistry.size());
        for (const auto& entry : mRegistry)
            copy.push_back(entry.second);
    }
    for (const std::weak_ptr<TAsset>& weak : copy)
        if (std::shared_ptr<TAsset> asset = weak.lock())
            asset->Restore();
}

void TAssetManager::QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now)
{
    if (!asset)
        return;
    if (!mLoader) {
        qnWriteDbg(str::getFormatted("ERROR: TAssetManager::QueueToLoad: no asset loader for %s", asset->GetTypeName()));
        return;
    }
    mLoader->QueueToLoad(asset, now);
}

void TAssetManager::BackgroundRelease(std::shared_ptr<TAsset> asset)
{
    // Without a loader there is no loader thread, so the reference can simply go here.
    if (asset && mLoader)
        mLoader->BackgroundReleaseAsset(std::move(asset));
}

void TAssetManager::Idle()
{
    if (!mLoader && mMakeLoader)
        mLoader = mMakeLoader();
    if (mLoader)
        mLoader->Idle();
}

} // namespace CV50
