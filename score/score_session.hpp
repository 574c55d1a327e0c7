// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's whole state and its clicks: each click is the old session and the window's
// boxes read into ScoreInputs, giving the new session.
#pragma once

#include <optional>
#include <string>

#include "core/failure.hpp"
#include "score/assignment.hpp"
#include "score/pan_preset.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"

namespace tivarno {

// Everything Form1 shows that a click decides. The window shows a session whole: it writes a
// box only where `inputs` holds another text than the box, and TbOut only when
// `outputReplaced`.
struct ScoreSession {
    ScoreParameters parameters;
    // The boxes and options as the last click left them: what was read, with the presets' writes.
    ScoreInputs inputs = ScoreInputs::AtStart();
    // The text of TbOut, and whether the last click replaced the box's text with it (a user's
    // edits stay until "Assegna" or "Compila" replaces them).
    std::string output;
    bool outputReplaced = false;
    WorkButtons work = kReadyToAssign;
    PanButtons pan = PanButtonsOff();
    // The out-of-range number by which the last click was refused, for the message window.
    std::optional<Overflow> refusal;

    friend bool operator==(const ScoreSession&, const ScoreSession&) = default;
};

// "Assegna": the output box empties, the working buttons swap and P3..P7 are assigned. Refused
// with the overflow (Assign) and nothing else changed. A press while "Assegna" is disabled
// changes nothing, as the disabled button would.
ScoreSession PressAssign(const ScoreSession& session, const ScoreInputs& inputs);

// "Compila": the buttons swap back, P8..P10 are assigned and the passage replaces the output.
// Refused with the overflow (Compile), keeping parameters and output. A box's own text beyond the
// range (OverflowSource::BoxText) leaves "Compila" to press once the box is corrected; a computed
// value (Computed) comes of what the last "Assegna" stored (the P3 durations, a factor), which
// only "Assegna" computes again, so it hands back to "Assegna". A press while "Compila" is
// disabled changes nothing.
ScoreSession PressCompile(const ScoreSession& session, const ScoreInputs& inputs);

// A click of option `option` of field `field`'s operation or series group: the option becomes the
// selected one and its label is recorded (RecordOperationClick, RecordSeriesClick).
ScoreSession ClickOperationOption(const ScoreSession& session, const ScoreInputs& inputs, int field,
                                  int option);
ScoreSession ClickSeriesOption(const ScoreSession& session, const ScoreInputs& inputs, int field,
                               int option);

// The pan preset buttons "On", "Off" and the six directions: the outcome of SwitchPresetsOn,
// SwitchPresetsOff or ApplyPanPreset taken into the P6 inputs, the labels and the pan buttons.
// A press of a disabled button (Centre is "Off") changes nothing.
ScoreSession PressPresetsOn(const ScoreSession& session, const ScoreInputs& inputs);
ScoreSession PressPresetsOff(const ScoreSession& session, const ScoreInputs& inputs);
ScoreSession PressPanPreset(const ScoreSession& session, const ScoreInputs& inputs,
                            PanPreset preset);

}  // namespace tivarno
