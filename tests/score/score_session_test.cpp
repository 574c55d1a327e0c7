// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's rules as its session holds them: the working buttons through every kind of
// click, what a click does to the output box, and the boxes a refused click names.
#include "score/score_session.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/score/score_steps.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using namespace testing;

using Step = std::function<void(ScoreSession&)>;

// Drives a session through typed text and clicks, then checks which working button is enabled,
// what was refused and what the output box holds. "Assegna" computes and stores values from the
// boxes and hands over to "Compila", which writes the passage and hands back. A refusal moves the
// buttons according to its cause: a bad box read by "Compila" leaves it enabled, while an overflow
// in stored values needs "Assegna" again. The table covers these routes as lists of steps run on a
// fresh session, and the later tests follow longer sequences and the pan and option buttons.
Step Type(int field, std::string value) {
    return [field, value](ScoreSession& s) { s.inputs.fields[field].valueText = value; };
}
// The captures are copies, because the returned step runs long after the arguments have gone.
Step TypeFactor(int field, std::string factor) {
    return [field, factor](ScoreSession& s) { s.inputs.fields[field].factorText = factor; };
}
Step TypeStart(std::string start) {
    return [start](ScoreSession& s) { s.inputs.startText = start; };
}
const Step kAssegna = [](ScoreSession& s) { Assegna(s); };
const Step kCompila = [](ScoreSession& s) { Compila(s); };
// Chord mode is an input, not a click, so it leaves the working buttons alone and must be set
// before the passage is compiled.
const Step kChord = [](ScoreSession& s) { s.inputs.chordMode = true; };
const Step kOn = [](ScoreSession& s) { On(s); };

constexpr OverflowSource kComputed = OverflowSource::Computed;

// The durations of the last "Assegna" from P3 `assigned` (and its factor) sum beyond the range.
Overflow DurationsOf(const std::string& assigned) {
    // The name refers to the last "Assegna" because the P3 box may hold something else by now. The
    // number is the formatted one, so a typed 1e308 is expected as 1E+308.
    return {"P3 dell'ultimo \"Assegna\"", assigned + " (somma delle durate)", kComputed};
}

// The start time `start` with the durations of the last "Assegna" goes beyond the range.
Overflow TimesFrom(const std::string& start) {
    // Used when the durations alone are in range but adding the start is not, so the refusal names
    // the start box.
    return {"Att. Iniz.", start + " più le durate dell'ultimo \"Assegna\"", kComputed};
}

// One row: the steps in order, then the buttons and the refusal expected after the last of them.
// An Overflow given without a source stands for a box whose own text is out of range, quoted
// exactly as typed.
struct WorkCase {
    const char* name;
    std::vector<Step> steps;
    WorkButtons work;
    std::optional<Overflow> refusal;
};

class WorkButtonsAfter : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkButtonsAfter, Clicks) {
    const WorkCase& c = GetParam();
    ScoreSession s;
    for (const Step& step : c.steps) step(s);
    EXPECT_EQ(s.work, c.work);
    EXPECT_EQ(s.refusal, c.refusal);
}

