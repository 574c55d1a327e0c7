// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_session.hpp"

#include "core/numeric_text.hpp"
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

// The text of the box a refusal names, or none for a name that is no box of the window.
std::optional<std::string> TextOfBox(const ScoreInputs& inputs, const std::string& box) {
    if (box == "Strumento") return inputs.instrumentText;
    if (box == "Att. Iniz.") return inputs.startText;
    for (int i = 0; i < kFieldCount; ++i) {
        if (box == kFieldNames[i]) return inputs.fields[i].valueText;
        if (box == kFactorNames[i]) return inputs.fields[i].factorText;
    }
    return std::nullopt;
}

// Whether the refusal is of a box whose own text lies beyond the double range: correcting that
// box is enough. Otherwise a computed value overflowed.
bool RefusesABoxText(const Overflow& refusal, const ScoreInputs& inputs) {
    const std::optional<std::string> text = TextOfBox(inputs, refusal.box);
    return text && !ParseValue(*text);
}

ScoreSession TakePanOutcome(ScoreSession next, const PanOutcome& outcome) {
    ApplyPanOutcome(outcome, next.inputs, next.parameters);
    next.pan = outcome.buttons;
    return next;
}

}  // namespace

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
    next.outputReplaced = true;
    next.work = kReadyToCompile;
    return next;
}

ScoreSession PressCompile(const ScoreSession& session, const ScoreInputs& inputs) {
    ScoreSession next = Begin(session, inputs);
    if (!session.work.compile.enabled) return next;
    Result<CompileResult> compiled = Compile(session.parameters, inputs);
    if (!compiled) {
        next.refusal = compiled.failure();
        if (!RefusesABoxText(*next.refusal, inputs)) next.work = kReadyToAssign;
        return next;
    }
    next.parameters = compiled->parameters;
    next.output = compiled->text;
    next.outputReplaced = true;
    next.work = kReadyToAssign;
    return next;
}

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
    const bool enabled = preset == PanPreset::Centre
                             ? session.pan.off.enabled
                             : session.pan.directions[static_cast<int>(preset)].enabled;
    if (!enabled) return next;
    return TakePanOutcome(next, ApplyPanPreset(PanInputsOf(next.inputs, next.parameters), preset));
}

}  // namespace tivarno
