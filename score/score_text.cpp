// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_text.hpp"

#include <cmath>
#include <optional>

#include "core/numeric_text.hpp"
#include "core/stored_value.hpp"
#include "score/assignment.hpp"

namespace tivarno {
namespace {

constexpr std::string_view kBreak = "\r\n";
constexpr std::string_view kStartBox = "Att. Iniz.";

constexpr std::array<std::string_view, kFieldCount> kHeads{
    "; DurIni = ", "; AmpIni = ", "; FrqIni = ", "; Pan(P6) = ",
    "; P7 = ",     "; P8 = ",     "; P9 = ",     "; P10 = "};

// The start of every note and, after them, the end of the last sound.
struct PassageTimes {
    std::array<double, kNoteCount> starts{};
    double end = 0;
};

// A stored duration as it enters a start-time sum: an empty slot adds nothing.
double Addend(const StoredValue& value) {
    if (const double* d = std::get_if<double>(&value)) return *d;
    if (const float* f = std::get_if<float>(&value)) return *f;
    return 0;
}

// FormatDouble of a box read again for the comment; nullopt when it lies beyond the double range.
std::optional<std::string> Reread(std::string_view text) {
    std::optional<double> value = ParseValue(text);
    if (!value) return std::nullopt;
    return FormatDouble(*value);
}

// The overflow of a succession whose durations alone sum beyond the double range: the fault is
// the P3 value (and its factor, when that is not 1) of the last "Assegna", whatever the box
// holds now, not the start time.
Overflow DurationOverflow(const ScoreField& p3) {
    std::string text = FormatDouble(p3.initialValue);
    if (p3.factor != 1) text += ", Fat P3 = " + FormatDouble(p3.factor);
    return Overflow{"P3 dell'ultimo \"Assegna\"", text + " (somma delle durate)",
                    OverflowSource::Computed};
}

// A note's start or end beyond the range: the start time with the durations of the last
// "Assegna".
Overflow TimeOverflow(double start) {
    return Overflow{std::string(kStartBox),
                    FormatDouble(start) + " più le durate dell'ultimo \"Assegna\"",
                    OverflowSource::Computed};
}

// Succession: each note starts when the one before ends, and the last end closes the passage.
Result<PassageTimes> SuccessionTimes(double start, const ScoreField& p3) {
    PassageTimes times;
    double time = start;
    double durations = 0;
    for (int k = 0; k < kNoteCount; ++k) {
        times.starts[k] = time;
        const double duration = Addend(p3.values.entries[k]);
        durations += duration;
        const double next = time + duration;
        if (!std::isfinite(next)) {
            if (!std::isfinite(durations)) return DurationOverflow(p3);
            return TimeOverflow(start);
        }
        time = next;
    }
    times.end = time;
    return times;
}

// Chord: every note starts at the start time; the passage ends with the longer of the first and
// the seventh note. Only these two ends are ever written, so only they can overflow.
Result<PassageTimes> ChordTimes(double start, const ScoreField& p3) {
    PassageTimes times;
    times.starts.fill(start);
    const double first = start + Addend(p3.values.entries[0]);
    const double seventh = start + Addend(p3.values.entries[kNoteCount - 1]);
    if (!std::isfinite(first) || !std::isfinite(seventh)) {
        return TimeOverflow(start);
    }
    times.end = seventh > first ? seventh : first;
    return times;
}

// A field with no recorded operation label is written as "="; one whose series A option is
// selected with an operation other than "=" is written as series "A".
void CompleteLabels(ScoreParameters& parameters, const ScoreInputs& inputs) {
    for (int i = 0; i < kFieldCount; ++i) {
        ScoreField& field = parameters.fields[i];
        const FieldInputs& in = inputs.fields[i];
        if (field.operationLabel.empty()) field.operationLabel = kOperationLabels[0];
        if (in.seriesOption == 0 && in.operationOption != 0) field.seriesLabel = "A";
    }
}

// The two opening lines and one comment per written field; fails when a box read again for the
// comment lies beyond the double range.
Result<std::string> CommentHeader(const ScoreParameters& parameters, const ScoreInputs& inputs,
                                  int last, const std::string& instrument) {
    std::string text;
    text += ';';
    text.append(64, '-');
    text += kBreak;
    text += parameters.chordMode ? "; Accordo di 7 suoni, Strumento = "
                                 : "; Successione di 7 suoni, Strumento = ";
    text += instrument;
    text += kBreak;
    for (int i = 0; i <= last; ++i) {
        const ScoreField& field = parameters.fields[i];
        const FieldInputs& in = inputs.fields[i];
        std::optional<std::string> value = Reread(in.valueText);
        if (!value) return Overflow{std::string(kFieldNames[i]), in.valueText};
        std::optional<std::string> factor = Reread(in.factorText);
        if (!factor) return Overflow{std::string(kFactorNames[i]), in.factorText};
        text += kHeads[i];
        text += *value;
        text += ", Operatore -> ";
        text += field.operationLabel;
        text += ", Fat = ";
        text += *factor;
        text += ", Serie ";
        text += field.seriesLabel;
        if (i == kP6) {
            text += " Pan =";
            text += parameters.panLabel;
        }
        text += kBreak;
    }
    return text;
}

// The seven "i" statements, fields P3 to `last`, each line ended by a break.
std::string NoteLines(const ScoreParameters& parameters, const PassageTimes& times, int last,
                      const std::string& instrument) {
    std::string text;
    for (int k = 0; k < kNoteCount; ++k) {
        text += 'i';
        text += instrument;
        text += "  ";
        text += FormatDouble(times.starts[k]);
        for (int i = 0; i <= last; ++i) {
            text += "  ";
            text += FormatValue(parameters.fields[i].values.entries[k]);
        }
        text += kBreak;
    }
    return text;
}

}  // namespace

std::string DecidePanLabel(std::string_view p6Text, bool p6Constant, bool presetsOn,
                           std::string_view previous) {
    if (p6Constant && p6Text == "0.5") return "C";
    if (p6Constant && p6Text == "1") return "L";
    if (p6Constant && p6Text == "0") return "R";
    const bool presetText = p6Text == "1" || p6Text == "0.5" || p6Text == "0" || p6Text == "0.47";
    if (!presetText && !p6Constant) return "User";
    if (!presetsOn) return "User";
    return std::string(previous);
}

int LastField(const ScoreInputs& inputs) {
    for (int i = kP6; i < kFieldCount; ++i) {
        if (inputs.fields[i].valueText.empty()) return i - 1;
    }
    return kP10;
}

Result<CompileResult> CompileScoreText(const ScoreParameters& parameters,
                                       const ScoreInputs& inputs) {
    ScoreParameters next = parameters;
    next.chordMode = inputs.chordMode;

    std::optional<double> start = ParseValue(inputs.startText);
    if (!start) return Overflow{std::string(kStartBox), inputs.startText};
    next.startTime = *start;
    const ScoreField& p3 = next.fields[kP3];
    Result<PassageTimes> times =
        next.chordMode ? ChordTimes(*start, p3) : SuccessionTimes(*start, p3);
    if (!times) return times.failure();

    CompleteLabels(next, inputs);
    const FieldInputs& p6 = inputs.fields[kP6];
    next.panLabel =
        DecidePanLabel(p6.valueText, p6.operationOption == 0, next.presetsOn, next.panLabel);

    const int last = LastField(inputs);
    const std::string instrument = FormatSingle(next.instrument);
    Result<std::string> header = CommentHeader(next, inputs, last, instrument);
    if (!header) return header.failure();
    std::string text = std::move(header).value();
    text += NoteLines(next, *times, last, instrument);
    text += ";l'ultimo suono temina a ";
    text += FormatDouble(times->end);
    text += " secondi.";
    return CompileResult{std::move(next), std::move(text)};
}

Result<CompileResult> Compile(const ScoreParameters& parameters, const ScoreInputs& inputs) {
    Result<ScoreParameters> assigned = AssignLastFields(parameters, inputs);
    if (!assigned) return assigned.failure();
    return CompileScoreText(*assigned, inputs);
}

}  // namespace tivarno
