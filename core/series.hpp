// SPDX-License-Identifier: GPL-3.0-or-later
// The two seven-term series, their eight forms and the three field operations.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tivarno {

// The eight forms, in the order of the series options of every window.
enum class SeriesForm { A, rA, iA, irA, B, rB, iB, irB };

// How a score field combines initial value, factor and series; the order of the operation options.
enum class FieldOperation { Constant, Multiply, Add };

inline constexpr int kSeriesFormCount = 8;
inline constexpr int kNoteCount = 7;

using SevenValues = std::array<double, kNoteCount>;

// The score generator's series values, one row per form, note 1 first.
inline constexpr std::array<SevenValues, kSeriesFormCount> SeriesTable{{
    {1, 2, 3, 5, 8, 13, 21},
    {21, 13, 8, 5, 3, 2, 1},
    {1, 0.5, 0.33, 0.25, 0.12, 0.07, 0.04},
    {0.04, 0.07, 0.12, 0.25, 0.33, 0.5, 1},
    {21, 20, 19, 18, 16, 13, 8},
    {8, 13, 16, 18, 19, 20, 21},
    {0.04, 0.05, 0.052, 0.055, 0.06, 0.07, 0.12},
    {0.12, 0.07, 0.06, 0.055, 0.052, 0.05, 0.04},
}};

// Captions above the option columns: "A", "r-A", ... "ir-B".
inline constexpr std::array<std::string_view, kSeriesFormCount> kSeriesCaptions{
    "A", "r-A", "i-A", "ir-A", "B", "r-B", "i-B", "ir-B"};

// Labels recorded by a click on a series option: " A ", " rA ", ... " irB ".
inline constexpr std::array<std::string_view, kSeriesFormCount> kSeriesLabels{
    " A ", " rA ", " iA ", " irA ", " B ", " rB ", " iB ", " irB "};

// Labels recorded by a click on an operation option: " [=] ", " [X] ", " [+] ".
inline constexpr std::array<std::string_view, 3> kOperationLabels{" [=] ", " [X] ", " [+] "};

constexpr const SevenValues& SeriesRow(SeriesForm form) {
    return SeriesTable[static_cast<int>(form)];
}

// The seven values of a field, each computed in double: Constant gives factor × initial seven
// times (form ignored); Multiply (initial × factor) × series[k]; Add initial + factor × series[k].
// Empty optional: some result lies beyond the double range (1E200 × 1E200).
std::optional<SevenValues> ApplyFieldOperation(FieldOperation operation, double initialValue,
                                               double factor, SeriesForm form);

}  // namespace tivarno
