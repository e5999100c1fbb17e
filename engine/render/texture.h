// TTexture: the abstract image asset (surface, proxy, animated and null textures). A texture has a
// size, draws as a sprite quad through a draw specification, can be locked, saved, cleared and
// copied, and says how its 0-to-1 coordinates map into the texture that really holds its pixels.
// Also TNullTexture, the inert texture, and GetInvalidTexture.
#pragma once
#include "assets/asset.h"
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"

#include <memory>

namespace CV50 {

class TDrawSpec;

class TTexture : public TAsset {
public:
    // The kind asked of Create; each sets flags of the surface texture's data.
    enum ETextureTypes : int {
        kTypePlain = 0,
        kTypeRenderTarget = 1,
        kTypePlainFlagged = 2, // records the flag 0x40
        kTypeSlow = 3,         // kept in memory only
        kTypeKeep = 4,         // not reloaded from its file on Restore
        kTypeKeepFlagged = 5,  // types 2 and 4 together
    };

    // 1 reads the pixels (the only mode a render target takes); 2 hands out a buffer to write
    // without reading the current pixels back; anything else reads and writes.
    enum ELockModes : int { kLockRead = 1, kLockWrite = 2, kLockReadWrite = 3 };

    static TClassId ClassId();
    const char* GetTypeName() const override { return "TTexture"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }

    // Draws at (x, y) centred, in 2D mode only; rotation in radians about the position.
    virtual void DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags);
    virtual void DrawSprite(const TDrawSpec& spec) = 0;
    // Copies the source rectangle (null: the whole texture) to (x, y) of the target's pixels.
    virtual void CopyPixels(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) = 0;
    // The pitch counts pixels. A successful lock must be paired with Unlock on the same thread.
    virtual bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) = 0;
    virtual void Unlock() = 0;
    virtual bool IsLocked() { return false; }
    // The image size in pixels.
    virtual unsigned GetWidth() = 0;
    virtual unsigned GetHeight() = 0;
    virtual str GetName() = 0;
    // A slow texture lives in memory only and is never bound for drawing.
    virtual bool IsSlow() = 0;
    virtual bool IsRenderTarget() = 0;
    virtual bool HasAlpha() = 0;
    virtual void Clear() = 0;
    virtual bool Save(const str& file, float quality) = 0;
    // The four screen corners of the quad the draw specification draws (top left, top right, bottom right,
    // bottom left of the image) and, when uv is not null, the top-left and bottom-right
    // texture coordinates of the drawn part in this texture's 0-to-1 space.
    virtual void GetRenderVerts(const TDrawSpec& spec, TVec2 corners[4], TVec2 uv[2]);
    virtual bool IsRotated() { return false; }
    virtual bool IsNoRotate() { return false; }
    // False when this texture's coordinates map one to one into the bound texture; otherwise
    // true with uv = u offset, v offset, u scale, v scale ((u, v) maps to
    // (u * uv[2] + uv[0], v * uv[3] + uv[1])).
    virtual bool GetUV(float* uv, bool* rotated) = 0;

    // The registered texture of that name, or a surface texture that starts loading in the
    // background; empty when no picture of the name exists.
    static std::shared_ptr<TTexture> Get(const str& name);
    // Colour from one picture, alpha from the red channel of another.
    static std::shared_ptr<TTexture> GetMerged(const str& name, const str& mask);
    // A new, cleared, registered surface texture; empty when the back end cannot make it.
    static std::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha, ETextureTypes type);
    // The texture registered under the name, empty when there is none or it is another kind.
    static std::shared_ptr<TTexture> InternalGet(const str& name);

    // Mirroring flips images inside their own rectangle (the "noflipcenter" setting), or not;
    // the engine's start-up chooses.
    static void SetLegacyFlip(bool legacy) { mLegacyFlip = legacy; }
    static bool IsLegacyFlip() { return mLegacyFlip; }
    // Larger pictures cannot be one texture.
    static int GetMaxTextureSize();

private:
    static bool mLegacyFlip;
    static int mMaxTextureSize;
};

// The texture that stands for a valid texture object that draws and holds nothing.
std::shared_ptr<TTexture> GetInvalidTexture();

} // namespace CV50

// The inert texture: draws nothing, holds nothing, locks nothing.
class TNullTexture : public CV50::TTexture {
public:
    static CV50::TClassId ClassId();
    const char* GetTypeName() const override { return "TNullTexture"; }
    bool IsKindOf(CV50::TClassId id) const override { return id == ClassId() || TTexture::IsKindOf(id); }

    void DrawSprite(float, float, float, float, float, unsigned) override {}
    void DrawSprite(const CV50::TDrawSpec&) override {}
    void CopyPixels(int, int, const CV50::TRect*, const std::shared_ptr<CV50::TTexture>&) override {}
    bool Lock(CV50::TColor32**, unsigned*, ELockModes) override { return false; }
    void Unlock() override {}
    unsigned GetWidth() override { return 0; }
    unsigned GetHeight() override { return 0; }
    CV50::str GetName() override { return CV50::str(); }
    bool IsSlow() override { return false; }
    bool IsRenderTarget() override { return false; }
    bool HasAlpha() override { return false; }
    void Clear() override {}
    bool Save(const CV50::str&, float) override { return false; }
    bool IsRotated() override { return false; }
    bool IsNoRotate() override { return true; }
    bool GetUV(float*, bool*) override { return false; }
};
