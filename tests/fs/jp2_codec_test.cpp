// JPEG-2000 loading into BGRA from JP2 files and J2K code streams written by OpenJPEG here:
// gray, RGB, RGB with alpha, YCbCr and signed samples, damaged input and hostile headers.
#include "fs/jp2_codec.h"

#include "codec_test_files.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <functional>

namespace {

using namespace CV50;
using namespace codec_test;

// A small formula defines each sample of a 9 by 6 picture, so the tests can encode it losslessly
// with OpenJPEG, load it with EzJp2LoadImage and compute the expected bytes from the same formula.
// For bad input, a file written here is read back as bytes, edited or cut, and offered to the
// loader through MemoryResource. DebugOutputOf collects what the loader logs, which shows the
// reason for a refusal and not just the refusal. Pixels that the loader hands out go back through
// EzJp2FreeImage.
constexpr int kJp2Width = 9, kJp2Height = 6;

// Components lie 60 apart, so swapped channels show up as wrong values, and the modulo keeps every
// sample within 8 bits. Component 2 at x 8, y 5 gives 200 + 200 + 120 = 520, stored as 8.
int Jp2Sample(int component, int x, int y)
{
    return (x * 25 + y * 40 + component * 60) % 256;
}

using Jp2SampleFunction = std::function<int(int component, int x, int y)>;

// Writes a lossless picture whose component c holds sample(c, x, y).
bool WriteJpeg2000(const std::string& path, OPJ_CODEC_FORMAT format, int components, OPJ_COLOR_SPACE space,
                   const Jp2SampleFunction& sample = Jp2Sample, bool sgnd = false)
{
    std::vector<opj_image_cmptparm_t> parameters(static_cast<size_t>(components));
    for (auto& p : parameters) {
        p = {};
        // A step of 1 both ways means no subsampling: every component has the full 9 by 6 samples,
        // which the fill loop below relies on.
        p.dx = p.dy = 1;
        p.w = kJp2Width;
        p.h = kJp2Height;
        p.prec = 8;
        // Signed 8-bit samples run from -128 to 127 instead of 0 to 255, so the sample function
        // must stay in the range that fits this flag.
        p.sgnd = sgnd ? 1 : 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(components), parameters.data(), space);
    if (!image)
        return false;
    // Creating the image sizes only its components. The encoder takes the picture's area from
    // these corners, so they must be set before the setup.
    image->x1 = kJp2Width;
    image->y1 = kJp2Height;
    for (int c = 0; c < components; ++c)
        for (int y = 0; y < kJp2Height; ++y)
            for (int x = 0; x < kJp2Width; ++x)
                image->comps[c].data[y * kJp2Width + x] = sample(c, x, y);

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    // The colour transform works on the first three components, so it needs at least that many; a
    // fourth, the alpha, is left out of it. In lossless mode it is reversible and the samples come
    // back exactly.
    settings.tcp_mct = components >= 3 ? 1 : 0;
    settings.numresolution = 2; // a tiny picture has room for few resolution levels
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    opj_codec_t* codec = opj_create_compress(format);
    // OPJ_FALSE opens the file for writing.
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // The order is the library's: setup, start, encode, end. The chain stops at the first failure,
    // so a null codec or stream is never passed on, and the cleanup below runs either way.
    const bool ok = codec && stream && opj_setup_encoder(codec, &settings, image) &&
                    opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    // Destroying the stream closes the file, so its bytes are complete on disk before a caller
    // reads them.
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

// The component count decides the layout: 1 or 2 mean gray with an optional alpha in second place,
// 3 or 4 mean colour with an optional alpha in fourth place.
struct Jp2Case {
    const char* what;
    OPJ_CODEC_FORMAT format;
    int components;
    OPJ_COLOR_SPACE space;
    int expectedAlpha; // has-alpha after the load; the caller's 7 stays for gray without alpha
};

TEST(Jp2Codec, LoadsComponentsAsBgra)
{
    const Jp2Case cases[] = {
        {"RGB JP2", OPJ_CODEC_JP2, 3, OPJ_CLRSPC_SRGB, 0},
        {"RGBA JP2", OPJ_CODEC_JP2, 4, OPJ_CLRSPC_SRGB, 1},
        {"RGB code stream", OPJ_CODEC_J2K, 3, OPJ_CLRSPC_SRGB, 0},
        {"gray JP2", OPJ_CODEC_JP2, 1, OPJ_CLRSPC_GRAY, 7},
        {"gray with alpha JP2", OPJ_CODEC_JP2, 2, OPJ_CLRSPC_GRAY, 1},
    };
    for (const auto& c : cases) {
        ScratchFile file(c.format == OPJ_CODEC_JP2 ? ".jp2" : ".j2k");
        ASSERT_TRUE(WriteJpeg2000(file.Path(), c.format, c.components, c.space)) << c.what;
        unsigned char* pixels = nullptr;
        // The 7 is neither of the loader's answers, so it shows whether the loader wrote the flag
        // at all.
        int width = 0, height = 0, hasAlpha = 7;
        ASSERT_TRUE(EzJp2LoadImage(file.Name(), &pixels, &width, &height, &hasAlpha)) << c.what;
        ASSERT_EQ(width, kJp2Width) << c.what;
        ASSERT_EQ(height, kJp2Height) << c.what;
        EXPECT_EQ(hasAlpha, c.expectedAlpha) << c.what;
        const bool gray = c.components <= 2;
        const int alphaComponent = gray ? 1 : 3;
        for (int y = 0; y < kJp2Height; ++y)
            for (int x = 0; x < kJp2Width; ++x) {
                const unsigned char* px = pixels + (y * kJp2Width + x) * 4;
                // Component 0 is red and comes third in BGRA; gray repeats component 0 in all
                // three. For the RGBA row, the pixel at 1,1 is expected as 185, 125, 65, 245.
                const int b = Jp2Sample(gray ? 0 : 2, x, y), g = Jp2Sample(gray ? 0 : 1, x, y), r = Jp2Sample(0, x, y);
                // With 3 components there is no component 3, so alpha must be filled in as 255;
                // with 2, component 1 supplies it.
                const int a = c.components > alphaComponent ? Jp2Sample(alphaComponent, x, y) : 255;
                EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{b, g, r, a})) << c.what << " at " << x << "," << y;
            }
        EzJp2FreeImage(pixels);
    }
}

