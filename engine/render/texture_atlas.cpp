// TTextureAtlas and its build: members to images, backing-texture sizing and packing, pixel
// copies (turned where the packer rotated), proxies, and the saved pixels for restoring.
#include "render/texture_atlas.h"

#include "assets/asset_manager.h"
#include "core/debug.h"
#include "core/monotonic_time.h"
#include "render/animated_texture.h"
#include "render/gl/gl_lock.h"
#include "render/loader.h"
#include "render/proxy_texture.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace CV50 {

namespace {

// A backing texture that cannot be made is retried this often, 1 ms apart, before the build
// gives up.
constexpr int kAtlasBackingAttempts = 100;

// The twelfth root of two: backing textures grow by a twelfth of an octave.
constexpr double kAtlasGrowth = 1.0594630943592953;

unsigned AtlasGrow(unsigned side, unsigned maxSize)
{
    // Rounds to the nearest pixel, so 100 becomes 106. Sides of 8 or less would round back to
    // themselves and never grow; the minimum of 32 in PackImages keeps clear of that.
    return std::min(unsigned(double(side) * kAtlasGrowth + 0.5), maxSize);
}

// Undoes the turns of a failed packing attempt by swapping the axes of each turned rectangle:
// (50,10)-(90,110), 40x100, becomes (10,50)-(110,90), 100x40 again.
void AtlasUnrotate(std::vector<TImageInfo*>& images)
{
    for (TImageInfo* image : images) {
        if (!image->mRotated)
            continue;
        TRect& r = image->mRect;
        r = TRect(r.top, r.left, r.bottom, r.right);
        image->mRotated = false;
    }
}

} // namespace

// ---- images ----

TTextureImageInfo::TTextureImageInfo(const std::shared_ptr<TTexture>& source, const TRect& sourceRect,
                                     const str& name, bool noRotate)
    : TImageInfo(source->GetWidth(), source->GetHeight(), noRotate), mSource(source), mSourceRect(sourceRect),
      mName(name)
{
}

void TTextureImageInfo::Validate()
{
    const int32_t width = int32_t(mSource->GetWidth()), height = int32_t(mSource->GetHeight());
    TRect& r = mSourceRect;
    // An all-zero rectangle passes this test unchanged, so it keeps its meaning of the whole
    // source.
    if (r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height)
        return;
    qnWriteDbg(str::getFormatted("Bad TTextureInfo [%s] sourceRect[%d,%d][%d,%d] sourceTexture %d,%d", mName, r.left,
                                 r.top, r.right, r.bottom, width, height));
    r = TRect(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height));
}

// ---- the build ----

bool TTextureAtlasData::Abort() const
{
    // Shutting the loader thread down stops a build it runs.
    const TLoader* loader = TLoader::GetInstance();
    return loader && loader->IsLoaderThread() && loader->ExitRequested();
}

// Collects the images, then fills one backing texture per pass until none are left, and registers
// the animations last. Each successful pass removes at least one image, so the loop ends. A stop
// request is checked between steps and makes the result false.
bool TTextureAtlasData::Process()
{
    THoldMutex hold(&mLock);
    BuildTextures();
    if (Abort()) {
        qnWriteDbg(str("TTextureAtlasData::Process: Error! Aborting the build!"));
        return false;
    }
    while (!mImages.empty()) {
        const bool filled = FillBackingTexture();
        // The bounds on progress here and in the steps below keep mLoaded under mTotal, so only
        // the last lines of a finished build can report 1. With a total of 10, a count of 6 goes
        // to 8 and a count of 7 stays.
        if (mLoaded < mTotal - 3)
            mLoaded += 2;
        if (Abort()) {
            qnWriteDbg(str("TTextureAtlasData::Process: Error! Aborting the build!"));
            return false;
        }
        if (!filled)
            return false;
    }
    // Runs only once every image has left the list, because the frames' proxies are made while the
    // backing textures are filled.
    while (!mMemberAnimations.empty()) {
        mMemberAnimations.front()->RegisterTextures();
        mKeptAnimations.push_back(std::move(mMemberAnimations.front()));
        mMemberAnimations.pop_front();
        if (Abort())
            return false;
    }
    mLoaded = mTotal;
    return true;
}

