// JPEG-2000 glue: an OpenJPEG stream over a TFile, a check of what the header asks the decoder
// to allocate, and the mapping of decoded components (gray, gray + alpha, RGB or YCbCr, with or
// without alpha, any precision, sign or subsampling) to BGRA bytes.
#include "fs/jp2_codec.h"

#include "fs/picture_codec.h"
#include "fs/qn_file.h"
#include "fs/picture_size.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace CV50 {
namespace {

constexpr unsigned char kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr unsigned char kJ2kSignature[4] = {0xFF, 0x4F, 0xFF, 0x51};

// A picture of the game has at most four channels, and no side longer than this.
constexpr uint32_t kJp2MaxComponents = 4;
constexpr uint64_t kJp2MaxSide = 8192;
// The decoder keeps every component as 32-bit samples, and a structure per tile: a header that
// asks for more than these is refused before decoding, so a few hostile bytes cannot make it
// allocate gigabytes and decode for minutes. The largest picture cut into tiles of 256 pixels
// has 1024.
constexpr uint64_t kJp2MaxSampleBytes = uint64_t(256) << 20;
constexpr uint64_t kJp2MaxTiles = 1024;

OPJ_SIZE_T jp2_read(void* buffer, OPJ_SIZE_T count, void* user)
{
    const unsigned long got = qn_read(static_cast<TFile*>(user), buffer, count);
    return got > 0 ? OPJ_SIZE_T(got) : OPJ_SIZE_T(-1);
}

OPJ_OFF_T jp2_skip(OPJ_OFF_T count, void* user)
{
    auto* file = static_cast<TFile*>(user);
    const long before = qn_tell(file);
    qn_seek(file, long(count), kSeekCurrent);
    return qn_tell(file) - before == count ? count : OPJ_OFF_T(-1);
}

OPJ_BOOL jp2_seek(OPJ_OFF_T position, void* user)
{
    auto* file = static_cast<TFile*>(user);
    qn_seek(file, long(position), kSeekStart);
    return qn_tell(file) == position ? OPJ_TRUE : OPJ_FALSE;
}

// The library's error; the user data is where the fault goes (qnPictureFault).
void jp2_error_message(const char* message, void* fault)
{
    str text(message ? message : "");
    while (text.bytes() > 0 && text.get_utf8()[text.bytes() - 1] == '\n')
        text = str(text.get_utf8(), text.bytes() - 1);
    qnPictureFault(static_cast<str*>(fault), str("JPEG-2000"), text);
}

// A component usable as a channel of a width x height picture: decoded and sane.
bool Jp2ComponentUsable(const opj_image_comp_t& c)
{
    return c.data && c.w > 0 && c.h > 0 && c.dx > 0 && c.dy > 0 && c.prec >= 1 && c.prec <= 31;
}

// One sample as an 8-bit value: signed samples are moved up by half their range, and samples
// outside their declared depth are clamped to it.
uint8_t Jp2SampleByte(OPJ_INT32 sample, const opj_image_comp_t& c)
{
    int64_t v = sample;
    if (c.sgnd)
        v += int64_t(1) << (c.prec - 1);
    const int64_t top = (int64_t(1) << c.prec) - 1;
    v = std::clamp<int64_t>(v, 0, top);
    return uint8_t(c.prec <= 8 ? v << (8 - c.prec) : v >> (c.prec - 8));
}

// Writes one channel (byte `channel` of every pixel) from a component, scaled to 8 bits;
// subsampled components are stretched over the picture.
void Jp2FillChannel(unsigned char* pixels, uint32_t width, uint32_t height, int channel,
                    const opj_image_comp_t& c)
{
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sy = std::min(y / c.dy, c.h - 1);
        const OPJ_INT32* row = c.data + size_t(sy) * c.w;
        unsigned char* out = pixels + size_t(y) * width * 4 + channel;
        for (uint32_t x = 0; x < width; ++x, out += 4)
            *out = Jp2SampleByte(row[std::min(x / c.dx, c.w - 1)], c);
    }
}

// Turns pixels whose red, green and blue bytes hold Y, Cb and Cr into RGB (full-range YCbCr as
// sYCC defines it).
void Jp2YccToRgb(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        unsigned char* px = pixels + i * 4;
        const float y = px[2], cb = px[1] - 128.0f, cr = px[0] - 128.0f;
        const auto byte = [](float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        px[2] = byte(y + 1.402f * cr);
        px[1] = byte(y - 0.344136f * cb - 0.714136f * cr);
        px[0] = byte(y + 1.772f * cb);
    }
}

void Jp2FillConstant(unsigned char* pixels, size_t count, int channel, unsigned char value)
{
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + channel] = value;
}

// The alpha component: the one flagged as alpha, else the first one after the colours.
const opj_image_comp_t* Jp2Alpha(const opj_image_t& image, uint32_t colours)
{
    for (uint32_t i = 0; i < image.numcomps; ++i)
        if (image.comps[i].alpha)
            return &image.comps[i];
    return image.numcomps > colours ? &image.comps[colours] : nullptr;
}

