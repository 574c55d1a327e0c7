#include "score/pan_preset.hpp"

#include <cstdint>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

std::string PresetText(double number, bool integer) {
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
    outcome.clicks = {OptionClick{OptionGroupOfP6::Series, row.seriesOption},
                      OptionClick{OptionGroupOfP6::Operation, row.operationOption}};
    return outcome;
}

PanOutcome ApplyPanPreset(const PanInputs& inputs, PanPreset preset) {
    if (preset == PanPreset::Centre) return SwitchPresetsOff(inputs);
    const PanPresetRow& row = PanPresetRowOf(preset);
    PanOutcome outcome{inputs, PanButtonsOn(preset), {}};
    PanInputs& next = outcome.inputs;
    next.p6Text = PresetText(row.p6Number, row.p6Integer);
    next.operationOption = row.operationOption;
    next.factorText = PresetText(row.factorNumber, row.factorInteger);
    next.seriesOption = row.seriesOption;
    next.panLabel = row.panLabel;
    outcome.clicks = {OptionClick{OptionGroupOfP6::Operation, row.operationOption},
                      OptionClick{OptionGroupOfP6::Series, row.seriesOption}};
    return outcome;
}

}  // namespace tivarno
