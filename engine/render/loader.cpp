// TLoader: the loader thread's body, its queue with the priority slot, waiting for an asset
// and the release list.
#include "render/loader.h"

#include "assets/asset.h"
#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/monotonic_time.h"
#include "core/thread_id.h"
#include "render/gl/gl_headers.h"
#include "render/gl/gl_lock.h"
#include "render/renderer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace CV50 {

std::atomic<TLoader*> TLoader::mInstance{nullptr};

TLoader::TLoader(TThreadContext context) : mContext(std::move(context))
{
    mInstance.store(this);
    StartTask(kPriorityLow);
}

TLoader::~TLoader()
{
    Stop();
    TLoader* self = this;
    mInstance.compare_exchange_strong(self, nullptr);
    // The references still held go with the members, on the thread that owns the loader.
}

void TLoader::Stop()
{
    TReleaseAndGrabMutex released(qnGLLock());
    KillThreadAndWait();
}

void TLoader::LoadNow(TAsset& asset)
{
    if (asset.GetLoadState() != TAsset::kNotLoaded)
        return;
    TLoader* loader = GetInstance();
    if (loader && loader->IsRunning() && !loader->IsLoaderThread() && !asset.weak_from_this().expired()) {
        asset.InternalLoadNow();
        return;
    }
    // Uploaded here already, its state waits for the fence: this thread's own context has it.
    if (loader && loader->IsLoaderThread()) {
        std::lock_guard lock(loader->mQueueLock);
        if (loader->IsTaken(asset))
            return;
    }
    asset.SetLoadState(asset.Process() ? TAsset::kLoaded : TAsset::kFailed);
}

void TLoader::SetLoadedAfterFence(const std::shared_ptr<TAsset>& asset)
{
    TLoader* loader = GetInstance();
    if (!loader || !loader->IsLoaderThread()) {
        asset->SetLoadState(TAsset::kLoaded);
        return;
    }
    std::lock_guard lock(loader->mQueueLock);
    loader->mUnfenced.push_back({asset, true, std::nullopt});
}

bool TLoader::IsLoaderThread() const
{
    return mLoaderThread.load() == std::this_thread::get_id();
}

void TLoader::Task(const std::atomic<bool>* exitFlag)
{
    mLoaderThreadId.store(int(qnThreadId()));
    mLoaderThread.store(std::this_thread::get_id());
    if (!mContext.prepare || !mContext.prepare(exitFlag)) {
        mThreadState.store(EThreadState::kEnded);
        return;
    }
    mThreadState.store(EThreadState::kRunning);
    while (!exitFlag->load()) {
        mWakeUp.Acquire();
        if (exitFlag->load())
            break;
        std::lock_guard load(mLoadLock);
        LoadNextFile();
    }
    // What is ready loads; what is still queued stays.
    UploadReady(true);
    SetFence();
    FinishFencedRuns(true);
    if (mContext.finish)
        mContext.finish();
    mThreadState.store(EThreadState::kEnded);
}

namespace {

// The most assets one fence covers. The wait for a fence can stand behind a whole frame of the
// window's when the rasteriser has threads of its own: few fences keep a long load from
// waiting a frame every few pictures.
constexpr size_t kLoaderFenceRun = 64;
// The longest the loader thread keeps the GL lock for a run of uploads: a frame that asks for
// the lock meanwhile waits at most this long, and one upload more.
constexpr std::chrono::milliseconds kLoaderUploadBudget(4);
// After a hold that another thread waited through, the loader keeps off the lock this many
// times as long as it held it: its holds take at most a fifth of a busy main thread's time.
constexpr int kLoaderHoldSpacing = 4;
// The most decoded pixels kept ready for the next hold.
constexpr size_t kLoaderReadyBytes = size_t(32) << 20;

} // namespace

void TLoader::LoadNextFile()
{
    // Runs whose fences have long been reached: all but the last one set.
    FinishFencedRuns(false);
    bool fenceFirst = false;
    {
        std::lock_guard lock(mQueueLock);
        fenceFirst = mFenceNow;
    }
    // A caller waits for an asset taken already.
    if (fenceFirst)
        LoadReadyNow();
    TTaken taken;
    bool priority = false;
    {
        std::lock_guard lock(mQueueLock);
        if (mPriority) {
            taken.asset = std::move(mPriority);
            mPriority.reset();
            priority = true;
        } else if (!mQueue.empty()) {
            taken.asset = std::move(mQueue.front());
            mQueue.pop_front();
            priority = IsWaitedFor(*taken.asset);
        }
        // Else a spare wake-up: nothing waits (an asset queued again stays in the queue).
        // A caller waits for it: its fence comes as soon as it is processed.
        if (priority)
            mFenceNow = true;
        mCurrent = taken.asset;
        taken.generation = mDisplayGeneration;
    }
    if (!taken.asset) {
        LoadReadyNow();
        return;
    }

    TAsset& asset = *taken.asset;
    if (asset.GetLoadState() == TAsset::kNotLoaded && asset.Prepare()) {
        bool now = false;
        {
            std::lock_guard lock(mQueueLock);
            mCurrent.reset();
            taken.bytes = asset.GetPreparedBytes();
            mReadyBytes += taken.bytes;
            if (priority)
                mReady.push_front(std::move(taken));
            else
                mReady.push_back(std::move(taken));
            now = mFenceNow || (!mPriority && mQueue.empty()) || mReadyBytes >= kLoaderReadyBytes;
        }
        UploadReady(now);
        return;
    }
    // Process does the whole load, in holds of its own; what is ready goes first.
    UploadReady(true);
    const bool loaded = asset.GetLoadState() == TAsset::kNotLoaded && asset.Process();
    Processed(std::move(taken), loaded);
    if (FenceIfDue())
        FinishFencedRuns(true);
}

