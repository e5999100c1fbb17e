// Asset class identity, casts and the option-list helpers of asset names.
#include "assets/asset.h"

#include <gtest/gtest.h>

#include <string>

using namespace CV50;

namespace {

// Checks how assets report their class, how casts follow that, and how option lists in asset names
// are edited. Three small classes form a chain and a sibling: a tune is a picture, while a sound
// is related to both only through the base asset. The name helpers are tested on plain strings.
// The last test asks for loading with no asset manager present and reads the error from stderr.
class TIdPictureAsset : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TIdPictureAsset::ClassId); }
    const char* GetTypeName() const override { return "TIdPictureAsset"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

class TIdTunePicture : public TIdPictureAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TIdTunePicture::ClassId); }
    // Passing the question on to the direct parent is what makes the whole chain match; skipping
    // to TAsset would lose the picture kind.
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TIdPictureAsset::IsKindOf(id); }
};

class TIdSoundAsset : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TIdSoundAsset::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

} // namespace

TEST(AssetIdentity, KindsFollowTheClassChain)
{
    auto tune = std::make_shared<TIdTunePicture>();
    EXPECT_TRUE(tune->IsKindOf(TIdTunePicture::ClassId()));
    EXPECT_TRUE(tune->_IsKindOf(TIdPictureAsset::ClassId()));
    EXPECT_TRUE(tune->IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(tune->IsKindOf(TIdSoundAsset::ClassId()));
    // The tune class does not override GetTypeName, so it reports its parent's name even though
    // its class id is its own.
    EXPECT_STREQ(tune->GetTypeName(), "TIdPictureAsset");

    TAsset plain;
    EXPECT_FALSE(plain.IsKindOf(TIdPictureAsset::ClassId()));
    EXPECT_STREQ(plain.GetTypeName(), "TAsset");
    EXPECT_FALSE(plain.Process());
    EXPECT_EQ(plain.GetLoadState(), TAsset::kNotLoaded);
}

TEST(AssetIdentity, GetCastSharesOwnershipOrIsEmpty)
{
    std::shared_ptr<TAsset> asset = std::make_shared<TIdTunePicture>();
    std::shared_ptr<TIdPictureAsset> picture = asset->GetCast<TIdPictureAsset>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.get(), asset.get());
    // Two owners of one object: the cast shares the existing ownership instead of starting a
    // second count.
    EXPECT_EQ(asset.use_count(), 2);
    EXPECT_FALSE(asset->GetCast<TIdSoundAsset>());

    // An asset that no shared pointer owns cannot hand out one.
    TIdTunePicture loose;
    EXPECT_FALSE(loose.GetCast<TIdPictureAsset>());
}

TEST(AssetNames, OptionListHelpers)
{
    struct Case {
        const char* name;
        const char* flags;
        const char* added;
        const char* removed;
    };
    // Adding merges the words, drops duplicates and sorts them. In the last row two option lists
    // hold noalpha, mipmap and noalpha; adding mipmap gives "?mipmap,noalpha", and removing it
    // leaves "?noalpha". When no word remains, the question mark goes too.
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
    // The name is cut at the first question mark, so later option lists go with it.
    EXPECT_EQ(TAsset::BaseName(str("x.png?a?b")), str("x.png"));
    EXPECT_EQ(TAsset::BaseName(str("x.png")), str("x.png"));
}

TEST(AssetNames, CollectAndConcatFlags)
{
    std::set<str> words;
    CollectFlags(str("plain.png"), words);
    EXPECT_TRUE(words.empty());
    // An empty set gives an empty string, not a lone question mark.
    EXPECT_EQ(ConcatFlags(words), str());

    // Empty pieces count as words too.
    CollectFlags(str("p.png?b,,a?"), words);
    // The text splits into b, empty, a and empty; the set keeps one empty word and sorts it first,
    // which is why the joined form starts with "?,".
    EXPECT_EQ(words, (std::set<str>{str(""), str("a"), str("b")}));
    EXPECT_EQ(ConcatFlags(words), str("?,a,b"));
}

TEST(AssetLoading, QueueingWithoutAManagerIsAnErrorNotACrash)
{
    auto asset = std::make_shared<TIdPictureAsset>();
    // Starting from kFailed makes the final check meaningful: the state must have been put back to
    // kNotLoaded by the call.
    asset->SetLoadState(TAsset::kFailed);
    testing::internal::CaptureStderr();
    asset->InternalLoadNow();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.rfind("ERROR: TAsset::QueueToLoad: TIdPictureAsset", 0), 0u) << out;
    EXPECT_EQ(asset->GetLoadState(), TAsset::kNotLoaded);
}
