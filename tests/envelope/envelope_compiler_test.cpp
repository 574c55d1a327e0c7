// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/envelope_compiler.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::ReadFixture;

// The index follows the order of the pattern table: the cases below rely on 0 giving the series
// written as "AA". An index past the end throws from at(), so the test stops instead of compiling
// a stray pattern.
const EnvelopePattern& OneLevel(int index) {
    return kOneLevelPatterns.at(index);
}
// Looks a pattern up by its exact series name, such as "ABBA". A name that is not in the table
// gives the first pattern and no error, so a new case has to spell its name as the table does.
const EnvelopePattern& TwoLevel(std::string_view name) {
    for (const EnvelopePattern& pattern : kTwoLevelPatterns) {
        if (pattern.name == name) return pattern;
    }
    return kTwoLevelPatterns.front();
}

// The design as a run of window clicks, first to last.
using Clicks = std::function<EnvelopeDesign()>;

// Folds both outcomes into one string, so a case needs a single comparison: text comes back as it
// is, and a failure becomes something like "<overflow K1 = 1E39>", which then shows in the
// mismatch report.
std::string Compiled(const EnvelopeDesign& design, const EnvelopeChoices& choices) {
    const Result<EnvelopeOutput> out = CompileEnvelope(design, choices);
    if (!out) return "<overflow " + out.failure().box + " = " + out.failure().text + ">";
    return out->text;
}

// The design is kept as a function, which the test body runs, so each case builds its own from
// nothing. The expected text is in the file named last.
struct FixtureCase {
    const char* name;
    Clicks clicks;
    EnvelopeChoices choices;
    const char* fixture;
};

class CompileEnvelopeFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(CompileEnvelopeFixture, WritesTheExpectedLines) {
    const FixtureCase& c = GetParam();
    EXPECT_EQ(Compiled(c.clicks(), c.choices), ReadFixture(c.fixture));
}

// A pattern is always chosen after a level here, and some cases then change the level again,
// because the order of the clicks decides which stages the design holds when it is compiled.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompileEnvelopeFixture,
    ::testing::Values(
        FixtureCase{"OpeningWindowLevelOneAA",
                    [] { return SelectPattern(SelectLevels({}, 1), OneLevel(0)); },
                    {},
                    "envelope_opening_aa.txt"},
        FixtureCase{"ExpsegAddK1TwoLevelTwoABBA",
                    [] {
                        // The operation is given twice on purpose: the tag recorded in the design
                        // is what the comment line prints, while the operation in the choices
                        // below decides how k1 is joined to each stage. The two have to agree for
                        // the text to describe itself.
                        return SelectPattern(
                            SelectLevels(SetOperationTag({}, EnvelopeOperation::Add), 2),
                            TwoLevel("ABBA"));
                    },
                    {"kamp1", "2", EnvelopeOpcode::Exponential, EnvelopeTarget::Amplitude,
                     EnvelopeOperation::Add},
                    "envelope_expseg_abba.txt"},
        FixtureCase{"FrequencyAddK1TenLevelOneBA",
                    [] {
                        // The tag is recorded before any level exists, so this also relies on the
                        // level and pattern choices leaving it in place.
                        return SelectPattern(
                            SelectLevels(SetOperationTag({}, EnvelopeOperation::Add), 1),
                            OneLevel(2));
                    },
                    {"kfreq1", "10", EnvelopeOpcode::Linear, EnvelopeTarget::Frequency,
                     EnvelopeOperation::Add},
                    "envelope_frequency_ba.txt"},
        FixtureCase{"PatternAAThenLevelTwoKeepsItsStagesAndZeros",
                    [] { return SelectLevels(SelectPattern(SelectLevels({}, 1), OneLevel(0)), 2); },
                    {},
                    "aa_then_two_levels.txt"},
        FixtureCase{
            "TwoLevelPatternThenLevelOneTakesItsHighRise",
            [] { return SelectLevels(SelectPattern(SelectLevels({}, 2), TwoLevel("ABBA")), 1); },
            {},
            "abba_then_one_level.txt"},
        FixtureCase{"EarlierTwoLevelPatternLeavesItsStagesUnderOneLevelPattern",
                    [] {
                        // Three choices in a row: a two-level pattern, a one-level pattern over
                        // it, then back to two levels without choosing a pattern again. The
                        // compiled text therefore depends on what the first pattern left behind in
                        // the design.
                        EnvelopeDesign d = SelectPattern(SelectLevels({}, 2), TwoLevel("BBBB"));
                        d = SelectPattern(SelectLevels(d, 1), OneLevel(1));
                        return SelectLevels(d, 2);
                    },
                    {},
                    "bbbb_ab_then_two_levels.txt"}),
    RowName{});

