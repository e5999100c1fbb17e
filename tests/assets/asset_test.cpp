// Asset class identity, casts and the option-list helpers of asset names.
#include "assets/asset.h"

#include <gtest/gtest.h>

using namespace CV50;

namespace {

class TPictureAsset : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TPictureAsset::ClassId); }
    const char* GetTypeName() const override { return "TPictureAsset"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

class TTunePicture : public TPictureAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TTunePicture::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TPictureAsset::IsKindOf(id); }
};

class TSoundAsset : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSoundAsset::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

} // namespace

TEST(AssetIdentity, KindsFollowTheClassChain)
{
    auto tune = std::make_shared<TTunePicture>();
    EXPECT_TRUE(tune->IsKindOf(TTunePicture::ClassId()));
    EXPECT_TRUE(tune->_IsKindOf(TPictureAsset::ClassId()));
    EXPECT_TRUE(tune->IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(tune->IsKindOf(TSoundAsset::ClassId()));
    EXPECT_STREQ(tune->GetTypeName(), "TPictureAsset");

    TAsset plain;
    EXPECT_FALSE(plain.IsKindOf(TPictureAsset::ClassId()));
    EXPECT_STREQ(plain.GetTypeName(), "TAsset");
    EXPECT_FALSE(plain.Process());
    EXPECT_EQ(plain.GetLoadState(), TAsset::kNotLoaded);
}

TEST(AssetIdentity, GetCastSharesOwnershipOrIsEmpty)
{
    std::shared_ptr<TAsset> asset = std::make_shared<TTunePicture>();
    std::shared_ptr<TPictureAsset> picture = asset->GetCast<TPictureAsset>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.get(), asset.get());
    EXPECT_EQ(asset.use_count(), 2);
    EXPECT_FALSE(asset->GetCast<TSoundAsset>());

    // An asset that no shared pointer owns cannot hand out one.
    TTunePicture loose;
    EXPECT_FALSE(loose.GetCast<TPictureAsset>());
}

TEST(AssetNames, OptionListHelpers)
{
    struct Case {
        const char* name;
        const char* flags;
        const char* added;
        const char* removed;
    };
    const Case cases[] = {
        {"a.png?mipmap", "alpha", "a.png?alpha,mipmap", "a.png?mipmap"},
        {"a.png?mipmap,alpha", "alpha,mipmap", "a.png?alpha,mipmap", "a.png"},
        {"a.png", "anything", "a.png?anything", "a.png"},
        {"ui/b.png?noalpha?mipmap,noalpha", "mipmap", "ui/b.png?mipmap,noalpha", "ui/b.png?noalpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TAsset::AddFlags(str(c.name), str(c.flags)), str(c.added));
        EXPECT_EQ(TAsset::RemoveFlags(str(c.name), str(c.flags)), str(c.removed));
    }
    EXPECT_EQ(TAsset::BaseName(str("x.png?a?b")), str("x.png"));
    EXPECT_EQ(TAsset::BaseName(str("x.png")), str("x.png"));
}

TEST(AssetNames, CollectAndConcatFlags)
{
    std::set<str> words;
    CollectFlags(str("plain.png"), words);
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(ConcatFlags(words), str());

    // Empty pieces count as words too.
    CollectFlags(str("p.png?b,,a?"), words);
    EXPECT_EQ(words, (std::set<str>{str(""), str("a"), str("b")}));
    EXPECT_EQ(ConcatFlags(words), str("?,a,b"));
}
