// SPDX-License-Identifier: GPL-3.0-or-later
// The eight segment shapes of the f-table designer: the breakpoint values each segment stores.
#pragma once

#include <array>

#include "core/series.hpp"

namespace tivarno {

// The seven breakpoint values reached at the ends of a segment's seven equal steps.
using SegmentValues = std::array<float, kNoteCount>;

struct SegmentShape {
    SegmentValues values;
    bool startsFromOrigin;  // may be the first segment of a table
};

// One shape per SeriesForm, in SeriesForm order. Here "i" mirrors a shape below zero, and the
// shapes that run back towards zero end with an explicit 0.
inline constexpr std::array<SegmentShape, kSeriesFormCount> kSegmentShapes{{
    {{1, 2, 3, 5, 8, 13, 21}, true},
    {{13, 8, 5, 3, 2, 1, 0}, false},
    {{-1, -2, -3, -5, -8, -13, -21}, true},
    {{-13, -8, -5, -3, -2, -1, 0}, false},
    {{20, 19, 18, 16, 13, 8, 0}, false},
    {{8, 13, 16, 18, 19, 20, 21}, true},
    {{-20, -19, -18, -16, -13, -8, 0}, false},
    {{-8, -13, -16, -18, -19, -20, -21}, true},
}};

constexpr const SegmentShape& ShapeOf(SeriesForm form) {
    return kSegmentShapes[static_cast<int>(form)];
}

}  // namespace tivarno
