// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/staccato_compiler.hpp"

#include <array>

#include "core/numeric_text.hpp"
#include "envelope/k1.hpp"

namespace tivarno {

namespace {

// Writes the staccato statement as text: a comment line, then the envelope name, the opcode and
// alternating durations and values. Two tables supply the fixed pieces, indexed by the opcode and
// operation enums, so their rows must keep the enumerators' order. CompileStaccato reads K1,
// settles the operation tag, then appends the attack products, the decay products and the closing
// pause, and returns the overflow alone if a product fails.
struct StaccatoText {
    std::string_view commentWord;
    std::string_view start;
    std::string_view closingStart;
    std::string_view closingEnd;
};

// By opcode.
constexpr std::array<StaccatoText, 2> kStaccatoTexts{{
    {", Invil.lin.", "  linseg  0, (p3*", "0, (p3/", "),0"},
    {", Invil.esp.", "  expseg  0.001, (p3*", "0.001, (p3/", "),0.001"},
}};

// By operation.
constexpr std::array<std::string_view, 2> kStaccatoSeparators{"*(p4/21)), (p3*", "+(p4/21)), (p3*"};

// An unset fraction becomes empty text, not a zero, so nothing follows "p3*" in the statement.
std::string FractionText(const std::optional<double>& fraction) {
    return fraction ? FormatDouble(*fraction) : std::string();
}

}  // namespace

Result<EnvelopeOutput> CompileStaccato(const StaccatoDesign& staccato, const EnvelopeDesign& design,
                                       const EnvelopeChoices& choices) {
    // Read before the target is looked at, so an overflowing K1 fails the compile even on the
    // frequency, where the text makes no use of it.
    const Result<float> k1 = ReadK1(choices.k1Text);
    if (!k1) return k1.failure();

    EnvelopeOutput out{design, {}};
    if (out.design.operationTag.empty()) out.design.operationTag = "<X>";
    if (choices.target == EnvelopeTarget::Frequency) {
        out.text = kStaccatoFrequencyMessage;
        return out;
    }

    const StaccatoText& words = kStaccatoTexts[static_cast<std::size_t>(choices.opcode)];
    // Each value is scaled by p4/21, 21 being the peak of both attack series: with K1 = 1 and
    // multiply, the peak comes out as p4 itself.
    const std::string_view separator =
        kStaccatoSeparators[static_cast<std::size_t>(choices.operation)];
    const std::string attack = FractionText(staccato.attackFraction);
    const std::string decay = FractionText(staccato.decayFraction);

    // The first attack duration is written here, leading from the start value to the first
    // product. From then on each append writes a value and the duration that leaves it.
    std::string text = ";Serie " + staccato.attackLabel + staccato.decayLabel + ", stac. del" +
                       staccato.pauseLabel + ", k1 = " + choices.k1Text + ", Oper. " +
                       out.design.operationTag + std::string(words.commentWord) + "\r\n" +
                       choices.envelopeName + std::string(words.start) + attack + "), (";
    auto append = [&](float value, const std::string& duration, std::string_view after) {
        const Result<std::string> product = K1ProductText(*k1, value, choices.k1Text);
        if (!product) return std::optional<Overflow>(product.failure());
        text += *product;
        text += separator;
        text += duration;
        text += after;
        return std::optional<Overflow>();
    };
    for (std::int16_t value : staccato.attackSeries) {
        if (auto failure = append(value, attack, "), (")) return *failure;
    }
    // The seventh attack product was followed by an attack duration, so the step from the peak to
    // the first decay value takes attack time. The last decay duration leads down to the closing
    // value.
    for (std::size_t i = 0; i < staccato.decaySeries.size(); ++i) {
        const bool last = i + 1 == staccato.decaySeries.size();
        if (auto failure = append(staccato.decaySeries[i], decay, last ? "), " : "), (")) {
            return *failure;
        }
    }
    // The pause holds one level for p3 divided by the divisor, a fifth of the note for 5. The
    // expseg row uses 0.001 because an exponential segment cannot touch zero.
    text += std::string(words.closingStart) + FormatSingle(staccato.pauseDivisor) +
            std::string(words.closingEnd);
    out.text = std::move(text);
    return out;
}

}  // namespace tivarno
