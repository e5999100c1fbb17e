// TTextureData: loading a picture file with its options and mask, the size limit, and the
// registry name of textures made in code.
#include "render/texture_data.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/platform.h"
#include "fs/file.h"
#include "fs/picture_codec.h"
#include "render/gl/gl_lock.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

#include <algorithm>
#include <cinttypes>
#include <string>

namespace CV50 {

namespace {

TColor32* TextureDataPixels(const TPicture& picture)
{
    return reinterpret_cast<TColor32*>(picture.pixels.get());
}

bool TextureDataContains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

} // namespace

bool TTextureData::PvrLoadImage(const str& colourFile, const str& alphaFile)
{
    qnWriteDbg(str::getFormatted("PVR textures can not be loaded on devices other than iPhone. Color = %s\tAlpha = %s",
                                 colourFile, alphaFile));
    return false;
}

str TTextureData::RawTextureHandle(const TTexture* texture)
{
    // The whole address: unique among live textures, and the destructor unregisters it.
    return str::getFormattedUnsafe("%" PRIxPTR ":tex:r", reinterpret_cast<uintptr_t>(texture));
}

bool TTextureData::LoadFile(const char* name, const char* mask)
{
    TPicture image;
    str fault;
    if (DecodeFile(name, mask, image, fault))
        return UploadPicture(image);
    if (fault.bytes())
        qnReportAssetFault(str(name), "picture", fault);
    return false;
}

bool TTextureData::DecodeFile(const char* nameArg, const char* maskArg, TPicture& image, str& fault)
{
    std::string name = nameArg ? nameArg : "";
    std::string maskName = maskArg ? maskArg : "";
    bool maskWanted = !maskName.empty();
    bool noAlpha = false;

    // Options after "?": each is recognised wherever it occurs in the list.
    std::string options;
    const size_t question = name.find('?');
    if (question != std::string::npos) {
        options = name.substr(question);
        if (TextureDataContains(options, "slow") || TextureDataContains(options, "simple"))
            SetFlag(kFlagSlow, true);
        if (TextureDataContains(options, "norotate"))
            SetFlag(kFlagNoRotate, true);
        if (TextureDataContains(options, "noalpha")) {
            SetFlag(kFlagAlpha | kFlagAlphaFromFile, false);
            noAlpha = true;
        } else if (TextureDataContains(options, "alpha")) {
            SetFlag(kFlagAlpha, true);
            SetFlag(kFlagAlphaFromFile, false);
        }
        if (TextureDataContains(options, "mipmap"))
            SetFlag(kFlagMipmap, true);
        const size_t maskAt = options.find("mask=");
        if (maskAt != std::string::npos) {
            SetFlag(kFlagAlpha, true);
            SetFlag(kFlagAlphaFromFile, false);
            const size_t from = maskAt + 5;
            const size_t end = std::min(options.find_first_of(",?", from), options.size());
            maskName = options.substr(from, end - from);
            maskWanted = true;
            // Cut the option out of the list with one of the separators around it.
            size_t cutFrom = maskAt, cutTo = end;
            if (end < options.size() && options[end] == ',')
                ++cutTo;
            else if (options[maskAt - 1] == ',')
                --cutFrom;
            options.erase(cutFrom, cutTo - cutFrom);
            if (options == "?")
                options.clear();
        }
        name.resize(question);
    }
    const str nameWithOptions((name + options).c_str());

    const str file = TSurfaceTexture::Find(str(name.c_str()));
    if (file.bytes() == 0) {
        fault = TAssetManager::MissingFault(str(name.c_str()));
        return false;
    }
    str maskFile;
    if (maskWanted) {
        maskFile = TSurfaceTexture::Find(str(maskName.c_str()));
        if (maskFile.bytes() == 0) {
            fault = str::getFormatted("its mask \"%s\": %s", str(maskName.c_str()),
                                      TAssetManager::MissingFault(str(maskName.c_str())));
            return false;
        }
    }

    const std::string path = file.get_utf8();
    const TPictureCodec* codec = qnPictureCodecIn(path, kPictureLoadOrder);
    if (!codec) {
        fault = str::getFormatted("%s is of no picture kind read here", file);
        return false;
    }
    if (codec->alpha == EPictureAlpha::kNotDecoded) {
        mName = nameWithOptions;
        mMask = maskFile;
        return PvrLoadImage(file, maskFile);
    }
    if (codec->alpha == EPictureAlpha::kFromSiblingMask && !maskWanted) {
        const str sibling((path.substr(0, path.rfind(codec->extension)) + ".mask.png").c_str());
        if (TFile::Exists(sibling)) {
            maskFile = sibling;
            maskWanted = true;
            SetFlag(kFlagAlpha, !noAlpha);
        }
    }
    int hasAlpha = 0;
    // Without graphics no texture is ever made: sprites are measured by the picture's size,
    // which the header gives without decoding the pixels.
    const TRenderer* renderer = TRenderer::PeekInstance();
    if (renderer && renderer->HasNullGraphics() && !HasFlag(kFlagSlow) &&
        qnLoadPictureSize(*codec, file, image, &hasAlpha, fault)) {
        const int maxSize = TTexture::GetMaxTextureSize();
        if (image.width <= maxSize && image.height <= maxSize) {
            if (codec->alpha == EPictureAlpha::kFromFile && HasFlag(kFlagAlphaFromFile))
                SetFlag(kFlagAlpha, hasAlpha != 0);
            mName = nameWithOptions;
            mMask = maskFile;
            mWidth = unsigned(image.width);
            mHeight = unsigned(image.height);
            return false;
        }
    }
    // A header that did not read is read again whole: the fault the decoding meets is named.
    fault = str();
    const bool decoded = qnLoadPicture(*codec, file, image, &hasAlpha, fault);
    if (codec->alpha == EPictureAlpha::kFromFile && HasFlag(kFlagAlphaFromFile))
        SetFlag(kFlagAlpha, hasAlpha != 0);
    if (codec->keepDecoded)
        SetFlag(kFlagKeep, true);
    if (!decoded || image.width <= 0 || image.height <= 0) {
        if (fault.bytes() == 0)
            fault = str("holds no picture");
        return false;
    }

    if (maskWanted) {
        TPicture mask; // a mask of another kind counts as 0 x 0 pixels
        const TPictureCodec* maskCodec = qnPictureCodecIn(maskFile.get_utf8(), kPictureMaskOrder);
        str maskFault;
        if (maskCodec && !qnLoadPicture(*maskCodec, maskFile, mask, nullptr, maskFault)) {
            fault = str::getFormatted("its mask \"%s\": %s", maskFile, maskFault);
            return false;
        }
        if (mask.width != image.width || mask.height != image.height)
            qnWriteDbg(str::getFormatted(
                "ERROR: Attempting to merge two textures that don't have identical dimensions! [%s][%s]",
                nameWithOptions, str(maskName.c_str())));
        // The rows and columns both pictures have take their alpha from the mask's red.
        const int width = std::min(image.width, mask.width);
        const int height = std::min(image.height, mask.height);
        for (int y = 0; y < height; ++y) {
            TColor32* row = TextureDataPixels(image) + size_t(y) * size_t(image.width);
            const TColor32* maskRow = TextureDataPixels(mask) + size_t(y) * size_t(mask.width);
            for (int x = 0; x < width; ++x)
                row[x].SetAlpha(maskRow[x].Red());
        }
    }

    const int maxSize = TTexture::GetMaxTextureSize();
    if ((image.width > maxSize || image.height > maxSize) && !HasFlag(kFlagSlow)) {
        if (!TPlatform::IsEnabled(str("autoslow"))) {
            fault = str::getFormatted("is %dx%d, larger than %d pixels", image.width, image.height, maxSize);
            return false;
        }
        SetFlag(kFlagSlow, true);
    }

    mName = nameWithOptions;
    mMask = maskFile;
    return true;
}

bool TTextureData::UploadPicture(const TPicture& image)
{
    const unsigned width = unsigned(image.width), height = unsigned(image.height);
    // The texture is made and filled in one hold of the GL lock: a loader thread waits for its
    // turn once per picture, behind at most one section of a drawing main thread.
    THoldMutex gl(qnGLLock());
    const bool created = CreateTexture(width, height, false);
    mWidth = width;
    mHeight = height;
    if (!created) {
        // A texture without storage must not count as loaded.
        qnWriteDbg(str::getFormatted("ERROR: The back end could not create the texture %s (%dx%d)", mName,
                                     image.width, image.height));
        return false;
    }
    FillSurface(width, height, TextureDataPixels(image));
    return true;
}

} // namespace CV50
