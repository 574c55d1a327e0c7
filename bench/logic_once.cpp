// SPDX-License-Identifier: GPL-3.0-or-later
// One full passage, one f-table and one envelope computed once each, after a warm-up round, for
// an instruction count under callgrind: the inclusive cost of MeasuredPassage, MeasuredTable and
// MeasuredEnvelope is the figure (see bench/run.sh).
#include <cstdint>

#include "envelope/envelope_compiler.hpp"
#include "envelope/envelope_design.hpp"
#include "envelope/envelope_pattern.hpp"
#include "ftable/segment_list.hpp"
#include "ftable/table_statement.hpp"
#include "score/assignment.hpp"
#include "score/score_text.hpp"

namespace {

using namespace tivarno;

// Every field written, operations alternating "x" and "+", each field on its own series.
ScoreInputs FullPassage() {
    ScoreInputs inputs = ScoreInputs::AtStart();
    for (int i = 0; i < kFieldCount; ++i) {
        FieldInputs& f = inputs.fields[static_cast<std::size_t>(i)];
        if (f.valueText.empty()) f.valueText = "0.25";
        f.operationOption = 1 + i % 2;
        f.seriesOption = i;
    }
    return inputs;
}

// "Assegna" then "Compila"; the text's length, so that nothing is optimized away.
std::size_t Passage(const ScoreInputs& inputs) {
    Result<ScoreParameters> assigned = Assign(ScoreParameters{}, inputs);
    Result<CompileResult> compiled = Compile(*assigned, inputs);
    return compiled->text.size();
}

// Two segment clicks and a build.
std::size_t Table() {
    SegmentList list;
    InsertSegment(list, SeriesForm::A, "2");
    InsertSegment(list, SeriesForm::rB, "2");
    return BuildTableStatement(list, "2", "1", "7", std::int16_t{4096})->statement->size();
}

// A two-level envelope, choices as the window opens.
std::size_t Envelope() {
    const EnvelopeDesign design = SelectPattern(SelectLevels({}, 2), kTwoLevelPatterns[6]);
    return CompileEnvelope(design, EnvelopeChoices{})->text.size();
}

[[gnu::noinline]] std::size_t MeasuredPassage(const ScoreInputs& inputs) {
    return Passage(inputs);
}
[[gnu::noinline]] std::size_t MeasuredTable() {
    return Table();
}
[[gnu::noinline]] std::size_t MeasuredEnvelope() {
    return Envelope();
}

}  // namespace

int main() {
    const ScoreInputs inputs = FullPassage();
    // The warm-up binds every library call, so the measured calls count only their own work.
    std::size_t length = Passage(inputs) + Table() + Envelope();
    length += MeasuredPassage(inputs) + MeasuredTable() + MeasuredEnvelope();
    return length == 0;
}
