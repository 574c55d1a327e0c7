// SPDX-License-Identifier: GPL-3.0-or-later
#include "score/pan_preset.hpp"

#include <gtest/gtest.h>

#include "core/numeric_text.hpp"
#include "tests/score/score_steps.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::AsDoubles;
using namespace testing;
using Seven = std::array<double, kNoteCount>;

// Checks the pan presets from the button press to the stored P6 values. A direction or "Off" fills
// the P6 boxes, selects an operation and a series, and sets the pan label, but the values change
// only at the next "Assegna", and "Compila" writes them into the passage. The session must be
// switched on before a direction or "Off" has an effect. Some tests drive a whole session through
// these clicks, others call the preset functions directly on a set of pan inputs to see the option
// clicks they return.
struct PresetCase {
    const char* name;
    PanPreset preset;
    std::string p6Text;
    int operation;
    std::string factorText;
    int series;
    std::string panLabel;
    Seven values;
};

class PanPresetRows : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PanPresetRows, FillP6AndGiveItsValuesAtAssegna) {
    const PresetCase& c = GetParam();
    ScoreSession s;
    On(s);
    // Centre is reached through "Off", not through a direction button. LeftToRight changes the P6
    // text, the operation and the series first, so the row proves that "Off" puts all three back.
    if (c.preset == PanPreset::Centre) {
        Preset(s, PanPreset::LeftToRight);  // leave the start state first
        Off(s);
    } else {
        Preset(s, c.preset);
    }
    const FieldInputs& p6 = s.inputs.fields[kP6];
    EXPECT_EQ(p6.valueText, c.p6Text);
    EXPECT_EQ(p6.operationOption, c.operation);
    EXPECT_EQ(p6.factorText, c.factorText);
    EXPECT_EQ(p6.seriesOption, c.series);
    EXPECT_EQ(s.parameters.panLabel, c.panLabel);
    // The labels are checked before "Assegna" because the preset itself records them along with
    // the selected options.
    EXPECT_EQ(s.parameters.fields[kP6].operationLabel, kOperationLabels[c.operation]);
    EXPECT_EQ(s.parameters.fields[kP6].seriesLabel, kSeriesLabels[c.series]);

    // Until this click the preset has only changed boxes and labels; the seven values are computed
    // here from the text, operation, factor and series.
    Assegna(s);
    ASSERT_FALSE(s.refusal);
    const FieldValues& v = s.parameters.fields[kP6].values;
    for (int k = 0; k < kNoteCount; ++k) {
        SCOPED_TRACE("value " + std::to_string(k + 1));
        // Value 7 of P6 sits in a single slot and the first six in double slots, so the expected
        // number must be narrowed and formatted the same way. Comparing text also ignores
        // differences in the last binary digits, which a sum such as 0.47 + 0.025 * 21 can leave.
        const std::string text =
            k < 6 ? FormatDouble(c.values[k]) : FormatSingle(static_cast<float>(c.values[k]));
        EXPECT_EQ(FormatValue(v.entries[k]), text);
    }
}

// Operation 2 adds factor times series to the P6 value and operation 1 multiplies all three.
// LeftToCentre starts at 0.47 + 0.025 * 21 = 0.995 and ends at 0.47 + 0.025 * 1 = 0.495.
// CentreToRight takes the LeftToRight values times 0.5, so its third value is 1 * 0.5 * 0.33 =
// 0.165. Series 3 is series 2 reversed, which is why each pair of opposite directions using them
// mirrors its values.
INSTANTIATE_TEST_SUITE_P(
    PanPreset, PanPresetRows,
    ::testing::Values(PresetCase{"LeftToCentre",
                                 PanPreset::LeftToCentre,
                                 "0.47",
                                 2,
                                 "0.025",
                                 1,
                                 "L->C",
                                 {0.995, 0.795, 0.67, 0.595, 0.545, 0.52, 0.495}},
                      PresetCase{"CentreToLeft",
                                 PanPreset::CentreToLeft,
                                 "0.47",
                                 2,
                                 "0.025",
                                 5,
                                 "C->L",
                                 {0.67, 0.795, 0.87, 0.92, 0.945, 0.97, 0.995}},
                      PresetCase{"CentreToRight",
                                 PanPreset::CentreToRight,
                                 "1",
                                 1,
                                 "0.5",
                                 2,
                                 "C->R",
                                 {0.5, 0.25, 0.165, 0.125, 0.06, 0.035, 0.02}},
                      PresetCase{"RightToCentre",
                                 PanPreset::RightToCentre,
                                 "1",
                                 1,
                                 "0.5",
                                 3,
                                 "R->C",
                                 {0.02, 0.035, 0.06, 0.125, 0.165, 0.25, 0.5}},
                      PresetCase{"LeftToRight",
                                 PanPreset::LeftToRight,
                                 "0",
                                 2,
                                 "1",
                                 2,
                                 "L->R",
                                 {1, 0.5, 0.33, 0.25, 0.12, 0.07, 0.04}},
                      PresetCase{"RightToLeft",
                                 PanPreset::RightToLeft,
                                 "0",
                                 2,
                                 "1",
                                 3,
                                 "R->L",
                                 {0.04, 0.07, 0.12, 0.25, 0.33, 0.5, 1}},
                      PresetCase{"CentreByOff",
                                 PanPreset::Centre,
                                 "0.5",
                                 0,
                                 "1",
                                 0,
                                 " C ",
                                 {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}}),
    RowName{});

