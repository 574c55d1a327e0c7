// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/assignment.hpp"

#include <gtest/gtest.h>

#include "core/numeric_text.hpp"
#include "tests/score/score_steps.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::AsDoubles;
using testing::Box;
using testing::OverflowCase;
using namespace testing;
using Seven = std::array<double, kNoteCount>;

// Numbers of the operation options. Option 0 is the constant, " [=] ", and applies to a field
// until another is clicked.
constexpr int kMultiply = 1;
constexpr int kAdd = 2;

// With nothing clicked or typed, each field is a constant: its opening value repeated seven times,
// with the series playing no part.
TEST(Assignment, WindowAsItOpensGivesConstantFields) {
    ScoreSession s;
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    const std::array<double, kFieldCount> expected{0.1, 5000, 640, 0.5, 0, 0, 0, 0};
    for (int i = 0; i < kFieldCount; ++i) {
        SCOPED_TRACE(kFieldNames[i]);
        const ScoreField& field = s.parameters.fields[i];
        EXPECT_EQ(field.seriesLabel, "Costante");
        const double v = expected[i];
        EXPECT_EQ(AsDoubles(field.values), (Seven{v, v, v, v, v, v, v}));
    }
    EXPECT_EQ(s.parameters.instrument, 1.0f);
}

// Only P7 is changed. With factor 1 and the first series its values are 2 times 1, 2, 3, 5, 8, 13
// and 21, while P6 keeps its constant 0.5, so one field's operation must not reach another.
TEST(Assignment, FieldsIgnoreTheirNeighboursChoices) {
    ScoreSession s;
    s.inputs.fields[kP7].valueText = "2";
    ClickOperation(s, kP7, kMultiply);
    Assegna(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP6].values),
              (Seven{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP7].values), (Seven{2, 4, 6, 10, 16, 26, 42}));
}

// The first six values are doubles and the seventh is a float. Near 5000 floats are 1/2048 apart,
// so 5000.04 is stored as 5000 + 82/2048 = 5000.0400390625. Holding it as a double would change
// both the stored number and its printing.
TEST(Assignment, AddOfIAKeepsValueSevenInSinglePrecision) {
    ScoreSession s;
    ClickOperation(s, kP4, kAdd);
    ClickSeries(s, kP4, 2);
    Assegna(s);
    const FieldValues& v = s.parameters.fields[kP4].values;
    const std::array<double, 6> doubles{5001, 5000.5, 5000.33, 5000.25, 5000.12, 5000.07};
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(std::holds_alternative<double>(v.entries[k]));
        EXPECT_EQ(std::get<double>(v.entries[k]), doubles[k]);
    }
    ASSERT_TRUE(std::holds_alternative<float>(v.entries[6]));
    // Widening a float to double is exact, so this compares the stored number itself, and not a
    // rounded form of it.
    EXPECT_EQ(static_cast<double>(std::get<float>(v.entries[6])), 5000.0400390625);
    EXPECT_EQ(FormatValue(v.entries[6]), "5000.04");
}

TEST(Assignment, SeventhValuesPrintAsSingles) {
    // 640 × 0.33 is 211.20000000000002: "211.2" in either precision; a third shows its precision.
    ScoreSession s;
    // A third has no exact form in binary, so the number of digits printed tells the two
    // precisions apart.
    s.inputs.fields[kP5].factorText = "0.3333333333333333";
    ClickOperation(s, kP5, kMultiply);
    ClickSeries(s, kP5, 3);  // irA: value 7 uses 1
    s.inputs.fields[kP3].valueText = "1";
    s.inputs.fields[kP3].factorText = "0.3333333333333333";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    // P3 keeps its seventh value in double precision and prints 15 digits, unlike P5 on the next
    // line, whose seventh value is a single and prints 7.
    EXPECT_EQ(FormatValue(s.parameters.fields[kP3].values.entries[6]), "0.333333333333333");
    EXPECT_EQ(FormatValue(s.parameters.fields[kP5].values.entries[6]), "213.3333");
    // The sixth value of the same field is still a double: 640 times a third times 0.5, printed
    // with 15 digits.
    EXPECT_EQ(FormatValue(s.parameters.fields[kP5].values.entries[5]), "106.666666666667");
}

