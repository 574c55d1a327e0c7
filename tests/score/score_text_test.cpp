// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/score_text.hpp"

#include <gtest/gtest.h>

#include "tests/score/score_steps.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::Box;
using testing::OverflowCase;
using testing::ReadFixture;
using namespace testing;

// Checks the score text that a compile writes and the parameters it leaves, by playing a user's
// clicks on a ScoreSession. The usual path sets boxes and options, presses Assegna, which stores
// the instrument and field values, then Compila, which writes comment lines, seven notes and a
// closing end time. Boxes and stored values can differ by the second press, and some tests depend
// on that. LastField and DecidePanLabel are also called directly. Many expected strings include
// the CRLF, so spacing and line ends count.
constexpr int kMultiply = 1;
constexpr int kAdd = 2;

// P3 x A, P4 x rA, P5 440 + iB factor 100, P6 by the preset L->C, all chosen by clicks.
ScoreSession SeriesAndPresetSession() {
    ScoreSession s;
    // P3 needs no series click: series A, option 0, is already selected, so the durations become
    // 0.1 times 1, 2, 3, 5, 8, 13 and 21.
    ClickOperation(s, kP3, kMultiply);
    ClickOperation(s, kP4, kMultiply);
    ClickSeries(s, kP4, 1);
    s.inputs.fields[kP5].valueText = "440";
    s.inputs.fields[kP5].factorText = "100";
    ClickOperation(s, kP5, kAdd);
    ClickSeries(s, kP5, 6);
    On(s);
    Preset(s, PanPreset::LeftToCentre);
    return s;
}

TEST(ScoreText, SuccessionAsTheWindowOpens) {
    ScoreSession s;
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("succession_at_start.txt"));
}

TEST(ScoreText, ChordAsTheWindowOpens) {
    ScoreSession s;
    s.inputs.chordMode = true;
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("chord_at_start.txt"));
}

TEST(ScoreText, SuccessionWithSeriesAndPanPreset) {
    ScoreSession s = SeriesAndPresetSession();
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("succession_series_and_preset.txt"));
    EXPECT_EQ(s.parameters.panLabel, "L->C");
}

// All sounds of a chord start together, so the end is the start plus the longer duration: 0 +
// max(0.1, 2.1) = 2.1.
TEST(ScoreText, ChordEndsWithTheLongerOfFirstAndSeventhDuration) {
    ScoreSession s = SeriesAndPresetSession();
    s.inputs.chordMode = true;
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    const std::string text = s.output;
    EXPECT_NE(text.find("; Accordo di 7 suoni, Strumento = 1\r\n"), std::string::npos);
    // The seventh note: 0.1 x 21 = 2.1, 5000 x 1 = 5000 because rA runs backwards, and 440 + 100 x
    // 0.12 = 452.
    EXPECT_NE(text.find("\r\ni1  0  2.1  5000  452  0.495\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n;l'ultimo suono temina a 2.1 secondi."));
}

struct EndCase {
    const char* name;
    bool chord;
    std::string start;
    int operation;
    int series;
    std::string duration;
    std::string end;
};

class EndTime : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTime, LastLineGivesTheEndOfTheLastSound) {
    const EndCase& c = GetParam();
    ScoreSession s;
    s.inputs.chordMode = c.chord;
    s.inputs.startText = c.start;
    s.inputs.fields[kP3].valueText = c.duration;
    // The options are clicked before Assegna because that is when the durations are worked out; a
    // later click would change only the labels.
    ClickOperation(s, kP3, c.operation);
    ClickSeries(s, kP3, c.series);
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_TRUE(s.output.ends_with("\r\n;l'ultimo suono temina a " + c.end + " secondi."))
        << s.output;
}

// Series A sums to 53, and rA is A reversed. In succession, 0.5 + 0.1 x 53 = 5.8 and 10 - 53 =
// -43. In a chord, 1 + 2.1 = 3.1 whether the long sound is first or seventh; with negative
// durations the longer is -0.1, not -2.1, giving 0.9. An empty start box counts as 0.
INSTANTIATE_TEST_SUITE_P(
    ScoreText, EndTime,
    ::testing::Values(
        EndCase{"ChordRisingDurations", true, "1", kMultiply, 0, "0.1", "3.1"},
        EndCase{"ChordFallingDurations", true, "1", kMultiply, 1, "0.1", "3.1"},
        EndCase{"ChordEqualDurations", true, "2", 0, 0, "0.25", "2.25"},
        EndCase{"ChordNegativeDurations", true, "1", kMultiply, 0, "-0.1", "0.9"},
        EndCase{"SuccessionIsTheSumOfDurations", false, "0.5", kMultiply, 0, "0.1", "5.8"},
        EndCase{"SuccessionFromEmptyStartBox", false, "", kAdd, 4, "0", "115"},
        EndCase{"SuccessionNegativeDurationsGoBack", false, "10", kMultiply, 0, "-1", "-43"}),
    RowName{});