// Loads a picture written here and returns its BGRA bytes.
std::vector<int> Jp2Load(const CV50::str& name)
{
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, hasAlpha = 0;
    // A failed load gives an empty vector, which the callers catch by asserting the size before
    // they index into it.
    if (!EzJp2LoadImage(name, &pixels, &width, &height, &hasAlpha))
        return {};
    std::vector<int> bytes(pixels, pixels + width * height * 4);
    EzJp2FreeImage(pixels);
    return bytes;
}

// YCbCr pictures come out as RGB; signed samples are moved up by half their range.
TEST(Jp2Codec, ConvertsYccAndSignedSamples)
{
    // Y, Cb, Cr per pixel: a gray, a red and a blue.
    const int ycc[3][3] = {{128, 128, 128}, {76, 85, 255}, {29, 255, 107}};
    // The rows match those of ycc. For the red one, R is 76 + 1.402 * (255 - 128), about 254,
    // while G and B land near 0, hence the tolerance of 2 below.
    const int rgb[3][3] = {{128, 128, 128}, {255, 0, 0}, {0, 0, 255}};
    ScratchFile yccFile(".jp2");
    ASSERT_TRUE(WriteJpeg2000(yccFile.Path(), OPJ_CODEC_JP2, 3, OPJ_CLRSPC_SYCC,
                              [&](int c, int x, int) { return ycc[x % 3][c]; }));
    const std::vector<int> pixels = Jp2Load(yccFile.Name());
    ASSERT_EQ(pixels.size(), size_t(kJp2Width * kJp2Height * 4));
    // The written pattern repeats every three columns, so the first three pixels of the top row
    // cover each colour once.
    for (int x = 0; x < 3; ++x) {
        const int* px = pixels.data() + x * 4;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(px[channel], rgb[x][2 - channel], 2) << "pixel " << x << " channel " << channel;
        EXPECT_EQ(px[3], 255);
    }

    ScratchFile signedFile(".j2k");
    // The samples run from -128 at the origin to 240 - 128 + 5 = 117 in the far corner, inside the
    // signed range. Adding 128 on loading gives x * 30 + y, at most 245.
    ASSERT_TRUE(WriteJpeg2000(signedFile.Path(), OPJ_CODEC_J2K, 1, OPJ_CLRSPC_GRAY,
                              [](int, int x, int y) { return x * 30 - 128 + y; }, true));
    const std::vector<int> gray = Jp2Load(signedFile.Name());
    ASSERT_EQ(gray.size(), size_t(kJp2Width * kJp2Height * 4));
    for (int y = 0; y < kJp2Height; ++y)
        for (int x = 0; x < kJp2Width; ++x)
            EXPECT_EQ(gray[(y * kJp2Width + x) * 4], x * 30 + y) << x << "," << y;
}