// The factor of P10 goes through a float and back to double, so 0.1 becomes about 0.1000000015 and
// the second value, twice that, is 0.20000000298023224. P9 has the same inputs but keeps the
// double 0.1 and gives 0.2.
TEST(Assignment, P10FactorIsHeldInSinglePrecision) {
    ScoreSession s;
    s.inputs.fields[kP10].valueText = "1";
    s.inputs.fields[kP10].factorText = "0.1";
    s.inputs.fields[kP9].valueText = "1";
    s.inputs.fields[kP9].factorText = "0.1";
    for (int i : {kP9, kP10}) ClickOperation(s, i, kMultiply);
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    const ScoreField& p10 = s.parameters.fields[kP10];
    EXPECT_EQ(p10.factor, static_cast<double>(0.1f));
    EXPECT_EQ(s.parameters.fields[kP9].factor, 0.1);
    ASSERT_TRUE(std::holds_alternative<double>(p10.values.entries[1]));
    EXPECT_EQ(std::get<double>(p10.values.entries[1]), 0.20000000298023224);
    EXPECT_EQ(std::get<double>(s.parameters.fields[kP9].values.entries[1]), 0.2);
    // The first value of P10 is itself a single, so it prints as 0.1 and hides the rounding of the
    // factor that the second value shows.
    ASSERT_TRUE(std::holds_alternative<float>(p10.values.entries[0]));
    EXPECT_EQ(FormatValue(p10.values.entries[0]), "0.1");

    s.inputs.fields[kP10].factorText =
        "0.5";  // exact in single precision: same as the other fields
    s.inputs.fields[kP9].factorText = "0.5";
    AssegnaCompila(s);
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP10].values),
              AsDoubles(s.parameters.fields[kP9].values));
}

// When the operation or the series has no option selected, no calculation applies: the label
// becomes "Null o error" and the values of the earlier passage stay. Both halves are tried, first
// without a series, then without an operation.
TEST(Assignment, NoMatchingPairKeepsEarlierValues) {
    ScoreSession s;
    ClickOperation(s, kP4, kMultiply);
    ClickSeries(s, kP4, 4);
    Assegna(s);
    // A copy, so that later passages cannot change what they are compared with.
    const FieldValues before = s.parameters.fields[kP4].values;

    s.inputs.fields[kP4].seriesOption.reset();
    // A new value that would show in the results if the field were calculated after all.
    s.inputs.fields[kP4].valueText = "7";
    Compila(s);  // the working buttons alternate
    Assegna(s);
    EXPECT_EQ(s.parameters.fields[kP4].seriesLabel, "Null o error");
    EXPECT_EQ(s.parameters.fields[kP4].values, before);

    s.inputs.fields[kP4].operationOption.reset();
    s.inputs.fields[kP4].seriesOption = 0;
    Compila(s);  // the working buttons alternate
    Assegna(s);
    EXPECT_EQ(s.parameters.fields[kP4].seriesLabel, "Null o error");
    EXPECT_EQ(s.parameters.fields[kP4].values, before);
}

// The same rule for fields calculated at Compila that hold no earlier result: they stay at their
// initial values, although the value box of P8 says 3.
TEST(Assignment, NoMatchingPairOnANeverAssignedField) {
    ScoreSession s;
    s.inputs.fields[kP8].valueText = "3";
    // Set directly instead of through a click helper, so that no label is recorded and the one
    // found later comes from the calculation.
    s.inputs.fields[kP8].operationOption = kAdd;
    s.inputs.fields[kP8].seriesOption.reset();
    s.inputs.fields[kP10].operationOption.reset();
    s.inputs.fields[kP10].seriesOption =
        3;  // series A here would turn the label to "A" at the compile
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    for (int i : {kP8, kP10}) {
        SCOPED_TRACE(kFieldNames[i]);
        EXPECT_EQ(s.parameters.fields[i].seriesLabel, "Null o error");
        EXPECT_EQ(s.parameters.fields[i].values, FieldValues::Initial(i));
    }
}