void TLoader::UploadReady(bool wait)
{
    TMutex* gl = qnGLLock();
    for (;;) {
        bool waited = false;
        {
            std::lock_guard lock(mQueueLock);
            if (mReady.empty())
                return;
            // A caller waits for one of them: none stays behind.
            waited = mFenceNow;
            wait = wait || waited;
        }
        // After a hold another thread waited through, the next waits its turn in the spacing
        // (a frame may take the lock several times), unless a caller waits for an asset.
        if (!waited && std::chrono::steady_clock::now() < mNextHold) {
            if (!wait)
                return;
            std::this_thread::sleep_until(mNextHold);
        }
        if (gl && !(wait ? gl->Lock(-1) : gl->TryLock()))
            return;
        const auto start = std::chrono::steady_clock::now();
        bool more = true;
        while (more) {
            // Processed while it is still the first ready one, so that a caller always finds it.
            std::shared_ptr<TAsset> next;
            {
                std::lock_guard lock(mQueueLock);
                next = mReady.front().asset;
            }
            const bool process = next->GetLoadState() == TAsset::kNotLoaded;
            // Its state was settled meanwhile: what it decoded goes with its budget.
            if (!process)
                next->DropPrepared();
            const bool loaded = process && next->Process();
            {
                std::lock_guard lock(mQueueLock);
                TTaken done = std::move(mReady.front());
                mReady.pop_front();
                mReadyBytes -= done.bytes;
                mUnfenced.push_back({std::move(done.asset), loaded, done.generation});
                more = !mReady.empty();
            }
            more = more && std::chrono::steady_clock::now() - start < kLoaderUploadBudget;
        }
        // The fence is set within the hold; it is waited for without it.
        const bool finishNow = FenceIfDue();
        const auto end = std::chrono::steady_clock::now();
        mNextHold = gl && gl->GetWaitingCount() > 0 ? end + (end - start) * kLoaderHoldSpacing : end;
        if (gl)
            gl->Unlock();
        if (finishNow)
            FinishFencedRuns(true);
    }
}

void TLoader::LoadReadyNow()
{
    UploadReady(true);
    if (FenceIfDue())
        FinishFencedRuns(true);
}

void TLoader::Processed(TTaken taken, bool loaded)
{
    std::lock_guard lock(mQueueLock);
    mCurrent.reset();
    mUnfenced.push_back({std::move(taken.asset), loaded, taken.generation});
}

bool TLoader::FenceIfDue()
{
    bool now = false, due = false;
    {
        std::lock_guard lock(mQueueLock);
        // A caller waiting for a ready asset keeps the flag until that one is processed too.
        now = mReady.empty() && (std::exchange(mFenceNow, false) || (!mPriority && mQueue.empty()));
        due = now || mUnfenced.size() >= kLoaderFenceRun;
    }
    if (due)
        SetFence();
    return now;
}

void TLoader::SetFence()
{
    // The loader thread alone writes the run: read here without the queue lock, which must
    // not be held while the fence waits for the GL lock.
    if (mUnfenced.empty())
        return;
    std::function<void()> wait = mContext.fence ? mContext.fence() : nullptr;
    std::lock_guard lock(mQueueLock);
    mFenced.push_back({std::move(wait), std::exchange(mUnfenced, {})});
}

