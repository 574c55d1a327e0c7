// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/passage_preview.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Unwraps a preview that must hold notes. Any other outcome records a failure without stopping the
// test and gives an empty list, so callers assert a size before they index into the notes or the
// bars made from them.
std::vector<PassageNote> Notes(const Preview<std::vector<PassageNote>>& preview) {
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    EXPECT_NE(notes, nullptr);
    return notes != nullptr ? *notes : std::vector<PassageNote>{};
}

// The order of the members is the order of the fields in an i statement, p2 to p6, because the
// tables below fill them by position. The pan is a plain number here, so a row can only describe a
// note that has its p6 written.
struct NoteRow {
    double start, duration, amplitude, frequency, pan;
};

struct PassageCase {
    const char* name;
    const char* fixture;
    std::vector<NoteRow> notes;
};

class WorkedPassages : public ::testing::TestWithParam<PassageCase> {};

TEST_P(WorkedPassages, ReadSevenNotes) {
    const std::vector<PassageNote> notes =
        Notes(PreviewPassage(testing::ReadFixture(GetParam().fixture)));
    // Stops the test on a different count, since the loop indexes the expected rows by the
    // position of the read notes.
    ASSERT_EQ(notes.size(), GetParam().notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE("note " + std::to_string(k + 1));
        const NoteRow& row = GetParam().notes[k];
        // The comparisons are exact, with no tolerance. A start has to be the double nearest to
        // the written decimal: one summed from the durations would fail, as 0.1 + 0.1 + 0.1 gives
        // 0.30000000000000004 and not 0.3.
        EXPECT_EQ(notes[k].start, row.start);
        EXPECT_EQ(notes[k].duration, row.duration);
        EXPECT_EQ(notes[k].amplitude, row.amplitude);
        EXPECT_EQ(notes[k].frequency, row.frequency);
        // The pan is optional, so its presence is asserted before it is dereferenced.
        ASSERT_TRUE(notes[k].pan.has_value());
        EXPECT_EQ(*notes[k].pan, row.pan);
    }
}

// In the two successions each start is the previous start plus the previous duration, for example
// 0.6 + 0.5 = 1.1 and then 1.1 + 0.8 = 1.9. In the chord all seven rows are the same, with every
// start at 0.
INSTANTIATE_TEST_SUITE_P(Fixtures, WorkedPassages,
                         ::testing::Values(PassageCase{"Succession",
                                                       "succession_at_start.txt",
                                                       {{0, 0.1, 5000, 640, 0.5},
                                                        {0.1, 0.1, 5000, 640, 0.5},
                                                        {0.2, 0.1, 5000, 640, 0.5},
                                                        {0.3, 0.1, 5000, 640, 0.5},
                                                        {0.4, 0.1, 5000, 640, 0.5},
                                                        {0.5, 0.1, 5000, 640, 0.5},
                                                        {0.6, 0.1, 5000, 640, 0.5}}},
                                           PassageCase{"Chord", "chord_at_start.txt",
                                                       std::vector<NoteRow>(7, NoteRow{0, 0.1, 5000,
                                                                                       640, 0.5})},
                                           PassageCase{"SeriesOnEveryField",
                                                       "succession_series_and_preset.txt",
                                                       {{0, 0.1, 105000, 444, 0.995},
                                                        {0.1, 0.2, 65000, 445, 0.795},
                                                        {0.3, 0.3, 40000, 445.2, 0.67},
                                                        {0.6, 0.5, 25000, 445.5, 0.595},
                                                        {1.1, 0.8, 15000, 446, 0.545},
                                                        {1.9, 1.3, 10000, 447, 0.52},
                                                        {3.2, 2.1, 5000, 452, 0.495}}}),
                         RowName{});

TEST(PassagePreview, StopsBeforePanWhenP6IsNotWritten) {
    const std::vector<PassageNote> notes = Notes(PreviewPassage("i1  0  0.1  5000  640"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].frequency, 640);
    // A missing pan stays without a value and does not become 0, unlike a missing frequency, which
    // the next test expects to read as 0.
    EXPECT_FALSE(notes[0].pan.has_value());
}

TEST(PassagePreview, AnEmptyValueShiftsTheLaterFieldsAsInCsound) {
    // A value never assigned leaves four blanks; Csound sees one separator, so the amplitude
    // takes the frequency's place and the missing fields read 0.
    const std::vector<PassageNote> notes = Notes(PreviewPassage("i1  0    5000  640"));
    ASSERT_EQ(notes.size(), 1u);
    // The fields left after the instrument are 0, 5000 and 640. They fill p2, p3 and p4 in turn,
    // so 5000 becomes the duration, 640 the amplitude, and nothing remains for p5.
    EXPECT_EQ(notes[0].duration, 5000);
    EXPECT_EQ(notes[0].amplitude, 640);
    EXPECT_EQ(notes[0].frequency, 0);
}

TEST(PassagePreview, RefusesAFieldThatIsNotANumber) {
    // The duration is read before the score writer, which reads the later fields.
    const Preview<std::vector<PassageNote>> preview = PreviewPassage("i1  0  abc  5000  640");
    ASSERT_TRUE(std::holds_alternative<Refusal>(preview));
    // The message quotes the field alone and then the whole line with its double blanks kept.
    EXPECT_EQ(std::get<Refusal>(preview).message,
              "Csound non legge «abc» come numero nella riga «i1  0  abc  5000  640».");
}

TEST(PassagePreview, TextWithoutNotesIsEmpty) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PreviewPassage("")));
    // Comment lines alone count as no notes: the result is the empty state, not a refusal and not
    // a list of length 0.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        PreviewPassage(";----\r\n; Successione di 7 suoni, Strumento = 1")));
}

// A chord's notes over the same time: the loudest drawn first and the softer ones on it, equal
// notes one bar that counts them.
TEST(PassageBars, KeepEveryNoteOfAChordInSight) {
    // The loudest note is neither first nor last in the text, so keeping the written order would
    // fail. Five notes give four bars, because only the two at 5000 and 440 agree in every field.
    const std::vector<PassageNote> notes =
        Notes(PreviewPassage("i1  0  1  1000  440  0.5\r\n"
                             "i1  0  1  21000  440  0.5\r\n"
                             "i1  0  1  5000  440  0.5\r\n"
                             "i1  0  1  5000  440  0.5\r\n"
                             "i1  0  1  5000  660  0.5\r\n"));
    const std::vector<PassageBar> bars = PassageBars(notes);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].note.amplitude, 21000);
    EXPECT_EQ(bars[1].note.amplitude, 5000);
    // The bars at 440 and 660 tie on amplitude. The text also has 440 first, so this passes
    // whether ties keep the written order or go by rising frequency.
    EXPECT_EQ(bars[1].note.frequency, 440);
    EXPECT_EQ(bars[1].count, 2);
    EXPECT_EQ(bars[2].note.frequency, 660);
    EXPECT_EQ(bars[2].count, 1);
    EXPECT_EQ(bars[3].note.amplitude, 1000);
}

TEST(PassageBars, NotesApartStayApartInTheirOrder) {
    const std::vector<PassageNote> notes =
        Notes(PreviewPassage("i1  0  0.1  5000  640  0.5\r\ni1  0.1  0.1  5000  640  0.5\r\n"));
    // The two notes differ only in their start, which is enough to keep them from being counted as
    // one bar.
    const std::vector<PassageBar> bars = PassageBars(notes);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].note.start, 0);
    EXPECT_EQ(bars[1].note.start, 0.1);
}

}  // namespace
}  // namespace tivarno
