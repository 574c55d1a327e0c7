// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "notation/notation_passage.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// One list of times in seconds and the grid it should lead to. Starts and durations are mixed in
// any order, as both must fall on the grid. The tempo is in quarters a minute; ticksPerStep is 120
// when a common unit became the sixteenth, and 1 on the fallback grid.
struct GridCase {
    const char* name;
    std::vector<double> times;
    double tempo;
    std::int64_t ticksPerStep;
};

class TimeGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(TimeGrids, MakeTheCommonUnitASixteenthOrFallBackTo60) {
    const TimeGrid grid = ChooseTimeGrid(GetParam().times);
    EXPECT_DOUBLE_EQ(QuartersPerMinute(grid), GetParam().tempo);
    EXPECT_EQ(grid.ticksPerStep, GetParam().ticksPerStep);
}

// A sixteenth of u seconds means 15 / u quarters a minute: 0.1 s gives 150, 0.5 s gives 30 and
// 0.05 s gives 300. A unit of 1 s would give 15 and one of 0.01 s 1500, and both fall back. The
// 0.25 s unit gives 60 as well, so there only ticksPerStep tells it from the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeGrids,
    ::testing::Values(
        // The walk-through: 0.1 .. 2.1 s are 1 .. 21 sixteenths.
        GridCase{"walkthrough",
                 {0, 0.1, 0.1, 0.2, 0.3, 0.3, 0.6, 0.5, 1.1, 0.8, 1.9, 1.3, 3.2, 2.1},
                 150,
                 120},
        GridCase{"slowest_tempo", {0, 0.5, 1, 1.5}, 30, 120},
        GridCase{"fastest_tempo", {0.05, 0.1}, 300, 120},
        GridCase{"quarter_second_unit", {0.25, 0.75}, 60, 120},
        GridCase{"unit_too_long", {1, 2}, 60, 1}, GridCase{"unit_too_short", {0.01, 0.02}, 60, 1},
        GridCase{"unit_finer_than_a_millisecond", {0.0005, 0.001}, 60, 1},
        GridCase{"not_whole_microseconds", {1.0 / 3, 2.0 / 3}, 60, 1},
        GridCase{"only_zeros", {0, 0}, 60, 1}),
    RowName{});

}  // namespace
}  // namespace tivarno
