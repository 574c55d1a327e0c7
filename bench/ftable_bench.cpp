// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer's work without a window: segment clicks and one GEN07 statement.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/series.hpp"
#include "ftable/segment_list.hpp"
#include "ftable/table_statement.hpp"

namespace {

using namespace tivarno;

// Eight segments from the origin, alternating series A and B forms, as a user would click them.
constexpr SeriesForm kShapes[kSlotCount] = {SeriesForm::A,  SeriesForm::rA, SeriesForm::B,
                                            SeriesForm::rB, SeriesForm::A,  SeriesForm::irA,
                                            SeriesForm::B,  SeriesForm::irB};

SegmentList FullList() {
    SegmentList list;
    for (SeriesForm shape : kShapes) InsertSegment(list, shape, "8");
    return list;
}

// One segment click.
void BM_InsertSegment(benchmark::State& state) {
    for (auto _ : state) {
        SegmentList list;
        benchmark::DoNotOptimize(InsertSegment(list, SeriesForm::A, "8"));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_InsertSegment);

// One build of the statement of `planned` segments from a full list.
void BM_BuildTableStatement(benchmark::State& state) {
    const SegmentList full = FullList();
    const std::string planned = std::to_string(state.range(0));
    for (auto _ : state) {
        SegmentList list = full;
        Result<TableStatementResult> result =
            BuildTableStatement(list, planned, "1", "7", std::int16_t{4096});
        benchmark::DoNotOptimize(result->statement->data());
    }
}
BENCHMARK(BM_BuildTableStatement)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// What the window does for a segment click followed by a build of the whole list.
void BM_ClickAndBuild(benchmark::State& state) {
    for (auto _ : state) {
        SegmentList list;
        for (SeriesForm shape : kShapes) InsertSegment(list, shape, "8");
        Result<TableStatementResult> result =
            BuildTableStatement(list, "8", "1", "7", std::int16_t{4096});
        benchmark::DoNotOptimize(result->statement->data());
    }
}
BENCHMARK(BM_ClickAndBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
