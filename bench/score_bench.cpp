// SPDX-License-Identifier: GPL-3.0-or-later
// One "Assegna" and one "Compila" of a full passage (every field written), without a window.
#include <benchmark/benchmark.h>

#include "score/assignment.hpp"
#include "score/score_text.hpp"

namespace {

using namespace tivarno;

ScoreInputs FullPassage() {
    ScoreInputs inputs = ScoreInputs::AtStart();
    for (int i = 0; i < kFieldCount; ++i) {
        FieldInputs& f = inputs.fields[i];
        // Only boxes that AtStart() leaves empty get "0.25"; a starting value already there is
        // kept.
        if (f.valueText.empty()) f.valueText = "0.25";
        // Alternates 1 and 2: field 0 gets 1, field 1 gets 2, field 2 gets 1 again.
        f.operationOption = 1 + i % 2;
        f.seriesOption = i;
    }
    return inputs;
}

void BM_AssignAndCompile(benchmark::State& state) {
    const ScoreInputs inputs = FullPassage();
    // Const and outside the loop, so each iteration assigns from the same default parameters, not
    // from the previous result.
    const ScoreParameters start;
    for (auto _ : state) {
        Result<ScoreParameters> assigned = Assign(start, inputs);
        Result<CompileResult> compiled = Compile(*assigned, inputs);
        benchmark::DoNotOptimize(compiled->text.data());
    }
}
BENCHMARK(BM_AssignAndCompile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
