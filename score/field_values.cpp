// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/field_values.hpp"

#include <string>

#include "core/numeric_text.hpp"

namespace tivarno {

// Puts a field's seven values into slots whose type, double or float, PrecisionOf alone decides,
// both for the starting state and for computed results, so the two agree on every slot.
FieldValues FieldValues::Initial(int field) {
    FieldValues values;
    for (int k = 0; k < kNoteCount; ++k) {
        if (PrecisionOf(field, k) == SlotPrecision::Single) values.entries[k] = 0.0f;
    }
    return values;
}

Result<FieldValues> StoreFieldValues(int field, const SevenValues& computed) {
    FieldValues values;
    for (int k = 0; k < kNoteCount; ++k) {
        if (PrecisionOf(field, k) == SlotPrecision::Double) {
            values.entries[k] = computed[k];
            continue;
        }
        std::optional<float> single = ToSingle(computed[k]);
        // One failing slot abandons the whole set: `values` is local, so no partly stored field
        // gets out.
        if (!single) {
            return Overflow{std::string(kFieldNames[field]), FormatDouble(computed[k]),
                            OverflowSource::Computed};
        }
        values.entries[k] = *single;
    }
    return values;
}

}  // namespace tivarno