TEST(PanPreset, TableNamesEachButtonAndCaption) {
    const std::array<std::pair<const char*, const char*>, kDirectionCount + 1> expected{{
        {"CmLC", "L----->C"},
        {"CmCL", "L<-----C"},
        {"CmCR", "C----->R"},
        {"CmRC", "C<-----R"},
        {"CmLR", "L---------------------------->R"},
        {"CmRL", "L<----------------------------R"},
        {"CmOff", "Off"},
    }};
    // The loop runs one past the directions to take in the "Off" entry. Each entry must sit at the
    // index equal to its enumerator, since an index is also cast to a PanPreset when the direction
    // buttons are checked.
    for (int i = 0; i <= kDirectionCount; ++i) {
        EXPECT_EQ(kPanPresets[i].preset, static_cast<PanPreset>(i));
        EXPECT_EQ(kPanPresets[i].button, expected[i].first);
        EXPECT_EQ(kPanPresets[i].caption, expected[i].second);
    }
}

// Follows one session through on, a chosen direction and off, comparing the complete button set at
// each stage. The enabled flag matters as much as the colour: exactly one of "On" and "Off" can be
// pressed at a time, and the directions only while the presets are on.
TEST(PanPreset, ButtonStatesFollowTheSwitch) {
    const PanButtons off = PanButtonsOff();
    EXPECT_EQ(off.on, (ButtonState{true, kGreen}));
    EXPECT_EQ(off.off, (ButtonState{false, kLightRed}));
    for (const ButtonState& d : off.directions) EXPECT_EQ(d, (ButtonState{false, kLightGrey}));

    ScoreSession s;
    const PanButtons on = On(s);
    EXPECT_TRUE(s.parameters.presetsOn);
    EXPECT_EQ(on.on, (ButtonState{false, kLightGreen}));
    EXPECT_EQ(on.off, (ButtonState{true, kRed}));
    for (const ButtonState& d : on.directions) EXPECT_EQ(d, (ButtonState{true, kDarkGreen}));

    const PanButtons chosen = Preset(s, PanPreset::RightToCentre);
    EXPECT_EQ(chosen.on, on.on);
    EXPECT_EQ(chosen.off, on.off);
    for (int i = 0; i < kDirectionCount; ++i) {
        SCOPED_TRACE(kPanPresets[i].button);
        // Choosing a direction changes just its own colour. All six stay enabled, so another
        // direction can be picked without going through "Off".
        const bool isChosen = static_cast<PanPreset>(i) == PanPreset::RightToCentre;
        EXPECT_EQ(chosen.directions[i], (ButtonState{true, isChosen ? kGreen : kDarkGreen}));
    }

    // Switching off must forget the chosen direction, so the result equals the set obtained before
    // anything was pressed.
    EXPECT_EQ(Off(s), off);
    EXPECT_FALSE(s.parameters.presetsOn);
}

// Red is the lowest byte, green the middle one and blue the highest. Light red is therefore 255 +
// 192 * 256 + 192 * 65536 = 12632319, and dark green is 128 * 256 = 32768. Swapping red and blue
// would leave the greens and the grey unchanged, so the two reds are what catch it.
TEST(PanPreset, ColoursMatchTheirTwentyFourBitValues) {
    EXPECT_EQ(ToBgr(kGreen), 65280);
    EXPECT_EQ(ToBgr(kLightRed), 12632319);
    EXPECT_EQ(ToBgr(kLightGrey), 12632256);
    EXPECT_EQ(ToBgr(kRed), 8421631);
    EXPECT_EQ(ToBgr(kLightGreen), 12648384);
    EXPECT_EQ(ToBgr(kDarkGreen), 32768);
}

