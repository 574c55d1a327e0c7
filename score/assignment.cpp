// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/assignment.hpp"

#include <string>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Turns control texts and option indexes into stored score parameters in two stages: Assign parses
// every factor and the instrument before computing P3 to P7, and AssignLastFields later computes
// P8 to P10 with the factors Assign stored. Both change a private copy, so an overflow leaves the
// caller's parameters as they were. The click recorders instead write labels straight into the
// caller's parameters.
std::optional<int> InRange(std::optional<int> option, int count) {
    if (option && *option >= 0 && *option < count) return option;
    return std::nullopt;
}

// The sixteen (operation, form) pairs in the order they are tried: x before + within each form.
struct Combination {
    FieldOperation operation;
    SeriesForm form;
};

// Form f fills entries 2f and 2f + 1, so form 3 lands in 6 and 7. The size of 16 is tied to
// kSeriesFormCount being 8: more forms would index past the table.
constexpr std::array<Combination, 16> kCombinations = [] {
    std::array<Combination, 16> table{};
    for (int form = 0; form < kSeriesFormCount; ++form) {
        table[2 * form] = {FieldOperation::Multiply, static_cast<SeriesForm>(form)};
        table[2 * form + 1] = {FieldOperation::Add, static_cast<SeriesForm>(form)};
    }
    return table;
}();

Result<ScoreParameters> AssignRange(ScoreParameters next, const ScoreInputs& inputs, int first,
                                    int last) {
    for (int i = first; i <= last; ++i) {
        const FieldInputs& in = inputs.fields[i];
        Result<ScoreField> field =
            AssignField(next.fields[i], i, in.valueText, in.operationOption, in.seriesOption);
        if (!field) return field.failure();
        next.fields[i] = std::move(field).value();
    }
    return next;
}

// A value computed from the box text and the stored factor beyond the range: both are named.
Overflow FactorOverflow(const std::string& name, std::string_view valueText, double factor) {
    return Overflow{name, std::string(valueText) + ", Fat " + name + " = " + FormatDouble(factor),
                    OverflowSource::Computed};
}

}  // namespace

// `index` is not checked and must be 0 to 7.
Result<ScoreField> AssignField(const ScoreField& field, int index, std::string_view valueText,
                               std::optional<int> operationOption,
                               std::optional<int> seriesOption) {
    const std::string name(kFieldNames[index]);
    std::optional<double> initial = ParseValue(valueText);
    if (!initial) return Overflow{name, std::string(valueText)};

    ScoreField next = field;
    next.initialValue = *initial;
    const std::optional<int> op = InRange(operationOption, 3);
    const std::optional<int> series = InRange(seriesOption, kSeriesFormCount);
    // An absent or out-of-range option is stored as empty, which matches no pair below; the range
    // check has to come before the cast to the enum.
    next.operation = op ? std::optional(static_cast<FieldOperation>(*op)) : std::nullopt;
    next.seriesForm = series ? std::optional(static_cast<SeriesForm>(*series)) : std::nullopt;

    std::optional<Combination> chosen;
    // Constant needs no series selection: form A merely fills the argument, while next.seriesForm
    // keeps what was really selected.
    if (next.operation == FieldOperation::Constant) {
        chosen = Combination{FieldOperation::Constant, SeriesForm::A};
    } else {
        for (const Combination& c : kCombinations) {
            if (next.operation == c.operation && next.seriesForm == c.form) {
                chosen = c;
                break;
            }
        }
    }
    // This counts as success: the new initial value and selections are returned beside the old
    // seven values.
    if (!chosen) {
        next.seriesLabel = "Null o error";
        return next;
    }

    std::optional<SevenValues> computed =
        ApplyFieldOperation(chosen->operation, next.initialValue, next.factor, chosen->form);
    if (!computed) {
        // The typed value alone is in range here: name the factor it was combined with too.
        return FactorOverflow(name, valueText, next.factor);
    }
    // With P4 set to Constant, 1e39 at factor 1 overflows the single of value 7 and is reported
    // alone; 1e20 at factor 1e20 gives 1e40 and the factor is reported too. P3 has no single slot
    // and stores both.
    Result<FieldValues> stored = StoreFieldValues(index, *computed);
    if (!stored) {
        // Beyond the single range: a factor other than 1 had its part in the value, so it is
        // named as for the double range; otherwise the value says it all.
        if (next.factor == 1) return stored.failure();
        return FactorOverflow(name, valueText, next.factor);
    }
    next.values = std::move(stored).value();
    if (chosen->operation == FieldOperation::Constant) next.seriesLabel = "Costante";
    return next;
}

Result<ScoreParameters> Assign(const ScoreParameters& parameters, const ScoreInputs& inputs) {
    ScoreParameters next = parameters;
    for (int i = 0; i < kFieldCount; ++i) {
        const std::string& text = inputs.fields[i].factorText;
        std::optional<double> factor = ParseValue(text);
        // P10's factor is held to single precision: 0.1 becomes about 0.1000000015, and 1e39 is
        // rejected although it fits a double.
        if (factor && i == kP10) {
            std::optional<float> single = ToSingle(*factor);
            factor = single ? std::optional<double>(*single) : std::nullopt;
        }
        if (!factor) return Overflow{std::string(kFactorNames[i]), text};
        next.fields[i].factor = *factor;
    }

    std::optional<double> instrument = ParseValue(inputs.instrumentText);
    std::optional<float> single = instrument ? ToSingle(*instrument) : std::nullopt;
    if (!single) return Overflow{"Strumento", inputs.instrumentText};
    next.instrument = *single;

    // Has to follow the factor loop, because AssignField computes with the factor already in
    // `next`.
    return AssignRange(std::move(next), inputs, kP3, kP7);
}

Result<ScoreParameters> AssignLastFields(const ScoreParameters& parameters,
                                         const ScoreInputs& inputs) {
    // The factor boxes are not read here, so one edited since Assign takes effect at the next
    // Assign.
    return AssignRange(parameters, inputs, kP8, kP10);
}

void RecordOperationClick(ScoreParameters& parameters, int index, int option) {
    if (option < 0 || option >= static_cast<int>(kOperationLabels.size())) return;
    parameters.fields[index].operationLabel = kOperationLabels[option];
}

// AssignField writes the same seriesLabel, so whichever ran last decides the text.
void RecordSeriesClick(ScoreParameters& parameters, int index, int option) {
    if (option < 0 || option >= kSeriesFormCount) return;
    parameters.fields[index].seriesLabel = kSeriesLabels[option];
}

}  // namespace tivarno
