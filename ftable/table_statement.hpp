// SPDX-License-Identifier: GPL-3.0-or-later
// The GEN07 f statement built from the segment list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.hpp"
#include "ftable/segment_list.hpp"

namespace tivarno {

// What a build gives: a statement only for 1 to 8 planned segments; `overEight` when more were
// planned (the window then warns). Neither for 0 or fewer: nothing changes on the screen.
struct TableStatementResult {
    std::optional<std::string> statement;
    bool overEight = false;

    friend bool operator==(const TableStatementResult&, const TableStatementResult&) = default;
};

// Reads the N.Seg, N.Tab and Gen texts afresh (ParseValue rounded half to even) and writes
// "f  <N.Tab>  0  <size>  <Gen>  0" followed by a step text and a value for each of the seven
// values of slots 1 to `plannedCount`, every field two spaces apart; one planned segment gets a
// closing pair back to 0. The step is `tableSize` / (7 × planned + 1) in single precision,
// written by FormatHundredths. The slots are chosen by the planned count alone.
// The planned count is stored in `list` (clamped as a click clamps it) and is all it changes.
// Failure: an N.Tab or Gen text beyond -32768..32767 (or "1E400"), naming the box "N.Tab" or
// "Gen" and its text as typed.
Result<TableStatementResult> BuildTableStatement(SegmentList& list, std::string_view plannedText,
                                                 std::string_view tableNumberText,
                                                 std::string_view generatorText,
                                                 std::int16_t tableSize);

}  // namespace tivarno
