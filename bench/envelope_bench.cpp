// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope designer's work without a window: one- and two-level envelopes and a staccato.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "envelope/envelope_compiler.hpp"
#include "envelope/envelope_design.hpp"
#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_compiler.hpp"
#include "envelope/staccato_design.hpp"

namespace {

using namespace tivarno;

EnvelopeDesign Design(std::uint8_t levels, const EnvelopePattern& pattern) {
    EnvelopeDesign design = SelectLevels(EnvelopeDesign{}, levels);
    return SelectPattern(design, pattern);
}

// One "COMPILA" of a design whose level and pattern are chosen.
void BM_CompileEnvelope(benchmark::State& state) {
    const bool twoLevels = state.range(0) == 2;
    const EnvelopeDesign design =
        twoLevels ? Design(2, kTwoLevelPatterns[5]) : Design(1, kOneLevelPatterns[0]);
    EnvelopeChoices choices;
    choices.k1Text = "0.25";
    for (auto _ : state) {
        Result<EnvelopeOutput> output = CompileEnvelope(design, choices);
        benchmark::DoNotOptimize(output->text.data());
    }
}
BENCHMARK(BM_CompileEnvelope)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The staccato section's compile with every list chosen.
void BM_CompileStaccato(benchmark::State& state) {
    StaccatoDesign staccato = ChooseAttackSeries(StaccatoDesign{}, 0);
    staccato = ChooseDecaySeries(staccato, 1);
    staccato = ChoosePause(staccato, 1);
    const EnvelopeDesign design = Design(1, kOneLevelPatterns[0]);
    EnvelopeChoices choices;
    choices.opcode = EnvelopeOpcode::Exponential;
    for (auto _ : state) {
        Result<EnvelopeOutput> output = CompileStaccato(staccato, design, choices);
        benchmark::DoNotOptimize(output->text.data());
    }
}
BENCHMARK(BM_CompileStaccato)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