// The series click records its own label, which the constant then replaces with "Costante". The
// factor still counts: 640 × 2 = 1280 for all seven values.
TEST(Assignment, ConstantIgnoresTheSeriesAndItsLabel) {
    ScoreSession s;
    ClickSeries(s, kP5, 7);
    s.inputs.fields[kP5].factorText = "2";
    Assegna(s);
    EXPECT_EQ(s.parameters.fields[kP5].seriesLabel, "Costante");
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP5].values),
              (Seven{1280, 1280, 1280, 1280, 1280, 1280, 1280}));
}

// A calculation with a valid operation and series leaves the label alone; it is the series click
// that writes it. After a constant passage the label can therefore say "Costante" while the values
// already follow a series, here 640 times 21, 13, 8, 5, 3, 2 and 1.
TEST(Assignment, LabelCostanteStaysUntilASeriesClick) {
    ScoreSession s;
    ClickSeries(s, kP5, 1);
    Assegna(s);
    ASSERT_EQ(s.parameters.fields[kP5].seriesLabel, "Costante");

    ClickOperation(s, kP5, kMultiply);  // series rA still selected, not clicked again
    Compila(s);                         // the working buttons alternate
    Assegna(s);
    EXPECT_EQ(s.parameters.fields[kP5].seriesLabel, "Costante");
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP5].values),
              (Seven{13440, 8320, 5120, 3200, 1920, 1280, 640}));

    // The label changes with the click itself, without waiting for the next Assegna.
    ClickSeries(s, kP5, 1);
    EXPECT_EQ(s.parameters.fields[kP5].seriesLabel, " rA ");
}

// P8 takes its inputs at two moments: the factor at Assegna and the value box at Compila. The
// first passage therefore uses value 5 with the old factor 1, giving 5 to 105, and the instrument
// stays 3 although the box already says 4.
TEST(Assignment, FactorsAndInstrumentAreReadAtAssegnaOnly) {
    ScoreSession s;
    ClickOperation(s, kP8, kMultiply);
    s.inputs.fields[kP8].valueText = "2";
    s.inputs.instrumentText = "3";
    Assegna(s);
    s.inputs.fields[kP8].factorText = "10";  // too late for this passage
    s.inputs.fields[kP8].valueText = "5";    // read now
    s.inputs.instrumentText = "4";
    Compila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP8].values), (Seven{5, 10, 15, 25, 40, 65, 105}));
    EXPECT_EQ(s.parameters.instrument, 3.0f);

    // The next Assegna picks up factor 10 and instrument 4, so the same value 5 now gives 50 to
    // 1050.
    Assegna(s);
    Compila(s);
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP8].values),
              (Seven{50, 100, 150, 250, 400, 650, 1050}));
    EXPECT_EQ(s.parameters.instrument, 4.0f);
}

// Both boxes are changed before the same Assegna, but only P4 takes its new value. P8 keeps its
// initial values and its empty label until Compila.
TEST(Assignment, AssegnaLeavesP8ToP10ForCompila) {
    ScoreSession s;
    s.inputs.fields[kP8].valueText = "8";
    s.inputs.fields[kP4].valueText = "4";
    Assegna(s);
    EXPECT_EQ(AsDoubles(s.parameters.fields[kP4].values)[0], 4);
    EXPECT_EQ(s.parameters.fields[kP8].values, FieldValues::Initial(kP8));
    EXPECT_EQ(s.parameters.fields[kP8].seriesLabel, "");
}

// Text typed in the instrument box and the number expected from it. The expected number is a float
// so that the comparison is exact.
struct InstrumentCase {
    const char* name;
    std::string text;
    float instrument;
};

class InstrumentText : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(InstrumentText, IsParsedIntoSinglePrecision) {
    ScoreSession s;
    s.inputs.instrumentText = GetParam().text;
    Assegna(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.parameters.instrument, GetParam().instrument);
}

