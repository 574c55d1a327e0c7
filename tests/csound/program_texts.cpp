#include "tests/csound/program_texts.hpp"

#include "core/failure.hpp"
#include "envelope/envelope_compiler.hpp"
#include "envelope/staccato_compiler.hpp"
#include "ftable/table_statement.hpp"
#include "score/assignment.hpp"
#include "score/score_text.hpp"

namespace tivarno::testing {

PassageOutcome CompilePassage(ScoreInputs inputs, std::optional<PanPreset> preset) {
    ScoreParameters parameters;
    const ScoreInputs start = ScoreInputs::AtStart();
    for (int field = 0; field < kFieldCount; ++field) {
        const FieldInputs& typed = inputs.fields[field];
        if (typed.operationOption && typed.operationOption != start.fields[field].operationOption)
            RecordOperationClick(parameters, field, *typed.operationOption);
        if (typed.seriesOption && typed.seriesOption != start.fields[field].seriesOption)
            RecordSeriesClick(parameters, field, *typed.seriesOption);
    }
    if (preset) {
        ApplyPanOutcome(SwitchPresetsOn(PanInputsOf(inputs, parameters)), inputs, parameters);
        ApplyPanOutcome(ApplyPanPreset(PanInputsOf(inputs, parameters), *preset), inputs,
                        parameters);
    }
    Result<ScoreParameters> assigned = Assign(parameters, inputs);
    if (!assigned) return {std::nullopt, OverflowMessage(assigned.failure())};
    Result<CompileResult> compiled = Compile(*assigned, inputs);
    if (!compiled) return {std::nullopt, OverflowMessage(compiled.failure())};
    return {compiled->text, {}};
}

std::optional<std::string> BuildTable(const std::vector<SeriesForm>& clicks,
                                      const std::string& plannedText,
                                      const std::string& tableNumberText, std::int16_t tableSize) {
    SegmentList list;
    for (SeriesForm shape : clicks) InsertSegment(list, shape, plannedText);
    Result<TableStatementResult> built =
        BuildTableStatement(list, plannedText, tableNumberText, "7", tableSize);
    if (!built) return std::nullopt;
    return built->statement;
}

std::string NameFor(EnvelopeTarget target) {
    return target == EnvelopeTarget::Amplitude ? "kamp1" : "kfreq1";
}

std::optional<std::string> CompileEnvelopeLine(std::optional<int> levels,
                                               const EnvelopePattern* pattern,
                                               EnvelopeChoices choices) {
    choices.envelopeName = NameFor(choices.target);
    EnvelopeDesign design;
    if (levels) design = SelectLevels(design, static_cast<std::uint8_t>(*levels));
    if (pattern) design = SelectPattern(design, *pattern);
    if (choices.operation == EnvelopeOperation::Add)
        design = SetOperationTag(design, choices.operation);
    Result<EnvelopeOutput> output = CompileEnvelope(design, choices);
    if (!output) return std::nullopt;
    return output->text;
}

std::optional<std::string> CompileStaccatoLine(std::optional<int> attack, std::optional<int> decay,
                                               std::optional<int> pause, EnvelopeChoices choices) {
    choices.envelopeName = NameFor(choices.target);
    EnvelopeDesign design;
    if (choices.operation == EnvelopeOperation::Add)
        design = SetOperationTag(design, choices.operation);
    StaccatoDesign staccato;
    if (attack) staccato = ChooseAttackSeries(staccato, *attack);
    if (decay) staccato = ChooseDecaySeries(staccato, *decay);
    if (pause) staccato = ChoosePause(staccato, *pause);
    Result<EnvelopeOutput> output = CompileStaccato(staccato, design, choices);
    if (!output) return std::nullopt;
    return output->text;
}

}  // namespace tivarno::testing
