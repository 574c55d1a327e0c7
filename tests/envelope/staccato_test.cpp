// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/staccato_compiler.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::ReadFixture;

// Checks the staccato compiler, which turns two chosen series, a pause and the envelope choices
// into a comment line and a linseg or expseg line. Chosen and With build the inputs, and Compiled
// reduces a result to one string, so an unexpected overflow appears as a readable difference in
// the text. Further tests cover the operation tag kept in the shared design, overflowing K1 texts,
// and list positions that must change nothing.
std::string Compiled(const StaccatoDesign& staccato, const EnvelopeDesign& design,
                     const EnvelopeChoices& choices) {
    const Result<EnvelopeOutput> out = CompileStaccato(staccato, design, choices);
    if (!out) return "<overflow " + out.failure().box + " = " + out.failure().text + ">";
    return out->text;
}

// Positions count from 0: attack A or B, decay rA or rB, pause 20%, 50% or 80%. Chosen(1, 0, 1) is
// thus B-rA with a 50% pause.
StaccatoDesign Chosen(int attack, int decay, int pause) {
    return ChoosePause(ChooseDecaySeries(ChooseAttackSeries({}, attack), decay), pause);
}

struct StaccatoCase {
    const char* name;
    StaccatoDesign staccato;
    EnvelopeDesign design;
    EnvelopeChoices choices;
    std::string expected;
};

class CompileStaccatoText : public ::testing::TestWithParam<StaccatoCase> {};

TEST_P(CompileStaccatoText, WritesExactlyThisText) {
    const StaccatoCase& c = GetParam();
    EXPECT_EQ(Compiled(c.staccato, c.design, c.choices), c.expected);
}

// The target comes last here so that it can have a default, but in EnvelopeChoices it stands
// before the operation. The braces follow the order of the members, not that of the parameters.
EnvelopeChoices With(std::string k1, EnvelopeOpcode opcode, EnvelopeOperation operation,
                     EnvelopeTarget target = EnvelopeTarget::Amplitude) {
    return {"kamp1", std::move(k1), opcode, target, operation};
}

// A text has eight steps with the first time factor, then six with the second, and closes with the
// pause, p3 divided by 2 for 50% or by 1.25 for 80%. K1 multiplies the series values, so -1 turns
// 8 into -8, while the heading repeats K1 as typed. A series not chosen counts as zeros. An expseg
// line starts and ends at 0.001 because an exponential segment cannot touch zero. The heading
// takes its sign from the design's tag and the formulas from the chosen operation, so "<X>" can
// stand above sums.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompileStaccatoText,
    ::testing::Values(
        StaccatoCase{"OpeningWindowARA20",
                     Chosen(0, 0, 0),
                     {},
                     {},
                     ReadFixture("staccato_opening_a_ra_20.txt")},
        StaccatoCase{"ExpsegAddK1TwoBRB80", Chosen(1, 1, 2),
                     SetOperationTag({}, EnvelopeOperation::Add),
                     With("2", EnvelopeOpcode::Exponential, EnvelopeOperation::Add),
                     ReadFixture("staccato_expseg_b_rb_80.txt")},
        StaccatoCase{"BeforeAnyChoice", {}, {}, {}, ReadFixture("staccato_before_any_choice.txt")},
        StaccatoCase{"FrequencyGivesMessageWhateverTheLists",
                     Chosen(0, 1, 1),
                     {},
                     With("1", EnvelopeOpcode::Linear, EnvelopeOperation::Multiply,
                          EnvelopeTarget::Frequency),
                     std::string(kStaccatoFrequencyMessage)},
        StaccatoCase{"FrequencyMessageAlsoBeyondSingleProducts",
                     Chosen(0, 0, 0),
                     {},
                     With("2E37", EnvelopeOpcode::Linear, EnvelopeOperation::Multiply,
                          EnvelopeTarget::Frequency),
                     std::string(kStaccatoFrequencyMessage)},
        StaccatoCase{"NegativeK1WrittenWithoutMessage",
                     Chosen(1, 0, 1),
                     {},
                     With("-1", EnvelopeOpcode::Linear, EnvelopeOperation::Multiply),
                     ";Serie B-rA, stac. del 50%, k1 = -1, Oper. <X>, Invil.lin.\r\n"
                     "kamp1  linseg  0, (p3*0.036), (-8*(p4/21)), (p3*0.036), (-13*(p4/21)), "
                     "(p3*0.036), (-16*(p4/21)), (p3*0.036), (-18*(p4/21)), (p3*0.036), "
                     "(-19*(p4/21)), (p3*0.036), (-20*(p4/21)), (p3*0.036), (-21*(p4/21)), "
                     "(p3*0.036), (-13*(p4/21)), (p3*0.042), (-8*(p4/21)), (p3*0.042), "
                     "(-5*(p4/21)), (p3*0.042), (-3*(p4/21)), (p3*0.042), (-2*(p4/21)), "
                     "(p3*0.042), (-1*(p4/21)), (p3*0.042), 0, (p3/2),0"},
        StaccatoCase{"OnlyPauseChosenAndFractionalK1",
                     ChoosePause({}, 2),
                     {},
                     With("1,5", EnvelopeOpcode::Exponential, EnvelopeOperation::Add),
                     ";Serie , stac. del 80%, k1 = 1,5, Oper. <X>, Invil.esp.\r\n"
                     "kamp1  expseg  0.001, (p3*0.014), (0+(p4/21)), (p3*0.014), (0+(p4/21)), "
                     "(p3*0.014), (0+(p4/21)), (p3*0.014), (0+(p4/21)), (p3*0.014), "
                     "(0+(p4/21)), (p3*0.014), (0+(p4/21)), (p3*0.014), (0+(p4/21)), "
                     "(p3*0.014), (0+(p4/21)), (p3*0.016), (0+(p4/21)), (p3*0.016), "
                     "(0+(p4/21)), (p3*0.016), (0+(p4/21)), (p3*0.016), (0+(p4/21)), "
                     "(p3*0.016), (0+(p4/21)), (p3*0.016), 0.001, (p3/1.25),0.001"}),
    RowName{});

