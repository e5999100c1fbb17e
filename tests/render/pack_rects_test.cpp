// Rectangle packing: placements and cuts of the region tree, the largest-first order, and
// what comes back for rectangles that do not fit.
#include "render/pack_rects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CV50;

namespace {

std::vector<TImageInfo*> PackRectsPointers(std::vector<TImageInfo>& images)
{
    std::vector<TImageInfo*> pointers;
    for (TImageInfo& image : images)
        pointers.push_back(&image);
    return pointers;
}

} // namespace

TEST(PackRects, RegionPlacesByTheCutRules)
{
    struct Case {
        const char* what;
        TRect region;
        uint32_t w, h;
        bool noRotate;
        TRect placed;
        bool rotated;
    };
    const Case cases[] = {
        // Square area: vertical cut of 30 (not above 60), then a horizontal cut of 20.
        {"turnable in a square", {0, 0, 100, 100}, 30, 20, false, {0, 0, 30, 20}, false},
        // The larger side equals the width: cut off 20 rows, where it fits turned.
        {"turnable along the width", {0, 0, 30, 100}, 20, 30, false, {0, 0, 30, 20}, true},
        // More room below than beside: horizontal cut of 30, then a vertical cut of 20.
        {"no rotate", {0, 0, 30, 100}, 20, 30, true, {0, 0, 20, 30}, false},
        {"exact fit", {5, 7, 45, 17}, 40, 10, false, {5, 7, 45, 17}, false},
        {"exact fit turned", {5, 7, 15, 47}, 40, 10, false, {5, 7, 15, 47}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRegion root(c.region);
        TImageInfo image(c.w, c.h, c.noRotate);
        ASSERT_NE(root.InsertImage(&image), nullptr);
        EXPECT_EQ(image.mRect, c.placed);
        EXPECT_EQ(image.mRotated, c.rotated);
    }
}

TEST(PackRects, NeighboursKeepAOnePixelGap)
{
    TRegion root({0, 0, 100, 100});
    TImageInfo small(30, 20, false), column(69, 100, false);
    ASSERT_TRUE(root.InsertImage(&small));
    // The rest of the first cut starts one pixel after the 30-wide column.
    ASSERT_TRUE(root.InsertImage(&column));
    EXPECT_EQ(column.mRect, TRect(31, 0, 100, 100));

    std::vector<TImageInfo*> filled;
    root.FillRects(filled);
    EXPECT_EQ(filled, (std::vector<TImageInfo*>{&small, &column}));
}

TEST(PackRects, FullAreaLeavesNoRoom)
{
    std::vector<TImageInfo> images{{64, 32, false}, {1, 1, false}};
    std::vector<TImageInfo*> list = PackRectsPointers(images);
    EXPECT_EQ(qnPackRects({0, 0, 64, 32}, &list), 1u);
    EXPECT_EQ(list, (std::vector<TImageInfo*>{&images[0], &images[1]}));
    EXPECT_EQ(images[0].mRect, TRect(0, 0, 64, 32));
    EXPECT_EQ(images[1].mRect, TRect(0, 0, 1, 1));
}

TEST(PackRects, FailedCutStaysForLaterRectangles)
{
    // 50 x 45 passes the fit test on its larger side, makes a horizontal cut of 50 and then
    // fails (45 is wider than 40); the other two use both parts of that cut.
    std::vector<TImageInfo> images{{40, 9, false}, {50, 45, false}, {40, 50, false}};
    std::vector<TImageInfo*> list = PackRectsPointers(images);
    EXPECT_EQ(qnPackRects({0, 0, 40, 60}, &list), 2u);
    EXPECT_EQ(list, (std::vector<TImageInfo*>{&images[2], &images[0], &images[1]}));
    EXPECT_EQ(images[2].mRect, TRect(0, 0, 40, 50));
    EXPECT_EQ(images[0].mRect, TRect(0, 51, 40, 60));
    EXPECT_EQ(images[1].mRect, TRect(0, 0, 50, 45));
    EXPECT_FALSE(images[1].mRotated);
}

TEST(PackRects, OversizeRectanglesComeBackLargestFirst)
{
    // Turnable: the larger side beyond both sides of the area; no rotate: either side beyond
    // its own; a reversed rectangle is too large as an unsigned size.
    TImageInfo reversed;
    reversed.mRect = {10, 0, 0, 5};
    std::vector<TImageInfo> images{{8, 8, false}, {90, 1, false}, {1, 33, true}, {120, 120, false}};
    std::vector<TImageInfo*> list = PackRectsPointers(images);
    list.push_back(&reversed);
    EXPECT_EQ(qnPackRects({0, 0, 64, 32}, &list), 1u);
    EXPECT_EQ(list, (std::vector<TImageInfo*>{&images[0], &reversed, &images[3], &images[1], &images[2]}));
    EXPECT_EQ(reversed.mRect, TRect(10, 0, 0, 5));
}

TEST(PackRects, OrderKeysTurnableBySidesAndNoRotateByHeight)
{
    TImageInfo wide(50, 10, false), tall(10, 40, false), fixedWide(50, 10, true), fixedTall(10, 40, true);
    EXPECT_TRUE(sortLargestDim(&tall, &wide));        // 40 < 50
    EXPECT_TRUE(sortLargestDim(&fixedWide, &tall));   // (10, 50) < (40, 10)
    EXPECT_TRUE(sortLargestDim(&fixedTall, &wide));   // (40, 10) < (50, 10)
    EXPECT_FALSE(sortLargestDim(&wide, &wide));
    TImageInfo sameKey(10, 50, false);
    EXPECT_FALSE(sortLargestDim(&wide, &sameKey));
    EXPECT_FALSE(sortLargestDim(&sameKey, &wide));
}

TEST(PackRects, ThreeSquaresNeedTheHeightForAThirdRow)
{
    // The first column takes a second square once it is 201 high (two rows and the gap);
    // the second column, 101 to 201, always has room for one.
    for (int height : {117, 196, 207, 208}) {
        SCOPED_TRACE(height);
        std::vector<TImageInfo> images(3, TImageInfo(100, 100, false));
        std::vector<TImageInfo*> list = PackRectsPointers(images);
        const unsigned placed = qnPackRects({0, 0, 256, height}, &list);
        if (height < 201) {
            EXPECT_EQ(placed, 2u);
            continue;
        }
        ASSERT_EQ(placed, 3u);
        EXPECT_EQ(list[0]->mRect, TRect(0, 0, 100, 100));
        EXPECT_EQ(list[1]->mRect, TRect(0, 101, 100, 201));
        EXPECT_EQ(list[2]->mRect, TRect(101, 0, 201, 100));
    }
}