const opj_image_comp_t* Jp2Usable(const opj_image_t& image, uint32_t index)
{
    return index < image.numcomps && Jp2ComponentUsable(image.comps[index]) ? &image.comps[index] : nullptr;
}

void Jp2ToBgra(const opj_image_t& image, unsigned char* pixels, uint32_t width, uint32_t height, int* hasAlpha)
{
    const size_t count = size_t(width) * height;
    const bool gray = image.color_space == OPJ_CLRSPC_GRAY ||
                      (image.color_space != OPJ_CLRSPC_SRGB && image.color_space != OPJ_CLRSPC_SYCC &&
                       image.numcomps <= 2);
    const uint32_t colours = gray ? 1 : 3;
    const opj_image_comp_t* alpha = Jp2Alpha(image, colours);
    if (alpha && !Jp2ComponentUsable(*alpha))
        alpha = nullptr;

    if (gray) {
        const opj_image_comp_t* value = Jp2Usable(image, 0);
        if (value) {
            Jp2FillChannel(pixels, width, height, 0, *value);
            for (size_t i = 0; i < count; ++i) {
                pixels[i * 4 + 1] = pixels[i * 4 + 2] = pixels[i * 4];
                pixels[i * 4 + 3] = 255;
            }
        } else {
            std::memset(pixels, 0, count * 4);
        }
        if (alpha) {
            Jp2FillChannel(pixels, width, height, 3, *alpha);
            *hasAlpha = 1;
        }
        return;
    }

    // Blue, green and red bytes come from the third, second and first components.
    for (int channel = 0; channel < 3; ++channel) {
        const opj_image_comp_t* c = Jp2Usable(image, uint32_t(2 - channel));
        if (c)
            Jp2FillChannel(pixels, width, height, channel, *c);
        else
            Jp2FillConstant(pixels, count, channel, 0);
    }
    if (image.color_space == OPJ_CLRSPC_SYCC)
        Jp2YccToRgb(pixels, count);
    if (alpha)
        Jp2FillChannel(pixels, width, height, 3, *alpha);
    else
        Jp2FillConstant(pixels, count, 3, 255);
    *hasAlpha = alpha ? 1 : 0;
}

