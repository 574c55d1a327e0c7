// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer's chain of up to eight segments and the rules of appending one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/series.hpp"
#include "ftable/segment_shape.hpp"

namespace tivarno {

inline constexpr int kSlotCount = 8;

// The designer's model. Slot k (1 to 8) holds the segment stored by the k-th counted click;
// `segmentSlots[k - 1]` is slot k. All values are 0 at creation and after ClearAll.
struct SegmentList {
    std::array<SegmentValues, kSlotCount> segmentSlots{};
    // Segment-button clicks since the last ClearAll, refused ones included: chooses the slot.
    std::int16_t insertedCount = 0;
    // The same clicks, also reset by ResetShownCount; the window's "Segmenti inseriti" box.
    std::int16_t shownCount = 0;
    // The N.Seg text as last read by a click or a build.
    std::int16_t plannedCount = 0;

    const SegmentValues& slot(int k) const { return segmentSlots[static_cast<std::size_t>(k - 1)]; }

    friend bool operator==(const SegmentList&, const SegmentList&) = default;
};

// What one click of a segment button came to; each refusal names the warning the window shows.
enum class InsertOutcome {
    Stored,         // written into slot `insertedCount`
    NotFromOrigin,  // first click of a run with a shape that does not start from 0
    OverEight,      // the ninth click or later
    OverPlanned,    // the click number exceeds `plannedCount`
};

// One click of the segment button of `shape`, with `plannedText` the text of the N.Seg box.
// In order: both counters advance (a counter at 32767 stays there), `plannedCount` is read
// (ReadClampedCount); the first click stores only a shape from the origin and skips the other
// checks; then OverEight wins over OverPlanned; otherwise slot `insertedCount` is overwritten.
// A refused click changes no slot but still counts. Never fails otherwise.
InsertOutcome InsertSegment(SegmentList& list, SeriesForm shape, std::string_view plannedText);

// "Cancella tutto": every slot back to 0, both counters to 0; `plannedCount` is kept.
void ClearAll(SegmentList& list);

// Closing the window: `shownCount` to 0, nothing else changes.
void ResetShownCount(SegmentList& list);

}  // namespace tivarno
