// SPDX-License-Identifier: GPL-3.0-or-later
// The seven stored values of one score field, each slot in the precision fixed for it.
#pragma once

#include <array>
#include <string_view>

#include "core/failure.hpp"
#include "core/series.hpp"
#include "core/stored_value.hpp"

namespace tivarno {

// Score fields P3..P10 are indexed 0..7 everywhere in the score generator.
inline constexpr int kFieldCount = 8;
inline constexpr int kP3 = 0;
inline constexpr int kP4 = 1;
inline constexpr int kP5 = 2;
inline constexpr int kP6 = 3;
inline constexpr int kP7 = 4;
inline constexpr int kP8 = 5;
inline constexpr int kP9 = 6;
inline constexpr int kP10 = 7;

// The names the user sees for the value boxes of P3..P10; overflow reports use them.
inline constexpr std::array<std::string_view, kFieldCount> kFieldNames{"P3", "P4", "P5", "P6",
                                                                       "P7", "P8", "P9", "P10"};

// The names overflow reports use for the factor boxes TbZP3..TbZP10.
inline constexpr std::array<std::string_view, kFieldCount> kFactorNames{
    "Fat P3", "Fat P4", "Fat P5", "Fat P6", "Fat P7", "Fat P8", "Fat P9", "Fat P10"};

enum class SlotPrecision { Double, Single };

// Precision of value `note` (0 = value 1 .. 6 = value 7) of field `field` (0 = P3 .. 7 = P10):
// value 7 of P4..P10 and value 1 of P10 are singles, every other slot a double.
constexpr SlotPrecision PrecisionOf(int field, int note) {
    if (field == kP3) return SlotPrecision::Double;
    if (note == kNoteCount - 1) return SlotPrecision::Single;
    if (field == kP10 && note == 0) return SlotPrecision::Single;
    return SlotPrecision::Double;
}

// Seven slots, value 1 first. Each holds EmptyValue or double (double slots) or float (single
// slots); a single slot is never empty.
struct FieldValues {
    std::array<StoredValue, kNoteCount> entries;

    // The state of field `field` before any assignment: double slots empty, single slots 0.
    static FieldValues Initial(int field);

    friend bool operator==(const FieldValues&, const FieldValues&) = default;
};

// The seven computed doubles of field `field` stored in their slots' precisions (singles rounded
// to nearest). Fails with Overflow{kFieldNames[field], FormatDouble(value), Computed} when a value
// that must go into a single slot lies beyond the single range.
Result<FieldValues> StoreFieldValues(int field, const SevenValues& computed);

}  // namespace tivarno
