// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/envelope_compiler.hpp"

#include <array>

#include "core/numeric_text.hpp"
#include "envelope/k1.hpp"

namespace tivarno {

namespace {

// Builds the text of one envelope: a comment line naming the choices, then a linseg or expseg
// statement. CompileEnvelope reads k1 first, and a failure there ends the call. Choices that
// cannot be compiled still succeed, with a message in place of the statement. Otherwise the tables
// supply the fixed pieces, and each breakpoint times k1 goes between them.
struct StatementText {
    std::string_view commentWord;
    std::string_view start;
    std::string_view closing;
};

// By opcode, then target.
constexpr std::array<std::array<StatementText, 2>, 2> kStatementTexts{{
    {{{", Inviluppo lineare", "  linseg  0,(p3/", "),0"},
      {", Inviluppo lineare", "  linseg  p5,(p3/", "),p5"}}},
    {{{", Inviluppo esponenz.", "  expseg  0.001,(p3/", "),0.001"},
      {", Inviluppo esponenz.", "  expseg  p5,(p3/", "),p5"}}},
}};

// Both pieces close the level's parenthesis and start a duration; only `between` also opens the
// next level.
struct Separators {
    std::string_view between;
    std::string_view last;
};

// By operation, then target, then number of levels less one.
constexpr std::array<std::array<std::array<Separators, 2>, 2>, 2> kSeparators{{
    {{{{{"*(p4/21)), (p3/14), (", "*(p4/21)), (p3/14"},
        {"*(p4/42)), (p3/27), (", "*(p4/42)), (p3/27"}}},
      {{{"*p5), (p3/14), (", "*p5), (p3/14"}, {"*p5), (p3/27), (", "*p5), (p3/27"}}}}},
    {{{{{"+(p4/21)), (p3/14), (", "+(p4/21)), (p3/14"},
        {"+(p4/42)), (p3/27), (", "+(p4/42)), (p3/27"}}},
      {{{"+p5), (p3/14), (", "+p5), (p3/14"}, {"+p5), (p3/27), (", "+p5), (p3/27"}}}}},
}};

// The cast lets enums and integers index alike. Nothing checks the range, so table rows must
// follow the enumerators' values.
template <typename Table>
const auto& At(const Table& table, auto index) {
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

Result<EnvelopeOutput> CompileEnvelope(const EnvelopeDesign& design,
                                       const EnvelopeChoices& choices) {
    const Result<float> k1 = ReadK1(choices.k1Text);
    if (!k1) return k1.failure();

    // The design is copied so that the default tag goes back to the caller, with the message
    // results too.
    EnvelopeOutput out{design, {}};
    if (out.design.operationTag.empty()) out.design.operationTag = "<X>";

    // Tested before the target, so Multiply gives its own message whatever the target is. Under
    // Add, a k1 of zero or less is refused for Amplitude only.
    if (*k1 <= 0 && choices.operation == EnvelopeOperation::Multiply) {
        out.text = kMultiplyMessage;
        return out;
    }
    if (*k1 <= 0 && choices.target == EnvelopeTarget::Amplitude) {
        out.text = kAmplitudeMessage;
        return out;
    }
    // Also guards the table lookup below: levelCount - 1 must be 0 or 1.
    if (design.levelCount != 1 && design.levelCount != 2) {
        out.text = std::string(kNoLevelMessage) + " " + " ";
        return out;
    }

    const StatementText& statement = At(At(kStatementTexts, choices.opcode), choices.target);
    const Separators& separators =
        At(At(At(kSeparators, choices.operation), choices.target), design.levelCount - 1);

    std::string text = ";Serie " + design.patternLabel + ", k1 = " + choices.k1Text + ", Oper. " +
                       out.design.operationTag + std::string(statement.commentWord) + "\r\n" +
                       choices.envelopeName + std::string(statement.start) +
                       FormatInteger(design.segmentCount) + "), (";
    const std::vector<float> points = EnvelopeBreakpoints(design);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Result<std::string> value = K1ProductText(*k1, points[i], choices.k1Text);
        if (!value) return value.failure();
        text += *value;
        // With the "*(p4/21)" pieces and values a and b, the linseg statement runs "(a*(p4/21)),
        // (p3/14), (b*(p4/21)), (p3/14" and `closing` adds "),0".
        text += i + 1 < points.size() ? separators.between : separators.last;
    }
    text += statement.closing;
    out.text = std::move(text);
    return out;
}

}  // namespace tivarno
