// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "core/stored_value.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Checks the text that FormatValue gives for stored values. A table of values and expected texts
// feeds one parameterised test, and a separate test fixes that a default StoredValue holds the
// empty alternative. The type held decides the digits: the rows expect up to fifteen significant
// ones for a double and seven for a single.
struct StoredCase {
    const char* name;
    StoredValue value;
    const char* text;
};

class FormatValueTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(FormatValueTest, PrecisionDecidesTheDigits) {
    EXPECT_EQ(FormatValue(GetParam().value), GetParam().text);
}

// 12345678 has eight digits, one too many for a single, so it turns to exponent form there but not
// as a double.
const StoredCase kStoredCases[] = {
    {"Empty", EmptyValue{}, ""},
    {"Text", std::string(" iA "), " iA "},
    {"TextThatLooksLikeANumberStaysAsTyped", std::string("1,50"), "1,50"},
    {"EmptyText", std::string(), ""},
    {"DoubleThird", 1.0 / 3, "0.333333333333333"},
    {"SingleThird", 1.0f / 3, "0.3333333"},
    {"DoubleSeriesProduct", 640 * 0.33, "211.2"},
    {"SingleSeriesProduct", static_cast<float>(640 * 0.33), "211.2"},
    {"DoubleNegativeZero", -0.0, "0"},
    {"SingleLarge", 12345678.0f, "1.234568E+07"},
    {"DoubleLarge", 12345678.0, "12345678"},
    {"Integer", std::int16_t{-32768}, "-32768"},
    {"IntegerZero", std::int16_t{0}, "0"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatValueTest, ::testing::ValuesIn(kStoredCases), RowName{});

TEST(StoredValue, StartsEmpty) {
    const StoredValue value;
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(value));
    EXPECT_EQ(FormatValue(value), "");
}

}  // namespace
}  // namespace tivarno
