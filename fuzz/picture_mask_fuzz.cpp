// Fuzz target: a picture loaded as a texture asks for it, with the options after "?" in its name
// (alpha, noalpha, slow, simple, mipmap, norotate, mask=<name>) and a mask: named in the options,
// given by the caller, or a JPEG's "<name>.mask.png" beside it, whose red becomes the picture's
// alpha wherever both have pixels. The input: a first byte picking the picture's kind (PNG, JPEG,
// JPEG-2000), the mask's kind (the same three), how the mask is asked for (not at all, named,
// given, beside) and whether a picture too large is made slow instead of refused ("autoslow");
// then the options up to a line feed (without ":", so that no name reaches past the input's
// files); then the picture's length in 4 bytes (little-endian), the picture and the mask. No
// crash, no out-of-memory, no undefined behaviour.
#include "core/platform.h"
#include "fs/file.h"
#include "render/texture_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const kKinds[] = {".png", ".jpg", ".jp2"};
enum eMaskWay { kNoMask, kNamed, kGiven, kBeside, kMaskWays };

// Texture data that keeps nothing: the loading is the input's reader, not the upload.
class TPictureData : public CV50::TTextureData {
public:
    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned, unsigned, CV50::TColor32*) override { return true; }
    bool CreateTexture(unsigned, unsigned, bool) override { return true; }
    void CopyPixels(int, int, const CV50::TRect*, const std::shared_ptr<CV50::TTexture>&) override {}
    void Clear() override {}
    bool Lock(CV50::TColor32**, unsigned*, CV50::TTexture::ELockModes) override { return false; }
    void Unlock() override {}
};

// A file of the input's, as a memory file under the name (none: removed).
void StandAs(const std::string& name, const uint8_t* data, size_t size)
{
    CV50::TFile::AddMemoryFile(CV50::str(name.c_str()), size ? data : reinterpret_cast<const uint8_t*>(""),
                               uint32_t(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    const unsigned selector = data[0];
    const std::string pictureKind = kKinds[selector % 3];
    const std::string maskKind = kKinds[selector / 3 % 3];
    const auto way = eMaskWay(selector / 9 % kMaskWays);
    CV50::TPlatform::SetConfig(CV50::str("autoslow"), CV50::str(selector / 36 % 2 ? "1" : "0"));

    const uint8_t* at = data + 1;
    const uint8_t* const end = data + size;
    const uint8_t* lineEnd = static_cast<const uint8_t*>(std::memchr(at, '\n', size_t(end - at)));
    std::string options(reinterpret_cast<const char*>(at), reinterpret_cast<const char*>(lineEnd ? lineEnd : end));
    std::erase(options, ':');
    at = lineEnd ? lineEnd + 1 : end;
    uint32_t pictureSize = 0;
    for (int i = 0; i < 4 && at < end; ++i)
        pictureSize |= uint32_t(*at++) << (8 * i);
    pictureSize = uint32_t(std::min<size_t>(pictureSize, size_t(end - at)));

    const std::string picture = "fuzz/picture" + pictureKind;
    const std::string mask = way == kBeside ? "fuzz/picture.mask.png" : "fuzz/mask" + maskKind;
    StandAs(picture, at, pictureSize);
    if (way != kNoMask)
        StandAs(mask, at + pictureSize, size_t(end - at) - pictureSize);

    if (way == kNamed)
        options += options.empty() ? "mask=fuzz/mask" : ",mask=fuzz/mask";
    const std::string name = "fuzz/picture" + (options.empty() ? "" : "?" + options);
    TPictureData texture;
    texture.SetFlag(CV50::TTextureData::kFlagAlphaFromFile, true);
    texture.LoadFile(name.c_str(), way == kGiven ? "fuzz/mask" : "");

    CV50::TFile::AddMemoryFile(CV50::str(picture.c_str()), nullptr, 0);
    CV50::TFile::AddMemoryFile(CV50::str(mask.c_str()), nullptr, 0);
    return 0;
}
