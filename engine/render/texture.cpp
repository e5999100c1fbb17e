// TTexture: drawing a sprite at a position, the corners and texture coordinates of a draw
// specification, the lookups that make surface textures, and the null texture.
#include "render/texture.h"

#include "assets/asset_manager.h"
#include "core/platform.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

#include <utility>

namespace CV50 {

// Turns a draw specification into the corners and texture coordinates of a sprite quad, and finds
// or makes the textures to draw. The positional DrawSprite builds a specification and passes it to
// the virtual DrawSprite of the concrete texture. Lookups try the textures registered with the
// asset manager first and fall back to surface textures. The flip setting is shared by all
// textures, so a change affects every mirrored quad computed here afterwards.
bool TTexture::mLegacyFlip = false;
int TTexture::mMaxTextureSize = -1;

TClassId TTexture::ClassId()
{
    // The function's own address serves as the id, so no table of numbers has to be kept.
    return reinterpret_cast<TClassId>(&TTexture::ClassId);
}

int TTexture::GetMaxTextureSize()
{
    if (mMaxTextureSize < 0)
        mMaxTextureSize = 2048;
    return mMaxTextureSize;
}

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float rotation, unsigned flags)
{
    TRenderer* renderer = TRenderer::PeekInstance();
    if (!renderer || !renderer->In2d())
        return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    if (TPlatform::IsEnabled(str(TPlatform::kFixDrawSprite)))
        spec.mBlendMode = kBlendNormal;
    spec.mMatrix.Rotate(rotation);
    DrawSprite(spec);
}

void TTexture::GetRenderVerts(const TDrawSpec& spec, TVec2 corners[4], TVec2 uv[2])
{
    const float width = float(GetWidth()), height = float(GetHeight());
    float left = 0, top = 0, right = width, bottom = height;
    float w = width, h = height;
    if (spec.mFlags & kDrawSourceRect) {
        left = float(spec.mSourceRect.left);
        top = float(spec.mSourceRect.top);
        right = float(spec.mSourceRect.right);
        bottom = float(spec.mSourceRect.bottom);
        w = right - left;
        h = bottom - top;
        // The source rectangle is measured as stored, turned a quarter. A 100x40 picture is stored
        // 40x100, and the swap brings back w = 100, h = 40 for the screen.
        if (spec.mFlags & kDrawRotated)
            std::swap(w, h);
    }
    const TVec2 o = (spec.mFlags & kDrawOwnOrigin) ? TVec2(-spec.mOrigin.x, -spec.mOrigin.y)
                                                   : TVec2(-0.5f * w, -0.5f * h);
    // The stored top-left pixel is the picture's top right, so corner 0, which pairs with uv[0],
    // starts there and the others follow clockwise.
    if (spec.mFlags & kDrawRotated) {
        corners[0] = TVec2(o.x + w, o.y);
        corners[1] = TVec2(o.x + w, o.y + h);
        corners[2] = TVec2(o.x, o.y + h);
        corners[3] = o;
    } else {
        corners[0] = o;
        corners[1] = TVec2(o.x + w, o.y);
        corners[2] = TVec2(o.x + w, o.y + h);
        corners[3] = TVec2(o.x, o.y + h);
    }
    if ((spec.mFlags & kDrawFlipInPlace) || mLegacyFlip) {
        if (spec.mFlags & kDrawMirrorY) {
            // Corners 0 and 2, like 1 and 3, are diagonal in both orders above, so swapping one
            // coordinate mirrors the image without moving its rectangle.
            std::swap(corners[0].y, corners[2].y);
            std::swap(corners[1].y, corners[3].y);
        }
        if (spec.mFlags & kDrawMirrorX) {
            std::swap(corners[0].x, corners[2].x);
            std::swap(corners[1].x, corners[3].x);
        }
    } else {
        // Negating mirrors about the origin instead. With an own origin at x = 10, a 64 wide quad
        // goes from -10..54 to 10..-54; a centred quad ends up as with the swap.
        for (int i = 0; i < 4; ++i) {
            if (spec.mFlags & kDrawMirrorY)
                corners[i].y = -corners[i].y;
            if (spec.mFlags & kDrawMirrorX)
                corners[i].x = -corners[i].x;
        }
    }
    // The matrix comes last, so mirroring acts along the image's own axes, before any rotation.
    for (int i = 0; i < 4; ++i)
        corners[i] = corners[i] * spec.mMatrix;
    if (uv) {
        // An empty texture has no coordinates to speak of.
        const float sx = width > 0 ? 1.0f / width : 0.0f, sy = height > 0 ? 1.0f / height : 0.0f;
        uv[0] = TVec2(left * sx, top * sy);
        uv[1] = TVec2(right * sx, bottom * sy);
    }
}

std::shared_ptr<TTexture> TTexture::InternalGet(const str& name)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    if (!manager)
        return {};
    const std::shared_ptr<TAsset> asset = manager->GetAsset(name);
    return asset ? asset->GetCast<TTexture>() : nullptr;
}

std::shared_ptr<TTexture> TTexture::Get(const str& name)
{
    if (std::shared_ptr<TTexture> texture = InternalGet(name))
        return texture;
    return TSurfaceTexture::Get(name, false);
}

std::shared_ptr<TTexture> TTexture::GetMerged(const str& name, const str& mask)
{
    // A merged picture is looked up under both names joined by a dot, as in "face.mask".
    if (std::shared_ptr<TTexture> texture = InternalGet(name + str(".") + mask))
        return texture;
    return TSurfaceTexture::GetMerged(name, mask, false);
}

std::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha, ETextureTypes type)
{
    return TSurfaceTexture::Create(width, height, alpha, type, false, true);
}

std::shared_ptr<TTexture> GetInvalidTexture()
{
    static const std::shared_ptr<TTexture> gNullTexture = std::make_shared<TNullTexture>();
    return gNullTexture;
}

} // namespace CV50

CV50::TClassId TNullTexture::ClassId()
{
    return reinterpret_cast<CV50::TClassId>(&TNullTexture::ClassId);
}
