// TPictureCodec: the table of picture formats, one row per file extension with its decoder, its
// deleter, its writer and how the picture's alpha is decided, plus the look-up orders that walk
// it. Texture data, surface textures and the asset manager find their formats here, so adding a
// picture format is one row.
#pragma once
#include "core/str.h"

#include <memory>
#include <span>
#include <string_view>

namespace CV50 {

// How a decoded picture's alpha is decided.
enum class EPictureAlpha {
    kFromFile,        // the file tells whether it carries alpha (PNG, JPEG-2000)
    kFromSiblingMask, // opaque; a "<base>.mask.png" beside the file supplies alpha (JPEG)
    kNotDecoded,      // the format is recognised but not decoded on this platform (PVR)
};

struct TPictureCodec {
    const char* extension; // with its dot: ".png"
    // Decodes BGRA rows, top to bottom without padding; *hasAlpha (may be null) as the alpha
    // rule says; why it failed in *fault (qnPictureFault). Null when the format is not decoded
    // here.
    bool (*load)(const str& name, unsigned char** pixels, int* width, int* height, int* hasAlpha, str* fault);
    void (*free)(unsigned char* pixels);
    // Writes BGRA rows (row i at pixels + i * pitch bytes); null when the format is not written.
    bool (*save)(const str& name, float quality, int width, int height, int pitch, const unsigned char* pixels);
    EPictureAlpha alpha;
    // Reads only the size and *hasAlpha (may be null) from the header; null when the format
    // offers no such shortcut.
    bool (*size)(const str& name, int* width, int* height, int* hasAlpha, str* fault);
    // The decoded copy stays with the texture (decoding is too slow to repeat after a lost context).
    bool keepDecoded;
};

// Every row, in table order.
std::span<const TPictureCodec> qnPictureCodecs();
// The row of exactly this extension (with its dot), or null.
const TPictureCodec* qnPictureCodec(std::string_view extension);
// The row of the first extension of the order that the file name contains, or null.
const TPictureCodec* qnPictureCodecIn(std::string_view fileName, std::span<const char* const> order);

// The look-up orders. A texture name without its extension is tried with these, in order:
constexpr const char* kPictureFindOrder[] = {".pvr", ".jpg", ".png", ".jp2"};
// A texture's picture file is decoded by the first of these its name contains:
constexpr const char* kPictureLoadOrder[] = {".pvr", ".png", ".jpg", ".jp2"};
// A texture's mask decodes when its name contains one of these (other masks count as 0 x 0):
constexpr const char* kPictureMaskOrder[] = {".png", ".jpg"};
// A texture is saved by the first of these its file name contains:
constexpr const char* kPictureSaveOrder[] = {".jpg", ".png"};
// Decoded pixels that lost their codec are freed by the first of these the file name contains,
// else as JPEG-2000:
constexpr const char* kPictureFreeOrder[] = {".png", ".jpg"};

// Decoded pixels that go with their codec's deleter.
struct TPicturePixelsDeleter {
    void (*free)(unsigned char* pixels) = nullptr;
    void operator()(unsigned char* pixels) const
    {
        if (free)
            free(pixels);
    }
};
using TPicturePixels = std::unique_ptr<unsigned char[], TPicturePixelsDeleter>;

struct TPicture {
    TPicturePixels pixels;
    int width = 0, height = 0;
};

// Where a codec's fault goes: with a fault text given, into it (the first fault of a load, what
// the caller's one line names) and no line is written; without one, into its own line
// "ERROR: <where>: <message>" at once.
void qnPictureFault(str* fault, const str& where, const str& message);

// Decodes the file with the codec into the picture (replacing what it held); false, with no
// pixels, when the codec does not decode or the file does not decode (why in *fault, written
// nowhere else). hasAlpha may be null.
bool qnLoadPicture(const TPictureCodec& codec, const str& name, TPicture& picture, int* hasAlpha, str& fault);
// The picture's size without its pixels: from the header where the codec reads one, else by
// decoding. False, with an empty picture, when the file does not read.
bool qnLoadPictureSize(const TPictureCodec& codec, const str& name, TPicture& picture, int* hasAlpha, str& fault);

} // namespace CV50
