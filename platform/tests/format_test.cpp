#include "platform/format.h"

#include <gtest/gtest.h>

namespace {

TEST(WithArguments, PutsEachArgumentWhereItsNumberStands) {
    EXPECT_EQ(plat::WithArguments("od %1 do %2.", {"1", "31"}), "od 1 do 31.");
    // In any order and as often as the text wants it.
    EXPECT_EQ(plat::WithArguments("%2, %1, %2", {"a", "b"}), "b, a, b");
    EXPECT_EQ(plat::WithArguments("%1%1", {"x"}), "xx");
}

TEST(WithArguments, LeavesOtherMarksAndTheArgumentsAlone) {
    // No argument for %3, and a % that marks nothing.
    EXPECT_EQ(plat::WithArguments("%1 %3 %0 100% %", {"a", "b"}), "a %3 %0 100% %");
    // An argument's own marks are text.
    EXPECT_EQ(plat::WithArguments("%1 %2", {"%2", "b"}), "%2 b");
    EXPECT_EQ(plat::WithArguments("", {"a"}), "");
    EXPECT_EQ(plat::WithArguments("%1", {}), "%1");
}

}  // namespace
