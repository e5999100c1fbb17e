// The asset-loader thread: queue order and the priority slot (an asset another caller waits for
// keeps its place next in line), requests from the loader thread itself, reloading after a display
// change (ahead of the queue for an asset a caller waits for), the fences before the states, the
// release list, waiting without the renderer lock, a loader thread that cannot start, pictures
// decoded and uploaded in a GL context shared with the main one (read back whole on the main
// context, each needed now in a frame; one settled before its upload drops its decoded pixels),
// atlases built there, and a loader destroyed in a frame while its upload waits for the lock.
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "core/thread_id.h"
#include "render/loader.h"
#include "render/proxy_texture.h"
#include "render/texture_atlas.h"
#include "render_test_support.h"
#include "renderer_fixture.h"
#include "support/gl_shared_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace CV50;

namespace {

using TLoaderTestNames = std::vector<std::string>;

// Polls for up to 20 s; generous for a loaded machine, short of a hung test.
bool LoaderWaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 4000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A one-shot signal between the test and the loader thread.
class TLoaderTestGate {
public:
    void Open()
    {
        std::call_once(mOnce, [this] { mPromise.set_value(); });
    }
    bool Wait() const { return mFuture.wait_for(std::chrono::seconds(20)) == std::future_status::ready; }

private:
    std::promise<void> mPromise;
    std::shared_future<void> mFuture = mPromise.get_future().share();
    std::once_flag mOnce;
};

// Names of the assets in the order their Process ran.
class TLoaderTestLog {
public:
    void Add(const std::string& name)
    {
        std::lock_guard lock(mMutex);
        mNames.push_back(name);
    }
    TLoaderTestNames Names()
    {
        std::lock_guard lock(mMutex);
        return mNames;
    }

private:
    std::mutex mMutex;
    TLoaderTestNames mNames;
};

class TLoaderTestAsset : public TAsset {
public:
    TLoaderTestAsset(std::string name, TLoaderTestLog* log) : mName(std::move(name)), mLog(log) {}
    bool Process() override
    {
        mLog->Add(mName);
        return mProcess ? mProcess() : true;
    }
    // Runs on the loader thread inside Process; set before the asset is queued.
    std::function<bool()> mProcess;

private:
    std::string mName;
    TLoaderTestLog* mLog;
};

// Forwards to the loader and shows the test when a waiting caller polls.
class TLoaderTestFront : public TAssetLoader {
public:
    explicit TLoaderTestFront(TLoader::TThreadContext context) : mLoader(std::move(context)) {}
    void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now) override { mLoader.QueueToLoad(asset, now); }
    void BackgroundReleaseAsset(std::shared_ptr<TAsset> asset) override
    {
        mLoader.BackgroundReleaseAsset(std::move(asset));
    }
    void Idle() override
    {
        if (mOnIdle)
            mOnIdle();
        mLoader.Idle();
    }

    TLoader mLoader;
    std::function<void()> mOnIdle;
};

TLoader::TThreadContext LoaderWithoutGL()
{
    return {[](const std::atomic<bool>*) { return true; }, {}, {}};
}

// The asset manager of a platform facade, whose loader runs with the given thread context.
class LoaderFacade {
public:
    explicit LoaderFacade(TLoader::TThreadContext context)
    {
        mManager = new TAssetManager([this, context] {
            auto front = std::make_unique<TLoaderTestFront>(context);
            mFront = front.get();
            return front;
        });
        mPlatform = std::make_unique<TPlatform>(nullptr, mManager); // its first Idle makes the loader
    }

    TLoaderTestFront* mFront = nullptr;

private:
    TAssetManager* mManager = nullptr;
    std::unique_ptr<TPlatform> mPlatform;
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFacade = std::make_unique<LoaderFacade>(LoaderWithoutGL());
        ASSERT_TRUE(mFacade->mFront);
    }
    void TearDown() override { mFacade.reset(); }

    std::shared_ptr<TLoaderTestAsset> Asset(const std::string& name)
    {
        return std::make_shared<TLoaderTestAsset>(name, &mLog);
    }
    TLoader& Loader() { return mFacade->mFront->mLoader; }
    void OnWaiterPoll(std::function<void()> call) { mFacade->mFront->mOnIdle = std::move(call); }
    // Waits until no asset is being processed, then reads the log.
    TLoaderTestNames SettledNames()
    {
        std::lock_guard hold(Loader().GetLoadLock());
        return mLog.Names();
    }

    TLoaderTestLog mLog;
    std::unique_ptr<LoaderFacade> mFacade;
};

