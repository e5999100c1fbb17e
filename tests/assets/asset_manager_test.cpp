// Asset manager: registry and aliases, weak ownership, release/restore and the hand-off to the
// loader.
#include "assets/asset_manager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CV50;

namespace {

// Exercises the asset manager's registry and its hand-off to a loader without any real loading.
// The fixture gives the manager a factory that builds a recording loader on demand and keeps a
// borrowed pointer to it, so a test can read what the manager passed on. That pointer stays null
// until the first Idle, so a test that looks at the loader must call Idle first. Asset lifetime is
// watched through use counts, weak pointers and counters in the asset.
class TMgrCountingAsset : public TAsset {
public:
    void Release() override { ++mReleased; }
    void Restore() override { ++mRestored; }
    int mReleased = 0;
    int mRestored = 0;
};

} // namespace

// Stands in for the loader thread: records what it is given, drops released references on Idle.
class AssetManagerRecordingLoader : public TAssetLoader {
public:
    void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now) override { mQueued.push_back({asset, now}); }
    void BackgroundReleaseAsset(std::shared_ptr<TAsset> asset) override { mReleaseList.push_back(std::move(asset)); }
    void Idle() override
    {
        ++mIdles;
        // Clearing the list drops the loader's references, so an asset with no other owner is
        // destroyed here.
        mReleaseList.clear();
    }

    std::vector<std::pair<std::shared_ptr<TAsset>, bool>> mQueued;
    std::vector<std::shared_ptr<TAsset>> mReleaseList;
    int mIdles = 0;
};

struct AssetManagerTest : testing::Test {
    // Borrowed: the manager owns the loader through the unique_ptr the factory returns.
    AssetManagerRecordingLoader* mLoader = nullptr;
    int mLoadersMade = 0;
    // Declared last because the factory writes to the two members above: they are initialised
    // before the manager and outlive it.
    TAssetManager mManager{[this] {
        ++mLoadersMade;
        auto loader = std::make_unique<AssetManagerRecordingLoader>();
        mLoader = loader.get();
        return loader;
    }};
};

TEST_F(AssetManagerTest, RegistersAliases)
{
    struct Case {
        const char* registered;
        std::vector<const char*> found;
        std::vector<const char*> missing;
    };
    // With aliases on, "ui/button.png?mipmap" also answers without its options and then without
    // its extension. "sheet.png[1]" gets no shorter name, and lookups are case-sensitive.
    const Case cases[] = {
        {"ui/button.png?mipmap", {"ui/button.png?mipmap", "ui/button.png", "ui/button"}, {"ui/button.png?"}},
        {"ui/logo.png", {"ui/logo.png", "ui/logo"}, {"UI/Logo.png", "ui/logo.PNG"}},
        {"sheet.png[1]", {"sheet.png[1]"}, {"sheet", "sheet.png"}},
        {"music/theme", {"music/theme"}, {"music"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registered);
        // Owned by this pass of the loop only, so its names stop resolving before the next case.
        auto asset = std::make_shared<TAsset>();
        mManager.AddAsset(str(c.registered), asset, true);
        for (const char* name : c.found)
            EXPECT_EQ(mManager.GetAsset(str(name)), asset) << name;
        for (const char* name : c.missing)
            EXPECT_FALSE(mManager.GetAsset(str(name))) << name;
    }

    auto exact = std::make_shared<TAsset>();
    mManager.AddAsset(str("fx/spark.png?alpha"), exact, false);
    EXPECT_EQ(mManager.GetAsset(str("fx/spark.png?alpha")), exact);
    EXPECT_FALSE(mManager.GetAsset(str("fx/spark.png")));
    EXPECT_FALSE(mManager.GetAsset(str("fx/spark")));

    // The test still owns the asset, so the failed lookup comes from the removal and not from
    // expiry.
    mManager.RemoveAsset(str("fx/spark.png?alpha"));
    EXPECT_FALSE(mManager.GetAsset(str("fx/spark.png?alpha")));
}

TEST_F(AssetManagerTest, RegistryNeverKeepsAnAssetAlive)
{
    auto asset = std::make_shared<TAsset>();
    std::weak_ptr<TAsset> watch = asset;
    mManager.AddAsset(str("ui/logo.png"), asset, true);
    EXPECT_EQ(asset.use_count(), 1);
    asset.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(mManager.GetAsset(str("ui/logo.png")));
    EXPECT_FALSE(mManager.GetAsset(str("ui/logo")));
}

TEST_F(AssetManagerTest, ReleaseAndRestoreReachLiveAssetsOnce)
{
    auto live = std::make_shared<TMgrCountingAsset>();
    mManager.AddAsset(str("a.png"), live, false);
    // The temporary is the sole owner, so this entry has already expired when release and restore
    // walk the registry.
    mManager.AddAsset(str("gone.png"), std::make_shared<TMgrCountingAsset>(), false);

    mManager.ReleaseAssets();
    mManager.RestoreAssets();
    EXPECT_EQ(live->mReleased, 1);
    EXPECT_EQ(live->mRestored, 1);
    EXPECT_EQ(mManager.GetAsset(str("a.png")), live);
}

TEST_F(AssetManagerTest, LoaderIsMadeOnFirstIdleAndGetsTheQueue)
{
    auto asset = std::make_shared<TAsset>();

    // Before the first Idle there is nobody to queue to: an error line, nothing else.
    testing::internal::CaptureStderr();
    mManager.QueueToLoad(asset, false);
    const std::string early = testing::internal::GetCapturedStderr();
    EXPECT_EQ(early.rfind("ERROR: ", 0), 0u) << early;
    EXPECT_EQ(mLoadersMade, 0);

    mManager.Idle();
    mManager.Idle();
    ASSERT_EQ(mLoadersMade, 1);
    EXPECT_EQ(mLoader->mIdles, 2);

    // The queue then holds one entry, not two: the request made before the first Idle was dropped,
    // not kept for later.
    mManager.QueueToLoad(asset, true);
    ASSERT_EQ(mLoader->mQueued.size(), 1u);
    EXPECT_EQ(mLoader->mQueued[0].first, asset);
    EXPECT_TRUE(mLoader->mQueued[0].second);
}

TEST_F(AssetManagerTest, BackgroundReleaseKeepsTheReferenceUntilIdle)
{
    // Makes the loader, which mLoader needs below.
    mManager.Idle();
    auto asset = std::make_shared<TAsset>();
    std::weak_ptr<TAsset> watch = asset;
    mManager.BackgroundRelease(std::move(asset));
    // A null reference adds no entry, so the list still holds one.
    mManager.BackgroundRelease(nullptr);
    ASSERT_EQ(mLoader->mReleaseList.size(), 1u);
    EXPECT_FALSE(watch.expired());
    mManager.Idle();
    EXPECT_TRUE(watch.expired());
}
