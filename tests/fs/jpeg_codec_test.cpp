// JPEG loading into BGRA (colour and gray), saving and loading back, truncated and damaged
// files, and save errors that must come back as false.
#include "fs/jpeg_codec.h"

#include "codec_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

using namespace CV50;
using namespace codec_test;

// Pictures are made in memory, encoded by EzJpegSaveImage or by libjpeg itself, and loaded back
// through the codec; as JPEG is lossy, colours are compared within a tolerance. For the damaged
// cases, SavedJpeg supplies valid bytes that are cut or patched and then offered through
// MemoryResource, with DebugOutputOf catching the messages. JpegPixels owns the loaded buffer and
// frees it in its destructor, also when an ASSERT leaves the test early, so it must not be copied:
// both copies would free the same buffer.
struct JpegPixels {
    unsigned char* data = nullptr;
    int width = 0, height = 0;
    ~JpegPixels() { EzJpegFreeImage(data); }
    bool Load(str const& name) { return EzJpegLoadImage(name, &data, &width, &height); }
};

// A smooth picture (JPEG's good case) in BGRA with a row pitch.
std::vector<uint8_t> Gradient(int width, int height, int pitch)
{
    std::vector<uint8_t> pixels(size_t(pitch) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &pixels[size_t(y) * pitch + x * 4];
            // Dividing by the width keeps the ramp below 255: at width 40 the last column is 39 *
            // 255 / 40 = 248.
            px[0] = uint8_t(x * 255 / width);
            px[1] = uint8_t(y * 255 / height);
            px[2] = uint8_t(128 + (x - y) / 2);
            // JPEG stores no alpha. This odd value makes sure that the 255 expected after loading
            // comes from the loader and not from the source picture.
            px[3] = 0x42;
        }
    return pixels;
}

std::vector<uint8_t> SavedJpeg(int width, int height)
{
    ScratchFile file(".jpg");
    const auto pixels = Gradient(width, height, width * 4);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(EzJpegSaveImage(file.Name(), 0.9f, width, height, width * 4, pixels.data()));
    return ReadBytes(file.Path());
}

TEST(JpegCodec, SavedPicturesLoadBackWithinTolerance)
{
    // Rows are 168 bytes apart but only 160 hold pixels, so a saver that ignored the pitch would
    // shear the picture. Loaded rows are packed, which is why the comparison uses two different
    // strides.
    const int width = 40, height = 24, pitch = 40 * 4 + 8;
    const auto pixels = Gradient(width, height, pitch);
    ScratchFile file(".jpg");
    ASSERT_TRUE(EzJpegSaveImage(file.Name(), 0.95f, width, height, pitch, pixels.data()));

    JpegPixels p;
    ASSERT_TRUE(p.Load(file.Name()));
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* got = p.data + (y * width + x) * 4;
            const uint8_t* want = &pixels[size_t(y) * pitch + x * 4];
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(got[c]) - int(want[c])));
            ASSERT_EQ(got[3], 255) << "alpha at " << x << "," << y;
        }
    EXPECT_LE(worst, 12);
}

TEST(JpegCodec, GrayPicturesLoadAsEqualChannels)
{
    const int width = 16, height = 8;
    // A null buffer tells jpeg_mem_dest to allocate one itself; it belongs to the caller
    // afterwards and is released with free below.
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &encoded, &encodedSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that is set first, and the quality afterwards so
    // that it is not overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[width];
    for (int x = 0; x < width; ++x)
        row[x] = uint8_t(x * 16);
    // The library advances next_scanline with each row written, which ends the loop; all 8 rows
    // are the same ramp from 0 to 240.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    MemoryResource resource("gray.jpg", std::vector<uint8_t>(encoded, encoded + encodedSize));
    std::free(encoded);

    JpegPixels p;
    ASSERT_TRUE(p.Load(resource.Name()));
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* px = p.data + i * 4;
        EXPECT_EQ(px[0], px[1]);
        EXPECT_EQ(px[1], px[2]);
        EXPECT_NEAR(px[0], (i % width) * 16, 8);
        EXPECT_EQ(px[3], 255);
    }
}

TEST(JpegCodec, TruncatedFileLoadsWithWarning)
{
    auto bytes = SavedJpeg(64, 64);
    // Running out of data in the scan is only a warning to libjpeg, which fills in the rest, so
    // the load still succeeds at full size.
    bytes.resize(bytes.size() * 2 / 3);
    MemoryResource resource("truncated.jpg", bytes);
    JpegPixels p;
    const std::string log = DebugOutputOf([&] { EXPECT_TRUE(p.Load(resource.Name())); });
    EXPECT_EQ(p.width, 64);
    EXPECT_NE(log.find("Premature end of JPEG file"), std::string::npos) << log;
}

// The SOF0 marker's height and width fields, set to the given values.
std::vector<uint8_t> WithSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height)
{
    // The bound keeps i + 8, the last byte patched, inside the data. After the marker come two
    // length bytes and one for precision, so height starts at 5 and width at 7; 65000 is written
    // as FD E8.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}

TEST(JpegCodec, DamagedFilesFailCleanly)
{
    const auto good = SavedJpeg(32, 32);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"cut before the frame", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"absurd size", WithSize(good, 65000, 65000)},
    };
    for (auto& c : cases) {
        MemoryResource resource("damaged.jpg", c.bytes);
        // Starts as a non-null address, just as a mark, so the null check below proves that the
        // loader clears the pointer when it fails.
        unsigned char* out = reinterpret_cast<unsigned char*>(&resource);
        int w = 0, h = 0;
        const std::string log = DebugOutputOf([&] { EXPECT_FALSE(EzJpegLoadImage(resource.Name(), &out, &w, &h)) << c.what; });
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << c.what;
    }
}

TEST(JpegCodec, SaveErrorsReturnFalse)
{
    const int size = 256;
    std::vector<uint8_t> noise(size_t(size) * size * 4);
    uint32_t seed = 7;
    for (auto& b : noise)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    ScratchFile file(".jpg");
    DebugOutputOf([&] {
        EXPECT_FALSE(EzJpegSaveImage(file.Name(), 0.5f, size, size, size * 4, nullptr));
        EXPECT_FALSE(EzJpegSaveImage(file.Name(), 0.5f, 0, size, size * 4, noise.data()));
    });
    // A device is no file to save into: refused at its opening with one line, never written.
    const std::string log = DebugOutputOf(
        [&] { EXPECT_FALSE(EzJpegSaveImage(str("::/dev/full"), 1.0f, size, size, size * 4, noise.data())); });
    EXPECT_EQ(log, "ERROR: EzJpegSaveImage '::/dev/full': is a device, not a file\n");
}

} // namespace