TEST(CompileStaccato, SingleProductOfFractionalK1) {
    const Result<EnvelopeOutput> out = CompileStaccato(
        Chosen(0, 0, 0), {}, With("0.1", EnvelopeOpcode::Linear, EnvelopeOperation::Multiply));
    ASSERT_TRUE(out.ok());
    EXPECT_NE(out->text.find(", (2.1*(p4/21)), (p3*0.057), (1.3*(p4/21)), (p3*0.066),"),
              std::string::npos)
        << out->text;
}

// An empty tag is filled with "<X>" and handed back in the output's design. A tag already there
// wins: the same default choices now give "<+>" in the heading, and the design comes back
// unchanged.
TEST(CompileStaccato, FillsTheSharedTagAndKeepsARecordedOne) {
    const Result<EnvelopeOutput> empty = CompileStaccato({}, {}, {});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->design.operationTag, "<X>");

    const EnvelopeDesign plus = SetOperationTag({}, EnvelopeOperation::Add);
    const Result<EnvelopeOutput> kept = CompileStaccato({}, plus, {});
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->design, plus);
    // The first 44 characters end just before the envelope kind. With nothing chosen the labels
    // are empty, and no stray blank or dash remains because those belong to the labels, as in "
    // 80%" and "-rA".
    EXPECT_EQ(kept->text.substr(0, 44), ";Serie , stac. del, k1 = 1, Oper. <+>, Invil");
}

struct OverflowCase {
    const char* name;
    std::string k1Text;
    EnvelopeTarget target;
};

class CompileStaccatoOverflow : public ::testing::TestWithParam<OverflowCase> {};

// The failure carries the text as typed, not a converted number, so that the user can find it in
// the box.
TEST_P(CompileStaccatoOverflow, FailsNamingK1AndItsText) {
    EnvelopeChoices choices;
    choices.k1Text = GetParam().k1Text;
    choices.target = GetParam().target;
    const Result<EnvelopeOutput> out = CompileStaccato(Chosen(0, 0, 0), {}, choices);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure(), (Overflow{"K1", GetParam().k1Text}));
}

// K1 is read as a double first, so 1E400 fails even for a frequency, where no product is formed.
// 1E39 fits a double but not a float. 2E37 fits a float, whose limit is about 3.4E38, but the peak
// 21 * 2E37 = 4.2E38 does not.
INSTANTIATE_TEST_SUITE_P(
    Overflows, CompileStaccatoOverflow,
    ::testing::Values(
        OverflowCase{"BeyondDoubleRange", "1E400", EnvelopeTarget::Amplitude},
        OverflowCase{"BeyondDoubleRangeEvenOnFrequency", "1E400", EnvelopeTarget::Frequency},
        OverflowCase{"BeyondSingleRange", "1E39", EnvelopeTarget::Amplitude},
        OverflowCase{"ProductBeyondSingleRange", "2E37", EnvelopeTarget::Amplitude},
        OverflowCase{"NegativeProductBeyondSingleRange", "-2E37", EnvelopeTarget::Amplitude}),
    RowName{});

// The three choice functions share one signature, so a row can carry the function to call along
// with the position.
struct ChoiceCase {
    const char* name;
    std::function<StaccatoDesign(StaccatoDesign, int)> choose;
    int position;
};

class ChoiceOutsideTheList : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceOutsideTheList, ChangesNothing) {
    // Each list starts on entry 1, so a reset to the empty state or a clamp to the first or last
    // entry would show up for pause, and a reset for the series.
    const StaccatoDesign before = Chosen(1, 1, 1);
    EXPECT_EQ(GetParam().choose(before, GetParam().position), before);
}

// -1 stands for a list with no selection. The first position past the end is 2 for the series
// lists, with two entries each, and 3 for the pause, with three.
INSTANTIATE_TEST_SUITE_P(Positions, ChoiceOutsideTheList,
                         ::testing::Values(ChoiceCase{"AttackNone", ChooseAttackSeries, -1},
                                           ChoiceCase{"AttackPastTheEnd", ChooseAttackSeries, 2},
                                           ChoiceCase{"DecayNone", ChooseDecaySeries, -1},
                                           ChoiceCase{"DecayPastTheEnd", ChooseDecaySeries, 2},
                                           ChoiceCase{"PauseNone", ChoosePause, -1},
                                           ChoiceCase{"PausePastTheEnd", ChoosePause, 3}),
                         RowName{});

// Choosing in one list must not disturb the others, so the user may choose in any order and change
// one choice later.
TEST(ChooseStaccato, EachListWritesOnlyItsOwnMembers) {
    const StaccatoDesign attack = ChooseAttackSeries({}, 1);
    EXPECT_EQ(attack.attackLabel, "B");
    EXPECT_EQ(ChooseAttackSeries(attack, 0).decayLabel, "");
    const StaccatoDesign full = Chosen(1, 1, 2);
    const StaccatoDesign again = ChooseDecaySeries(full, 0);
    EXPECT_EQ(again.attackSeries, full.attackSeries);
    EXPECT_EQ(again.pauseLabel, " 80%");
    EXPECT_EQ(again.decayLabel, "-rA");
    EXPECT_EQ(again.pauseDivisor, 1.25f);
}

}  // namespace
}  // namespace tivarno
