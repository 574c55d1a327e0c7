// SPDX-License-Identifier: GPL-3.0-or-later
// A long curve reduced to what a picture can show of it: its extent in each pixel column.
#pragma once

#include <span>
#include <vector>

namespace tivarno {

// The lowest and highest value that the line through a curve's points takes across one pixel
// column, its two edges included.
struct PixelColumn {
    long long column = 0;
    double low = 0;
    double high = 0;

    bool operator==(const PixelColumn&) const = default;
};

// Point k of `values` (finite) lies at x = start + k * step (step > 0, in pixels), and the line
// runs straight from each point to the next. Column c holds x from c to c + 1; where the line
// crosses an edge, the value it has there counts for the columns on both sides. Gives one entry
// per column the line touches, left to right, so a line of a million points across 300 pixels
// becomes 300 pairs; empty `values` give none.
std::vector<PixelColumn> PixelColumns(std::span<const double> values, double start, double step);

}  // namespace tivarno