void TTextureAtlasData::BuildTextures()
{
    while (!mMemberTextures.empty()) {
        const std::shared_ptr<TTexture> texture = std::move(mMemberTextures.front());
        mMemberTextures.pop_front();
        // Loaded once the fence after its upload is reached, as the atlas itself.
        if (texture->GetLoadState() == TAsset::kNotLoaded && texture->Process())
            TLoader::SetLoadedAfterFence(texture);
        // The image takes its size from the source when constructed, so the texture has to be
        // processed before this. The empty rectangle stands for the whole source.
        mImages.push_back(
            std::make_unique<TTextureImageInfo>(texture, TRect(), texture->GetName(), texture->IsNoRotate()));
        if (Abort()) {
            qnWriteDbg(str("TTextureAtlasData::BuildTextures: Aborting the build!"));
            return;
        }
    }
    // The animations stay in their queue here, unlike the textures above, since Process still has
    // to register them and move them to the kept list.
    for (const std::shared_ptr<TAnimatedTexture>& animation : mMemberAnimations) {
        // Loads the description and the source picture; "proxyload" leaves the frames to us.
        bool loaded = animation->GetLoadState() == TAsset::kLoaded;
        if (animation->GetLoadState() == TAsset::kNotLoaded && animation->Process()) {
            TLoader::SetLoadedAfterFence(animation);
            loaded = true;
        }
        if (loaded)
            AddAnimationFrames(*animation);
        if (mLoaded < mTotal - 2)
            ++mLoaded;
        if (Abort()) {
            qnWriteDbg(str("TTextureAtlasData::BuildTextures: Aborting the build (second loop)!"));
            return;
        }
    }
}

void TTextureAtlasData::AddAnimationFrames(TAnimatedTexture& animation)
{
    const std::shared_ptr<TSurfaceTexture> surface = animation.GetSurface();
    if (!surface)
        return;
    const int frames = animation.GetNumFrames();
    // Add already counted the animation itself, so only the frames beyond the first are new: 8
    // frames add 7 units.
    mTotal += frames - 1;
    const str base = TAsset::BaseName(animation.GetName());
    // Images of this animation so far, to find frames over the same rectangle.
    const size_t first = mImages.size();
    for (int i = 0; i < frames; ++i) {
        animation.SetCurrentFrame(i);
        auto image = std::make_unique<TTextureImageInfo>(surface, animation.GetFrameRect(i),
                                                         str::getFormatted("%s[%d]", base, i), animation.IsNoRotate());
        // The constructor took the size of the whole source picture. Without this, each frame
        // would be packed at that size.
        image->mRect = TRect(0, 0, int32_t(animation.GetWidth()), int32_t(animation.GetHeight()));
        // Clamping comes before the search, so rectangles are compared in the form in which they
        // are stored.
        image->Validate();
        // Only rectangles are compared, not sources, so the search must start at this animation's
        // first image; an equal rectangle from another picture would otherwise count as the same
        // frame.
        const auto same = std::find_if(mImages.begin() + ptrdiff_t(first), mImages.end(),
                                       [&](const auto& earlier) { return earlier->mSourceRect == image->mSourceRect; });
        // The duplicate keeps a plain pointer to the earlier image. Later reordering moves the
        // owning pointers but not the image itself, so the address stays good until that image is
        // placed.
        if (same == mImages.end())
            mImages.push_back(std::move(image));
        else
            mDuplicates.emplace_back(std::move(image), same->get());
    }
}

unsigned TTextureAtlasData::PackImages(std::vector<TImageInfo*>* images, unsigned* width, unsigned* height) const
{
    const unsigned maxSize = unsigned(TTexture::GetMaxTextureSize());
    unsigned area = 0, side = 0;
    for (const TImageInfo* image : *images) {
        area += image->Width() * image->Height();
        side = std::max({side, image->Width(), image->Height()});
    }
    // The starting width is the smallest power of two that holds both the side of a square of the
    // total area and the longest side. An area of 100000 with a longest side of 200 gives s = 316,
    // w = 512 and h = 195; the loop below then raises the height to 207.
    const unsigned s = std::max(unsigned(std::sqrt(double(area)) + 0.5), side);
    unsigned w = 2;
    while (w < s && w <= maxSize)
        w *= 2;
    unsigned h = area / w;
    // When s is above the largest size, doubling can run past it. Both sides are then set to the
    // maximum, and whatever does not fit waits for the next backing texture.
    if (w > maxSize)
        w = h = maxSize;
    w = std::max(w, 32u);
    h = std::max(h, 32u);

    unsigned placed = 0;
    for (;;) {
        // Leaves width and height unset, so the caller has to check Abort before using them.
        if (Abort())
            return 0;
        placed = qnPackRects(TRect(0, 0, int32_t(w), int32_t(h)), images);
        if (placed == images->size() || h >= maxSize)
            break;
        // Growing the shorter side keeps the texture near square. The height can reach the limit
        // first: 2000x1950 becomes 2000x2048 with a limit of 2048.
        if (w > h)
            h = AtlasGrow(h, maxSize);
        else
            w = AtlasGrow(w, maxSize);
        // The packer may have turned some rectangles, and the next attempt must start from the
        // original orientation.
        AtlasUnrotate(*images);
    }
    // Grown to the largest height while narrower: give what did not fit the whole largest
    // texture before calling it too large.
    if (placed == 0 && w < maxSize && !images->empty()) {
        w = h = maxSize;
        AtlasUnrotate(*images);
        placed = qnPackRects(TRect(0, 0, int32_t(w), int32_t(h)), images);
    }
    *width = w;
    *height = h;
    return placed;
}

