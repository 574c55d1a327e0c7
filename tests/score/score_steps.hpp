// SPDX-License-Identifier: GPL-3.0-or-later
// The score tests' steps: a user's clicks on a ScoreSession with its inputs as they stand, and
// the overflow case rows.
#pragma once

#include <cmath>
#include <string>

#include "score/score_session.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno::testing {

inline void Assegna(ScoreSession& s) {
    s = PressAssign(s, s.inputs);
}
inline void Compila(ScoreSession& s) {
    s = PressCompile(s, s.inputs);
}
inline void AssegnaCompila(ScoreSession& s) {
    Assegna(s);
    Compila(s);
}
inline void ClickOperation(ScoreSession& s, int field, int option) {
    s = ClickOperationOption(s, s.inputs, field, option);
}
inline void ClickSeries(ScoreSession& s, int field, int option) {
    s = ClickSeriesOption(s, s.inputs, field, option);
}
inline PanButtons On(ScoreSession& s) {
    s = PressPresetsOn(s, s.inputs);
    return s.pan;
}
inline PanButtons Off(ScoreSession& s) {
    s = PressPresetsOff(s, s.inputs);
    return s.pan;
}
inline PanButtons Preset(ScoreSession& s, PanPreset preset) {
    s = PressPanPreset(s, s.inputs, preset);
    return s.pan;
}
inline PanInputs Pan(const ScoreSession& s) {
    return PanInputsOf(s.inputs, s.parameters);
}

// Which box a case types into.
enum class Box { Instrument, Start, Value, Factor };

// A box holding an out-of-range number and the overflow a click must report for it.
struct OverflowCase {
    const char* name;
    Box box;
    int field;  // for Value and Factor
    std::string text;
    Overflow expected;
};

inline void TypeInto(ScoreSession& s, const OverflowCase& c) {
    switch (c.box) {
        case Box::Instrument:
            s.inputs.instrumentText = c.text;
            break;
        case Box::Start:
            s.inputs.startText = c.text;
            break;
        case Box::Value:
            s.inputs.fields[c.field].valueText = c.text;
            break;
        case Box::Factor:
            s.inputs.fields[c.field].factorText = c.text;
            break;
    }
}

// The seven values of a field as doubles (empty slots read NaN), for compact comparisons.
inline std::array<double, kNoteCount> AsDoubles(const FieldValues& values) {
    std::array<double, kNoteCount> out{};
    for (int k = 0; k < kNoteCount; ++k) {
        const StoredValue& v = values.entries[k];
        if (const double* d = std::get_if<double>(&v))
            out[k] = *d;
        else if (const float* f = std::get_if<float>(&v))
            out[k] = *f;
        else
            out[k] = std::nan("");
    }
    return out;
}

}  // namespace tivarno::testing
