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
    const auto& p3 = next.fields[kP3].values.entries;

    // 1. Start times t1..t8.
    std::optional<double> start = ParseValue(inputs.startText);
    if (!start) return Overflow{std::string(kStartBox), inputs.startText};
    next.startTime = *start;
    std::array<double, kNoteCount + 1> times{};
    times[0] = *start;
    for (int k = 0; k < kNoteCount; ++k) {
        times[k + 1] = times[k] + Addend(p3[k]);
        if (!std::isfinite(times[k + 1])) {
            return Overflow{std::string(kStartBox), FormatDouble(times[k])};
        }
    }

    // 2. and 3. Default labels.
    for (int i = 0; i < kFieldCount; ++i) {
        ScoreField& field = next.fields[i];
        const FieldInputs& in = inputs.fields[i];
        if (field.operationLabel.empty()) field.operationLabel = kOperationLabels[0];
        if (in.seriesOption == 0 && in.operationOption != 0) field.seriesLabel = "A";
    }

    // 4. Pan label.
    const FieldInputs& p6 = inputs.fields[kP6];
    next.panLabel =
        DecidePanLabel(p6.valueText, p6.operationOption == 0, next.presetsOn, next.panLabel);

    // 5. Layout; 6. end time.
    const int last = LastField(inputs);
    double end = times[kNoteCount];
    if (next.chordMode) {
        const double seventh = times[0] + Addend(p3[kNoteCount - 1]);
        if (!std::isfinite(seventh))
            return Overflow{std::string(kStartBox), FormatDouble(times[0])};
        end = seventh > times[1] ? seventh : times[1];
    }

    // 7. Text.
    std::string text;
    text.reserve(1024);
    text += ';';
    text.append(64, '-');
    text += kBreak;
    text += next.chordMode ? "; Accordo di 7 suoni, Strumento = "
                           : "; Successione di 7 suoni, Strumento = ";
    const std::string instrument = FormatSingle(next.instrument);
    text += instrument;
    text += kBreak;
    for (int i = 0; i <= last; ++i) {
        const ScoreField& field = next.fields[i];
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
            text += next.panLabel;
        }
        text += kBreak;
    }
    for (int k = 0; k < kNoteCount; ++k) {
        text += 'i';
        text += instrument;
        text += "  ";
        text += FormatDouble(next.chordMode ? times[0] : times[k]);
        for (int i = 0; i <= last; ++i) {
            text += "  ";
            text += FormatValue(next.fields[i].values.entries[k]);
        }
        text += kBreak;
    }
    text += ";l'ultimo suono temina a ";
    text += FormatDouble(end);
    text += " secondi.";
    return CompileResult{std::move(next), std::move(text)};
}

Result<CompileResult> Compile(const ScoreParameters& parameters, const ScoreInputs& inputs) {
    Result<ScoreParameters> assigned = AssignLastFields(parameters, inputs);
    if (!assigned) return assigned.failure();
    return CompileScoreText(*assigned, inputs);
}

}  // namespace tivarno
