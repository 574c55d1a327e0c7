// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/music_xml.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "notation/midi_file.hpp"
#include "tests/notation/readers.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::Exported;
using tivarno::testing::Facts;
using tivarno::testing::PassageCase;
using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The walk-through's cents, 444 .. 452 Hz from A4, to 0.1 cent.
constexpr double kCents[] = {15.7, 19.6, 20.3, 21.5, 23.4, 27.3, 46.6};
// Same order and values as kCents, with a sign and one decimal. The words in the score are
// compared as strings, so a text such as +20.30 would fail.
constexpr const char* kCentsTexts[] = {"+15.7", "+19.6", "+20.3", "+21.5",
                                       "+23.4", "+27.3", "+46.6"};
// The succession's onsets in quarters at 150 a minute (p2 / 0.4 s).
constexpr const char* kSuccessionOnsets[] = {"0", "1/4", "3/4", "3/2", "11/4", "19/4", "8"};

// A refused export fails the running test through Exported and gives an empty string here.
std::string Score(const char* fixture) {
    return Exported(WriteMusicXml(testing::ReadFixture(fixture), "TIVARNO 2.4")).bytes;
}

// Each started note as "onset step octave" and each cents text as "onset text", sorted, so
// that chord notes compare whatever order a program writes them in.
std::vector<std::string> Sorted(const std::vector<std::vector<std::string>>& facts,
                                std::size_t words) {
    std::vector<std::string> out;
    for (const auto& fact : facts) {
        std::string joined;
        // A fact with fewer words than asked is joined whole. Three words of a note keep onset,
        // step and octave and drop the alter that follows them.
        for (std::size_t w = 0; w < std::min(words, fact.size()); ++w) {
            joined += (w > 0 ? " " : "") + fact[w];
        }
        out.push_back(joined);
    }
    // The order is that of strings, not of time: an onset of 11/4 comes before 3/4. That is enough
    // for comparing two lists sorted the same way.
    std::sort(out.begin(), out.end());
    return out;
}

// The whole word must be read: in 0.157x the conversion stops before the x and the test fails. The
// failure does not stop the test, and the value read so far is returned.
double Decimal(const std::string& word) {
    double value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    EXPECT_TRUE(read.ec == std::errc{} && read.ptr == word.data() + word.size()) << word;
    return value;
}

class WalkthroughScore : public ::testing::TestWithParam<PassageCase> {};

TEST_P(WalkthroughScore, IsWellFormedWithAltersOfTheCentsAndTheCentsAsWords) {
    const testing::TempFolder folder;
    const auto file = folder.write("passage.musicxml", Score(GetParam().fixture));
    // An empty string means that xmllint accepted the file without printing anything. Otherwise
    // the failure shows its exit status and output.
    EXPECT_EQ(testing::XmllintComplaints(file), "");

    const auto lines = testing::ReadBack("read_musicxml.py", file);
    const auto title = Facts(lines, "title");
    ASSERT_EQ(title.size(), 1u);
    // The title is compared by its first word, as ReadBack splits each line at blanks.
    EXPECT_EQ(title[0].front(), GetParam().chord ? "Accordo" : "Successione");
    const auto notes = Facts(lines, "note");
    ASSERT_EQ(notes.size(), 7u);
    const auto words = Facts(lines, "words");
    ASSERT_EQ(words.size(), 7u);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE("note " + std::to_string(k + 1));
        // Onsets are exact fractions of a quarter, compared as text: 0.1 s / 0.4 s is 1/4 and 3.2
        // s / 0.4 s is 8.
        const std::string onset = GetParam().chord ? "0" : kSuccessionOnsets[k];
        EXPECT_EQ(notes[k][0], onset);
        EXPECT_EQ(notes[k][1], "A");
        EXPECT_EQ(notes[k][2], "4");
        // The alter is in semitones, so 15.7 cents must read back as 0.157. The tolerance covers
        // only the floating-point error of the division.
        EXPECT_NEAR(Decimal(notes[k][3]), kCents[k] / 100, 1e-12);
        // A text such as +15.7 c reaches the test as two words because of its blank, hence the
        // separate c at the end.
        EXPECT_EQ(words[k], (std::vector<std::string>{onset, kCentsTexts[k], "c"}));
    }
}

// MuseScore converts the same score twice. The PDF shows that it can be printed, and the
// re-exported MusicXML goes through the same reader as ours, so that the two can be compared.
TEST_P(WalkthroughScore, OpensInMuseScoreWithTheSameNotesOnsetsAndCents) {
    const testing::TempFolder folder;
    const auto ours = folder.write("passage.musicxml", Score(GetParam().fixture));
    const auto pdf = folder.path() / "passage.pdf";
    const auto theirs = folder.path() / "reexported.musicxml";
    testing::ConvertWithMuseScore(ours, pdf, folder.path());
    std::ifstream printed(pdf, std::ios::binary);
    // Filled with zeros first, so a PDF that is missing or too short fails the comparison.
    std::string head(4, '\0');
    printed.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    testing::ConvertWithMuseScore(ours, theirs, folder.path());

    const auto ourLines = testing::ReadBack("read_musicxml.py", ours);
    const auto theirLines = testing::ReadBack("read_musicxml.py", theirs);
    // Steps, octaves and onsets; MuseScore 3.2 keeps no decimal alter, so those are not compared.
    EXPECT_EQ(Sorted(Facts(theirLines, "note"), 3), Sorted(Facts(ourLines, "note"), 3));
    // The cents must survive as words, as the alters are not compared.
    EXPECT_EQ(Sorted(Facts(theirLines, "words"), 3), Sorted(Facts(ourLines, "words"), 3));
    // Two empty lists would compare equal above, so the count is checked as well.
    EXPECT_EQ(Facts(theirLines, "note").size(), 7u);
}