void TLoader::FinishFencedRuns(bool all)
{
    for (;;) {
        std::function<void()> wait;
        {
            std::lock_guard lock(mQueueLock);
            if (mFenced.empty() || (!all && mFenced.size() == 1))
                return;
            wait = mFenced.front().wait;
        }
        // Another context draws with what was uploaded here: it must be complete before the
        // state says so.
        if (wait)
            wait();
        int again = 0;
        // The assets put back ahead of the queue so far, in the run's order.
        ptrdiff_t ahead = 0;
        {
            // The states change under the queue lock, together with the run: a caller that asks
            // for one of these assets again (marking it not loaded) finds it either in the run,
            // whose state comes after, or out of it, and then has it loaded anew.
            std::lock_guard lock(mQueueLock);
            for (TUnfenced& done : mFenced.front().assets) {
                if (done.generation && *done.generation != mDisplayGeneration) {
                    // The display changed under the load: load it again, after what is waiting
                    // unless a caller waits for it. The thread wakes for it by itself (a request
                    // for it now must not wait for some other request to come).
                    ++again;
                    done.asset->SetLoadState(TAsset::kNotLoaded);
                    if (IsWaitedFor(*done.asset))
                        mQueue.insert(mQueue.begin() + ahead++, std::move(done.asset));
                    else
                        mQueue.push_back(std::move(done.asset));
                    continue;
                }
                if (done.loaded)
                    done.asset->SetLoadState(TAsset::kLoaded);
                else if (done.asset->GetLoadState() != TAsset::kLoaded)
                    done.asset->SetLoadState(TAsset::kFailed);
                mReleaseList.push_back(std::move(done.asset));
            }
            mFenced.pop_front();
        }
        for (int i = 0; i < again; ++i)
            mWakeUp.Release();
    }
}

bool TLoader::IsWaitedFor(const TAsset& asset) const
{
    return std::find(mWaited.begin(), mWaited.end(), &asset) != mWaited.end();
}

bool TLoader::IsTaken(const TAsset& asset) const
{
    const auto same = [&](const auto& entry) { return entry.asset.get() == &asset; };
    return mCurrent.get() == &asset || std::any_of(mReady.begin(), mReady.end(), same) ||
           std::any_of(mUnfenced.begin(), mUnfenced.end(), same) ||
           std::any_of(mFenced.begin(), mFenced.end(), [&](const TFencedRun& run) {
               return std::any_of(run.assets.begin(), run.assets.end(), same);
           });
}

void TLoader::QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now)
{
    if (!asset)
        return;
    if (!now) {
        {
            std::lock_guard lock(mQueueLock);
            mQueue.push_back(asset);
        }
        mWakeUp.Release();
        return;
    }
    if (IsLoaderThread())
        return;
    {
        std::lock_guard lock(mQueueLock);
        mWaited.push_back(asset.get());
        if (IsTaken(*asset)) {
            // Being loaded or loaded already: the loader uploads and fences it as soon as it can.
            mFenceNow = true;
        } else {
            const auto queued = std::find(mQueue.begin(), mQueue.end(), asset);
            if (queued != mQueue.end())
                mQueue.erase(queued);
            // Another caller waits for the asset in the slot: it loads right after this one.
            if (mPriority && mPriority != asset)
                mQueue.push_front(std::move(mPriority));
            mPriority = asset;
        }
    }
    mWakeUp.Release();
    WaitFor(asset);
    std::lock_guard lock(mQueueLock);
    mWaited.erase(std::find(mWaited.begin(), mWaited.end(), asset.get()));
}

void TLoader::WaitFor(const std::shared_ptr<TAsset>& asset)
{
    TRenderer* renderer = TRenderer::PeekInstance();
    // The loader thread uploads under the renderer lock while this thread waits.
    TReleaseAndGrabMutex released(qnGLLock());
    const bool noGraphics = renderer && renderer->HasNullGraphics();
    TAssetManager* manager = TAssetManager::GetInstance();
    while (!noGraphics && asset->GetLoadState() == TAsset::kNotLoaded) {
        // A loader thread that ended (or never got its context) loads nothing more.
        if (mThreadState.load() == EThreadState::kEnded) {
            qnWriteDbg(str::getFormatted("ERROR: The asset loader is not running; a %s stays unloaded.",
                                         asset->GetTypeName()));
            break;
        }
        if (manager)
            manager->Idle();
        else
            Idle();
        if (asset->GetLoadState() != TAsset::kNotLoaded)
            break;
        qnSleepMs(5);
    }
}

void TLoader::BackgroundReleaseAsset(std::shared_ptr<TAsset> asset)
{
    std::lock_guard lock(mQueueLock);
    mReleaseList.push_back(std::move(asset));
}

void TLoader::Idle()
{
    if (IsLoaderThread())
        return;
    std::vector<std::shared_ptr<TAsset>> released;
    {
        std::lock_guard lock(mQueueLock);
        released.swap(mReleaseList);
    }
    // Dropped outside the lock: a destroyed asset may unregister itself or queue others.
}

void TLoader::SetDirty()
{
    std::lock_guard lock(mQueueLock);
    ++mDisplayGeneration;
}

void TLoader::ExitRequest()
{
    TThread::ExitRequest();
    mWakeUp.Release();
}

} // namespace CV50
