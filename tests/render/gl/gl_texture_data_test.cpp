// The GL texture data under a real context: storage sizes, padded uploads, lock and read
// back, fills, clears, and copies onto the drawing target. GPU and memory ("slow") textures
// run through the same cases where their behaviour is the same.
#include "render/gl/gl_texture_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/gl/gl_headers.h"
#include "support/gl_test_context.h"

using namespace CV50;

namespace {

// Checks texture storage by writing known pixels and comparing what comes back exactly. The usual
// path is Make, then Pattern through FillSurface, then the operation under test, then
// LockedPixels; copies onto the drawing target are read from the screen with ReadPixel instead.
// The copy tests obtain shared textures from GLTestTexture and reach the GL data through
// FromTexture. Blend and colour mask state belongs to the context, so tests that change it put it
// back before going on.
class GLTextureData : public GLTestBase {
protected:
    // A texture of the kind with the given flags, created (not cleared).
    std::unique_ptr<TGLTextureData> Make(uint32_t flags, unsigned width, unsigned height)
    {
        auto data = std::make_unique<TGLTextureData>();
        // The flags have to be in place before CreateTexture, because they decide both the
        // rounding of the internal size and whether a GL texture is made at all.
        data->mFlags = flags;
        EXPECT_TRUE(data->CreateTexture(width, height, false));
        return data;
    }

    // A picture whose every pixel is distinct and has a distinct alpha.
    static std::vector<TColor32> Pattern(unsigned width, unsigned height)
    {
        std::vector<TColor32> pixels(size_t(width) * height);
        // The steps 7 and 5 are odd, so the byte values wrap without repeating within 256 columns
        // or rows. Alpha follows the column only, from 100 up to 199 at the widest picture used
        // here, and so is never 0 or 255: a cleared or forced-opaque pixel can't pass for a copied
        // one.
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                pixels[y * width + x] = TColor32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x + y), uint8_t(100 + x));
        return pixels;
    }

    // Every pixel of the internal size, through a read lock.
    static std::vector<TColor32> LockedPixels(TGLTextureData& data, unsigned* pitchOut = nullptr)
    {
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        EXPECT_TRUE(data.Lock(&pixels, &pitch, TTexture::kLockRead));
        // The pitch counts pixels, not bytes. The copy is taken before Unlock, while the locked
        // pointer is still valid, and includes any padding up to the internal size.
        std::vector<TColor32> copy(pixels, pixels + size_t(pitch) * data.mInternalHeight);
        // Even after a read lock this can change the texture: without the alpha flag, the unlock
        // stores opaque pixels.
        data.Unlock();
        if (pitchOut)
            *pitchOut = pitch;
        return copy;
    }
};

constexpr uint32_t kGLTexAlpha = TTextureData::kFlagAlpha;
// Both kinds carry the alpha flag, since otherwise alpha would be forced to 255 and the exact
// comparisons with Pattern would fail.
constexpr uint32_t kGLTexKinds[] = {kGLTexAlpha, kGLTexAlpha | TTextureData::kFlagSlow};

struct GLTexSizeCase {
    uint32_t flags;
    unsigned width, height, internalWidth, internalHeight;
};

TEST_F(GLTextureData, InternalSizeIsRoundedUpOnlyForMipmaps)
{
    // With mipmaps each side goes up to a power of two on its own, 100 to 128 and 60 to 64. A side
    // that already is one stays, except that 1 becomes 2.
    const GLTexSizeCase cases[] = {
        {0, 100, 60, 100, 60},
        {TTextureData::kFlagMipmap, 100, 60, 128, 64},
        {TTextureData::kFlagMipmap, 1, 1, 2, 2},
        {TTextureData::kFlagMipmap, 64, 32, 64, 32},
        {TTextureData::kFlagSlow, 100, 60, 100, 60},
    };
    for (const auto& c : cases) {
        auto data = Make(c.flags, c.width, c.height);
        EXPECT_EQ(data->mWidth, c.width);
        EXPECT_EQ(data->mHeight, c.height);
        EXPECT_EQ(data->InternalSize(), std::make_pair(c.internalWidth, c.internalHeight)) << c.flags;
        // A slow texture lives in memory only and has no GL name.
        EXPECT_EQ(data->GetGLTexture() != 0, !(c.flags & TTextureData::kFlagSlow));
    }
}

