// SPDX-License-Identifier: GPL-3.0-or-later
// The score generator's lasting state: instrument, start time, modes, pan label and fields P3..P10.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/series.hpp"
#include "score/field_values.hpp"

namespace tivarno {

// One score field P3..P10 as the last assignment and the option clicks left it.
struct ScoreField {
    // ParseValue of the value box at the field's last assignment.
    double initialValue = 0;
    // ParseValue of the factor box at the last "Assegna"; P10's is the single-precision value,
    // widened exactly to double.
    double factor = 0;
    // The options selected at the last assignment (none when the group had no selection).
    std::optional<FieldOperation> operation;
    std::optional<SeriesForm> seriesForm;
    // " [=] ", " [X] ", " [+] " after an operation click; empty until then or until a compile.
    std::string operationLabel;
    // " A " .. " irB " after a series click, "Costante" / "Null o error" after an assignment,
    // "A" after a compile; empty at start.
    std::string seriesLabel;
    FieldValues values;

    friend bool operator==(const ScoreField&, const ScoreField&) = default;
};

struct ScoreParameters {
    // ParseValue of TbStr at the last "Assegna", in single precision.
    float instrument = 0;
    // P3..P10, index 0..7, as at program start.
    std::array<ScoreField, kFieldCount> fields = InitialFields();
    // ParseValue of TbAtk at the last "Compila".
    double startTime = 0;
    // AccOn selected at the last "Compila".
    bool chordMode = false;
    // Written after " Pan =": set by the pan presets and by the compile's pan decision.
    std::string panLabel;
    // Whether the pan presets are switched on.
    bool presetsOn = false;

    // The eight fields as at program start: empty labels, FieldValues::Initial.
    static std::array<ScoreField, kFieldCount> InitialFields();

    friend bool operator==(const ScoreParameters&, const ScoreParameters&) = default;
};

}  // namespace tivarno
