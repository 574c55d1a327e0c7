// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope designer's rules as its designer holds them: the staccato switch with its button
// states and default button, what "Disattiva" resets, the level frames and the output box.
#include "envelope/envelope_designer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Drives the envelope designer as a value: each press or choice takes the current designer with
// the inputs as they stand and returns the next designer. A test therefore edits the inputs first,
// then passes them with the designer they belong to. Pressing Activate has to come before staccato
// compiling, and pressing Deactivate leads back. Comparing whole designers shows whether an action
// changed anything at all.
TEST(EnvelopeDesigner, StartsAsTheWindowOpens) {
    const EnvelopeDesigner d;
    EXPECT_EQ(d.staccatoControls, kStaccatoOff);
    EXPECT_EQ(d.inputs.choices.envelopeName, "kamp1");
    EXPECT_EQ(d.inputs.choices.k1Text, "1");
    EXPECT_EQ(d.inputs.attackText, "Ser1");
    EXPECT_EQ(d.inputs.decayText, "Ser2");
    EXPECT_EQ(d.inputs.pauseText, "Pausa");
    // The pause has no picture at first, which is not the same as picture 0, so it is held as an
    // empty optional.
    EXPECT_EQ(d.pictures, (StaccatoPictures{0, 0, std::nullopt}));
    EXPECT_EQ(d.design.levelCount, 0);
    EXPECT_FALSE(d.inputs.oneLevelPattern);
    EXPECT_FALSE(d.inputs.twoLevelPattern);
}

struct SwitchCase {
    const char* name;
    StaccatoControls controls;
    ButtonState compile;
    ButtonState staccatoCompile;
    bool activate;
    bool deactivate;
    bool lists;
    EnvelopeDefaultButton defaultButton;
};

class StaccatoSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(StaccatoSwitch, ButtonStates) {
    const SwitchCase& c = GetParam();
    EXPECT_EQ(c.controls.compile, c.compile);
    EXPECT_EQ(c.controls.staccatoCompile, c.staccatoCompile);
    // The activate button stays cyan in both states; only its enabled flag changes.
    EXPECT_EQ(c.controls.activate, (ButtonState{c.activate, kCyan}));
    EXPECT_EQ(c.controls.deactivateEnabled, c.deactivate);
    EXPECT_EQ(c.controls.listsEnabled, c.lists);
    EXPECT_EQ(c.controls.defaultButton, c.defaultButton);
}

// The two rows mirror each other. One compile button is enabled and yellow while the other is
// disabled and grey, and the default button is the enabled one.
INSTANTIATE_TEST_SUITE_P(EnvelopeDesigner, StaccatoSwitch,
                         ::testing::Values(SwitchCase{"Off",
                                                      kStaccatoOff,
                                                      {true, kYellow},
                                                      {false, kGrey},
                                                      true,
                                                      false,
                                                      false,
                                                      EnvelopeDefaultButton::Compile},
                                           SwitchCase{"On",
                                                      kStaccatoOn,
                                                      {false, kGrey},
                                                      {true, kYellow},
                                                      false,
                                                      true,
                                                      true,
                                                      EnvelopeDefaultButton::StaccatoCompile}),
                         RowName{});

// Shows that the lists and pictures are display state, while the staccato design holds what was
// chosen.
TEST(EnvelopeDesigner, DisattivaResetsTheListsAndPicturesButNotTheChoices) {
    EnvelopeDesigner d;
    d = PressActivate(d, d.inputs);
    ASSERT_EQ(d.staccatoControls, kStaccatoOn);
    // The text goes into the inputs before the call, just as a list box already shows its new
    // entry when the choice is handled.
    d.inputs.attackText = "B";
    d = ChooseStaccatoEntry(d, d.inputs, StaccatoList::Attack, 1);
    d.inputs.pauseText = "80%";
    d = ChooseStaccatoEntry(d, d.inputs, StaccatoList::Pause, 2);
    // The picture numbers are not counted alike: attack entry 1 gives picture 2, and pause entry 2
    // gives picture 2 as well.
    EXPECT_EQ(d.pictures, (StaccatoPictures{2, 0, 2}));
    const StaccatoDesign chosen = d.staccato;
    EXPECT_EQ(chosen.attackLabel, "B");

    d = PressDeactivate(d, d.inputs);
    EXPECT_EQ(d.staccatoControls, kStaccatoOff);
    EXPECT_EQ(d.inputs.attackText, "Ser1");
    EXPECT_EQ(d.inputs.pauseText, "Pausa");
    EXPECT_EQ(d.pictures, StaccatoPictures{});
    // The lists show their headings again, yet the design still holds series B and the 80% pause,
    // so display and design may differ from here on.
    EXPECT_EQ(d.staccato, chosen);
}

