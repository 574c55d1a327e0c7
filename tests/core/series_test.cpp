// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/series.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Checks the series tables and the arithmetic that turns a row of seven numbers into seven note
// values. A literal catalogue holds the expected rows, captions and labels, so the tables are
// measured against something outside themselves; later tests then use SeriesRow as their
// reference. The integer values of the enumerators serve as table indexes, which the static
// assertions fix at compile time. Numbers are compared exactly, without tolerance, so a changed
// order of multiplying and adding can make a test fail.
constexpr std::array kAllForms{SeriesForm::A, SeriesForm::rA, SeriesForm::iA, SeriesForm::irA,
                               SeriesForm::B, SeriesForm::rB, SeriesForm::iB, SeriesForm::irB};

// The option index of every window converts directly to these enumerations.
static_assert(static_cast<int>(SeriesForm::A) == 0 && static_cast<int>(SeriesForm::rA) == 1 &&
              static_cast<int>(SeriesForm::iA) == 2 && static_cast<int>(SeriesForm::irA) == 3 &&
              static_cast<int>(SeriesForm::B) == 4 && static_cast<int>(SeriesForm::rB) == 5 &&
              static_cast<int>(SeriesForm::iB) == 6 && static_cast<int>(SeriesForm::irB) == 7);
// OperationLabels below uses these numbers as indexes, so a reordered enumeration stops the build
// here instead of pairing an operation with the wrong label.
static_assert(static_cast<int>(FieldOperation::Constant) == 0 &&
              static_cast<int>(FieldOperation::Multiply) == 1 &&
              static_cast<int>(FieldOperation::Add) == 2);

// --- The catalogue -----------------------------------------------------------------------------

struct FormRow {
    // Cast to int, this selects the table row to check, so the order of the catalogue entries does
    // not matter.
    SeriesForm form;
    // Only names the row in the trace of a failure; no table is compared with it.
    const char* name;
    std::string_view caption;
    // The blank on each side belongs to the label and takes part in the comparison.
    std::string_view label;
    // In note order: index 0 is note 1 and index 6 is note 7.
    SevenValues values;
};

// Written from the published catalogue, each entry the double nearest to its decimal.
const FormRow kCatalogue[] = {
    {SeriesForm::A, "A", "A", " A ", {1, 2, 3, 5, 8, 13, 21}},
    {SeriesForm::rA, "rA", "r-A", " rA ", {21, 13, 8, 5, 3, 2, 1}},
    {SeriesForm::iA, "iA", "i-A", " iA ", {1, 0.5, 0.33, 0.25, 0.12, 0.07, 0.04}},
    {SeriesForm::irA, "irA", "ir-A", " irA ", {0.04, 0.07, 0.12, 0.25, 0.33, 0.5, 1}},
    {SeriesForm::B, "B", "B", " B ", {21, 20, 19, 18, 16, 13, 8}},
    {SeriesForm::rB, "rB", "r-B", " rB ", {8, 13, 16, 18, 19, 20, 21}},
    {SeriesForm::iB, "iB", "i-B", " iB ", {0.04, 0.05, 0.052, 0.055, 0.06, 0.07, 0.12}},
    {SeriesForm::irB, "irB", "ir-B", " irB ", {0.12, 0.07, 0.06, 0.055, 0.052, 0.05, 0.04}},
};

TEST(SeriesCatalogue, EveryFormMatchesTheCatalogue) {
    for (const FormRow& row : kCatalogue) {
        SCOPED_TRACE(row.name);
        const int index = static_cast<int>(row.form);
        EXPECT_EQ(kSeriesCaptions[index], row.caption);
        EXPECT_EQ(kSeriesLabels[index], row.label);
        for (int k = 0; k < kNoteCount; ++k) {
            SCOPED_TRACE("note " + std::to_string(k + 1));
            EXPECT_EQ(SeriesTable[index][k], row.values[k]);
            // Compares addresses, not numbers: SeriesRow must refer to the storage of SeriesTable
            // itself, so an equal copy held elsewhere would fail.
            EXPECT_EQ(&SeriesRow(row.form)[k], &SeriesTable[index][k]);
        }
    }
}

