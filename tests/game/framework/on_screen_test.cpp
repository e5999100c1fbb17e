// OnScreen: a box that would stand past an edge of the 1024 x 768 screen is moved in, as little as
// it takes; one inside stays; one larger than the screen is centred on it. A bubble beside a person
// by a side of the screen goes to her other side, where it has room.
#include "framework/on_screen.h"

#include <gtest/gtest.h>

namespace {

struct KeepCase {
    const char* what;
    CV50::TVec2 centre, half, kept;
};

const KeepCase kKeepCases[] = {
    {"inside", {500, 300}, {75, 65}, {500, 300}},
    {"past the left edge", {20, 300}, {75, 65}, {75, 300}},
    {"past the right edge", {1000, 300}, {75, 65}, {949, 300}},
    {"past the top and left", {-10, 30}, {46, 7}, {46, 30}},
    {"past the top", {500, 40}, {75, 65}, {500, 65}},
    {"past the bottom", {500, 760}, {75, 65}, {500, 703}},
    {"wider than the screen", {100, 300}, {600, 10}, {512, 300}},
};

TEST(OnScreenTest, ABoxIsMovedInsideTheScreenAsLittleAsItTakes)
{
    for (const KeepCase& c : kKeepCases) {
        SCOPED_TRACE(c.what);
        const CV50::TVec2 kept = onScreen::Keep(c.centre, c.half);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x);
        EXPECT_FLOAT_EQ(kept.y, c.kept.y);
    }
}

struct SideCase {
    const char* what;
    float x, offset, halfWidth, side;
};

const SideCase kSideCases[] = {
    {"room on the asked side", 500, -60, 75, -60},
    {"past the left edge: the other side", 40, -60, 75, 60},
    {"past the right edge: the other side", 990, 60, 75, -60},
    {"no room on either side: as asked, to be moved in", 40, -60, 600, -60},
    {"just inside the left edge", 135, -60, 75, -60},
};

TEST(OnScreenTest, ABubbleGoesToThePersonsOtherSideWhereTheScreenEnds)
{
    for (const SideCase& c : kSideCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(onScreen::SideWithRoom(c.x, c.offset, c.halfWidth), c.side);
    }
}

} // namespace
