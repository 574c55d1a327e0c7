// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csound/program_texts.hpp"

#include "core/failure.hpp"
#include "envelope/envelope_designer.hpp"
#include "ftable/table_designer.hpp"
#include "score/score_session.hpp"

namespace tivarno::testing {

// Replays a user's clicks on the score window, the f-table designer and the envelope designer, and
// returns the text each one writes. Every operation takes the current state and the window's
// inputs and returns a new state, so each result is passed into the next call. Option clicks come
// first and the build or compile press last. CompilePassage turns a refusal into its message,
// while the other functions return nothing when the final press has not replaced the output.
PassageOutcome CompilePassage(ScoreInputs inputs, std::optional<PanPreset> preset) {
    // Everything is typed first; each click then reads the window as it stands.
    ScoreSession session;
    const ScoreInputs start = ScoreInputs::AtStart();
    for (int field = 0; field < kFieldCount; ++field) {
        const FieldInputs& typed = inputs.fields[field];
        // An option equal to the window's start, or one left empty, gets no click. An empty one
        // still stays in inputs, so the later presses see the field without a choice.
        if (typed.operationOption && typed.operationOption != start.fields[field].operationOption)
            session = ClickOperationOption(session, inputs, field, *typed.operationOption);
        if (typed.seriesOption && typed.seriesOption != start.fields[field].seriesOption)
            session = ClickSeriesOption(session, inputs, field, *typed.seriesOption);
    }
    if (preset) {
        session = PressPresetsOn(session, inputs);
        session = PressPanPreset(session, session.inputs, *preset);
        // The presets work on the session's own inputs. Without this copy, Assign and Compile
        // below would be given the boxes as they stood before the preset.
        inputs = session.inputs;
    }
    session = PressAssign(session, inputs);
    // Checked after each press, so that a refused assignment returns its own message and Compile
    // is not pressed on top of it.
    if (session.refusal) return {std::nullopt, OverflowMessage(*session.refusal)};
    session = PressCompile(session, inputs);
    if (session.refusal) return {std::nullopt, OverflowMessage(*session.refusal)};
    return {session.output, {}};
}

std::optional<std::string> BuildTable(const std::vector<SeriesForm>& clicks,
                                      const std::string& plannedText,
                                      const std::string& tableNumberText, std::int16_t tableSize) {
    TableInputs inputs;
    inputs.plannedText = plannedText;
    inputs.tableNumberText = tableNumberText;
    TableDesigner designer = ChooseTableSize(TableDesigner{}, inputs, tableSize);
    // Clicks are applied in the order given, each on the inputs the previous one left. With no
    // clicks the build follows the size choice directly.
    for (SeriesForm shape : clicks) designer = PressSegment(designer, designer.inputs, shape);
    designer = PressBuild(designer, designer.inputs);
    // The flag, not the text, tells whether the build wrote a statement; the output alone could
    // not show that nothing was replaced.
    if (!designer.outputReplaced) return std::nullopt;
    return designer.output;
}

std::optional<std::string> CompileEnvelopeLine(std::optional<int> levels,
                                               const EnvelopePattern* pattern,
                                               EnvelopeChoices choices,
                                               std::optional<int> levelsAfter) {
    EnvelopeInputs inputs;
    inputs.choices = choices;
    EnvelopeDesigner designer = ChooseTarget(EnvelopeDesigner{}, inputs, choices.target);
    if (levels) {
        // The cast keeps only 0 to 255 unchanged; 256 would arrive as 0.
        designer = ChooseLevels(designer, designer.inputs, static_cast<std::uint8_t>(*levels));
    }
    if (pattern) designer = ChoosePattern(designer, designer.inputs, *pattern);
    // A second level click after the pattern, which lets a caller change the level while a pattern
    // is already chosen.
    if (levelsAfter) {
        designer = ChooseLevels(designer, designer.inputs, static_cast<std::uint8_t>(*levelsAfter));
    }
    if (choices.operation == EnvelopeOperation::Add)
        designer = ChooseOperation(designer, designer.inputs, choices.operation);
    designer = PressCompile(designer, designer.inputs);
    if (!designer.outputReplaced) return std::nullopt;
    return designer.output;
}

std::optional<std::string> CompileStaccatoLine(std::optional<int> attack, std::optional<int> decay,
                                               std::optional<int> pause, EnvelopeChoices choices) {
    EnvelopeInputs inputs;
    inputs.choices = choices;
    EnvelopeDesigner designer = ChooseTarget(EnvelopeDesigner{}, inputs, choices.target);
    designer = PressActivate(designer, designer.inputs);
    // Tests whether a position was given, not its value: 0 is a real entry, the first in the list.
    if (attack)
        designer = ChooseStaccatoEntry(designer, designer.inputs, StaccatoList::Attack, *attack);
    if (decay)
        designer = ChooseStaccatoEntry(designer, designer.inputs, StaccatoList::Decay, *decay);
    if (pause)
        designer = ChooseStaccatoEntry(designer, designer.inputs, StaccatoList::Pause, *pause);
    if (choices.operation == EnvelopeOperation::Add)
        designer = ChooseOperation(designer, designer.inputs, choices.operation);
    // The staccato section has its own compile operation, but reports through the same
    // outputReplaced flag.
    designer = PressStaccatoCompile(designer, designer.inputs);
    if (!designer.outputReplaced) return std::nullopt;
    return designer.output;
}

}  // namespace tivarno::testing
