// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows of the score at the moment of a click, read into a plain record.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "score/field_values.hpp"

namespace tivarno {

// The controls of one field: TbPn, TbZPn, OpPnOper and OpPn.
struct FieldInputs {
    std::string valueText;   // TbP3..TbP10, exactly as typed
    std::string factorText;  // TbZP3..TbZP10, exactly as typed
    // Selected option of the operation group (0 "=", 1 "x", 2 "+") and of the series group
    // (0 A .. 7 irB), or none. An index outside the group counts as none.
    std::optional<int> operationOption;
    std::optional<int> seriesOption;

    friend bool operator==(const FieldInputs&, const FieldInputs&) = default;
};

struct ScoreInputs {
    std::string instrumentText;                   // TbStr
    std::string startText;                        // TbAtk
    std::array<FieldInputs, kFieldCount> fields;  // P3..P10
    bool chordMode = false;                       // AccOn selected (AccOff at start)

    // The window as it opens: "1", "0", "0.1", "5000", "640", "0.5", P7..P10 empty, every
    // factor "1", every field on "=" and series A, AccOff.
    static ScoreInputs AtStart();

    friend bool operator==(const ScoreInputs&, const ScoreInputs&) = default;
};

}  // namespace tivarno