// Depends on each reversed form having the number after its forward form: rA is 1 and is checked
// against A at 0, irB is 7 and is checked against iB at 6.
TEST(SeriesCatalogue, ReversedFormsReadThePreviousRowBackwards) {
    for (SeriesForm reversed : {SeriesForm::rA, SeriesForm::irA, SeriesForm::rB, SeriesForm::irB}) {
        SCOPED_TRACE(kSeriesLabels[static_cast<int>(reversed)]);
        // A copy, because std::reverse works in place and the shared table must stay as it is for
        // the other tests.
        SevenValues previous = SeriesTable[static_cast<int>(reversed) - 1];
        std::reverse(previous.begin(), previous.end());
        EXPECT_EQ(SeriesRow(reversed), previous);
    }
}

// The fourth value of A is 5, whose reciprocal is 0.2, yet the row holds 0.25; recomputing the row
// as 1/x would therefore break it. Index 3 is the middle of seven, so reversing leaves the value
// in place and both forms are tested at the same index.
TEST(SeriesCatalogue, FourthNearReciprocalIsAQuarter) {
    EXPECT_EQ(SeriesRow(SeriesForm::iA)[3], 0.25);
    EXPECT_EQ(SeriesRow(SeriesForm::irA)[3], 0.25);
}

TEST(SeriesCatalogue, OperationLabels) {
    EXPECT_EQ(kOperationLabels[static_cast<int>(FieldOperation::Constant)], " [=] ");
    EXPECT_EQ(kOperationLabels[static_cast<int>(FieldOperation::Multiply)], " [X] ");
    EXPECT_EQ(kOperationLabels[static_cast<int>(FieldOperation::Add)], " [+] ");
}

// --- ApplyFieldOperation -----------------------------------------------------------------------

struct OperationCase {
    const char* name;
    FieldOperation operation;
    double initialValue;
    double factor;
    SeriesForm form;
    // No value means that the whole operation must yield nothing, not that single notes are
    // missing.
    std::optional<SevenValues> expected;
};

class ApplyFieldOperationTest : public ::testing::TestWithParam<OperationCase> {};

// Exact comparison: the values must carry exactly the binary error of the stated order.
TEST_P(ApplyFieldOperationTest, GivesSevenExactValues) {
    const OperationCase& c = GetParam();
    const std::optional<SevenValues> got =
        ApplyFieldOperation(c.operation, c.initialValue, c.factor, c.form);
    // Ends the test when only one side has values, so that a filled result guarantees that
    // c.expected can be dereferenced in the loop.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        for (int k = 0; k < kNoteCount; ++k) {
            EXPECT_EQ((*got)[k], (*c.expected)[k]) << "note " << k + 1;
        }
    }
}

// Lets the cases at the edge of the range be written as fractions of the largest finite double.
constexpr double kMax = std::numeric_limits<double>::max();
constexpr std::optional<SevenValues> kOverflow = std::nullopt;