TEST_F(GLTextureData, StorageThatCannotBeMadeFailsWithAnError)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    TGLTextureData gpu, slow;
    slow.mFlags = TTextureData::kFlagSlow;
    ::testing::internal::CaptureStderr();
    // The limit differs between drivers, so it is queried; one pixel over it must fail on any of
    // them.
    EXPECT_FALSE(gpu.CreateTexture(unsigned(maxSize) + 1, 4, false));
    // This asks for 10,000,000,000 pixels, about 40 GB at four bytes each, a count that also
    // doesn't fit in 32 bits.
    EXPECT_FALSE(slow.CreateTexture(100000, 100000, false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. The next check needs a second error on a line of its own.
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u);
    EXPECT_NE(log.find("\nERROR: "), std::string::npos);
}

TEST_F(GLTextureData, UploadIsPaddedWithZerosToTheInternalSize)
{
    auto data = Make(kGLTexAlpha | TTextureData::kFlagMipmap, 100, 60);
    std::vector<TColor32> image = Pattern(100, 60);
    ASSERT_TRUE(data->FillSurface(100, 60, image.data()));
    unsigned pitch = 0;
    const std::vector<TColor32> pixels = LockedPixels(*data, &pitch);
    ASSERT_EQ(pitch, 128u);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 128; ++x) {
            // The two buffers have different row lengths: pixel (0, 1) is index 128 in the locked
            // copy but 100 in the image. Columns 100 to 127 and rows 60 to 63 are padding and must
            // be zero, alpha included.
            const uint32_t expected = x < 100 && y < 60 ? image[y * 100 + x].value : 0;
            ASSERT_EQ(pixels[y * 128 + x].value, expected) << x << "," << y;
        }
}

TEST_F(GLTextureData, UploadLocksAndReadsBackForBothKinds)
{
    for (uint32_t flags : kGLTexKinds) {
        auto data = Make(flags, 5, 3);
        std::vector<TColor32> image = Pattern(5, 3);
        ASSERT_TRUE(data->FillSurface(5, 3, image.data()));
        unsigned pitch = 0;
        const std::vector<TColor32> pixels = LockedPixels(*data, &pitch);
        // An odd width shows that rows are not padded without mipmaps, which lets the loop below
        // use one index for both buffers.
        EXPECT_EQ(pitch, 5u);
        for (size_t i = 0; i < image.size(); ++i)
            ASSERT_EQ(pixels[i].value, image[i].value) << "flags " << flags << " pixel " << i;
    }
}

TEST_F(GLTextureData, WritesThroughALockReachTheTexture)
{
    for (uint32_t flags : kGLTexKinds) {
        auto data = Make(flags, 4, 4);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        ASSERT_TRUE(data->Lock(&pixels, &pitch, TTexture::kLockWrite));
        for (unsigned i = 0; i < 16; ++i)
            pixels[i] = TColor32(uint8_t(i), 2, 3, uint8_t(10 * i));
        data->Unlock();
        const std::vector<TColor32> back = LockedPixels(*data);
        for (unsigned i = 0; i < 16; ++i)
            ASSERT_EQ(back[i].value, TColor32(uint8_t(i), 2, 3, uint8_t(10 * i)).value) << flags;
    }
}

TEST_F(GLTextureData, WriteOnlyLockDoesNotReadBack)
{
    auto data = Make(kGLTexAlpha, 2, 2);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // This first lock and its unlock leave the 9s both in the kept buffer and in the texture.
    ASSERT_TRUE(data->Lock(&pixels, &pitch, TTexture::kLockReadWrite));
    std::fill(pixels, pixels + 4, TColor32(9, 9, 9, 9));
    data->Unlock();
    data->FillRect(0, 0, 2, 2, TColor(1, 1, 1, 1)); // changes the texture, not the kept buffer
    ASSERT_TRUE(data->Lock(&pixels, &pitch, TTexture::kLockWrite));
    // A read back would show the white of the fill, 255 in each channel. Code that takes a
    // write-only lock therefore can't rely on seeing the texture's current pixels.
    EXPECT_EQ(pixels[0].value, TColor32(9, 9, 9, 9).value);
    data->Unlock();
}