// Text without a leading number gives 0 and is not refused. Reading stops at the first character
// that cannot continue the number, so "1,5" gives 1.
INSTANTIATE_TEST_SUITE_P(Assignment, InstrumentText,
                         ::testing::Values(InstrumentCase{"Fraction", "2.5", 2.5f},
                                           InstrumentCase{"NoLeadingNumber", "abc", 0.0f},
                                           InstrumentCase{"Empty", "", 0.0f},
                                           InstrumentCase{"RoundedToSingle", "0.1", 0.1f},
                                           InstrumentCase{"CommaEndsTheNumber", "1,5", 1.0f}),
                         RowName{});

// Works on bare parameters without a session, since recording a click changes labels and
// calculates nothing. A later click replaces the earlier label, and an option number outside the
// list leaves it as it was.
TEST(Assignment, OptionClicksRecordLabels) {
    ScoreParameters p;
    RecordOperationClick(p, kP3, kMultiply);
    RecordOperationClick(p, kP3, 0);
    EXPECT_EQ(p.fields[kP3].operationLabel, " [=] ");
    RecordOperationClick(p, kP4, kAdd);
    EXPECT_EQ(p.fields[kP4].operationLabel, " [+] ");
    RecordOperationClick(p, kP4, 3);  // no such option
    EXPECT_EQ(p.fields[kP4].operationLabel, " [+] ");
    for (int k = 0; k < kSeriesFormCount; ++k) {
        RecordSeriesClick(p, kP10, k);
        EXPECT_EQ(p.fields[kP10].seriesLabel, kSeriesLabels[k]);
    }
    // Clicks on P10 must not reach its neighbour.
    EXPECT_EQ(p.fields[kP9].seriesLabel, "");
}

// In each state exactly one of the two buttons is enabled, and yellow marks that one.
TEST(Assignment, WorkButtonsSwapEnabledStateAndColour) {
    EXPECT_EQ(kReadyToAssign.assign, (ButtonState{true, kYellow}));
    EXPECT_EQ(kReadyToAssign.compile, (ButtonState{false, kGrey}));
    EXPECT_EQ(kReadyToCompile.assign, (ButtonState{false, kGrey}));
    EXPECT_EQ(kReadyToCompile.compile, (ButtonState{true, kYellow}));
    // The red byte is the lowest and the blue byte the highest: yellow is 255 + 255 × 256 + 0 =
    // 65535, and the grey has 128 in all three bytes.
    EXPECT_EQ(ToBgr(kYellow), 65535);
    EXPECT_EQ(ToBgr(kGrey), 8421504);
}

// 16^300: beyond the double range.
const std::string kHugeHex = "&H" + std::string(300, 'F');

class AssignOverflow : public ::testing::TestWithParam<testing::OverflowCase> {};

// A refused Assegna must change nothing, not even the fields and factors that were read before the
// failure. A full passage comes first so that there are real values and an output to lose.
TEST_P(AssignOverflow, FailsWholeAndKeepsNothing) {
    const testing::OverflowCase& c = GetParam();
    ScoreSession s;
    ClickOperation(s, kP4, kMultiply);
    s.inputs.fields[kP7].valueText = "1";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    // Taken after the good passage and before any box is changed; the whole set of parameters is
    // compared with it at the end.
    const ScoreParameters before = s.parameters;
    const std::string output = s.output;

    // Changes that a kept part of the click would show.
    for (FieldInputs& f : s.inputs.fields) f.factorText = "2";
    s.inputs.fields[kP3].valueText = "0.2";
    // Without an operation P5 would get the label "Null o error", so this change would show even
    // though the values stay.
    s.inputs.fields[kP5].operationOption.reset();
    s.inputs.instrumentText = "5";
    // Must come after the changes above, or the factor 2 and the instrument 5 would overwrite the
    // text that the case is about.
    TypeInto(s, c);

    Assegna(s);
    ASSERT_TRUE(s.refusal);
    EXPECT_EQ(*s.refusal, c.expected);
    EXPECT_EQ(s.parameters, before);
    EXPECT_EQ(s.output, output);
}

