// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/midi_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/notation/readers.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::Exported;
using tivarno::testing::Facts;
using tivarno::testing::Integer;
using tivarno::testing::PassageCase;
using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The walk-through's notes as the output box holds them (tests/fixtures): the cents of p5
// (444 .. 452 Hz, all nearest to A4), p3, p2 of the succession, p4 and p6.
constexpr double kCents[] = {15.66738, 19.56217, 20.34008, 21.50629, 23.44822, 27.32557, 46.58310};
// Index k means the same note in each of these arrays. The starts below are the running sums of
// these durations: 0.1, 0.1 + 0.2 = 0.3, 0.3 + 0.3 = 0.6, up to 1.9 + 1.3 = 3.2, so changing one
// duration moves the starts of the notes after it.
constexpr double kDurations[] = {0.1, 0.2, 0.3, 0.5, 0.8, 1.3, 2.1};
constexpr double kSuccessionStarts[] = {0, 0.1, 0.3, 0.6, 1.1, 1.9, 3.2};
constexpr double kAmplitudes[] = {21000, 13000, 8000, 5000, 3000, 2000, 1000};
constexpr double kPans[] = {0.995, 0.795, 0.67, 0.595, 0.545, 0.52, 0.495};

class WalkthroughMidi : public ::testing::TestWithParam<PassageCase> {};

TEST_P(WalkthroughMidi, ReadsBackInMidoWithItsTimesKeysVelocitiesAndBends) {
    const ExportedFile midi = Exported(WriteMidiFile(testing::ReadFixture(GetParam().fixture)));
    EXPECT_TRUE(midi.notices.empty());
    const testing::TempFolder folder;
    const auto lines = testing::ReadBack("read_midi.py", folder.write("passage.mid", midi.bytes));

    const auto file = Facts(lines, "file");
    ASSERT_EQ(file.size(), 1u);
    // The middle word is the 480 ticks per quarter on which ticksPerSecond below relies.
    EXPECT_EQ(file[0], (std::vector<std::string>{"1", "480", "2"}));
    const auto tempo = Facts(lines, "tempo");
    ASSERT_EQ(tempo.size(), 1u);
    // The 0.1 s unit is a sixteenth: a quarter of 0.4 s, 150 a minute.
    EXPECT_EQ(Integer(tempo[0][0]), 400000);
    // 480 ticks in 0.4 s make 1200 ticks a second, so the shortest duration, 0.1 s, is 120 ticks.
    const double ticksPerSecond = 480 / (Integer(tempo[0][0]) / 1e6);

    const auto notes = Facts(lines, "note");
    // Stops the test on any other count, because k also indexes the seven-element arrays above.
    ASSERT_EQ(notes.size(), 7u);
    std::set<long long> channels;
    std::set<long long> ranged;
    // Gathers the channels that declare a bend range, each of which must be 2 semitones. The cents
    // computed from the bend below hold for that range alone.
    for (const auto& range : Facts(lines, "range")) {
        EXPECT_EQ(Integer(range[1]), 2);
        ranged.insert(Integer(range[0]));
    }
    for (std::size_t k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE("note " + std::to_string(k + 1));
        // The words are channel, key, velocity, start tick, end tick, bend and pan, in that order.
        const auto& note = notes[k];
        const double start = GetParam().chord ? 0 : kSuccessionStarts[k];
        const long long channel = Integer(note[0]);
        // Channels count from 0 here, so 9 is the one musicians call channel 10.
        EXPECT_NE(channel, 9) << "channel 10 is for percussion";
        EXPECT_TRUE(ranged.count(channel)) << "no bend range declared on channel " << channel;
        channels.insert(channel);
        // All seven frequencies share key 69: even the highest, 452 Hz, is 46.6 cents above A4,
        // short of the 50 where the next key would be nearer. The bend alone tells them apart.
        EXPECT_EQ(Integer(note[1]), 69);
        // Full scale is 32768: 21000 gives 81.39, so velocity 81, and 1000 gives 3.88, so 4.
        EXPECT_EQ(Integer(note[2]), std::lround(127 * kAmplitudes[k] / 32768));
        // One tick of slack allows for rounding the time to the grid. The second note of the
        // succession starts at 0.1 * 1200 = 120.
        EXPECT_NEAR(Integer(note[3]), start * ticksPerSecond, 1);
        EXPECT_NEAR(Integer(note[4]) - Integer(note[3]), kDurations[k] * ticksPerSecond, 1);
        // ±2 semitones over ±8192: one step of the bend is 200 / 8192 cents.
        EXPECT_NEAR(Integer(note[5]) * 200.0 / 8192, kCents[k], 200.0 / 8192);
        // The pan runs opposite to the score's value: 0.995 gives 0.635, written as 1, and 0.495
        // gives 64.1, written as 64.
        EXPECT_EQ(Integer(note[6]), std::lround((1 - kPans[k]) * 127));
    }
    // A bend acts on its whole channel, so notes sounding together with different cents need a
    // channel each. The succession is free to reuse channels.
    if (GetParam().chord) {
        EXPECT_EQ(channels.size(), 7u) << "chord notes share a channel";
    }
}