// Packs what it can, makes the backing texture, copies each placed image with its duplicates'
// proxies, saves the pixels, and drops the placed images from the list. Images that did not fit
// stay for the next call.
bool TTextureAtlasData::FillBackingTexture()
{
    std::vector<TImageInfo*> order;
    for (const auto& image : mImages)
        order.push_back(image.get());
    unsigned width = 0, height = 0;
    const unsigned placed = PackImages(&order, &width, &height);
    if (Abort())
        return false;
    // The packer's order: placed images first.
    {
        // The packer reordered only the plain pointers. Looking up each owner by address puts
        // mImages into the same order, which the loops below rely on when they treat the first
        // placed entries as the packed ones.
        std::unordered_map<const TImageInfo*, std::unique_ptr<TTextureImageInfo>> owned;
        for (auto& image : mImages)
            owned.emplace(image.get(), std::move(image));
        for (size_t i = 0; i < order.size(); ++i)
            mImages[i] = std::move(owned[order[i]]);
    }
    if (placed == 0) {
        // Only pictures larger than the largest texture are left: no backing texture can
        // take them, so they keep their own textures and the build ends.
        for (const auto& image : mImages)
            qnWriteDbg(str::getFormatted(
                "ERROR: TTextureAtlasData::FillBackingTexture: [%s] (%dx%d) is larger than the largest atlas (%dx%d)",
                image->mName, image->Width(), image->Height(), width, height));
        mImages.clear();
        // Duplicates point at images just destroyed, so they have to go too.
        mDuplicates.clear();
        return false;
    }
    if (mLoaded < mTotal - 2)
        ++mLoaded;

    std::shared_ptr<TSurfaceTexture> backing;
    for (int attempt = 1; !backing; ++attempt) {
        backing = TSurfaceTexture::Create(width, height, true, TTexture::kTypePlain, true, true);
        if (backing)
            break;
        if (Abort())
            return false;
        // The hundredth failure returns before sleeping, so the waits add up to 99 sleeps of 1 ms.
        if (attempt == kAtlasBackingAttempts) {
            qnWriteDbg(str::getFormatted("ERROR: TTextureAtlasData::FillBackingTexture: cannot create a %dx%d backing texture",
                                         width, height));
            return false;
        }
        qnSleepMs(1);
    }
    mBackingTextures.push_back(backing);

    for (unsigned i = 0; i < placed; ++i) {
        TTextureImageInfo& image = *mImages[i];
        image.Validate();
        const TRect& at = image.mRect;
        const int32_t w = at.right - at.left, h = at.bottom - at.top;
        if (!image.mRotated) {
            const TRect source = image.mSourceRect.right != 0 ? image.mSourceRect : TRect(0, 0, w, h);
            image.mSource->CopyPixels(at.left, at.top, &source, backing);
        } else {
            // Held across the whole turned copy, which locks the source and then the target.
            THoldMutex hold(qnGLLock());
            // The placement is already turned, so its sides are swapped to get the source size: a
            // place 40 wide and 100 high reads a source of 100x40.
            const TRect source = image.mSourceRect == TRect() ? TRect(0, 0, h, w) : image.mSourceRect;
            CopyPixelsRotated(TPoint(at.left, at.top), backing, source, image.mSource);
        }
        // The loading options that Add put on the name are removed, so the proxy answers to the
        // name that callers ask for.
        mProxies.push_back(TProxyTexture::Create(TAsset::RemoveFlags(image.mName, str("slow,proxyload")), at, backing,
                                                 image.mRotated));
        // Each duplicate of this image gets a proxy over the same place, with no second copy of
        // the pixels. This must happen before the image is released below, as duplicates are
        // matched by its address.
        for (auto it = mDuplicates.begin(); it != mDuplicates.end();) {
            if (it->second != &image) {
                ++it;
                continue;
            }
            mProxies.push_back(TProxyTexture::Create(TAsset::RemoveFlags(it->first->mName, str("slow,proxyload")), at,
                                                     backing, image.mRotated));
            it = mDuplicates.erase(it);
        }
        // Gives up the image and its hold on the source texture early. The empty entry stays until
        // the erase at the end, so the indexes of the remaining images do not shift.
        mImages[i].reset();
        if (mLoaded < mTotal - 1)
            ++mLoaded;
        if (Abort())
            return false;
    }

    std::vector<TColor32> saved(size_t(width) * height);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (backing->Lock(&pixels, &pitch, TTexture::kLockRead)) {
        const unsigned rows = backing->GetHeight(), columns = backing->GetWidth();
        // The pitch can be larger than the width, so rows are copied one by one and stored without
        // gaps.
        for (unsigned y = 0; y < rows; ++y)
            std::copy_n(pixels + size_t(y) * pitch, columns, saved.begin() + ptrdiff_t(size_t(y) * columns));
        backing->Unlock();
    }
    // Added even when the lock failed, so that index i here still belongs to backing texture i.
    mSavedPixels.push_back(std::move(saved));

    mImages.erase(mImages.begin(), mImages.begin() + placed);
    return true;
}

