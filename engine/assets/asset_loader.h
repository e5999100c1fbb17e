// TAssetLoader: what the asset manager needs of the asset-loader thread. The thread itself
// (with its own graphics context) is built with the renderer; the manager only queues to it,
// hands it references to release and lets it idle on the main thread.
#pragma once
#include <functional>
#include <memory>

namespace CV50 {

class TAsset;

class TAssetLoader {
public:
    virtual ~TAssetLoader() = default;

    // Queues the asset for loading; with now set, moves it ahead of the queue and waits for it.
    virtual void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now) = 0;
    // Keeps the reference until the main thread's next Idle, so that the loader thread never
    // drops the last reference to an asset.
    virtual void BackgroundReleaseAsset(std::shared_ptr<TAsset> asset) = 0;
    // Main thread: drops the references handed to BackgroundReleaseAsset.
    virtual void Idle() = 0;
};

// Makes the one loader; the manager calls it on its first Idle.
using TAssetLoaderFactory = std::function<std::unique_ptr<TAssetLoader>()>;

} // namespace CV50
