// TGlyphAtlas: use counts, shelf packing and the upload of queued pictures.
#include "text/glyph_atlas.h"

#include "render/surface_texture.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace CV50 {

size_t TGlyphAtlas::KeyHash::operator()(const Key& k) const
{
    return std::hash<size_t>()(k.shape) ^ (size_t(k.color) * 0x9e3779b97f4a7c15ull) ^ (size_t(k.plane) << 29);
}

TGlyphAtlas::TGlyphAtlas() = default;

TGlyphAtlas::~TGlyphAtlas() = default;

const TGlyphAtlas::Picture* TGlyphAtlas::Find(const Key& key) const
{
    const auto it = mPictures.find(key);
    return it == mPictures.end() ? nullptr : &it->second;
}

bool TGlyphAtlas::CountUse(const Key& key)
{
    if (mUnavailable)
        return false;
    if (mUses.size() >= kMaxCountedKeys)
        mUses.clear();
    int& uses = mUses[key];
    if (uses < 0 || ++uses < 2)
        return false; // queued already, or used once so far
    uses = -1;
    return true;
}

void TGlyphAtlas::Request(const Key& key, std::vector<Span> spans)
{
    if (!spans.empty())
        mQueued.emplace_back(key, std::move(spans));
}

void TGlyphAtlas::Clear()
{
    mTexture.reset();
    mPictures.clear();
    mUses.clear();
    mQueued.clear();
    mShelfX = mShelfY = mShelfHeight = 0;
    mUnavailable = false;
}

bool TGlyphAtlas::Place(int width, int height, int& x, int& y)
{
    // One pixel of space around each picture keeps filtering from reaching a neighbour.
    constexpr int kSize = int(kTextureSize);
    if (mShelfX + width + 1 > kSize) {
        mShelfY += mShelfHeight;
        mShelfX = mShelfHeight = 0;
    }
    if (mShelfY + height + 1 > kSize)
        return false;
    x = mShelfX + 1;
    y = mShelfY + 1;
    mShelfX += width + 1;
    mShelfHeight = std::max(mShelfHeight, height + 1);
    return true;
}

bool TGlyphAtlas::LockTexture(TColor32*& pixels, unsigned& pitch)
{
    if (!mTexture && !mUnavailable) {
        mTexture = TSurfaceTexture::Create(kTextureSize, kTextureSize, true, TTexture::kTypePlain, true, true);
        // A texture the renderer cannot bind (none, or one kept in memory) draws nothing.
        if (!mTexture || mTexture->IsSlow()) {
            mTexture.reset();
            mUnavailable = true;
        }
    }
    return mTexture && mTexture->Lock(&pixels, &pitch, TTexture::kLockWrite);
}

void TGlyphAtlas::Upload()
{
    if (mQueued.empty())
        return;
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!LockTexture(pixels, pitch)) {
        mQueued.clear();
        return;
    }
    bool restarted = false;
    for (const auto& [key, spans] : mQueued) {
        mUses.erase(key);
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (const Span& s : spans) {
            left = std::min(left, s.x0);
            right = std::max(right, s.x1);
            top = std::min(top, s.y);
            bottom = std::max(bottom, s.y + 1);
        }
        const int width = right - left, height = bottom - top;
        if (width >= int(kTextureSize) || height >= int(kTextureSize))
            continue; // text far larger than any screen: its spans stay
        int x = 0, y = 0;
        if (!Place(width, height, x, y)) {
            if (restarted)
                continue; // more than one texture at once: the rest stays spans
            // Full: a new texture; quads still waiting to be drawn hold on to the old one.
            mTexture->Unlock();
            mTexture.reset();
            mPictures.clear();
            mShelfX = mShelfY = mShelfHeight = 0;
            restarted = true;
            if (!LockTexture(pixels, pitch)) {
                mQueued.clear();
                return;
            }
            if (!Place(width, height, x, y))
                continue;
        }
        for (int row = 0; row < height; ++row)
            std::fill_n(pixels + size_t(y + row) * pitch + size_t(x), size_t(width), TColor32(0, 0, 0, 0));
        for (const Span& s : spans)
            std::fill(pixels + size_t(y + s.y - top) * pitch + size_t(x + s.x0 - left),
                      pixels + size_t(y + s.y - top) * pitch + size_t(x + s.x1 - left), s.color);
        constexpr float kUnit = 1.0f / float(kTextureSize);
        mPictures[key] = Picture{left,       top,         width, height, float(x) * kUnit, float(y) * kUnit,
                                 float(x + width) * kUnit, float(y + height) * kUnit};
    }
    mTexture->Unlock();
    mQueued.clear();
}

} // namespace CV50