TEST_F(LoaderTest, QueueIsFirstInFirstOutAndARequestForNowIsTakenNext)
{
    TLoaderTestGate started, release;
    auto a = Asset("a"), b = Asset("b"), c = Asset("c"), d = Asset("d");
    a->mProcess = [&] {
        started.Open();
        return release.Wait();
    };
    for (const auto& asset : {a, b, c})
        asset->QueueToLoad(false);
    ASSERT_TRUE(started.Wait());

    // The waiting caller's first poll lets "a" finish: "d" is in the priority slot by then.
    OnWaiterPoll([&] { release.Open(); });
    d->QueueToLoad(true);
    EXPECT_EQ(d->GetLoadState(), TAsset::kLoaded);

    ASSERT_TRUE(LoaderWaitUntil([&] { return c->GetLoadState() != TAsset::kNotLoaded; }));
    EXPECT_EQ(SettledNames(), (TLoaderTestNames{"a", "d", "b", "c"}));
    for (const auto& asset : {a, b, c})
        EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded);
}

TEST_F(LoaderTest, ProcessOutcomeBecomesTheLoadState)
{
    auto good = Asset("good"), bad = Asset("bad");
    bad->mProcess = [] { return false; };
    good->QueueToLoad(true);
    bad->QueueToLoad(true);
    EXPECT_EQ(good->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(bad->GetLoadState(), TAsset::kFailed);
}

TEST_F(LoaderTest, RequestForNowOnTheLoaderThreadReturnsAtOnceAndLoadsNothing)
{
    auto inner = Asset("inner"), outer = Asset("outer");
    outer->mProcess = [&] {
        inner->QueueToLoad(true);
        return true;
    };
    outer->QueueToLoad(true);
    EXPECT_EQ(outer->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(inner->GetLoadState(), TAsset::kNotLoaded);
    EXPECT_EQ(SettledNames(), (TLoaderTestNames{"outer"}));
}

// A display change during a load spoils it: the asset is loaded again, without waiting for
// another request (after the queue, or ahead of it when a caller waits for it), and a request for
// it now returns once it is (it used to wait forever). The change is not forgotten when another
// asset is queued before the load ends.
TEST_F(LoaderTest, DisplayChangeDuringALoadLoadsTheAssetAgain)
{
    TLoaderTestNames expected;
    for (const bool now : {false, true})
        for (const bool another : {false, true}) {
            SCOPED_TRACE(std::string(now ? "requested for now" : "queued") + (another ? ", another queued" : ""));
            auto a = Asset("a"), b = Asset("b");
            std::atomic<int> calls = 0;
            a->mProcess = [&] {
                if (++calls == 1) {
                    Loader().SetDirty();
                    if (another)
                        b->QueueToLoad(false);
                }
                return true;
            };
            a->QueueToLoad(now);
            ASSERT_TRUE(LoaderWaitUntil([&] {
                return a->GetLoadState() == TAsset::kLoaded && (!another || b->GetLoadState() == TAsset::kLoaded);
            }));
            EXPECT_EQ(calls.load(), 2);
            expected.insert(expected.end(), {"a", "a"});
            if (another)
                expected.insert(now ? expected.end() : expected.end() - 1, "b");
        }
    EXPECT_EQ(SettledNames(), expected);
}

// A display change under the load of an asset a caller waits for loads it again ahead of the
// queue, whether the caller asked before the asset was taken or while it loaded (it used to go
// behind everything queued, and the caller waited for all of it).
TEST_F(LoaderTest, DisplayChangeUnderAWaitedForAssetLoadsItAgainAheadOfTheQueue)
{
    TLoaderTestNames expected;
    for (const bool whileLoading : {false, true}) {
        SCOPED_TRACE(whileLoading ? "asked for while it loads" : "asked for while another loads");
        TLoaderTestGate started, release;
        auto a = Asset("a"), b = Asset("b"), x = Asset("x");
        std::atomic<int> calls = 0;
        // The load under way when the caller asks ends at the caller's first poll.
        const auto hold = [&] {
            started.Open();
            return release.Wait();
        };
        a->mProcess = hold;
        x->mProcess = [&] {
            if (++calls == 1) {
                if (whileLoading)
                    hold();
                Loader().SetDirty();
            }
            return true;
        };
        for (const auto& asset : whileLoading ? std::vector{x, a, b} : std::vector{a, b})
            asset->QueueToLoad(false);
        ASSERT_TRUE(started.Wait());
        OnWaiterPoll([&] { release.Open(); });
        x->QueueToLoad(true);
        EXPECT_EQ(x->GetLoadState(), TAsset::kLoaded);
        EXPECT_EQ(calls.load(), 2);

        ASSERT_TRUE(LoaderWaitUntil([&] {
            return a->GetLoadState() == TAsset::kLoaded && b->GetLoadState() == TAsset::kLoaded;
        }));
        // Another asset taken before the change goes behind the queue.
        const TLoaderTestNames order = whileLoading ? TLoaderTestNames{"x", "x", "a", "b"}
                                                    : TLoaderTestNames{"a", "x", "x", "b", "a"};
        expected.insert(expected.end(), order.begin(), order.end());
        EXPECT_EQ(SettledNames(), expected);
    }
}

// A caller that asks for an asset now while another caller waits for the one in the priority
// slot takes the slot; the other asset loads next, ahead of the queue (it used to be dropped and
// its caller waited for ever).
TEST_F(LoaderTest, ASecondCallerLeavesTheAssetTheFirstWaitsForNextInLine)
{
    TLoaderTestGate started, release, firstPolls;
    auto a = Asset("a"), b = Asset("b"), x = Asset("x"), y = Asset("y");
    a->mProcess = [&] {
        started.Open();
        return release.Wait();
    };
    for (const auto& asset : {a, b})
        asset->QueueToLoad(false);
    ASSERT_TRUE(started.Wait());

    // "a" ends at the second caller's first poll, once both wait.
    const std::thread::id main = std::this_thread::get_id();
    OnWaiterPoll([&] { (std::this_thread::get_id() == main ? release : firstPolls).Open(); });
    std::thread first([&] { x->QueueToLoad(true); });
    EXPECT_TRUE(firstPolls.Wait()); // the thread is joined either way
    y->QueueToLoad(true);
    EXPECT_EQ(y->GetLoadState(), TAsset::kLoaded);
    if (!LoaderWaitUntil([&] { return x->GetLoadState() == TAsset::kLoaded; })) {
        ADD_FAILURE() << "the first caller's asset was dropped";
        Loader().QueueToLoad(x, false);
    }
    first.join();
    ASSERT_TRUE(LoaderWaitUntil([&] { return b->GetLoadState() == TAsset::kLoaded; }));
    EXPECT_EQ(SettledNames(), (TLoaderTestNames{"a", "y", "x", "b"}));
}

// A state says loaded only once a fence set after the asset's load has been waited for; one fence
// covers a run of assets, and a caller that needs an asset processed already (whose fence has
// not been waited for) has it fenced at once.
TEST_F(LoaderTest, AStateSaysLoadedOnlyOnceAFenceSetAfterTheLoadWasWaitedFor)
{
    constexpr int kAssets = 40, kHeld = 5, kAsked = 2;
    std::vector<std::shared_ptr<TLoaderTestAsset>> assets;
    struct TFences {
        std::mutex mutex;
        int processed = 0;
        int set = 0;
        // How many assets the fences waited for so far were set after.
        int waitedAfter = 0;
    } fences;
    TLoader::TThreadContext context = LoaderWithoutGL();
    context.fence = [&] {
        std::lock_guard lock(fences.mutex);
        ++fences.set;
        return [&, after = fences.processed] {
            std::lock_guard lock(fences.mutex);
            for (int covered = fences.waitedAfter; covered < after; ++covered)
                EXPECT_EQ(assets[size_t(covered)]->GetLoadState(), TAsset::kNotLoaded)
                    << "asset " << covered << " reads loaded before its fence is waited for";
            fences.waitedAfter = std::max(fences.waitedAfter, after);
        };
    };
    mFacade.reset();
    mFacade = std::make_unique<LoaderFacade>(context);
    ASSERT_TRUE(mFacade->mFront);

    TLoaderTestGate queued, held, release, answered;
    for (int i = 0; i < kAssets; ++i) {
        assets.push_back(Asset(std::to_string(i)));
        assets.back()->mProcess = [&, i] {
            if (i == 0)
                EXPECT_TRUE(queued.Wait());
            if (i == kHeld) {
                held.Open();
                EXPECT_TRUE(release.Wait());
            }
            // The caller has its asset before the loader goes on.
            if (i == kHeld + 1)
                EXPECT_TRUE(answered.Wait());
            std::lock_guard lock(fences.mutex);
            for (int before = 0; before < i; ++before)
                if (assets[size_t(before)]->GetLoadState() == TAsset::kLoaded)
                    EXPECT_LT(before, fences.waitedAfter) << "asset " << before << " reads loaded without a fence";
            ++fences.processed;
            return true;
        };
    }
    for (const auto& asset : assets)
        asset->QueueToLoad(false);
    queued.Open();
    ASSERT_TRUE(held.Wait());
    OnWaiterPoll([&] { release.Open(); });
    assets[kAsked]->QueueToLoad(true);
    answered.Open();
    EXPECT_EQ(assets[kAsked]->GetLoadState(), TAsset::kLoaded);

    ASSERT_TRUE(LoaderWaitUntil([&] {
        return std::all_of(assets.begin(), assets.end(),
                           [](const auto& asset) { return asset->GetLoadState() == TAsset::kLoaded; });
    }));
    std::lock_guard lock(fences.mutex);
    EXPECT_EQ(fences.waitedAfter, kAssets);
    EXPECT_LT(fences.set, kAssets / 4) << "one fence covers a run of assets";
}

TEST_F(LoaderTest, LoaderThreadNeverDropsTheLastReference)
{
    std::weak_ptr<TAsset> loose;
    {
        auto asset = Asset("loose");
        loose = asset;
        asset->QueueToLoad(false);
    }
    bool aliveAfterIdleOnLoaderThread = false;
    auto probe = Asset("probe");
    probe->mProcess = [&] {
        Loader().Idle(); // does nothing on this thread
        aliveAfterIdleOnLoaderThread = !loose.expired();
        return true;
    };
    probe->QueueToLoad(false);
    ASSERT_TRUE(LoaderWaitUntil([&] { return probe->GetLoadState() == TAsset::kLoaded; }));
    SettledNames();
    EXPECT_TRUE(aliveAfterIdleOnLoaderThread);
    EXPECT_FALSE(loose.expired()) << "kept on the release list";
    Loader().Idle();
    EXPECT_TRUE(loose.expired());
}

TEST_F(LoaderTest, WaitingCallerGivesUpTheRendererLockAndGetsItBack)
{
    TRenderer* renderer = TRenderer::GetInstance();
    TMutex& lock = renderer->GetData()->mLock;
    auto asset = Asset("pixels");
    // Pixel access on the loader thread takes the lock. A caller that kept it would make this
    // wait for ever: the load fails instead once the lock has stayed held for 5 s.
    asset->mProcess = [&] {
        if (!lock.Lock(5000))
            return false;
        lock.Unlock();
        return true;
    };
    ASSERT_TRUE(lock.Lock(-1));
    ASSERT_TRUE(lock.Lock(-1));
    asset->QueueToLoad(true);
    EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(lock.GetHeldCount(), 2);
    EXPECT_EQ(lock.GetOwner(), qnThreadId());
    lock.Unlock();
    lock.Unlock();
    TRenderer::ShutDown();
}

TEST(LoaderStartTest, WaitEndsWhenTheLoaderThreadCannotGetItsContext)
{
    TLoaderTestLog log;
    auto asset = std::make_shared<TLoaderTestAsset>("never", &log);
    TLoader loader(TLoader::TThreadContext{[](const std::atomic<bool>*) { return false; }, {}, {}});
    const std::string output = rendertest::RenderLogOf([&] { loader.QueueToLoad(asset, true); });
    EXPECT_NE(output.find("ERROR: "), std::string::npos) << output;
    EXPECT_EQ(asset->GetLoadState(), TAsset::kNotLoaded);
    EXPECT_FALSE(loader.IsRunning());
    EXPECT_TRUE(log.Names().empty());
}

// Pictures queued to a loader whose thread draws in a GL context shared with the test's.
class LoaderGLTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mShared = std::make_unique<TGLSharedContext>();
        ASSERT_EQ(mShared->Error(), "");
        mFacade = std::make_unique<LoaderFacade>(mShared->LoaderThreadContext());
    }
    void TearDown() override
    {
        mFacade.reset();
        mShared.reset();
        RendererTest::TearDown();
    }

    std::unique_ptr<TGLSharedContext> mShared;
    std::unique_ptr<LoaderFacade> mFacade;
};

