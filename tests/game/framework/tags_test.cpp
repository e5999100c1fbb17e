// Tag tables: every tag of the game's tables round-trips, matching is exact, and unknown tags
// or values give the documented invalid results with an "ERROR: " line.
#include "framework/bezier_function.h"
#include "framework/game_tags.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using CV50::str;

namespace {

// Every value in [first, last] but the skipped ones has a tag that parses back to it, and no
// two values share a tag.
template <class E>
void ExpectRoundTrip(const TagTable<E>& table, int first, int last, std::set<int> skipped = {})
{
    std::set<std::string> seen;
    for (int v = first; v <= last; ++v) {
        if (skipped.count(v))
            continue;
        const str& tag = table.getTag(static_cast<E>(v));
        EXPECT_GT(tag.bytes(), 0) << v;
        EXPECT_EQ(table.parse(tag), v) << tag.get_utf8();
        EXPECT_TRUE(seen.insert(tag.get_utf8()).second) << tag.get_utf8();
    }
}

TEST(Tags, EveryTagOfTheGameTablesRoundTrips)
{
    ExpectRoundTrip(Tags<eProduct>::ms_tag_table, 0, 63);
    ExpectRoundTrip(Tags<eDirection>::ms_tag_table, 0, 3);
    ExpectRoundTrip(Tags<eObjectID>::ms_tag_table, 1, 32, {21, 22});
    ExpectRoundTrip(TBezierFunction::ms_extension_tags, 0, 4);

    EXPECT_EQ(Tags<eProduct>::ms_tag_table.parse("bread_for_soup"), kProductBreadForSoup);
    EXPECT_EQ(kProductBreadForSoup, 17);
    EXPECT_STREQ(Tags<eProduct>::ms_tag_table.getTag(static_cast<eProduct>(14)).get_utf8(), "cutlet_raw");
    EXPECT_EQ(Tags<eObjectID>::ms_tag_table.parse("tansy"), kObjectTansy);
    EXPECT_EQ(TBezierFunction::ms_extension_tags.parse("RelativeLoop"), TBezierFunction::kRelativeLoop);
}

TEST(Tags, UnknownTagsAndValuesAreInvalidAndReported)
{
    struct Case {
        const char* what;
        std::function<bool()> invalid;
    } const cases[] = {
        {"capital letter", [] { return Tags<eProduct>::ms_tag_table.parse("Meat") == -1; }},
        {"empty tag", [] { return Tags<eDirection>::ms_tag_table.parse("") == -1; }},
        {"lower-case extension", [] { return TBezierFunction::ms_extension_tags.parse("loop") == -1; }},
        {"object kind 21", [] { return Tags<eObjectID>::ms_tag_table.getTag(static_cast<eObjectID>(21)).bytes() == 0; }},
        {"product 64", [] { return Tags<eProduct>::ms_tag_table.getTag(static_cast<eProduct>(64)).bytes() == 0; }},
        {"value -1", [] { return Tags<eProduct>::ms_tag_table.getTag(static_cast<eProduct>(-1)).bytes() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.invalid());
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ERROR: ", 0), 0u);
    }
}

TEST(Tags, EachDirectionKeepsItsFirstRegistration)
{
    TagTable<int> table;
    table.registerTag(1, "one");
    table.registerTag(1, "uno");   // a second tag for 1: parses, but 1 keeps "one"
    table.registerTag(2, "one");   // "one" keeps parsing to 1, but 2 gets the tag "one"
    EXPECT_STREQ(table.getTag(1).get_utf8(), "one");
    EXPECT_EQ(table.parse("uno"), 1);
    EXPECT_EQ(table.parse("one"), 1);
    EXPECT_STREQ(table.getTag(2).get_utf8(), "one");
}

} // namespace
