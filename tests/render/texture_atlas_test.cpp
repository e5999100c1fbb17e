// Texture atlases: backing sizes and growth, an atlas of a folder of pictures whose proxies
// draw the same pixels as the loose pictures (straight and turned), restoring the backing
// pixels, progress, registration, and the builds that cannot finish.
#include "render/texture_atlas.h"

#include "render/asset_platform_support.h"
#include "render/proxy_texture.h"
#include "render/renderer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace CV50;

namespace {

std::vector<TImageInfo*> AtlasPointers(std::vector<TImageInfo>& images)
{
    std::vector<TImageInfo*> pointers;
    for (TImageInfo& image : images)
        pointers.push_back(&image);
    return pointers;
}

// A picture whose every pixel differs from its neighbours and from the other pictures'.
std::vector<TColor32> AtlasPicture(int width, int height, int index)
{
    return rendertest::MakePixels(width, height, [index](int x, int y) {
        return TColor32(uint8_t(x * 8), uint8_t(y * 8), uint8_t(40 * index), uint8_t(255 - 20 * index));
    });
}

} // namespace

TEST(TextureAtlasPack, BackingSizeGrowsUntilEverythingFits)
{
    const struct {
        const char* what;
        std::vector<TImageInfo> images;
        unsigned placed, width, height;
    } cases[] = {
        // 173 rounds up to 256 wide and 117 high, which holds two; the height grows by
        // twelfths of an octave until a second row fits at 208.
        {"three squares", std::vector<TImageInfo>(3, TImageInfo(100, 100, false)), 3, 256, 208},
        // The longer side beats the square root; 400 / 64 = 6 is raised to 32.
        {"one strip", {TImageInfo(40, 10, false)}, 1, 64, 32},
        {"empty pictures", std::vector<TImageInfo>(2, TImageInfo(0, 0, false)), 2, 32, 32},
        {"larger than the largest texture", {TImageInfo(2049, 10, false)}, 0, 2048, 2048},
    };
    TTextureAtlasData data;
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TImageInfo*> list = AtlasPointers(c.images);
        unsigned width = 0, height = 0;
        EXPECT_EQ(data.PackImages(&list, &width, &height), c.placed);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }

    std::vector<TImageInfo> squares(3, TImageInfo(100, 100, false));
    std::vector<TImageInfo*> list = AtlasPointers(squares);
    unsigned width = 0, height = 0;
    ASSERT_EQ(data.PackImages(&list, &width, &height), 3u);
    EXPECT_EQ(list[0]->mRect, TRect(0, 0, 100, 100));
    EXPECT_EQ(list[1]->mRect, TRect(0, 101, 100, 201));
    EXPECT_EQ(list[2]->mRect, TRect(101, 0, 201, 100));
}

class TextureAtlasTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        mAssets = std::make_unique<rendertest::AssetPlatform>();
    }
    void TearDown() override
    {
        mAssets.reset();
        RendererTest::TearDown();
    }

    str Picture(const std::string& file, int width, int height, int index)
    {
        mAssets->Pictures().Png(file, width, height, AtlasPicture(width, height, index));
        return mAssets->Pictures().Name(file);
    }
    // The frame with the texture's top left at (0, 0).
    std::vector<TColor32> Drawn(TTexture& texture)
    {
        DrawFrame(TColor32(0, 0, 0, 0), [&] { texture.DrawSprite(SpecTopLeftAt(0, 0)); });
        return GL().ReadAll();
    }
    void ExpectSameAsLoose(const str& name)
    {
        SCOPED_TRACE(name.get_utf8());
        std::shared_ptr<TTexture> proxy = TTexture::Get(name);
        ASSERT_TRUE(proxy && proxy->GetCast<TProxyTexture>());
        std::shared_ptr<TTexture> loose = TSurfaceTexture::Get(TAsset::AddFlags(name, str("noqueue")), true);
        ASSERT_TRUE(loose);
        EXPECT_EQ(proxy->GetWidth(), loose->GetWidth());
        EXPECT_EQ(proxy->GetHeight(), loose->GetHeight());
        const std::vector<TColor32> expected = Drawn(*loose), actual = Drawn(*proxy);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i].value, expected[i].value) << "pixel " << i % 64 << "," << i / 64;
    }

    std::unique_ptr<rendertest::AssetPlatform> mAssets;
};