TEST_F(LoaderGLTest, PicturesUploadedOnTheLoaderThreadReadBackWholeOnTheMainContext)
{
    constexpr int kCount = 24;
    rendertest::ScratchPictures pictures;
    const auto pixelOf = [](int picture, int x, int y) {
        return TColor32(uint8_t(picture * 10), uint8_t(x * 7), uint8_t(y * 9), uint8_t(255 - picture));
    };
    std::vector<std::shared_ptr<TSurfaceTexture>> textures;
    for (int i = 0; i < kCount; ++i) {
        // Sizes that are not powers of two and differ, so each upload has its own shape.
        const int width = 9 + i, height = 5 + (i % 7) * 3;
        const std::string file = "p" + std::to_string(i) + ".png";
        pictures.Png(file, width, height,
                     rendertest::MakePixels(width, height, [&](int x, int y) { return pixelOf(i, x, y); }));
        textures.push_back(TSurfaceTexture::Get(pictures.Name(file), false));
        ASSERT_TRUE(textures.back());
    }

    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(20261212));
    for (const int i : order) {
        // Needed now in the middle of a frame, as a draw would: the frame holds the renderer lock.
        ASSERT_TRUE(mRenderer->BeginDraw());
        textures[i]->LoadNow();
        mRenderer->EndDraw(false);
        ASSERT_EQ(textures[i]->GetLoadState(), TAsset::kLoaded) << i;

        const unsigned width = textures[i]->GetWidth(), height = textures[i]->GetHeight();
        ASSERT_EQ(width, unsigned(9 + i));
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        ASSERT_TRUE(textures[i]->Lock(&pixels, &pitch, TTexture::kLockRead));
        int wrong = 0;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                wrong += pixels[y * pitch + x].value != pixelOf(i, int(x), int(y)).value;
        textures[i]->Unlock();
        EXPECT_EQ(wrong, 0) << "picture " << i;
    }
}

