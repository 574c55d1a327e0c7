// SPDX-License-Identifier: GPL-3.0-or-later
// The table that Csound's GEN07 builds from an f statement, point by point.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "preview/csound_text.hpp"
#include "preview/preview_result.hpp"

namespace tivarno {

// What Csound holds after the statement: `points` are the table's size points (the guard point
// left out), after normalisation when the GEN number is positive.
struct TablePicture {
    std::int32_t tableNumber = 0;
    std::vector<double> points;
    // Points reached by the segments, each segment's length truncated to a whole number; the
    // points after them stay 0.
    std::int32_t coveredCount = 0;
    // Positive GEN number: every point scaled by the reciprocal of the largest magnitude (unless
    // that is 0 or 1).
    bool normalised = false;
    // The fields from p4 on that Csound reads although they are not numbers, with its message.
    std::vector<MisreadField> misread;
};

// The largest table the preview builds; Csound accepts larger ones, the picture gains nothing.
inline constexpr std::int32_t kLargestPreviewTable = 1 << 20;

// Reads the first statement of `text` (comments and blank lines skipped) as Csound's score reader
// does and builds its GEN07 table as Csound does, a field from p4 on that is not a number read as
// Csound's score writer reads it (ReadScoreWriterField). Empty: no statement. Refusal, in
// Italian: not an f statement, a field Csound does not read so, too few fields, a table number that
// builds nothing (0 or negative), another GEN, a size Csound refuses or larger than
// kLargestPreviewTable, or a negative segment length.
Preview<TablePicture> PreviewTable(std::string_view text);

}  // namespace tivarno
