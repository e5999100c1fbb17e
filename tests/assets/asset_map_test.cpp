// Asset maps: typed lookups, their messages and the folder-separator rule.
#include "assets/asset_map.h"

#include <gtest/gtest.h>

#include <string>

using namespace CV50;

namespace {

// Checks typed lookups in an asset map and the exact text written to stderr when one fails. The
// two asset kinds have separate class ids, so the map can tell a texture from a sound stored under
// a requested name. No platform facade is created here, so the maps can only serve assets handed
// to them ready-made.
class TMapTexture : public TAsset {
public:
    // The function's own address serves as the id, which makes it distinct for each class without
    // a central list.
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMapTexture::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

class TMapSound : public TAsset {
public:
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMapSound::ClassId); }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
};

template <class F>
std::string AssetMapStderrOf(F&& call)
{
    // Googletest allows one stderr capture at a time, so these calls must not be nested.
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(AssetMap, TypedLookupsAndTheirMessages)
{
    TAssetMap map;
    auto texture = std::make_shared<TMapTexture>();
    auto sound = std::make_shared<TMapSound>();
    // Stored with a backslash yet found with either separator, because names are brought to
    // forward slashes.
    map.AddAsset(str("ui\\logo.png"), texture, false);
    map.AddAsset(str("sfx/ding.ogg"), sound, false);

    std::string out = AssetMapStderrOf([&] {
        EXPECT_EQ(map.GetTexture<TMapTexture>(str("ui/logo.png")), texture);
        EXPECT_EQ(map.GetTexture<TMapTexture>(str("ui\\logo.png")), texture);
        EXPECT_EQ(map.GetSound<TMapSound>(str("sfx/ding.ogg")), sound);
    });
    EXPECT_EQ(out, "");

    // A sound asked for as a texture is not one.
    out = AssetMapStderrOf([&] { EXPECT_FALSE(map.GetTexture<TMapTexture>(str("sfx/ding.ogg"))); });
    EXPECT_EQ(out, "Texture asset not found: sfx/ding.ogg (auto load set to false)\n");

    out = AssetMapStderrOf([&] { EXPECT_FALSE(map.GetSound<TMapSound>(str("sfx/none.ogg"))); });
    EXPECT_EQ(out, "Sound asset not found: sfx/none.ogg\n");

    out = AssetMapStderrOf([&] { EXPECT_FALSE(map.GetAnimatedTexture<TMapTexture>(str("anim/none"))); });
    EXPECT_EQ(out, "Animated texture asset not found: anim/none (auto load set to false)\n");

    map.Release();
    out = AssetMapStderrOf([&] { EXPECT_FALSE(map.GetTexture<TMapTexture>(str("ui/logo.png"))); });
    EXPECT_NE(out, "");
    // Only the local pointer is left, so Release gave up the map's reference as well as the name.
    EXPECT_EQ(texture.use_count(), 1);
}

TEST(AssetMap, AddingANameThatCannotLoad)
{
    // No platform facade, so no asset manager: nothing can load.
    TAssetMap map;
    std::string out = AssetMapStderrOf([&] { map.AddAsset(str("ui\\none.png"), nullptr, false); });
    EXPECT_EQ(out, "ERROR: asset \"ui/none.png\": no asset manager loads it\n");
    // The last argument silences the error; the asset still does not load.
    out = AssetMapStderrOf([&] { map.AddAsset(str("ui/none.png"), nullptr, true); });
    EXPECT_EQ(out, "");
}
