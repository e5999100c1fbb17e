// PNG loading into BGRA for each colour type (and measuring from the header alone), saving and
// loading back, and damaged files.
#include "fs/png_codec.h"

#include "codec_test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>

namespace {

using namespace CV50;
using namespace codec_test;

// Fixture files cover the colour types and interlacing, and noise made here covers saving; PNG is
// lossless, so pixels are compared byte for byte. The damaged cases are cuts of a freshly saved
// file or a hand-built header, offered through MemoryResource both to the full load and to
// EzPngReadSize, which must agree with it on size and alpha where both succeed. PngPixels owns the
// loaded buffer and frees it in its destructor, so it must not be copied.
struct PngPixels {
    unsigned char* data = nullptr;
    int width = 0, height = 0, hasAlpha = -1;
    ~PngPixels() { EzPngFreeImage(data); }
    bool Load(str const& name)
    {
        unsigned long unused = 0;
        return EzPngLoadImage(name, &data, &width, &height, &unused, &hasAlpha);
    }
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(data, data + size_t(width) * height * 4); }
};

// The bgra field lists width * height * 4 bytes in blue, green, red, alpha order, so opaque red is
// 0, 0, 255, 255.
struct PngCase {
    const char* file;
    int width, height, hasAlpha;
    std::vector<uint8_t> bgra;
};

TEST(PngCodec, LoadsEveryColourTypeAsBgra)
{
    const PngCase cases[] = {
        {"rgb16.png", 2, 1, 0, {0x9A, 0x56, 0x12, 255, 0x80, 0x00, 0xFF, 255}},
        {"palette.png", 3, 1, 0, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
        {"palette_trns.png", 3, 1, 1, {0, 0, 255, 0, 0, 255, 0, 128, 255, 0, 0, 255}},
        {"gray_alpha.png", 2, 1, 1, {10, 10, 10, 20, 200, 200, 200, 255}},
        // A transparency colour stays in the pixels but is not reported as alpha.
        {"gray_trns.png", 2, 1, 0, {10, 10, 10, 0, 200, 200, 200, 255}},
    };
    for (const auto& c : cases) {
        PngPixels p;
        ASSERT_TRUE(p.Load(str(("::" + FixturePath(std::string("pictures/") + c.file)).c_str()))) << c.file;
        EXPECT_EQ(p.width, c.width) << c.file;
        EXPECT_EQ(p.height, c.height) << c.file;
        EXPECT_EQ(p.hasAlpha, c.hasAlpha) << c.file;
        EXPECT_EQ(p.Bytes(), c.bgra) << c.file;
        // The header alone tells the same size and alpha.
        int width = 0, height = 0, hasAlpha = -1;
        EXPECT_TRUE(EzPngReadSize(str(("::" + FixturePath(std::string("pictures/") + c.file)).c_str()), &width,
                                  &height, &hasAlpha))
            << c.file;
        // Comparing the three values as one vector shows them all together when one differs.
        EXPECT_EQ(std::vector<int>({width, height, hasAlpha}), std::vector<int>({c.width, c.height, c.hasAlpha}))
            << c.file;
    }
}

TEST(PngCodec, LoadsInterlacedPictures)
{
    PngPixels p;
    ASSERT_TRUE(p.Load(str(("::" + FixturePath("pictures/interlaced.png")).c_str())));
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const unsigned char* px = p.data + (y * 5 + x) * 4;
            // Green and red together identify the row and column, so a pixel that an interlace
            // pass puts in the wrong place is noticed. At x 3, y 2 the expected bytes are 5, 80,
            // 120, 252.
            EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{x + y, y * 40, x * 40, 255 - x})) << x << "," << y;
        }
}

// Noise, so that the compressed file is about as large as the pixels.
std::vector<uint8_t> TestPicture(int width, int height, int pitch)
{
    // Padding past width * 4 keeps 0xCD, since the noise loop below fills only the pixel bytes of
    // each row.
    std::vector<uint8_t> pixels(size_t(pitch) * height, 0xCD);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x) {
            seed = seed * 1664525u + 1013904223u;
            pixels[size_t(y) * pitch + x] = uint8_t(seed >> 24);
        }
    return pixels;
}

