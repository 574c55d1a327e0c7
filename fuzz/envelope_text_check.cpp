// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/envelope_text_check.hpp"

#include <cstdint>
#include <string>

#include "core/failure.hpp"
#include "envelope/envelope_designer.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"

namespace tivarno {

namespace {

// Replays a byte string as a session with the envelope designer and stops at the first compile
// that breaks a rule. Each round picks an EnvelopeAction with one byte and takes further bytes for
// its argument where it needs one. Edits gather in `inputs` until a click hands them to
// `designer`, whose controls are then copied back. CheckCompile judges the two compile actions by
// the designer before and after them. The order of the enumerators decides which byte means which
// action: 14 gives 14 % 12 = 2, ClickOpcode.
enum class EnvelopeAction {
    TypeName,
    TypeK1,
    ClickOpcode,
    ClickTarget,
    ClickOperation,
    ClickLevels,
    ClickPattern,
    ChooseAttack,
    ChooseDecay,
    ChoosePause,
    Compile,
    CompileStaccato,
    kCount
};

// A list position as the list reports it: one of its entries, or one outside (nothing chosen).
int ListPosition(FuzzInput& input) {
    // The result runs from -1 to 3: byte 0 gives -1, and byte 7 gives 7 % 5 - 1 = 1.
    return input.choice(5) - 1;
}

// A compile may change the design's operation tag only.
bool OnlyTagChanged(EnvelopeDesign before, const EnvelopeDesign& after) {
    // `before` is a copy, so it can take over the new tag; one comparison then covers the rest of
    // the design without naming its fields.
    before.operationTag = after.operationTag;
    return before == after;
}

// Checks one compile's outcome, the designer before it and after it.
std::optional<std::string> CheckCompile(const EnvelopeDesigner& before,
                                        const EnvelopeDesigner& after,
                                        std::optional<std::string> (*checkText)(std::string_view),
                                        const char* button) {
    if (after.refusal) {
        if (after.refusal->box != "K1") {
            return std::string(button) + ": overflow names \"" + after.refusal->box + "\"";
        }
        // A refusal is held to a stricter rule than a finished compile: here even the tag must be
        // unchanged.
        if (after.design != before.design) return std::string(button) + ": refused but changed";
        return std::nullopt;
    }
    if (!after.outputReplaced) return std::string(button) + ": wrote nothing";
    // The caller passes the text check that fits its button, so both compiles share the other
    // rules.
    if (auto problem = checkText(after.output)) return std::string(button) + ": " + *problem;
    if (!OnlyTagChanged(before.design, after.design)) {
        return std::string(button) + ": changed more of the design than its tag";
    }
    if (after.design.operationTag.empty()) return std::string(button) + ": left no tag";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckEnvelopeTextActions(std::string_view bytes) {
    FuzzInput input(bytes);
    EnvelopeDesigner designer;
    // What the window's controls hold: typing changes them, a click reads them.
    EnvelopeInputs inputs = designer.inputs;
    // One index runs through both pattern arrays, the one-level patterns first.
    constexpr int kPatterns = static_cast<int>(kOneLevelPatterns.size() + kTwoLevelPatterns.size());
    // Every round takes at least one byte, so the loop ends; an action begun on the last byte
    // reads its arguments as 0.
    while (!input.done()) {
        switch (
            static_cast<EnvelopeAction>(input.choice(static_cast<int>(EnvelopeAction::kCount)))) {
            case EnvelopeAction::TypeName:
                inputs.choices.envelopeName = input.text();
                // `continue` also skips the copy after the switch, which would overwrite the new
                // text with the designer's old one.
                continue;  // typing runs no operation
            case EnvelopeAction::TypeK1:
                inputs.choices.k1Text = input.text();
                continue;
            case EnvelopeAction::ClickOpcode:
                inputs.choices.opcode =
                    input.choice(2) == 0 ? EnvelopeOpcode::Linear : EnvelopeOpcode::Exponential;
                continue;  // the opcode options have no handler
            case EnvelopeAction::ClickTarget:
                designer = ChooseTarget(
                    designer, inputs,
                    input.choice(2) == 0 ? EnvelopeTarget::Amplitude : EnvelopeTarget::Frequency);
                break;
            case EnvelopeAction::ClickOperation:
                designer = ChooseOperation(
                    designer, inputs,
                    input.choice(2) == 0 ? EnvelopeOperation::Multiply : EnvelopeOperation::Add);
                break;
            case EnvelopeAction::ClickLevels:
                // The window offers 1 and 2; any other count must compile as no level.
                designer = ChooseLevels(designer, inputs, input.byte());
                break;
            case EnvelopeAction::ClickPattern: {
                const int k = input.choice(kPatterns);
                const int oneLevel = static_cast<int>(kOneLevelPatterns.size());
                // An index equal to `oneLevel` is the first of the two-level patterns, hence the
                // subtraction.
                designer = ChoosePattern(
                    designer, inputs,
                    k < oneLevel ? kOneLevelPatterns[k] : kTwoLevelPatterns[k - oneLevel]);
                break;
            }
            case EnvelopeAction::ChooseAttack:
                designer = PressActivate(designer, inputs);
                designer = ChooseStaccatoEntry(designer, inputs, StaccatoList::Attack,
                                               ListPosition(input));
                break;
            case EnvelopeAction::ChooseDecay:
                designer = PressActivate(designer, inputs);
                designer =
                    ChooseStaccatoEntry(designer, inputs, StaccatoList::Decay, ListPosition(input));
                break;
            case EnvelopeAction::ChoosePause:
                designer = PressActivate(designer, inputs);
                designer =
                    ChooseStaccatoEntry(designer, inputs, StaccatoList::Pause, ListPosition(input));
                break;
            case EnvelopeAction::Compile: {
                // Its button is enabled with the staccato section off.
                designer = PressDeactivate(designer, inputs);
                // The compile has to read the controls as PressDeactivate left them, not as they
                // were before it.
                inputs = designer.inputs;
                const EnvelopeDesigner before = designer;
                designer = PressCompile(designer, inputs);
                if (auto problem = CheckCompile(before, designer, CheckEnvelopeText, "COMPILA"))
                    return problem;
                break;
            }
            case EnvelopeAction::CompileStaccato: {
                designer = PressActivate(designer, inputs);
                // Taken after PressActivate, so that a change made by that press is not charged to
                // the compile.
                const EnvelopeDesigner before = designer;
                designer = PressStaccatoCompile(designer, inputs);
                if (auto problem =
                        CheckCompile(before, designer, CheckStaccatoText, "staccato COMPILA"))
                    return problem;
                break;
            }
            // `choice` stays below its count, so this case is never picked; it only completes the
            // switch.
            case EnvelopeAction::kCount:
                break;
        }
        // An operation may write the controls (the target option the name box, "Disattiva" the
        // lists): the next typing starts from what they show.
        inputs = designer.inputs;
    }
    return std::nullopt;
}

}  // namespace tivarno
