// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/note_pitch.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// One frequency with the three things derived from it: the note's name with cents to a tenth, its
// key number and a shorter label with whole cents. A row with an empty pitchName expects no note
// at all, and its key is then not compared.
struct PitchCase {
    const char* name;
    double frequency;
    // Empty: the frequency has no note.
    const char* pitchName;
    // Counted as in MIDI, with A4 as 69, but not held to 0..127: one row expects -156.
    int key;
    const char* label;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

class NotePitches : public ::testing::TestWithParam<PitchCase> {};

TEST_P(NotePitches, NameTheNearestNoteAndTheCents) {
    const PitchCase& row = GetParam();
    const std::optional<NotePitch> pitch = NearestNote(row.frequency);
    // Checked before the branch, so that frequencies without a note are covered too: their label
    // must be empty.
    EXPECT_EQ(PitchLabel(row.frequency), row.label);
    if (*row.pitchName == '\0') {
        EXPECT_FALSE(pitch.has_value());
        return;
    }
    // The optional must hold a value before it is dereferenced below.
    ASSERT_TRUE(pitch.has_value());
    EXPECT_EQ(PitchName(*pitch), row.pitchName);
    EXPECT_EQ(pitch->key, row.key);
}

// 452 Hz lies 46.58 cents above A4, giving +46.6 in the name and +47 in the label. 255 Hz lies
// 44.4 cents below C4, less than half a semitone, so it takes key 60 with negative cents. Being
// finite and positive is not enough for a note: 1e300 and 1e-300 must give none.
INSTANTIATE_TEST_SUITE_P(
    Table, NotePitches,
    ::testing::Values(PitchCase{"a440", 440, "A4 +0.0", 69, "A4 +0 c"},
                      PitchCase{"walkthrough_452", 452, "A4 +46.6", 69, "A4 +47 c"},
                      PitchCase{"walkthrough_444", 444, "A4 +15.7", 69, "A4 +16 c"},
                      // 466.16 lies 0.014 cents below A#4: rounded, with no "-0.0".
                      PitchCase{"a_sharp_just_below", 466.16, "A#4 +0.0", 70, "A#4 +0 c"},
                      PitchCase{"lowest_piano_key", 27.5, "A0 +0.0", 21, "A0 +0 c"},
                      PitchCase{"highest_piano_key", 4186.01, "C8 +0.0", 108, "C8 +0 c"},
                      PitchCase{"below_c4_rounds_up", 255, "C4 -44.4", 60, "C4 -44 c"},
                      // Far below MIDI's keys, yet a note all the same.
                      PitchCase{"thousandth_of_hertz", 1e-3, "C-14 +3.4", -156, "C-14 +3 c"},
                      PitchCase{"zero", 0, "", 0, ""}, PitchCase{"negative", -1, "", 0, ""},
                      PitchCase{"infinite", kInfinity, "", 0, ""},
                      // Finite, but past any key an integer holds.
                      PitchCase{"beyond_any_key", 1e300, "", 0, ""},
                      PitchCase{"below_any_key", 1e-300, "", 0, ""},
                      PitchCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), "", 0,
                                ""}),
    RowName{});

// The octave is the key divided by 12, rounded down, less 1. Key 61 gives 5 - 1 = 4 with remainder
// 1, C#4.
TEST(NoteNames, SpellEveryPitchClassWithSharpsAndFloorOctaves) {
    EXPECT_EQ(NoteName(0), "C-1");
    EXPECT_EQ(NoteName(61), "C#4");
    EXPECT_EQ(NoteName(71), "B4");
    // Rounding down matters below zero: -1 / 12 becomes -1, so the octave is -2 and the pitch
    // class 11, B. Division that truncates towards zero would give octave -1.
    EXPECT_EQ(NoteName(-1), "B-2");
    EXPECT_EQ(NoteName(127), "G9");
}

}  // namespace
}  // namespace tivarno
