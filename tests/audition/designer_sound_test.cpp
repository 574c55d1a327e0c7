// SPDX-License-Identifier: GPL-3.0-or-later
// What the designers' "Ascolta" plays, rendered by the real renderer process: the main window's
// passage when its box holds one, else a note of 2 s at 440 Hz at -12 dBFS; the caption says
// which.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "audition/designer_sound.hpp"
#include "envelope/envelope_pattern.hpp"
#include "tests/audition/rendered_listening.hpp"
#include "tests/csound/program_texts.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno::testing {
namespace {

using tivarno::testing::PrintTo;

constexpr double kRate = kAuditionSampleRate;

std::string StartPassage() {
    const PassageOutcome outcome = CompilePassage(ScoreInputs::AtStart());
    EXPECT_TRUE(outcome.text) << outcome.failure;
    return outcome.text.value_or("");
}

// A chord of notes 0.1 x A long: the last ends at 2.1 s, a length of its own.
std::string ChordPassage() {
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.chordMode = true;
    inputs.fields[0].operationOption = 1;
    const PassageOutcome outcome = CompilePassage(inputs);
    EXPECT_TRUE(outcome.text) << outcome.failure;
    return outcome.text.value_or("");
}

std::string Table() {
    return BuildTable({SeriesForm::A, SeriesForm::rA}, "2", "1", 4096).value_or("");
}

// One level, pattern AA: rises through the series to p4 at the middle of the note.
std::string AmplitudeEnvelope() {
    return CompileEnvelopeLine(1, &kOneLevelPatterns[0], EnvelopeChoices{}).value_or("");
}

std::string Staccato() {
    return CompileStaccatoLine(0, 0, 0, EnvelopeChoices{}).value_or("");
}

struct DesignerRow {
    const char* name;
    ListeningWindow window;
    std::function<std::string()> passage;
    std::function<std::string()> designerText;
    // The length of the render, in seconds.
    double seconds;
    // The peak of the designers' own note (every row without a passage reaches it).
    bool designerNote;
    const char* sentence;
};

constexpr const char* kNoteSentence = "Suonata: una nota di 2 s a 440 Hz (nessun passo).";
constexpr const char* kPassageSentence = "Suonato: il passo della finestra principale.";

const DesignerRow kRows[] = {
    {"table_without_passage", ListeningWindow::Table, [] { return std::string(); }, Table, 2, true,
     kNoteSentence},
    {"envelope_without_passage", ListeningWindow::Envelope, [] { return std::string(); },
     AmplitudeEnvelope, 2, true, kNoteSentence},
    {"empty_envelope_box_without_passage", ListeningWindow::Envelope, [] { return std::string(); },
     [] { return std::string(); }, 2, true, kNoteSentence},
    {"table_with_passage", ListeningWindow::Table, StartPassage, Table, 0.7, false,
     kPassageSentence},
    {"envelope_with_passage", ListeningWindow::Envelope, StartPassage, AmplitudeEnvelope, 0.7,
     false, kPassageSentence},
    {"staccato_with_chord", ListeningWindow::Envelope, ChordPassage, Staccato, 2.1, false,
     kPassageSentence},
};

class DesignerSound : public ::testing::TestWithParam<DesignerRow> {};

TEST_P(DesignerSound, PlaysThePassageOrTheirNoteAndSaysWhich) {
    const DesignerRow& row = GetParam();
    ListeningTexts texts = DesignerTexts(row.passage());
    (row.window == ListeningWindow::Table ? texts.table : texts.envelope) = row.designerText();
    texts.window = row.window;
    const RenderedListening rendered = RenderForListening(texts);
    ASSERT_FALSE(rendered.pcm.empty()) << rendered.caption << "\n" << rendered.csd;

    // Csound ends the render at the control period that holds the last note's end.
    const double seconds = static_cast<double>(rendered.pcm.size() / 2) / kRate;
    EXPECT_NEAR(seconds, row.seconds, kAuditionControlPeriod / kRate + 1e-9);
    EXPECT_TRUE(rendered.caption.ends_with(row.sentence)) << rendered.caption;

    if (!row.designerNote) return;
    const auto [low, high] = std::minmax_element(rendered.pcm.begin(), rendered.pcm.end());
    const double peak = std::max(std::abs(int{*low}), std::abs(int{*high})) / 32767.0;
    // A quarter of full scale in each channel, to 0.05 dB: the oscillator's samples fall beside
    // the table's top, not on it, and the envelope's control periods beside its breakpoint
    // (0.006 and 0.010 dB below, measured), and a 16-bit step is 0.001 dB at this level; the
    // note of the main window's first line, or p4 not halved to the centre, is 6 dB or more away.
    EXPECT_NEAR(20 * std::log10(peak), 20 * std::log10(0.25), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Rows, DesignerSound, ::testing::ValuesIn(kRows), RowName());

}  // namespace
}  // namespace tivarno::testing