TEST(PanPreset, OnChangesNeitherP6NorTheLabel) {
    ScoreSession s;
    s.inputs.fields[kP6].valueText = "0.2";
    s.parameters.panLabel = "User";
    // Both click entries must be empty: switching on selects no operation or series, and text
    // typed by the user stays along with its "User" label.
    const PanOutcome outcome = SwitchPresetsOn(Pan(s));
    EXPECT_EQ(outcome.inputs.p6Text, "0.2");
    EXPECT_EQ(outcome.inputs.panLabel, "User");
    EXPECT_FALSE(outcome.clicks[0]);
    EXPECT_FALSE(outcome.clicks[1]);
}

// The order of the returned clicks is part of the result. A direction selects the operation before
// the series, while "Off" goes back to series 0 before operation 0, so a caller that replays them
// in sequence sees opposite orders.
TEST(PanPreset, SelectionsAreMadeInTheActionsOrder) {
    const PanInputs start{"0.5", "1", 0, 0, "", true};
    const PanOutcome direction = ApplyPanPreset(start, PanPreset::CentreToLeft);
    EXPECT_EQ(direction.clicks[0], (OptionClick{OptionGroupOfP6::Operation, 2}));
    EXPECT_EQ(direction.clicks[1], (OptionClick{OptionGroupOfP6::Series, 5}));
    const PanOutcome off = SwitchPresetsOff(direction.inputs);
    EXPECT_EQ(off.clicks[0], (OptionClick{OptionGroupOfP6::Series, 0}));
    EXPECT_EQ(off.clicks[1], (OptionClick{OptionGroupOfP6::Operation, 0}));
}

TEST(PanPreset, PressingADirectionTwiceEqualsOnce) {
    ScoreSession s;
    On(s);
    const PanButtons once = Preset(s, PanPreset::CentreToRight);
    const PanInputs afterOnce = Pan(s);
    // The second press must return the same buttons and leave the same pan inputs; nothing
    // accumulates or toggles.
    EXPECT_EQ(Preset(s, PanPreset::CentreToRight), once);
    EXPECT_EQ(Pan(s), afterOnce);
}

// Shows the gap between what the boxes say and what was assigned. "Compila" takes its comment line
// from the current preset but its notes from the values stored by the earlier "Assegna".
TEST(PanPreset, PresetAfterAssegnaChangesLabelsButNotValues) {
    ScoreSession s;
    Assegna(s);
    On(s);
    Preset(s, PanPreset::RightToCentre);
    Compila(s);
    ASSERT_FALSE(s.refusal);
    EXPECT_NE(s.output.find("; Pan(P6) = 1, Operatore ->  [X] , Fat = 0.5, Serie  irA  Pan =R->C"),
              std::string::npos)
        << s.output;
    // The last number of the note is still the 0.5 assigned before the preset was pressed.
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.5\r\n"), std::string::npos);

    // A new "Assegna" brings the preset into the values: the first becomes 1 * 0.5 * 0.04 = 0.02.
    AssegnaCompila(s);
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.02\r\n"), std::string::npos);
}

TEST(PanPreset, OffLabelsTheNextPassageC) {
    ScoreSession s;
    On(s);
    Preset(s, PanPreset::LeftToRight);
    Off(s);
    // "Off" leaves the label padded with spaces; after the next passage it is the bare letter, and
    // the comment line carries that form.
    EXPECT_EQ(s.parameters.panLabel, " C ");
    AssegnaCompila(s);
    EXPECT_EQ(s.parameters.panLabel, "C");
    EXPECT_NE(s.output.find(" Pan =C\r\n"), std::string::npos);
}

TEST(PanPreset, EditedPanTextTurnsUserUntilTheNextPreset) {
    ScoreSession s;
    On(s);
    Preset(s, PanPreset::LeftToCentre);
    s.inputs.fields[kP6].valueText = "0.3";
    AssegnaCompila(s);
    EXPECT_EQ(s.parameters.panLabel, "User");
    // Typing the preset's own 0.47 back does not restore its label. Once the label is "User",
    // matching text is not enough, and in this sequence the direction has to be pressed again.
    s.inputs.fields[kP6].valueText = "0.47";
    AssegnaCompila(s);
    EXPECT_EQ(s.parameters.panLabel, "User");
    Preset(s, PanPreset::LeftToCentre);
    AssegnaCompila(s);
    EXPECT_EQ(s.parameters.panLabel, "L->C");
}

}  // namespace
}  // namespace tivarno
