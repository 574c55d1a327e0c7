// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/pan_preset.hpp"

#include <cstdint>

#include "core/numeric_text.hpp"
#include "score/assignment.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"

namespace tivarno {
namespace {

// Works out what a click on a pan button does to field P6, without touching the caller's state.
// PanInputsOf takes a snapshot, one of the switch or preset functions turns it into a PanOutcome
// using the preset table, and ApplyPanOutcome writes the result back, replaying the option clicks
// so that the labels follow the selections.
std::string PresetText(double number, bool integer) {
    // Numbers flagged as integer must fit 16 bits; the table flags just 0 and 1.
    return integer ? FormatInteger(static_cast<std::int16_t>(number)) : FormatDouble(number);
}

PanButtons AllDirections(ButtonState on, ButtonState off, ButtonState direction) {
    PanButtons buttons{on, off, {}};
    buttons.directions.fill(direction);
    return buttons;
}

}  // namespace

PanButtons PanButtonsOff() {
    return AllDirections({true, kGreen}, {false, kLightRed}, {false, kLightGrey});
}

PanButtons PanButtonsOn(std::optional<PanPreset> chosen) {
    PanButtons buttons = AllDirections({false, kLightGreen}, {true, kRed}, {true, kDarkGreen});
    // Centre has to be kept out: its value is 6, while `directions` holds entries 0 to 5.
    if (chosen && *chosen != PanPreset::Centre) {
        buttons.directions[static_cast<int>(*chosen)].colour = kGreen;
    }
    return buttons;
}

PanOutcome SwitchPresetsOn(const PanInputs& inputs) {
    PanOutcome outcome{inputs, PanButtonsOn(std::nullopt), {}};
    outcome.inputs.presetsOn = true;
    return outcome;
}

PanOutcome SwitchPresetsOff(const PanInputs& inputs) {
    const PanPresetRow& row = PanPresetRowOf(PanPreset::Centre);
    PanOutcome outcome{inputs, PanButtonsOff(), {}};
    PanInputs& next = outcome.inputs;
    next.presetsOn = false;
    next.panLabel = row.panLabel;
    next.p6Text = PresetText(row.p6Number, row.p6Integer);
    next.seriesOption = row.seriesOption;
    next.factorText = PresetText(row.factorNumber, row.factorInteger);
    next.operationOption = row.operationOption;
    // Series comes first here and second in ApplyPanPreset. Each click records a different label,
    // so ApplyPanOutcome ends with the same labels in either order.
    outcome.clicks = {OptionClick{OptionGroupOfP6::Series, row.seriesOption},
                      OptionClick{OptionGroupOfP6::Operation, row.operationOption}};
    return outcome;
}

PanOutcome ApplyPanPreset(const PanInputs& inputs, PanPreset preset) {
    if (preset == PanPreset::Centre) return SwitchPresetsOff(inputs);
    const PanPresetRow& row = PanPresetRowOf(preset);
    // presetsOn is carried over from `inputs`; SwitchPresetsOn is what sets it.
    PanOutcome outcome{inputs, PanButtonsOn(preset), {}};
    PanInputs& next = outcome.inputs;
    // LeftToRight, for example, writes 0 as the P6 text and 1 as the factor, with operation 2 and
    // series 2; RightToLeft differs in series 3 and the label.
    next.p6Text = PresetText(row.p6Number, row.p6Integer);
    next.operationOption = row.operationOption;
    next.factorText = PresetText(row.factorNumber, row.factorInteger);
    next.seriesOption = row.seriesOption;
    next.panLabel = row.panLabel;
    outcome.clicks = {OptionClick{OptionGroupOfP6::Operation, row.operationOption},
                      OptionClick{OptionGroupOfP6::Series, row.seriesOption}};
    return outcome;
}

PanInputs PanInputsOf(const ScoreInputs& inputs, const ScoreParameters& parameters) {
    const FieldInputs& p6 = inputs.fields[kP6];
    // Filled by position: swapping the two leading texts would still compile.
    return {p6.valueText,    p6.factorText,       p6.operationOption,
            p6.seriesOption, parameters.panLabel, parameters.presetsOn};
}

// outcome.buttons is not used here, so showing the button states is left to the caller.
void ApplyPanOutcome(const PanOutcome& outcome, ScoreInputs& inputs, ScoreParameters& parameters) {
    FieldInputs& p6 = inputs.fields[kP6];
    p6.valueText = outcome.inputs.p6Text;
    p6.factorText = outcome.inputs.factorText;
    p6.operationOption = outcome.inputs.operationOption;
    p6.seriesOption = outcome.inputs.seriesOption;
    for (const std::optional<OptionClick>& click : outcome.clicks) {
        // SwitchPresetsOn leaves both clicks empty, and the recorded labels then stay as they are.
        if (!click) continue;
        if (click->group == OptionGroupOfP6::Operation) {
            RecordOperationClick(parameters, kP6, click->option);
        } else {
            RecordSeriesClick(parameters, kP6, click->option);
        }
    }
    parameters.panLabel = outcome.inputs.panLabel;
    parameters.presetsOn = outcome.inputs.presetsOn;
}

}  // namespace tivarno
