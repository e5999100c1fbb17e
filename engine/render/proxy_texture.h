// TProxyTexture: a texture that is a rectangle of another texture, its backing texture - one
// picture inside an atlas's backing texture (possibly stored turned a quarter) or one frame of an
// animated texture. It is registered by name like any texture and draws by forwarding to the
// backing texture with the source rectangle moved into the backing texture's space.
#pragma once
#include "core/rect.h"
#include "core/str.h"
#include "render/texture.h"

#include <memory>

namespace CV50 {

class TProxyTexture : public TTexture {
public:
    static TClassId ClassId();
    const char* GetTypeName() const override { return "TProxyTexture"; }
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TTexture::IsKindOf(id); }

    // A proxy over rect (in the backing texture's pixels, as stored: turned when rotated),
    // registered under the name and its aliases; empty without a backing texture. Loaded at
    // once, or, made on the loader thread, once the fence after the backing's pixels is reached.
    static std::shared_ptr<TProxyTexture> Create(const str& name, const TRect& rect,
                                                 const std::shared_ptr<TTexture>& backing, bool rotated);
    // The texture registered under the name; empty when there is none.
    static std::shared_ptr<TTexture> Get(const str& name);

    std::shared_ptr<TTexture> GetBackingTexture() const { return mBacking; }
    const TRect& GetRect() const { return mRect; }

    // Its pixels are the backing texture's: there is nothing of its own to load.
    bool Process() override { return mBacking != nullptr; }
    // The backing texture belongs to its owner, who releases and restores it.
    void Release() override {}
    void Restore() override {}
    using TTexture::DrawSprite;
    void DrawSprite(const TDrawSpec& spec) override;
    // A proxy has no pixels of its own to copy or lock.
    void CopyPixels(int, int, const TRect*, const std::shared_ptr<TTexture>&) override {}
    bool Lock(TColor32**, unsigned*, ELockModes) override { return false; }
    void Unlock() override {}
    unsigned GetWidth() override;
    unsigned GetHeight() override;
    str GetName() override { return mName; }
    bool IsSlow() override { return mBacking && mBacking->IsSlow(); }
    bool IsRenderTarget() override { return mBacking && mBacking->IsRenderTarget(); }
    bool HasAlpha() override { return mBacking && mBacking->HasAlpha(); }
    void Clear() override {}
    bool Save(const str&, float) override { return false; }
    void GetRenderVerts(const TDrawSpec& spec, TVec2 corners[4], TVec2 uv[2]) override;
    bool IsRotated() override { return mRotated; }
    bool IsNoRotate() override { return mNoRotate; }
    // The rectangle in the backing texture's 0-to-1 space (origin, extent) and the rotated flag.
    bool GetUV(float* uv, bool* rotated) override;

private:
    // A rectangle of the picture as the same rectangle of the stored (possibly turned) pixels,
    // relative to the proxy's rectangle.
    TRect ToStored(const TRect& pictureRect);

    std::shared_ptr<TTexture> mBacking; // empty only in a proxy that Create did not make
    float mUV[4] = {0, 0, 0, 0};
    TRect mRect;
    bool mRotated = false;
    bool mNoRotate = false;
    str mName;
};

} // namespace CV50
