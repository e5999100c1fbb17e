// Loading pictures into texture data: the options after "?", masks (given, named and the
// JPEG's ".mask.png"), the size limit and every way a load fails.
#include "core/platform.h"
#include "render/texture_data.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CV50;
using rendertest::RenderLogOf;
using rendertest::MakePixels;
using rendertest::ScratchPictures;

namespace {

// Texture data that keeps what the loader gives it instead of making a GL texture.
class TRecordingTextureData : public TTextureData {
public:
    // There is no GL object behind this class, so the overrides that would free, rebuild or clear
    // one have nothing to do.
    void Release() override {}
    void Restore() override {}
    // Copies the pixels, since the buffer belongs to the loader, which frees it. Rows are packed
    // without padding, so width * height covers them; the cast keeps the product from wrapping at
    // 32 bits where size_t is wider.
    bool FillSurface(unsigned width, unsigned height, TColor32* pixels) override
    {
        mUploaded.assign(pixels, pixels + size_t(width) * height);
        return true;
    }
    // Takes the size exactly as asked, without rounding up to powers of two. Returning mCanCreate
    // lets a test play a back end that refuses.
    bool CreateTexture(unsigned width, unsigned height, bool) override
    {
        mInternalWidth = width;
        mInternalHeight = height;
        return mCanCreate;
    }
    void CopyPixels(int, int, const TRect*, const std::shared_ptr<TTexture>&) override {}
    void Clear() override {}
    bool Lock(TColor32**, unsigned*, TTexture::ELockModes) override { return false; }
    void Unlock() override {}

    bool mCanCreate = true;
    // Stays empty until FillSurface is called, so the tests for failed loads read it as proof that
    // no pixels were handed over.
    std::vector<TColor32> mUploaded;
};

// Lists the alphas row by row from the top left; on a 4 x 2 picture entries 0 to 3 are the first
// row.
std::vector<uint8_t> TextureDataAlphaOf(const std::vector<TColor32>& pixels)
{
    std::vector<uint8_t> alpha;
    for (TColor32 p : pixels)
        alpha.push_back(p.Alpha());
    return alpha;
}

class TextureDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 4 x 2, alpha 0x40 everywhere, red = 10 * x.
        mPictures.Png("pic.png", 4, 2, MakePixels(4, 2, [](int x, int) { return TColor32(uint8_t(10 * x), 1, 2, 0x40); }));
    }
    // The setting outlives the fixture, and PicturesOverTheLimitNeedSlow turns it on. gtest runs
    // TearDown even after a failed ASSERT, so the next test does not inherit it.
    void TearDown() override { TPlatform::SetConfig(str("autoslow"), str("0")); }

    // Loads as a texture asked for by name would: alpha follows the file unless told otherwise.
    bool Load(const std::string& name, const std::string& mask = "")
    {
        // With this flag the picture's own content decides whether kFlagAlpha ends up set.
        mData.SetFlag(TTextureData::kFlagAlphaFromFile, true);
        return mData.LoadFile(mPictures.Name(name).get_utf8(), mask.empty() ? "" : mPictures.Name(mask).get_utf8());
    }

    ScratchPictures mPictures;
    TRecordingTextureData mData;
};

TEST_F(TextureDataTest, OptionsSetTheirFlags)
{
    using F = TTextureData::EFlags;
    const std::string opaque = std::string("::") + FRYHAVEN_FIXTURES + "/pictures/rgb16.png";
    // All bits in set must be on and all in clear off. A bit in neither is not checked, as with
    // alpha in the "simple,mipmap" case.
    struct Case {
        std::string name;
        uint32_t set, clear;
    } cases[] = {
        {"pic", F::kFlagAlpha, F::kFlagSlow | F::kFlagMipmap | F::kFlagNoRotate | F::kFlagUVFix},
        {"pic?slow", F::kFlagSlow | F::kFlagAlpha, F::kFlagMipmap},
        {"pic.png?simple,mipmap", F::kFlagSlow | F::kFlagMipmap, 0},
        {"pic?norotate", F::kFlagNoRotate, F::kFlagSlow},
        {"pic?noalpha", 0, F::kFlagAlpha | F::kFlagAlphaFromFile},
        {"pic?mipmap", F::kFlagMipmap, F::kFlagSlow},
    };
    // Flags stay on the object after a load, so each case starts with new data.
    for (const Case& c : cases) {
        TRecordingTextureData data;
        data.SetFlag(TTextureData::kFlagAlphaFromFile, true);
        ASSERT_TRUE(data.LoadFile(mPictures.Name(c.name).get_utf8(), "")) << c.name;
        EXPECT_EQ(data.mFlags & c.set, c.set) << c.name;
        EXPECT_EQ(data.mFlags & c.clear, 0u) << c.name;
        // The name is kept as it was asked for, options included and without an extension added.
        EXPECT_EQ(std::string(data.mName.get_utf8()), std::string(mPictures.Name(c.name).get_utf8()));
        EXPECT_EQ(data.mWidth, 4u);
        EXPECT_EQ(data.mHeight, 2u);
    }

    // An opaque file has no alpha unless the name asks for it.
    TRecordingTextureData plain, forced;
    plain.SetFlag(TTextureData::kFlagAlphaFromFile, true);
    forced.SetFlag(TTextureData::kFlagAlphaFromFile, true);
    ASSERT_TRUE(plain.LoadFile(opaque.c_str(), ""));
    ASSERT_TRUE(forced.LoadFile((opaque + "?alpha").c_str(), ""));
    EXPECT_FALSE(plain.HasFlag(TTextureData::kFlagAlpha));
    EXPECT_TRUE(forced.HasFlag(TTextureData::kFlagAlpha));
    // Asking for alpha by name also clears the follow-the-file flag, so the opaque file cannot
    // switch alpha off again; "noalpha" clears it in the same way.
    EXPECT_FALSE(forced.HasFlag(TTextureData::kFlagAlphaFromFile));
}

