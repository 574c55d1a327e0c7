// A stand-in for the main window in the score tests: holds what the window shows and the score
// parameters, and performs clicks as the window's handlers do, so tests read as a user's steps.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "score/assignment.hpp"
#include "score/pan_preset.hpp"
#include "score/score_text.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno::testing {

struct Session {
    ScoreParameters parameters;
    ScoreInputs inputs = ScoreInputs::AtStart();
    std::string output;
    std::optional<Overflow> failure;

    FieldInputs& Field(int index) { return inputs.fields[index]; }

    void ClickOperation(int index, int option) {
        Field(index).operationOption = option;
        RecordOperationClick(parameters, index, option);
    }
    void ClickSeries(int index, int option) {
        Field(index).seriesOption = option;
        RecordSeriesClick(parameters, index, option);
    }

    // Commits the result only when the operation succeeded, as the window does.
    void Assegna() {
        Result<ScoreParameters> next = Assign(parameters, inputs);
        failure.reset();
        if (!next) {
            failure = next.failure();
            return;
        }
        parameters = *next;
        output.clear();
    }
    void Compila() {
        Result<CompileResult> next = Compile(parameters, inputs);
        failure.reset();
        if (!next) {
            failure = next.failure();
            return;
        }
        parameters = next->parameters;
        output = next->text;
    }
    void Run() {
        Assegna();
        Compila();
    }

    PanInputs Pan() const { return PanInputsOf(inputs, parameters); }
    // Copies a preset's outcome onto the P6 controls, raising the option clicks in order.
    PanButtons Apply(const PanOutcome& outcome) {
        ApplyPanOutcome(outcome, inputs, parameters);
        return outcome.buttons;
    }
    PanButtons On() { return Apply(SwitchPresetsOn(Pan())); }
    PanButtons Off() { return Apply(SwitchPresetsOff(Pan())); }
    PanButtons Preset(PanPreset preset) { return Apply(ApplyPanPreset(Pan(), preset)); }
};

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

inline void TypeInto(Session& s, const OverflowCase& c) {
    switch (c.box) {
        case Box::Instrument:
            s.inputs.instrumentText = c.text;
            break;
        case Box::Start:
            s.inputs.startText = c.text;
            break;
        case Box::Value:
            s.Field(c.field).valueText = c.text;
            break;
        case Box::Factor:
            s.Field(c.field).factorText = c.text;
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