TEST(PngCodec, SavedPicturesLoadBackEqual)
{
    // Rows are 40 bytes apart with 28 bytes of pixels; the loaded picture has no padding, so rows
    // are compared one at a time.
    const int width = 7, height = 5, pitch = 7 * 4 + 12;
    const auto pixels = TestPicture(width, height, pitch);
    ScratchFile file(".png");
    ASSERT_TRUE(EzPngSaveImage(file.Name(), 0.5f, width, height, pitch, pixels.data()));

    PngPixels p;
    ASSERT_TRUE(p.Load(file.Name()));
    // The second call passes in a pointer that still refers to the first buffer, and the checks
    // below look at its result.
    ASSERT_TRUE(p.Load(file.Name())) << "loading over an earlier buffer";
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    EXPECT_EQ(p.hasAlpha, 1);
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(0, std::memcmp(p.data + y * width * 4, pixels.data() + y * pitch, size_t(width) * 4)) << "row " << y;
}

// A PNG header declaring the given size (with a valid checksum), then nothing else.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height)
{
    // The 8 signature bytes are followed by the chunk length, 13, and the chunk type.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // After the two big-endian sizes come bit depth 8, colour type 6 (RGB with alpha), then
    // compression, filter and interlace, all 0.
    const uint8_t fields[13] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                                uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                                8, 6, 0, 0, 0};
    png.insert(png.end(), fields, fields + 13);
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes, starting
    // at 8 + 4 = 12. Were it wrong, the file could be refused for that and the size would go
    // untested.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(uint8_t(crc >> shift));
    return png;
}

TEST(PngCodec, DamagedFilesFailCleanly)
{
    const int width = 7, height = 5;
    const auto pixels = TestPicture(width, height, width * 4);
    ScratchFile file(".png");
    ASSERT_TRUE(EzPngSaveImage(file.Name(), 0, width, height, width * 4, pixels.data()));
    const auto good = ReadBytes(file.Path());
    // Keeps the cuts below inside the file, both the 20 bytes from the front and the 20 taken off
    // the end.
    ASSERT_GT(good.size(), 40u);

    // Taking 20 bytes off the end removes the 12-byte end chunk and 8 bytes before it. At 60000 by
    // 60000 the pixels alone would need 14.4 billion bytes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the picture data", std::vector<uint8_t>(good.begin(), good.end() - 20)},
        {"absurd size", PngHeaderOnly(60000, 60000)},
    };
    for (auto& c : cases) {
        MemoryResource resource("damaged.png", c.bytes);
        unsigned char* out = nullptr;
        int w = 0, h = 0;
        unsigned long unused = 0;
        const std::string log = DebugOutputOf([&] {
            EXPECT_FALSE(EzPngLoadImage(resource.Name(), &out, &w, &h, &unused, nullptr)) << c.what;
        });
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << c.what;
        // A file cut in its pixels still has its whole header; the others fail to be measured too.
        const bool headerWhole = std::strcmp(c.what, "cut in the picture data") == 0;
        const std::string sizeLog = DebugOutputOf([&] {
            EXPECT_EQ(EzPngReadSize(resource.Name(), &w, &h, nullptr), headerWhole) << c.what;
        });
        // Holds in both directions: no error line when the header can be measured, and at least
        // one when it can't.
        EXPECT_EQ(sizeLog.find("ERROR: ") == std::string::npos, headerWhole) << c.what;
    }
}

TEST(PngCodec, SaveReportsFailures)
{
    const auto pixels = TestPicture(64, 64, 64 * 4);
    ScratchFile file(".png");
    DebugOutputOf([&] {
        EXPECT_FALSE(EzPngSaveImage(file.Name(), 0, 64, 64, 64 * 4, nullptr));
        // A row of 64 pixels needs 256 bytes, so with a pitch of 10 the rows would overlap.
        EXPECT_FALSE(EzPngSaveImage(file.Name(), 0, 64, 64, 10, pixels.data())) << "pitch shorter than a row";
    });
    // A device is no file to save into: refused at its opening with one line, never written.
    const auto big = TestPicture(512, 512, 512 * 4);
    const std::string log =
        DebugOutputOf([&] { EXPECT_FALSE(EzPngSaveImage(str("::/dev/full"), 0, 512, 512, 512 * 4, big.data())); });
    // Comparing the whole log, not searching in it, also rules out any second message.
    EXPECT_EQ(log, "ERROR: EzPngSaveImage '::/dev/full': is a device, not a file\n");
}

} // namespace
