// strUtils: number texts of the data files, file-name helpers and prefixes.
#include "framework/str_utils.h"

#include <gtest/gtest.h>

#include <climits>

using CV50::str;

namespace {

// Runs the string helpers over small tables of inputs and expected results, mostly edge cases.
// Here the default point is {1, 2}, so a coordinate the text doesn't supply shows as 1 or 2: "5"
// gives 5 and the default 2. Numbers too large for an int stop at its limits.
TEST(StrUtils, PointsReadIntegersWithDefaults)
{
    struct Case {
        const char* text;
        int x, y;
    } const cases[] = {
        {"5", 5, 2},
        {"", 1, 2},
        {"3.5 7", 3, 5}, // a float text splits at its point
        {"-4,+6", -4, 6},
        {"+-", 0, 2},    // signs without digits convert to 0
        {"99999999999 -99999999999", INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strUtils::strToPoint(c.text, {1, 2}), CV50::TPoint(c.x, c.y));
    }
}

TEST(StrUtils, ParserLeavesItsCursorWhenNothingFollows)
{
    strUtils::StringParser parser("12 abc");
    EXPECT_EQ(parser.ReadInt(-1), 12);
    // No integer follows the 12, so the caller's default comes back.
    EXPECT_EQ(parser.ReadInt(-1), -1);
}

TEST(StrUtils, FileExtensions)
{
    // Only a dot after the last slash starts an extension, so "a/b.c/file" has none. A path ending
    // in a slash names no file and stays unchanged.
    struct Case {
        const char* path;
        const char* extension;
        const char* changedTo; // with ".xml"
    } const cases[] = {
        {"scripts/main.lua", ".lua", "scripts/main.xml"},
        {"ui/button", "", "ui/button.xml"},
        {"a/b.c/file", "", "a/b.c/file.xml"},
        {"ui/", "", "ui/"},
        {".hidden", ".hidden", ".xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(strUtils::extractFileExtension(c.path).get_utf8(), c.extension);
        EXPECT_STREQ(strUtils::changeFileExtension(c.path, ".xml").get_utf8(), c.changedTo);
    }
    EXPECT_STREQ(strUtils::changeFileExtension("ui/button.png", "").get_utf8(), "ui/button");
}

TEST(StrUtils, StartWithIsExact)
{
    EXPECT_TRUE(strUtils::startWith("meat_raw", "meat"));
    // The text is shorter than the prefix, so it can't match.
    EXPECT_FALSE(strUtils::startWith("me", "meat"));
    EXPECT_FALSE(strUtils::startWith("Meat_raw", "meat"));
    EXPECT_TRUE(strUtils::startWith("", ""));
    EXPECT_TRUE(strUtils::startWith("x", ""));
}

} // namespace
