#include "score/field_values.hpp"

#include <string>

#include "core/numeric_text.hpp"

namespace tivarno {

FieldValues FieldValues::Initial(int field) {
    FieldValues values;
    for (int k = 0; k < kNoteCount; ++k) {
        if (PrecisionOf(field, k) == SlotPrecision::Single) values.slots[k] = 0.0f;
    }
    return values;
}

Result<FieldValues> StoreFieldValues(int field, const SevenValues& computed) {
    FieldValues values;
    for (int k = 0; k < kNoteCount; ++k) {
        if (PrecisionOf(field, k) == SlotPrecision::Double) {
            values.slots[k] = computed[k];
            continue;
        }
        std::optional<float> single = ToSingle(computed[k]);
        if (!single) return Overflow{std::string(kFieldNames[field]), FormatDouble(computed[k])};
        values.slots[k] = *single;
    }
    return values;
}

}  // namespace tivarno