INSTANTIATE_TEST_SUITE_P(Walkthrough, WalkthroughMidi,
                         ::testing::Values(PassageCase{"succession", "walkthrough_succession.txt",
                                                       false},
                                           PassageCase{"chord", "walkthrough_chord.txt", true}),
                         RowName{});

// A passage of `count` notes at once, 440 Hz up by 3 Hz a note (each with its own bend).
std::string Chord(int count) {
    // Every line starts at 0 and lasts 1 s, so all the notes overlap. With a count of 17 the
    // frequencies run from 440 to 488 Hz.
    std::string text;
    for (int k = 0; k < count; ++k) text += "i1 0 1 10000 " + std::to_string(440 + 3 * k) + "\n";
    return text;
}

// Sixteen channels less the percussion one leave 15 that can carry a bend of their own, so 17
// notes leave two without.
TEST(CrowdedChord, PastFifteenNotesShareChannelsWithoutTheirBendsAndSaySo) {
    const ExportedFile midi = Exported(WriteMidiFile(Chord(17)));
    ASSERT_EQ(midi.notices.size(), 2u);
    // rfind with position 0 tests for a prefix: it gives 0 only when the notice begins with this
    // text. What follows the parenthesis is left unchecked.
    EXPECT_EQ(midi.notices[0].rfind("Suono 16 senza la sua deviazione (", 0), 0u)
        << midi.notices[0];
    EXPECT_EQ(midi.notices[1].rfind("Suono 17 senza la sua deviazione (", 0), 0u)
        << midi.notices[1];

    const testing::TempFolder folder;
    const auto notes =
        Facts(testing::ReadBack("read_midi.py", folder.write("crowded.mid", midi.bytes)), "note");
    // Notes 16 and 17 lose their bends but are still written.
    ASSERT_EQ(notes.size(), 17u);
    std::set<long long> channels;
    // Only the first 15 notes must have channels of their own, since the last two have to share.
    for (std::size_t k = 0; k < 15; ++k) channels.insert(Integer(notes[k][0]));
    EXPECT_EQ(channels.size(), 15u);
    EXPECT_FALSE(channels.count(9));
}

// The passage is the score line of a second note that cannot be written, and the notice is the
// whole message expected for it, compared character by character.
struct LeftOutCase {
    const char* name;
    const char* passage;
    const char* notice;
};

class LeftOutNotes : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOutNotes, AreNamedAndTheOthersWritten) {
    // The first note is valid in every row, so the faulty one is number 2 in each notice and the
    // export has something left to write.
    const std::string text = std::string("i1 0 1 10000 440\n") + GetParam().passage;
    const ExportedFile midi = Exported(WriteMidiFile(text));
    ASSERT_EQ(midi.notices.size(), 1u);
    EXPECT_EQ(midi.notices[0], GetParam().notice);
    const testing::TempFolder folder;
    EXPECT_EQ(Facts(testing::ReadBack("read_midi.py", folder.write("kept.mid", midi.bytes)), "note")
                  .size(),
              1u);
}