TEST_F(GLTextureData, UnlockWithoutAlphaMakesEveryPixelOpaque)
{
    for (uint32_t flags : {0u, unsigned(TTextureData::kFlagSlow)}) {
        auto data = Make(flags, 3, 2);
        std::vector<TColor32> image = Pattern(3, 2);
        data->FillSurface(3, 2, image.data());
        LockedPixels(*data); // the unlock writes the opaque pixels back
        const std::vector<TColor32> back = LockedPixels(*data);
        for (size_t i = 0; i < image.size(); ++i) {
            // Only alpha is replaced, here 100 to 102 by 255; the colour channels must survive the
            // round trip.
            TColor32 opaque = image[i];
            opaque.SetAlpha(255);
            ASSERT_EQ(back[i].value, opaque.value) << flags;
        }
    }
}

TEST_F(GLTextureData, LockRefusesNullOutputs)
{
    auto data = Make(kGLTexAlpha, 2, 2);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(data->Lock(nullptr, &pitch, TTexture::kLockRead));
    EXPECT_FALSE(data->Lock(&pixels, nullptr, TTexture::kLockRead));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR: Called Lock() with NULL data or pitch."),
              std::string::npos);
}

TEST_F(GLTextureData, ClearMakesEveryPixelTransparentBlack)
{
    for (uint32_t flags : kGLTexKinds) {
        auto data = Make(flags, 6, 4);
        std::vector<TColor32> image = Pattern(6, 4);
        data->FillSurface(6, 4, image.data());
        data->Clear();
        // The whole value is compared, so alpha has to be 0 as well as the colours.
        for (TColor32 p : LockedPixels(*data))
            ASSERT_EQ(p.value, 0u) << flags;
        // Created with clear: the same.
        auto cleared = std::make_unique<TGLTextureData>();
        cleared->mFlags = flags;
        ASSERT_TRUE(cleared->CreateTexture(3, 3, true));
        for (TColor32 p : LockedPixels(*cleared))
            ASSERT_EQ(p.value, 0u) << flags;
    }
}

