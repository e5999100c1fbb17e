// Loading assets by resource name: the extension search, the factories, registration under
// the aliases, sub-asset selection and loading at once through the platform facade.
#include "assets/asset_manager.h"

#include "assets/asset_map.h"
#include "core/platform.h"
#include "fs/fs_test_support.h"
#include "platform/platform_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;

namespace {

// One test kind per factory, so a test sees which factory made an asset and from what name.
class TLoadTestAsset : public TAsset {
public:
    TLoadTestAsset(TAssetManager::EKind kind, const str& name) : mKind(kind), mName(name) {}
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLoadTestAsset::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    TAssetManager::EKind mKind;
    str mName;
};

class TLoadTestTexture : public TLoadTestAsset {
public:
    using TLoadTestAsset::TLoadTestAsset;
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLoadTestTexture::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TLoadTestAsset::IsKindOf(id); }
};

class TLoadTestLoader : public TAssetLoader {
public:
    // Loads on the spot, as the loader thread would before a waiting caller goes on.
    void QueueToLoad(const std::shared_ptr<TAsset>& asset, bool now) override
    {
        mQueued.push_back({asset.get(), now});
        asset->SetLoadState(TAsset::kLoaded);
    }
    void BackgroundReleaseAsset(std::shared_ptr<TAsset>) override {}
    void Idle() override {}

    std::vector<std::pair<TAsset*, bool>> mQueued;
};

template <class F>
std::string AssetLoadStderrOf(F&& call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

} // namespace

class AssetLoadTest : public fstest::ScratchFolderTest {
protected:
    // As the kinds' own factories do, the asset is registered under the name it was made from.
    static std::shared_ptr<TAsset> Register(TAssetManager& manager, std::shared_ptr<TLoadTestAsset> asset)
    {
        manager.AddAsset(asset->mName, asset, false);
        return asset;
    }

    void SetUp() override
    {
        fstest::ScratchFolderTest::SetUp();
        using EKind = TAssetManager::EKind;
        for (EKind kind : {EKind::kTexture, EKind::kAnimatedTexture, EKind::kSound, EKind::kScript, EKind::kContainer})
            mManager.SetFactory(kind, [this, kind](const str& name) {
                mCreated.push_back(name.get_utf8());
                return Register(mManager, kind == EKind::kTexture ? std::make_shared<TLoadTestTexture>(kind, name)
                                                                  : std::make_shared<TLoadTestAsset>(kind, name));
            });
    }

    void AddFiles(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            fstest::WriteBytes(mRoot / "assets" / name, "x");
        TFile::ShutDownFileSystem();
        TFile::ScanForResources();
    }

    std::shared_ptr<TLoadTestAsset> Load(const char* name, bool quiet = false)
    {
        std::shared_ptr<TAsset> asset = mManager.LoadAsset(str(name), false, quiet);
        return asset ? asset->GetCast<TLoadTestAsset>() : nullptr;
    }

    TAssetManager mManager;
    std::vector<std::string> mCreated;
};

TEST_F(AssetLoadTest, ExtensionsAreTriedInOrderAndChooseTheKind)
{
    using EKind = TAssetManager::EKind;
    AddFiles({"a.xml", "a.anm", "b.anm", "b.jpg", "c.jpg", "c.jp2", "d.jp2", "d.png", "e.png", "e.spx",
              "f.spx", "f.ogg", "g.ogg", "g.mesh", "h.lua", "h.p3d", "i.p3d", "i.dae", "j.dae", "j.pvr",
              "k.pvr", "l.png", "l", "UI/Mixed.PNG"});
    struct Case {
        const char* name;
        const char* file;
        EKind kind;
    };
    const Case cases[] = {
        {"a", "a.xml", EKind::kAnimatedTexture}, {"b", "b.anm", EKind::kAnimatedTexture},
        {"c", "c.jpg", EKind::kTexture},         {"d", "d.jp2", EKind::kTexture},
        {"e", "e.png", EKind::kTexture},         {"f", "f.spx", EKind::kSound},
        {"g", "g.ogg", EKind::kSound},           {"h", "h.lua", EKind::kScript},
        {"i", "i.p3d", EKind::kContainer},       {"j", "j.dae", EKind::kContainer},
        {"k", "k.pvr", EKind::kTexture},         {"ui/mixed", "ui/mixed.png", EKind::kTexture},
        {"e.spx", "e.spx", EKind::kSound}, // a name with its own file keeps it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<TLoadTestAsset> asset = Load(c.name);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->mName, str(c.file));
        EXPECT_EQ(asset->mKind, c.kind);
    }

    // A file of a kind without a factory ("l" itself, a ".mesh") creates nothing.
    mCreated.clear();
    EXPECT_FALSE(Load("l"));
    EXPECT_FALSE(mManager.LoadAsset(str("g.mesh"), false, false));
    EXPECT_TRUE(mCreated.empty());
}