TEST_F(TextureDataTest, MaskRedBecomesAlpha)
{
    // The mask's red runs 0, 50, 100, 150 along x.
    mPictures.Png("m.png", 4, 2, MakePixels(4, 2, [](int x, int) { return TColor32(uint8_t(50 * x), 9, 9, 255); }));
    // Both rows carry the same ramp. The file's own alpha of 0x40 is replaced, not multiplied: 50
    // stays 50.
    const std::vector<uint8_t> expected = {0, 50, 100, 150, 0, 50, 100, 150};

    ASSERT_TRUE(Load("pic", "m"));
    EXPECT_EQ(TextureDataAlphaOf(mData.mUploaded), expected);
    // The mask was asked for as "m"; what is stored is the name of the file that was found, with
    // its extension.
    EXPECT_EQ(std::string(mData.mMask.get_utf8()), std::string(mPictures.Name("m.png").get_utf8()));

    // Named in the options: the option is cut from the name, the others stay.
    const std::string pic = mPictures.Name("pic").get_utf8(), mask = mPictures.Name("m").get_utf8();
    // The mask option comes first in one name and last in the other, so cutting it has to take the
    // right comma each time and leave "?mipmap" in both.
    for (const std::string& options : {"?mask=" + mask + ",mipmap", "?mipmap,mask=" + mask}) {
        TRecordingTextureData named;
        ASSERT_TRUE(named.LoadFile((pic + options).c_str(), "")) << options;
        EXPECT_EQ(TextureDataAlphaOf(named.mUploaded), expected);
        // Unlike in Load, no flag is set before this call; a merged mask has to turn alpha on by
        // itself.
        EXPECT_TRUE(named.HasFlag(TTextureData::kFlagAlpha));
        EXPECT_TRUE(named.HasFlag(TTextureData::kFlagMipmap));
        EXPECT_EQ(std::string(named.mName.get_utf8()), pic + "?mipmap");
    }
}

TEST_F(TextureDataTest, JpegTakesAlphaFromItsMaskPng)
{
    mPictures.Jpeg("food.jpg", 4, 2, MakePixels(4, 2, [](int, int) { return TColor32(200, 100, 50, 255); }));
    // The mask's own alpha is the row number, 0 or 1. Reading alpha instead of red would give 0,
    // 0, 0, 0, 1, 1, 1, 1, and red must survive even where the mask is fully transparent.
    mPictures.Png("food.mask.png", 4, 2,
                  MakePixels(4, 2, [](int x, int y) { return TColor32(x < 2 ? 0 : 255, 0, 0, uint8_t(y)); }));
    const std::vector<uint8_t> expected = {0, 0, 255, 255, 0, 0, 255, 255};

    ASSERT_TRUE(Load("food"));
    EXPECT_TRUE(mData.HasFlag(TTextureData::kFlagAlpha));
    EXPECT_EQ(TextureDataAlphaOf(mData.mUploaded), expected);

    // "noalpha" still merges the mask but the texture has no alpha.
    TRecordingTextureData opaque;
    ASSERT_TRUE(opaque.LoadFile((std::string(mPictures.Name("food").get_utf8()) + "?noalpha").c_str(), ""));
    // The flag, not the pixel data, says whether the texture has alpha.
    EXPECT_FALSE(opaque.HasFlag(TTextureData::kFlagAlpha));
    EXPECT_EQ(TextureDataAlphaOf(opaque.mUploaded), expected);
}

