#include "fuzz/score_passage_check.hpp"

#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "core/failure.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"
#include "score/assignment.hpp"
#include "score/pan_preset.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"
#include "score/score_text.hpp"

namespace tivarno {

namespace {

enum class ScoreAction {
    TypeInstrument,
    TypeStart,
    TypeValue,
    TypeFactor,
    ClickOperation,
    ClickSeries,
    ClickChord,
    PresetsOn,
    PresetsOff,
    Preset,
    Assign,
    Compile,
    kCount
};

// The boxes an overflow may name. Its text is what the box held, which may be nothing when the
// value computed from an empty box and a huge factor overflowed.
bool IsScoreBox(const std::string& box) {
    if (box == "Strumento" || box == "Att. Iniz.") return true;
    for (const auto name : kFieldNames) {
        if (box == name || box == "Fat " + std::string(name)) return true;
    }
    return false;
}

std::optional<std::string> CheckFailure(const Overflow& failure, const char* button) {
    if (!IsScoreBox(failure.box))
        return std::string(button) + ": overflow names \"" + failure.box + "\"";
    return std::nullopt;
}

std::optional<std::string> CheckStoredValues(const ScoreParameters& parameters) {
    if (!std::isfinite(parameters.instrument)) return "instrument not finite";
    for (const ScoreField& field : parameters.fields) {
        if (!std::isfinite(field.factor) || !std::isfinite(field.initialValue)) {
            return "factor or initial value not finite";
        }
        for (const StoredValue& slot : field.values.entries) {
            const bool finite = std::visit(
                [](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                        return static_cast<bool>(std::isfinite(value));
                    } else {
                        return true;
                    }
                },
                slot);
            if (!finite) return "a stored value not finite";
        }
    }
    return std::nullopt;
}

// The window's option groups: a selection by a click, or none when the group was cleared.
std::optional<int> OptionOf(int pick, int count) {
    if (pick >= count) return std::nullopt;
    return pick;
}

}  // namespace

std::optional<std::string> CheckScorePassageActions(std::string_view bytes) {
    FuzzInput input(bytes);
    ScoreInputs inputs = ScoreInputs::AtStart();
    ScoreParameters parameters;
    constexpr int kOperationOptions = 3;
    constexpr int kSeriesOptions = 8;
    while (!input.done()) {
        switch (static_cast<ScoreAction>(input.choice(static_cast<int>(ScoreAction::kCount)))) {
            case ScoreAction::TypeInstrument:
                inputs.instrumentText = input.text();
                break;
            case ScoreAction::TypeStart:
                inputs.startText = input.text();
                break;
            case ScoreAction::TypeValue: {
                const int field = input.choice(kFieldCount);
                inputs.fields[field].valueText = input.text();
                break;
            }
            case ScoreAction::TypeFactor: {
                const int field = input.choice(kFieldCount);
                inputs.fields[field].factorText = input.text();
                break;
            }
            case ScoreAction::ClickOperation: {
                const int field = input.choice(kFieldCount);
                const auto option =
                    OptionOf(input.choice(kOperationOptions + 1), kOperationOptions);
                inputs.fields[field].operationOption = option;
                if (option) RecordOperationClick(parameters, field, *option);
                break;
            }
            case ScoreAction::ClickSeries: {
                const int field = input.choice(kFieldCount);
                const auto option = OptionOf(input.choice(kSeriesOptions + 1), kSeriesOptions);
                inputs.fields[field].seriesOption = option;
                if (option) RecordSeriesClick(parameters, field, *option);
                break;
            }
            case ScoreAction::ClickChord:
                inputs.chordMode = input.choice(2) == 1;
                break;
            case ScoreAction::PresetsOn:
                ApplyPanOutcome(SwitchPresetsOn(PanInputsOf(inputs, parameters)), inputs,
                                parameters);
                break;
            case ScoreAction::PresetsOff:
                ApplyPanOutcome(SwitchPresetsOff(PanInputsOf(inputs, parameters)), inputs,
                                parameters);
                break;
            case ScoreAction::Preset: {
                const auto preset = static_cast<PanPreset>(input.choice(kDirectionCount + 1));
                ApplyPanOutcome(ApplyPanPreset(PanInputsOf(inputs, parameters), preset), inputs,
                                parameters);
                break;
            }
            case ScoreAction::Assign: {
                Result<ScoreParameters> assigned = Assign(parameters, inputs);
                if (!assigned) {
                    if (auto problem = CheckFailure(assigned.failure(), "Assegna")) return problem;
                    break;
                }
                parameters = std::move(assigned).value();
                if (auto problem = CheckStoredValues(parameters)) return "Assegna: " + *problem;
                break;
            }
            case ScoreAction::Compile: {
                Result<CompileResult> compiled = Compile(parameters, inputs);
                if (!compiled) {
                    if (auto problem = CheckFailure(compiled.failure(), "Compila")) return problem;
                    break;
                }
                const PassageExpectation expected{LastField(inputs) - kP3 + 1, inputs.chordMode};
                if (auto problem = CheckScorePassage(compiled->text, expected)) {
                    return "Compila: " + *problem;
                }
                parameters = compiled->parameters;
                if (auto problem = CheckStoredValues(parameters)) return "Compila: " + *problem;
                break;
            }
            case ScoreAction::kCount:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tivarno
