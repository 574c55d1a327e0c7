// SPDX-License-Identifier: GPL-3.0-or-later
// The pan presets: six movements of field P6 between left, centre and right, and the centre reset.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/button_state.hpp"

namespace tivarno {

struct ScoreInputs;
struct ScoreParameters;

// The six direction presets in the order of kPanPresets, then Centre (the row "Off" applies).
enum class PanPreset {
    LeftToCentre,
    CentreToLeft,
    CentreToRight,
    RightToCentre,
    LeftToRight,
    RightToLeft,
    Centre
};

inline constexpr int kDirectionCount = 6;

// One row of the preset table. The P6 box text is written from `p6Number` by FormatInteger when
// `p6Integer`, else by FormatDouble; the factor text likewise.
struct PanPresetRow {
    PanPreset preset;
    std::string_view button;   // object name: "CmLC"
    std::string_view caption;  // "L----->C"
    double p6Number;
    bool p6Integer;
    int operationOption;  // index in OpP6Oper
    double factorNumber;
    bool factorInteger;
    int seriesOption;  // index in OpP6
    std::string_view panLabel;
};

inline constexpr std::array<PanPresetRow, kDirectionCount + 1> kPanPresets{{
    {PanPreset::LeftToCentre, "CmLC", "L----->C", 0.47, false, 2, 0.025, false, 1, "L->C"},
    {PanPreset::CentreToLeft, "CmCL", "L<-----C", 0.47, false, 2, 0.025, false, 5, "C->L"},
    {PanPreset::CentreToRight, "CmCR", "C----->R", 1, true, 1, 0.5, false, 2, "C->R"},
    {PanPreset::RightToCentre, "CmRC", "C<-----R", 1, true, 1, 0.5, false, 3, "R->C"},
    {PanPreset::LeftToRight, "CmLR", "L---------------------------->R", 0, true, 2, 1, true, 2,
     "L->R"},
    {PanPreset::RightToLeft, "CmRL", "L<----------------------------R", 0, true, 2, 1, true, 3,
     "R->L"},
    {PanPreset::Centre, "CmOff", "Off", 0.5, false, 0, 1, true, 0, " C "},
}};

constexpr const PanPresetRow& PanPresetRowOf(PanPreset preset) {
    return kPanPresets[static_cast<int>(preset)];
}

// The P6 controls and the pan members of the score parameters the presets read and write.
struct PanInputs {
    std::string p6Text;                  // TbP6
    std::string factorText;              // TbZP6
    std::optional<int> operationOption;  // OpP6Oper
    std::optional<int> seriesOption;     // OpP6
    std::string panLabel;
    bool presetsOn = false;

    friend bool operator==(const PanInputs&, const PanInputs&) = default;
};

// CmOn, CmOff and the six direction buttons (indexed by PanPreset, LeftToCentre first).
struct PanButtons {
    ButtonState on;
    ButtonState off;
    std::array<ButtonState, kDirectionCount> directions;

    friend constexpr bool operator==(const PanButtons&, const PanButtons&) = default;
};

// The off state, as at start: On enabled green, Off disabled light red, directions disabled grey.
PanButtons PanButtonsOff();
// On with direction `chosen` green, or none chosen (all dark green).
PanButtons PanButtonsOn(std::optional<PanPreset> chosen);

enum class OptionGroupOfP6 { Operation, Series };

// An option the window must select "as a click", so that the P6 label is recorded.
struct OptionClick {
    OptionGroupOfP6 group;
    int option;

    friend constexpr bool operator==(const OptionClick&, const OptionClick&) = default;
};

struct PanOutcome {
    PanInputs inputs;  // the new P6 texts, selections, panLabel and presetsOn
    PanButtons buttons;
    // The option selections in the order the action makes them (empty for "On").
    std::array<std::optional<OptionClick>, 2> clicks;

    friend bool operator==(const PanOutcome&, const PanOutcome&) = default;
};

// The click of CmOn: presets on, no direction chosen; the P6 inputs and panLabel stay.
PanOutcome SwitchPresetsOn(const PanInputs& inputs);

// The click of CmOff: presets off, then the Centre row (panLabel " C ", "0.5", series A, "1",
// "=", the series selected before the operation).
PanOutcome SwitchPresetsOff(const PanInputs& inputs);

// The click of a direction button: its row (P6 text, operation, factor text, series, panLabel),
// then that button green and the other five dark green. Centre acts as SwitchPresetsOff.
PanOutcome ApplyPanPreset(const PanInputs& inputs, PanPreset preset);

// The P6 part of what the window shows, with the presets' share of the parameters.
PanInputs PanInputsOf(const ScoreInputs& inputs, const ScoreParameters& parameters);

// What the window does with an outcome, for callers that hold the window's state as records:
// the new P6 texts and selections go into `inputs`, each option click records its label in
// order, and panLabel and presetsOn go into `parameters`. Cannot fail.
void ApplyPanOutcome(const PanOutcome& outcome, ScoreInputs& inputs, ScoreParameters& parameters);

}  // namespace tivarno
