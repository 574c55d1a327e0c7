// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_parameters.hpp"

namespace tivarno {

// Takes only the values from each field's index; everything else keeps ScoreField's member
// defaults, numbers 0 and options none.
std::array<ScoreField, kFieldCount> ScoreParameters::InitialFields() {
    std::array<ScoreField, kFieldCount> fields;
    for (int i = 0; i < kFieldCount; ++i) fields[i].values = FieldValues::Initial(i);
    return fields;
}

}  // namespace tivarno