// A double ends near 1.8e308, and P3 is all double slots, so 1e308 passes "Assegna" and fails only
// when durations are added. Seven notes of 3e307 in succession last 2.1e308 and are refused, while
// as a chord they start together and end at 3e307. A start of 1.75e308 plus one duration of 1e307
// already gives 1.85e308, though the durations alone total only 7e307. P4 has a single slot, so
// 1e39, or 1e30 with factor 1e10, is refused at "Assegna".
INSTANTIATE_TEST_SUITE_P(
    ScoreSession, WorkButtonsAfter,
    ::testing::Values(
        WorkCase{"Start", {}, kReadyToAssign, std::nullopt},
        WorkCase{"Assegna", {kAssegna}, kReadyToCompile, std::nullopt},
        WorkCase{"AssegnaCompila", {kAssegna, kCompila}, kReadyToAssign, std::nullopt},
        WorkCase{"CompilaWhileDisabledDoesNothing", {kCompila}, kReadyToAssign, std::nullopt},
        WorkCase{
            "AssegnaWhileDisabledDoesNothing", {kAssegna, kAssegna}, kReadyToCompile, std::nullopt},
        WorkCase{"RefusedAssegnaKeepsTheButtons",
                 {Type(kP4, "1E400"), kAssegna},
                 kReadyToAssign,
                 Overflow{"P4", "1E400"}},
        // A value beyond a single slot names the factor that took it there.
        WorkCase{"SingleSlotNamesTheFactor",
                 {Type(kP4, "1e30"), TypeFactor(kP4, "1e10"), kAssegna},
                 kReadyToAssign,
                 Overflow{"P4", "1e30, Fat P4 = 10000000000", kComputed}},
        WorkCase{"SingleSlotWithFactorOneNamesTheValue",
                 {Type(kP4, "1e39"), kAssegna},
                 kReadyToAssign,
                 Overflow{"P4", "1E+39", kComputed}},
        // A box read by "Compila" itself: corrected, the same "Compila" goes through.
        WorkCase{"RefusedValueBoxKeepsCompila",
                 {kAssegna, Type(kP8, "1E400"), kCompila},
                 kReadyToCompile,
                 Overflow{"P8", "1E400"}},
        WorkCase{"RefusedStartBoxKeepsCompila",
                 {kAssegna, TypeStart("1E400"), kCompila},
                 kReadyToCompile,
                 Overflow{"Att. Iniz.", "1E400"}},
        WorkCase{"RefusedFactorCommentKeepsCompila",
                 {kAssegna, TypeFactor(kP5, "1E400"), kCompila},
                 kReadyToCompile,
                 Overflow{"Fat P5", "1E400"}},
        // Values computed from what "Assegna" stored: only "Assegna" computes them again.
        WorkCase{"DurationsBeyondTheRangeHandBack",
                 {Type(kP3, "1e308"), kAssegna, kCompila},
                 kReadyToAssign,
                 DurationsOf("1E+308")},
        // Decided by what overflowed, not by what the box named holds by the time of "Compila".
        WorkCase{"DurationsHandBackWhenTheBoxNowHoldsANumberBeyondTheRange",
                 {Type(kP3, "1e308"), kAssegna, Type(kP3, "1e400"), kCompila},
                 kReadyToAssign,
                 DurationsOf("1E+308")},
        WorkCase{"BoxBeyondTheRangeReadByCompilaAfterAnAssignedNumber",
                 {kAssegna, Type(kP3, "1e400"), kCompila},
                 kReadyToCompile,
                 Overflow{"P3", "1e400"}},
        WorkCase{"DurationsTypedAsWrittenHandBack",
                 {Type(kP3, "1E+308"), kAssegna, kCompila},
                 kReadyToAssign,
                 DurationsOf("1E+308")},
        WorkCase{"DurationFactorIsNamed",
                 {Type(kP3, "1"), TypeFactor(kP3, "1e308"), kAssegna, kCompila},
                 kReadyToAssign,
                 DurationsOf("1, Fat P3 = 1E+308")},
        WorkCase{"StartAndDurationsTogetherNameTheStart",
                 {Type(kP3, "1e307"), TypeStart("1.75e308"), kAssegna, kCompila},
                 kReadyToAssign,
                 TimesFrom("1.75E+308")},
        WorkCase{"FactorOfP8HandsBack",
                 {Type(kP8, "10"), TypeFactor(kP8, "1e308"), kAssegna, kCompila},
                 kReadyToAssign,
                 Overflow{"P8", "10, Fat P8 = 1E+308", kComputed}},
        WorkCase{"ChordWritesOnlyInRangeTimes",
                 {Type(kP3, "3e307"), kChord, kAssegna, kCompila},
                 kReadyToAssign,
                 std::nullopt},
        WorkCase{"SuccessionOfTheSameDurationsHandsBack",
                 {Type(kP3, "3e307"), kAssegna, kCompila},
                 kReadyToAssign,
                 DurationsOf("3E+307")},
        WorkCase{"ChordEndBeyondTheRange",
                 {Type(kP3, "1e308"), TypeStart("1e308"), kChord, kAssegna, kCompila},
                 kReadyToAssign,
                 TimesFrom("1E+308")},
        WorkCase{"PresetsLeaveTheButtons", {kAssegna, kOn}, kReadyToCompile, std::nullopt}),
    RowName{});

