// TGLTextureData: the pixels of a surface texture on this platform. A GPU texture is an
// OpenGL 2D texture (BGRA words stored as RGBA8) read back into a kept shadow buffer while
// locked; a slow texture (flag 0x20) lives in main memory only. Creates storage, uploads with
// or without mipmaps, locks, fills, clears and copies rectangles between any two textures or
// onto the current drawing target. Needs a current GL context on the calling thread.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/rect.h"
#include "render/texture_data.h"

namespace CV50 {

class TGLTextureData : public TTextureData {
public:
    TGLTextureData() = default;
    ~TGLTextureData() override;

    // This platform never loses its textures.
    void Release() override {}
    void Restore() override {}
    // Uploads the image into the top-left corner; the rest of a larger internal size is 0.
    bool FillSurface(unsigned width, unsigned height, TColor32* pixels) override;
    // Internal size rounded up to powers of two (from 2) when mipmapped. False, with an
    // "ERROR: " line, when the storage cannot be made.
    bool CreateTexture(unsigned width, unsigned height, bool clear) override;
    // Copies the source rectangle (null: the whole image) so its top-left corner lands at
    // (x, y) of the target's pixels, or of the current drawing target when target is empty.
    // Texture-to-texture copies write only the channels the GL colour write mask allows
    // (except a GPU texture read into a slow one); target pixels whose source lies outside
    // this texture keep their value.
    void CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) override;
    void Clear() override;
    // The pitch is the internal width. A GPU texture hands out its shadow buffer, read back
    // from the texture unless the mode is write-only.
    bool Lock(TColor32** pixels, unsigned* pitch, TTexture::ELockModes mode) override;
    // Without alpha every pixel becomes opaque; a GPU texture uploads the buffer again.
    void Unlock() override;

    // Fills the rectangle (clipped to the image) with the colour, opaque without alpha.
    void FillRect(int left, int top, int right, int bottom, const TColor& color);

    bool IsSlow() const { return HasFlag(kFlagSlow); }
    // The GL texture name, 0 for a slow texture or before CreateTexture.
    unsigned GetGLTexture() const { return mGLTexture; }

    // The GL texture data of a surface texture, or null for other kinds and empty pointers.
    static TGLTextureData* FromTexture(const std::shared_ptr<TTexture>& texture);

private:
    size_t PixelCount() const { return size_t(mInternalWidth) * size_t(mInternalHeight); }
    // Replaces level 0 with a full internal-size image (and rebuilds mipmaps).
    void UploadLevel0(const TColor32* pixels);
    // The whole internal-size image, from memory or read back from GL.
    std::vector<TColor32> ReadAllPixels() const;
    void DrawOnCurrentTarget(int x, int y, const TRect& source) const;
    void DrawPixelsOnCurrentTarget(int x, int y, const TRect& source) const;

    unsigned mGLTexture = 0;
    std::vector<TColor32> mShadow;   // a GPU texture's lock buffer, kept between locks
    std::vector<TColor32> mMemory;   // a slow texture's pixels
    TColor32* mLocked = nullptr;     // what the current lock handed out
};

} // namespace CV50
