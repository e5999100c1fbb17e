// Tests of the debug output.
#include "core/debug.h"

#include <gtest/gtest.h>

TEST(Debug, WritesEachTextAsOneLineToStderr)
{
    testing::internal::CaptureStderr();
    // An empty text still writes its line end, hence the leading newline expected below.
    CV50::qnWriteDbg("");
    CV50::qnWriteDbg(CV50::str::getFormatted("ERROR: cannot open %s", "a.png"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nERROR: cannot open a.png\n");
}

TEST(Debug, AllocationStatisticsAreNotTracked)
{
    // Both stay 0 although the program has allocated memory by now.
    EXPECT_EQ(CV50::qnGetTotalAllocated(), 0ul);
    EXPECT_EQ(CV50::qnGetMaxAllocated(), 0ul);
}