struct TextCase {
    const char* name;
    Clicks clicks;
    EnvelopeChoices choices;
    // Owned text, since some expectations are joined at run time from a message constant and more
    // characters.
    std::string expected;
};

class CompileEnvelopeText : public ::testing::TestWithParam<TextCase> {};

// The comparison covers every character: the comment line, the "\r\n" after it, the two blanks
// around the opcode, and the absence of a line end after the last value.
TEST_P(CompileEnvelopeText, WritesExactlyThisText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Compiled(c.clicks(), c.choices), c.expected);
}

// A design with no level chosen, which the compiler answers with a message and not with a failure.
EnvelopeDesign NoClicks() {
    return {};
}
// The stages of this design are 1, 2, 3, 5, 8, 13, 21 and back down to 1. The highest, 21, is the
// divisor in "p4/21" and sets how large k1 can be before a product overflows.
EnvelopeDesign LevelOneAA() {
    return SelectPattern(SelectLevels({}, 1), OneLevel(0));
}

// Leaves the name and the opcode at their defaults, which is why the texts expected from it begin
// with "kamp1  linseg".
EnvelopeChoices WithK1(std::string k1, EnvelopeOperation operation, EnvelopeTarget target) {
    EnvelopeChoices choices;
    choices.k1Text = std::move(k1);
    choices.operation = operation;
    choices.target = target;
    return choices;
}

const std::string kNoLevelText = std::string(kNoLevelMessage) + "  ";