TEST_F(LoaderGLTest, AtlasBuiltOnTheLoaderThreadDrawsEachMemberFromItsProxy)
{
    rendertest::ScratchPictures pictures;
    const TColor32 colors[] = {TColor32(200, 30, 30, 255), TColor32(30, 200, 30, 255), TColor32(30, 30, 200, 255)};
    auto atlas = TTextureAtlas::Create(str("loaderatlas"));
    ASSERT_TRUE(atlas);
    std::vector<str> names;
    for (int i = 0; i < 3; ++i) {
        const std::string file = "m" + std::to_string(i) + ".png";
        pictures.Png(file, 6 + 4 * i, 5, rendertest::MakePixels(6 + 4 * i, 5, [&](int, int) { return colors[i]; }));
        names.push_back(pictures.Name(file));
        atlas->Add(names.back());
    }
    atlas->BuildAtlas(false);
    ASSERT_TRUE(LoaderWaitUntil([&] { return atlas->GetLoadState() != TAsset::kNotLoaded; }));
    ASSERT_EQ(atlas->GetLoadState(), TAsset::kLoaded);
    for (int i = 0; i < 3; ++i) {
        const std::shared_ptr<TTexture> proxy = TTexture::Get(names[i]);
        ASSERT_TRUE(proxy);
        DrawFrame(TColor32(0, 0, 0, 255), [&] { proxy->DrawSprite(SpecTopLeftAt(0, 0)); });
        EXPECT_EQ(GLTestHex(GL().ReadPixel(2, 2)), GLTestHex(colors[i])) << i;
        EXPECT_EQ(GLTestHex(GL().ReadPixel(int(proxy->GetWidth()) + 1, 2)), GLTestHex(TColor32(0, 0, 0, 255))) << i;
    }
}

