// TProxyTexture: creation over a backing rectangle, size and coordinates, and drawing through
// the backing texture.
#include "render/proxy_texture.h"

#include "assets/asset_manager.h"
#include "render/draw_spec.h"
#include "render/loader.h"
#include "render/surface_texture.h"

namespace CV50 {

TClassId TProxyTexture::ClassId()
{
    return reinterpret_cast<TClassId>(&TProxyTexture::ClassId);
}

std::shared_ptr<TProxyTexture> TProxyTexture::Create(const str& name, const TRect& rect,
                                                     const std::shared_ptr<TTexture>& backing, bool rotated)
{
    if (!backing)
        return {};
    auto proxy = std::make_shared<TProxyTexture>();
    const int question = name.find('?');
    proxy->mNoRotate = question >= 0 && name.find(str("norotate"), 0, question) >= 0;

    proxy->mBacking = backing;
    unsigned internalWidth = 0, internalHeight = 0;
    if (const auto surface = TSurfaceTexture::FromTexture(backing))
        std::tie(internalWidth, internalHeight) = surface->GetInternalSize();
    proxy->mRect = rect;
    // A backing texture without storage leaves the coordinates at 0 rather than dividing by 0.
    if (internalWidth && internalHeight) {
        const float w = float(internalWidth), h = float(internalHeight);
        proxy->mUV[0] = float(rect.left) / w;
        proxy->mUV[1] = float(rect.top) / h;
        proxy->mUV[2] = float(rect.right - rect.left) / w;
        proxy->mUV[3] = float(rect.bottom - rect.top) / h;
    }
    proxy->mRotated = rotated;

    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->AddAsset(name, proxy, true);
    proxy->mName = name;
    TLoader::SetLoadedAfterFence(proxy);
    return proxy;
}

std::shared_ptr<TTexture> TProxyTexture::Get(const str& name)
{
    return InternalGet(name);
}

unsigned TProxyTexture::GetWidth()
{
    return unsigned(mRotated ? mRect.bottom - mRect.top : mRect.right - mRect.left);
}

unsigned TProxyTexture::GetHeight()
{
    return unsigned(mRotated ? mRect.right - mRect.left : mRect.bottom - mRect.top);
}

TRect TProxyTexture::ToStored(const TRect& s)
{
    if (!mRotated)
        return s;
    // The picture is stored turned a quarter counter-clockwise: its column x lies in the stored
    // row (picture width - 1 - x) and its row y in the stored column y.
    const int32_t width = int32_t(GetWidth());
    return TRect(s.top, width - s.right, s.bottom, width - s.left);
}

void TProxyTexture::GetRenderVerts(const TDrawSpec& spec, TVec2 corners[4], TVec2 uv[2])
{
    if (!mRotated) {
        TTexture::GetRenderVerts(spec, corners, uv);
        return;
    }
    // The quad of a turned source rectangle, as the backing texture draws it.
    TDrawSpec turned = spec;
    turned.mFlags |= kDrawRotated;
    if (spec.mFlags & kDrawSourceRect)
        turned.mSourceRect = ToStored(spec.mSourceRect);
    TTexture::GetRenderVerts(turned, corners, uv);
}

void TProxyTexture::DrawSprite(const TDrawSpec& spec)
{
    // The backing's pixels may still be on their way from the loader thread.
    TLoader::LoadNow(*this);
    if (!mBacking)
        return;
    TDrawSpec drawn = spec;
    if (!(spec.mFlags & kDrawSourceRect)) {
        drawn.mSourceRect = mRect;
    } else {
        const TRect s = ToStored(spec.mSourceRect);
        drawn.mSourceRect = TRect(mRect.left + s.left, mRect.top + s.top, mRect.left + s.right, mRect.top + s.bottom);
    }
    if (mRotated)
        drawn.mFlags |= kDrawRotated;
    drawn.mFlags |= kDrawSourceRect;
    mBacking->DrawSprite(drawn);
}

bool TProxyTexture::GetUV(float* uv, bool* rotated)
{
    for (int i = 0; i < 4; ++i)
        uv[i] = mUV[i];
    *rotated = mRotated;
    return true;
}

} // namespace CV50