uint64_t Jp2BigEndian(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The offset of the code stream: 0 for a J2K file; in a JP2 file the content of its top-level
// "jp2c" box. -1 when the boxes end or break before one.
long Jp2CodeStreamOffset(TFile* file, OPJ_CODEC_FORMAT format, long size)
{
    if (format == OPJ_CODEC_J2K)
        return 0;
    for (long at = 0; at + 8 <= size;) {
        unsigned char box[16];
        qn_seek(file, at, kSeekStart);
        if (qn_read(file, box, 8) != 8)
            return -1;
        uint64_t length = Jp2BigEndian(box, 4);
        long header = 8;
        if (length == 1) {
            if (qn_read(file, box + 8, 8) != 8)
                return -1;
            length = Jp2BigEndian(box + 8, 8);
            header = 16;
        } else if (length == 0) {
            length = uint64_t(size - at);
        }
        if (std::memcmp(box + 4, "jp2c", 4) == 0)
            return at + header;
        if (length < uint64_t(header) || length > uint64_t(size - at))
            return -1;
        at += long(length);
    }
    return -1;
}

// What the code stream's size marker (SIZ) declares.
struct Jp2SizeMarker {
    uint64_t width = 0, height = 0, tiles = 0, components = 0;
};

// Reads the size marker at the start of the code stream; false when it is missing or cut.
// Fields the decoder would reject (an empty tile, a picture before its origin) give 0: those
// are the decoder's to report.
bool Jp2ReadSizeMarker(TFile* file, OPJ_CODEC_FORMAT format, long size, Jp2SizeMarker& marker)
{
    const long at = Jp2CodeStreamOffset(file, format, size);
    unsigned char siz[42];
    if (at < 0 || at > size - long(sizeof siz))
        return false;
    qn_seek(file, at, kSeekStart);
    if (qn_read(file, siz, sizeof siz) != sizeof siz || std::memcmp(siz, kJ2kSignature, sizeof kJ2kSignature) != 0)
        return false;
    const uint64_t x1 = Jp2BigEndian(siz + 8, 4), y1 = Jp2BigEndian(siz + 12, 4);
    const uint64_t x0 = Jp2BigEndian(siz + 16, 4), y0 = Jp2BigEndian(siz + 20, 4);
    const uint64_t tileW = Jp2BigEndian(siz + 24, 4), tileH = Jp2BigEndian(siz + 28, 4);
    const uint64_t tileX0 = Jp2BigEndian(siz + 32, 4), tileY0 = Jp2BigEndian(siz + 36, 4);
    marker.width = x1 > x0 ? x1 - x0 : 0;
    marker.height = y1 > y0 ? y1 - y0 : 0;
    if (tileW > 0 && tileH > 0 && x1 > tileX0 && y1 > tileY0)
        marker.tiles = ((x1 - tileX0 + tileW - 1) / tileW) * ((y1 - tileY0 + tileH - 1) / tileH);
    marker.components = Jp2BigEndian(siz + 40, 2);
    return true;
}

// Judges a read header by what decoding it would allocate: the picture's sides and the samples
// of every component.
bool Jp2HeaderFits(const opj_image_t& image, uint64_t width, uint64_t height)
{
    if (image.numcomps > kJp2MaxComponents || width > kJp2MaxSide || height > kJp2MaxSide)
        return false;
    uint64_t samples = 0;
    for (uint32_t i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        if (c.dx == 0 || c.dy == 0)
            return false;
        samples += ((width + c.dx - 1) / c.dx) * ((height + c.dy - 1) / c.dy);
    }
    return samples * sizeof(OPJ_INT32) <= kJp2MaxSampleBytes;
}

// Owns the OpenJPEG objects of one load.
struct Jp2Decoder {
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    ~Jp2Decoder()
    {
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
};

bool Jp2Decode(TFile* file, unsigned char** pixels, int* width, int* height, int* hasAlpha, str* fault)
{
    const auto fail = [fault](const char* message) {
        qnPictureFault(fault, str("JPEG-2000"), str(message));
        return false;
    };
    unsigned char head[12] = {};
    const unsigned long headBytes = qn_read(file, head, sizeof head);
    OPJ_CODEC_FORMAT format;
    if (headBytes == sizeof head && std::memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0)
        format = OPJ_CODEC_JP2;
    else if (headBytes >= sizeof kJ2kSignature && std::memcmp(head, kJ2kSignature, sizeof kJ2kSignature) == 0)
        format = OPJ_CODEC_J2K;
    else
        return fail("not a JP2 file or J2K code stream");
    qn_seek(file, 0, kSeekEnd);
    const long size = qn_tell(file);
    // The decoder sets up its structures for every tile while it reads the header: the count
    // is judged from the size marker before it can cost anything.
    Jp2SizeMarker marker;
    if (!Jp2ReadSizeMarker(file, format, size, marker)) {
        return fail("the code stream's size marker is missing or cut");
    }
    if (marker.width > kJp2MaxSide || marker.height > kJp2MaxSide || marker.components > kJp2MaxComponents ||
        marker.tiles > kJp2MaxTiles) {
        return fail("picture size out of range");
    }
    qn_seek(file, 0, kSeekStart);

    Jp2Decoder d;
    d.codec = opj_create_decompress(format);
    // The stream's buffer (zeroed when made) holds the whole file when it is smaller than the
    // library's default chunk: a picture of a few kilobytes needs no megabyte cleared per load.
    const OPJ_SIZE_T chunk = std::min<OPJ_SIZE_T>(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_SIZE_T(std::max(size, 1L)));
    d.stream = opj_stream_create(chunk, OPJ_TRUE);
    if (!d.codec || !d.stream)
        return false;
    opj_set_error_handler(d.codec, jp2_error_message, fault);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(d.codec, &parameters))
        return false;
    opj_stream_set_read_function(d.stream, jp2_read);
    opj_stream_set_skip_function(d.stream, jp2_skip);
    opj_stream_set_seek_function(d.stream, jp2_seek);
    opj_stream_set_user_data(d.stream, file, nullptr);
    opj_stream_set_user_data_length(d.stream, OPJ_UINT64(size > 0 ? size : 0));

    if (!opj_read_header(d.stream, d.codec, &d.image) || !d.image || d.image->numcomps == 0)
        return false;
    const opj_image_t& image = *d.image;
    const uint64_t w = image.x1 > image.x0 ? image.x1 - image.x0 : 0;
    const uint64_t h = image.y1 > image.y0 ? image.y1 - image.y0 : 0;
    const size_t bytes = qnPictureBytes(w, h);
    if (bytes == 0 || !Jp2HeaderFits(image, w, h)) {
        return fail("picture size out of range");
    }
    if (!opj_decode(d.codec, d.stream, d.image) || !opj_end_decompress(d.codec, d.stream))
        return false;

    *pixels = new unsigned char[bytes];
    Jp2ToBgra(image, *pixels, uint32_t(w), uint32_t(h), hasAlpha);
    *width = int(w);
    *height = int(h);
    return true;
}

} // namespace

bool EzJp2LoadImage(str const& name, unsigned char** pixels, int* width, int* height, int* hasAlpha, str* fault)
{
    *pixels = nullptr;
    const str where = "EzJp2LoadImage '" + name + "'";
    std::string refusal;
    TFile* file = qn_open(name, kFileRead, &refusal);
    if (!file) {
        qnPictureFault(fault, where, str(qnOpenFault(refusal, "cannot open")));
        return false;
    }
    const bool ok = Jp2Decode(file, pixels, width, height, hasAlpha, fault);
    qn_close(file);
    if (!ok)
        qnPictureFault(fault, where, str("cannot decode"));
    return ok;
}

void EzJp2FreeImage(unsigned char* pixels)
{
    delete[] pixels;
}

} // namespace CV50
