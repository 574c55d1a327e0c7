/*
 * Checks that FormatDouble writes 0.5 with a decimal point.
 */
#include <gtest/gtest.h>

#include "core/numeric_text.hpp"

TEST(NumericTextSmoke, WritesPointNotComma) { EXPECT_EQ(tivarno::FormatDouble(0.5), "0.5"); }