// The hand-back leaves "Assegna" enabled, so the correction can be assigned at once. Matching the
// fixture of the start state shows that nothing of the failed attempt stays behind.
TEST(ScoreSession, CorrectedAfterAHandBackTheNextPassageIsWritten) {
    ScoreSession s;
    s.inputs.fields[kP3].valueText = "1e308";
    AssegnaCompila(s);
    ASSERT_TRUE(s.refusal);
    s.inputs.fields[kP3].valueText = "0.1";
    AssegnaCompila(s);
    EXPECT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("succession_at_start.txt"));
}

// Both orders of an assigned number that overflows its sums and a box beyond the range: each
// refusal hands back to the button that mends it, and the corrected box then gives the passage.
TEST(ScoreSession, OverflowingDurationsThenABoxBeyondTheRangeNeedOneAssegna) {
    ScoreSession s;
    s.inputs.fields[kP3].valueText = "1e308";
    Assegna(s);
    // This edit comes after "Assegna", so the stored durations are still those of 1e308. Both
    // faults now exist together, and the refusal must report the stored durations, not the box.
    s.inputs.fields[kP3].valueText = "1e400";
    Compila(s);
    ASSERT_EQ(s.refusal, DurationsOf("1E+308"));
    EXPECT_EQ(OverflowMessage(*s.refusal),
              "Numero fuori dall'intervallo ammesso: P3 dell'ultimo \"Assegna\" = 1E+308 (somma "
              "delle durate)");
    // A single correction mends both faults, since the new "Assegna" replaces the durations and
    // the box is in range again.
    s.inputs.fields[kP3].valueText = "0.1";
    AssegnaCompila(s);
    EXPECT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("succession_at_start.txt"));
}

TEST(ScoreSession, ABoxBeyondTheRangeThenOverflowingDurationsNeedOneAssegna) {
    ScoreSession s;
    Assegna(s);
    s.inputs.fields[kP3].valueText = "1e400";
    Compila(s);
    ASSERT_EQ(s.refusal, (Overflow{"P3", "1e400"}));
    // The assigned durations are sound, so only the box needs correcting and "Compila" can be
    // pressed again without a new "Assegna".
    EXPECT_EQ(s.work, kReadyToCompile);
    s.inputs.fields[kP3].valueText = "1e308";
    Compila(s);  // the durations are still those of 0.1: the passage is written
    ASSERT_FALSE(s.refusal);
    // Only this click stores the durations of 1e308; the "Compila" after it then meets the
    // overflow that the previous one did not.
    Assegna(s);
    Compila(s);
    ASSERT_EQ(s.refusal, DurationsOf("1E+308"));
    EXPECT_EQ(s.work, kReadyToAssign);
    s.inputs.fields[kP3].valueText = "0.1";
    AssegnaCompila(s);
    EXPECT_FALSE(s.refusal);
    EXPECT_EQ(s.output, ReadFixture("succession_at_start.txt"));
}

// All seven notes begin at 0, so the end is the longest duration, 3e307, and not their sum, which
// would be out of range.
TEST(ScoreSession, AChordOfHugeDurationsEndsWithItsLongestNote) {
    ScoreSession s;
    s.inputs.fields[kP3].valueText = "3e307";
    s.inputs.chordMode = true;
    AssegnaCompila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("\r\ni1  0  3E+307  5000  640  0.5\r\n"), std::string::npos);
    EXPECT_TRUE(s.output.ends_with(";l'ultimo suono temina a 3E+307 secondi.")) << s.output;
}

