// SPDX-License-Identifier: GPL-3.0-or-later
// "Compila": the Csound score passage of seven notes built from the score parameters.
#pragma once

#include <string>
#include <string_view>

#include "core/failure.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"

namespace tivarno {

// The pan label after a compile: "C", "L", "R" for TbP6 "0.5", "1", "0" with "=" selected
// (exact text comparison); "User" when P6 is not "=" and its text is none of "1", "0.5", "0",
// "0.47", or when the presets are off; otherwise `previous` unchanged.
std::string DecidePanLabel(std::string_view p6Text, bool p6Constant, bool presetsOn,
                           std::string_view previous);

// The last field written (2 = P5 .. 7 = P10): the field before the first of TbP6..TbP10 whose
// text is empty (length zero; a space counts as filled), P10 when none is.
int LastField(const ScoreInputs& inputs);

struct CompileResult {
    // The parameters with startTime, chordMode, the completed labels and panLabel updated.
    ScoreParameters parameters;
    // The passage: comment header, seven "i" lines, end-time comment; CR LF between lines and
    // none after the last.
    std::string text;

    friend bool operator==(const CompileResult&, const CompileResult&) = default;
};

// The score text of the current parameters and window: start times, default labels, pan label,
// last field, then the text. Fails with Overflow{"Att. Iniz.", text of TbAtk} or {"Pn" / "Fat Pn",
// text of the box} when a box it reads lies beyond the double range. A written time beyond the
// range fails too, as Computed: with {"P3 dell'ultimo \"Assegna\"", duration value
// [", Fat P3 = " factor] " (somma delle durate)"} when the durations alone sum beyond it, else
// with {"Att. Iniz.", start " più le durate dell'ultimo \"Assegna\""}. A chord writes only the
// start and the ends of its first and seventh notes, so only those can fail. No text is produced
// then.
Result<CompileResult> CompileScoreText(const ScoreParameters& parameters,
                                       const ScoreInputs& inputs);

// The whole computation of "Compila": AssignLastFields, then CompileScoreText. On a failure
// nothing of the click is in any result.
Result<CompileResult> Compile(const ScoreParameters& parameters, const ScoreInputs& inputs);

}  // namespace tivarno
