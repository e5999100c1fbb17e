// strUtils: file-name helpers and prefixes.
#include "framework/str_utils.h"

#include <gtest/gtest.h>

using CV50::str;

namespace {

TEST(StrUtils, FileExtensions)
{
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
    EXPECT_FALSE(strUtils::startWith("me", "meat"));
    EXPECT_FALSE(strUtils::startWith("Meat_raw", "meat"));
    EXPECT_TRUE(strUtils::startWith("", ""));
    EXPECT_TRUE(strUtils::startWith("x", ""));
}

} // namespace