TEST(ScoreText, SuccessionStartsAreRunningSumsOfDurations) {
    ScoreSession s;
    s.inputs.startText = "1";
    ClickOperation(s, kP3, kMultiply);
    ClickSeries(s, kP3, 1);  // rA: 2.1, 1.3, 0.8, 0.5, 0.3, 0.2, 0.1
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    // Each start is the previous start plus the previous duration: 1 + 2.1 = 3.1, then 3.1 + 1.3 =
    // 4.4, and so on to 6.2.
    for (const char* line :
         {"\r\ni1  1  2.1  ", "\r\ni1  3.1  1.3  ", "\r\ni1  4.4  0.8  ", "\r\ni1  5.2  0.5  ",
          "\r\ni1  5.7  0.3  ", "\r\ni1  6  0.2  ", "\r\ni1  6.2  0.1  "}) {
        EXPECT_NE(s.output.find(line), std::string::npos) << line;
    }
    // The running sum must not be written back into the stored start, or the next compile would
    // begin at 6.3.
    EXPECT_DOUBLE_EQ(s.parameters.startTime, 1);
    EXPECT_TRUE(s.output.ends_with("temina a 6.3 secondi."));
}

struct LastFieldCase {
    const char* name;
    std::array<std::string, 5> p6ToP10;
    int last;
    // A whole note line without its CRLFs; the search adds them, so an extra field at the end
    // would not match.
    std::string firstNote;
};

class LastFieldRule : public ::testing::TestWithParam<LastFieldCase> {};

TEST_P(LastFieldRule, WritesFieldsUpToTheOneBeforeTheFirstEmptyBox) {
    const LastFieldCase& c = GetParam();
    ScoreSession s;
    for (int i = 0; i < 5; ++i) s.inputs.fields[kP6 + i].valueText = c.p6ToP10[i];
    EXPECT_EQ(LastField(s.inputs), c.last);

    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    constexpr std::array<const char*, kFieldCount> kHeads{
        "; DurIni = ", "; AmpIni = ", "; FrqIni = ", "; Pan(P6) = ",
        "; P7 = ",     "; P8 = ",     "; P9 = ",     "; P10 = "};
    // A head must appear exactly when its field is within the limit, so a missing line and an
    // extra one both fail.
    for (int i = 0; i < kFieldCount; ++i) {
        EXPECT_EQ(s.output.find(std::string("\r\n") + kHeads[i]) != std::string::npos, i <= c.last)
            << kHeads[i];
    }
    EXPECT_EQ(s.output.find(" Pan =") != std::string::npos, c.last >= kP6);
    EXPECT_NE(s.output.find("\r\n" + c.firstNote + "\r\n"), std::string::npos) << s.output;
}

// Only an empty box ends the list. A space counts as filled and reads as 0, while an empty P7 cuts
// off the 8 typed in P8.
INSTANTIATE_TEST_SUITE_P(
    ScoreText, LastFieldRule,
    ::testing::Values(
        LastFieldCase{
            "P6EmptyWritesP5Whatever", {"", "7", "8", "9", "10"}, kP5, "i1  0  0.1  5000  640"},
        LastFieldCase{"OnlyP6Filled", {"0.5", "", "", "", ""}, kP6, "i1  0  0.1  5000  640  0.5"},
        LastFieldCase{"P7HoldingASpaceIsWritten",
                      {"0.5", " ", "", "", ""},
                      kP7,
                      "i1  0  0.1  5000  640  0.5  0"},
        LastFieldCase{"BoxAfterTheFirstEmptyIgnored",
                      {"0.5", "", "8", "", ""},
                      kP6,
                      "i1  0  0.1  5000  640  0.5"},
        LastFieldCase{"P10EmptyWritesP9",
                      {"0.5", "7", "8", "9", ""},
                      kP9,
                      "i1  0  0.1  5000  640  0.5  7  8  9"},
        LastFieldCase{"AllFilledWritesP10",
                      {"0.5", "7", "8", "9", "10"},
                      kP10,
                      "i1  0  0.1  5000  640  0.5  7  8  9  10"}),
    RowName{});

