// The pirate ship's item model without any service: codes and their split, quality, the hit
// polygon, the apprentice-list helper and the list of ordered components.
#include "framework/build_read.h"
#include "pirate/game_object.h"
#include "pirate/item_info.h"
#include "pirate/kitchen_processor.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <list>
#include <vector>

namespace {

// DecomposeOrder fills a list the caller passes in; starting from a fresh one each time lets a
// test compare the whole result, order included.
std::list<int> Decomposed(int code)
{
    std::list<int> components;
    DecomposeOrder(components, code);
    return components;
}

// Takes the click area as XML text, so each test can spell out its own polygon. The bounds are
// filled while the parsed document is still alive and are returned by value.
TPSGameObject::sBounds Polygon(const char* bboxXml)
{
    TiXmlDocument document;
    document.Parse(bboxXml);
    TPSGameObject::sBounds bounds;
    TPSGameObject::InitBBox(buildRead::ClickArea(document.FirstChildElement("bbox")), bounds);
    return bounds;
}

} // namespace

TEST(PSItemModel, CodesSplitByPlaceFromTheTop)
{
    struct Case {
        int code;
        int sauce, centre, tenThousands, thousands, plate;
    };
    // Each part keeps its place value instead of a bare digit, so the parts add up to the code:
    // 2021100 is 2000000 + 0 + 20000 + 1000 + 100. A place the code doesn't use reads 0.
    const Case cases[] = {
        {2021100, 2000000, 0, 20000, 1000, 100},
        {100100, 0, 100000, 0, 0, 100},
        {1200100, 1000000, 200000, 0, 0, 100},
        {21000, 0, 0, 20000, 1000, 0},
    };
    for (const Case& c : cases) {
        const sPSDishParts parts = SplitItemCode(c.code);
        EXPECT_EQ(parts.sauce, c.sauce) << c.code;
        EXPECT_EQ(parts.centre, c.centre) << c.code;
        EXPECT_EQ(parts.tenThousands, c.tenThousands) << c.code;
        EXPECT_EQ(parts.thousands, c.thousands) << c.code;
        EXPECT_EQ(parts.plate, c.plate) << c.code;
    }
}

TEST(PSItemModel, DecomposeOrderTakesThePlateOffOnlyWhenTheCodeCarriesOne)
{
    // Components come out from the highest place down, and the plate's 100 is not among them.
    EXPECT_EQ(Decomposed(2021100), (std::list<int>{2000000, 20000, 1000}));
    EXPECT_EQ(Decomposed(1200100), (std::list<int>{1000000, 200000}));
    EXPECT_EQ(Decomposed(2010100), (std::list<int>{2000000, 10000}));
    // A bare component parked on a holder stands for itself, not for 10000 and 9000.
    EXPECT_EQ(Decomposed(20000), (std::list<int>{20000}));
    EXPECT_EQ(Decomposed(1000), (std::list<int>{1000}));
    // These small codes are listed as themselves, with no splitting by place.
    for (int whole : {4, 5, 6, 9})
        EXPECT_EQ(Decomposed(whole), (std::list<int>{whole}));
    // A plate alone (100) holds no component, and the other codes here add nothing to the list
    // either.
    for (int nothing : {0, 2, 3, 7, 12, 100})
        EXPECT_TRUE(Decomposed(nothing).empty()) << nothing;
}

TEST(PSItemModel, QualityStaysWithinZeroToFiveAndOnlyGlassAndPlateAreDirty)
{
    sPSItemInfo item;
    item.quality = 2;
    // 2 - 3 would be -1 and stops at 0; below, 3 + 4 would be 7 and stops at 5.
    item.AddQuality(-3);
    EXPECT_EQ(item.quality, 0);
    item.quality = 3;
    item.AddQuality(4);
    EXPECT_EQ(item.quality, 5);
    EXPECT_TRUE(sPSItemInfo(2).isDirty());
    EXPECT_TRUE(sPSItemInfo(3).isDirty());
    for (int clean : {0, 1, 4, 100, 1100100})
        EXPECT_FALSE(sPSItemInfo(clean).isDirty()) << clean;
}

TEST(PSItemModel, ExcludeItemFromListErasesTheFirstEqualElementOnly)
{
    std::list<int> codes{1000, 10000, 1000};
    // Equal codes count as separate portions, so one call takes one 1000 and the later one stays.
    // A code that isn't listed, like 5 below, leaves the list as it was.
    TPSGameObject::ExcludeItemFromList(1000, codes);
    EXPECT_EQ(codes, (std::list<int>{10000, 1000}));
    TPSGameObject::ExcludeItemFromList(5, codes);
    EXPECT_EQ(codes, (std::list<int>{10000, 1000}));
}

