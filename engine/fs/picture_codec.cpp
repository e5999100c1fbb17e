// The picture-codec table: PVR (recognised only), PNG, JPEG and JPEG-2000.
#include "fs/picture_codec.h"

#include "core/debug.h"
#include "fs/jp2_codec.h"
#include "fs/jpeg_codec.h"
#include "fs/png_codec.h"

#include <algorithm>

namespace CV50 {

namespace {

// Holds one row of function pointers per picture format and drives loading through it. The
// look-ups hand out pointers into this constant table, so a row found once stays valid for the
// whole run. qnLoadPicture calls the row's decoder and ties the pixels to the same row's deleter;
// qnLoadPictureSize uses the row's header reader or falls back to a full decode.
constexpr TPictureCodec kPictureCodecs[] = {
    {".pvr", nullptr, nullptr, nullptr, EPictureAlpha::kNotDecoded, nullptr, false},
    {".png",
     [](const str& name, unsigned char** pixels, int* width, int* height, int* hasAlpha, str* fault) {
         return EzPngLoadImage(name, pixels, width, height, nullptr, hasAlpha, fault);
     },
     EzPngFreeImage, EzPngSaveImage, EPictureAlpha::kFromFile, EzPngReadSize, false},
    {".jpg",
     [](const str& name, unsigned char** pixels, int* width, int* height, int*, str* fault) {
         // The alpha out-parameter is dropped here, so a JPEG load leaves the caller's *hasAlpha
         // as it was.
         return EzJpegLoadImage(name, pixels, width, height, fault);
     },
     EzJpegFreeImage, EzJpegSaveImage, EPictureAlpha::kFromSiblingMask, nullptr, false},
    {".jp2", EzJp2LoadImage, EzJp2FreeImage, nullptr, EPictureAlpha::kFromFile, nullptr, true},
};

} // namespace

std::span<const TPictureCodec> qnPictureCodecs()
{
    return kPictureCodecs;
}

const TPictureCodec* qnPictureCodec(std::string_view extension)
{
    const auto found = std::find_if(std::begin(kPictureCodecs), std::end(kPictureCodecs),
                                    [&](const TPictureCodec& codec) { return extension == codec.extension; });
    return found == std::end(kPictureCodecs) ? nullptr : found;
}

const TPictureCodec* qnPictureCodecIn(std::string_view fileName, std::span<const char* const> order)
{
    // The order decides, not the place in the name: with kPictureLoadOrder "a.jpg.png" gives the
    // .png row, because ".png" is tried before ".jpg".
    for (const char* extension : order)
        if (fileName.find(extension) != std::string_view::npos)
            return qnPictureCodec(extension);
    return nullptr;
}

void qnPictureFault(str* fault, const str& where, const str& message)
{
    if (!fault)
        qnWriteDbg("ERROR: " + where + ": " + message);
    else if (fault->bytes() == 0)
        *fault = message;
}

bool qnLoadPicture(const TPictureCodec& codec, const str& name, TPicture& picture, int* hasAlpha, str& fault)
{
    picture = TPicture();
    if (!codec.load)
        return false;
    // Must start null, since EzPngLoadImage frees whatever *pixels holds on entry.
    unsigned char* pixels = nullptr;
    const bool decoded = codec.load(name, &pixels, &picture.width, &picture.height, hasAlpha, &fault);
    // Taken over before the result is checked, so a buffer left by a failed decode is freed by the
    // reset below.
    picture.pixels = TPicturePixels(pixels, TPicturePixelsDeleter{codec.free});
    if (decoded && pixels)
        return true;
    picture = TPicture();
    return false;
}

bool qnLoadPictureSize(const TPictureCodec& codec, const str& name, TPicture& picture, int* hasAlpha, str& fault)
{
    if (!codec.size) {
        if (!qnLoadPicture(codec, name, picture, hasAlpha, fault))
            return false;
        picture.pixels.reset();
        return true;
    }
    picture = TPicture();
    if (codec.size(name, &picture.width, &picture.height, hasAlpha, &fault))
        return true;
    picture = TPicture();
    return false;
}

} // namespace CV50