TEST(ScoreText, P7HoldingASpaceShowsZero) {
    ScoreSession s;
    s.inputs.fields[kP7].valueText = " ";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("\r\n; P7 = 0, Operatore ->  [=] , Fat = 1, Serie Costante\r\n"),
              std::string::npos);
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.5  0\r\n"), std::string::npos);
}

TEST(ScoreText, AllTenFieldsWrittenWithSinglesLast) {
    ScoreSession s;
    for (int i = kP7; i <= kP10; ++i) {
        s.inputs.fields[i].valueText = "1";
        ClickOperation(s, i, kAdd);
        ClickSeries(s, i, 2);  // iA: 1 + 1/3 ... holds 1.33 as double, value 7 1.04 as single
    }
    s.inputs.fields[kP10].factorText = "0.1";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("\r\n; P10 = 1, Operatore ->  [+] , Fat = 0.1, Serie  iA \r\n"),
              std::string::npos)
        << s.output;
    // P10's value 1 is a single: 1 + single(0.1) prints "1.1"; value 3 is a double carrying the
    // single factor's error.
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.5  2  2  2  1.1\r\n"), std::string::npos)
        << s.output;
    // Third note, where iA gives 0.33. P7 to P9 are 1 + 0.33 = 1.33, but P10 multiplies by the
    // single nearest 0.1, about 0.10000000149, so the sum prints as 1.03300000049174. A factor
    // held as a double would print 1.033.
    EXPECT_NE(
        s.output.find("\r\ni1  0.2  0.1  5000  640  0.5  1.33  1.33  1.33  1.03300000049174\r\n"),
        std::string::npos)
        << s.output;
    // Seventh note: iA gives 0.04, so P10 is 1 + 0.1 x 0.04 = 1.004, a single whose shorter
    // printout hides the factor's error.
    EXPECT_NE(s.output.find("\r\ni1  0.6  0.1  5000  640  0.5  1.04  1.04  1.04  1.004\r\n"),
              std::string::npos)
        << s.output;
}

TEST(ScoreText, NeverAssignedDoubleSlotsJoinAsNothing) {
    ScoreParameters parameters;
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.fields[kP7].valueText = "3";
    Result<CompileResult> result = CompileScoreText(parameters, inputs);
    ASSERT_TRUE(result);
    // P3..P7 never assigned: value 1 slots are empty, value 7 of P4..P7 singles holding 0.
    EXPECT_NE(result->text.find("\r\ni0  0          \r\n"), std::string::npos) << result->text;
    // Fields are joined by two spaces even when empty, so five empty ones make the first note's
    // ten spaces. Here only P3 is empty, which leaves four spaces before P4's 0.
    EXPECT_NE(result->text.find("\r\ni0  0    0  0  0  0\r\n"), std::string::npos) << result->text;
    EXPECT_TRUE(result->text.ends_with("\r\n;l'ultimo suono temina a 0 secondi."));
}

struct PanCase {
    const char* name;
    std::string p6Text;
    bool constant;
    bool presetsOn;
    std::string previous;
    std::string label;
};

class PanLabelDecision : public ::testing::TestWithParam<PanCase> {};

TEST_P(PanLabelDecision, FirstMatchingRuleSetsTheLabel) {
    const PanCase& c = GetParam();
    EXPECT_EQ(DecidePanLabel(c.p6Text, c.constant, c.presetsOn, c.previous), c.label);
}

// The rows fix the order of the rules. A constant P6 of exactly 0.5, 1 or 0 gives C, L or R; the
// text is compared, not the number, so 0.50 does not match. Next, presets off gives User. With
// presets on, a varying P6 of 0.3 or an empty box gives User, while 0.47 and 0.5 keep the previous
// label, even an empty one.
INSTANTIATE_TEST_SUITE_P(
    ScoreText, PanLabelDecision,
    ::testing::Values(PanCase{"CentreConstant", "0.5", true, true, "R->L", "C"},
                      PanCase{"CentreConstantPresetsOff", "0.5", true, false, "", "C"},
                      PanCase{"LeftConstant", "1", true, true, "C->R", "L"},
                      PanCase{"RightConstant", "0", true, false, "x", "R"},
                      PanCase{"OtherTextNotConstant", "0.3", false, true, "L->C", "User"},
                      PanCase{"EmptyTextNotConstant", "", false, true, "L->C", "User"},
                      PanCase{"PaddedCentreIsNotCentre", "0.50", true, false, "C", "User"},
                      PanCase{"CentreWithSpaceIsNotCentre", " 0.5", true, true, "L->C", "L->C"},
                      PanCase{"ConstantOtherTextPresetsOff", "0.3", true, false, "L->C", "User"},
                      PanCase{"PresetTextNotConstantPresetsOff", "0.47", false, false, "L->C",
                              "User"},
                      PanCase{"PresetTextKeepsPresetLabel", "0.47", false, true, "L->C", "L->C"},
                      PanCase{"CentreNotConstantKeepsLabel", "0.5", false, true, "C->R", "C->R"},
                      PanCase{"ConstantOtherTextPresetsOnKeeps", "0.3", true, true, "R->C", "R->C"},
                      PanCase{"NothingSetYetStaysEmpty", "0.5", false, true, "", ""}),
    RowName{});