TEST_F(AssetLoadTest, SharesAndRegistersUnderTheAliases)
{
    AddFiles({"ui/logo.png"});
    std::shared_ptr<TLoadTestAsset> logo = Load("ui/logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(mManager.GetAsset(str("ui/logo.png")), logo);

    std::shared_ptr<TLoadTestAsset> mipmapped = Load("ui/logo.png?mipmap");
    ASSERT_TRUE(mipmapped);
    EXPECT_NE(mipmapped, logo);
    EXPECT_EQ(mipmapped->mName, str("ui/logo.png?mipmap"));
    for (const char* alias : {"ui/logo.png?mipmap", "ui/logo.png", "ui/logo"})
        EXPECT_EQ(mManager.GetAsset(str(alias)), mipmapped) << alias;

    // A registered name is answered from the registry, even once its file is gone.
    TFile::ShutDownFileSystem();
    mCreated.clear();
    EXPECT_EQ(Load("ui/logo.png?mipmap"), mipmapped);
    EXPECT_EQ(Load("ui/logo"), mipmapped);
    EXPECT_TRUE(mCreated.empty());
}

// A missing file is named once a run, however often it is asked for, with or without options;
// a folder in its place is named as one.
TEST_F(AssetLoadTest, MissingFilesAreReportedOnceUnlessQuiet)
{
    std::filesystem::create_directories(mRoot / "assets/ui/folder.png");
    AddFiles({});
    std::string out = AssetLoadStderrOf([&] { EXPECT_FALSE(Load("ui/none?mipmap", true)); });
    EXPECT_EQ(out, "");
    out = AssetLoadStderrOf([&] {
        EXPECT_FALSE(Load("ui/none?mipmap"));
        EXPECT_FALSE(Load("ui/none"));
        EXPECT_FALSE(Load("ui/folder"));
        EXPECT_FALSE(Load("ui/folder.png"));
    });
    EXPECT_EQ(out, "ERROR: asset \"ui/none\": missing or not opened\n"
                   "ERROR: asset \"ui/folder\": is a folder, not a file\n");
}

TEST_F(AssetLoadTest, SelectorsPickAPartOfTheContainer)
{
    AddFiles({"models/kitchen.p3d"});
    std::vector<std::string> selected;
    std::shared_ptr<TAsset> kitchen; // a part keeps its container alive
    auto oven = std::make_shared<TAsset>();
    mManager.SetSelector([&](const std::shared_ptr<TAsset>& container, const str& selector) {
        kitchen = container;
        selected.push_back(std::string(container->GetCast<TLoadTestAsset>()->mName.get_utf8()) + " " +
                           selector.get_utf8());
        return oven;
    });

    EXPECT_EQ(mManager.LoadAsset(str("models/kitchen<oven?lod"), false, false), oven);
    EXPECT_EQ(mCreated, std::vector<std::string>{"models/kitchen.p3d?lod"});
    // The container is registered under the full name; asking again selects again.
    EXPECT_EQ(mManager.LoadAsset(str("models/kitchen<oven?lod"), false, false), oven);
    EXPECT_EQ(selected, (std::vector<std::string>{"models/kitchen.p3d?lod <oven", "models/kitchen.p3d?lod <oven"}));
    EXPECT_EQ(mCreated.size(), 1u);
}

TEST_F(AssetLoadTest, LoadingAtOnceGoesThroughTheFacadesManager)
{
    AddFiles({"ui/logo.png", "sfx/ding.ogg"});
    TLoadTestLoader* loader = nullptr;
    auto* manager = new TAssetManager([&] {
        auto made = std::make_unique<TLoadTestLoader>();
        loader = made.get();
        return made;
    });
    manager->SetFactory(TAssetManager::EKind::kTexture, [manager](const str& name) {
        return Register(*manager, std::make_shared<TLoadTestTexture>(TAssetManager::EKind::kTexture, name));
    });
    manager->SetFactory(TAssetManager::EKind::kSound, [manager](const str& name) {
        return Register(*manager, std::make_shared<TLoadTestAsset>(TAssetManager::EKind::kSound, name));
    });
    TPlatformData::SetResourcesFolder(mRoot.string()); // no "resources" inside: the folder stays
    setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
    TPlatform platform(new TPlatformData("fhtest", "assets"), manager);
    ASSERT_TRUE(loader);

    std::shared_ptr<TAsset> logo = manager->LoadAsset(str("ui/logo"), true, false);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetLoadState(), TAsset::kLoaded);
    ASSERT_EQ(loader->mQueued.size(), 1u);
    EXPECT_EQ(loader->mQueued[0], std::make_pair(logo.get(), true));

    // Loaded once: asking at once again queues nothing.
    EXPECT_EQ(manager->LoadAsset(str("ui/logo.png"), true, false), logo);
    EXPECT_EQ(loader->mQueued.size(), 1u);

    // An asset map with auto-load fetches through the same manager.
    TAssetMap map;
    map.SetAutoLoad(true);
    EXPECT_EQ(map.GetTexture<TLoadTestTexture>(str("ui\\logo")), logo);
    const std::string out = AssetLoadStderrOf([&] { EXPECT_FALSE(map.GetTexture<TLoadTestTexture>(str("sfx/ding"))); });
    EXPECT_EQ(out, "Texture asset not found: sfx/ding (auto load set to true)\n");

    TAssetMap listed;
    const char* names[] = {"ui/logo", "sfx\\ding", nullptr};
    listed.AddAssets(names);
    EXPECT_EQ(listed.GetTexture<TLoadTestTexture>(str("ui/logo")), logo);
    EXPECT_EQ(listed.GetSound<TLoadTestAsset>(str("sfx/ding")), manager->GetAsset(str("sfx/ding")));
    EXPECT_TRUE(manager->GetAsset(str("sfx/ding")));
    TPlatformData::SetResourcesFolder("");
}
