// SPDX-License-Identifier: GPL-3.0-or-later
// Compositions of the program's own texts rendered in process: timing, pan, peak and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audition/csd_composition.hpp"
#include "audition/listening.hpp"
#include "audition/render.hpp"
#include "core/numeric_text.hpp"
#include "envelope/envelope_pattern.hpp"
#include "preview/passage_preview.hpp"
#include "tests/audition/rendered_listening.hpp"
#include "tests/csound/program_texts.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno::testing {
namespace {

using tivarno::testing::PrintTo;

// Held as a double so that the period below comes out as a fraction of a second, not as an integer
// quotient.
constexpr double kRate = kAuditionSampleRate;
constexpr double kPeriod = kAuditionControlPeriod / kRate;

// Sets only these three choices. The rest keep the EnvelopeChoices defaults, and a test that needs
// another opcode changes it afterwards.
EnvelopeChoices Choices(EnvelopeTarget target, EnvelopeOperation operation, const char* k1) {
    EnvelopeChoices choices;
    choices.target = target;
    choices.operation = operation;
    choices.k1Text = k1;
    return choices;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// compile the test is marked failed and goes on with an empty passage.
std::string Passage(const ScoreInputs& inputs, std::optional<PanPreset> preset = std::nullopt) {
    const PassageOutcome outcome = CompilePassage(inputs, preset);
    EXPECT_TRUE(outcome.text) << outcome.failure;
    return outcome.text.value_or("");
}

// The rising succession of the README walk-through: P3 x A, P4 x rA, P5 "+" iB with factor 100
// from `frequency`, the pan L->C, amplitude from `amplitude`.
ScoreInputs Walkthrough(const char* amplitude) {
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.fields[0].operationOption = 1;
    inputs.fields[1].valueText = amplitude;
    inputs.fields[1].operationOption = 1;
    inputs.fields[1].seriesOption = 1;
    inputs.fields[2].valueText = "440";
    inputs.fields[2].operationOption = 2;
    inputs.fields[2].seriesOption = 6;
    inputs.fields[2].factorText = "100";
    return inputs;
}

// All seven notes start at 0 and overlap, so the passage ends with the longest: the first ends at
// 0.1 and the seventh at 2.1, and ChordTimes takes the later.
ScoreInputs Chord() {
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.chordMode = true;
    inputs.fields[0].operationOption = 1;  // durations 0.1 x A: 0.1 .. 2.1
    return inputs;
}

// Gives the check for silence before the first note something to measure: 0.25 s at 44100 Hz is
// 11025 frames, while a passage that starts at 0 leaves that range empty.
ScoreInputs LateStart() {
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.startText = "0.25";
    inputs.fields[0].operationOption = 1;
    return inputs;
}

std::string TableAThenRA() {
    return BuildTable({SeriesForm::A, SeriesForm::rA}, "2", "1", 4096).value_or("");
}

// The time the passage's closing comment gives for the end of the last sound.
double EndTime(const std::string& passage) {
    // Must match the closing line of CompileScoreText character for character, spelling included.
    // The text after it begins with the number, followed by " secondi."; a number out of range
    // gives -1, which no sound length can equal.
    const std::string marker = ";l'ultimo suono temina a ";
    const std::size_t at = passage.rfind(marker);
    EXPECT_NE(at, std::string::npos);
    return ParseValue(std::string_view(passage).substr(at + marker.size())).value_or(-1);
}

// One rendered case. The texts are functions, not strings, so that they are built inside the
// running test and a failed EXPECT in Passage is reported there, not while the rows are being
// listed.
struct CompositionRow {
    const char* name;
    std::function<std::string()> passage;
    std::function<std::string()> table;
    std::function<std::string()> envelope;
    // The largest gain the envelope and table give p4 (1 for the plain attack and release).
    double shapePeak;
    // Checked in both directions: the peak must pass full scale, and the caption must say so,
    // exactly when this is true.
    bool clips;
};

// Builds the rows once, on the first call, and hands out the same vector afterwards.
const std::vector<CompositionRow>& Rows() {
    static const std::vector<CompositionRow> rows = [] {
        std::vector<CompositionRow> r;
        auto none = [] { return std::string(); };
        auto start = [] { return Passage(ScoreInputs::AtStart()); };
        r.push_back({"passage_alone", start, none, none, 1, false});
        r.push_back({"with_table", start, TableAThenRA, none, 1, false});
        r.push_back({"with_amplitude_envelope", start, none,
                     [] {
                         return CompileEnvelopeLine(1, &kOneLevelPatterns[0], EnvelopeChoices{})
                             .value_or("");
                     },
                     1, false});
        // With k1 "10" the line adds at most 21 × 10 = 210 Hz to the 640 of p5, and p4 is left
        // alone, so the peak is still bounded by the amplitude.
        r.push_back({"with_frequency_envelope", start, none,
                     [] {
                         return CompileEnvelopeLine(1, &kOneLevelPatterns[2],
                                                    Choices(EnvelopeTarget::Frequency,
                                                            EnvelopeOperation::Add, "10"))
                             .value_or("");
                     },
                     1, false});
        r.push_back({"with_staccato", start, none,
                     [] { return CompileStaccatoLine(0, 0, 0, EnvelopeChoices{}).value_or(""); }, 1,
                     false});
        // A shapePeak other than 1 makes the test add the notes' shares instead of taking the
        // largest: 7 × 0.5 × 5000 = 17500 per channel.
        r.push_back({"chord", [] { return Passage(Chord()); }, none, none, 7, false});
        r.push_back({"succession_from_a_later_start", [] { return Passage(LateStart()); }, none,
                     none, 1, false});
        for (const PanPresetRow& preset : kPanPresets) {
            // Centre needs no row of its own, since the start window already has P6 constant at
            // 0.5.
            if (preset.preset == PanPreset::Centre) continue;
            // The row keeps a bare pointer to the button's characters, which must end in a zero
            // and outlive the rows. The preset is captured by value because the lambda runs long
            // after this loop.
            r.push_back({preset.button.data(),
                         [p = preset.preset] { return Passage(ScoreInputs::AtStart(), p); }, none,
                         none, 1, false});
        }
        auto aa = [] {
            return CompileEnvelopeLine(1, &kOneLevelPatterns[0], EnvelopeChoices{}).value_or("");
        };
        auto tableAThenB = [] {
            return BuildTable({SeriesForm::A, SeriesForm::B}, "2", "1", 4096).value_or("");
        };
        // Differs from the next row only in the P4 value, 5000 against 1000. The five times larger
        // amplitudes carry the peak over full scale; the table and envelope are shared so that
        // nothing else can explain it.
        r.push_back({"readme_example_as_it_was",
                     [] { return Passage(Walkthrough("5000"), PanPreset::LeftToCentre); },
                     tableAThenB, aa, 1, true});
        r.push_back({"readme_example",
                     [] { return Passage(Walkthrough("1000"), PanPreset::LeftToCentre); },
                     tableAThenB, aa, 1, false});
        return r;
    }();
    return rows;
}

// Carries only the row. The plain TESTs below use the same suite name without this fixture, which
// does not clash because the parameterised suite runs as Rows/CompositionRender.
class CompositionRender : public ::testing::TestWithParam<CompositionRow> {};

// Follows one passage two ways: composed and rendered to samples, and parsed by PreviewPassage
// into notes. The notes then say where in the samples to look and what level and pan to expect
// there.
TEST_P(CompositionRender, PlaysEveryNoteWhereAndHowThePassageSays) {
    const CompositionRow& row = GetParam();
    const std::string passage = row.passage();
    const Result<std::string> csd = ComposeCsd(passage, row.table(), row.envelope(), FirstNote{});
    ASSERT_TRUE(csd);
    const RenderOutcome outcome = Render(*csd);
    const auto* refusal = std::get_if<RenderRefusal>(&outcome);
    // The message dereferences refusal only when the assertion fails, which is when it points to
    // something.
    ASSERT_EQ(refusal, nullptr) << refusal->firstErrorLine << "\n" << *csd;
    const Rendering& sound = std::get<Rendering>(outcome);
    ASSERT_EQ(sound.channels, 2);

    // Csound renders whole control periods, so the sound may end up to one period away from the
    // written time; 1e-9 absorbs floating-point rounding.
    EXPECT_NEAR(sound.seconds(), EndTime(passage), kPeriod + 1e-9);

    const auto preview = PreviewPassage(passage);
    // notes refers into preview, which must stay alive as long as it is used. If the preview is
    // not a list of notes, std::get throws and the test fails.
    const auto& notes = std::get<std::vector<PassageNote>>(preview);
    ASSERT_EQ(notes.size(), 7u);
    // Rounds to the nearest frame and stops at the end of the render, so a last note that ends
    // slightly after it never leads to a read past the samples.
    const auto frame = [&](double seconds) {
        return std::min(static_cast<std::size_t>(std::lround(seconds * kRate)), sound.frameCount());
    };
    // Samples are interleaved, left at 2f and right at 2f + 1. The range excludes its end, and an
    // empty range gives 0.
    const auto peakIn = [&](std::size_t from, std::size_t to) {
        double peak = 0;
        for (std::size_t f = from; f < to; ++f) {
            peak = std::max(
                {peak, std::fabs(sound.samples[2 * f]), std::fabs(sound.samples[2 * f + 1])});
        }
        return peak;
    };
    // Nothing sounds before the first note.
    EXPECT_EQ(peakIn(0, frame(notes.front().start)), 0.0);

    // The highest level a channel may reach: the largest share of one note in a succession, the
    // sum of all shares in a chord.
    double bound = 0;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const PassageNote& note = notes[k];
        SCOPED_TRACE("note " + std::to_string(k + 1));
        const std::size_t from = frame(note.start);
        const std::size_t to = frame(note.start + note.duration);
        // The note rises from silence at p2: its first control period is far below its peak.
        const double notePeak = peakIn(from, to);
        EXPECT_GT(notePeak, 0.01 * note.amplitude);
        // Holds only when one note sounds at a time; in a chord this range contains all seven.
        if (row.shapePeak == 1) {
            EXPECT_LT(peakIn(from, from + kAuditionControlPeriod), 0.25 * notePeak);
        }
        // Left = p6 × (left + right), fitted over the note; with a chord every note shares it.
        const double pan = note.pan.value_or(0.5);
        if (row.shapePeak == 1) {
            // Least-squares fit of left = p × mono, so p is the sum of left × mono over the sum of
            // mono². With equal channels x, mono is 2x and each frame gives 2x² / 4x² = 0.5.
            double cross = 0, sum = 0;
            for (std::size_t f = from; f < to; ++f) {
                const double mono = sound.samples[2 * f] + sound.samples[2 * f + 1];
                cross += sound.samples[2 * f] * mono;
                sum += mono * mono;
            }
            EXPECT_NEAR(cross / sum, pan, 1e-3);
        }
        // The share of the louder channel: amplitude 5000 gives 2500 at pan 0.5 and 5000 at pan 0
        // or 1.
        const double share = std::max(pan, 1 - pan) * note.amplitude;
        bound = row.shapePeak == 1 ? std::max(bound, share) : bound + share;
    }
    EXPECT_LE(sound.peak, bound * (1 + 1e-9));
    // Keeps the upper bound meaningful: a render far too quiet would pass that one alone.
    EXPECT_GE(sound.peak, 0.5 * bound);
    EXPECT_EQ(sound.peak > sound.fullScale, row.clips) << sound.peak;

    // Sends the same texts through the listening path, whose caption must agree with the measured
    // peak and whose text must be the composed one without its options.
    const RenderedListening take = RenderForListening({passage, row.table(), row.envelope(), {}});
    EXPECT_EQ(take.caption.find("supera il fondo scala") != std::string::npos, row.clips)
        << take.caption;
    EXPECT_EQ(take.csd, WithoutCsOptions(*csd));
}

// A frequency line that passes half the sample rate is named, with the highest frequency.
TEST(CompositionRender, AFrequencyAboveHalfTheSampleRateIsNamedAsAliasing) {
    ListeningTexts texts;
    texts.envelope =
        CompileEnvelopeLine(1, &kOneLevelPatterns[2],
                            Choices(EnvelopeTarget::Frequency, EnvelopeOperation::Add, "2000"))
            .value_or("");
    const RenderedListening take = RenderForListening(texts);
    // Aliasing is only a warning, so there must still be sound to play.
    EXPECT_FALSE(take.pcm.empty());
    // Up to 21 × 2000 Hz above p5, reached within a control period of the breakpoint.
    const std::string said =
        " Hz, oltre la metà della frequenza di campionamento (22050 Hz): si "
        "sentirà ripiegata (aliasing).";
    const std::size_t at = take.caption.find(" La frequenza arriva a ");
    ASSERT_NE(at, std::string::npos) << take.caption;
    const std::size_t number = at + std::string(" La frequenza arriva a ").size();
    const double highest = ParseValue(take.caption.substr(number)).value_or(0);
    EXPECT_GT(highest, 40000);
    // 42640 is 640 + 21 × 2000, the base frequency plus the largest addition. The lower limit of
    // 40000 leaves room for a top that falls between two control periods.
    EXPECT_LE(highest, 42640);
    // Compares everything from the space after the number to the end of the caption, so no further
    // remark may follow.
    EXPECT_EQ(take.caption.substr(take.caption.find(' ', number)), said);
    texts.envelope =
        CompileEnvelopeLine(1, &kOneLevelPatterns[2],
                            Choices(EnvelopeTarget::Frequency, EnvelopeOperation::Add, "10"))
            .value_or("");
    // The same line with 10 reaches at most 640 + 210 = 850 Hz, far below 22050, so the warning
    // must disappear.
    EXPECT_EQ(RenderForListening(texts).caption.find("aliasing"), std::string::npos);
}

// A frequency glissando below 0 Hz on the passage's second note only: Csound deletes that note,
// and the caption names it before Csound's own words (which name neither the note nor the value).
TEST(CompositionRender, AnExpsegRefusedOnOneNoteOfThePassageNamesThatNote) {
    ListeningTexts texts;
    // The first note stays positive even at 21 × -50, which leaves 950. In the second, 8 × -50
    // gives 240 and 13 × -50 gives -10, so it is the first to change sign.
    texts.passage = "i1  0  0.1  5000  2000\r\ni1  0.1  0.2  5000  640\r\ni1  0.3  0.1  5000  440";
    EnvelopeChoices choices = Choices(EnvelopeTarget::Frequency, EnvelopeOperation::Add, "-50");
    choices.opcode = EnvelopeOpcode::Exponential;
    texts.envelope = CompileEnvelopeLine(1, &kOneLevelPatterns[0], choices).value_or("");
    const RenderedListening take = RenderForListening(texts);
    EXPECT_TRUE(take.pcm.empty());
    // Compares only the beginning, because Csound's own message follows the last colon and its
    // wording is not fixed here.
    EXPECT_TRUE(take.caption.starts_with(
        "Csound rifiuterà questo expseg: sulla nota 2 da «(-400+p5)» (240) a «(-650+p5)» (-10) il "
        "segno cambia, ma expseg non accetta valori 0 né cambi di segno (p3 = 0.2, p4 = 5000, p5 = "
        "640). Csound non riesce a suonare il testo (finestra principale): "))
        << take.caption;
}

// "Ascolta" on a score far too long: a first note typed 1E300 s long (Csound would never come
// back) is not rendered; a passage made long by an f 0 statement is stopped by the render.
TEST(CompositionRender, ASoundLongerThanTheLimitPlaysNothing) {
    FirstNote note;
    note.durationText = "1E300";
    const std::string passage = "f 0 400\r\ni1  0  0.1  5000  640";
    // Both causes must give the same caption: the typed duration without a passage, and a passage
    // whose only note lasts 0.1 s but whose f 0 statement keeps the performance running to 400 s,
    // beyond the limit of 180.
    for (const ListeningTexts& texts :
         {ListeningTexts{"", "", "", note}, ListeningTexts{passage, "", "", {}}}) {
        const RenderedListening take = RenderForListening(texts);
        EXPECT_TRUE(take.pcm.empty());
        EXPECT_EQ(take.caption,
                  "Il suono dura più di 180 s: troppo per l'ascolto. «Salva .csd…» e «Copia "
                  ".csd» danno comunque il testo intero.");
        EXPECT_TRUE(take.pcm.empty());
    }
}

// Turns each row into a test of its own. The names RowName gives must differ, since GoogleTest
// rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Rows, CompositionRender, ::testing::ValuesIn(Rows()), RowName());

}  // namespace
}  // namespace tivarno::testing
