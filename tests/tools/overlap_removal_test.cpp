// The converter's overlap removal: what fills under the non-zero rule before fills under
// even-odd after, for contours that overlap, nest or cancel.
#include "overlap_removal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mvec::OutlinePoint;

// A rectangle contour, counter-clockwise in y-up terms (winding +1) or the other way (-1).
void AddBox(std::vector<OutlinePoint>& outline, double x0, double y0, double x1, double y1, int winding)
{
    std::vector<std::pair<double, double>> corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (winding < 0)
        std::swap(corners[1], corners[3]);
    outline.push_back({mvec::kCmdMove, 0, 0, corners[0].first, corners[0].second});
    for (size_t i = 1; i <= corners.size(); ++i)
        outline.push_back({mvec::kCmdLine, 0, 0, corners[i % 4].first, corners[i % 4].second});
}

// Whether a point lies inside an outline of lines under the even-odd rule (the engine's).
bool FilledEvenOdd(const std::vector<OutlinePoint>& outline, double x, double y)
{
    bool inside = false;
    double px = 0, py = 0;
    for (const OutlinePoint& p : outline) {
        EXPECT_NE(p.command, mvec::kCmdCurve);
        if (p.command == mvec::kCmdLine && (p.y > y) != (py > y) && x < px + (y - py) * (p.x - px) / (p.y - py))
            inside = !inside;
        px = p.x;
        py = p.y;
    }
    return inside;
}

size_t Contours(const std::vector<OutlinePoint>& outline)
{
    size_t n = 0;
    for (const OutlinePoint& p : outline)
        n += p.command == mvec::kCmdMove;
    return n;
}

} // namespace

TEST(OverlapRemoval, FillsEvenOddWhatTheSourceFillsNonZero)
{
    struct Box {
        double x0, y0, x1, y1;
        int winding;
    };
    struct Probe {
        double x, y;
        bool filled;
    };
    const struct {
        std::string name;
        std::vector<Box> boxes;
        std::vector<Probe> probes;
        size_t contours;
    } cases[] = {
        {"two boxes overlapping", {{0, 0, 40, 40, 1}, {20, 20, 60, 60, 1}}, {{10, 10, true}, {30, 30, true}, {50, 50, true}, {50, 10, false}}, 1},
        {"a box inside one of the same direction", {{0, 0, 60, 60, 1}, {20, 20, 40, 40, 1}}, {{10, 10, true}, {30, 30, true}}, 1},
        {"a hole", {{0, 0, 60, 60, 1}, {20, 20, 40, 40, -1}}, {{10, 10, true}, {30, 30, false}}, 2},
        {"apart", {{0, 0, 10, 10, 1}, {20, 0, 30, 10, -1}}, {{5, 5, true}, {25, 5, true}, {15, 5, false}}, 2},
        // Two holes overlapping inside a box: where both are, the winding is -1 again.
        {"overlapping holes",
         {{0, 0, 100, 100, 1}, {10, 10, 50, 50, -1}, {30, 30, 70, 70, -1}},
         {{5, 5, true}, {20, 20, false}, {40, 40, true}, {60, 60, false}, {80, 20, true}},
         3},
        // Opposite boxes overlapping cancel where they meet.
        {"opposite boxes overlapping", {{0, 0, 40, 40, 1}, {20, 20, 60, 60, -1}}, {{10, 10, true}, {30, 30, false}, {50, 50, true}}, 2},
    };
    for (const auto& c : cases) {
        std::vector<OutlinePoint> outline;
        for (const Box& b : c.boxes)
            AddBox(outline, b.x0, b.y0, b.x1, b.y1, b.winding);
        const std::vector<OutlinePoint> result = mvec::RemoveOverlaps(outline);
        EXPECT_EQ(Contours(result), c.contours) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(FilledEvenOdd(result, p.x, p.y), p.filled) << c.name << " at " << p.x << "," << p.y;
    }

    // A figure of eight: its lobes wind opposite ways, its area adds up to nothing, and both
    // lobes still fill.
    const std::vector<OutlinePoint> eight = mvec::RemoveOverlaps({{mvec::kCmdMove, 0, 0, 0, 0},
                                                                   {mvec::kCmdLine, 0, 0, 20, 20},
                                                                   {mvec::kCmdLine, 0, 0, 20, 0},
                                                                   {mvec::kCmdLine, 0, 0, 0, 20},
                                                                   {mvec::kCmdLine, 0, 0, 0, 0}});
    EXPECT_TRUE(FilledEvenOdd(eight, 3, 10));
    EXPECT_TRUE(FilledEvenOdd(eight, 17, 10));
    EXPECT_FALSE(FilledEvenOdd(eight, 10, 3));
}

TEST(OverlapRemoval, ContoursThatMeetNothingKeepTheirCurves)
{
    // A ring of two curved contours and a dot beside it: nothing changes.
    std::vector<OutlinePoint> outline{
        {mvec::kCmdMove, 0, 0, 0, -20},    {mvec::kCmdCurve, 0, 0, 20, 0},    {mvec::kCmdCurve, 40, 0, 40, -20},
        {mvec::kCmdCurve, 40, -40, 20, -40}, {mvec::kCmdCurve, 0, -40, 0, -20}, {mvec::kCmdMove, 0, 0, 10, -20},
        {mvec::kCmdCurve, 10, -30, 20, -30}, {mvec::kCmdCurve, 30, -30, 30, -20}, {mvec::kCmdCurve, 30, -10, 20, -10},
        {mvec::kCmdCurve, 10, -10, 10, -20},
    };
    AddBox(outline, 50, -5, 55, 0, 1);
    const std::vector<OutlinePoint> result = mvec::RemoveOverlaps(outline);
    ASSERT_EQ(result.size(), outline.size());
    for (size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].command, outline[i].command) << i;
        EXPECT_EQ(result[i].x, outline[i].x) << i;
        EXPECT_EQ(result[i].y, outline[i].y) << i;
        EXPECT_EQ(result[i].cx, outline[i].cx) << i;
    }
}
