// TLoader: the asset-loader thread. Assets queued by the asset manager are loaded here (their
// Process runs, pictures decode and upload) in a GL context that shares textures with the
// window's, so the main thread keeps drawing meanwhile. It decodes pictures ahead without GL and
// uploads every ready one in one short hold of the GL lock (render/gl/gl_lock.h, the renderer
// lock); docs/architecture.md tells when it takes and waits for the lock. A caller that needs an asset
// at once moves it to the front and polls for it every 5 ms with the renderer lock given up, and
// so does a caller that stops the thread. The loader thread never drops the last reference to an
// asset: references go to a release list that the main thread empties in Idle.
#pragma once
#include "assets/asset_loader.h"
#include "core/mutex.h"
#include "core/semaphore.h"
#include "core/thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace CV50 {

class TAsset;

class TLoader : public TThread, public TAssetLoader {
public:
    // How the loader thread gets its GL context and gives it back (the platform data's waits
    // for the window and the renderer). Prepare sees the exit flag so that
    // a stop during its waits ends it; false means the thread ends without loading anything.
    // Fence sets a fence after what the thread has uploaded so far and returns the wait for it
    // (qnGLSetFence; null: nothing to wait for): an asset's state says loaded once a fence set
    // after its upload has been waited for.
    struct TThreadContext {
        std::function<bool(const std::atomic<bool>* exitFlag)> prepare;
        std::function<void()> finish;
        std::function<std::function<void()>()> fence;
    };

    // Starts the thread. There is one loader at a time.
    explicit TLoader(TThreadContext context);
    // Stops and joins the thread, then drops what is left on the calling (main) thread.
    ~TLoader() override;
    // Stops and joins the thread with the renderer lock given up meanwhile: the thread may be
    // waiting for it to upload or to release its context.
    void Stop();

    static TLoader* GetInstance() { return mInstance.load(); }
    // Loads an asset that nothing has loaded yet before returning: while the loader thread runs
    // it alone loads and the caller waits for it; on the loader thread itself, or without one,
    // here.
    static void LoadNow(TAsset& asset);

    // Queues the asset. With now, on any thread but the loader's: moves it into the priority
    // slot (unless it is loading already; an asset another caller waits for there goes to the
    // front of the queue) and waits until its state leaves "not loaded", with the renderer lock
    // given up meanwhile. On the loader thread itself a request with now does nothing: the
    // thread cannot wait for itself.
    void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now) override;
    // Loader thread: keeps the reference until the main thread's next Idle.
    void BackgroundReleaseAsset(std::shared_ptr<TAsset> asset) override;
    // Main thread: drops the references on the release list; nothing on the loader thread.
    void Idle() override;
    // The display changed: the assets loading now are loaded again, those a caller waits for
    // ahead of the queue, the others after it.
    void SetDirty();
    // On the loader thread, for an asset loaded there as part of another's load (the members
    // of an atlas): its state says loaded once the fence after the current uploads has been
    // waited for. On any other thread at once.
    static void SetLoadedAfterFence(const std::shared_ptr<TAsset>& asset);
    // Asks the thread to end and wakes it.
    void ExitRequest() override;

    // Held by the loader thread for the whole load of one asset: while another thread holds
    // it, no asset is being processed.
    std::mutex& GetLoadLock() { return mLoadLock; }
    // The engine thread id of the loader thread; -1 until it runs.
    int GetLoaderThreadId() const { return mLoaderThreadId.load(); }
    bool IsLoaderThread() const;
    // False once the thread has ended (or could not get its GL context): nothing loads then.
    bool IsRunning() const { return mThreadState.load() != EThreadState::kEnded; }

protected:
    void Task(const std::atomic<bool>* exitFlag) override;

