// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/count_text.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// How the designer reads N.Seg (clamped) and N.Tab/Gen (exact or nothing).
struct CountCase {
    std::string name;
    const char* text;
    // Empty when the rounded number does not fit 16 bits; a text without a number is still a
    // count, 0.
    std::optional<int> exact;
    int clamped;
};

class CountText : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountText, ReadsRoundsAndLimits) {
    const CountCase& c = GetParam();
    const std::optional<std::int16_t> exact = ReadCount(c.text);
    // Widened to an optional int so that it compares with the expected value and an empty result
    // stays empty.
    EXPECT_EQ(exact ? std::optional<int>(*exact) : std::nullopt, c.exact);
    EXPECT_EQ(ReadClampedCount(c.text), c.clamped);
}

// Rounding comes before the range check, and halves go to the even neighbour: 32767.4 becomes
// 32767 and fits, while 32767.5 becomes 32768, so the exact reading gives nothing and the clamped
// one 32767. Blanks are dropped even between digits and after a sign. A number too small for a
// double reads as 0, not as out of range.
INSTANTIATE_TEST_SUITE_P(
    Texts, CountText,
    ::testing::Values(
        CountCase{"Empty", "", 0, 0}, CountCase{"NoNumber", "abc", 0, 0},
        CountCase{"Plain", "2", 2, 2}, CountCase{"HalfToEvenDown", "2.5", 2, 2},
        CountCase{"HalfToEvenUp", "3.5", 4, 4}, CountCase{"EightAndAHalf", "8.5", 8, 8},
        CountCase{"NoughtPointFive", "0.5", 0, 0}, CountCase{"CommaEndsTheNumber", "1,5", 1, 1},
        CountCase{"BlanksRemoved", " 1 2 ", 12, 12}, CountCase{"Negative", "-3", -3, -3},
        CountCase{"TopOfRange", "32767.4", 32767, 32767},
        CountCase{"HalfAboveTop", "32767.5", std::nullopt, 32767},
        CountCase{"BottomOfRange", "-32768", -32768, -32768},
        CountCase{"BelowBottom", "-32769", std::nullopt, -32768},
        CountCase{"BeyondRange", "40000", std::nullopt, 32767},
        CountCase{"BeyondDoubleRange", "1E400", std::nullopt, 32767},
        CountCase{"BeyondDoubleRangeNegative", " - 1E400", std::nullopt, -32768},
        CountCase{"TinyReadsZero", "1E-400", 0, 0}),
    RowName{});

}  // namespace
}  // namespace tivarno
