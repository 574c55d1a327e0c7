// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_session.hpp"

#include "score/score_text.hpp"

namespace tivarno {
namespace {

// The session at the start of a click: the boxes as read, no refusal, the output box untouched.
ScoreSession Begin(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = session;
    next.inputs = inputs;
    next.outputReplaced = false;
    next.refusal.reset();
    return next;
}

// Works on its own copy of the session: the outcome goes into that copy's inputs and parameters,
// then its buttons become those that gate the next pan press.
ScoreSession TakePanOutcome(ScoreSession next, const PanOutcome& outcome) {
    ApplyPanOutcome(outcome, next.inputs, next.parameters);
    next.pan = outcome.buttons;
    return next;
}

}  // namespace

// The button is tested on the old session. An ignored press still returns Begin's result, so the
// boxes as read are kept and an earlier refusal is cleared.
ScoreSession PressAssign(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = Begin(session, inputs);
    if (!session.work.assign.enabled) return next;
    Result<ScoreParameters> assigned = Assign(session.parameters, inputs);
    if (!assigned) {
        next.refusal = assigned.failure();
        return next;
    }
    next.parameters = std::move(assigned).value();
    next.output.clear();
    // Needed although the output is now empty: the window writes TbOut only when this flag is set,
    // so without it the old text would stay on screen.
    next.outputReplaced = true;
    next.work = kReadyToCompile;
    return next;
}

// On a refusal the result still holds the old parameters and output, because both are replaced
// only after Compile has succeeded.
ScoreSession PressCompile(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = Begin(session, inputs);
    if (!session.work.compile.enabled) return next;
    Result<CompileResult> compiled = Compile(session.parameters, inputs);
    if (!compiled) {
        next.refusal = compiled.failure();
        // A box's own text is read again by this "Compila"; a computed value comes of what the
        // last "Assegna" stored, which only "Assegna" computes again.
        if (next.refusal->source == OverflowSource::Computed) next.work = kReadyToAssign;
        return next;
    }
    next.parameters = compiled->parameters;
    next.output = compiled->text;
    next.outputReplaced = true;
    // A successful compile hands back to "Assegna", so the next passage starts from a new
    // assignment.
    next.work = kReadyToAssign;
    return next;
}

// An option outside the group, such as -1, records nothing and leaves only the boxes as read.
// field indexes the array directly, so the caller must pass 0 (P3) to 7 (P10).
ScoreSession ClickOperationOption(const ScoreSession& session, const ScoreInputs& inputs, int field,
                                  int option) {
    ScoreSession next = Begin(session, inputs);
    if (option < 0 || option >= static_cast<int>(kOperationLabels.size())) return next;
    next.inputs.fields[field].operationOption = option;
    RecordOperationClick(next.parameters, field, option);
    return next;
}

ScoreSession ClickSeriesOption(const ScoreSession& session, const ScoreInputs& inputs, int field,
                               int option) {
    ScoreSession next = Begin(session, inputs);
    if (option < 0 || option >= kSeriesFormCount) return next;
    next.inputs.fields[field].seriesOption = option;
    RecordSeriesClick(next.parameters, field, option);
    return next;
}

ScoreSession PressPresetsOn(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = Begin(session, inputs);
    if (!session.pan.on.enabled) return next;
    // The pan inputs come from next, not from session, so the outcome is computed from the boxes
    // as they stand at this click.
    return TakePanOutcome(next, SwitchPresetsOn(PanInputsOf(next.inputs, next.parameters)));
}

ScoreSession PressPresetsOff(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = Begin(session, inputs);
    if (!session.pan.off.enabled) return next;
    return TakePanOutcome(next, SwitchPresetsOff(PanInputsOf(next.inputs, next.parameters)));
}

ScoreSession PressPanPreset(const ScoreSession& session, const ScoreInputs& inputs,
                            PanPreset preset) {
    ScoreSession next = Begin(session, inputs);
    // Centre must be told apart before the cast: it is gated by the "Off" button, while every
    // other preset's enum value has to be its position in directions.
    const bool enabled = preset == PanPreset::Centre
                             ? session.pan.off.enabled
                             : session.pan.directions[static_cast<int>(preset)].enabled;
    if (!enabled) return next;
    return TakePanOutcome(next, ApplyPanPreset(PanInputsOf(next.inputs, next.parameters), preset));
}

}  // namespace tivarno