private:
    // Where the thread is: waiting waiters give up once it has ended.
    enum class EThreadState { kStarting, kRunning, kEnded };

    // An asset taken from the queue, with the display generation it was taken under and, once
    // prepared, the memory its prepared work holds.
    struct TTaken {
        std::shared_ptr<TAsset> asset;
        uint64_t generation = 0;
        size_t bytes = 0;
    };
    // An asset processed whose state waits for a fence after its uploads; an atlas member has
    // no generation of its own and is never loaded again by itself.
    struct TUnfenced {
        std::shared_ptr<TAsset> asset;
        bool loaded = false;
        std::optional<uint64_t> generation;
    };
    // A run of processed assets and the wait for the fence set after them.
    struct TFencedRun {
        std::function<void()> wait;
        std::vector<TUnfenced> assets;
    };

    // Takes the priority asset, else the front of the queue, and prepares or loads it (load
    // lock held).
    void LoadNextFile();
    // Processes the prepared assets in order, in holds of the GL lock of one budget each; with
    // wait false only while the lock is free at once. Ends once none is left, or when the lock
    // is busy and nobody waits for them.
    void UploadReady(bool wait);
    // Uploads everything ready, then sets and waits for the fence when a caller waits or
    // nothing is left to load.
    void LoadReadyNow();
    // Records an asset processed (its state waits for a fence).
    void Processed(TTaken taken, bool loaded);
    // Sets a fence after the processed assets when a caller waits for one, nothing is left to
    // load or the run is long; true when the runs must be finished at once.
    bool FenceIfDue();
    void SetFence();
    // Waits for the fences in flight (all, or all but the last set), sets the states of their
    // runs and hands the assets on. Never with the GL lock held.
    void FinishFencedRuns(bool all);
    // The asset is being prepared, ready, processed or waits for its fence (queue lock held).
    bool IsTaken(const TAsset& asset) const;
    // A caller waits for the asset (queue lock held).
    bool IsWaitedFor(const TAsset& asset) const;
    void WaitFor(const std::shared_ptr<TAsset>& asset);

    static std::atomic<TLoader*> mInstance;

    TThreadContext mContext;
    std::mutex mLoadLock;
    // Guards every field below it.
    mutable std::mutex mQueueLock;
    // One release per request; the thread takes one per pass.
    TQnSemaphore mWakeUp;
    std::atomic<int> mLoaderThreadId{-1};
    // Also the system's id: threads the engine did not start may share engine id 0.
    std::atomic<std::thread::id> mLoaderThread{};
    std::atomic<EThreadState> mThreadState{EThreadState::kStarting};
    // Counts the display changes: an asset taken under an older one is loaded again.
    uint64_t mDisplayGeneration = 0;
    std::shared_ptr<TAsset> mCurrent;
    std::shared_ptr<TAsset> mPriority;
    std::deque<std::shared_ptr<TAsset>> mQueue;
    // The assets callers wait for, one entry per waiting caller: one taken from the queue (put
    // back at its front after a display change, or pushed out of the priority slot by another
    // caller's) loads as the one in the priority slot does.
    std::vector<const TAsset*> mWaited;
    std::vector<std::shared_ptr<TAsset>> mReleaseList;
    // Written by the loader thread alone (under the queue lock). While the main thread holds the
    // GL lock for a whole frame, the thread decodes the assets next in line (mReady, up to a
    // memory limit) and then uploads as many as a budget allows in the one hold it gets. A fence
    // waits for the rasteriser's earlier work of every context, a whole frame of the window's
    // at times: one fence covers a run of assets (mUnfenced), and the thread waits for it only
    // once a later fence is set (mFenced), by when it has long been reached. It waits at once for
    // an asset a caller waits for (mFenceNow) and when nothing more is waiting to load.
    std::deque<TTaken> mReady;
    size_t mReadyBytes = 0;
    std::vector<TUnfenced> mUnfenced;
    std::deque<TFencedRun> mFenced;
    bool mFenceNow = false;
    // Loader thread only: the earliest start of the next hold for uploads.
    std::chrono::steady_clock::time_point mNextHold{};
};

} // namespace CV50
