// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/series.hpp"

#include <cmath>

namespace tivarno {

// Computes a field's seven note values, giving all of them or none: the first result that is not
// finite ends the call.
std::optional<SevenValues> ApplyFieldOperation(FieldOperation operation, double initialValue,
                                               double factor, SeriesForm form) {
    SevenValues out{};
    // Formed before the series is applied, so Multiply fails if this overflows, even where a small
    // term would bring it back into range. Add never reads it.
    const double product = initialValue * factor;
    for (int k = 0; k < kNoteCount; ++k) {
        switch (operation) {
            case FieldOperation::Constant:
                out[k] = product;
                break;
            case FieldOperation::Multiply:
                out[k] = product * SeriesRow(form)[k];
                break;
            case FieldOperation::Add:
                out[k] = initialValue + factor * SeriesRow(form)[k];
                break;
        }
        if (!std::isfinite(out[k])) return std::nullopt;
    }
    return out;
}

}  // namespace tivarno