// Two kinds of failure are covered. Text too large when it is read, such as 1E400, is reported by
// box and text; a result too large to store is marked Computed and names the factor as well. 1E+39
// fits a double, but the seventh value is a single with a limit near 3.4E38. 1E308 × 2 goes beyond
// the double itself. The factor 1E39 is refused for P10 because that factor is held as a single.
INSTANTIATE_TEST_SUITE_P(
    Assignment, AssignOverflow,
    ::testing::Values(
        OverflowCase{"ValueBox", Box::Value, kP4, "1E400", {"P4", "1E400"}},
        OverflowCase{"ValueSevenOfP4BeyondSingle",
                     Box::Value,
                     kP4,
                     "1E+39",
                     {"P4", "1E+39, Fat P4 = 2", OverflowSource::Computed}},
        OverflowCase{"ValueSevenOfP6BeyondSingle",
                     Box::Value,
                     kP6,
                     "1E+39",
                     {"P6", "1E+39, Fat P6 = 2", OverflowSource::Computed}},
        OverflowCase{"ProductBeyondDouble",
                     Box::Value,
                     kP4,
                     "1E308",
                     {"P4", "1E308, Fat P4 = 2", OverflowSource::Computed}},
        OverflowCase{"LastFieldOfAssegna",
                     Box::Value,
                     kP7,
                     "-1E39",
                     {"P7", "-1E39, Fat P7 = 2", OverflowSource::Computed}},
        OverflowCase{"FactorBox", Box::Factor, kP9, "1E999", {"Fat P9", "1E999"}},
        OverflowCase{"P10FactorBeyondSingle", Box::Factor, kP10, "1E39", {"Fat P10", "1E39"}},
        OverflowCase{"InstrumentBeyondSingle", Box::Instrument, 0, "4E38", {"Strumento", "4E38"}},
        OverflowCase{
            "InstrumentBeyondDouble", Box::Instrument, 0, kHugeHex, {"Strumento", kHugeHex}}),
    RowName{});

// Three boxes are wrong at once and each click reports one. Correcting the factor brings up the
// instrument, while the value of P3 is not reported in either click, although its box comes first
// in the window's order of fields.
TEST(Assignment, ReportsTheFirstFailureInStepOrder) {
    ScoreSession s;
    s.inputs.fields[kP3].valueText = "1E400";
    s.inputs.instrumentText = "1E400";
    s.inputs.fields[kP10].factorText = "1E39";
    Assegna(s);
    ASSERT_TRUE(s.refusal);
    EXPECT_EQ(*s.refusal, (Overflow{"Fat P10", "1E39"}));  // factors come first
    s.inputs.fields[kP10].factorText = "1";
    Assegna(s);
    ASSERT_TRUE(s.refusal);
    EXPECT_EQ(*s.refusal, (Overflow{"Strumento", "1E400"}));  // then the instrument
}

// The largest float is about 3.40282347E38, so this value still fits as the seventh, single value.
// It prints with seven digits.
TEST(Assignment, SingleRangeEdgeIsStillStored) {
    ScoreSession s;
    s.inputs.fields[kP4].valueText = "3.4028234E38";
    Assegna(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(FormatValue(s.parameters.fields[kP4].values.entries[6]), "3.402823E+38");
}

// Compila is also all or nothing: the 5 typed for P8 is valid, but it must not be kept when P9
// fails.
TEST(Assignment, CompilaOverflowKeepsTheAssignmentOfP8) {
    ScoreSession s;
    AssegnaCompila(s);
    Assegna(s);
    // Taken after the second Assegna, so it holds a passage that is assigned but not yet compiled,
    // and a refused Compila must return to just that.
    const ScoreParameters before = s.parameters;
    s.inputs.fields[kP8].valueText = "5";
    s.inputs.fields[kP9].valueText = "1E39";
    s.inputs.fields[kP9].factorText = "1E39";  // read at the next "Assegna" only
    Compila(s);
    ASSERT_TRUE(s.refusal);
    // The factor in use is still the 1 read at Assegna, so the failing result is 1E39 × 1, too
    // large for a single. The refusal names P9 and not its factor box.
    EXPECT_EQ(*s.refusal, (Overflow{"P9", "1E+39", OverflowSource::Computed}));
    EXPECT_EQ(s.parameters, before);
}

}  // namespace
}  // namespace tivarno