// The rows cover pitch, start, duration and end. 1 Hz falls on key -36 and 20000 Hz on key 135,
// both outside 0..127. The time limit is 268435455 ticks at 480 a second, which is 559240.53125 s,
// and the last note ends at 1000001 s.
INSTANTIATE_TEST_SUITE_P(
    Table, LeftOutNotes,
    ::testing::Values(
        LeftOutCase{"no_pitch", "i1 1 1 10000 0",
                    "Suono 2 lasciato fuori: 0 Hz non ha un'altezza."},
        LeftOutCase{"negative_frequency", "i1 1 1 10000 -5",
                    "Suono 2 lasciato fuori: -5 Hz non ha un'altezza."},
        LeftOutCase{
            "below_midi", "i1 1 1 10000 1",
            "Suono 2 lasciato fuori: C-4 -37.6 (1 Hz) è fuori dell'estensione MIDI (0..127)."},
        LeftOutCase{"above_midi", "i1 1 1 10000 20000",
                    "Suono 2 lasciato fuori: D#10 +7.6 (20000 Hz) è fuori dell'estensione MIDI "
                    "(0..127)."},
        LeftOutCase{"before_the_start", "i1 -1 1 10000 440",
                    "Suono 2 lasciato fuori: comincia a -1 s."},
        LeftOutCase{"no_duration", "i1 1 0 10000 440",
                    "Suono 2 lasciato fuori: dura 0 s, meno di un passo della griglia del tempo."},
        // A time difference of the file holds at most 2^28 - 1 ticks.
        LeftOutCase{"beyond_the_latest_tick", "i1 1e6 1 10000 440",
                    "Suono 2 lasciato fuori: finisce a 1000001 s, oltre il limite del file "
                    "(559240.53125 s)."}),
    RowName{});

// In MIDI a note-on with velocity 0 means note-off, so a silent or negative amplitude must still
// give 1. At the other end 32768 gives exactly 127, and 90000, which would scale to about 349, is
// held there.
TEST(Velocities, KeepWithinOneTo127) {
    const ExportedFile midi = Exported(
        WriteMidiFile("i1 0 1 0 440\ni1 1 1 -100 440\ni1 2 1 90000 440\ni1 3 1 32768 440"));
    const testing::TempFolder folder;
    const auto notes =
        Facts(testing::ReadBack("read_midi.py", folder.write("loud.mid", midi.bytes)), "note");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(Integer(notes[0][2]), 1);
    EXPECT_EQ(Integer(notes[1][2]), 1);
    EXPECT_EQ(Integer(notes[2][2]), 127);
    EXPECT_EQ(Integer(notes[3][2]), 127);
}

// Both exports give the Refusal alternative instead of a file. The variant is asserted first,
// because std::get on the other alternative would throw.
TEST(Refusals, NoNoteAndUnreadableFieldsAreSaidInItalian) {
    const ExportResult empty = WriteMidiFile("; solo un commento\n");
    ASSERT_TRUE(std::holds_alternative<Refusal>(empty));
    EXPECT_EQ(std::get<Refusal>(empty).message,
              "Nessun suono da esportare: lo Score non contiene istruzioni «i».");
    // The field 1x0 begins like a number but must be refused as a whole, not read as 1. The
    // message quotes both the field and its line.
    const ExportResult unreadable = WriteMidiFile("i1 0 1x0 1000 440\n");
    ASSERT_TRUE(std::holds_alternative<Refusal>(unreadable));
    EXPECT_EQ(std::get<Refusal>(unreadable).message,
              "Csound non legge «1x0» come numero nella riga «i1 0 1x0 1000 440».");
}

}  // namespace
}  // namespace tivarno