// A header that announces a picture far beyond any of the game's is refused before decoding.
TEST(Jp2Codec, HugeHeadersAreRefusedBeforeDecoding)
{
    const std::vector<uint8_t> hostile = ReadBytes(FRYHAVEN_FIXTURES "/pictures/huge-header.j2k");
    // An empty resource would be refused as well, so the fixture must be known to hold data before
    // its refusal means anything.
    ASSERT_FALSE(hostile.empty());
    MemoryResource resource("huge.j2k", hostile);
    unsigned char* out = nullptr;
    int w = 0, h = 0, alpha = 0;
    const std::string log = DebugOutputOf([&] { EXPECT_FALSE(EzJp2LoadImage(resource.Name(), &out, &w, &h, &alpha)); });
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(log.find("picture size out of range"), std::string::npos) << log;
}

// Fills the field from its last byte backwards, taking the low byte each time: 8193 in 4 bytes
// becomes 00 00 20 01. The caller must keep at + count within the vector.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[at + size_t(i)] = uint8_t(value);
}

// The size marker is judged before the decoder reads the header (which sets up every tile), in
// a code stream and inside a JP2 file's code stream box alike; a marker that is missing or cut
// fails as well.
TEST(Jp2Codec, SizeMarkersAskingTooMuchAreRefused)
{
    struct Edit {
        // Offsets 8 and 12 are the picture's width and height, 24 and 28 those of a tile, and 40
        // the two-byte component count.
        size_t at; // from the start of the code stream
        uint32_t value;
        int count;
    };
    // Tiles are counted per axis: 256 / 8 = 32 each way makes 1024, and 8200 / 8 by 1 makes 1025,
    // just over the limit. The 8193 row raises the tile height too, so there is still one tile and
    // only the height is at fault.
    const struct Case {
        const char* what;
        std::vector<Edit> edits;
        size_t cutAt; // bytes of the code stream kept, 0 for all
        const char* message; // nullptr: the picture loads
    } cases[] = {
        {"as written", {}, 0, nullptr},
        {"1024 tiles", {{8, 256, 4}, {12, 256, 4}, {24, 8, 4}, {28, 8, 4}}, 0, nullptr},
        {"1025 tiles", {{8, 8200, 4}, {12, 8, 4}, {24, 8, 4}, {28, 8, 4}}, 0, "picture size out of range"},
        {"65536 tiles of one pixel", {{8, 256, 4}, {12, 256, 4}, {24, 1, 4}, {28, 1, 4}}, 0, "picture size out of range"},
        {"8193 pixels high", {{12, 8193, 4}, {28, 8193, 4}}, 0, "picture size out of range"},
        {"five components", {{40, 5, 2}}, 0, "picture size out of range"},
        {"cut in the size marker", {}, 41, "the code stream's size marker is missing or cut"},
    };
    for (const OPJ_CODEC_FORMAT format : {OPJ_CODEC_J2K, OPJ_CODEC_JP2}) {
        ScratchFile file(format == OPJ_CODEC_JP2 ? ".jp2" : ".j2k");
        ASSERT_TRUE(WriteJpeg2000(file.Path(), format, 1, OPJ_CLRSPC_GRAY));
        const std::vector<uint8_t> good = ReadBytes(file.Path());
        // A code stream opens with its start marker FF4F, directly followed by the size marker
        // FF51. Finding the pair makes the offsets work for JP2 too, where boxes come first; if it
        // is not found, the search yields the file size and the assertion stops the test.
        const uint8_t siz[] = {0xFF, 0x4F, 0xFF, 0x51};
        const size_t stream = size_t(std::search(good.begin(), good.end(), siz, siz + 4) - good.begin());
        ASSERT_LT(stream, good.size());
        for (const Case& c : cases) {
            // Each case starts from an unedited copy, so edits don't add up.
            std::vector<uint8_t> bytes = good;
            for (const Edit& edit : c.edits)
                PutBigEndian(bytes, stream + edit.at, edit.value, edit.count);
            if (c.cutAt)
                bytes.resize(stream + c.cutAt);
            MemoryResource resource(format == OPJ_CODEC_JP2 ? "edited.jp2" : "edited.j2k", bytes);
            unsigned char* out = nullptr;
            int w = 0, h = 0, alpha = 0;
            bool loaded = false;
            const std::string log =
                DebugOutputOf([&] { loaded = EzJp2LoadImage(resource.Name(), &out, &w, &h, &alpha); });
            EzJp2FreeImage(out);
            if (!c.message) {
                // Here only the size check has to stay silent. The 1024-tile header announces more
                // tiles than the data behind it holds, so the result of the load is not looked at.
                EXPECT_EQ(log.find("out of range"), std::string::npos) << c.what << "\n" << log;
                continue;
            }
            EXPECT_FALSE(loaded) << c.what;
            EXPECT_NE(log.find(std::string("ERROR: JPEG-2000: ") + c.message), std::string::npos) << c.what << "\n" << log;
            // Refused before the decoder ran: it reported nothing of its own.
            EXPECT_EQ(log.find("ERROR: JPEG-2000:"), log.rfind("ERROR: JPEG-2000:")) << c.what << "\n" << log;
        }
    }
}