// The MIDI export is checked through MuseScore's import, then read as MusicXML. Only the count,
// step and octave are compared, not the onsets or the cents.
TEST_P(WalkthroughScore, MidiFileImportedByMuseScoreHasTheSevenNotes) {
    const testing::TempFolder folder;
    const auto midi = folder.write(
        "passage.mid", Exported(WriteMidiFile(testing::ReadFixture(GetParam().fixture))).bytes);
    const auto imported = folder.path() / "imported.musicxml";
    testing::ConvertWithMuseScore(midi, imported, folder.path());
    const auto notes = Facts(testing::ReadBack("read_musicxml.py", imported), "note");
    ASSERT_EQ(notes.size(), 7u);
    for (std::size_t k = 0; k < notes.size(); ++k) {
        EXPECT_EQ(notes[k][1], "A");
        EXPECT_EQ(notes[k][2], "4");
    }
}

INSTANTIATE_TEST_SUITE_P(Walkthrough, WalkthroughScore,
                         ::testing::Values(PassageCase{"succession", "walkthrough_succession.txt",
                                                       false},
                                           PassageCase{"chord", "walkthrough_chord.txt", true}),
                         RowName{});

// Times with no common unit fit for a sixteenth fall on the 1/480-quarter grid at 60, where
// remainders finer than a 128th are written as tuplets.
TEST(FallbackGrid, KeepsOnsetsThroughMuseScore) {
    // On the grid of 480 ticks a second, 0.013 s is 6.24 ticks, rounded to 6, and 6/480 is the
    // onset 1/80 expected below. 0.7 s is 336 ticks, or 7/10.
    const std::string text =
        "; Prova\ni1 0 0.013 1000 261.63\ni1 0.013 0.5 1000 293.66\ni1 0.7 1.3 1000 130.81\n";
    const ExportedFile score = Exported(WriteMusicXml(text, "TIVARNO 2.4"));
    const testing::TempFolder folder;
    const auto ours = folder.write("fallback.musicxml", score.bytes);
    EXPECT_EQ(testing::XmllintComplaints(ours), "");
    // These searches look at the raw text for the fallback tempo, its divisions and at least one
    // tuplet, before MuseScore sees the file.
    EXPECT_NE(score.bytes.find("<per-minute>60</per-minute>"), std::string::npos);
    EXPECT_NE(score.bytes.find("<divisions>480</divisions>"), std::string::npos);
    EXPECT_NE(score.bytes.find("<time-modification>"), std::string::npos);
    // Centred below middle C, the passage reads in the bass clef.
    EXPECT_NE(score.bytes.find("<sign>F</sign>"), std::string::npos);

    const auto theirs = folder.path() / "reexported.musicxml";
    testing::ConvertWithMuseScore(ours, theirs, folder.path());
    const auto ourNotes = Facts(testing::ReadBack("read_musicxml.py", ours), "note");
    // The literal list pins our own onsets, so the comparison with MuseScore cannot pass with both
    // sides wrong in the same way.
    EXPECT_EQ(Sorted(ourNotes, 3), (std::vector<std::string>{"0 C 4", "1/80 D 4", "7/10 C 3"}));
    EXPECT_EQ(Sorted(Facts(testing::ReadBack("read_musicxml.py", theirs), "note"), 3),
              Sorted(ourNotes, 3));
}

// 8 Hz is nearest to key 0, which is C-1: inside MIDI's 0..127, but below octave 0, the lowest one
// here. The third note ends at 100001 s, past the limit of 39996 s. The notices come in the order
// of the notes, and the first note is still written.
TEST(LeftOutNotes, BeyondTheOctavesOrTheLongestScoreAreNamed) {
    const ExportedFile score = Exported(
        WriteMusicXml("i1 0 1 1000 440\ni1 1 1 1000 8\ni1 100000 1 1000 440\n", "TIVARNO 2.4"));
    EXPECT_EQ(
        score.notices,
        (std::vector<std::string>{
            "Suono 2 lasciato fuori: C-1 -37.6 (8 Hz) è fuori delle ottave della notazione "
            "(0..9).",
            "Suono 3 lasciato fuori: finisce a 100001 s, oltre il limite del file (39996 s)."}));
    const testing::TempFolder folder;
    EXPECT_EQ(
        Facts(testing::ReadBack("read_musicxml.py", folder.write("kept.musicxml", score.bytes)),
              "note")
            .size(),
        1u);
}

// The first comment is all dashes and the second is blank, so the third gives the title. Its & and
// angle brackets become entities, and the character \x01, which XML 1.0 does not allow, becomes a
// blank: hence the space before the closing tag.
TEST(Titles, SkipRulesOfDashesAndAreEscapedWithoutControlCharacters) {
    const std::string score =
        Exported(
            WriteMusicXml(";---\n;  \n; Lento & <dolce>\x01\ni1 0 1 1000 440\n", "TIVARNO 2.4"))
            .bytes;
    EXPECT_NE(score.find("<work-title>Lento &amp; &lt;dolce&gt; </work-title>"), std::string::npos);
    // The second argument of WriteMusicXml ends up here as the software that made the score.
    EXPECT_NE(score.find("<creator type=\"software\">TIVARNO 2.4</creator>"), std::string::npos);
}

}  // namespace
}  // namespace tivarno