// The flag describes the latest click only, so it drops back to false at the next click that
// leaves the output alone, even though the passage is still there.
TEST(ScoreSession, OnlyAssegnaAndCompilaReplaceTheOutput) {
    ScoreSession s;
    EXPECT_FALSE(s.outputReplaced);
    AssegnaCompila(s);
    ASSERT_TRUE(s.outputReplaced);
    const std::string passage = s.output;
    EXPECT_FALSE(passage.empty());

    On(s);
    EXPECT_FALSE(s.outputReplaced);
    Preset(s, PanPreset::LeftToCentre);
    EXPECT_FALSE(s.outputReplaced);
    ClickSeries(s, kP5, 2);
    EXPECT_FALSE(s.outputReplaced);
    EXPECT_EQ(s.output, passage);

    s.inputs.fields[kP4].valueText = "1E400";
    Assegna(s);
    EXPECT_FALSE(s.outputReplaced);  // refused: a user's edits of the box stay
    EXPECT_EQ(s.output, passage);

    s.inputs.fields[kP4].valueText = "1";
    // A successful "Assegna" counts as a replacement too: it empties the box, so an old passage is
    // not left beside newly assigned values.
    Assegna(s);
    EXPECT_TRUE(s.outputReplaced);
    EXPECT_EQ(s.output, "");
}

TEST(ScoreSession, ARefusedClickKeepsTheParameters) {
    ScoreSession s;
    AssegnaCompila(s);
    // This second "Assegna" enables "Compila" again and empties the output, so the refused click
    // below really runs and any text it wrote would show.
    Assegna(s);
    const ScoreParameters before = s.parameters;
    s.inputs.fields[kP3].valueText = "1e308";  // read at the next "Assegna" only
    s.inputs.fields[kP9].valueText = "1E400";
    Compila(s);
    ASSERT_TRUE(s.refusal);
    // P9 causes the refusal. Comparing the whole parameter set also catches a "Compila" that
    // recorded some of the changed boxes before it reached the bad one.
    EXPECT_EQ(s.parameters, before);
    EXPECT_EQ(s.output, "");
}

TEST(ScoreSession, OnLeavesThePanBoxesAsTyped) {
    ScoreSession s;
    // The text begins with the three bytes of a UTF-8 byte order mark. The literal is split
    // because a hex escape takes in every hex digit that follows, so a 5 written directly after BF
    // would become part of the escape.
    s.inputs.fields[kP6].valueText =
        "\xEF\xBB\xBF"
        "5";
    s.inputs.fields[kP6].factorText =
        "\xEF\xBB\xBF"
        "2";
    const ScoreInputs typed = s.inputs;
    On(s);
    EXPECT_EQ(s.inputs, typed);
    // No direction is chosen yet, so the buttons are those of the switched-on state without a
    // highlighted preset.
    EXPECT_EQ(s.pan, PanButtonsOn(std::nullopt));
}

TEST(ScoreSession, DisabledPanButtonsDoNothing) {
    ScoreSession s;
    // Comparing against a copy of the whole session covers inputs, parameters, buttons and output
    // at once, so a disabled button cannot change any of them unnoticed.
    const ScoreSession start = s;
    Preset(s, PanPreset::RightToLeft);  // directions are disabled until "On"
    EXPECT_EQ(s, start);
    Off(s);  // so is "Off"
    EXPECT_EQ(s, start);
    On(s);
    const ScoreSession on = s;
    // "On" is itself disabled once pressed, so a second press must leave the session as it was.
    On(s);
    EXPECT_EQ(s, on);
}

// A click updates two places, the selected option in the inputs and its label in the parameters,
// and these must stay in step.
TEST(ScoreSession, OptionClicksSelectAndRecord) {
    ScoreSession s;
    ClickOperation(s, kP7, 2);
    ClickSeries(s, kP7, 6);
    EXPECT_EQ(s.inputs.fields[kP7].operationOption, 2);
    EXPECT_EQ(s.inputs.fields[kP7].seriesOption, 6);
    EXPECT_EQ(s.parameters.fields[kP7].operationLabel, " [+] ");
    EXPECT_EQ(s.parameters.fields[kP7].seriesLabel, " iB ");
    const ScoreSession before = s;
    // An index beyond the series options is ignored as a whole: neither the selection nor the
    // label moves, and no other part of the session changes.
    ClickSeries(s, kP7, 8);  // outside the group
    EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace tivarno
