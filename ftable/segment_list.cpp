// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/segment_list.hpp"

#include <limits>

#include "ftable/count_text.hpp"

namespace tivarno {
namespace {

// Counters never wrap: at the top of the 16-bit range they stay, and the click is refused as
// any click past the eighth.
void Advance(std::int16_t& counter) {
    if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

}  // namespace

InsertOutcome InsertSegment(SegmentList& list, SeriesForm shape, std::string_view plannedText) {
    Advance(list.shownCount);
    Advance(list.insertedCount);
    list.plannedCount = ReadClampedCount(plannedText);

    const SegmentShape& chosen = ShapeOf(shape);
    if (list.insertedCount == 1) {
        if (!chosen.startsFromOrigin) return InsertOutcome::NotFromOrigin;
        list.segmentSlots[0] = chosen.values;
        return InsertOutcome::Stored;
    }
    if (list.insertedCount > kSlotCount) return InsertOutcome::OverEight;
    if (list.insertedCount > list.plannedCount) return InsertOutcome::OverPlanned;
    list.segmentSlots[static_cast<std::size_t>(list.insertedCount - 1)] = chosen.values;
    return InsertOutcome::Stored;
}

void ClearAll(SegmentList& list) {
    list.segmentSlots = {};
    list.insertedCount = 0;
    list.shownCount = 0;
}

void ResetShownCount(SegmentList& list) {
    list.shownCount = 0;
}

}  // namespace tivarno