// Source column i becomes a target row, counted from the bottom, and source row j becomes a target
// column. For a 3x2 source, pixel (0,0) lands in row 2, column 0 of the destination, and pixel
// (2,0) in row 0, column 0.
void TTextureAtlasData::CopyPixelsRotated(const TPoint& to, const std::shared_ptr<TTexture>& target,
                                          const TRect& source, const std::shared_ptr<TTexture>& sourceTexture)
{
    TColor32* from = nullptr;
    unsigned fromPitch = 0;
    if (!sourceTexture->Lock(&from, &fromPitch, TTexture::kLockRead))
        return;
    int w = source.right - source.left, h = source.bottom - source.top;
    const int sourceWidth = int(sourceTexture->GetWidth()), sourceHeight = int(sourceTexture->GetHeight());
    if (sourceWidth < source.right) {
        qnWriteDbg(str::getFormatted("TTextureAtlasData::CopyPixelsRotated given bad source rect. [%s]",
                                     sourceTexture->GetName()));
        w = sourceWidth - source.left;
    }
    if (sourceHeight < source.bottom) {
        qnWriteDbg(str::getFormatted("TTextureAtlasData::CopyPixelsRotated given bad source rect. [%s]",
                                     sourceTexture->GetName()));
        h = sourceHeight - source.top;
    }
    // The picture lies on its side in the target, so its width is checked against the target's
    // height, and its height against the target's width.
    if (int(target->GetHeight()) < to.y + w) {
        qnWriteDbg(str::getFormatted("TTextureAtlasData::CopyPixelsRotated given bad dest rect. [%s]",
                                     sourceTexture->GetName()));
        w = int(target->GetHeight()) - to.y;
    }
    if (int(target->GetWidth()) < to.x + h) {
        qnWriteDbg(str::getFormatted("TTextureAtlasData::CopyPixelsRotated given bad dest rect. [%s]",
                                     sourceTexture->GetName()));
        h = int(target->GetWidth()) - to.x;
    }
    TColor32* into = nullptr;
    unsigned intoPitch = 0;
    // Negative corners are outside both textures; nothing of them is copied.
    const bool inside = source.left >= 0 && source.top >= 0 && to.x >= 0 && to.y >= 0;
    // The read and write mode matters: the target already holds images placed earlier, and a
    // write-only lock would not read their pixels back.
    if (inside && w > 0 && h > 0 && target->Lock(&into, &intoPitch, TTexture::kLockReadWrite)) {
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j)
                into[size_t(to.y + w - 1 - i) * intoPitch + size_t(to.x + j)] =
                    from[size_t(source.top + j) * fromPitch + size_t(source.left + i)];
        target->Unlock();
    }
    // Reached whether or not the target could be locked, so the source lock taken at the top is
    // always paired.
    sourceTexture->Unlock();
}

// ---- the asset ----

