// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/score_passage_check.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/failure.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"
#include "score/score_session.hpp"
#include "score/score_text.hpp"

namespace tivarno {

namespace {

// Plays a byte sequence as typing and clicks against the score generator and checks what the
// buttons leave behind. Each step draws an action from FuzzInput by its position in this list,
// then the arguments that action needs, so reordering the list changes what a given input does.
// Typing changes only `inputs`; a click passes `inputs` and the session to a function and keeps
// the session it returns. A refusal by the pressed button goes to CheckFailure, an accepted press
// to CheckStoredValues, and a compiled passage to CheckScorePassage before that.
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
// value computed from an empty box and a huge factor overflowed; a value computed at "Compila"
// from the durations of the last "Assegna" names that box as of that click.
bool IsScoreBox(std::string box) {
    constexpr std::string_view kLastAssign = " dell'ultimo \"Assegna\"";
    // The box is taken by value so that the suffix can be cut off here; what remains is then
    // compared with the plain names, and a factor box is a field name behind "Fat ".
    if (box.ends_with(kLastAssign)) box.resize(box.size() - kLastAssign.size());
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

// Gives the first value that is not finite, looking at the instrument, then field by field at the
// factor, the initial value and the stored slots.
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
                    // A slot holds one of several types, and only double and float can be infinite
                    // or NaN. The branch is chosen at compile time, so std::isfinite is never
                    // instantiated for the other types.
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
    // The pick one past the last option stands for no selection, which is why callers draw from
    // count + 1: with 3 operations, picks 0 to 2 select and 3 clears the group.
    if (pick >= count) return std::nullopt;
    return pick;
}

}  // namespace

std::optional<std::string> CheckScorePassageActions(std::string_view bytes) {
    FuzzInput input(bytes);
    // Every input starts from a fresh session, so a failure depends on its bytes alone and can be
    // repeated.
    ScoreSession session;
    // What the window's boxes and options hold: typing changes them, a click reads them.
    ScoreInputs inputs = session.inputs;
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
                // A cleared group changes only the inputs; the session hears of an option only
                // when one is clicked.
                if (option) session = ClickOperationOption(session, inputs, field, *option);
                break;
            }
            case ScoreAction::ClickSeries: {
                const int field = input.choice(kFieldCount);
                const auto option = OptionOf(input.choice(kSeriesOptions + 1), kSeriesOptions);
                inputs.fields[field].seriesOption = option;
                if (option) session = ClickSeriesOption(session, inputs, field, *option);
                break;
            }
            case ScoreAction::ClickChord:
                // No session function runs here: the mode takes effect when a later click passes
                // the inputs on.
                inputs.chordMode = input.choice(2) == 1;
                break;
            case ScoreAction::PresetsOn:
                session = PressPresetsOn(session, inputs);
                inputs = session.inputs;  // the P6 boxes as the preset wrote them
                break;
            case ScoreAction::PresetsOff:
                session = PressPresetsOff(session, inputs);
                inputs = session.inputs;  // the P6 boxes as the preset wrote them
                break;
            case ScoreAction::Preset: {
                // Drawn from one more than the number of directions, so the preset values run from
                // 0 to kDirectionCount inclusive.
                const auto preset = static_cast<PanPreset>(input.choice(kDirectionCount + 1));
                session = PressPanPreset(session, inputs, preset);
                inputs = session.inputs;  // the P6 boxes as the preset wrote them
                break;
            }
            case ScoreAction::Assign: {
                // The buttons alternate: a press of the disabled one is a press of the other.
                if (!session.work.assign.enabled) session = PressCompile(session, inputs);
                session = PressAssign(session, inputs);
                // This is the outcome of the "Assegna" press. An overflow is a permitted outcome
                // as long as it names a real box, and the sequence then goes on from the refused
                // session.
                if (session.refusal) {
                    if (auto problem = CheckFailure(*session.refusal, "Assegna")) return problem;
                    break;
                }
                if (auto problem = CheckStoredValues(session.parameters))
                    return "Assegna: " + *problem;
                break;
            }
            case ScoreAction::Compile: {
                // With "Compila" disabled, "Assegna" is pressed first, since the two buttons take
                // turns.
                if (!session.work.compile.enabled) session = PressAssign(session, inputs);
                // A refusal standing in the session, from the "Assegna" just above or from an
                // earlier step, ends this step before "Compila" is pressed.
                if (session.refusal) break;
                session = PressCompile(session, inputs);
                if (session.refusal) {
                    if (auto problem = CheckFailure(*session.refusal, "Compila")) return problem;
                    // One of the two buttons must stay enabled after a refusal, or the user would
                    // have no way to go on.
                    if (!session.work.assign.enabled && !session.work.compile.enabled)
                        return "Compila: refused with both buttons disabled";
                    break;
                }
                // Counts the fields from P3 to the last one inclusive, so a last field two places
                // after kP3 gives 3. The expectation comes from the boxes as they stand at the
                // click, not from the session's copy of them.
                const PassageExpectation expected{LastField(inputs) - kP3 + 1, inputs.chordMode};
                // The form of the passage is judged first, so a malformed number in the text is
                // reported before the stored value it may have come from.
                if (auto problem = CheckScorePassage(session.output, expected)) {
                    return "Compila: " + *problem;
                }
                if (auto problem = CheckStoredValues(session.parameters))
                    return "Compila: " + *problem;
                break;
            }
            // Listed only so that the switch names every enumerator; it is the bound of the draw,
            // not an action.
            case ScoreAction::kCount:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tivarno