// These cases fix the order of the checks. K1 is judged before the level, so 0 with Multiply gives
// the multiply message even when no level is chosen. Add on the amplitude refuses zero and
// negatives too, while Add on the frequency accepts them and so reaches the level check. Text
// without a number reads as 0, and 1E-50 rounds to 0 in single precision. With -1E38 the product
// by 21 would leave the single range, but the sign is refused first.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompileEnvelopeText,
    ::testing::Values(
        TextCase{"NoLevelGivesMessageAndTwoBlanks", NoClicks, {}, kNoLevelText},
        TextCase{"NoLevelWithPatternStillGivesNoLevelMessage",
                 [] { return SelectPattern({}, OneLevel(0)); },
                 {},
                 kNoLevelText},
        TextCase{"NoLevelK1ZeroMultiplyGivesMultiplyMessage", NoClicks,
                 WithK1("0", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 std::string(kMultiplyMessage)},
        TextCase{"NoLevelK1NegativeAddAmplitudeGivesAmplitudeMessage", NoClicks,
                 WithK1("-1", EnvelopeOperation::Add, EnvelopeTarget::Amplitude),
                 std::string(kAmplitudeMessage)},
        TextCase{"NoLevelK1NegativeAddFrequencyGivesNoLevelMessage", NoClicks,
                 WithK1("-1", EnvelopeOperation::Add, EnvelopeTarget::Frequency), kNoLevelText},
        TextCase{"K1NegativeAddAmplitude", LevelOneAA,
                 WithK1("-1", EnvelopeOperation::Add, EnvelopeTarget::Amplitude),
                 std::string(kAmplitudeMessage)},
        TextCase{"K1NegativeMultiplyAmplitude", LevelOneAA,
                 WithK1("-1", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 std::string(kMultiplyMessage)},
        TextCase{"K1NegativeMultiplyFrequency", LevelOneAA,
                 WithK1("-1", EnvelopeOperation::Multiply, EnvelopeTarget::Frequency),
                 std::string(kMultiplyMessage)},
        TextCase{"K1NegativeZeroCountsAsZero", LevelOneAA,
                 WithK1("-0", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 std::string(kMultiplyMessage)},
        TextCase{"K1WithoutNumberCountsAsZero", LevelOneAA,
                 WithK1("abc", EnvelopeOperation::Add, EnvelopeTarget::Amplitude),
                 std::string(kAmplitudeMessage)},
        TextCase{"K1TooSmallForSingleCountsAsZero", LevelOneAA,
                 WithK1("1E-50", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 std::string(kMultiplyMessage)},
        TextCase{"MessageWinsOverProductsBeyondSingleRange", LevelOneAA,
                 WithK1("-1E38", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 std::string(kMultiplyMessage)}),
    RowName{});

// Amplitude lines start and end at 0 and scale each stage by p4/21; frequency lines start and end
// at p5. Each stage is multiplied by k1 first: -5 on stage 21 gives -105, and on stage 0 a plain
// 0, without a minus sign. "1,5" is read as 1, yet the comment line repeats it as typed. With 0.1,
// stage 3 has to print 0.3, with no trailing digits from double precision. The tag reads <X> even
// in the Add cases, because no operation click recorded another one.
INSTANTIATE_TEST_SUITE_P(
    Statements, CompileEnvelopeText,
    ::testing::Values(
        TextCase{"LevelWithoutPatternWritesZerosAndEmptyName",
                 [] { return SelectLevels({}, 1); },
                 {},
                 ";Serie , k1 = 1, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  0,(p3/0), (0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), "
                 "(0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), "
                 "(0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), "
                 "(0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14), "
                 "(0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14),0"},
        TextCase{"K1ZeroAddFrequencyIsAccepted", LevelOneAA,
                 WithK1("0", EnvelopeOperation::Add, EnvelopeTarget::Frequency),
                 ";Serie AA, k1 = 0, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  p5,(p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), "
                 "(0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), "
                 "(p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), "
                 "(0+p5), (p3/14),p5"},
        TextCase{"K1NegativeAddFrequencyGlidesDown", LevelOneAA,
                 WithK1("-5", EnvelopeOperation::Add, EnvelopeTarget::Frequency),
                 ";Serie AA, k1 = -5, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  p5,(p3/14), (-5+p5), (p3/14), (-10+p5), (p3/14), (-15+p5), "
                 "(p3/14), (-25+p5), (p3/14), (-40+p5), (p3/14), (-65+p5), (p3/14), (-105+p5), "
                 "(p3/14), (-65+p5), (p3/14), (-40+p5), (p3/14), (-25+p5), (p3/14), (-15+p5), "
                 "(p3/14), (-10+p5), (p3/14), (-5+p5), (p3/14),p5"},
        TextCase{"K1NegativeOnZeroStagesWritesPlainZero", [] { return SelectLevels({}, 1); },
                 WithK1("-5", EnvelopeOperation::Add, EnvelopeTarget::Frequency),
                 ";Serie , k1 = -5, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  p5,(p3/0), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), "
                 "(0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), "
                 "(p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), (0+p5), (p3/14), "
                 "(0+p5), (p3/14),p5"},
        TextCase{"K1CommaStopsTheNumberButShowsAsTyped", LevelOneAA,
                 WithK1("1,5", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 ";Serie AA, k1 = 1,5, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), "
                 "(3*(p4/21)), (p3/14), (5*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), "
                 "(13*(p4/21)), (p3/14), (21*(p4/21)), (p3/14), (13*(p4/21)), (p3/14), "
                 "(8*(p4/21)), (p3/14), (5*(p4/21)), (p3/14), (3*(p4/21)), (p3/14), "
                 "(2*(p4/21)), (p3/14), (1*(p4/21)), (p3/14),0"},
        TextCase{"K1FractionMultipliesInSinglePrecision", LevelOneAA,
                 WithK1("0.1", EnvelopeOperation::Multiply, EnvelopeTarget::Amplitude),
                 ";Serie AA, k1 = 0.1, Oper. <X>, Inviluppo lineare\r\n"
                 "kamp1  linseg  0,(p3/14), (0.1*(p4/21)), (p3/14), (0.2*(p4/21)), (p3/14), "
                 "(0.3*(p4/21)), (p3/14), (0.5*(p4/21)), (p3/14), (0.8*(p4/21)), (p3/14), "
                 "(1.3*(p4/21)), (p3/14), (2.1*(p4/21)), (p3/14), (1.3*(p4/21)), (p3/14), "
                 "(0.8*(p4/21)), (p3/14), (0.5*(p4/21)), (p3/14), (0.3*(p4/21)), (p3/14), "
                 "(0.2*(p4/21)), (p3/14), (0.1*(p4/21)), (p3/14),0"},
        TextCase{"NameAndK1TextWrittenAsTyped",
                 LevelOneAA,
                 {" k x", " 2", EnvelopeOpcode::Exponential, EnvelopeTarget::Frequency,
                  EnvelopeOperation::Multiply},
                 ";Serie AA, k1 =  2, Oper. <X>, Inviluppo esponenz.\r\n"
                 " k x  expseg  p5,(p3/14), (2*p5), (p3/14), (4*p5), (p3/14), (6*p5), (p3/14), "
                 "(10*p5), (p3/14), (16*p5), (p3/14), (26*p5), (p3/14), (42*p5), (p3/14), "
                 "(26*p5), (p3/14), (16*p5), (p3/14), (10*p5), (p3/14), (6*p5), (p3/14), "
                 "(4*p5), (p3/14), (2*p5), (p3/14),p5"}),
    RowName{});

struct OverflowCase {
    const char* name;
    std::string k1Text;
    std::uint8_t levels;
};

class CompileEnvelopeOverflow : public ::testing::TestWithParam<OverflowCase> {};

// The failure has to carry the text as typed, not the number read from it or the product that went
// out of range.
TEST_P(CompileEnvelopeOverflow, FailsNamingK1AndItsText) {
    const OverflowCase& c = GetParam();
    // The pattern has to belong to the level count, so 1 takes "AA" and any other value takes the
    // two-level "AAAA".
    const EnvelopeDesign design =
        SelectPattern(SelectLevels({}, c.levels), c.levels == 1 ? OneLevel(0) : TwoLevel("AAAA"));
    EnvelopeChoices choices;
    choices.k1Text = c.k1Text;
    const Result<EnvelopeOutput> out = CompileEnvelope(design, choices);
    // Stops the test here if the compile succeeded, because the next line reads the failure.
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure(), (Overflow{"K1", c.k1Text}));
}

// The single range ends near 3.4E38. 1E39 is already outside it when read, and -1E39 overflows
// before its sign can give a message. 2E37 fits by itself, but 21 times it is 4.2E38. 1E37 fits
// with one level, so its failure with two levels comes from a higher stage.
INSTANTIATE_TEST_SUITE_P(
    Overflows, CompileEnvelopeOverflow,
    ::testing::Values(OverflowCase{"BeyondDoubleRange", "1E400", 1},
                      OverflowCase{"BeyondSingleRange", "1E39", 1},
                      OverflowCase{"NegativeBeyondSingleRange", "-1E39", 1},
                      OverflowCase{"ProductBeyondSingleRangeOneLevel", "2E37", 1},
                      OverflowCase{"ProductBeyondSingleRangeTwoLevels", "1E37", 2}),
    RowName{});

// The counterpart of the two-level overflow with the same K1: here the highest product is 21 times
// 1E37, or 2.1E38, still inside the single range.
TEST(CompileEnvelope, LargestK1WhoseProductsFitIsWritten) {
    EnvelopeChoices choices;
    choices.k1Text = "1E37";
    const Result<EnvelopeOutput> out = CompileEnvelope(LevelOneAA(), choices);
    ASSERT_TRUE(out.ok());
    EXPECT_NE(out->text.find("(2.1E+38*(p4/21))"), std::string::npos) << out->text;
    EXPECT_EQ(out->text.find("inf"), std::string::npos);
}

// Comparing whole designs, with only the tag altered in the expected one, also catches a change to
// the stages, the level or the pattern name.
TEST(CompileEnvelope, FillsAnEmptyTagAndKeepsTheRestOfTheDesign) {
    const EnvelopeDesign design = LevelOneAA();
    const Result<EnvelopeOutput> out = CompileEnvelope(design, {});
    ASSERT_TRUE(out.ok());
    EnvelopeDesign expected = design;
    expected.operationTag = "<X>";
    EXPECT_EQ(out->design, expected);
}

// A message counts as a successful result, so the design comes back with its tag filled and the
// caller can keep it as after any other compile.
TEST(CompileEnvelope, FillsTheTagAlsoWhenAMessageIsWritten) {
    const Result<EnvelopeOutput> out = CompileEnvelope({}, {});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->design.operationTag, "<X>");
}

// The choices are left at their defaults, which multiply, while the design has recorded Add.
TEST(CompileEnvelope, RecordedTagWinsOverTheOperationChosenLater) {
    // The tag is what the last operation click recorded; the sign follows the option.
    const EnvelopeDesign design = SetOperationTag(LevelOneAA(), EnvelopeOperation::Add);
    const Result<EnvelopeOutput> out = CompileEnvelope(design, {});
    ASSERT_TRUE(out.ok());
    // The first 31 characters reach just past the tag, so the check does not depend on the rest of
    // the comment line.
    EXPECT_EQ(out->text.substr(0, 31), ";Serie AA, k1 = 1, Oper. <+>, I");
    EXPECT_NE(out->text.find("(1*(p4/21))"), std::string::npos);
    // A tag that is already filled is left alone, so the design comes back unchanged.
    EXPECT_EQ(out->design, design);
}

// The first compile starts with an empty tag and the second with the filled one. Equal texts show
// that the tag is filled before the comment line is written, and equal designs that a second
// compile changes nothing more.
TEST(CompileEnvelope, CompilingTwiceGivesTheSameText) {
    const Result<EnvelopeOutput> first = CompileEnvelope(LevelOneAA(), {});
    ASSERT_TRUE(first.ok());
    const Result<EnvelopeOutput> second = CompileEnvelope(first->design, {});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(first->text, second->text);
    EXPECT_EQ(first->design, second->design);
}

}  // namespace
}  // namespace tivarno
