// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/csound_expression.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// An expression and the number it must give on a default NoteFields. The rows rely on its values:
// p3 and p4 are 1 and p5 is 440, so -5+p5 is 435. Changing those defaults changes the expected
// results here.
struct ValueCase {
    const char* name;
    const char* text;
    double value;
};

class ExpressionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValues, EvaluateOnThePreviewNote) {
    const auto result = EvaluateExpression(GetParam().text, NoteFields{});
    ASSERT_TRUE(std::holds_alternative<double>(result));
    // Compared exactly, with no tolerance. The expected values therefore repeat the expression's
    // own order of operations, as in 13 * (1.0 / 21), since another order could differ in the last
    // bit.
    EXPECT_EQ(std::get<double>(result), GetParam().value);
}

// 10-2-3 must group from the left, giving 5 and not 11, and 1+2*3 must give 7 and not 9. In
// 2.1E+07 the plus belongs to the exponent and is no addition. A minus may open an expression, and
// p7, which the note does not set, reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExpressionValues,
    ::testing::Values(ValueCase{"OneLevelBreakpoint", "(13*(p4/21))", 13 * (1.0 / 21)},
                      ValueCase{"TwoLevelBreakpoint", "(58+(p4/42))", 58 + 1.0 / 42},
                      ValueCase{"FrequencyGlissando", "(-5+p5)", 435},
                      ValueCase{"NegativeProduct", "(-21*(p4/21))", -21 * (1.0 / 21)},
                      ValueCase{"SegmentLength", "(p3/14)", 1.0 / 14},
                      ValueCase{"StaccatoLength", "(p3*0.057)", 0.057},
                      ValueCase{"PauseLength", "(p3/1.25)", 1 / 1.25},
                      ValueCase{"ExponentForm", "(2.1E+07*(p4/21))", 2.1e7 * (1.0 / 21)},
                      ValueCase{"PlainNumber", "0.001", 0.001},
                      ValueCase{"OperatorsLeftToRight", "10-2-3", 5},
                      ValueCase{"ProductBeforeSum", "1+2*3", 7},
                      ValueCase{"LaterPFieldReadsZero", "p7+1", 1}),
    RowName{});

// An expression that must give a fault in place of a number.
struct FaultCase {
    const char* name;
    const char* text;
    ExpressionFault fault;
};

class ExpressionFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ExpressionFaults, NameTheFault) {
    const auto result = EvaluateExpression(GetParam().text, NoteFields{});
    // Asserted first because std::get throws when the result holds a number instead.
    ASSERT_TRUE(std::holds_alternative<ExpressionFault>(result));
    EXPECT_EQ(std::get<ExpressionFault>(result), GetParam().fault);
}

// Division by zero has its own fault and must not come out as infinity. The other rows share
// Incomplete, including text left over after a full value: 1 2 must not be read as 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExpressionFaults,
    ::testing::Values(FaultCase{"DivisionByZero", "(p3/0)", ExpressionFault::DivisionByZero},
                      FaultCase{"EmptyFactor", "(p3*)", ExpressionFault::Incomplete},
                      FaultCase{"Empty", "", ExpressionFault::Incomplete},
                      FaultCase{"UnclosedParenthesis", "(1*(p4/21)", ExpressionFault::Incomplete},
                      FaultCase{"TrailingText", "1 2", ExpressionFault::Incomplete},
                      FaultCase{"UnknownName", "(1*q4)", ExpressionFault::Incomplete}),
    RowName{});

}  // namespace
}  // namespace tivarno
