#include "fuzz/envelope_text_check.hpp"

#include <cstdint>
#include <string>

#include "core/failure.hpp"
#include "envelope/envelope_compiler.hpp"
#include "envelope/envelope_design.hpp"
#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_compiler.hpp"
#include "envelope/staccato_design.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"

namespace tivarno {

namespace {

enum class EnvelopeAction {
    TypeName,
    TypeK1,
    ClickOpcode,
    ClickTarget,
    ClickOperation,
    ClickLevels,
    ClickPattern,
    ChooseAttack,
    ChooseDecay,
    ChoosePause,
    Compile,
    CompileStaccato,
    kCount
};

// A list position as the list reports it: one of its entries, or one outside (nothing chosen).
int ListPosition(FuzzInput& input) {
    return input.choice(5) - 1;
}

// A compile may change the design's operation tag only.
bool OnlyTagChanged(EnvelopeDesign before, const EnvelopeDesign& after) {
    before.operationTag = after.operationTag;
    return before == after;
}

// Checks one compile's outcome and keeps the design it leaves.
std::optional<std::string> CheckCompile(const Result<EnvelopeOutput>& compiled,
                                        EnvelopeDesign& design,
                                        std::optional<std::string> (*checkText)(std::string_view),
                                        const char* button) {
    if (!compiled) {
        if (compiled.failure().box != "K1") {
            return std::string(button) + ": overflow names \"" + compiled.failure().box + "\"";
        }
        return std::nullopt;
    }
    if (auto problem = checkText(compiled->text)) return std::string(button) + ": " + *problem;
    if (!OnlyTagChanged(design, compiled->design)) {
        return std::string(button) + ": changed more of the design than its tag";
    }
    if (compiled->design.operationTag.empty()) return std::string(button) + ": left no tag";
    design = compiled->design;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckEnvelopeTextActions(std::string_view bytes) {
    FuzzInput input(bytes);
    EnvelopeDesign design;
    StaccatoDesign staccato;
    EnvelopeChoices choices;
    constexpr int kPatterns = static_cast<int>(kOneLevelPatterns.size() + kTwoLevelPatterns.size());
    while (!input.done()) {
        switch (
            static_cast<EnvelopeAction>(input.choice(static_cast<int>(EnvelopeAction::kCount)))) {
            case EnvelopeAction::TypeName:
                choices.envelopeName = input.text();
                break;
            case EnvelopeAction::TypeK1:
                choices.k1Text = input.text();
                break;
            case EnvelopeAction::ClickOpcode:
                choices.opcode =
                    input.choice(2) == 0 ? EnvelopeOpcode::Linear : EnvelopeOpcode::Exponential;
                break;
            case EnvelopeAction::ClickTarget:
                choices.target =
                    input.choice(2) == 0 ? EnvelopeTarget::Amplitude : EnvelopeTarget::Frequency;
                break;
            case EnvelopeAction::ClickOperation:
                choices.operation =
                    input.choice(2) == 0 ? EnvelopeOperation::Multiply : EnvelopeOperation::Add;
                design = SetOperationTag(design, choices.operation);
                break;
            case EnvelopeAction::ClickLevels:
                // The window offers 1 and 2; any other count must compile as no level.
                design = SelectLevels(design, input.byte());
                break;
            case EnvelopeAction::ClickPattern: {
                const int k = input.choice(kPatterns);
                const int oneLevel = static_cast<int>(kOneLevelPatterns.size());
                design = SelectPattern(
                    design, k < oneLevel ? kOneLevelPatterns[k] : kTwoLevelPatterns[k - oneLevel]);
                break;
            }
            case EnvelopeAction::ChooseAttack:
                staccato = ChooseAttackSeries(staccato, ListPosition(input));
                break;
            case EnvelopeAction::ChooseDecay:
                staccato = ChooseDecaySeries(staccato, ListPosition(input));
                break;
            case EnvelopeAction::ChoosePause:
                staccato = tivarno::ChoosePause(staccato, ListPosition(input));
                break;
            case EnvelopeAction::Compile:
                if (auto problem = CheckCompile(CompileEnvelope(design, choices), design,
                                                CheckEnvelopeText, "COMPILA")) {
                    return problem;
                }
                break;
            case EnvelopeAction::CompileStaccato:
                if (auto problem = CheckCompile(CompileStaccato(staccato, design, choices), design,
                                                CheckStaccatoText, "staccato COMPILA")) {
                    return problem;
                }
                break;
            case EnvelopeAction::kCount:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tivarno