// The members an atlas copies on the loader thread read loaded only once the fence after the
// copies has been waited for, as the atlas itself does.
TEST_F(LoaderGLTest, AtlasMembersReadLoadedOnlyOnceTheFenceAfterTheirCopiesIsWaitedFor)
{
    std::vector<str> names;
    std::atomic<int> earlyReads = 0, waits = 0;
    TLoader::TThreadContext context = mShared->LoaderThreadContext();
    context.fence = [fence = context.fence, &names, &earlyReads, &waits] {
        return [wait = fence(), &names, &earlyReads, &waits] {
            ++waits;
            for (const str& name : names)
                if (const std::shared_ptr<TTexture> proxy = TProxyTexture::Get(name))
                    earlyReads += proxy->GetLoadState() == TAsset::kLoaded;
            if (wait)
                wait();
        };
    };
    mFacade.reset();
    mFacade = std::make_unique<LoaderFacade>(context);

    rendertest::ScratchPictures pictures;
    auto atlas = TTextureAtlas::Create(str("fencedatlas"));
    ASSERT_TRUE(atlas);
    for (int i = 0; i < 3; ++i) {
        const std::string file = "f" + std::to_string(i) + ".png";
        pictures.Png(file, 7 + i, 4, rendertest::MakePixels(7 + i, 4, [](int, int) { return TColor32(9, 99, 199, 255); }));
        names.push_back(pictures.Name(file));
    }
    for (const str& name : names)
        atlas->Add(name);
    atlas->BuildAtlas(false);
    ASSERT_TRUE(LoaderWaitUntil([&] { return atlas->GetLoadState() != TAsset::kNotLoaded; }));
    ASSERT_EQ(atlas->GetLoadState(), TAsset::kLoaded);
    EXPECT_GT(waits.load(), 0);
    EXPECT_EQ(earlyReads.load(), 0);
    for (const str& name : names) {
        const std::shared_ptr<TTexture> proxy = TProxyTexture::Get(name);
        ASSERT_TRUE(proxy && proxy->IsKindOf(TProxyTexture::ClassId()));
        EXPECT_EQ(proxy->GetLoadState(), TAsset::kLoaded);
    }
}

