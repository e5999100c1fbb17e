// TTextureTracker: the modelled video memory and its per-frame thrash count.
#include "render/texture_tracker.h"

#include "core/platform.h"
#include "fs/ranged_number.h"
#include "render/surface_texture.h"

using CV50::TSurfaceTexture;
using CV50::TTexture;

namespace {

// The modelled video memory in bytes; below 0 it cannot be met, and the model simply empties.
constexpr CV50::rangedNumber::sRange kCapacityBytes{-2147483648.0, 2147483647.0};

} // namespace

TTextureTracker* TTextureTracker::GetInstance()
{
    static TTextureTracker tracker;
    return &tracker;
}

void TTextureTracker::StartFrame()
{
    // A value that is no number keeps the capacity as it was.
    const int capacity = CV50::rangedNumber::SettingInt(CV50::TPlatform::kVirtualVRAM, kCapacityBytes, mCapacity, mNamedSettings);
    if (capacity != mCapacity) {
        mCapacity = capacity;
        Release();
    }
    mFrameThrash = 0;
}

void TTextureTracker::StartDrawing(const std::shared_ptr<TTexture>& drawn)
{
    const std::shared_ptr<TTexture> texture = GetBackingTexture(drawn);
    if (!texture)
        return;
    const auto found = mIndex.find(texture);
    if (found == mIndex.end()) {
        const int size = GetTextureSize(texture);
        mIndex.emplace(texture, mResident.insert(mResident.end(), TexSizePair{texture, size}));
        mFrameThrash += size;
        mUsed += size;
        // A negative capacity cannot be met: the model then simply empties.
        while (mUsed > mCapacity && !mResident.empty()) {
            mUsed -= mResident.front().size;
            mIndex.erase(mResident.front().texture);
            mResident.pop_front();
        }
        return;
    }
    if (found->second != std::prev(mResident.end())) {
        mResident.erase(found->second);
        found->second = mResident.insert(mResident.end(), TexSizePair{texture, GetTextureSize(texture)});
    }
}

void TTextureTracker::Release()
{
    mUsed = 0;
    mResident.clear();
    mIndex.clear();
}

std::shared_ptr<TTexture> TTextureTracker::GetBackingTexture(const std::shared_ptr<TTexture>& texture)
{
    // Atlas proxies and animated textures resolve to their backing surface here once they exist.
    if (TSurfaceTexture::FromTexture(texture))
        return texture;
    return {};
}

int TTextureTracker::GetTextureSize(const std::shared_ptr<TTexture>& texture)
{
    const std::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
    if (!surface)
        return 0;
    const auto [width, height] = surface->GetInternalSize();
    return int(width * height * 4);
}
