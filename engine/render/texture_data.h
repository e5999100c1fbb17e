// TTextureData: the pixels of a surface texture, the platform-independent half. It holds the
// texture's names, sizes, placement in the allocated texture and flags, and loads a picture file
// with its options and mask; the back end (the GL texture data) derives from it and owns the
// storage.
#pragma once
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "fs/picture_codec.h"
#include "render/texture.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace CV50 {

class TTextureData {
public:
    enum EFlags : uint32_t {
        kFlagUVFix = 0x1,          // the image does not fill the allocated texture
        kFlagRenderTarget = 0x2,
        kFlagAlpha = 0x4,          // the texture has an alpha channel
        kFlagAlphaFromFile = 0x8,  // the alpha flag follows what the decoded file reports
        kFlagMipmap = 0x10,
        kFlagSlow = 0x20,          // kept in memory only, never bound for drawing
        kFlagRecorded = 0x40,      // texture types 2 and 5; nothing reads it
        kFlagKeep = 0x80,          // not reloaded from its file on Restore
        kFlagCreatedEmpty = 0x100, // made in code, not loaded
        kFlagLocked = 0x200,
        kFlagNoRotate = 0x400,     // an atlas must not store this image turned
    };

    TTextureData() = default;
    TTextureData(const TTextureData&) = delete;
    TTextureData& operator=(const TTextureData&) = delete;
    virtual ~TTextureData() = default;

    // The back end's operations.
    virtual void Release() = 0;
    virtual void Restore() = 0;
    // Uploads an image of width x height pixels (rows of width) into the top-left corner.
    virtual bool FillSurface(unsigned width, unsigned height, TColor32* pixels) = 0;
    // Sets the sizes and allocates the storage (internal size possibly rounded up).
    virtual bool CreateTexture(unsigned width, unsigned height, bool clear) = 0;
    // Copies the source rectangle (already clipped to both textures) to (x, y) of the target.
    virtual void CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) = 0;
    // All pixels to transparent black.
    virtual void Clear() = 0;
    // The pitch is the internal width in pixels.
    virtual bool Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode) = 0;
    virtual void Unlock() = 0;
    virtual void PreLoad() {}
    // PVR pictures cannot be loaded on this platform: writes a line and fails.
    virtual bool PvrLoadImage(const str& colourFile, const str& alphaFile);

    // Loads the picture the name stands for (options after "?"), with its alpha from the mask
    // file when one is given or named by the options; false when it cannot be loaded (a file
    // that cannot be read is named through the asset manager's faults, once a run).
    bool LoadFile(const char* name, const char* mask);
    // LoadFile in its two steps: DecodeFile reads the picture and its mask into memory without
    // GL (false: the load ends there, with why in fault when a file could not be read; without
    // graphics only the size is read, and that fails with no fault), UploadPicture makes the
    // texture from it in one hold of the GL lock.
    bool DecodeFile(const char* name, const char* mask, TPicture& image, str& fault);
    bool UploadPicture(const TPicture& image);

    std::pair<unsigned, unsigned> InternalSize() const { return {mInternalWidth, mInternalHeight}; }
    // Registry name of a texture that has no file: "%x:tex:r" of the texture's address.
    static str RawTextureHandle(const TTexture* texture);

    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

    // The name the texture was asked for, with its option list; empty for textures made in code.
    str mName;
    // The file whose red channel becomes the alpha channel; empty when there is none.
    str mMask;
    // The image size.
    unsigned mWidth = 0, mHeight = 0;
    // The size the back end allocated: the image size or each side rounded up to a power of two.
    unsigned mInternalWidth = 0, mInternalHeight = 0;
    // Where the image lies in the allocated texture.
    float mUOffset = 0, mVOffset = 0, mUScale = 1, mVScale = 1;
    uint32_t mFlags = 0;
};

// Made by the platform: the back end's texture data (TGLTextureData), owned by the caller.
// Defined with the back end.
std::unique_ptr<TTextureData> NewTextureData();

} // namespace CV50
