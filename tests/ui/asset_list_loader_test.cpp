// Load specifications: masks add and exclude names by prefix, options by prefix, atlas groups,
// the frames of XML animations pruned, names started through the asset manager, and bad
// specifications refused.
#include "assets/asset.h"
#include "assets/asset_manager.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/fs_test_support.h"
#include "platform/platform_data.h"
#include "render/texture_atlas.h"
#include "ui/asset_list_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace CV50;

namespace {

// Runs load specifications against a scratch asset folder and checks which names are collected and
// which assets are then created. LoadSpec fills the loader's name set from a Lua script, and
// StartLoading turns that set into assets through the asset manager. The manager's texture
// factories are replaced by ones that note each name in the fixture's mCreated and return this
// empty asset, so the tests can compare both the set and the order of creation. The last test
// calls the pruning step on its own, without the fixture.
class ListLoaderTestAsset : public TAsset {};

// Copies the names into standard strings, so that expected sets can be written as plain literals
// and compared whole.
std::set<std::string> ListLoaderTestNames(std::set<str> const& names)
{
    std::set<std::string> out;
    for (str const& name : names)
        out.insert(name.get_utf8());
    return out;
}

class AssetListLoaderTest : public fstest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        // The files can be empty because the factories below never read them. images/menu2 is
        // there beside images/menu to show that a mask matches leading characters, not whole
        // folders, and notes.txt is a name that yields no asset.
        for (const char* file : {"images/menu/a.png", "images/menu/b.png", "images/menu/big.png",
                                 "images/menu/old/c.png", "images/menu/notes.txt", "images/menu2/a.png",
                                 "images/hud/h1.png", "images/hud/h2.png", "anims/walk.xml", "anims/walk_01.png"})
            fstest::WriteBytes(mRoot / "assets" / file, "");
        std::filesystem::copy_file(std::filesystem::path(FRYHAVEN_FIXTURES) / "scripts/loadspecs.lua",
                                   mRoot / "assets/loadspecs.lua");
        auto* manager = new TAssetManager;
        // Assets that record their creation instead of decoding anything.
        for (auto kind : {TAssetManager::EKind::kTexture, TAssetManager::EKind::kAnimatedTexture})
            manager->SetFactory(kind, [this](const str& name) {
                // The factory captures the fixture, so mCreated has to outlive every call the
                // manager can make to it.
                mCreated.push_back(name.get_utf8());
                return std::make_shared<ListLoaderTestAsset>();
            });
        mPlatform = std::make_unique<TPlatform>(new TPlatformData("fhtest", "lists"), manager);
    }
    void TearDown() override
    {
        // The platform goes before the base class tears down the scratch folder. Loaders are
        // locals of the test bodies, so they are already destroyed by now.
        mPlatform.reset();
        fstest::ScratchFolderTest::TearDown();
    }

    std::vector<std::string> mCreated;
    std::unique_ptr<TPlatform> mPlatform;
};

TEST_F(AssetListLoaderTest, MasksAddByPrefixAndExclude)
{
    TAssetListLoader loader;
    ASSERT_TRUE(loader.LoadSpec("loadspecs.lua", "menu"));
    EXPECT_EQ(ListLoaderTestNames(loader.GetData().mLoadSet),
              (std::set<std::string>{"images/menu/a.png", "images/menu/b.png", "images/menu/notes.txt",
                                     "images/menu/old/c.png", "images/menu2/a.png"}));
    EXPECT_TRUE(mCreated.empty()) << "nothing starts before Start";
}

TEST_F(AssetListLoaderTest, OptionsOfMatchingPrefixesAreAppended)
{
    TAssetListLoader loader;
    ASSERT_TRUE(loader.LoadSpec("loadspecs.lua", "flagged"));
    EXPECT_EQ(ListLoaderTestNames(loader.GetData().mLoadSet),
              (std::set<std::string>{"images/menu/a.png?mipmap", "anims/walk.xml"}));

    // Every matching prefix adds its words, the longest first; a key equal to the name is not applied.
    loader.SetFlags("images/menu/", "slow");
    loader.SetFlags("images/menu/a.png", "never");
    EXPECT_EQ(loader.AppendFlags("images/menu/a.png"), str("images/menu/a.png?slow,mipmap"));
    EXPECT_EQ(loader.AppendFlags("images/menu/0.png?proxy"), str("images/menu/0.png?proxy,slow,mipmap"));
    EXPECT_EQ(loader.AppendFlags("anims/walk.xml"), str("anims/walk.xml"));
}

