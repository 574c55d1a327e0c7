// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/pixel_columns.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tivarno {

// Checks how a sampled line is reduced to the lowest and highest value it reaches within a pixel
// column. Point k lies at start + k * step, and column c takes the points from x = c up to, but
// not at, c + 1; the line's value at a crossed edge counts for both neighbours. GoogleTest calls
// PrintTo to show a column when a comparison fails, and finds it by argument-dependent lookup, so
// it stays in this namespace and outside the unnamed one.
void PrintTo(const PixelColumn& column, std::ostream* out) {
    *out << "column " << column.column << ": " << column.low << " to " << column.high;
}

namespace {

struct Case {
    const char* name;
    std::vector<double> values;
    double start;
    double step;
    std::vector<PixelColumn> expected;
};

TEST(PixelColumns, EachColumnHoldsTheLinesExtremesAcrossIt) {
    const Case cases[] = {
        {"no points", {}, 0, 0.5, {}},
        {"one point", {3}, 2.5, 0.5, {{2, 3, 3}}},
        {"four points a column", {0, 4, -2, 1, 5, 5, 5, 5}, 0, 0.25, {{0, -2, 5}, {1, 5, 5}}},
        // The edge at x = 1 lies halfway between the second and third point: value 2.5.
        {"the edge value counts on both sides",
         {0, 1, 4, 4},
         0.25,
         0.5,
         {{0, 0, 2.5}, {1, 2.5, 4}}},
        {"a point on an edge belongs to the column it opens",
         {1, 2, 3},
         0.5,
         0.5,
         {{0, 1, 2}, {1, 2, 3}}},
        {"a column before zero", {1, 3}, -0.75, 1, {{-1, 1, 2.5}, {0, 2.5, 3}}},
        // Three pixels between two points: the line's values at x = 1, 2 and 3 open each column.
        {"sparse points cross columns between them",
         {0, 3},
         0.5,
         3,
         {{0, 0, 0.5}, {1, 0.5, 1.5}, {2, 1.5, 2.5}, {3, 2.5, 3}}},
        {"a zigzag fills each column",
         {0, 1, 0, 1, 0, 1},
         0,
         0.5,
         {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelColumns(c.values, c.start, c.step), c.expected) << c.name;
    }
}

TEST(PixelColumns, AMillionPointsBecomeOneEntryAColumn) {
    std::vector<double> zigzag;
    for (int k = 0; k < (1 << 20); ++k) zigzag.push_back(k % 2 ? 1.0 : -1.0);
    // The last point lies at 310 - 300 / 2^20, just short of x = 310, so the columns run from 10
    // to 309 with about 3495 points each.
    const std::vector<PixelColumn> columns = PixelColumns(zigzag, 10, 300.0 / (1 << 20));
    ASSERT_EQ(columns.size(), 300u);
    EXPECT_EQ(columns.front().column, 10);
    EXPECT_EQ(columns.back().column, 309);
    for (const PixelColumn& column : columns) {
        EXPECT_EQ(column.low, -1);
        EXPECT_EQ(column.high, 1);
    }
}

}  // namespace
}  // namespace tivarno
