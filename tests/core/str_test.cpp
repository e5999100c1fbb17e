// Tests of the string class.
#include "core/str.h"

#include <gtest/gtest.h>

using CV50::str;

TEST(Str, DefaultAndEmptyCompareEqual)
{
    str a;
    str b("");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.length_u(), 0);
    EXPECT_STREQ(a.get_utf8(), "");
}
