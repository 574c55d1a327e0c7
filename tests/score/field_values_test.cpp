// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/field_values.hpp"

#include <gtest/gtest.h>

#include "core/numeric_text.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Checks which of a field's seven values are kept in double and which in single precision, and
// what follows from that. The expected layout is one table, indexed by field and then by position,
// and the tests hold it against the reported precision, the starting contents and the rounding of
// stored values. A parameterised test then stores values too large for a float, where the slot's
// precision decides between success and a refusal.
constexpr SlotPrecision D = SlotPrecision::Double;
constexpr SlotPrecision S = SlotPrecision::Single;

// The fixed precision of every slot, P3 first, value 1 to value 7.
constexpr std::array<std::array<SlotPrecision, kNoteCount>, kFieldCount> kPrecisions{{
    {D, D, D, D, D, D, D},
    {D, D, D, D, D, D, S},
    {D, D, D, D, D, D, S},
    {D, D, D, D, D, D, S},
    {D, D, D, D, D, D, S},
    {D, D, D, D, D, D, S},
    {D, D, D, D, D, D, S},
    {S, D, D, D, D, D, S},
}};

TEST(FieldValues, SlotPrecisionsFollowFieldAndPosition) {
    for (int i = 0; i < kFieldCount; ++i) {
        for (int k = 0; k < kNoteCount; ++k) {
            SCOPED_TRACE(std::string(kFieldNames[i]) + " value " + std::to_string(k + 1));
            EXPECT_EQ(PrecisionOf(i, k), kPrecisions[i][k]);
        }
    }
}

TEST(FieldValues, NeverAssignedDoubleSlotsAreEmptyAndSinglesZero) {
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldValues values = FieldValues::Initial(i);
        for (int k = 0; k < kNoteCount; ++k) {
            SCOPED_TRACE(std::string(kFieldNames[i]) + " value " + std::to_string(k + 1));
            // The two kinds of slot start differently: a single slot already holds the number 0,
            // while a double slot holds no number at all, so code reading it must handle
            // EmptyValue.
            if (kPrecisions[i][k] == S) {
                // This must stop the test on failure, because std::get on another alternative
                // would throw.
                ASSERT_TRUE(std::holds_alternative<float>(values.entries[k]));
                EXPECT_EQ(std::get<float>(values.entries[k]), 0.0f);
            } else {
                EXPECT_TRUE(std::holds_alternative<EmptyValue>(values.entries[k]));
            }
        }
    }
}

TEST(FieldValues, StoringRoundsOnlyTheSingleSlots) {
    // One third has no exact binary form, so the text shows the precision kept: 7 digits from a
    // float, 15 from a double.
    const SevenValues third{1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3};
    for (int i = 0; i < kFieldCount; ++i) {
        SCOPED_TRACE(kFieldNames[i]);
        Result<FieldValues> stored = StoreFieldValues(i, third);
        ASSERT_TRUE(stored);
        for (int k = 0; k < kNoteCount; ++k) {
            EXPECT_EQ(FormatValue(stored->entries[k]),
                      kPrecisions[i][k] == S ? "0.3333333" : "0.333333333333333");
        }
    }
}

struct StoreOverflowCase {
    const char* name;
    int field;
    int note;
    double value;
    bool fails;
};

class StoreOverflow : public ::testing::TestWithParam<StoreOverflowCase> {};

TEST_P(StoreOverflow, OnlyASingleSlotRefusesAValueBeyondTheSingleRange) {
    const StoreOverflowCase& c = GetParam();
    SevenValues values{1, 2, 3, 4, 5, 6, 7};
    // Only one slot gets the extreme value; the others stay small, so a refusal can come only from
    // the slot under test.
    values[c.note] = c.value;
    Result<FieldValues> stored = StoreFieldValues(c.field, values);
    ASSERT_EQ(stored.ok(), !c.fails);
    if (c.fails) {
        // The refusal names the field, not the position: 1e39 in value 7 of P4 is above the float
        // limit of about 3.4e38 and is reported as P4 with the formatted number.
        EXPECT_EQ(stored.failure(), (Overflow{std::string(kFieldNames[c.field]),
                                              FormatDouble(c.value), OverflowSource::Computed}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FieldValues, StoreOverflow,
    ::testing::Values(StoreOverflowCase{"P3ValueSevenIsDouble", 0, 6, 1e39, false},
                      StoreOverflowCase{"P4ValueSixIsDouble", 1, 5, 1e39, false},
                      StoreOverflowCase{"P4ValueSeven", 1, 6, 1e39, true},
                      StoreOverflowCase{"P9NegativeValueSeven", 6, 6, -5e38, true},
                      StoreOverflowCase{"P10ValueOne", 7, 0, 1e39, true},
                      StoreOverflowCase{"P10ValueTwoIsDouble", 7, 1, 1e300, false}),
    RowName{});

}  // namespace
}  // namespace tivarno