TEST(Jp2Codec, DamagedFilesFailCleanly)
{
    ScratchFile file(".jp2");
    ASSERT_TRUE(WriteJpeg2000(file.Path(), OPJ_CODEC_JP2, 3, OPJ_CLRSPC_SRGB));
    const auto good = ReadBytes(file.Path());
    // The first 12 bytes are the whole JP2 signature box; the cut at 60 needs a good file of at
    // least that length.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not JPEG-2000", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
    };
    for (auto& c : cases) {
        MemoryResource resource("damaged.jp2", c.bytes);
        unsigned char* out = nullptr;
        int w = 0, h = 0, alpha = 0;
        const std::string log = DebugOutputOf([&] { EXPECT_FALSE(EzJp2LoadImage(resource.Name(), &out, &w, &h, &alpha)) << c.what; });
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_NE(log.find("ERROR: "), std::string::npos) << c.what;
    }
}

// Cut anywhere, a file either loads or fails; it never reads past its data (the sanitizer
// build watches that).
TEST(Jp2Codec, AnyTruncationIsSafe)
{
    ScratchFile file(".j2k");
    ASSERT_TRUE(WriteJpeg2000(file.Path(), OPJ_CODEC_J2K, 4, OPJ_CLRSPC_SRGB));
    const auto good = ReadBytes(file.Path());
    DebugOutputOf([&] {
        for (size_t cut = 0; cut < good.size(); cut += 7) {
            // A new vector holds just the bytes before the cut, starting with none at all, so
            // nothing behind the cut belongs to it.
            MemoryResource resource("cut.j2k", std::vector<uint8_t>(good.begin(), good.begin() + cut));
            unsigned char* out = nullptr;
            int w = 0, h = 0, alpha = 0;
            // The width comes from the header, so a cut file that still loads must report the full
            // width.
            if (EzJp2LoadImage(resource.Name(), &out, &w, &h, &alpha)) {
                EXPECT_EQ(w, kJp2Width);
            }
            EzJp2FreeImage(out);
        }
    });
}

} // namespace