TEST_F(TextureDataTest, MaskOfAnotherSizeMergesTheOverlapAndSaysSo)
{
    mPictures.Png("small.png", 2, 1, MakePixels(2, 1, [](int, int) { return TColor32(77, 0, 0, 255); }));
    // The mismatch is logged as an error, yet the load succeeds. A failed ASSERT leaves only the
    // lambda, so the checks after it still run.
    std::string log = RenderLogOf([&] { ASSERT_TRUE(Load("pic", "small")); });
    EXPECT_NE(log.find("ERROR: Attempting to merge two textures that don't have identical dimensions!"), std::string::npos)
        << log;
    // The 2 x 1 mask covers the first two pixels of the top row, which get 77; the other six keep
    // the file's 0x40.
    EXPECT_EQ(TextureDataAlphaOf(mData.mUploaded), (std::vector<uint8_t>{77, 77, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}));
}

TEST_F(TextureDataTest, PicturesOverTheLimitNeedSlow)
{
    // One pixel over the limit of 2048.
    mPictures.Png("wide.png", 2049, 1, MakePixels(2049, 1, [](int, int) { return TColor32(1, 2, 3, 255); }));
    std::string log = RenderLogOf([&] { EXPECT_FALSE(Load("wide")); });
    EXPECT_NE(log.find("ERROR: "), std::string::npos);
    // The size is refused before any pixels are handed over.
    EXPECT_TRUE(mData.mUploaded.empty());

    // Both spellings set the same flag, and a slow texture may exceed the limit.
    for (const char* option : {"?slow", "?simple"}) {
        TRecordingTextureData data;
        ASSERT_TRUE(data.LoadFile((std::string(mPictures.Name("wide").get_utf8()) + option).c_str(), "")) << option;
        EXPECT_TRUE(data.HasFlag(TTextureData::kFlagSlow));
    }
    // With this setting an oversized picture becomes slow without an option in its name.
    TPlatform::SetConfig(str("autoslow"), str("1"));
    TRecordingTextureData automatic;
    ASSERT_TRUE(automatic.LoadFile(mPictures.Name("wide").get_utf8(), ""));
    EXPECT_TRUE(automatic.HasFlag(TTextureData::kFlagSlow));
    // The picture keeps its full width; it is not scaled down to the limit.
    EXPECT_EQ(automatic.mWidth, 2049u);
}

TEST_F(TextureDataTest, FailedLoadsSayWhyAndKeepNothing)
{
    // Both broken files begin with the right signature for their format, so they fail on the data
    // behind it, while the .bmp is a format the loader does not take.
    mPictures.Bytes("broken.png", "\x89PNG\r\n\x1a\n not really");
    mPictures.Bytes("broken.jpg", "\xff\xd8\xff garbage");
    mPictures.Bytes("picture.bmp", "BM");
    // The last two cases pair a good picture with a bad mask: the whole load fails rather than
    // going on without the mask.
    const struct Case {
        const char* name;
        const char* mask;
    } cases[] = {
        {"missing", ""},        {"broken.png", ""}, {"broken.jpg", ""}, {"picture.bmp", ""},
        {"pic", "missingmask"}, {"pic", "broken"},
    };
    for (const Case& c : cases) {
        TRecordingTextureData data;
        const std::string log = RenderLogOf([&] {
            // An empty mask is passed on as an empty string, which means no mask; it is not turned
            // into a file name.
            EXPECT_FALSE(data.LoadFile(mPictures.Name(c.name).get_utf8(), *c.mask ? mPictures.Name(c.mask).get_utf8() : ""))
                << c.name;
        });
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << c.name << " " << c.mask;
        EXPECT_TRUE(data.mUploaded.empty()) << c.name;
    }
}

TEST_F(TextureDataTest, TextureTheBackEndCannotCreateFailsTheLoad)
{
    // The decoded pixels are freed on this path too (the sanitizer build checks for leaks).
    mData.mCanCreate = false;
    // Using the picture as its own mask means two files are decoded before creation fails, so both
    // buffers have to be freed.
    const std::string log = RenderLogOf([&] { EXPECT_FALSE(Load("pic", "pic")); });
    EXPECT_NE(log.find("ERROR: The back end could not create the texture"), std::string::npos) << log;
    // The texture is created before the pixels are handed over, so a refusal leaves nothing
    // uploaded.
    EXPECT_TRUE(mData.mUploaded.empty());
}

TEST_F(TextureDataTest, PvrPicturesCannotLoadHere)
{
    mPictures.Bytes("shiny.pvr", "PVR!");
    // The name has no extension, so the search for a picture has to consider .pvr files to reach
    // this error.
    const std::string log = RenderLogOf([&] { EXPECT_FALSE(Load("shiny")); });
    // The message goes on with a value after "Color = ", so the text is matched only up to there.
    EXPECT_NE(log.find("PVR textures can not be loaded on devices other than iPhone. Color = "), std::string::npos);
}

} // namespace