TEST_F(TextureAtlasTest, ProxiesDrawTheLoosePictures)
{
    const std::vector<str> names = {Picture("wide.png", 24, 12, 0), Picture("tall.png", 12, 30, 1),
                                    Picture("square.png", 20, 20, 2), Picture("strip.png", 30, 6, 3),
                                    Picture("dot.png", 2, 2, 4)};
    auto atlas = TTextureAtlas::Create(str("kitchen"));
    EXPECT_EQ(mAssets->Manager().GetAsset(str("kitchen")), atlas);
    for (const str& name : names)
        atlas->Add(name);
    atlas->Add(mAssets->Pictures().Name("missing.png")); // no picture: not a member
    EXPECT_EQ(atlas->AmountLoaded(), 0);

    atlas->BuildAtlas(false);
    EXPECT_EQ(atlas->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(atlas->AmountLoaded(), 1);
    const TTextureAtlasData& data = atlas->GetData();
    ASSERT_EQ(data.mBackingTextures.size(), 1u);
    ASSERT_EQ(data.mProxies.size(), names.size());
    EXPECT_TRUE(std::any_of(data.mProxies.begin(), data.mProxies.end(), [](auto& p) { return p->IsRotated(); }))
        << "the set should make the packer turn a picture";
    for (const str& name : names)
        ExpectSameAsLoose(name);

    // After the graphics context loses the backing pixels, Restore refills them.
    data.mBackingTextures[0]->Clear();
    atlas->Restore();
    ExpectSameAsLoose(names[1]);
    ExpectSameAsLoose(names[3]);
}

TEST_F(TextureAtlasTest, UnnamedAtlasesAreRegisteredUntilTheyGo)
{
    auto first = TTextureAtlas::Create(str());
    auto second = TTextureAtlas::Create(str());
    // "atlas:" and a hexadecimal number of each atlas's own.
    auto nameOf = [&](const std::shared_ptr<TTextureAtlas>& atlas) {
        for (unsigned i = 0; i < 0x1000; ++i) {
            const str name = str::getFormatted("atlas:%x", i);
            if (mAssets->Manager().GetAsset(name) == atlas)
                return name;
        }
        return str();
    };
    const str firstName = nameOf(first), secondName = nameOf(second);
    ASSERT_NE(firstName, str());
    ASSERT_NE(secondName, str());
    EXPECT_NE(firstName, secondName);
    first.reset();
    EXPECT_FALSE(mAssets->Manager().GetAsset(firstName));
    EXPECT_EQ(mAssets->Manager().GetAsset(secondName), second);
}

TEST_F(TextureAtlasTest, MemberLargerThanTheLargestAtlasIsRefused)
{
    const str small = Picture("small.png", 8, 8, 0);
    const str huge = Picture("huge.png", 2100, 2, 1);
    auto atlas = TTextureAtlas::Create(str("refusing"));
    atlas->Add(small);
    atlas->Add(huge);
    const std::string log = rendertest::RenderLogOf([&] { atlas->BuildAtlas(false); });
    EXPECT_NE(log.find("ERROR: TTextureAtlasData::FillBackingTexture: [" + std::string(huge.get_utf8())),
              std::string::npos)
        << log;
    // The build ends: one backing texture for what fits, none made for the refused member,
    // which keeps its own (memory-only) texture.
    EXPECT_EQ(atlas->GetLoadState(), TAsset::kFailed);
    EXPECT_EQ(atlas->GetData().mBackingTextures.size(), 1u);
    EXPECT_TRUE(atlas->GetData().mImages.empty());
    ExpectSameAsLoose(small);
    EXPECT_FALSE(TProxyTexture::Get(huge));
}

TEST(TextureAtlasNoGL, BackingTextureRetriesAreBounded)
{
    // Without a graphics context no backing texture can be made; the build gives up.
    rendertest::AssetPlatform assets;
    assets.Pictures().Png("a.png", 4, 4, AtlasPicture(4, 4, 0));
    auto atlas = TTextureAtlas::Create(str("nogl"));
    atlas->Add(assets.Pictures().Name("a.png"));
    const std::string log = rendertest::RenderLogOf([&] { atlas->BuildAtlas(false); });
    EXPECT_NE(log.find("ERROR: TTextureAtlasData::FillBackingTexture: cannot create a 32x32 backing texture"),
              std::string::npos)
        << log;
    EXPECT_EQ(atlas->GetLoadState(), TAsset::kFailed);
    EXPECT_TRUE(atlas->GetData().mBackingTextures.empty());
    EXPECT_FALSE(TProxyTexture::Get(assets.Pictures().Name("a.png")));
}