struct GLTexFillCase {
    const char* name;
    TRect rect;
    TRect expected; // filled pixels of an 8 x 6 texture; empty: nothing
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes.
void PrintTo(const GLTexFillCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rectangles are left, top, right, bottom, with right and bottom excluded: (1, 2, 4, 5) covers
// columns 1 to 3 and rows 2 to 4, nine pixels. Swapped edges are put in order, not treated as
// empty. An expected rectangle of zeros matches no pixel.
const GLTexFillCase kGLTexFillCases[] = {
    {"Inside", {1, 2, 4, 5}, {1, 2, 4, 5}},
    {"ClippedToTheImage", {-3, 4, 20, 20}, {0, 4, 8, 6}},
    {"Inverted", {4, 5, 1, 2}, {1, 2, 4, 5}},
    {"EntirelyOutside", {9, 0, 12, 3}, {0, 0, 0, 0}},
    {"Empty", {2, 2, 2, 5}, {0, 0, 0, 0}},
};

class GLTextureDataFill : public GLTextureData, public ::testing::WithParamInterface<GLTexFillCase> {};

TEST_P(GLTextureDataFill, FillsOnlyTheClippedRectangle)
{
    const GLTexFillCase& c = GetParam();
    for (uint32_t flags : kGLTexKinds) {
        auto data = Make(flags, 8, 6);
        std::vector<TColor32> image = Pattern(8, 6);
        data->FillSurface(8, 6, image.data());
        // The colour scales to bytes as 0.2 * 255 = 51, 102 and 153. Its alpha of 0 must be stored
        // as it is, so a fill that blended would leave the old picture and fail.
        data->FillRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, TColor(0.2f, 0.4f, 0.6f, 0.0f));
        const std::vector<TColor32> back = LockedPixels(*data);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                                    y < c.expected.bottom;
                ASSERT_EQ(back[y * 8 + x].value, (inside ? TColor32(51, 102, 153, 0) : image[y * 8 + x]).value)
                    << "flags " << flags << " at " << x << "," << y;
            }
    }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rects, GLTextureDataFill, ::testing::ValuesIn(kGLTexFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLTextureData, FillWithoutAlphaIsOpaque)
{
    auto data = Make(TTextureData::kFlagSlow, 2, 2);
    data->FillRect(0, 0, 2, 2, TColor(1, 0, 0, 0.25f));
    // LockedPixels copies before it unlocks, so the alpha of 255 is already there without an
    // earlier unlock, in place of the 0.25 asked for.
    EXPECT_EQ(LockedPixels(*data)[3].value, TColor32(255, 0, 0, 255).value);
}

// Copies onto the drawing target (no target texture) land at (x, y) of the screen, upright.
TEST_F(GLTextureData, CopyToTheCurrentTargetDrawsTheSourceRectangleUpright)
{
    for (uint32_t flags : kGLTexKinds) {
        auto data = Make(flags, 8, 6);
        std::vector<TColor32> image = Pattern(8, 6);
        for (TColor32& p : image)
            p.SetAlpha(255);
        data->FillSurface(8, 6, image.data());
        glEnable(GL_BLEND); // the copy replaces pixels all the same
        // These factors keep the destination and drop the source, so a copy that left blending
        // active would draw nothing.
        glBlendFunc(GL_ZERO, GL_ONE);
        const TColor32 background(0, 0, 0, 255);
        GL().Clear(background);
        const TRect source(2, 1, 7, 5);
        data->CopyPixels(10, 20, &source, nullptr);
        for (int y = 0; y < GL().Height(); ++y)
            for (int x = 0; x < GL().Width(); ++x) {
                const bool inside = x >= 10 && x < 15 && y >= 20 && y < 24;
                // Undoes the move from source (2, 1) to screen (10, 20): screen (10, 20) must show
                // image index 1 * 8 + 2 = 10. Green changes with the row, so a vertically flipped
                // copy fails.
                const TColor32 expected = inside ? image[(y - 20 + 1) * 8 + (x - 10 + 2)] : background;
                ASSERT_EQ(GL().ReadPixel(x, y).value, expected.value) << "flags " << flags << " at " << x << "," << y;
            }
        // The copy has to hand back the blend switch as it found it.
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        glDisable(GL_BLEND);
    }
}

TEST_F(GLTextureData, SlowCopyToTheTargetSkipsWhatLiesOffTheTopLeft)
{
    auto data = Make(kGLTexAlpha | TTextureData::kFlagSlow, 8, 6);
    std::vector<TColor32> image = Pattern(8, 6);
    data->FillSurface(8, 6, image.data());
    GL().Clear(TColor32(0, 0, 0, 255));
    // A null rectangle copies the whole picture. Three columns and two rows fall off the screen,
    // so source (3, 2) lands at (0, 0) and the last pixel, (7, 5), at (4, 3). Column 5 lies past
    // the copy and keeps the background.
    data->CopyPixels(-3, -2, nullptr, nullptr);
    EXPECT_EQ(GL().ReadPixel(0, 0).value, image[2 * 8 + 3].value);
    EXPECT_EQ(GL().ReadPixel(4, 3).value, image[5 * 8 + 7].value);
    EXPECT_EQ(GL().ReadPixel(5, 0).value, 0xFF000000u);
}

} // namespace

