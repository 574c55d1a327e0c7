// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/envelope_designer.hpp"

#include "envelope/envelope_compiler.hpp"
#include "envelope/staccato_compiler.hpp"

namespace tivarno {
namespace {

// The designer at the start of a click: the controls as read, no refusal, the output untouched.
EnvelopeDesigner Begin(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = designer;
    // Replaces the stored inputs whole, so a handler must make its own changes to next.inputs
    // after calling Begin or they are lost.
    next.inputs = inputs;
    next.outputReplaced = false;
    next.refusal.reset();
    return next;
}

// Expects `next` to come from Begin: on a failure only the refusal is added, and the design, the
// output and the false outputReplaced stay as Begin left them.
EnvelopeDesigner TakeOutput(EnvelopeDesigner next, const Result<EnvelopeOutput>& compiled) {
    if (!compiled) {
        next.refusal = compiled.failure();
        return next;
    }
    next.design = compiled->design;
    next.output = compiled->text;
    next.outputReplaced = true;
    return next;
}

template <typename Entries>
std::optional<int> PictureOf(const Entries& entries, int position) {
    // The sign is tested before the cast, since -1 as a size_t would become a huge index. The
    // empty result tells the caller to keep the picture it has.
    if (position < 0 || position >= static_cast<int>(entries.size())) return std::nullopt;
    return entries[static_cast<std::size_t>(position)].picture;
}

// The option of `pattern` in its frame.
template <typename Patterns>
std::optional<int> IndexOf(const Patterns& patterns, const EnvelopePattern& pattern) {
    // Names are unique within each table, so the first match is the only one: "BA" gives 2 among
    // the one-level patterns.
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].name == pattern.name) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

EnvelopeDesigner ChooseLevels(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                              std::uint8_t levelCount) {
    // The frame opposite to levelCount loses its selection: 2 clears oneLevelPattern. The stages
    // in the design are not cleared with it.
    EnvelopeDesigner next = Begin(designer, inputs);
    (levelCount == 1 ? next.inputs.twoLevelPattern : next.inputs.oneLevelPattern).reset();
    next.design = SelectLevels(next.design, levelCount);
    return next;
}

EnvelopeDesigner ChoosePattern(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                               const EnvelopePattern& pattern) {
    EnvelopeDesigner next = Begin(designer, inputs);
    if (pattern.levelCount == 1) {
        next.inputs.oneLevelPattern = IndexOf(kOneLevelPatterns, pattern);
    } else {
        next.inputs.twoLevelPattern = IndexOf(kTwoLevelPatterns, pattern);
    }
    // Leaves design.levelCount alone; among the clicks only ChooseLevels sets it. The other
    // frame's selection stays as read too.
    next.design = SelectPattern(next.design, pattern);
    return next;
}

EnvelopeDesigner ChooseTarget(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                              EnvelopeTarget target) {
    EnvelopeDesigner next = Begin(designer, inputs);
    next.inputs.choices.target = target;
    // Overwrites a name typed by hand, even when the target clicked is the one already selected.
    next.inputs.choices.envelopeName = target == EnvelopeTarget::Amplitude ? "kamp1" : "kfreq1";
    return next;
}

EnvelopeDesigner ChooseOperation(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                                 EnvelopeOperation operation) {
    EnvelopeDesigner next = Begin(designer, inputs);
    next.inputs.choices.operation = operation;
    // The operation is kept twice: CompileStaccato writes the tag from the design but picks the
    // arithmetic from the choices, so both are set in the same click.
    next.design = SetOperationTag(next.design, operation);
    return next;
}

EnvelopeDesigner ChooseStaccatoEntry(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                                     StaccatoList list, int position) {
    EnvelopeDesigner next = Begin(designer, inputs);
    switch (list) {
        case StaccatoList::Attack:
            next.staccato = ChooseAttackSeries(next.staccato, position);
            // The design and the picture each check the position on their own, so one outside the
            // list leaves both alone. Entry "A" shows picture 1; picture 0 is the one shown at the
            // start.
            if (auto picture = PictureOf(kAttackEntries, position)) next.pictures.attack = picture;
            break;
        case StaccatoList::Decay:
            next.staccato = ChooseDecaySeries(next.staccato, position);
            if (auto picture = PictureOf(kDecayEntries, position)) next.pictures.decay = picture;
            break;
        case StaccatoList::Pause:
            next.staccato = ChoosePause(next.staccato, position);
            if (auto picture = PictureOf(kPauseEntries, position)) next.pictures.pause = picture;
            break;
    }
    return next;
}

EnvelopeDesigner PressCompile(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = Begin(designer, inputs);
    // The enabled state comes from the stored controls, not from the inputs. The early return
    // still carries what Begin did: the new inputs, no refusal and outputReplaced false.
    if (!designer.staccatoControls.compile.enabled) return next;
    return TakeOutput(next, CompileEnvelope(next.design, inputs.choices));
}

EnvelopeDesigner PressStaccatoCompile(const EnvelopeDesigner& designer,
                                      const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = Begin(designer, inputs);
    if (!designer.staccatoControls.staccatoCompile.enabled) return next;
    // The staccato statement shares the envelope's design for its operation tag. On success the
    // returned design is stored, so a tag filled in there is also present at the next envelope
    // compile.
    return TakeOutput(next, CompileStaccato(next.staccato, next.design, inputs.choices));
}

EnvelopeDesigner PressActivate(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = Begin(designer, inputs);
    if (!designer.staccatoControls.activate.enabled) return next;
    // The controls are swapped as one constant, which keeps exactly one of the two compile buttons
    // enabled and makes that one the default.
    next.staccatoControls = kStaccatoOn;
    return next;
}

EnvelopeDesigner PressDeactivate(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = Begin(designer, inputs);
    if (!designer.staccatoControls.deactivateEnabled) return next;
    // A default EnvelopeInputs supplies the opening texts, so they are written in one place. Only
    // the three list texts are taken from it; the name, K1, options and pattern selections stay as
    // read.
    const EnvelopeInputs start;
    next.inputs.attackText = start.attackText;
    next.inputs.decayText = start.decayText;
    next.inputs.pauseText = start.pauseText;
    // Attack and decay go back to picture 0 and pause to none. The recorded series and pause
    // remain in next.staccato, so a compile after the next activation still uses them.
    next.pictures = StaccatoPictures{};
    next.staccatoControls = kStaccatoOff;
    return next;
}

EnvelopeDesigner LeaveEnvelopeDesigner(const EnvelopeDesigner& designer,
                                       const EnvelopeInputs& inputs) {
    EnvelopeDesigner next = Begin(designer, inputs);
    next.output.clear();
    // Begin set this to false, and the window writes the output box only when it is true; without
    // it the old text would stay on screen.
    next.outputReplaced = true;
    return next;
}

}  // namespace tivarno