// Multiply expects (initial × factor) × row value, Add expects initial + factor × row value, and
// Constant expects factor × initial. For example, 440 + 100 × 0.04 gives 444 for note 1 of iB. The
// overflow rows fail at different steps: 1E200 × 1E200 is too large before the row is used, 1E308
// fits for note 1 but not when doubled for note 2, and kMax / 21 keeps every product finite so
// that the sum is what overflows. Dividing by 32 leaves room for the factor 21.
const OperationCase kOperationCases[] = {
    {"MultiplyA", FieldOperation::Multiply, 640, 1, SeriesForm::A,
     SevenValues{640, 1280, 1920, 3200, 5120, 8320, 13440}},
    {"MultiplyNearReciprocalA", FieldOperation::Multiply, 640, 1, SeriesForm::iA,
     SevenValues{640, 320, 211.20000000000002, 160, 76.8, 44.800000000000004, 25.6}},
    {"AddNearReciprocalB", FieldOperation::Add, 440, 100, SeriesForm::iB,
     SevenValues{444, 445, 445.2, 445.5, 446, 447, 452}},
    {"AddReversedA", FieldOperation::Add, 0.1, 2, SeriesForm::rA,
     SevenValues{42.1, 26.1, 16.1, 10.1, 6.1, 4.1, 2.1}},
    {"ConstantIgnoresForm", FieldOperation::Constant, 5000, 3, SeriesForm::irB,
     SevenValues{15000, 15000, 15000, 15000, 15000, 15000, 15000}},
    // 0.1 × 3 is rounded first; 0.1 × (3 × 0.33) would give 0.099 for note 3.
    {"MultiplyRoundsProductFirst", FieldOperation::Multiply, 0.1, 3, SeriesForm::iA,
     SevenValues{0.30000000000000004, 0.15000000000000002, 0.09900000000000002, 0.07500000000000001,
                 0.036000000000000004, 0.021000000000000005, 0.012000000000000002}},
    {"MultiplyRoundsProductFirstB", FieldOperation::Multiply, 0.1, 3, SeriesForm::irB,
     SevenValues{0.036000000000000004, 0.021000000000000005, 0.018000000000000002,
                 0.016500000000000004, 0.015600000000000001, 0.015000000000000003,
                 0.012000000000000002}},
    {"ConstantRoundsOnce", FieldOperation::Constant, 0.1, 3, SeriesForm::A,
     SevenValues{0.30000000000000004, 0.30000000000000004, 0.30000000000000004, 0.30000000000000004,
                 0.30000000000000004, 0.30000000000000004, 0.30000000000000004}},
    {"AddFactorZero", FieldOperation::Add, 7.5, 0, SeriesForm::B,
     SevenValues{7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5}},
    {"MultiplyInitialZero", FieldOperation::Multiply, 0, 4, SeriesForm::rB,
     SevenValues{0, 0, 0, 0, 0, 0, 0}},
    {"MultiplyFactorZero", FieldOperation::Multiply, 4, 0, SeriesForm::rB,
     SevenValues{0, 0, 0, 0, 0, 0, 0}},
    {"MultiplyNegativeFactor", FieldOperation::Multiply, 1, -1, SeriesForm::A,
     SevenValues{-1, -2, -3, -5, -8, -13, -21}},
    {"AddNegativeInitial", FieldOperation::Add, -10, 1, SeriesForm::B,
     SevenValues{11, 10, 9, 8, 6, 3, -2}},
    // Beyond the double range no value is produced, even when only some notes overflow.
    {"ConstantOverflows", FieldOperation::Constant, 1E200, 1E200, SeriesForm::A, kOverflow},
    {"MultiplyOverflows", FieldOperation::Multiply, 1E200, 1E200, SeriesForm::iA, kOverflow},
    {"MultiplyOverflowsFromNoteTwo", FieldOperation::Multiply, 1E308, 1, SeriesForm::A, kOverflow},
    {"AddOverflowsInTheProduct", FieldOperation::Add, 0, 1E308, SeriesForm::rB, kOverflow},
    {"AddOverflowsInTheSum", FieldOperation::Add, kMax, kMax / 21, SeriesForm::A, kOverflow},
    {"NegativeOverflow", FieldOperation::Multiply, -1E200, 1E200, SeriesForm::B, kOverflow},
    {"NearTheTopStillFits", FieldOperation::Multiply, kMax / 32, 1, SeriesForm::A,
     SevenValues{kMax / 32, kMax / 32 * 2, kMax / 32 * 3, kMax / 32 * 5, kMax / 32 * 8,
                 kMax / 32 * 13, kMax / 32 * 21}},
};

// The last argument supplies the name suffix of each generated test; googletest needs these
// suffixes to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, ApplyFieldOperationTest, ::testing::ValuesIn(kOperationCases),
                         RowName{});

TEST(ApplyFieldOperation, ConstantIsTheSameForEveryForm) {
    for (SeriesForm form : kAllForms) {
        SCOPED_TRACE(kSeriesLabels[static_cast<int>(form)]);
        const auto got = ApplyFieldOperation(FieldOperation::Constant, 0.7, 1.1, form);
        ASSERT_TRUE(got.has_value());
        // Expects a single rounded product. The order of its two operands is irrelevant, since
        // floating-point multiplication is commutative.
        for (double value : *got) EXPECT_EQ(value, 1.1 * 0.7);
    }
}

// With initial value 0 and factor 1, 0 + 1 × x returns x unchanged, so the result must equal the
// table row itself. Reversing an already reversed row once more would show up here.
TEST(ApplyFieldOperation, NoteOrderIsTableOrderForEveryForm) {
    for (SeriesForm form : kAllForms) {
        SCOPED_TRACE(kSeriesLabels[static_cast<int>(form)]);
        const auto got = ApplyFieldOperation(FieldOperation::Add, 0, 1, form);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, SeriesRow(form));
    }
}

}  // namespace
}  // namespace tivarno