namespace {

TEST_F(GLTextureData, MipmappedUploadBuildsTheChain)
{
    auto data = Make(kGLTexAlpha | TTextureData::kFlagMipmap, 100, 60);
    std::vector<TColor32> image(100 * 60, TColor32(10, 20, 30, 255));
    data->FillSurface(100, 60, image.data());
    glBindTexture(GL_TEXTURE_2D, data->GetGLTexture());
    GLint width = 0, height = 0;
    // The internal size is 128 x 64, and halving 128 seven times gives 1, so level 7 is the last;
    // the height reaches 1 at level 6 and stays there. A level that was never built would report
    // 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 7, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

struct GLTexCopyCase {
    const char* name;
    bool sourceSlow, targetSlow;
    bool honoursMask; // a GPU texture read back into memory writes every channel
};

void PrintTo(const GLTexCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Even a copy between two memory textures has to follow the current GL colour mask; only the read
// back from GPU to memory ignores it.
const GLTexCopyCase kGLTexCopyCases[] = {
    {"GpuToGpu", false, false, true},
    {"GpuToSlow", false, true, false},
    {"SlowToGpu", true, false, true},
    {"SlowToSlow", true, true, true},
};

class GLTextureDataCopy : public GLTextureData, public ::testing::WithParamInterface<GLTexCopyCase> {};

// A 6 x 4 source copied from the rectangle (3, 1, 9, 6), which runs past its right and bottom
// edges, to (2, 3) of an 8 x 8 target: pixels whose source lies outside keep their value.
TEST_P(GLTextureDataCopy, CopiesTheRectangleAndLeavesTheRestAlone)
{
    const GLTexCopyCase& c = GetParam();
    const std::vector<TColor32> image = Pattern(6, 4);
    const TColor32 background(1, 2, 3, 4);
    for (bool alphaWrite : {true, false}) {
        SCOPED_TRACE(alphaWrite ? "all channels" : "alpha write off");
        std::shared_ptr<TTexture> source = GLTestTexture(6, 4, c.sourceSlow, image);
        std::shared_ptr<TTexture> target = GLTestTexture(8, 8, c.targetSlow, std::vector<TColor32>(64, background));
        ASSERT_TRUE(source && target);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alphaWrite);
        const TRect rect(3, 1, 9, 6);
        TGLTextureData::FromTexture(source)->CopyPixels(2, 3, &rect, target);
        // The mask is context state and would otherwise carry over into later uploads, clears and
        // tests.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        const std::vector<TColor32> back = LockedPixels(*TGLTextureData::FromTexture(target));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Maps a target pixel back to its source: (2, 3) comes from (3, 1). Only columns 2
                // to 4 and rows 3 to 5 have a source inside the 6 x 4 picture, so nine pixels
                // change. The lower bounds on x and y already keep sx and sy from going negative.
                const int sx = x - 2 + 3, sy = y - 3 + 1;
                TColor32 expected = background;
                if (x >= 2 && y >= 3 && sx < 6 && sy < 4) {
                    expected = image[sy * 6 + sx];
                    if (!alphaWrite && c.honoursMask)
                        expected.SetAlpha(background.Alpha());
                }
                ASSERT_EQ(GLTestHex(back[y * 8 + x]), GLTestHex(expected)) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GLTextureDataCopy, ::testing::ValuesIn(kGLTexCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLTextureData, CopyOntoItselfReadsTheSourceBeforeWriting)
{
    for (uint32_t flags : kGLTexKinds) {
        const std::vector<TColor32> image = Pattern(6, 1);
        std::shared_ptr<TTexture> texture = GLTestTexture(6, 1, flags & TTextureData::kFlagSlow, image);
        const TRect rect(0, 0, 4, 1);
        TGLTextureData::FromTexture(texture)->CopyPixels(2, 0, &rect, texture);
        const std::vector<TColor32> back = LockedPixels(*TGLTextureData::FromTexture(texture));
        // Pixels 0 to 3 move to 2 to 5, overlapping their source. Copying in place from left to
        // right would reread pixels already overwritten and end in 0, 1, 0, 1, 0, 1.
        const int from[6] = {0, 1, 0, 1, 2, 3};
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(back[x].value, image[from[x]].value) << flags << " at " << x;
    }
}

TEST_F(GLTextureData, OnlySurfaceTexturesHaveGLData)
{
    // FromTexture answers null both for no texture and for one without GL data, so a caller that
    // may hold either must check the result before using it.
    EXPECT_EQ(TGLTextureData::FromTexture(nullptr), nullptr);
    EXPECT_EQ(TGLTextureData::FromTexture(GetInvalidTexture()), nullptr);
    EXPECT_NE(TGLTextureData::FromTexture(GLTestTexture(1, 1, false, {})), nullptr);
}

} // namespace