TEST(ScoreText, PanLabelIsDecidedAlsoWhenP6IsNotWritten) {
    ScoreSession s;
    s.inputs.fields[kP6].valueText = "";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    // With P6 empty the last field is P5, so no line shows the label, but the compile still stores
    // it in the parameters.
    EXPECT_EQ(s.parameters.panLabel, "User");
    EXPECT_EQ(s.output.find("Pan"), std::string::npos);
}

TEST(ScoreText, PresetsOnWithoutDirectionEndsTheP6LineWithBarePan) {
    ScoreSession s;
    // Switching presets on chooses no direction, so the recorded label is still empty. The
    // operation click makes P6 vary, which keeps the C, L and R rules out.
    On(s);
    ClickOperation(s, kP6, kMultiply);
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(s.parameters.panLabel, "");
    EXPECT_NE(s.output.find(", Serie A Pan =\r\n"), std::string::npos) << s.output;
}

TEST(ScoreText, DefaultLabelsFillOnlyWhatIsMissing) {
    ScoreSession s;
    ClickOperation(s, kP4, kAdd);  // recorded " [+] ", series A not clicked
    ClickSeries(s, kP5, 3);        // recorded " irA ", operation still "="
    s.inputs.fields[kP7].valueText = "1";
    s.inputs.fields[kP7].seriesOption = std::nullopt;
    s.inputs.fields[kP7].operationOption = kMultiply;  // selected without a click: "Null o error"
    s.inputs.fields[kP8].operationOption.reset();      // no operation, series A still selected
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    const auto& f = s.parameters.fields;
    EXPECT_EQ(f[kP3].operationLabel, " [=] ");
    EXPECT_EQ(f[kP3].seriesLabel, "Costante");
    EXPECT_EQ(f[kP4].operationLabel, " [+] ");
    EXPECT_EQ(f[kP4].seriesLabel, "A");
    // With "=" the series cannot change the values, so P5 reads Costante although irA was clicked.
    EXPECT_EQ(f[kP5].seriesLabel, "Costante");
    // P7 has an operation but no series, so the error label stays. No click recorded the
    // multiplication, so its line below shows the default "=".
    EXPECT_EQ(f[kP7].seriesLabel, "Null o error");
    EXPECT_EQ(f[kP8].seriesLabel, "A");  // the compile's default covers "Null o error"
    EXPECT_EQ(f[kP10].operationLabel, " [=] ");
    EXPECT_NE(s.output.find("; AmpIni = 5000, Operatore ->  [+] , Fat = 1, Serie A\r\n"),
              std::string::npos);
    EXPECT_NE(s.output.find("; P7 = 1, Operatore ->  [=] , Fat = 1, Serie Null o error\r\n"),
              std::string::npos)
        << s.output;
}

TEST(ScoreText, CommentsRereadTheBoxesWhileValuesKeepTheAssignment) {
    ScoreSession s;
    Assegna(s);
    s.inputs.fields[kP4].factorText = "3";    // factors are read at "Assegna" only
    ClickSeries(s, kP4, 5);                   // label recorded now, values follow the old choice
    s.inputs.fields[kP3].valueText = "0.25";  // P3 was assigned at "Assegna"
    s.inputs.instrumentText = "9";            // instrument too
    Compila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("; Successione di 7 suoni, Strumento = 1\r\n"), std::string::npos);
    // The value and factor in the comments come from the boxes as they are now, so 0.25 and 3
    // appear beside notes that still last 0.1 at 5000.
    EXPECT_NE(s.output.find("; DurIni = 0.25, Operatore ->  [=] , Fat = 1, Serie Costante\r\n"),
              std::string::npos);
    // Here rB is shown despite the "=" because it was clicked after Assegna; clicked before it, a
    // series gives way to Costante, as for P5 in the test above.
    EXPECT_NE(s.output.find("; AmpIni = 5000, Operatore ->  [=] , Fat = 3, Serie  rB \r\n"),
              std::string::npos);
    EXPECT_NE(s.output.find("\r\ni1  0.1  0.1  5000  640  0.5\r\n"), std::string::npos);
}