TEST_F(AssetListLoaderTest, NestedAtlasGroupsBuildOneAtlasAndStartNoLoosePictures)
{
    TAssetListLoader loader;
    testing::internal::CaptureStderr(); // the atlas cannot build without a graphics context
    ASSERT_TRUE(loader.LoadSpec("loadspecs.lua", "hud"));
    testing::internal::GetCapturedStderr();
    // Held by reference on purpose: the checks after StartLoading read the same object and see its
    // changes.
    TAssetListLoaderData const& data = loader.GetData();
    ASSERT_EQ(data.mAtlases.size(), 1u);
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("hud"), data.mAtlases[0]);
    // Depth zero and an empty set show that every nested group was closed and its names were
    // handed over to the atlas. The hud pictures are therefore missing from the load set below.
    EXPECT_EQ(data.mAtlasDepth, 0);
    EXPECT_TRUE(data.mAtlasSet.empty());
    EXPECT_EQ(ListLoaderTestNames(data.mLoadSet), (std::set<std::string>{"anims/walk.xml", "anims/walk_01.png"}));

    // Start prunes the animation's frames: only the XML animation is started.
    mCreated.clear();
    // Two names go in, walk.xml and walk_01.png. The second counts as a frame of the first and is
    // dropped, which leaves one creation and one asset kept.
    loader.StartLoading();
    EXPECT_EQ(mCreated, (std::vector<std::string>{"anims/walk.xml"}));
    EXPECT_TRUE(data.mLoadSet.empty());
    EXPECT_EQ(data.mAssets.size(), 1u);
}

TEST_F(AssetListLoaderTest, StartLoadsEachNameOnceAndReportsNamesWithoutAsset)
{
    TAssetListLoader loader;
    mCreated.clear();
    loader.StartLoading();
    EXPECT_TRUE(mCreated.empty()) << "an empty start does nothing";

    ASSERT_TRUE(loader.LoadSpec("loadspecs.lua", "menu"));
    testing::internal::CaptureStderr();
    loader.StartLoading();
    const std::string log = testing::internal::GetCapturedStderr();
    // Five names were collected and four are created, in sorted order; the fifth, notes.txt, shows
    // up only in the log.
    EXPECT_EQ(mCreated, (std::vector<std::string>{"images/menu/a.png", "images/menu/b.png", "images/menu/old/c.png",
                                                  "images/menu2/a.png"}));
    EXPECT_NE(log.find("TAssetLoader Failed to load images/menu/notes.txt"), std::string::npos) << log;
    // The loader keeps what it started alive.
    EXPECT_EQ(loader.GetData().mAssets.size(), 4u);
    EXPECT_TRUE(TAssetManager::GetInstance()->GetAsset("images/menu/b.png"));
}

TEST_F(AssetListLoaderTest, BadSpecificationsAreRefused)
{
    TAssetListLoader loader;
    testing::internal::CaptureStderr();
    // The three refusals share one loader with the call that follows, so the empty set checked
    // after them also proves that they left nothing behind.
    EXPECT_FALSE(loader.LoadSpec("loadspecs.lua", "notatable"));
    EXPECT_FALSE(loader.LoadSpec("loadspecs.lua", "absent"));
    EXPECT_FALSE(loader.LoadSpec("missing.lua", ""));
    EXPECT_TRUE(loader.GetData().mLoadSet.empty());
    // An error inside Load is reported and stops that call; what came before it stays.
    EXPECT_TRUE(loader.LoadSpec("loadspecs.lua", "broken"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Lua error: "), std::string::npos) << log;
    EXPECT_NE(log.find("spec failure"), std::string::npos) << log;
    EXPECT_EQ(ListLoaderTestNames(loader.GetData().mLoadSet), (std::set<std::string>{"images/menu/a.png"}));
}

TEST(AssetListLoaderPrune, FramesOfXmlAnimationsGo)
{
    // walk.xml takes out walk_0001.png and also the unnumbered walk.png. run_0001.png stays
    // because there is no run.xml, and walker.png stays because it lies in another folder and its
    // name merely begins with walk.
    std::set<str> names{"anims/walk.xml", "anims/walk_0001.png", "anims/walk.png", "anims/run_0001.png",
                        "images/walker.png"};
    TAssetListLoaderData::PruneSet(names);
    EXPECT_EQ(ListLoaderTestNames(names),
              (std::set<std::string>{"anims/walk.xml", "anims/run_0001.png", "images/walker.png"}));
}

} // namespace
