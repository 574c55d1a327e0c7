// SPDX-License-Identifier: GPL-3.0-or-later
// "Assegna" and the option clicks: the seven values of each field from its controls.
#pragma once

#include <optional>
#include <string_view>

#include "core/button_state.hpp"
#include "core/failure.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"

namespace tivarno {

// The two working buttons "Assegna" (CmAssegna) and "Compila" (CmCmp).
struct WorkButtons {
    ButtonState assign;
    ButtonState compile;

    friend constexpr bool operator==(const WorkButtons&, const WorkButtons&) = default;
};

// At start and after "Compila": Assegna enabled and yellow, Compila disabled and grey.
inline constexpr WorkButtons kReadyToAssign{{true, kYellow}, {false, kGrey}};
// After "Assegna": the reverse.
inline constexpr WorkButtons kReadyToCompile{{false, kGrey}, {true, kYellow}};

// Assigns field `index` (0 = P3 .. 7 = P10) with its stored factor: "=" selected gives
// factor × initial value seven times and the label "Costante"; otherwise the first selected pair
// of x/+ and a series form gives ApplyFieldOperation's values (label unchanged); with no such pair
// the label becomes "Null o error" and the values stay. `initialValue` is always reparsed.
// Fails with Overflow{"Pn", valueText} when the text lies beyond the double range, with
// Overflow{"Pn", valueText + ", Fat Pn = " + factor, Computed} when a computed value does or when
// a value bound for a single slot lies beyond the single range, and, in that last case with a
// factor of 1, with Overflow{"Pn", FormatDouble(value), Computed}.
Result<ScoreField> AssignField(const ScoreField& field, int index, std::string_view valueText,
                               std::optional<int> operationOption, std::optional<int> seriesOption);

// The computation of "Assegna": the eight factors from TbZP3..TbZP10 (P10's rounded to single),
// the instrument from TbStr (single), then AssignField for P3..P7 in that order. Returns the new
// parameters; on the first overflow (factor box "Fat Pn", "Strumento", value box or computed
// value "Pn") returns it instead, and `parameters` holds everything of before the click.
Result<ScoreParameters> Assign(const ScoreParameters& parameters, const ScoreInputs& inputs);

// The first stage of "Compila": AssignField for P8, P9 and P10 from their boxes and options now,
// with the factors of the last "Assegna". Fails like Assign.
Result<ScoreParameters> AssignLastFields(const ScoreParameters& parameters,
                                         const ScoreInputs& inputs);

// Label recording on a click of option `option` of field `index`'s operation group (" [=] ",
// " [X] ", " [+] ") or series group (" A " .. " irB "). An index outside the group changes
// nothing.
void RecordOperationClick(ScoreParameters& parameters, int index, int option);
void RecordSeriesClick(ScoreParameters& parameters, int index, int option);

}  // namespace tivarno
