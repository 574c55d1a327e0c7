// SPDX-License-Identifier: GPL-3.0-or-later
// The saved .csd played by the csound command gives the samples of the in-process render; and a
// text Csound refuses is a failure with Csound's own first error line, in any language.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "audition/render.hpp"
#include "envelope/envelope_pattern.hpp"
#include "tests/audition/csound_command.hpp"
#include "tests/audition/rendered_listening.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/program_texts.hpp"
#include "tests/support/case_table.hpp"

extern char** environ;

namespace tivarno::testing {
namespace {

using tivarno::testing::PrintTo;

TEST(SavedCsd, CsoundCommandPlaysTheSamplesRenderedInProcess) {
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.fields[0].operationOption = 1;
    inputs.fields[1].valueText = "1000";
    inputs.fields[1].operationOption = 1;
    inputs.fields[1].seriesOption = 1;
    ListeningTexts texts;
    texts.passage = CompilePassage(inputs, PanPreset::LeftToCentre).text.value_or("");
    texts.table = BuildTable({SeriesForm::A, SeriesForm::B}, "2", "1", 4096).value_or("");
    texts.envelope = CompileEnvelopeLine(1, &kOneLevelPatterns[0], EnvelopeChoices{}).value_or("");
    const auto composed = ListeningCsd(texts);
    ASSERT_TRUE(composed);
    const std::string& csd = *composed;
    const RenderOutcome outcome = Render(csd);
    ASSERT_TRUE(std::holds_alternative<Rendering>(outcome));
    const Rendering& rendered = std::get<Rendering>(outcome);

    TempFolder folder;
    const auto file = folder.path() / "passaggio.csd";
    std::ofstream(file, std::ios::binary) << csd;
    const auto wav = folder.path() / "passaggio.wav";
    const CommandRun run = RunCommand(
        {TIVARNO_CSOUND, "-d", "-W", "-f", "-o", wav.string(), "-+msg_color=0", file.string()},
        folder.path() / "log");
    ASSERT_EQ(run.status, 0) << run.output;
    const CsoundReport report = ParseCsoundOutput(run.status, run.output);
    EXPECT_TRUE(report.errors.empty()) << run.output;
    EXPECT_EQ(report.performanceErrors, 0) << run.output;

    const std::vector<float> played = FloatWavSamples(wav);
    ASSERT_EQ(played.size(), rendered.samples.size());
    double largest = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        largest =
            std::max(largest, std::fabs(played[i] - rendered.samples[i] / rendered.fullScale));
    }
    EXPECT_LE(largest, 1e-6);
    EXPECT_GT(rendered.peak, 0);
}

// "csound tivarno.csd" plays the saved text to the sound output; the renderer gets it without
// those options, and everything else the same.
TEST(SavedCsd, PlaysToTheSoundOutputAndReachesTheRendererWithoutItsOptions) {
    ListeningTexts texts;
    const std::string saved = ListeningCsd(texts).value();
    const std::string head =
        "<CsoundSynthesizer>\r\n<CsOptions>\r\n-odac\r\n</CsOptions>\r\n<CsInstruments>\r\n"
        "; Scritto da TIVARNO " TIVARNO_VERSION ". 0dbfs = 32768";
    EXPECT_TRUE(saved.starts_with(head)) << saved;
    const std::string rendered = PlanListening(texts).csd;
    EXPECT_EQ(rendered, "<CsoundSynthesizer>\r\n" + saved.substr(head.find("<CsInstruments>")));
    EXPECT_EQ(WithoutCsOptions(rendered), rendered);
}

struct RefusalRow {
    const char* name;
    const char* csdBody;  // the instrument's first line, in the composed orchestra
    const char* word;     // a word the first error line holds in every language
    // What the caption says before Csound's words: for an expseg Csound refuses, why and where.
    const char* explained = "";
};

class RefusedText : public ::testing::TestWithParam<RefusalRow> {};

// The envelope box edited by hand into what Csound refuses, heard in Italian and in English.
TEST_P(RefusedText, GivesCsoundsFirstErrorLineAndNothingToPlay) {
    const RefusalRow& row = GetParam();
    ListeningTexts texts;
    texts.envelope = row.csdBody;
    for (const char* language : {"C", "it_IT.UTF-8"}) {
        SCOPED_TRACE(language);
        setenv("LC_ALL", language, 1);
        setenv("LANG", language, 1);
        // As the program runs: Qt sets the locale from the environment, Csound then translates.
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
        const RenderOutcome outcome = Render(ListeningCsd(texts).value());
        const auto* refusal = std::get_if<RenderRefusal>(&outcome);
        ASSERT_NE(refusal, nullptr);
        EXPECT_NE(refusal->firstErrorLine.find(row.word), std::string::npos)
            << refusal->firstErrorLine << "\n"
            << refusal->messages;
        const RenderedListening take = RenderForListening(texts);
        EXPECT_TRUE(take.pcm.empty());
        // The renderer reads Csound in its own words whatever the program's language; the
        // program's own warning comes first where it has one.
        ASSERT_TRUE(take.caption.starts_with(row.explained)) << take.caption;
        const std::string csound = take.caption.substr(std::string_view(row.explained).size());
        EXPECT_TRUE(
            csound.starts_with("Csound rifiuta il testo (finestra principale): «") ||
            csound.starts_with("Csound non riesce a suonare il testo (finestra principale): «"))
            << take.caption;
        EXPECT_NE(take.caption.find(row.word), std::string::npos) << take.caption;
    }
    unsetenv("LC_ALL");
    unsetenv("LANG");
    std::setlocale(LC_ALL, "C");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedText,
    ::testing::Values(
        // A duration left without its divisor: the orchestra does not compile.
        RefusalRow{"syntax_error", "kamp1  linseg  0,(p3/), 1", "')'"},
        // expseg through 0: every note fails at init and would leave silence.
        RefusalRow{"init_error", "kamp1  expseg  0, p3, 5000", "expseg",
                   "Csound rifiuterà questo expseg: sulla nota 1 «0» vale 0, ma expseg non accetta "
                   "valori 0 né cambi di segno (p3 = 0.1, p4 = 5000, p5 = 640). "}),
    RowName());

}  // namespace
}  // namespace tivarno::testing
