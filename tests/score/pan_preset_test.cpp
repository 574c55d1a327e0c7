#include "score/pan_preset.hpp"

#include <gtest/gtest.h>

#include "core/numeric_text.hpp"
#include "tests/score/session.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using testing::AsDoubles;
using testing::Session;
using Seven = std::array<double, kNoteCount>;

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
    Session s;
    s.On();
    if (c.preset == PanPreset::Centre) {
        s.Preset(PanPreset::LeftToRight);  // leave the start state first
        s.Off();
    } else {
        s.Preset(c.preset);
    }
    const FieldInputs& p6 = s.Field(kP6);
    EXPECT_EQ(p6.valueText, c.p6Text);
    EXPECT_EQ(p6.operationOption, c.operation);
    EXPECT_EQ(p6.factorText, c.factorText);
    EXPECT_EQ(p6.seriesOption, c.series);
    EXPECT_EQ(s.parameters.panLabel, c.panLabel);
    EXPECT_EQ(s.parameters.fields[kP6].operationLabel, kOperationLabels[c.operation]);
    EXPECT_EQ(s.parameters.fields[kP6].seriesLabel, kSeriesLabels[c.series]);

    s.Assegna();
    ASSERT_FALSE(s.failure);
    const FieldValues& v = s.parameters.fields[kP6].values;
    for (int k = 0; k < kNoteCount; ++k) {
        SCOPED_TRACE("value " + std::to_string(k + 1));
        const std::string text =
            k < 6 ? FormatDouble(c.values[k]) : FormatSingle(static_cast<float>(c.values[k]));
        EXPECT_EQ(FormatValue(v.entries[k]), text);
    }
}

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
    for (int i = 0; i <= kDirectionCount; ++i) {
        EXPECT_EQ(kPanPresets[i].preset, static_cast<PanPreset>(i));
        EXPECT_EQ(kPanPresets[i].button, expected[i].first);
        EXPECT_EQ(kPanPresets[i].caption, expected[i].second);
    }
}

TEST(PanPreset, ButtonStatesFollowTheSwitch) {
    const PanButtons off = PanButtonsOff();
    EXPECT_EQ(off.on, (ButtonState{true, kGreen}));
    EXPECT_EQ(off.off, (ButtonState{false, kLightRed}));
    for (const ButtonState& d : off.directions) EXPECT_EQ(d, (ButtonState{false, kLightGrey}));

    Session s;
    const PanButtons on = s.On();
    EXPECT_TRUE(s.parameters.presetsOn);
    EXPECT_EQ(on.on, (ButtonState{false, kLightGreen}));
    EXPECT_EQ(on.off, (ButtonState{true, kRed}));
    for (const ButtonState& d : on.directions) EXPECT_EQ(d, (ButtonState{true, kDarkGreen}));

    const PanButtons chosen = s.Preset(PanPreset::RightToCentre);
    EXPECT_EQ(chosen.on, on.on);
    EXPECT_EQ(chosen.off, on.off);
    for (int i = 0; i < kDirectionCount; ++i) {
        SCOPED_TRACE(kPanPresets[i].button);
        const bool isChosen = static_cast<PanPreset>(i) == PanPreset::RightToCentre;
        EXPECT_EQ(chosen.directions[i], (ButtonState{true, isChosen ? kGreen : kDarkGreen}));
    }

    EXPECT_EQ(s.Off(), off);
    EXPECT_FALSE(s.parameters.presetsOn);
}

TEST(PanPreset, ColoursMatchTheirTwentyFourBitValues) {
    EXPECT_EQ(ToBgr(kGreen), 65280);
    EXPECT_EQ(ToBgr(kLightRed), 12632319);
    EXPECT_EQ(ToBgr(kLightGrey), 12632256);
    EXPECT_EQ(ToBgr(kRed), 8421631);
    EXPECT_EQ(ToBgr(kLightGreen), 12648384);
    EXPECT_EQ(ToBgr(kDarkGreen), 32768);
}

TEST(PanPreset, OnChangesNeitherP6NorTheLabel) {
    Session s;
    s.Field(kP6).valueText = "0.2";
    s.parameters.panLabel = "User";
    const PanOutcome outcome = SwitchPresetsOn(s.Pan());
    EXPECT_EQ(outcome.inputs.p6Text, "0.2");
    EXPECT_EQ(outcome.inputs.panLabel, "User");
    EXPECT_FALSE(outcome.clicks[0]);
    EXPECT_FALSE(outcome.clicks[1]);
}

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
    Session s;
    s.On();
    const PanButtons once = s.Preset(PanPreset::CentreToRight);
    const PanInputs afterOnce = s.Pan();
    EXPECT_EQ(s.Preset(PanPreset::CentreToRight), once);
    EXPECT_EQ(s.Pan(), afterOnce);
}

TEST(PanPreset, PresetAfterAssegnaChangesLabelsButNotValues) {
    Session s;
    s.Assegna();
    s.On();
    s.Preset(PanPreset::RightToCentre);
    s.Compila();
    ASSERT_FALSE(s.failure);
    EXPECT_NE(s.output.find("; Pan(P6) = 1, Operatore ->  [X] , Fat = 0.5, Serie  irA  Pan =R->C"),
              std::string::npos)
        << s.output;
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.5\r\n"), std::string::npos);

    s.Run();
    EXPECT_NE(s.output.find("\r\ni1  0  0.1  5000  640  0.02\r\n"), std::string::npos);
}

TEST(PanPreset, OffLabelsTheNextPassageC) {
    Session s;
    s.On();
    s.Preset(PanPreset::LeftToRight);
    s.Off();
    EXPECT_EQ(s.parameters.panLabel, " C ");
    s.Run();
    EXPECT_EQ(s.parameters.panLabel, "C");
    EXPECT_NE(s.output.find(" Pan =C\r\n"), std::string::npos);
}

TEST(PanPreset, EditedPanTextTurnsUserUntilTheNextPreset) {
    Session s;
    s.On();
    s.Preset(PanPreset::LeftToCentre);
    s.Field(kP6).valueText = "0.3";
    s.Run();
    EXPECT_EQ(s.parameters.panLabel, "User");
    s.Field(kP6).valueText = "0.47";
    s.Run();
    EXPECT_EQ(s.parameters.panLabel, "User");
    s.Preset(PanPreset::LeftToCentre);
    s.Run();
    EXPECT_EQ(s.parameters.panLabel, "L->C");
}

}  // namespace
}  // namespace tivarno