TEST(PSItemModel, BoundingBoxReadsPairsAndDropsAnOddValue)
{
    // Seven values give the vertices (-10, 5), (30, -20) and (30, 5); the seventh has no partner
    // and is dropped. Values pair up in the order they are written, whatever the attributes are
    // called.
    const TPSGameObject::sBounds bounds = Polygon(R"(<bbox a="-10" b="5" c="30" d="-20" e="30" f="5" g="7"/>)");
    ASSERT_EQ(bounds.mPoints.size(), 3u);
    EXPECT_EQ(bounds.mLeft, -10);
    EXPECT_EQ(bounds.mRight, 30);
    // Y grows downwards, so the top is the smallest y.
    EXPECT_EQ(bounds.mTop, -20);
    EXPECT_EQ(bounds.mBottom, 5);
    // Two vertices are no click area: none is kept, and nothing hits, not even at a vertex.
    const TPSGameObject::sBounds line = Polygon(R"(<bbox a="-10" b="5" c="30" d="-20" e="7"/>)");
    EXPECT_TRUE(line.mPoints.empty());
    EXPECT_FALSE(TPSGameObject::HitBBox(CV50::TPoint(-10, 5), CV50::TVec2(), line));
    // Text that is no number reads as 0.
    EXPECT_EQ(Polygon(R"(<bbox x1="abc" y1="4" x2="10" y2="4" x3="10" y3="20"/>)").mPoints.at(0).x, 0);
}

TEST(PSItemModel, HitTestFollowsTheEvenOddRuleAroundTheOrigin)
{
    // A square 0..40 placed at (100, 200).
    const TPSGameObject::sBounds square = Polygon(R"(<bbox x1="0" y1="0" x2="40" y2="0" x3="40" y3="40" x4="0" y4="40"/>)");
    // The polygon is stored relative to its object, so a point is tested after the origin is taken
    // off: (120, 220) becomes (20, 20), inside, and (120, 241) becomes (20, 41), one past the
    // bottom edge at 40.
    const CV50::TVec2 origin(100, 200);
    struct Case {
        CV50::TPoint point;
        bool hit;
    };
    const Case cases[] = {
        {{120, 220}, true},
        {{99, 220}, false},  // left of the rectangle
        {{120, 241}, false}, // below it
        // On the rectangle's edges: the shifted point decides (inside on the top-left edges,
        // outside past the right and bottom ones).
        {{100, 220}, true},
        {{120, 200}, true},
        {{140, 220}, false},
        {{120, 240}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPSGameObject::HitBBox(c.point, origin, square), c.hit) << c.point.x << "," << c.point.y;
}

TEST(PSKitchenProcessor, TracksDrinksAndDishComponentsButNotPlatesSaucesOrSimpleItems)
{
    // The list is one shared instance. The checks below are all EXPECTs, which carry on after a
    // failure, so Destroy at the end is still reached and no orders leak into another test.
    TPSKitchenProcessor& kitchen = *TPSKitchenProcessor::Create();
    std::list<int> dump;
    kitchen.AddOrder(6);
    EXPECT_TRUE(kitchen.IsInList(6));
    kitchen.AddOrder(9);
    // Neither the 9 nor a dish of only sauce and plate leaves an entry, so the dump holds just the
    // 6.
    kitchen.AddOrder(2000100);
    kitchen.DumpOrders(dump);
    EXPECT_EQ(dump, (std::list<int>{6}));
    kitchen.RemoveOrder(6);

    // The same dish ordered twice is listed twice, component by component, so each order can be
    // taken off separately.
    kitchen.AddOrder(11100);
    kitchen.AddOrder(11100);
    dump.clear();
    kitchen.DumpOrders(dump);
    EXPECT_EQ(dump, (std::list<int>{10000, 1000, 10000, 1000}));
    // Takes off one 10000 and one 1000; the other order's pair stays.
    kitchen.RemoveOrder(11100);
    // A component that is not listed is skipped.
    kitchen.RemoveOrder(100100);
    // DumpOrders appends to the list it is given, so the 5 stays in front. That is also why the
    // dump is cleared before it is used again above.
    dump.assign({5});
    kitchen.DumpOrders(dump);
    EXPECT_EQ(dump, (std::list<int>{5, 10000, 1000}));

    // Splits into 1000000, 20000 and 1000, of which the sauce is not tracked.
    kitchen.AddOrder(1021100);
    EXPECT_TRUE(kitchen.IsInList(20000));
    EXPECT_FALSE(kitchen.IsInList(1000000));
    TPSKitchenProcessor::Destroy();
    EXPECT_EQ(TPSKitchenProcessor::GetInstance(), nullptr);
}
