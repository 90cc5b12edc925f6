#include <gtest/gtest.h>

#include "network/netindex.h"

using namespace pottiva;

TEST(NetIndex, TimeStamps)
{
    EXPECT_TRUE(IsTimeStamp("19990312153045"));
    EXPECT_FALSE(IsTimeStamp("../x"));
    EXPECT_EQ(ShowTimeStamp("19990312153045"), "1999-03-12  15:30:45");
}
