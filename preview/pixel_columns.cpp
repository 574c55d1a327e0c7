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
    auto take = [&current](double value) {
        current.low = std::min(current.low, value);
        current.high = std::max(current.high, value);
    };
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double from = at(k - 1);
        const double to = at(k);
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
    }
    columns.push_back(current);
    return columns;
}

}  // namespace tivarno