TTextureAtlas::TTextureAtlas() : mData(std::make_unique<TTextureAtlasData>())
{
    // Names must stay unique for the life of the process, so they count rather than use addresses.
    static std::atomic<unsigned> atlasCounter{0};
    mDefaultName = str::getFormatted("atlas:%x", ++atlasCounter);
}

TTextureAtlas::~TTextureAtlas()
{
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->RemoveAsset(mDefaultName);
    // Waits for a running build to leave Process. The hold ends with this body, before mData and
    // the mutex inside it are destroyed.
    THoldMutex hold(&mData->mLock);
    mData->mDuplicates.clear();
    mData->mImages.clear();
    mData->mSavedPixels.clear();
}

TClassId TTextureAtlas::ClassId()
{
    return reinterpret_cast<TClassId>(&TTextureAtlas::ClassId);
}

std::shared_ptr<TTextureAtlas> TTextureAtlas::Create(const str& name)
{
    auto atlas = std::make_shared<TTextureAtlas>();
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->AddAsset(name.bytes() ? name : atlas->mDefaultName, atlas, false);
    return atlas;
}

// Tries the name as an animated texture first and as a plain picture second. A member still to be
// loaded counts as two progress units, a loaded one as one.
void TTextureAtlas::Add(const str& name)
{
    if (const auto animation = TAnimatedTexture::Get(TAsset::AddFlags(name, str("slow,alpha,proxyload,keepsurface")), false)) {
        mData->mTotal += animation->GetLoadState() == kNotLoaded ? 2 : 1;
        mData->mMemberAnimations.push_back(animation);
        return;
    }
    const std::shared_ptr<TTexture> texture = TTexture::Get(TAsset::AddFlags(name, str("slow,proxyload")));
    if (!texture)
        return;
    mData->mTotal += texture->GetLoadState() == kNotLoaded ? 2 : 1;
    mData->mMemberTextures.push_back(texture);
}

void TTextureAtlas::BuildAtlas(bool loadNow)
{
    if (mData->mBuilt)
        return;
    // Set before any work, so a later call returns at once, even if this build fails.
    mData->mBuilt = true;
    if (loadNow)
        for (const auto& texture : mData->mMemberTextures)
            if (texture->GetLoadState() == kNotLoaded)
                texture->InternalLoadNow();
    if (loadNow)
        for (const auto& animation : mData->mMemberAnimations)
            animation->LoadNow();
    // The loader thread builds it, and loads the members it still needs there too. Without a
    // running loader (or on its own thread) it is built here.
    const TLoader* loader = TLoader::GetInstance();
    if (loader && loader->IsRunning() && !loader->IsLoaderThread() && TAssetManager::GetInstance()) {
        QueueToLoad(loadNow);
        return;
    }
    SetLoadState(kNotLoaded);
    SetLoadState(Process() ? kLoaded : kFailed);
}

// The fraction can step back during a build, because AddAnimationFrames raises the total once the
// number of frames is known. The guard also covers an atlas with no members, whose total is 0.
float TTextureAtlas::AmountLoaded() const
{
    if (!mData->mBuilt || mData->mTotal == 0)
        return 0;
    return float(mData->mLoaded) / float(mData->mTotal);
}

// Only the backing textures are released; the saved pixels stay in memory, since Restore refills
// from them.
void TTextureAtlas::Release()
{
    for (const auto& backing : mData->mBackingTextures)
        backing->Release();
}

void TTextureAtlas::Restore()
{
    for (size_t i = 0; i < mData->mBackingTextures.size(); ++i) {
        const std::shared_ptr<TTexture>& backing = mData->mBackingTextures[i];
        backing->Restore();
        // A build stopped while copying leaves a backing texture with no saved copy. It is
        // restored but not refilled.
        if (i >= mData->mSavedPixels.size())
            continue;
        const std::vector<TColor32>& saved = mData->mSavedPixels[i];
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        // Every row is overwritten, so write mode is enough and the old pixels need not be read
        // back.
        if (!backing->Lock(&pixels, &pitch, TTexture::kLockWrite))
            continue;
        const unsigned rows = backing->GetHeight(), columns = backing->GetWidth();
        // A saved copy smaller than the texture is skipped, as copying would read past its end.
        if (saved.size() >= size_t(rows) * columns)
            for (unsigned y = 0; y < rows; ++y)
                std::copy_n(saved.begin() + ptrdiff_t(size_t(y) * columns), columns, pixels + size_t(y) * pitch);
        backing->Unlock();
    }
}

} // namespace CV50