TEST(ScoreText, InstrumentTextBecomesEveryNotesPrefix) {
    ScoreSession s;
    s.inputs.instrumentText = "2.5";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("; Successione di 7 suoni, Strumento = 2.5\r\n"), std::string::npos);
    EXPECT_NE(s.output.find("\r\ni2.5  0.6  0.1  "), std::string::npos);
}

TEST(ScoreText, EachCompileReplacesThePassage) {
    ScoreSession s;
    AssegnaCompila(s);
    const std::string first = s.output;
    AssegnaCompila(s);
    // Equal texts show that nothing carries over: neither the old lines nor a start moved on by
    // the first compile's running sum.
    EXPECT_EQ(s.output, first);
    EXPECT_FALSE(s.output.ends_with("\n"));
}

TEST(ScoreText, StartTimeBeyondTheDoubleRangeFails) {
    ScoreSession s;
    // Each number alone fits a double, whose limit is about 1.8E308, so Assegna accepts both; the
    // first sum, 1E308 + 1E308, does not fit.
    s.inputs.startText = "1E308";
    s.inputs.fields[kP3].valueText = "1E308";
    Assegna(s);
    ASSERT_FALSE(s.refusal);
    Compila(s);
    ASSERT_TRUE(s.refusal);
    EXPECT_EQ(*s.refusal, (Overflow{"Att. Iniz.", "1E+308 più le durate dell'ultimo \"Assegna\"",
                                    OverflowSource::Computed}));
    EXPECT_EQ(s.output, "");

    s.inputs.chordMode = true;  // a chord needs only t1 + the first and seventh durations
    s.inputs.fields[kP3].valueText = "1E307";
    Assegna(s);
    Compila(s);
    EXPECT_FALSE(s.refusal);
    EXPECT_TRUE(s.output.ends_with("temina a 1.1E+308 secondi.")) << s.output;
}

class CompileOverflow : public ::testing::TestWithParam<testing::OverflowCase> {};

// Each row types its number after the last Assegna, so Compila is the press that meets it. A
// refused compile must leave parameters and output alone, including labels it would otherwise have
// changed.
TEST_P(CompileOverflow, FailsWholeAndKeepsNothing) {
    const testing::OverflowCase& c = GetParam();
    ScoreSession s = SeriesAndPresetSession();
    s.inputs.fields[kP7].valueText = "1";
    s.inputs.fields[kP8].valueText = "1";
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    // Assegna empties the output, so the empty text at the end means the failed compile wrote
    // none.
    Assegna(s);
    TypeInto(s, c);
    s.inputs.fields[kP6].valueText = "0.3";  // the pan label would change to "User"
    ClickSeries(s, kP3, 0);                  // the default label would change to "A"
    // Taken after the clicks, since a click itself records labels in the parameters; a later
    // difference would be the compile's.
    const ScoreParameters clicked = s.parameters;
    Compila(s);
    ASSERT_TRUE(s.refusal);
    EXPECT_EQ(*s.refusal, c.expected);
    EXPECT_EQ(s.parameters, clicked);
    EXPECT_EQ(s.output, "");
}

// A typed text that is itself out of range is quoted unchanged, even 1e999 with its small e. P10's
// 1E39 fits a double but not a single, whose limit is about 3.4E38, so the stored value fails
// instead: it is printed anew as 1E+39 and marked Computed. P3 and P5 were already assigned and
// fail when reread for the comments.
INSTANTIATE_TEST_SUITE_P(
    ScoreText, CompileOverflow,
    ::testing::Values(OverflowCase{"StartBox", Box::Start, 0, "1E400", {"Att. Iniz.", "1E400"}},
                      OverflowCase{"P8ValueBox", Box::Value, kP8, "-2E308", {"P8", "-2E308"}},
                      OverflowCase{"P10ValueToSingle",
                                   Box::Value,
                                   kP10,
                                   "1E39",
                                   {"P10", "1E+39", OverflowSource::Computed}},
                      OverflowCase{"P3ValueReread", Box::Value, kP3, "1e999", {"P3", "1e999"}},
                      OverflowCase{
                          "P5FactorReread", Box::Factor, kP5, "9E9999", {"Fat P5", "9E9999"}}),
    RowName{});

}  // namespace
}  // namespace tivarno
