// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_inputs.hpp"

namespace tivarno {

// Pairs each field with the start value at the same index (0 is P3, 7 is P10), so the order of the
// list must follow the fields. chordMode keeps its member default, false.
ScoreInputs ScoreInputs::AtStart() {
    constexpr std::array<const char*, kFieldCount> kStartValues{"0.1", "5000", "640", "0.5",
                                                                "",    "",     "",    ""};
    ScoreInputs inputs;
    inputs.instrumentText = "1";
    inputs.startText = "0";
    for (int i = 0; i < kFieldCount; ++i) {
        inputs.fields[i] = FieldInputs{kStartValues[i], "1", 0, 0};
    }
    return inputs;
}

}  // namespace tivarno
