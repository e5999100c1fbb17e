// Rectangle packing: the region tree and the largest-first placement loop.
#include "render/pack_rects.h"

#include <algorithm>
#include <utility>

namespace CV50 {

namespace {

// Packs rectangles by sorting them by size and inserting them, largest first, into a tree of
// regions. An insertion walks down from the root and cuts free leaves until one matches the image
// exactly; that leaf then keeps the image pointer and the image takes the leaf's rectangle. The
// tree lasts for one qnPackRects call, so the results live on in the images.
std::pair<uint32_t, uint32_t> PackRectsKeys(const TImageInfo* image)
{
    const uint32_t w = image->Width(), h = image->Height();
    if (image->mNoRotate)
        return {h, w};
    return {std::max(w, h), std::min(w, h)};
}

} // namespace

bool sortLargestDim(const TImageInfo* a, const TImageInfo* b)
{
    return PackRectsKeys(a) < PackRectsKeys(b);
}

bool TRegion::CutVertical(uint32_t width)
{
    if (Width() < width)
        return false;
    // With left 0, right 100 and width 30, the first child spans 0 to 30 and the second 31 to 100,
    // 69 wide.
    const int32_t cut = mRect.left + static_cast<int32_t>(width);
    mFirst = std::make_unique<TRegion>(TRect(mRect.left, mRect.top, cut, mRect.bottom));
    mSecond = std::make_unique<TRegion>(TRect(cut + 1, mRect.top, mRect.right, mRect.bottom));
    return true;
}

bool TRegion::CutHorizontal(uint32_t height)
{
    if (Height() < height)
        return false;
    const int32_t cut = mRect.top + static_cast<int32_t>(height);
    mFirst = std::make_unique<TRegion>(TRect(mRect.left, mRect.top, mRect.right, cut));
    mSecond = std::make_unique<TRegion>(TRect(mRect.left, cut + 1, mRect.right, mRect.bottom));
    return true;
}

TRegion* TRegion::InsertImage(TImageInfo* image)
{
    const uint32_t iw = image->Width(), ih = image->Height();
    const uint32_t m = std::max(iw, ih);
    const bool turnable = !image->mNoRotate;

    // Each pass either descends into a strictly smaller region or ends, so the walk ends.
    TRegion* region = this;
    while (region) {
        const uint32_t rw = region->Width(), rh = region->Height();
        // A turnable image is refused here only if its longer side exceeds both region sides; its
        // shorter side is tested later, by the cut.
        if (turnable ? (m > rw && m > rh) : (iw > rw || ih > rh))
            return nullptr;

        // The first child is searched by recursion and the second by the loop itself.
        if (region->mFirst) {
            if (TRegion* placed = region->mFirst->InsertImage(image))
                return placed;
            region = region->mSecond.get();
            continue;
        }
        if (region->mImage)
            return nullptr;

        if (iw == rw && ih == rh) {
            region->mImage = image;
            image->mRect = region->mRect;
            return region;
        }

        bool cut;
        // The size test above keeps both margins from wrapping below zero. A 30x20 image in a
        // 100x50 region has margins 70 and 30, so it is cut vertically to 30x50, then horizontally
        // to 30x20.
        if (!turnable) {
            // The cut leaves the larger margin in the second child.
            cut = (rw - iw > rh - ih) ? region->CutVertical(iw) : region->CutHorizontal(ih);
        } else if (iw == rh && ih == rw) {
            region->mImage = image;
            image->mRect = region->mRect;
            image->mRotated = true;
            return region;
        } else if (m == rw || m == rh) {
            // The rectangle lies along the full side; cut off its other side.
            const uint32_t d = std::min(iw, ih);
            cut = (m == rw) ? region->CutHorizontal(d) : region->CutVertical(d);
        } else {
            // Widened to 64 bits because six times a large side could overflow 32. In a 100x200
            // region the limits are 60 and 120: a longer side of 70 cuts vertically, while 50
            // passes neither limit and cuts horizontally, as the region is taller than wide.
            const uint64_t wideEnough = static_cast<uint64_t>(rw) * 6 / 10;
            const uint64_t highEnough = static_cast<uint64_t>(rh) * 6 / 10;
            if (m < rw && m > wideEnough)
                cut = region->CutVertical(m);
            else if (m < rh && m > highEnough)
                cut = region->CutHorizontal(m);
            else if (rw < rh)
                cut = region->CutHorizontal(m);
            else
                cut = region->CutVertical(m);
        }
        if (!cut)
            return nullptr;
        region = region->mFirst.get();
    }
    return nullptr;
}

void TRegion::FillRects(std::vector<TImageInfo*>& list) const
{
    if (mImage)
        list.push_back(mImage);
    if (mFirst)
        mFirst->FillRects(list);
    if (mSecond)
        mSecond->FillRects(list);
}

unsigned qnPackRects(const TRect& area, std::vector<TImageInfo*>* images)
{
    TRegion root(area);
    // Sorting a copy keeps every pointer available while the caller's vector is emptied and
    // rebuilt.
    std::vector<TImageInfo*> sorted = *images;
    std::sort(sorted.begin(), sorted.end(), sortLargestDim);

    std::vector<TImageInfo*> failed;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (!root.InsertImage(*it))
            failed.push_back(*it);

    images->clear();
    root.FillRects(*images);
    const unsigned placed = static_cast<unsigned>(images->size());
    images->insert(images->end(), failed.begin(), failed.end());
    return placed;
}

} // namespace CV50
