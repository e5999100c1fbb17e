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
    const TLoader* loader = GetInstance();
    if (loader && loader->IsRunning() && !loader->IsLoaderThread() && !asset.weak_from_this().expired()) {
        asset.InternalLoadNow();
        return;
    }
    asset.SetLoadState(asset.Process() ? TAsset::kLoaded : TAsset::kFailed);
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
    FenceRun(true);
    if (mContext.finish)
        mContext.finish();
    mThreadState.store(EThreadState::kEnded);
}

namespace {

// The most assets one fence covers.
constexpr size_t kLoaderFenceRun = 16;

} // namespace

void TLoader::LoadNextFile()
{
    std::shared_ptr<TAsset> asset;
    bool fenceFirst = false;
    {
        std::lock_guard lock(mQueueLock);
        // A caller waits for an asset processed already.
        fenceFirst = std::exchange(mFenceNow, false);
        if (mPriority) {
            mCurrent = std::move(mPriority);
            mPriority.reset();
            // A caller waits for it: its fence comes as soon as it is processed.
            mFenceNow = true;
        } else if (!mQueue.empty()) {
            mCurrent = std::move(mQueue.front());
            mQueue.pop_front();
        } else {
            // A spare wake-up: nothing waits (an asset queued again stays in the queue).
            mCurrent.reset();
        }
        asset = mCurrent;
    }
    if (fenceFirst || !asset)
        FenceRun(true);
    if (!asset)
        return;

    bool loaded = false;
    if (asset->GetLoadState() == TAsset::kNotLoaded)
        loaded = asset->Process();
    bool fenceNow = false, runDone = false;
    {
        std::lock_guard lock(mQueueLock);
        mCurrent.reset();
        mUnfenced.push_back({std::move(asset), loaded});
        fenceNow = std::exchange(mFenceNow, false) || (!mPriority && mQueue.empty());
        runDone = mUnfenced.size() >= kLoaderFenceRun;
    }
    if (fenceNow || runDone)
        FenceRun(fenceNow);
}

void TLoader::FenceRun(bool now)
{
    FinishFencedRun();
    bool unfenced = false;
    {
        std::lock_guard lock(mQueueLock);
        unfenced = !mUnfenced.empty();
        mFenced.swap(mUnfenced);
    }
    // Set without the queue lock: the GL lock comes first.
    if (unfenced && mContext.fence)
        mFenceWait = mContext.fence();
    if (now)
        FinishFencedRun();
}

void TLoader::FinishFencedRun()
{
    if (mFenced.empty())
        return;
    // Another context draws with what was uploaded here: it must be complete before the
    // state says so.
    if (mFenceWait)
        mFenceWait();
    mFenceWait = nullptr;
    int again = 0;
    {
        // The states change under the queue lock, together with the run: a caller that asks for
        // one of these assets again (marking it not loaded) finds it either in the run, whose
        // state comes after, or out of it, and then has it loaded anew.
        std::lock_guard lock(mQueueLock);
        for (TUnfenced& done : mFenced) {
            if (mDirty) {
                // The display changed under the load: load it again after what is waiting. The
                // thread wakes for it by itself (a request for it now must not wait for some
                // other request to come).
                ++again;
                done.asset->SetLoadState(TAsset::kNotLoaded);
                mQueue.push_back(std::move(done.asset));
                continue;
            }
            if (done.loaded)
                done.asset->SetLoadState(TAsset::kLoaded);
            else if (done.asset->GetLoadState() != TAsset::kLoaded)
                done.asset->SetLoadState(TAsset::kFailed);
            mReleaseList.push_back(std::move(done.asset));
        }
        // The change is spent on the assets that loaded under it.
        mDirty = false;
        mFenced.clear();
    }
    for (int i = 0; i < again; ++i)
        mWakeUp.Release();
}

void TLoader::QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now)
{
    if (!asset)
        return;
    if (!now) {
        {
            std::lock_guard lock(mQueueLock);
            mDirty = false;
            mQueue.push_back(asset);
        }
        mWakeUp.Release();
        return;
    }
    if (IsLoaderThread())
        return;
    {
        std::lock_guard lock(mQueueLock);
        mDirty = false;
        const auto processed = [&](const std::vector<TUnfenced>& run) {
            return std::any_of(run.begin(), run.end(), [&](const TUnfenced& done) { return done.asset == asset; });
        };
        if (asset == mCurrent || processed(mUnfenced) || processed(mFenced)) {
            // Loading or loaded already: the loader fences it as soon as it can.
            mFenceNow = true;
        } else {
            mPriority = asset;
            const auto queued = std::find(mQueue.begin(), mQueue.end(), asset);
            if (queued != mQueue.end())
                mQueue.erase(queued);
        }
    }
    mWakeUp.Release();
    WaitFor(asset);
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
    mDirty = true;
}

void TLoader::ExitRequest()
{
    TThread::ExitRequest();
    mWakeUp.Release();
}

} // namespace CV50
