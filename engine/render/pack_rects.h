// Rectangle packing for texture atlases: qnPackRects places as many rectangles as it can in one
// target area, largest first, by splitting the free space into a binary tree of regions (TRegion).
// A rectangle may be turned a quarter when that fits better, and neighbours keep one empty pixel
// between them. Pure integer computation.
#pragma once
#include "core/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CV50 {

// One rectangle to place. Before packing mRect is (0, 0, width, height); after a successful
// placement it is the rectangle it occupies in the target area (as wide as the rectangle is
// high when mRotated is set).
class TImageInfo {
public:
    TImageInfo() = default;
    TImageInfo(uint32_t width, uint32_t height, bool noRotate)
        : mRect(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)), mNoRotate(noRotate)
    {
    }
    virtual ~TImageInfo() = default;

    // Sizes compare as unsigned numbers, so a reversed rectangle is too large for anything.
    uint32_t Width() const { return static_cast<uint32_t>(mRect.right - mRect.left); }
    uint32_t Height() const { return static_cast<uint32_t>(mRect.bottom - mRect.top); }

    TRect mRect;
    bool mRotated = false;
    bool mNoRotate = false;
};

// A node of the free-space tree: either a leaf (possibly holding the image that fills it
// exactly) or cut in two. Owns its children, not the images.
class TRegion {
public:
    explicit TRegion(const TRect& rect) : mRect(rect) {}

    // The region that received the image (its rectangle and rotated flag set), or null.
    TRegion* InsertImage(TImageInfo* image);
    // Appends the images of the subtree: this region's, then the first child's, then the second's.
    void FillRects(std::vector<TImageInfo*>& list) const;

private:
    uint32_t Width() const { return static_cast<uint32_t>(mRect.right - mRect.left); }
    uint32_t Height() const { return static_cast<uint32_t>(mRect.bottom - mRect.top); }
    // Split into the part cut off (first) and the rest beyond a one-pixel gap (second);
    // false when the region is too small for the cut.
    bool CutVertical(uint32_t width);
    bool CutHorizontal(uint32_t height);

    TRect mRect;
    std::unique_ptr<TRegion> mFirst;
    std::unique_ptr<TRegion> mSecond;
    TImageInfo* mImage = nullptr;
};

// The packing order: true when a sorts before b (smaller). A turnable rectangle is keyed by
// (larger side, smaller side), a no-rotate one by (height, width).
bool sortLargestDim(const TImageInfo* a, const TImageInfo* b);

// Places the images in the area, largest first. Afterwards the vector holds the placed images
// (in region-tree order) followed by those that did not fit, largest first; returns how many
// were placed. Images that did not fit are unchanged.
unsigned qnPackRects(const TRect& area, std::vector<TImageInfo*>* images);

} // namespace CV50
