// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/pixel_columns.hpp"

#include <algorithm>
#include <cmath>

namespace tivarno {

std::vector<PixelColumn> PixelColumns(std::span<const double> values, double start, double step) {
    std::vector<PixelColumn> columns;
    if (values.empty()) return columns;
    auto at = [&](std::size_t k) { return start + static_cast<double>(k) * step; };
    PixelColumn current{static_cast<long long>(std::floor(at(0))), values[0], values[0]};
    // A hint: no more columns than the line spans, and for a dense line no more than its points.
    const double span = std::floor(at(values.size() - 1)) - static_cast<double>(current.column) + 1;
    const double points = static_cast<double>(values.size());
    columns.reserve(static_cast<std::size_t>(span >= 1 && span < points ? span : points));
    auto take = [&current](double value) {
        current.low = std::min(current.low, value);
        current.high = std::max(current.high, value);
    };
    // The next edge as a number, so that a point inside the current column costs a comparison.
    double nextEdge = static_cast<double>(current.column + 1);
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double to = at(k);
        if (to < nextEdge) {
            take(values[k]);
            continue;
        }
        const double from = at(k - 1);
        const auto column = static_cast<long long>(std::floor(to));
        // Each edge between the two points closes a column and opens the next with the value
        // the line has there.
        for (long long edge = current.column + 1; edge <= column; ++edge) {
            const double value =
                values[k - 1] +
                (values[k] - values[k - 1]) * ((static_cast<double>(edge) - from) / (to - from));
            take(value);
            columns.push_back(current);
            current = {edge, value, value};
        }
        take(values[k]);
        nextEdge = static_cast<double>(current.column + 1);
    }
    columns.push_back(current);
    return columns;
}

}  // namespace tivarno