// A picture decoded ahead of its upload whose state is settled before its turn (marked loaded
// without a load, or failed) is not uploaded, and what it decoded goes: the decoding budget no
// longer counts it.
TEST_F(LoaderGLTest, APictureSettledBeforeItsUploadDropsWhatItDecoded)
{
    rendertest::ScratchPictures pictures;
    TMutex& lock = mRenderer->GetData()->mLock;
    for (const int32_t settled : {TAsset::kLoaded, TAsset::kFailed}) {
        SCOPED_TRACE(settled == TAsset::kLoaded ? "marked loaded" : "failed");
        const std::string file = "settled" + std::to_string(settled) + ".png";
        pictures.Png(file, 64, 64, rendertest::MakePixels(64, 64, [](int, int) { return TColor32(9, 99, 199, 255); }));
        // A frame holds the GL lock: the loader decodes the picture and waits for the lock.
        ASSERT_TRUE(mRenderer->BeginDraw());
        const std::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Get(pictures.Name(file), false);
        ASSERT_TRUE(texture);
        const bool decoded = LoaderWaitUntil([&] { return lock.GetWaitingCount() > 0; });
        texture->SetLoadState(settled);
        mRenderer->EndDraw(false);
        ASSERT_TRUE(decoded);

        std::lock_guard settle(mFacade->mFront->mLoader.GetLoadLock());
        EXPECT_EQ(texture->GetPreparedBytes(), 0u);
        EXPECT_EQ(texture->GetLoadState(), settled);
    }
}

// The loader's uploads hold the renderer lock, which a frame holds: destroying the loader waits
// for its thread, so it gives the lock up meanwhile (kept, the thread would wait for ever).
class LoaderGLStopTest : public RendererTest {};

TEST_F(LoaderGLStopTest, LoaderDestroyedInAFrameLetsTheUploadUnderWayEnd)
{
    TGLSharedContext shared;
    ASSERT_EQ(shared.Error(), "");
    rendertest::ScratchPictures pictures;
    std::vector<std::shared_ptr<TSurfaceTexture>> textures;
    for (int i = 0; i < 6; ++i) {
        const std::string file = "s" + std::to_string(i) + ".png";
        pictures.Png(file, 16, 16, rendertest::MakePixels(16, 16, [](int, int) { return TColor32(9, 99, 199, 255); }));
        textures.push_back(TSurfaceTexture::Get(pictures.Name(file), false));
        ASSERT_TRUE(textures.back());
    }
    auto loader = std::make_unique<TLoader>(shared.LoaderThreadContext());
    loader->QueueToLoad(textures[0], false);
    ASSERT_TRUE(LoaderWaitUntil([&] { return textures[0]->GetLoadState() == TAsset::kLoaded; }));

    TMutex& lock = mRenderer->GetData()->mLock;
    ASSERT_TRUE(mRenderer->BeginDraw());
    for (size_t i = 1; i < textures.size(); ++i)
        loader->QueueToLoad(textures[i], false);
    // The loader thread holds its load lock from the moment a load starts.
    EXPECT_TRUE(LoaderWaitUntil([&] {
        std::unique_lock loading(loader->GetLoadLock(), std::try_to_lock);
        return !loading.owns_lock();
    }));
    loader.reset();
    EXPECT_EQ(lock.GetHeldCount(), 1);
    EXPECT_EQ(lock.GetOwner(), qnThreadId());
    mRenderer->EndDraw(false);
    EXPECT_EQ(textures[1]->GetLoadState(), TAsset::kLoaded);
}

} // namespace