// Each state has two buttons that must be ignored. The whole designer is compared because even a
// compile that only gives a message would fill in the operation tag.
TEST(EnvelopeDesigner, DisabledButtonsDoNothing) {
    EnvelopeDesigner d;
    const EnvelopeDesigner start = d;
    EXPECT_EQ(PressDeactivate(d, d.inputs), start);
    EXPECT_EQ(PressStaccatoCompile(d, d.inputs), start);
    d = PressActivate(d, d.inputs);
    const EnvelopeDesigner on = d;
    EXPECT_EQ(PressActivate(d, d.inputs), on);
    EXPECT_EQ(PressCompile(d, d.inputs), on);
}

TEST(EnvelopeDesigner, ALevelDeselectsTheOtherFramesPattern) {
    EnvelopeDesigner d;
    d = ChooseLevels(d, d.inputs, 2);
    // Index 5 is row 1, column 1 of the two-level grid, "ABAB". The selection is kept as this
    // index.
    d = ChoosePattern(d, d.inputs, kTwoLevelPatterns[5]);
    EXPECT_EQ(d.inputs.twoLevelPattern, 5);
    // Only the selection in the other frame is dropped. The design keeps the stages and label of
    // the last pattern until another one is chosen.
    d = ChooseLevels(d, d.inputs, 1);
    EXPECT_EQ(d.design.levelCount, 1);
    EXPECT_FALSE(d.inputs.twoLevelPattern);
    d = ChoosePattern(d, d.inputs, kOneLevelPatterns[2]);
    EXPECT_EQ(d.inputs.oneLevelPattern, 2);
    d = ChooseLevels(d, d.inputs, 2);
    EXPECT_FALSE(d.inputs.oneLevelPattern);
    EXPECT_EQ(d.design.patternLabel, "BA");  // the pattern's stages stay
}

// Choosing a target overwrites a name typed by the user, here "kx", with that target's own default
// name.
TEST(EnvelopeDesigner, TheTargetWritesTheName) {
    EnvelopeDesigner d;
    d.inputs.choices.envelopeName = "kx";
    d = ChooseTarget(d, d.inputs, EnvelopeTarget::Frequency);
    EXPECT_EQ(d.inputs.choices.envelopeName, "kfreq1");
    EXPECT_EQ(d.inputs.choices.target, EnvelopeTarget::Frequency);
    d = ChooseTarget(d, d.inputs, EnvelopeTarget::Amplitude);
    EXPECT_EQ(d.inputs.choices.envelopeName, "kamp1");
}

// Follows the output box through a message, a refused compile and leaving the designer.
TEST(EnvelopeDesigner, CompileReplacesTheOutputUnlessRefused) {
    EnvelopeDesigner d;
    // Compiling with nothing chosen is not a refusal: the message itself becomes the output, and
    // the operation tag is still filled in.
    d = PressCompile(d, d.inputs);
    ASSERT_TRUE(d.outputReplaced);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(d.output.rfind("Devi scegliere", 0), 0u);
    EXPECT_EQ(d.design.operationTag, "<X>");

    d = ChooseLevels(d, d.inputs, 1);
    d = ChoosePattern(d, d.inputs, kOneLevelPatterns[0]);
    // The flag speaks of the last action only, so a choice that leaves the output alone sets it
    // back to false.
    EXPECT_FALSE(d.outputReplaced);
    const std::string before = d.output;
    // 1E400 is beyond the range of a double. The compile is refused, names the box and its text,
    // and leaves the previous output standing.
    d.inputs.choices.k1Text = "1E400";
    d = PressCompile(d, d.inputs);
    EXPECT_EQ(d.refusal, (Overflow{"K1", "1E400"}));
    EXPECT_FALSE(d.outputReplaced);
    EXPECT_EQ(d.output, before);

    d = LeaveEnvelopeDesigner(d, d.inputs);
    // Leaving counts as a replacement, with an empty text, and also clears the refusal.
    EXPECT_TRUE(d.outputReplaced);
    EXPECT_EQ(d.output, "");
    EXPECT_FALSE(d.refusal);
}

}  // namespace
}  // namespace tivarno
